/*
 * Exercises the manager of user sessions through its public operations, with doubles around it
 * that record what it asks of them. The fixture's Creer wires a manager, and Client opens a
 * desktop session in it. Notifications end up in FJournal under the names kept in FNoms,
 * connection references in FRaisons, and the purge task in FTaches. Time moves only when a test
 * changes GTickGestionSessions. Together the tests follow a session as it is opened, made current,
 * frozen, taken back by its token, purged or deleted.
 */
#include "users/sessions/GestionSessionsUtilisateurs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/InformationsSessionApplication.h"
#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "foundation/text/Hexa.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "system/crypto/Hachage.h"
#include "system/crypto/Offuscation.h"
#include "tests/support/AttendreException.h"
#include "users/sessions/InformationsSession.h"
#include "users/sessions/tests/SessionsEssais.h"

namespace orv {
namespace {

// ---- Doubles

class TInformationApplicationGestionEssai : public test::TInformationApplicationEssai {
  ORV_CLASSE(TInformationApplicationGestionEssai, test::TInformationApplicationEssai)
public:
  TInformationApplicationGestionEssai()
      : TInformationApplicationEssai(true, TypeVersion{2026, 1}, PKB_OV, GAI_ServeurDonnees) {
    // Both names are emptied, so of the fields set here only the identifier can give the product
    // ORVALIS that ListesEtDecomptes expects.
    FNomApplication = {};
    FNomProduitEtMillesime = {};
    FIdentifiant = u"ORVALIS";
  }
  // The arguments written out, to see what the listing asked.
  String LibelleVersionProduit(const TypeVersion& AVersion, int32_t ANombreNumeros, uint32_t AOptions,
                               TypeProduitKerbel AProduit, TypeGenreApplicationKerbel AGenre) override {
    // Only the first number of the version is written. The "2026/4/2/4/1" of ListesEtDecomptes
    // therefore reads: version 2026, 4 numbers asked for, options 2, product value 4, application
    // genre value 1.
    return UTF8ToString(std::to_string(AVersion.Numeros[0]) + "/" + std::to_string(ANombreNumeros) + "/" +
                        std::to_string(AOptions) + "/" + std::to_string(AProduit) + "/" + std::to_string(AGenre));
  }
};

// Accepts every session; the identity has the profile's user genre and ident.
class TInstanciateurQuiGestionEssai : public TObjetInterfacable, public IInstanciateurQui {
  ORV_CLASSE(TInstanciateurQuiGestionEssai, TObjetInterfacable, IInstanciateurQui)
public:
  // The one answer given for every session. With false no identity can be found, which is how
  // EnregistrementEtErreurs makes a creation fail.
  explicit TInstanciateurQuiGestionEssai(bool AAccepte) : TObjetInterfacable(true), FAccepte(AAccepte) {}
  bool Accepte(TypeGenreSession, const Guid&, const Ref<IInterface>&, uint8_t, uint32_t) override { return FAccepte; }
  std::unique_ptr<TQui> CreerQui(TypeGenreSession, const Guid&, const Ref<IInterface>&, uint8_t AGenreUtilisateur,
                                 uint32_t AIdentUtilisateur, int32_t) override {
    // The profile's unsigned number becomes signed here; the numbers used by the tests, 5 to 9,
    // fit.
    return std::make_unique<test::TQuiSessionsEssai>(nullptr, AGenreUtilisateur,
                                                     static_cast<int32_t>(AIdentUtilisateur));
  }

private:
  bool FAccepte;
};

// Takes every session and counts its fillings, so a test can see that a session taken back is
// filled again. Instances also serve as the interlocutor and as the rights object, where only the
// object's identity counts.
class TRemplisseurGestionEssai : public TObjetInterfacable, public IRemplisseurSessionUtilisateur {
  ORV_CLASSE(TRemplisseurGestionEssai, TObjetInterfacable, IRemplisseurSessionUtilisateur)
public:
  TRemplisseurGestionEssai() : TObjetInterfacable(true) {}
  bool Concerne(ISessionUtilisateur*) override { return true; }
  bool PeutRemplir(ISessionUtilisateur*) override { return true; }
  void Remplir(ISessionUtilisateur*) override { ++FRemplissages; }
  int FRemplissages = 0;
};

// Writes each notification as "<what> <session name>"; names come from the fixture.
class TAbonneNotifGestionEssai : public TObjetInterfacable, public INotifSession {
  ORV_CLASSE(TAbonneNotifGestionEssai, TObjetInterfacable, INotifSession)
public:
  // Keeps references to the fixture's journal and names, not copies: a name added after the
  // subscription is still found, and both containers must outlive this subscriber.
  TAbonneNotifGestionEssai(std::vector<std::string>& AJournal, std::map<Guid, std::string>& ANoms)
      : TObjetInterfacable(true), FJournal(AJournal), FNoms(ANoms) {}
  void NouvelleSession(const Ref<ISessionUtilisateur>& ASession) override { Noter("nouvelle", ASession); }
  void ChangementSessionCourante(const Ref<ISessionUtilisateur>& ASession, int32_t ANiveau) override {
    Noter("courante", ASession, " " + std::to_string(ANiveau));
  }
  void FermetureSession(const Ref<ISessionUtilisateur>& ASession) override { Noter("fermeture", ASession); }
  void SuppressionSession(const Ref<ISessionUtilisateur>& ASession) override { Noter("suppression", ASession); }

private:
  // No session is written "nil" and a session without a name "?", so an unexpected session shows
  // up in the journal. find is used rather than operator[], so that looking a name up does not add
  // one.
  void Noter(const std::string& AQuoi, const Ref<ISessionUtilisateur>& ASession, const std::string& ASuite = {}) {
    std::string nom = "nil";
    if (ASession) {
      const auto trouve = FNoms.find(ASession->GetId());
      nom = trouve == FNoms.end() ? "?" : trouve->second;
    }
    FJournal.push_back(AQuoi + " " + nom + ASuite);
  }
  std::vector<std::string>& FJournal;
  std::map<Guid, std::string>& FNoms;
};

// Writes added and removed references into one list, a sign before each reason, so that a test can
// check their order as well as their text. The identifier and the interface are not recorded.
class TGestionDeconnexionsGestionEssai : public TObjetInterfacable, public IGestionDeconnexions {
  ORV_CLASSE(TGestionDeconnexionsGestionEssai, TObjetInterfacable, IGestionDeconnexions)
public:
  TGestionDeconnexionsGestionEssai() : TObjetInterfacable(true) {}
  void AjouterReference(const Guid&, const Ref<IInterface>&, const String& ARaison) override {
    FRaisons.push_back(u"+ " + ARaison);
  }
  void RetirerReference(const Guid&, const Ref<IInterface>&, const String& ARaison) override {
    FRaisons.push_back(u"- " + ARaison);
  }
  void Abonner(const Ref<IAbonneDeconnexions>& AAbonne) override { FAbonne = AAbonne; }
  // Clears the subscriber whoever asks. With two managers alive, the end of the older one would
  // therefore also remove the newer one's subscription.
  void Desabonner(const Ref<IAbonneDeconnexions>&) override { FAbonne = nullptr; }
  std::vector<String> FRaisons;
  Ref<IAbonneDeconnexions> FAbonne;
};

// Runs nothing by itself: tests call Executer on the stored task. The period, the delay and the
// switch are those of the last task added.
class TServiceTachesGestionEssai : public TObjetInterfacable, public IServiceTachesProgrammees {
  ORV_CLASSE(TServiceTachesGestionEssai, TObjetInterfacable, IServiceTachesProgrammees)
public:
  TServiceTachesGestionEssai() : TObjetInterfacable(true) {}
  void AjouterTache(const Ref<ITacheProgrammee>& ATache, uint32_t APeriodeMs, uint32_t ADelaiPremiereExecutionMs,
                    bool AActive) override {
    FTaches.push_back(ATache);
    FPeriode = APeriodeMs;
    FDelai = ADelaiPremiereExecutionMs;
    FActive = AActive;
  }
  void RetirerTache(const Ref<ITacheProgrammee>& ATache) override {
    // Tasks are matched by object address, and an unknown task removes nothing, as the interface
    // requires.
    std::erase_if(FTaches, [&](const Ref<ITacheProgrammee>& ATacheEnregistree) {
      return ATacheEnregistree.get() == ATache.get();
    });
  }
  std::vector<Ref<ITacheProgrammee>> FTaches;
  uint32_t FPeriode = 0;
  uint32_t FDelai = 0;
  bool FActive = false;
};

// The interlocutor that Client uses by default; closing its sessions freezes or deletes them
// together.
constexpr Guid kInterlocuteurGestionEssai = Guid::Litteral("{AAAAAAAA-0000-0000-0000-000000000001}");

// A global rather than a member of the fixture, because the tick source is a plain function with
// no fixture at hand.
uint64_t GTickGestionSessions = 0;
uint64_t TickGestionSessionsEssai() { return GTickGestionSessions; }

// A manager with a manual tick, the scheduled-task double registered, a notification journal,
// a factory that accepts every session and one filler.
class GestionSessionsEssai : public ::testing::Test {
protected:
  void SetUp() override {
    // Set again for each test, since the global keeps the value left by the one before. The
    // thresholds of the tests are counted from this 1000.
    GTickGestionSessions = 1000;
    DefinirSourceTickCount(&TickGestionSessionsEssai);
    // Must come before Creer: a manager with a lifetime has its purge task in the service as soon
    // as it is built.
    TSingletonDictionnaireExtensions::AjouterExtensions({IServiceTachesProgrammees::IID},
                                                        Ref<IInterface>(Ref<IServiceTachesProgrammees>(FTaches)));
  }
  void TearDown() override {
    // Released first, while the service is still registered and the journal and names still exist.
    // FJournal and FNoms are declared after FGestion, so the fixture's own destruction would take
    // them away before the manager.
    FGestion = nullptr;
    TSingletonDictionnaireExtensions::SupprimerExtension(IServiceTachesProgrammees::IID);
    DefinirSourceTickCount(nullptr);
  }

  // A lifetime of 0 gives a manager that deletes closed sessions instead of freezing them. The new
  // manager is built before the assignment releases the one already held. Calls to the creation
  // function are written ::orv::Creer because this member hides it.
  TGestionSessionsUtilisateurs& Creer(int64_t ADureeVieMs, bool AAvecDeconnexions) {
    // The subscriber is attached before the manager exists, so no notification of the manager can
    // be missed.
    const auto notifieur = ::orv::Creer<TNotifieurChangementSession>();
    notifieur->GetInvocateurNotifSession()->Ajouter(
        Ref<IInterface>(Ref<INotifSession>(::orv::Creer<TAbonneNotifGestionEssai>(FJournal, FNoms))), false);
    FGestion = ::orv::Creer<TGestionSessionsUtilisateurs>(
        Ref<IInformationApplication>(::orv::Creer<TInformationApplicationGestionEssai>()), FCourante,
        Ref<INotifieurChangementSession>(notifieur), FImpacts, ADureeVieMs,
        AAvecDeconnexions ? Ref<IGestionDeconnexions>(FDeconnexions) : nullptr, nullptr);
    FGestion->AjouterInstanciateurQui(Ref<IInstanciateurQui>(::orv::Creer<TInstanciateurQuiGestionEssai>(true)));
    FGestion->AjouterRemplisseur(Ref<IRemplisseurSessionUtilisateur>(FRemplisseur));
    // The application session is not created here; its name is only ready for the tests that
    // create it.
    FNoms[kIdSessionApplicative] = "app";
    return *FGestion;
  }

  // A desktop client of user (0, AIdent) with a known interlocutor, not current.
  Ref<ISessionUtilisateur> Client(const std::string& ANom, const Guid& AId, const Guid& AJeton, uint32_t AIdent,
                                  const String& APoste = u"poste-1", TypeGenreApplicationKerbel AGenre = GAI_Client,
                                  bool ALocale = false, const Guid& AIdInterlocuteur = kInterlocuteurGestionEssai) {
    // Named before the creation, so that a notification sent during the call already finds the
    // name. Reusing an identifier replaces its name.
    FNoms[AId] = ANom;
    return FGestion->CreerSessionClientExecutable(PKB_OV, AGenre, TypeVersion{2026, 2}, APoste, true, Guid{}, ALocale,
                                                  AId, AJeton, AIdInterlocuteur, Ref<IInterface>(FInterlocuteur), 0,
                                                  AutoriseModif, 0, AIdent, 0, ML_ModeAdministratif, false, 7);
  }

  Ref<ISessionUtilisateur> Courante() { return FCourante->GetSessionCourante(); }
  // Whole lines are compared, so a change of current session is found only with its level, as in
  // "courante app -1".
  long Compter(const std::string& ALigne) const { return std::count(FJournal.begin(), FJournal.end(), ALigne); }

  // The same accessor is given to the manager and read by Courante, so tests see the current
  // session from outside the manager.
  Ref<IAccesseurLectureSessionCourante> FCourante = CreerGestionSessionCourante();
  Ref<INotifieurEventImpactantSession> FImpacts{::orv::Creer<TNotifieurEventImpactantSession>()};
  Ref<TServiceTachesGestionEssai> FTaches = ::orv::Creer<TServiceTachesGestionEssai>();
  Ref<TGestionDeconnexionsGestionEssai> FDeconnexions = ::orv::Creer<TGestionDeconnexionsGestionEssai>();
  Ref<TRemplisseurGestionEssai> FRemplisseur = ::orv::Creer<TRemplisseurGestionEssai>();
  Ref<IInterface> FInterlocuteur{Ref<IRemplisseurSessionUtilisateur>(::orv::Creer<TRemplisseurGestionEssai>())};
  Ref<TGestionSessionsUtilisateurs> FGestion;
  std::vector<std::string> FJournal;
  std::map<Guid, std::string> FNoms;
};

constexpr Guid kIdGestionA = Guid::Litteral("{00000000-0000-0000-0000-00000000000A}");
constexpr Guid kIdGestionB = Guid::Litteral("{00000000-0000-0000-0000-00000000000B}");
// The letters in the tokens matter: they allow a lower-case spelling of the same token, which
// SessionGeleeParJetonOffusque expects to be unknown.
constexpr Guid kJetonGestionA = Guid::Litteral("{0000000A-0000-0000-0000-000000000001}");
constexpr Guid kJetonGestionB = Guid::Litteral("{0000000B-0000-0000-0000-000000000001}");

// Fixes the exact key for one token, so that a change in the text form or in the hash is noticed.
TEST(GestionSessionsCleJeton, Sha256DuTexteMajusculeDuJeton) {
  const Guid jeton = Guid::Litteral("{00000000-0000-0000-0000-000000000001}");
  EXPECT_EQ(ConvertirOctetsEnHexa(CleJetonSession(jeton), true),
            u"0CCFB9A0EB2D27E7AEB5107DD03C78E13F0B1AC4F5A1C1A1D6AC6CCF64EE65EA");
  // The first token holds digits only and cannot show the effect of case. This one has an A and a
  // B, and its key must differ from the digest of the lower-case text.
  const Guid minuscules = Guid::Litteral("{0000000A-0000-0000-0000-00000000000B}");
  EXPECT_NE(CleJetonSession(minuscules), CalculerSha256Chaine(u"{0000000a-0000-0000-0000-00000000000b}"));
}

// With a lifetime of 0 nothing is frozen. The service double is registered all the same, so the
// empty task list comes from the manager's choice and not from a missing service.
TEST_F(GestionSessionsEssai, ConfigurationDeLaConsoleFermerSupprimeSansGelNiTache) {
  auto& gestion = Creer(0, false);
  EXPECT_FALSE(gestion.ATachePurge());
  EXPECT_TRUE(FTaches->FTaches.empty());
  Client("a", kIdGestionA, kJetonGestionA, 7);
  gestion.FermerSessionsInterlocuteur(kInterlocuteurGestionEssai, nullptr, {}, false);
  EXPECT_FALSE(gestion.SessionExiste(kIdGestionA, true));
  EXPECT_EQ(gestion.NombreSessionsGelees(), 0);
  // Nothing was kept under the token either, so the client could not take its session back.
  EXPECT_EQ(gestion.GetSessionGeleeParJeton(OffusquerChaine(kJetonGestionA.ToString())), nullptr);
}

// Fixes the timing asked of the service for a lifetime of 60000 ms: a first run after 240000 ms,
// then one every 30000 ms, half the lifetime.
TEST_F(GestionSessionsEssai, TachePurgeEnregistreeAvecDureeDeVieEtRetireeALArret) {
  auto& gestion = Creer(60000, false);
  ASSERT_EQ(FTaches->FTaches.size(), 1u);
  EXPECT_EQ(FTaches->FPeriode, 30000u);
  EXPECT_EQ(FTaches->FDelai, 240000u);
  EXPECT_TRUE(FTaches->FActive);
  Client("a", kIdGestionA, kJetonGestionA, 7);
  gestion.FermerSessionsInterlocuteur(kInterlocuteurGestionEssai, nullptr, {}, false);
  // The session was frozen at tick 1000, so tick 61000 gives it an age of exactly 60000 ms, which
  // is enough for the task to purge it.
  GTickGestionSessions += 60000;
  FTaches->FTaches[0]->Executer();
  EXPECT_EQ(gestion.NombreSessionsGelees(), 0);
  // Stopping must take the task back, otherwise the service would go on holding and running it for
  // a stopped manager.
  gestion.Arreter();
  EXPECT_TRUE(FTaches->FTaches.empty());
}

// Closing the current session is put off until another one replaces it, so code running under that
// session does not lose it midway.
TEST_F(GestionSessionsEssai, FermerLaSessionCouranteLaMarqueSeulement) {
  auto& gestion = Creer(0, false);
  // BasculerSurSessionApplicative throws when there is no application session, so one has to exist
  // before the switch below.
  gestion.CreerSessionApplicative();
  const auto a = Client("a", kIdGestionA, kJetonGestionA, 7);
  gestion.SetSessionCourante(a, -1);
  gestion.FermerSessionClient(kIdGestionA, nullptr);
  EXPECT_EQ(Compter("fermeture a"), 0);
  EXPECT_TRUE(gestion.SessionExiste(kIdGestionA, false));
  // Making the same session current again does not count as leaving it, so the closing stays
  // pending.
  gestion.SetSessionCourante(a, -1);
  EXPECT_EQ(Compter("fermeture a"), 0);
  // Leaving the session carries out the pending closing: one notification, no registration left,
  // and an object that is invalid although the test still holds a reference to it.
  gestion.BasculerSurSessionApplicative();
  EXPECT_EQ(Compter("fermeture a"), 1);
  EXPECT_FALSE(gestion.SessionExiste(kIdGestionA, false));
  EXPECT_FALSE(a->EstValide());
}

// Checks both sides of the limit. A session frozen at 1000 with a lifetime of 60000 ms has an age
// of 59999 at tick 60999 and stays; at 61000 its age is 60000 and it goes.
TEST_F(GestionSessionsEssai, PurgeAuSeuilDeLaDureeDeVie) {
  struct Cas {
    uint64_t Tick;
    bool Purgee;
  };
  for (const Cas cas : {Cas{60999, false}, Cas{61000, true}}) {
    SCOPED_TRACE(cas.Tick);
    FJournal.clear();
    // Must be set back before the session is frozen, since its age is counted from that tick.
    GTickGestionSessions = 1000;
    auto& gestion = Creer(60000, false);
    Client("a", kIdGestionA, kJetonGestionA, 7);
    gestion.FermerSessionsInterlocuteur(kInterlocuteurGestionEssai, nullptr, {}, false);
    ASSERT_EQ(gestion.NombreSessionsGelees(), 1);
    GTickGestionSessions = cas.Tick;
    gestion.PurgerSessionsGelees(true);
    // A second purge at the same tick must change nothing: the session is reported deleted once,
    // not twice.
    gestion.PurgerSessionsGelees(true);
    EXPECT_EQ(gestion.NombreSessionsGelees(), cas.Purgee ? 0 : 1);
    EXPECT_EQ(Compter("suppression a"), cas.Purgee ? 1 : 0);
  }
}

// A frozen session is taken back only by a desktop client of the same user that presents its
// token. Another user number, or an HTTP client, gets a new session and leaves the frozen one in
// place.
TEST_F(GestionSessionsEssai, ReconnexionAvecLeJetonDUneSessionGelee) {
  struct Cas {
    const char* Nom;
    bool Http;
    uint32_t Ident;
    bool MemeObjet;
  };
  const Guid autreInterlocuteur = Guid::Litteral("{BBBBBBBB-0000-0000-0000-000000000002}");
  for (const Cas cas : {Cas{"meme utilisateur", false, 7, true}, Cas{"autre utilisateur", false, 8, false},
                        Cas{"client http", true, 7, false}}) {
    SCOPED_TRACE(cas.Nom);
    auto& gestion = Creer(60000, true);
    const auto gelee = Client("a", kIdGestionA, kJetonGestionA, 7);
    gestion.FermerSessionsInterlocuteur(kInterlocuteurGestionEssai, nullptr, {}, false);
    ASSERT_EQ(gestion.NombreSessionsGelees(), 1);
    // Read after the first creation has done its own filling, so the difference of 1 checked below
    // belongs to the reconnection.
    const int remplissages = FRemplisseur->FRemplissages;
    FDeconnexions->FRaisons.clear();
    Ref<ISessionUtilisateur> session;
    if (cas.Http) {
      // The HTTP creation is given no token, only the frozen session's identifier and the same
      // user 7. These must not be enough to take the session back.
      session =
          gestion.CreerSessionClientHttp(kIdGestionA, autreInterlocuteur, nullptr,
                                         TypeProfilSession(0, AutoriseConsult, 0, cas.Ident, 4), false, u"Espace");
    } else {
      // Presents token A with identifier B. The token finds the frozen session, which keeps
      // identifier A, so the proposed one is dropped.
      session = gestion.CreerSessionClientExecutable(
          PKB_OV, GAI_Client, TypeVersion{2026, 2}, u"poste-2", true, Guid{}, false, kIdGestionB, kJetonGestionA,
          autreInterlocuteur, Ref<IInterface>(FInterlocuteur), 0, AutoriseConsult, 0, cas.Ident, 0, 0, false, 7);
    }
    EXPECT_EQ(session.get() == gelee.get(), cas.MemeObjet);
    // Old or new, the session ends with the interlocutor and the status of this last call, and is
    // filled once.
    EXPECT_EQ(session->GetIdInterlocuteur(), autreInterlocuteur);
    EXPECT_EQ(session->GetProfil().Statut, AutoriseConsult);
    EXPECT_EQ(FRemplisseur->FRemplissages, remplissages + 1);
    EXPECT_EQ(gestion.NombreSessionsGelees(), cas.MemeObjet ? 0 : 1);
    if (cas.MemeObjet) {
      EXPECT_EQ(session->GetId(), kIdGestionA);
      const auto informations = session->GetExtensions()->Get<IInformationsSessionClientExecutable>();
      // The workstation is not refreshed: it remains the one of the first connection, although the
      // client came back from poste-2.
      EXPECT_EQ(informations->GetPoste(), u"poste-1");
      EXPECT_EQ(FDeconnexions->FRaisons, std::vector<String>{u"+ Dégel de la session"});
    } else {
      // A frozen session is not valid, yet it can still be found by its token after a refused
      // reconnection.
      EXPECT_FALSE(gelee->EstValide());
      EXPECT_EQ(gestion.GetSessionGeleeParJeton(OffusquerChaine(kJetonGestionA.ToString())).get(), gelee.get());
    }
    if (!cas.MemeObjet) {
      // The new session may not take the token presented, which still belongs to the frozen
      // session; with a shared token the next reconnection would be ambiguous.
      EXPECT_NE(session->GetJeton(), kJetonGestionA);
    }
    // Ends this manager before Creer builds the next one. Otherwise the old manager would be
    // released after the new one had subscribed, and the connection double would lose the new
    // subscriber.
    FGestion = nullptr;
  }
}

TEST_F(GestionSessionsEssai, SessionGeleeParJetonOffusque) {
  auto& gestion = Creer(60000, false);
  const auto gelee = Client("a", kIdGestionA, kJetonGestionA, 7);
  gestion.FermerSessionsInterlocuteur(kInterlocuteurGestionEssai, nullptr, {}, false);
  EXPECT_EQ(gestion.GetSessionGeleeParJeton(OffusquerChaine(kJetonGestionA.ToString())).get(), gelee.get());
  // Looking a session up by its token does not thaw it.
  EXPECT_EQ(gestion.NombreSessionsGelees(), 1);
  const String minuscules = u"{0000000a-0000-0000-0000-000000000001}";
  // The lower-case token, three arbitrary bytes and an empty array must each give nil without an
  // exception.
  for (const TBytes& octets : {OffusquerChaine(minuscules), TBytes{1, 2, 3}, TBytes{}})
    EXPECT_EQ(gestion.GetSessionGeleeParJeton(octets), nullptr);
}

TEST_F(GestionSessionsEssai, EnregistrementEtErreurs) {
  auto& gestion = Creer(60000, true);
  const auto ancienne = Client("a", kIdGestionA, kJetonGestionA, 7);
  // Reuses the identifier with another token. The first session is closed and replaced, and it is
  // not frozen although this manager has a lifetime.
  const auto nouvelle = Client("a", kIdGestionA, kJetonGestionB, 7);
  EXPECT_EQ(Compter("fermeture a"), 1);
  EXPECT_FALSE(ancienne->EstValide());
  EXPECT_EQ(gestion.NombreSessionsGelees(), 0);
  EXPECT_EQ(gestion.GetSession(kIdGestionA).get(), nouvelle.get());
  EXPECT_EQ(FDeconnexions->FRaisons.back(),
            u"+ pour TGestionSessionsUtilisateurs (suite à une création de la session "
            u"{00000000-0000-0000-0000-00000000000A})");

  // The application session's identifier is reserved: GetSession refuses it with its own error,
  // even here where no application session was created.
  test::AttendreException<Exception>([&] { gestion.GetSession(kIdSessionApplicative); },
                                     u"Erreur interne ! Session applicative usurpée ?");
  // The last argument chooses what an unknown session does: true throws, false returns nil.
  test::AttendreException<Exception>([&] { gestion.RendreSessionCourante(kIdGestionB, true); },
                                     u"Erreur. Session utilisateur {00000000-0000-0000-0000-00000000000B} invalide");
  EXPECT_EQ(gestion.RendreSessionCourante(kIdGestionB, false), nullptr);

  // Has to drop the accepting factory added by Creer too, so that the refusing one added next is
  // alone to answer.
  gestion.Vider();
  gestion.AjouterInstanciateurQui(Ref<IInstanciateurQui>(::orv::Creer<TInstanciateurQuiGestionEssai>(false)));
  FJournal.clear();
  test::AttendreException<Exception>([&] { Client("b", kIdGestionB, kJetonGestionB, 7); },
                                     u"Aucun Qui trouvé pour cette session !");
  // A creation that fails for want of an identity leaves no session registered and notifies
  // nobody.
  EXPECT_EQ(gestion.NombreSessionsOuvertes(), 0);
  EXPECT_TRUE(FJournal.empty());
}

TEST_F(GestionSessionsEssai, SectionsDImpersonnalisation) {
  auto& gestion = Creer(0, false);
  // Reaches the manager through the broadcaster of the events, the way an emitter that does not
  // know the manager would.
  const auto impact =
      Interroger<INotifImpactSessionsUtilisateur>(FImpacts->GetInvocateurNotifImpactSessions()->GetDiffuseur());
  TypeContexteImpersonnalisation contexte;
  impact->EntrerSectionImpersonnalisationEnTantQueClientLocale(contexte, true);
  // No local session exists yet, so nothing was switched. The largest 32-bit integer marks this in
  // the context, and leaving the section with it then changes nothing.
  EXPECT_EQ(contexte.NiveauImpersonnalisation, 2147483647);
  impact->SortirSectionImpersonnalisation(contexte);
  EXPECT_EQ(Courante(), nullptr);

  const auto applicative = gestion.CreerSessionApplicative();
  // The former current session comes back, also when there was none.
  for (const auto& ancienne : {Ref<ISessionUtilisateur>(), Client("a", kIdGestionA, kJetonGestionA, 7)}) {
    // Passing nil leaves no current session, which the end of the section must restore just like a
    // real one.
    gestion.SetSessionCourante(ancienne, 0);
    impact->EntrerSectionImpersonnalisationEnTantQueApp(contexte);
    EXPECT_EQ(contexte.NiveauImpersonnalisation, 0);
    EXPECT_EQ(Courante().get(), applicative.get());
    impact->SortirSectionImpersonnalisation(contexte);
    EXPECT_EQ(Courante().get(), ancienne.get());
  }

  // The local client: current already, nothing switched.
  const auto locale = Client("l", kIdGestionB, kJetonGestionB, 7, u"poste-1", GAI_Client, true);
  EXPECT_EQ(gestion.GetIdSessionLocale(), kIdGestionB);
  gestion.SetSessionCourante(applicative, 0);
  // Coming from the application session, the first entry switches to the local client and returns
  // level 0. The second finds it already current and returns 2147483647.
  EXPECT_EQ(gestion.EntrerSectionClientLocale(false), 0);
  EXPECT_EQ(Courante().get(), locale.get());
  EXPECT_EQ(gestion.EntrerSectionClientLocale(false), 2147483647);
  // Only the first entry switched anything, so leaving with its 0 is enough to bring the
  // application session back.
  gestion.SortirSection(0);
  EXPECT_EQ(Courante().get(), applicative.get());

  gestion.Vider();
  // Vider removed the application session as well, so there is nothing left to switch to.
  test::AttendreException<Exception>([&] { gestion.BasculerSurSessionApplicative(); },
                                     u"Erreur. Session applicative invalide");
}

// One mixed set of seven sessions is read through each listing and count, which differ in what
// they leave out.
TEST_F(GestionSessionsEssai, ListesEtDecomptes) {
  auto& gestion = Creer(0, false);
  const Guid sansInterlocuteur = Guid::Litteral("{00000000-0000-0000-0000-00000000000C}");
  const Guid serveur = Guid::Litteral("{00000000-0000-0000-0000-00000000000D}");
  // Opened from the manager's own machine, so the listing must show it as localhost instead of the
  // machine's name.
  Client("a", kIdGestionA, kJetonGestionA, 7, gestion.GetNomPosteLocal());
  Client("b", kIdGestionB, kJetonGestionB, 8, u"poste-b");
  Client("l", CreateGUID(), CreateGUID(), 9, u"poste-l", GAI_Client, true);
  Client("c", sansInterlocuteur, CreateGUID(), 9, u"poste-c", GAI_Client, false, Guid{});
  Client("d", serveur, CreateGUID(), 9, u"poste-d", GAI_ServeurDonnees);
  gestion.CreerSessionClientHttp(CreateGUID(), CreateGUID(), nullptr, TypeProfilSession(0, AutoriseModif, 0, 5, 4),
                                 false, u"Espace");
  gestion.CreerSessionClientHttp(CreateGUID(), CreateGUID(), nullptr, TypeProfilSession(0, AutoriseModif, 0, 6, 1),
                                 false, u"Autre");

  TypeDecompteSessions attendu;
  // Of the five desktop-type sessions only a and b are counted as clients: l is the local one, c
  // has no interlocutor, and d goes to the servers.
  attendu.NbClientsLourd = 2;
  attendu.NbServeurs = 1;
  EXPECT_EQ(gestion.DecompterSessions(), attendu);

  const auto lignes = gestion.ListerSessionsAffichage({FAS_ClientExecutable});
  // Two of the five are left out of the display; the order and content are checked for a and b
  // only.
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_EQ(lignes[0].IdSession, kIdGestionA);
  EXPECT_EQ(lignes[0].NomPoste, u"localhost");
  EXPECT_EQ(lignes[0].IdentUtilisateur, 7u);
  EXPECT_EQ(lignes[0].StrVersion, u"2026/4/2/4/1");
  EXPECT_TRUE(lignes[0].ConnexionDirecte);
  EXPECT_EQ(lignes[1].NomPoste, u"poste-b");
  const auto http = gestion.ListerSessionsAffichage({FAS_ClientHttp});
  // Both HTTP sessions are open, but only the one whose profile ends with 4 is displayed; the one
  // ending with 1, in the space "Autre", is not.
  ASSERT_EQ(http.size(), 1u);
  EXPECT_EQ(http[0].NomEspace, u"Espace");
  EXPECT_EQ(http[0].IdentUtilisateur, 5u);
  EXPECT_EQ(gestion.ListerSessionsAffichage({FAS_ClientExecutable, FAS_ClientHttp}).size(), 4u);

  const auto surveillance = gestion.DecompterSessionsSurveillance();
  // Sessions are grouped by product, space and type of client: a and b share one row of 2, and the
  // displayed HTTP session has its own row of 1.
  ASSERT_EQ(surveillance.size(), 2u);
  EXPECT_EQ(surveillance[0].Produit, u"ORVALIS");
  EXPECT_EQ(surveillance[0].Espace, u"Administratif");
  EXPECT_TRUE(surveillance[0].ClientLourd);
  EXPECT_EQ(surveillance[0].Nombre, 2);
  EXPECT_EQ(surveillance[1].Espace, u"Espace");
  EXPECT_FALSE(surveillance[1].ClientLourd);
  EXPECT_EQ(surveillance[1].Nombre, 1);

  EXPECT_EQ(gestion.ChercherSession(gsClientExecutable, PKB_OV, GAI_Client, 0, 8)->GetId(), kIdGestionB);
  // User 8 exists, but as a session of another application genre, so every criterion has to match.
  EXPECT_EQ(gestion.ChercherSession(gsClientExecutable, PKB_OV, GAI_ServeurDonnees, 0, 8), nullptr);
  // The plain listing filters by kind alone and returns the HTTP session that the display leaves
  // out.
  EXPECT_EQ(gestion.ListerSessions({gsClientHttp}).size(), 2u);
}

TEST_F(GestionSessionsEssai, ArreterFermeToutDansLOrdre) {
  auto& gestion = Creer(60000, false);
  gestion.CreerSessionApplicative();
  Client("a", kIdGestionA, kJetonGestionA, 7);
  Client("b", kIdGestionB, kJetonGestionB, 8);
  // Has an interlocutor of its own, so that the next call freezes this session and leaves a and b
  // open.
  Client("c", CreateGUID(), CreateGUID(), 9, u"poste-c", GAI_Client, false,
         Guid::Litteral("{CCCCCCCC-0000-0000-0000-000000000003}"));
  gestion.FermerSessionsInterlocuteur(Guid::Litteral("{CCCCCCCC-0000-0000-0000-000000000003}"), nullptr, {}, false);
  FJournal.clear();
  gestion.Arreter();
  // Seven notifications make up the whole stop: three for leaving the application session, two
  // deletions, then two closings.
  ASSERT_EQ(FJournal.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(FJournal.begin(), FJournal.begin() + 3),
            (std::vector<std::string>{"courante app -1", "fermeture app", "courante nil 0"}));
  // The two deletions may come in either order, so only their presence in these two places is
  // checked.
  EXPECT_TRUE(std::is_permutation(FJournal.begin() + 3, FJournal.begin() + 5,
                                  std::vector<std::string>{"suppression app", "suppression c"}.begin()));
  // The sessions still open are closed last, in the order of their creation here.
  EXPECT_EQ(std::vector<std::string>(FJournal.begin() + 5, FJournal.end()),
            (std::vector<std::string>{"fermeture a", "fermeture b"}));
  EXPECT_EQ(gestion.NombreSessionsOuvertes(), 0);
  EXPECT_EQ(gestion.NombreSessionsGelees(), 0);
  EXPECT_EQ(Courante(), nullptr);
}

TEST_F(GestionSessionsEssai, ReferencesDuGestionnaireDeDeconnexions) {
  auto& gestion = Creer(60000, true);
  // The same value as the default interlocutor of Client, so the sessions opened below belong to
  // it.
  const Guid premier = Guid::Litteral("{AAAAAAAA-0000-0000-0000-000000000001}");
  const Guid second = Guid::Litteral("{BBBBBBBB-0000-0000-0000-000000000002}");
  ASSERT_NE(FDeconnexions->FAbonne, nullptr);
  const auto a = Client("a", kIdGestionA, kJetonGestionA, 7);
  // Names second as the present holder although the session belongs to premier, so nothing moves
  // and no reference is taken. The next call names the right holder and succeeds.
  gestion.PartagerJeton(second, premier, Ref<IInterface>(FInterlocuteur), kIdGestionA);
  EXPECT_EQ(a->GetIdInterlocuteur(), premier);
  gestion.PartagerJeton(premier, second, Ref<IInterface>(FInterlocuteur), kIdGestionA);
  EXPECT_EQ(a->GetIdInterlocuteur(), second);
  gestion.FermerSessionClient(kIdGestionA, Ref<IInterface>(FInterlocuteur));
  Client("b", kIdGestionB, kJetonGestionB, 8);
  // Plays the connection manager announcing the end of premier. Only b still belongs to it, since
  // a had been handed to second and then closed.
  FDeconnexions->FAbonne->SurSuppressionIdentifiantImageClient(premier, Ref<IInterface>(FInterlocuteur));
  EXPECT_EQ(gestion.NombreSessionsOuvertes(), 0);
  EXPECT_EQ(gestion.NombreSessionsGelees(), 1);  // a was closed forced, b frozen
  // The full list in order: a opened, a shared, a closed, b opened, b closed. The refused share
  // left no entry.
  EXPECT_EQ(FDeconnexions->FRaisons,
            (std::vector<String>{u"+ pour TGestionSessionsUtilisateurs (suite à une création de la session "
                                 u"{00000000-0000-0000-0000-00000000000A})",
                                 u"+ pour TGestionSessionsUtilisateurs (suite au partage du jeton "
                                 u"{00000000-0000-0000-0000-00000000000A})",
                                 u"- pour TGestionSessionsUtilisateurs suite à la fermeture de la session "
                                 u"{00000000-0000-0000-0000-00000000000A}",
                                 u"+ pour TGestionSessionsUtilisateurs (suite à une création de la session "
                                 u"{00000000-0000-0000-0000-00000000000B})",
                                 u"- pour TGestionSessionsUtilisateurs suite à la fermeture de la session "
                                 u"{00000000-0000-0000-0000-00000000000B}"}));
  FGestion = nullptr;
  // A released manager must not stay subscribed, or the connection manager would keep calling it.
  EXPECT_EQ(FDeconnexions->FAbonne, nullptr);
}

TEST_F(GestionSessionsEssai, SessionDepuisModeleNonEnregistree) {
  auto& gestion = Creer(0, false);
  const auto droits = Ref<IInterface>(Ref<IRemplisseurSessionUtilisateur>(::orv::Creer<TRemplisseurGestionEssai>()));
  const auto api = gestion.CreerSessionApi(kIdGestionA, 0, 7, droits);
  // The rights object is attached to the session; the copies below do not inherit it.
  EXPECT_EQ(api->GetObjetsAssocies(), std::vector<Ref<IInterface>>{droits});
  EXPECT_EQ(api->GetProfil(), TypeProfilSession(3, TypeStatutConnexion{}, 0, 7, 0));
  // Creating an API session does not make it current, so the copy of the current session has no
  // model and gives nil.
  EXPECT_EQ(Courante(), nullptr);
  EXPECT_EQ(gestion.CreerSessionDepuisSessionCourante(), nullptr);
  const auto client = Client("b", kIdGestionB, kJetonGestionB, 8);
  for (const auto& modele : {api, client}) {
    // A copy keeps the kind, the profile and the details of that kind. It gets a null identifier,
    // a token of its own and no associated object.
    const auto copie = gestion.CreerSessionDepuisModele(modele);
    EXPECT_TRUE(copie->GetId().IsNull());
    EXPECT_NE(copie->GetJeton(), modele->GetJeton());
    EXPECT_EQ(copie->GetGenre(), modele->GetGenre());
    EXPECT_EQ(copie->GetProfil(), modele->GetProfil());
    EXPECT_TRUE(copie->GetObjetsAssocies().empty());
    if (modele->GetGenre() == gsApi) {
      EXPECT_EQ(copie->GetExtensions()->Get<IInformationsSessionApi>()->GetValeur(), PKB_OV);
    } else {
      const auto informations = copie->GetExtensions()->Get<IInformationsSessionClientExecutable>();
      EXPECT_EQ(informations->GetPoste(), u"poste-1");
      EXPECT_TRUE(informations->EstIdentifie());
      EXPECT_EQ(informations->GetCodeClient(), ML_ModeAdministratif);
    }
  }
  // Only the API session and the client are registered; the two copies live through their
  // references alone.
  EXPECT_EQ(gestion.NombreSessionsOuvertes(), 2);
}

}  // namespace
}  // namespace orv
