// An instanciator of bases of the test schema (a base of tables TBaseXiEssai and its stored base
// TNetBaseEssai, whose file takes the extension ".essai"), with user sessions; the interlocutor the
// bases are published through is the one the test gives. Shared by the tests and the fake data
// server.
#pragma once

#include "database/netbase/InstanciateursBase.h"
#include "database/tests/essai/NetBaseEssai.h"

namespace orv::test {

class TInstanciateurBaseEssai : public TInstanciateurBaseAvecSession, public IFabriqueObjetsNetBase {
  ORV_CLASSE(TInstanciateurBaseEssai, TInstanciateurBaseAvecSession, IFabriqueObjetsNetBase)
public:
  TInstanciateurBaseEssai(bool AAutoLiberation, const TypeExtensionsBaseAvecSession& AExtensions);

  void InstancierBase(uint8_t AGenreDistant, std::unique_ptr<TBaseXi>& ABaseXi,
                      std::unique_ptr<TNetBase>& ANetBase) override;
  Ref<IInterlocuteur> GetInterlocuteur() override { return FInterlocuteur; }
  Ref<IInterface> CreerFichierParametresUtilisateur(TNetBase&) override { return nullptr; }
  Ref<IListeNetFormatterClass> GetListeNetFormatterClass() override { return FListe; }

  // IFabriqueObjetsNetBase
  Ref<IFichierNetBase> CreerFichier(TNetBase& ANetBase) override;
  Ref<IAbonneEcritureFichierNetBase> GetAbonneEcriture(TNetBase&) override { return nullptr; }
  Ref<IControleBase> CreerControleBase(TNetBase& ANetBase, TInvocateurEvenementNetBase&) override {
    return Ref<IControleBase>(static_cast<IControleBase*>(&ANetBase));
  }
  std::vector<Ref<IControleurPostLecture>> ControleursPostLecture() override { return {}; }

  Ref<IInterlocuteur> FInterlocuteur;
  Ref<TFabriqueSecretEssai> FFabrique;
  Ref<IListeNetFormatterClass> FListe;
};

}  // namespace orv::test
