// The texts of the HTML engine's refusals, which end the reading of a document, and of its layout errors.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_DocumentNonAffecte = u"Impossible d'affecter un document !";
inline constexpr StringView RS_AjoutNoeudInterdit = u"Ajout noeud interdit !";
// The layout asked for the line height before any node was laid out.
inline constexpr StringView RS_ContenuNul = u"Null content !";
// Painting several pages needs the height of each page first.
inline constexpr StringView RS_HauteursPagesAbsentes =
    u"Il faut d'abord faire appel à GetPagesHeights avant d'utiliser le mode multi-pages";
inline constexpr StringView RS_DepassementImpression = u"Dépassement de taille lors de l'impression !";
inline constexpr StringView RS_IndexPageIncorrect = u"Index page incorrect !";
// A page cut ended the drawing of the page (caught by the drawing itself).
inline constexpr StringView RS_NouvellePage = u"new page !";

// The context menu of the HTML viewer.
inline constexpr char16_t RS_CopySelection[] = u"Copier la sélection";
inline constexpr char16_t RS_TransformPlainText[] = u"Transformer en texte brut";

}  // namespace orv
