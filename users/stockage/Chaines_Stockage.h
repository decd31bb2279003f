// The texts of the conversions between the stored and the in-memory records of the users base.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ArticleInexistantTable_S = u"Article inexistant %s";
inline constexpr StringView RS_TableInexistante = u"Table inexistante";
inline constexpr StringView RS_ConversionIdentManquant_SD = u"%s - IDENT = %d";
inline constexpr StringView RS_ConversionNumeroManquant_SD = u"%s - Numero = %d";
inline constexpr StringView RS_ConversionErreurDeserialisation_S = u"Erreur conversion désérialisation %s";
inline constexpr StringView RS_ConversionErreurSerialisation_S = u"Erreur conversion sérialisation %s";
inline constexpr StringView RS_TableObsoleteSupprimee = u"Table obsolète et supprimée";
inline constexpr StringView RS_ArticleInexistantPourLeGenre_S = u"Article %s inexistant pour le genre";

}  // namespace orv
