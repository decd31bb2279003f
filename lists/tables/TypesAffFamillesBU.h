// The display records of the families and sub-families lists of the users screens: one row per
// family (its name and the kinds of elements it holds) or sub-family, the sort value first.
#pragma once

#include <cstdint>

#include "foundation/object/TypeInfo.h"
#include "platform/rtl/String.h"
#include "users/schema/TableUTI_FamilleBU.h"

namespace orv {

struct TypeAffFamilleBU {
  // The rank the display table gives (its sort fields keep 32-bit unsigned ranks).
  uint32_t FValeurTri = 0;
  uint32_t NumeroFamille = 0;
  String Nom;
  TypeGenresFamillesBU GenresFamilles{};
  String StrGenres;
};
ORV_ENREGISTREMENT(TypeAffFamilleBU, FValeurTri, NumeroFamille, Nom, GenresFamilles, StrGenres);

struct TypeAffSousFamilleBU {
  uint32_t FValeurTri = 0;
  uint32_t NumeroSousFamille = 0;
  String Nom;
};
ORV_ENREGISTREMENT(TypeAffSousFamilleBU, FValeurTri, NumeroSousFamille, Nom);

}  // namespace orv
