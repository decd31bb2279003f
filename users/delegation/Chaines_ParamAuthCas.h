// The default names of the CAS attributes that carry a user's data, given to a new CAS record
// (translatable: a host may name them in its language).
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_NomAttributCasLogin = u"login";
inline constexpr StringView RS_NomAttributCasCategories = u"categories";
inline constexpr StringView RS_NomAttributCasNom = u"nom";
inline constexpr StringView RS_NomAttributCasPrenom = u"prenom";
inline constexpr StringView RS_NomAttributCasDateNaissance = u"dateNaissance";
inline constexpr StringView RS_NomAttributCasCodePostal = u"codePostal";
inline constexpr StringView RS_NomAttributCasIdProduit = u"idNorvane";

}  // namespace orv
