// The texts of the HTML engine's refusals, which end the reading of a document.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_DocumentNonAffecte = u"Impossible d'affecter un document !";
inline constexpr StringView RS_AjoutNoeudInterdit = u"Ajout noeud interdit !";

}  // namespace orv
