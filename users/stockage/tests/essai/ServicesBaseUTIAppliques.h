// The users-base services of the tests (tests/peers/ServicesUtilisateursEnregistres.h) applied to a
// base: the families, sub-families and family relations the calls create, rename or delete are
// created, renamed or deleted in the base, each new article taking the next FNumero as its Ident.
// The users screens' and the users import's in-process services build on it.
#pragma once

#include "tests/peers/ServicesUtilisateursEnregistres.h"
#include "users/schema/SchemaUTI.h"
#include "users/schema/TableUTI_FamilleBU.h"
#include "users/schema/TableUTI_RelationFamilleBU.h"
#include "users/schema/TableUTI_SousFamilleBU.h"

namespace orv::test {

class TServicesBaseUTIAppliques : public TServicesUtilisateursEnregistres {
public:
  explicit TServicesBaseUTIAppliques(TBaseXiUTI& ABase) : FBase(ABase) {}

protected:
  uint32_t CreerFamille(const String& ANom, TypeGenresFamillesBU AGenres) override {
    TypeFamilleBU famille;
    famille.Ident = ++FNumero;
    famille.GUID = CreateGUID();
    famille.Nom = ANom;
    famille.GenresFamilles = AGenres;
    return FBase.GetTable<TXiFamilleBU>()->AjouterArticle(&famille);
  }
  uint32_t CreerSousFamille(const String& ANom, uint32_t AFamille) override {
    TypeSousFamilleBU rubrique;
    rubrique.Ident = ++FNumero;
    rubrique.GUID = CreateGUID();
    rubrique.Nom = ANom;
    rubrique.NumeroFamille = AFamille;
    return FBase.GetTable<TXiSousFamilleBU>()->AjouterArticle(&rubrique);
  }
  uint32_t CreerRelation(TypeGenreFamilleBU AGenre, uint32_t AElement, uint32_t ASousFamille) override {
    TypeSousFamilleBU rubrique;
    FBase.GetTable<TXiSousFamilleBU>()->LireSousFamille(ASousFamille, rubrique);
    TypeRelationFamilleBU relation;
    relation.Ident = ++FNumero;
    relation.GenreElement = AGenre;
    relation.NumeroElement = AElement;
    relation.NumeroFamille = rubrique.NumeroFamille;
    relation.NumeroSousFamille = ASousFamille;
    return FBase.GetTable<TXiRelationFamilleBU>()->AjouterArticle(&relation);
  }
  void SupprimerRelation(uint32_t ANumero) override {
    FBase.GetTable<TXiRelationFamilleBU>()->SupprimerArticle(ANumero);
  }
  void RenommerFamille(uint32_t ANumero, const String& ANom) override {
    TypeFamilleBU famille;
    if (!FBase.GetTable<TXiFamilleBU>()->LireFamille(ANumero, famille)) return;
    famille.Nom = ANom;
    FBase.GetTable<TXiFamilleBU>()->ModifierArticle(ANumero, &famille);
  }
  void SupprimerSousFamille(uint32_t ANumero) override {
    FBase.GetTable<TXiSousFamilleBU>()->SupprimerArticle(ANumero);
  }

  TBaseXiUTI& FBase;
};

}  // namespace orv::test
