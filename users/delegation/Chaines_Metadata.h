// The texts of the reading of identity-provider metadata files. A reading never fails to its
// caller: these texts end a reading early and are not shown.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ErreurLectureMetadataXml = u"Erreur Lecture Fichier XML";
inline constexpr StringView RS_ClaimIncomplet = u"Claim sans Name ou sans FriendlyName";

}  // namespace orv
