// The texts of the client-server tables and their references.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ErreurReferencement = u"Erreur de référencement";
inline constexpr StringView RS_SuppressionArticleReference = u"Tentative de suppression d'un article référencé";
inline constexpr StringView RS_ModificationChampProtege = u"Tentative de modification d'un champ protégé";
// Starts with a space and stands in parentheses, so it reads as a suffix to another message and
// not as a sentence of its own.
inline constexpr StringView RS_ModificationChampProtegeIdent = u" (ident)";
inline constexpr StringView RS_ModificationArticleImpossible = u"Erreur : modification de l'article impossible";
inline constexpr StringView RS_CreationArticleImpossible = u"Erreur : création de l'article impossible";
// The trailing colon and space, here and in the next text, leave the place of the field at fault.
inline constexpr StringView RS_ReferenceChampInvalide = u"Reference champ invalide : ";
inline constexpr StringView RS_ReferencementNonDeclare = u"Referencement non declare sur champ : ";
inline constexpr StringView RS_TableDuGenre = u"Table du genre ";

}  // namespace orv
