// The texts of the problems the standard import fields find in a value.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The value, its length in characters, the limit.
inline constexpr StringView RS_ValeurTropLongue =
    u"La valeur \"%s\" est trop longue (%d caractères pour %d caractères maximum)";
inline constexpr StringView RS_ValeurTropCourte =
    u"La valeur \"%s\" n'est pas assez longue (%d caractères pour %d caractères minimum)";
// The value; then a line break and one of the bound sentences.
inline constexpr StringView RS_ValeurHorsBornes = u"La valeur \"%s\" est hors bornes.";
inline constexpr StringView RS_BornesMinMax = u"Elle doit être supérieure ou égale à %s et inférieure ou égale à %s.";
inline constexpr StringView RS_BorneMin = u"Elle doit être supérieure ou égale à %s.";
inline constexpr StringView RS_BorneMax = u"Elle doit être inférieure ou égale à %s.";
// The field's name.
inline constexpr StringView RS_ChampObligatoireVide = u"Le champ obligatoire \"%s\" est vide";
inline constexpr StringView RS_ChampVideValeurDefaut = u"Le champ est vide et sera remplacé par la valeur par défaut";
// The raw text.
inline constexpr StringView RS_ValeurPasEntier = u"La valeur \"%s\" n'est pas un nombre entier valide.";
inline constexpr StringView RS_EspacesSupprimes =
    u"Les espaces présents au début ou à la fin de la valeur seront supprimés.";
// The value.
inline constexpr StringView RS_CaracteresNonNumeriques =
    u"Les caractères non numériques de la valeur \"%s\" seront supprimés.";
// The imported dialling code, then the one that replaces it.
inline constexpr StringView RS_IncoherenceIndicatif =
    u"Incohérence de l'indicatif importé \"%s\" avec le numéro de portable. L'indicatif \"%s\" sera importé à la place";

}  // namespace orv
