// The texts of the text and clipboard sources of an import.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ImportApresFinDonnees = u"Import demandé après fin des données";
// The file's name, the limit in bytes.
inline constexpr StringView RS_FichierImportTropVolumineux =
    u"Le fichier \"%s\" est trop volumineux pour être importé (%d octets au plus)";
// The line's number, its length, the limit.
inline constexpr StringView RS_LigneImportTropLongue =
    u"La ligne %d est trop longue pour être importée (%d caractères pour %d caractères maximum)";

}  // namespace orv
