// The external files an archive of a data server's base may carry: their labels, and the choice
// made on this workstation of which to add and of the file the archive is saved to (a box of check
// boxes, then the save dialog). Each check box is named after its kind, never after its label: two
// kinds share "Modèles de documents" and several have no label at all, and each must keep its own
// state. GUI thread only.
#pragma once

#include "administration/extensions/ServiceASFichierBase.h"
#include "platform/vcl/OptionsDialogues.h"
#include "system/windows/FiltresFichiers.h"

namespace orv {

class TComponent;

// The kind's label; empty for the kinds that have none.
String LibelleFichierAnnexeArchive(TypeFichierAnnexeArchive AFichier);
// The name of the kind's check box (the kind's own name).
String NomCaseFichierAnnexeArchive(TypeFichierAnnexeArchive AFichier);

// Asks which of AProposes to add (no box when empty: AChoisis stays as it was) and then the file
// to save. True when both were confirmed, with AFichier a full path (a file of a mounted network
// share in its "\\host\share" form) and AChoisis the ticked kinds. AMontages: the mount table read.
bool ChoisirFichiersExternesEtDestination(String& AFichier, TypeFichiersAnnexesArchives AProposes,
                                          TypeFichiersAnnexesArchives& AChoisis, const TypeDefinitionsFiltre& AFiltres,
                                          StringView AExtension, StringView ARepertoire, StringView ATitre,
                                          TOpenOptions AOptions, TComponent* AOwner,
                                          const String& AMontages = u"/proc/self/mounts");

}  // namespace orv
