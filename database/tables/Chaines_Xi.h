// The texts of the in-memory tables.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ArticleInexistant = u"Article inexistant";
// Ends with a colon and a space so that the field's name can follow; TEcritureChamp appends it
// this way, and VerifierChamp throws the text alone when the field is null and there is no name to
// add.
inline constexpr StringView RS_ChampCalculeInvalide =
    u"Erreur interne : champ inconnu ou d'un autre type que celui attendu : ";
inline constexpr StringView RS_ErreurTri = u"Erreur de tri !";
inline constexpr StringView RS_ErreurTriMode = u"Erreur de tri (mode indexation) !";
inline constexpr StringView RS_ErreurTriDoublon = u"Erreur de tri (doublon) !";
inline constexpr StringView RS_ErreurTriNumeros = u"Erreur de tri (numéros articles sur tri non unique)";
// Incomplete without the field name that goes after the colon.
inline constexpr StringView RS_ChampFiltreIndexInconnu = u"Champ booléen de filtre d'index inconnu : ";
inline constexpr StringView RS_TypeValeurCleIndex = u"Valeur de clé d'un autre type que le champ de l'index";

}  // namespace orv
