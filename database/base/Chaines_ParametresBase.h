// The texts of the archive and backup files.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_RecupererUneArchive = u"Récupérer une archive";
inline constexpr StringView RS_FaireUneArchive = u"Fabriquer une archive";
inline constexpr StringView RS_DechiffrerSeulement = u"en la déchiffrant seulement ...";
// The lower-case start and feminine agreement let it continue a caption ending in "une archive".
// With "X" it gives "chiffrée (X) ...".
inline constexpr StringView RS_FormatChiffre_S = u"chiffrée (%s) ...";
inline constexpr StringView RS_Archives = u"Fichiers archives";
inline constexpr StringView RS_ArchivesSecurisees = u"Fichiers archives sécurisées";
inline constexpr StringView RS_FormatNonArchiveSecurisee = u"Ce fichier n'est pas une archive sécurisée";
// The asterisk and extension are literal text; there is no argument to pass.
inline constexpr StringView RS_FormatCompresse = u"compressée (*.zip) ...";

}  // namespace orv
