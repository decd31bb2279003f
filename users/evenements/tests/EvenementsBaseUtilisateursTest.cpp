#include "users/evenements/EvenementsBaseUtilisateurs.h"

#include <gtest/gtest.h>

#include <memory>

namespace orv {

namespace {

// A base of tables with no table: the subscribers only use its object dictionary and invokers.
class TBaseXiEssaiEvenements : public TBaseXi {
  ORV_CLASSE(TBaseXiEssaiEvenements, TBaseXi)
public:
  TBaseXiEssaiEvenements() : TBaseXi(0) {}
  void CreerTables() override {}
};

// A stored base: fires its destruction event last, as the real one does.
class TNetBaseEssaiEvenements : public INetBaseUtilisateurs {
public:
  ~TNetBaseEssaiEvenements() { Diffuser(cEvtNetBaseDestructionBase); }
  TInvocateurEvenementsNetBaseUTI& InvocateurEvenementsNetBase() override { return FInvocateur; }
  void Diffuser(uint8_t AEvenement) { FInvocateur.Diffuser(this, AEvenement); }

private:
  TInvocateurEvenementsNetBaseUTI FInvocateur{geiPoursuivre};
};

// The users-base manager: one base at a time; a replacement destroys the stored base, then the
// base of tables (which frees its subscribers), then builds and announces the new pair.
class TGestionNetBaseEssaiEvenements : public TObjetInterfacable, public IGestionNetBaseUtilisateurs {
  ORV_CLASSE(TGestionNetBaseEssaiEvenements, TObjetInterfacable, IGestionNetBaseUtilisateurs)
public:
  TGestionNetBaseEssaiEvenements() : TObjetInterfacable(true) {}
  ~TGestionNetBaseEssaiEvenements() override { Liberer(); }

  TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() override { return FEvenements.get(); }
  TBaseXi* GetBaseXiUTI() override { return FBaseXi.get(); }
  INetBaseUtilisateurs* GetNetBaseUTI() override { return FNetBase.get(); }

  void Charger() {
    Liberer();
    FBaseXi = CreerPossede<TBaseXiEssaiEvenements>();
    TSetupBaseXi::SetFournisseurServices(FBaseXi.get(), nullptr, FNotifications.get());
    FNetBase = std::make_unique<TNetBaseEssaiEvenements>();
    TypeCreationBaseUtilisateurs creation;
    creation.BaseXiUTI = FBaseXi.get();
    creation.NetBaseUTI = FNetBase.get();
    FEvenements->GetInvocateurEvenement<TEvenementCreationBaseUtilisateurs>().Diffuser(creation);
  }
  void Liberer() {
    FNetBase.reset();
    FBaseXi.reset();
  }
  TNetBaseEssaiEvenements* NetBase() { return FNetBase.get(); }
  TGestionnaireInvocateursMultiples* Notifications() { return FNotifications.get(); }

private:
  std::unique_ptr<TGestionnaireInvocateursMultiples> FEvenements =
      CreerPossede<TGestionnaireInvocateursMultiples>(false, geiAbandonner);
  std::unique_ptr<TGestionnaireInvocateursMultiples> FNotifications =
      CreerPossede<TGestionnaireInvocateursMultiples>(false, geiPoursuivre);
  std::unique_ptr<TNetBaseEssaiEvenements> FNetBase;
  std::unique_ptr<TBaseXi> FBaseXi;
};

int GAbonnesVivantsEssaiEvenements = 0;

class TAbonneEssaiEvenements : public TAbonneTousEvenementsBaseUtilisateurs {
  ORV_CLASSE(TAbonneEssaiEvenements, TAbonneTousEvenementsBaseUtilisateurs)
public:
  TAbonneEssaiEvenements(TBaseXi* ABaseXiUTI, INetBaseUtilisateurs* ANetBaseUTI)
      : TAbonneTousEvenementsBaseUtilisateurs(ABaseXiUTI, ANetBaseUTI) {
    ++GAbonnesVivantsEssaiEvenements;
  }
  ~TAbonneEssaiEvenements() override { --GAbonnesVivantsEssaiEvenements; }

  void SurFinLectureBase() override { ++FinsLecture; }
  void SurBesoinSynchroUtilisateurs() override { ++BesoinsSynchro; }
  void SurChangementEtatServeursUTI() override { ++ChangementsEtat; }

  int FinsLecture = 0;
  int BesoinsSynchro = 0;
  int ChangementsEtat = 0;
};

class TInstanciateurEssaiEvenements : public TCustomInstanciateurAbonneEvenementsBaseUtilisateurs {
  ORV_CLASSE(TInstanciateurEssaiEvenements, TCustomInstanciateurAbonneEvenementsBaseUtilisateurs)
public:
  TInstanciateurEssaiEvenements() : TCustomInstanciateurAbonneEvenementsBaseUtilisateurs(true) {}
  TObject* InstancierAbonne(TBaseXi* ABaseXiUTI, INetBaseUtilisateurs* ANetBaseUTI) override {
    return CreerPossede<TAbonneEssaiEvenements>(ABaseXiUTI, ANetBaseUTI).release();
  }
};

TAbonneEssaiEvenements* AbonneEssaiEvenements(TBaseXi* ABase) {
  TObject* objet = nullptr;
  if (ABase == nullptr || !ABase->ObjetsParClasse().TryGet_(TAbonneEssaiEvenements::StaticClassType(), objet))
    return nullptr;
  return static_cast<TAbonneEssaiEvenements*>(objet);
}

int32_t AbonnesEssaiEvenements(TGestionnaireInvocateursMultiples* AInvocateurs, const Guid& AIID) {
  return AInvocateurs->GetInvocateur(AIID)->NombreAbonnes();
}

}  // namespace

// Registered before any base or while one is loaded: each base gets its own subscriber, and a
// replaced base takes its subscriber with it.
TEST(EvenementsBaseUtilisateurs, UnAbonneParBase) {
  for (bool baseAvant : {false, true}) {
    SCOPED_TRACE(baseAvant);
    Ref<TGestionNetBaseEssaiEvenements> gestion = Creer<TGestionNetBaseEssaiEvenements>();
    if (baseAvant) gestion->Charger();
    auto suivi = std::make_unique<TGestionEvenementsBaseUtilisateurs>(Ref<IGestionNetBaseUtilisateurs>(gestion.get()),
                                                                      Creer<TInstanciateurEssaiEvenements>());
    EXPECT_EQ(AbonneEssaiEvenements(gestion->GetBaseXiUTI()) != nullptr, baseAvant);
    EXPECT_EQ(GAbonnesVivantsEssaiEvenements, baseAvant ? 1 : 0);

    gestion->Charger();
    TAbonneEssaiEvenements* abonne = AbonneEssaiEvenements(gestion->GetBaseXiUTI());
    ASSERT_NE(abonne, nullptr);
    EXPECT_EQ(abonne->NetBaseUTI(), gestion->GetNetBaseUTI());
    EXPECT_EQ(GAbonnesVivantsEssaiEvenements, 1);
    gestion->NetBase()->Diffuser(cEvtNetBaseFinLectureBase);
    gestion->NetBase()->Diffuser(0);
    EXPECT_EQ(abonne->FinsLecture, 1);

    gestion->Charger();
    EXPECT_NE(AbonneEssaiEvenements(gestion->GetBaseXiUTI()), nullptr);
    EXPECT_EQ(GAbonnesVivantsEssaiEvenements, 1);
    suivi.reset();
    gestion->Liberer();
    EXPECT_EQ(GAbonnesVivantsEssaiEvenements, 0);
  }
}

// Freed while a base exists, the event manager takes the subscriber out of it at once, with its
// subscriptions; freed after the base went, it touches nothing of it.
TEST(EvenementsBaseUtilisateurs, LiberationDuGestionnaire) {
  Ref<TGestionNetBaseEssaiEvenements> gestion = Creer<TGestionNetBaseEssaiEvenements>();
  gestion->Charger();
  auto suivi = std::make_unique<TGestionEvenementsBaseUtilisateurs>(Ref<IGestionNetBaseUtilisateurs>(gestion.get()),
                                                                    Creer<TInstanciateurEssaiEvenements>());
  TGestionnaireInvocateursMultiples* notifications = gestion->Notifications();
  EXPECT_EQ(AbonnesEssaiEvenements(notifications, INotifieurCSBesoinSynchroUTIBaseProduit::IID), 1);
  EXPECT_EQ(AbonnesEssaiEvenements(notifications, INotifieurCSGestionJetonsUTI::IID), 1);
  EXPECT_EQ(gestion->NetBase()->InvocateurEvenementsNetBase().NombreAbonnes(), 1);

  suivi.reset();
  EXPECT_EQ(AbonneEssaiEvenements(gestion->GetBaseXiUTI()), nullptr);
  EXPECT_EQ(GAbonnesVivantsEssaiEvenements, 0);
  EXPECT_EQ(AbonnesEssaiEvenements(notifications, INotifieurCSBesoinSynchroUTIBaseProduit::IID), 0);
  EXPECT_EQ(AbonnesEssaiEvenements(notifications, INotifieurCSGestionJetonsUTI::IID), 0);
  EXPECT_EQ(gestion->NetBase()->InvocateurEvenementsNetBase().NombreAbonnes(), 0);
  EXPECT_EQ(gestion->GetGestionnaireInvocateurs()
                ->GetInvocateurEvenement<TEvenementCreationBaseUtilisateurs>()
                .NombreAbonnes(),
            0);

  suivi = std::make_unique<TGestionEvenementsBaseUtilisateurs>(Ref<IGestionNetBaseUtilisateurs>(gestion.get()),
                                                               Creer<TInstanciateurEssaiEvenements>());
  gestion->Liberer();
  EXPECT_EQ(GAbonnesVivantsEssaiEvenements, 0);
  EXPECT_EQ(AbonnesEssaiEvenements(notifications, INotifieurCSGestionJetonsUTI::IID), 0);
  suivi.reset();
}

// The subscriber hears the resynchronisation notifications, never the servers' state one.
TEST(EvenementsBaseUtilisateurs, NotificationsEcoutees) {
  Ref<TGestionNetBaseEssaiEvenements> gestion = Creer<TGestionNetBaseEssaiEvenements>();
  TGestionEvenementsBaseUtilisateurs suivi(Ref<IGestionNetBaseUtilisateurs>(gestion.get()),
                                           Creer<TInstanciateurEssaiEvenements>());
  gestion->Charger();
  TAbonneEssaiEvenements* abonne = AbonneEssaiEvenements(gestion->GetBaseXiUTI());
  ASSERT_NE(abonne, nullptr);
  TGestionnaireInvocateursMultiples* notifications = gestion->Notifications();
  Interroger<INotifieurCSBesoinSynchroUTIBaseProduit>(
      notifications->GetInvocateur<INotifieurCSBesoinSynchroUTIBaseProduit>()->GetDiffuseur())
      ->SurBesoinSynchroUtilisateurs();
  Interroger<INotifieurCSChangementEtatServeursUTI>(
      notifications->GetInvocateur<INotifieurCSChangementEtatServeursUTI>()->GetDiffuseur())
      ->SurChangementEtatServeursUTI();
  EXPECT_EQ(abonne->BesoinsSynchro, 1);
  EXPECT_EQ(abonne->ChangementsEtat, 0);
  gestion->Liberer();
}

}  // namespace orv
