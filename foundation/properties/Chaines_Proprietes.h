// Interface texts of the property trees and of their TLV saver.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_TypeMismatch_DD = u"Type mismatch : %d attendu %d trouvé";
inline constexpr StringView RS_SeparateurMalPlace_SS = u"Séparateur \"%s\" mal placé dans \"%s\"";
// Reading and writing word it differently (the accent), on purpose: callers
// tell the two cases apart by the message.
inline constexpr StringView RS_PathInvalideLecture_DD =
    u"Path invalide : sous-propriété de type %d et non %d (tvProprietes)";
inline constexpr StringView RS_PathInvalideEcriture_DD =
    u"Path invalide : sous-propriete de type %d et non %d (tvProprietes)";
inline constexpr StringView RS_ProprieteNonTrouvee_S = u"Propriété non trouvée : %s";
inline constexpr StringView RS_IndexProprieteHorsLimites_D = u"Index propriété hors limites (%d)";

inline constexpr StringView RS_TLVNomVide = u"EcrireTLV : écriture d'une propriété de nom vide";
inline constexpr StringView RS_TLVTagInconnuEcriture_D = u"Tag de type %d inconnu dans EcrireTLV";
inline constexpr StringView RS_TLVHeader_SS = u"Header \"%s\" non respecté, trouvé $%s";
inline constexpr StringView RS_TLVCorruptionNombre_D = u"Corruption : header indique %d propriétés";
inline constexpr StringView RS_TLVCorruptionNomVide = u"Corruption : nom de propriété vide";
inline constexpr StringView RS_TLVCorruptionTailleVide = u"Corruption : taille de propriété vide";

}  // namespace orv
