// The names the base-file client proposes from a base's or an archive's name (the base unpacked
// from an archive, next year's file, an archive beside the base), and the writing of a file the
// server sent back on this workstation. The names are pure text: they come from the server or from
// a chooser and keep the folder they came with.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The folder part of a name, with its last delimiter; empty without one.
String DossierFichierBase(StringView AFichier);
// AFichier with the extension of its name replaced by AExtension (dot included).
String NomAvecExtension(StringView AFichier, StringView AExtension);
// The base an archive is unpacked into: the archive's name without ".arch.zip" or ".sauv.zip" (case
// ignored) or else without its extension, followed by "_Archive" and AExtensionBase.
String NomBaseDecompactee(StringView AArchive, StringView AExtensionBase);
// Next year's file of a base: the base's name without folder nor extension, then
// "_PréparerLAnneeSuivante.zip".
String NomFichierAnneeSuivante(StringView AFichierBase);

// Writes AOctets as the whole content of the file AFichier of this workstation: into a new file
// beside it, put on disk and renamed over it, so that an existing file stays whole until the new one
// is complete. Raises an Exception with the system's reason when that cannot be done (the old file
// is then untouched and no new one is left behind).
void EcrireFichierLocal(StringView AFichier, const std::vector<uint8_t>& AOctets);

}  // namespace orv
