/*
 * Checks that TGestionEvenementsBaseUtilisateurs gives a users base its subscriber and takes it
 * back at the right moment. A small manager builds pairs through the client instanciator and
 * announces them on one dispatcher; the event manager answers by having a subscriber built, which
 * the tests find again in the base of tables by its class. A second dispatcher, handed to the
 * base, carries the notifications that the subscriber counts. A global count of living subscribers
 * shows when one is freed, whether the event manager or the base goes first.
 */
#include "users/evenements/EvenementsBaseUtilisateurs.h"

#include <gtest/gtest.h>

#include <memory>

#include "users/stockage/tests/essai/GestionNetBaseNeutreEssai.h"
#include "users/stockage/tests/essai/NetBaseUTIEssai.h"

namespace orv {

namespace {

// The client instanciator with the users-base file registry over the test's secrets.
class TInstanciateurBaseEssaiEvenements : public TInstanciateurBaseUTIClient {
  ORV_CLASSE(TInstanciateurBaseEssaiEvenements, TInstanciateurBaseUTIClient)
public:
  TInstanciateurBaseEssaiEvenements()
      : TInstanciateurBaseUTIClient(true, TypeExtensionsBaseAvecSession{}, 0, 0, nullptr, 0, nullptr) {}
  Ref<IListeNetFormatterClass> GetListeNetFormatterClass() override { return test::ListeFormatsUTIEssai(); }
};

// The users-base manager: one base at a time; a replacement destroys the stored base, then the
// base of tables (which frees its subscribers), then builds and announces the new pair. Only what
// the event manager uses is answered.
class TGestionNetBaseEssaiEvenements : public test::TGestionNetBaseNeutreEssai {
  ORV_CLASSE(TGestionNetBaseEssaiEvenements, test::TGestionNetBaseNeutreEssai)
public:
  // The explicit release keeps the order: members are destroyed in reverse of their declaration,
  // which would free FBaseXi before the FNetBase that works on it.
  ~TGestionNetBaseEssaiEvenements() override { Liberer(); }

  TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() override { return FEvenements.get(); }
  TBaseXiUTI* GetBaseXiUTI() override { return FBaseXi.get(); }
  TNetBaseUTI* GetNetBaseUTI() override { return FNetBase.get(); }
  void CreerBase() override { Charger(); }
  void LibererBase() override { Liberer(); }

  void Charger() {
    Liberer();
    std::unique_ptr<TBaseXi> baseXi;
    std::unique_ptr<TNetBase> netBase;
    FInstanciateur->InstancierBase(1, baseXi, netBase);
    // Ownership moves from the general pointers to the typed ones. The casts are unchecked and
    // rely on this instanciator building the users classes.
    FBaseXi.reset(static_cast<TBaseXiUTI*>(baseXi.release()));
    FNetBase.reset(static_cast<TNetBaseUTI*>(netBase.release()));
    // The base gets its notification dispatcher before the announcement, because the subscriber is
    // built during Diffuser and takes its subscriptions there.
    TSetupBaseXi::SetFournisseurServices(FBaseXi.get(), nullptr, FNotifications.get());
    TypeCreationBaseUtilisateurs creation;
    creation.BaseXiUTI = FBaseXi.get();
    creation.NetBaseUTI = FNetBase.get();
    FEvenements->GetInvocateurEvenement<TEvenementCreationBaseUtilisateurs>().Diffuser(creation);
  }
  // No release event is sent, so a subscriber can only go through the destruction of the base of
  // tables. Calling this with no base loaded does nothing.
  void Liberer() {
    FNetBase.reset();
    FBaseXi.reset();
  }
  TNetBaseUTI* NetBase() { return FNetBase.get(); }
  TGestionnaireInvocateursMultiples* Notifications() { return FNotifications.get(); }

private:
  // Both dispatchers outlive the pair, which the destructor body frees before any member goes:
  // subscribers can still withdraw from them.
  std::unique_ptr<TGestionnaireInvocateursMultiples> FEvenements =
      CreerPossede<TGestionnaireInvocateursMultiples>(false, geiAbandonner);
  std::unique_ptr<TGestionnaireInvocateursMultiples> FNotifications =
      CreerPossede<TGestionnaireInvocateursMultiples>(false, geiPoursuivre);
  Ref<TInstanciateurBaseEssaiEvenements> FInstanciateur = Creer<TInstanciateurBaseEssaiEvenements>();
  std::unique_ptr<TNetBaseUTI> FNetBase;
  std::unique_ptr<TBaseXiUTI> FBaseXi;
};

// Shared by the tests, so each one has to bring it back to 0 before the next one counts.
int GAbonnesVivantsEssaiEvenements = 0;

// Counts its own life in the global and the calls it receives in its fields, one field per event,
// so that a test can tell an event that arrived from one that did not.
class TAbonneEssaiEvenements : public TAbonneTousEvenementsBaseUtilisateurs {
  ORV_CLASSE(TAbonneEssaiEvenements, TAbonneTousEvenementsBaseUtilisateurs)
public:
  TAbonneEssaiEvenements(TBaseXiUTI* ABaseXiUTI, TNetBaseUTI* ANetBaseUTI)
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
  TObject* InstancierAbonne(TBaseXiUTI* ABaseXiUTI, TNetBaseUTI* ANetBaseUTI) override {
    // The raw pointer carries the ownership: release() gives it up here, and whoever receives the
    // object has to see to its destruction.
    return CreerPossede<TAbonneEssaiEvenements>(ABaseXiUTI, ANetBaseUTI).release();
  }
};

// Gives null both for a missing base and for a base without this subscriber, so it can be called
// before any load. The lookup is made by class type, which is what the static_cast rests on.
TAbonneEssaiEvenements* AbonneEssaiEvenements(TBaseXiUTI* ABase) {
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
    // In the second pass the base was announced before the event manager existed, so the
    // subscriber can only come from its constructor. In the first there is no base and the count
    // stays 0.
    EXPECT_EQ(AbonneEssaiEvenements(gestion->GetBaseXiUTI()) != nullptr, baseAvant);
    EXPECT_EQ(GAbonnesVivantsEssaiEvenements, baseAvant ? 1 : 0);

    gestion->Charger();
    TAbonneEssaiEvenements* abonne = AbonneEssaiEvenements(gestion->GetBaseXiUTI());
    ASSERT_NE(abonne, nullptr);
    EXPECT_EQ(abonne->NetBaseUTI(), gestion->GetNetBaseUTI());
    // In the second pass this load replaced a base: its subscriber went and a new one came, 1 - 1
    // + 1 = 1. A subscriber left behind would give 2.
    EXPECT_EQ(GAbonnesVivantsEssaiEvenements, 1);
    gestion->NetBase()->Declencher(evt_FinLectureBase);
    // This second event must leave the end-of-reading counter at 1.
    gestion->NetBase()->Declencher(evt_NomBaseChange);
    EXPECT_EQ(abonne->FinsLecture, 1);

    // The abonne pointer dies with the replaced base, hence the new lookup instead of a reuse.
    gestion->Charger();
    EXPECT_NE(AbonneEssaiEvenements(gestion->GetBaseXiUTI()), nullptr);
    EXPECT_EQ(GAbonnesVivantsEssaiEvenements, 1);
    // The event manager goes while the base is still loaded, and the count must be back to 0
    // before the next pass.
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
  // The stored base's own subscribers.
  const int32_t abonnesNetBase = gestion->NetBase()->Evenements().NombreAbonnes();
  // Created after the stored base's subscribers were counted, so that the difference of 1 below is
  // the new subscriber alone.
  auto suivi = std::make_unique<TGestionEvenementsBaseUtilisateurs>(Ref<IGestionNetBaseUtilisateurs>(gestion.get()),
                                                                    Creer<TInstanciateurEssaiEvenements>());
  TGestionnaireInvocateursMultiples* notifications = gestion->Notifications();
  EXPECT_EQ(AbonnesEssaiEvenements(notifications, INotifieurCSBesoinSynchroUTIBaseProduit::IID), 1);
  EXPECT_EQ(AbonnesEssaiEvenements(notifications, INotifieurCSGestionJetonsUTI::IID), 1);
  EXPECT_EQ(gestion->NetBase()->Evenements().NombreAbonnes(), abonnesNetBase + 1);

  suivi.reset();
  // The base is still loaded here, so a null result shows that the subscriber was taken out of its
  // objects and not merely freed.
  EXPECT_EQ(AbonneEssaiEvenements(gestion->GetBaseXiUTI()), nullptr);
  EXPECT_EQ(GAbonnesVivantsEssaiEvenements, 0);
  EXPECT_EQ(AbonnesEssaiEvenements(notifications, INotifieurCSBesoinSynchroUTIBaseProduit::IID), 0);
  EXPECT_EQ(AbonnesEssaiEvenements(notifications, INotifieurCSGestionJetonsUTI::IID), 0);
  EXPECT_EQ(gestion->NetBase()->Evenements().NombreAbonnes(), abonnesNetBase);
  // The event manager must also leave the creation event, otherwise the next load would call a
  // freed object.
  EXPECT_EQ(gestion->GetGestionnaireInvocateurs()
                ->GetInvocateurEvenement<TEvenementCreationBaseUtilisateurs>()
                .NombreAbonnes(),
            0);

  // Second half, in the opposite order: a new event manager finds the same loaded base, then the
  // base goes first.
  suivi = std::make_unique<TGestionEvenementsBaseUtilisateurs>(Ref<IGestionNetBaseUtilisateurs>(gestion.get()),
                                                               Creer<TInstanciateurEssaiEvenements>());
  gestion->Liberer();
  EXPECT_EQ(GAbonnesVivantsEssaiEvenements, 0);
  // The dispatcher belongs to the users-base manager and not to the pair, so the pointer is still
  // valid after the release.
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
  // The call goes through the dispatcher's broadcaster, as a real sender's would, and not straight
  // to the subscriber.
  Interroger<INotifieurCSBesoinSynchroUTIBaseProduit>(
      notifications->GetInvocateur<INotifieurCSBesoinSynchroUTIBaseProduit>()->GetDiffuseur())
      ->SurBesoinSynchroUtilisateurs();
  // The same path with a notification the subscriber did not ask for: the call must reach nobody,
  // so its counter stays at 0.
  Interroger<INotifieurCSChangementEtatServeursUTI>(
      notifications->GetInvocateur<INotifieurCSChangementEtatServeursUTI>()->GetDiffuseur())
      ->SurChangementEtatServeursUTI();
  EXPECT_EQ(abonne->BesoinsSynchro, 1);
  EXPECT_EQ(abonne->ChangementsEtat, 0);
  gestion->Liberer();
}

}  // namespace orv
