// The base instanciators: publishing one base at a time, connecting a base to the interlocutor of
// its roles and undoing it, what the stored base asks of its kind, and the bases of tables that
// know the current session.

#include "database/netbase/InstanciateursBase.h"

#include <gtest/gtest.h>

#include "comm/interlocutor/Chaines_Interlocuteur.h"
#include "database/netbase/Chaines_DonneesAnnexesNetBase.h"
#include "database/tests/InterlocuteurEnregistreurEssai.h"
#include "database/tests/essai/InstanciateurBaseEssai.h"
#include "database/tests/essai/SessionsEssai.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using test::AttendreException;

using test::TInterlocuteurEnregistreurEssai;
using JournalInstanciateur = std::vector<String>;

// Role bit common to the base's own interlocutor and FRelie. FAutre, made with 0x1, lacks it, so a
// search by roles has to pass over it.
constexpr uint32_t kRoleBaseInstanciateur = 0x8;

// Ties one instanciator to FPublication, a recording interlocutor linked to FAutre and FRelie. The
// tests drive the instanciator and then read the journals these objects kept, where the order of
// the entries counts.
class InstanciateursBase : public testing::Test {
protected:
  void SetUp() override {
    FInstanciateur->FInterlocuteur = FPublication;
    FPublication->FRelies = {FAutre, FRelie};
  }
  void TearDown() override {
    // The stored bases go before the bases of tables they were created with. Clearing FRelies then
    // drops the references that FPublication holds on the linked interlocutors.
    FNetBases.clear();
    FBasesXi.clear();
    FPublication->FRelies.clear();
  }

  // A base of that remote kind whose own interlocutor plays the base's role.
  TNetBase& Base(uint8_t AGenreDistant, const Ref<TInterlocuteurEnregistreurEssai>& APropre) {
    std::unique_ptr<TBaseXi> baseXi;
    std::unique_ptr<TNetBase> netBase;
    // Fills both pointers, which the fixture then owns. Growing the vectors moves the pointers and
    // not the bases, so references returned by earlier calls stay valid.
    FInstanciateur->InstancierBase(AGenreDistant, baseXi, netBase);
    if (APropre) netBase->SetInterlocuteur(APropre);
    FBasesXi.push_back(std::move(baseXi));
    FNetBases.push_back(std::move(netBase));
    return *FNetBases.back();
  }

  Ref<test::TGestionSessionsEssai> FSessions = Creer<test::TGestionSessionsEssai>();
  Ref<test::TInstanciateurBaseEssai> FInstanciateur = Creer<test::TInstanciateurBaseEssai>(
      true, TypeExtensionsBaseAvecSession(Creer<test::TInformationApplicationNetBaseEssai>(true), nullptr, nullptr,
                                          Ref<IGestionSessionsUtilisateurs>(FSessions), nullptr, nullptr));
  Ref<TInterlocuteurEnregistreurEssai> FPublication = Creer<TInterlocuteurEnregistreurEssai>();
  Ref<TInterlocuteurEnregistreurEssai> FAutre = Creer<TInterlocuteurEnregistreurEssai>(0x1);
  Ref<TInterlocuteurEnregistreurEssai> FRelie = Creer<TInterlocuteurEnregistreurEssai>(kRoleBaseInstanciateur | 0x1000);
  // Bases of tables first, so that the stored bases go first.
  std::vector<std::unique_ptr<TBaseXi>> FBasesXi;
  std::vector<std::unique_ptr<TNetBase>> FNetBases;
};

// Takes one instanciator through publishing, repeating, a refused second base, withdrawal, a
// missing interlocutor and the end of the base. Each step starts from the state the previous one
// left, so their order matters.
TEST_F(InstanciateursBase, OneBaseIsPublishedAtATime) {
  Ref<TInterlocuteurEnregistreurEssai> propre = Creer<TInterlocuteurEnregistreurEssai>(kRoleBaseInstanciateur);
  TNetBase& base = Base(1, propre);
  TNetBase& autre = Base(1, nullptr);
  // Routes are made in both directions, so each of the two journals must name the identifier of
  // the other interlocutor.
  const String routesPublication = u"Routes +" + FPublication->FId.ToString();
  const String routesPropre = u"Routes +" + propre->FId.ToString();

  // Unpublishing with none published does nothing.
  FInstanciateur->PublierBase(nullptr, true);
  EXPECT_TRUE(propre->FJournal.empty());

  FInstanciateur->PublierBase(&base, true);
  EXPECT_EQ(FInstanciateur->GetBasePubliee(), &base);
  // The base's interlocutor receives its context before the routes are added.
  EXPECT_EQ(propre->FJournal, (JournalInstanciateur{u"Contexte 1", routesPublication}));
  EXPECT_EQ(propre->FContexte, base.GetContexteSerialisation());
  EXPECT_EQ(FPublication->FJournal, JournalInstanciateur{routesPropre});

  // The same base again, whatever the connect flag: nothing.
  FInstanciateur->PublierBase(&base, false);
  FInstanciateur->PublierBase(&base, true);
  EXPECT_EQ(propre->FJournal.size(), 2u);

  // The refusal must leave the first base published.
  AttendreException<Exception>([&] { FInstanciateur->PublierBase(&autre, true); }, String(RS_DejaUneBasePubliee));
  EXPECT_EQ(FInstanciateur->GetBasePubliee(), &base);

  FInstanciateur->PublierBase(nullptr, true);
  EXPECT_EQ(FInstanciateur->GetBasePubliee(), nullptr);
  // The journal has not been cleared: the first two entries come from publishing and the last two
  // from withdrawing, again with the context before the routes.
  EXPECT_EQ(propre->FJournal, (JournalInstanciateur{u"Contexte 1", routesPublication, u"Contexte 0",
                                                    u"Routes -" + FPublication->FId.ToString()}));

  // Publishing with connection needs the instanciator's interlocutor; nothing changes without it.
  FInstanciateur->FInterlocuteur = nullptr;
  AttendreException<Exception>([&] { FInstanciateur->PublierBase(&base, true); }, String(RS_InterlocuteurNonTrouve));
  EXPECT_EQ(FInstanciateur->GetBasePubliee(), nullptr);
  // Without connection no interlocutor is needed, so this succeeds although FInterlocuteur is
  // still null.
  FInstanciateur->PublierBase(&base, false);
  EXPECT_EQ(FInstanciateur->GetBasePubliee(), &base);
  // Closing the published base unpublishes it.
  FNetBases.front().reset();
  EXPECT_EQ(FInstanciateur->GetBasePubliee(), nullptr);
}

TEST_F(InstanciateursBase, ConnectingABaseToTheInterlocutorOfItsRoles) {
  // An empty Refus means that ConnecterBase returns without an exception. Connectee is a separate
  // field because a base can be accepted and still not be connected, as in the second row.
  struct TypeCasConnexionBase {
    const char* Nom;
    uint8_t GenreDistant;
    uint32_t Roles;
    bool Connectee;
    StringView Refus;
  };
  // The third row asks for 0x4000, which neither FAutre (0x1) nor FRelie (0x1008) has, so the
  // search fails and is reported.
  const TypeCasConnexionBase cas[] = {
      {"base travaillée", 0, kRoleBaseInstanciateur, true, u""},
      {"seconde base", 1, kRoleBaseInstanciateur, false, u""},
      {"aucun interlocuteur de ses rôles", 0, 0x4000, false, RS_InterlocuteurNonTrouve},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    // FRelie serves all the rows, so its journal is emptied before each call whose traces are
    // checked. The base's own interlocutor is new for each row.
    FRelie->FJournal.clear();
    Ref<TInterlocuteurEnregistreurEssai> propre = Creer<TInterlocuteurEnregistreurEssai>(c.Roles);
    TNetBase& base = Base(c.GenreDistant, propre);
    String refus;
    // The message is kept instead of ending the row, so that a refused base goes through the same
    // checks: no notification target and no trace in FRelie.
    try {
      FInstanciateur->ConnecterBase(base);
    } catch (const Exception& e) {
      refus = e.Message();
    }
    EXPECT_EQ(refus, c.Refus);
    EXPECT_EQ(base.GetCibleNotificationForcee(), c.Connectee ? Ref<IInterlocuteur>(FRelie) : nullptr);
    // The context comes first, then the proxies are prepared.
    EXPECT_EQ(FRelie->FJournal,
              c.Connectee ? (JournalInstanciateur{u"Contexte 1", u"PreparerProxies"}) : JournalInstanciateur{});
    if (c.Connectee) {
      EXPECT_EQ(FRelie->FContexte, base.GetContexteSerialisation());
    }

    // Locking the commands only hands the context over again.
    FRelie->FJournal.clear();
    // The refused row has nothing to lock. For a connected base, the two calls together leave a
    // single context entry, with no new preparation of the proxies.
    if (c.Refus.empty()) {
      FInstanciateur->SurVerrouillageCommandes(base, true);
      FInstanciateur->SurVerrouillageCommandes(base, false);
      EXPECT_EQ(FRelie->FJournal, c.Connectee ? JournalInstanciateur{u"Contexte 1"} : JournalInstanciateur{});
    }

    FRelie->FJournal.clear();
    propre->FJournal.clear();
    FInstanciateur->DeconnecterBase(base);
    EXPECT_EQ(base.GetCibleNotificationForcee(), nullptr);
    // Undoing runs in the reverse order of connecting: the proxies are released while the context
    // is still there, then the context is withdrawn.
    EXPECT_EQ(FRelie->FJournal,
              c.Connectee ? (JournalInstanciateur{u"LibererProxies", u"Contexte 0"}) : JournalInstanciateur{});
    // The base's own interlocutor is turned off in every row, even when the base was never
    // connected. It stays off until ActiverInterlocuteurBase turns it on again.
    EXPECT_EQ(propre->FJournal, JournalInstanciateur{u"Actif 0"});
    FInstanciateur->ActiverInterlocuteurBase(base, true);
    EXPECT_TRUE(propre->FActif);
  }
}

// Once published, the base's own interlocutor is connected to the instanciator's too, in whatever
// order: the base is served by the other one, and by nobody when it is alone.
TEST_F(InstanciateursBase, TheBaseIsServedByTheOtherInterlocutorOfItsRoles) {
  Ref<TInterlocuteurEnregistreurEssai> propre = Creer<TInterlocuteurEnregistreurEssai>(kRoleBaseInstanciateur);
  TNetBase& base = Base(0, propre);
  // The own interlocutor carries the same role bit, so a search by roles alone would pick it in
  // the first order. Both orders must lead to FRelie.
  for (const auto& relies : {std::vector<Ref<IInterlocuteur>>{propre, FRelie}, {FRelie, propre}}) {
    FPublication->FRelies = relies;
    FInstanciateur->ConnecterBase(base);
    EXPECT_EQ(base.GetCibleNotificationForcee(), Ref<IInterlocuteur>(FRelie));
    FInstanciateur->DeconnecterBase(base);
    // Disconnecting has turned the own interlocutor off, so it is turned on again before the next
    // pass.
    FInstanciateur->ActiverInterlocuteurBase(base, true);
  }
  // Now only the base's own interlocutor has the role. ConnecterBase must then return without an
  // exception and leave the target null, unlike the case where no linked interlocutor has the
  // role.
  FPublication->FRelies = {FAutre, propre};
  FInstanciateur->ConnecterBase(base);
  EXPECT_EQ(base.GetCibleNotificationForcee(), nullptr);
}

TEST_F(InstanciateursBase, WhatTheStoredBaseAsksOfItsKind) {
  TNetBase& base = Base(0, nullptr);
  // The cast yields the address of the interface part of the object, which is what the base
  // returns and may differ from the address of the object itself.
  EXPECT_EQ(base.Instanciateur().get(), static_cast<IPersonnalisationNetBase*>(FInstanciateur.get()));
  EXPECT_EQ(FInstanciateur->GetModesOuvertureParDefaut(), std::vector<TypeModeOuvertureFichier>{GOF_LectureEcriture});
  const Ref<IContexteSerialisation> contexte = base.GetContexteSerialisation();
  // A fatal check, since the context is dereferenced from here on.
  ASSERT_TRUE(contexte);
  EXPECT_EQ(contexte->GetObjet(u"BaseXi"), base.BaseXi());
  EXPECT_EQ(contexte->GetObjet(u"NetBase"), &base);
  Ref<IInterface> gestion;
  // The fixture handed FSessions to the instanciator through its extensions; the context must
  // offer a session manager under this name.
  EXPECT_TRUE(contexte->TryGetInterface(u"GestionSessionsUtilisateurs", gestion));
  const Ref<ISessionDeTravail> session = FInstanciateur->CreerSessionDeTravail(base);
  ASSERT_TRUE(session);
  // The working session must be a TNetSessionDeTravail whose control base is this very stored
  // base.
  EXPECT_EQ(dynamic_cast<TNetSessionDeTravail*>(session.get())->ControleBase().get(),
            static_cast<IControleBase*>(&base));
}

// ---- Bases of tables with a session

class TBaseXiAvecSessionEssai : public TBaseXiAvecSession {
  ORV_CLASSE(TBaseXiAvecSessionEssai, TBaseXiAvecSession)
public:
  using TBaseXiAvecSession::TBaseXiAvecSession;
  // Left empty because the test needs only the loaded state and the access to the session, not any
  // table.
  void CreerTables() override {}
};

// Keeps the events in the order they arrive. The impersonation methods are there only to complete
// the interface and do nothing.
class TAbonneImpactInstanciateurEssai : public TObjetInterfacable, public INotifImpactSessionsUtilisateur {
  ORV_CLASSE(TAbonneImpactInstanciateurEssai, TObjetInterfacable, INotifImpactSessionsUtilisateur)
public:
  TAbonneImpactInstanciateurEssai() : TObjetInterfacable(true) {}
  void SurEvenementImpactantSessions(TypeEventImpactantSession AEvenement) override {
    FEvenements.push_back(AEvenement);
  }
  void EntrerSectionImpersonnalisationEnTantQueApp(TypeContexteImpersonnalisation&) override {}
  void EntrerSectionImpersonnalisationEnTantQueClientLocale(TypeContexteImpersonnalisation&, bool) override {}
  void SortirSectionImpersonnalisation(const TypeContexteImpersonnalisation&) override {}
  void BasculerSurLaSessionApplicative() override {}
  std::vector<TypeEventImpactantSession> FEvenements;
};

TEST(BaseXiAvecSession, LoadingTellsTheSessionsAndTheSessionIsTheCurrentOne) {
  Ref<TNotifieurEventImpactantSession> notifieur = Creer<TNotifieurEventImpactantSession>();
  Ref<TAbonneImpactInstanciateurEssai> abonne = Creer<TAbonneImpactInstanciateurEssai>();
  // The subscriber is registered before the base exists, so an event sent during its construction
  // would be caught by the check for an empty list below.
  notifieur->GetInvocateurNotifImpactSessions()->Ajouter(Ref<IInterface>(abonne->CommeIInterface()), false);
  Ref<test::TGestionSessionsEssai> sessions = Creer<test::TGestionSessionsEssai>();
  auto base = CreerPossede<TBaseXiAvecSessionEssai>(0, Ref<INotifieurEventImpactantSession>(notifieur),
                                                    sessions->GetAccesseurSessionCourante());
  base->SetChargee(0);
  EXPECT_TRUE(abonne->FEvenements.empty());
  // Only the change to loaded sends an event, and exactly one.
  base->SetChargee(1);
  EXPECT_EQ(abonne->FEvenements, std::vector<TypeEventImpactantSession>{EIS_ChargementBase});

  // No session is current yet: GetSession gives an empty reference, while the two getters that
  // need a session throw instead of returning null.
  EXPECT_FALSE(base->GetSession());
  AttendreException<EInvalidOperation>([&] { base->GetQui(); }, u"Erreur interne : aucune session courante.");
  AttendreException<EInvalidOperation>([&] { base->GetExtensionsSession(); },
                                       u"Erreur interne : aucune session courante.");
  const Ref<test::TSessionEssai> session = sessions->Ouvrir(CreateGUID());
  // The base received the accessor when it was built, so a session made current later is seen
  // without telling the base.
  sessions->FCourante = session;
  // Addresses are compared: the base must give the session's own objects and not copies.
  EXPECT_EQ(base->GetQui(), &session->FQui);
  EXPECT_EQ(base->GetExtensionsSession(), session->FExtensions.get());
  sessions->FCourante = nullptr;
  // Removes the subscriber registered at the start of the test from the notifier's list.
  notifieur->GetInvocateurNotifImpactSessions()->Vider();
}

}  // namespace
}  // namespace orv
