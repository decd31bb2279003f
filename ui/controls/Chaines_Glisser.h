// The captions a dragged selection shows under the cursor: what dropping it here would do, or
// why it cannot be dropped here.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_Suppression = u"Supprimer la sélection";
inline constexpr StringView RS_Deplacement = u"Déplacement";
inline constexpr StringView RS_DeplacementImpossible = u"Ce déplacement ne peut pas être effectué";
inline constexpr StringView RS_InsererAuRang = u"Insérer au rang";
inline constexpr StringView RS_InsererAuRangImpossible = u"L'insertion à ce rang n'est pas possible";
inline constexpr StringView RS_IntervertirRang = u"Changer de rang";
inline constexpr StringView RS_RangDessous = u"Déplacer en-dessous";
inline constexpr StringView RS_RangDessus = u"Déplacer au-dessus";
inline constexpr StringView RS_IntervertirRangImpossible = u"Ce rang est réservé";
inline constexpr StringView RS_InsererDedans = u"Déposer dedans";
inline constexpr StringView RS_InsererDedansImpossible = u"Impossible d'ajouter ici";
inline constexpr StringView RS_Extraire = u"Retirer";
inline constexpr StringView RS_ExtraireImpossible = u"Impossible de retirer";

}  // namespace orv
