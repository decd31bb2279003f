// The texts of the HTML engine's refusals, which end the reading of a document, and of its layout errors.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_DocumentNonAffecte = u"Impossible d'affecter un document !";
inline constexpr StringView RS_AjoutNoeudInterdit = u"Ajout noeud interdit !";
// The layout asked for the line height before any node was laid out.
inline constexpr StringView RS_ContenuNul = u"Null content !";

}  // namespace orv
