// The texts of the option sets: the question asked before an option file is read by a program
// started without parameters, the title of the value editor and the error of a value outside its
// enumeration.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_QuestionLectureOptionsDebut = u"Voulez-vous lire le fichier xml (";
inline constexpr StringView RS_QuestionLectureOptionsFin =
    u") d'options alors que le logiciel a été compilé en mode release\r\n"
    u"et que le fichier xml ne contient pas forcément les options de production ?";
inline constexpr StringView RS_ModificationOption_SS = u"Modification de %s (%s)";
inline constexpr StringView RS_ValeurHorsEnumeration_DSS = u"Valeur %d hors de l'énumération %s (%s)";

}  // namespace orv
