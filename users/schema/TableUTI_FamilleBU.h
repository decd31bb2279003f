// The families of the users base: a family classifies users and usage profiles, is divided into
// sub-families (TableUTI_SousFamilleBU) and says which kinds of elements it may hold. The users
// list shows the families of each user through the display queries (RequetesVisuFamilleBU).
#pragma once

#include <cstdint>

#include "foundation/object/KbSet.h"
#include "platform/rtl/Guid.h"
#include "users/schema/XiCSType.h"

namespace orv {

// What an element of a family is.
ORV_ENUMERATION(TypeGenreFamilleBU, uint8_t, GFBU_Utilisateur, GFBU_GroupeUtilisateurs);
using TypeGenresFamillesBU = KbSet<TypeGenreFamilleBU, GFBU_Utilisateur, GFBU_GroupeUtilisateurs>;
static_assert(sizeof(TypeGenresFamillesBU) == 1);

struct TypeFamilleBU {
  uint32_t Ident = 0;
  Guid GUID{};
  String Nom;
  // The kinds of elements the family may hold.
  TypeGenresFamillesBU GenresFamilles{};
};
ORV_ENREGISTREMENT(TypeFamilleBU, Ident, GUID, Nom, GenresFamilles);

class TXiFamilleBU_Base : public TXiClientServeur<TypeFamilleBU> {
  ORV_CLASSE(TXiFamilleBU_Base, TXiClientServeur<TypeFamilleBU>)
public:
  TXiFamilleBU_Base();

  TIndexComparaison<TypeFamilleBU>* FIndexGUID;
  TIndexComparaison<TypeFamilleBU>* FIndexNom;
};

class TXiFamilleBU : public TXiFamilleBU_Base {
  ORV_CLASSE(TXiFamilleBU, TXiFamilleBU_Base)
public:
  // Raises EExceptionArticleInexistant when the family does not exist.
  TypeFamilleBU GetFamille(uint32_t ANumero) const;
  // False (and the default record) when the family does not exist.
  bool LireFamille(uint32_t ANumero, TypeFamilleBU& AFamille) const;
  // The families whose kinds hold AGenre, in name order; a kind above 7 matches none.
  TNumerosArticles NumerosFamillesDeGenre(TypeGenreFamilleBU AGenre);
  int32_t NombreFamillesDeGenre(TypeGenreFamilleBU AGenre);
};

}  // namespace orv
