// The annex data of the calls on a stored base and of the calls made for a user session: the flags
// of a call over both managers, the exclusive-use and consultation checks on both sides, one base
// transaction per served call, and the call's session made current around the service.

#include "database/netbase/ContextesSerialisationNetBase.h"

#include <gtest/gtest.h>

#include "database/netbase/Chaines_DonneesAnnexesNetBase.h"
#include "database/tests/BaseTransEssai.h"
#include "database/tests/InterlocuteurEnregistreurEssai.h"
#include "database/tests/essai/NetBaseEssai.h"
#include "database/tests/essai/SessionsEssai.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using test::AttendreException;

// What a manager writes with those flags.
TBytes EcrireAnnexesNetBase(IGestionDonneesAnnexes& AGestion, int32_t AAutorisations) {
  // If the manager raises, nothing is returned and the caller's variable keeps its former value.
  // That is why a refused write counts as zero bytes in the tests below.
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  AGestion.EcrireDonneesAnnexes(static_cast<IBinaryFormatter&>(*formateur), AAutorisations);
  return flux.Bytes();
}

// The bracket a manager reads from AOctets; all the bytes must have been read.
Ref<ITransactionBackendServices> LireAnnexesNetBase(IGestionDonneesAnnexes& AGestion, const TBytes& AOctets,
                                                    int32_t AAutorisations) {
  TBytesStream flux(AOctets);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  Ref<ITransactionBackendServices> transaction =
      AGestion.LireDonneesAnnexes(static_cast<IBinaryFormatter&>(*formateur), AAutorisations);
  // Bytes left over would mean that the writing and reading sides disagree on the format for these
  // flags. The check is not reached when the read raises.
  EXPECT_EQ(flux.Position(), flux.Size());
  return transaction;
}

// Keeps the lines a bracket traces.
class TJournalInvocationsDonneesAnnexes : public TObjetInterfacable, public IJournalInvocationsServices {
  ORV_CLASSE(TJournalInvocationsDonneesAnnexes, TObjetInterfacable, IJournalInvocationsServices)
public:
  TJournalInvocationsDonneesAnnexes() : TObjetInterfacable(false) {}
  void TracerInvocation(StringView, StringView) override {}
  void TracerEchec(const Exception&, const Guid&, int32_t, int32_t) override {}
  void TracerTexte(StringView ATexte) override { FTextes.emplace_back(ATexte); }
  std::vector<String> FTextes;
};

// The message of what AAction raised, empty when nothing.
template <class F>
String ErreurAnnexesNetBase(F&& AAction) {
  // Turning a refusal into text lets a table of cases compare refused and accepted calls in the
  // same way, with the empty text for success. Only Exception is caught, so anything else still
  // fails the test.
  try {
    AAction();
  } catch (const Exception& e) {
    return e.Message();
  }
  return {};
}

class DonneesAnnexesNetBase : public testing::Test {
protected:
  // The exclusive-use state is attached to the base, while the sessions manager goes into the
  // global dictionary of extensions. A session is opened and made current last, for checks that
  // depend on the caller's status.
  void SetUp() override {
    FEnv.Preparer();
    FEnv.FBaseXi->Extensions().AjouterExtension(IConsultationEtatModeExclusif::IID,
                                                Ref<IInterface>(FEtat->CommeIInterface()));
    TSingletonDictionnaireExtensions::AjouterExtensions({IGestionSessionsUtilisateurs::IID},
                                                        Ref<IInterface>(FSessions->CommeIInterface()));
    FSessions->FCourante = FSessions->Ouvrir(FClient->FId);
  }
  void TearDown() override {
    // The dictionary outlives the fixture, so the entry must go, or later tests would find this
    // test's sessions manager.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSessionsUtilisateurs::IID);
    FSessions->FCourante = nullptr;
    FSessions->FSessions.clear();
  }

  // The manager a client reads from what the server sent (the server's manager, or one without
  // exclusive-use state).
  Ref<TGestionDonneesAnnexesNetBase> CoteAppelant(bool AAvecEtat) {
    Ref<TGestionDonneesAnnexesNetBase> serveur = AAvecEtat
                                                     ? Creer<TGestionDonneesAnnexesNetBase>(true, FEnv.FNetBase.get())
                                                     : Creer<TGestionDonneesAnnexesNetBase>(true);
    TBytesStream flux;
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    serveur->Serialiser(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
    flux.SetPosition(0);
    // The reading side gets the base from its context, because the manager created below is given
    // none. What that manager ends up with comes from the bytes and from this context.
    formateur->SetContexteSerialisation(Creer<TContexteSerialisationNetBase>(nullptr, FEnv.FNetBase.get()));
    Ref<TGestionDonneesAnnexesNetBase> lu = Creer<TGestionDonneesAnnexesNetBase>(true);
    lu->Deserialiser(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
    EXPECT_EQ(flux.Position(), flux.Size());
    return lu;
  }

  // FTrans is built on the base held by FEnv, so FEnv has to stay declared before it.
  test::TEnvironnementNetBaseEssai FEnv;
  std::unique_ptr<test::TBaseTransEssai> FTrans = CreerPossede<test::TBaseTransEssai>(FEnv.FBaseXi.get());
  Ref<test::TEtatModeExclusifEssai> FEtat = Creer<test::TEtatModeExclusifEssai>();
  Ref<test::TGestionSessionsEssai> FSessions = Creer<test::TGestionSessionsEssai>();
  Ref<test::TInterlocuteurEnregistreurEssai> FClient = Creer<test::TInterlocuteurEnregistreurEssai>();
};

struct TypeCasDrapeauxNetBase {
  const char* Nom;
  int32_t Autorisations;
  bool ServeurExclusif;
  bool ClientExclusif;
  TypeStatutConnexion Statut;
  // Expected: the refusal of the caller ("" none) and the bytes it writes; the serving side's
  // refusal when reading, whether it makes a bracket, and the refusal when the bracket begins.
  StringView RefusAppelant;
  size_t OctetsEcrits;
  StringView RefusLecture;
  bool Crochet;
  StringView RefusDebut;
};

// As the rows show, 0x10 and 0x100000 suppress both the data and the bracket, and 0x10000 lifts
// the consultation check. For the caller, 0x80 lifts the refusal when another client holds
// exclusive use and 0x200 when this client does; either one is enough for the serving side to
// read. The 0x100 row combines exclusive use with a consultation session and meets no refusal at
// all. A consultation session is not refused on reading, only when the bracket begins.
const std::vector<TypeCasDrapeauxNetBase> kCasDrapeauxNetBase = {
    {"sans drapeau", 0, false, false, AutoriseModif, u"", 1, u"", true, u""},
    {"0x10 : ni données ni crochet", 0x10, true, true, AutoriseConsult, u"", 0, u"", false, u""},
    {"0x100 : pas de contrôle d'usage exclusif", 0x100, true, false, AutoriseConsult, u"", 1, u"", true, u""},
    {"0x100000 : ni simulation ni transaction", 0x100000, false, false, AutoriseModif, u"", 0, u"", false, u""},
    {"exclusif tenu par un autre client", 0, true, false, AutoriseModif, RS_InterditServeurEnModeExclusif, 0,
     RS_InterditServeurEnModeExclusif, false, u""},
    {"exclusif tenu par un autre client, 0x80", 0x80, true, false, AutoriseModif, u"", 1, u"", true, u""},
    {"exclusif tenu par un autre client, 0x200", 0x200, true, false, AutoriseModif, RS_InterditServeurEnModeExclusif, 0,
     u"", true, u""},
    {"exclusif tenu par ce client", 0, true, true, AutoriseModif, RS_InterditClientEnModeExclusif, 0,
     RS_InterditServeurEnModeExclusif, false, u""},
    {"exclusif tenu par ce client, 0x200", 0x200, true, true, AutoriseModif, u"", 1, u"", true, u""},
    {"exclusif tenu par ce client, 0x80", 0x80, true, true, AutoriseModif, RS_InterditClientEnModeExclusif, 0, u"",
     true, u""},
    {"session de consultation", 0, false, false, AutoriseConsult, RS_InterditClientEnModeConsultation, 0, u"", true,
     RS_InterditClientEnModeConsultation},
    {"session de consultation, 0x10000", 0x10000, false, false, AutoriseConsult, u"", 1, u"", true, u""},
};

TEST_F(DonneesAnnexesNetBase, FlagsOfACallOnBothSides) {
  Ref<TGestionDonneesAnnexesNetBase> appelant = CoteAppelant(true);
  ASSERT_TRUE(appelant->EtatModeExclusif());
  Ref<TGestionDonneesAnnexesNetBase> serveur = Creer<TGestionDonneesAnnexesNetBase>(true, FEnv.FNetBase.get());
  for (const TypeCasDrapeauxNetBase& cas : kCasDrapeauxNetBase) {
    SCOPED_TRACE(cas.Nom);
    // The same two managers serve all the cases, so they have to consult the state and the current
    // session at each call rather than when they were created.
    FEtat->FServeur = cas.ServeurExclusif;
    FEtat->FClient = cas.ClientExclusif;
    FSessions->FCourante = FSessions->Ouvrir(FClient->FId, cas.Statut);
    TBytes ecrits;
    EXPECT_EQ(ErreurAnnexesNetBase([&] { ecrits = EcrireAnnexesNetBase(*appelant, cas.Autorisations); }),
              cas.RefusAppelant);
    EXPECT_EQ(ecrits.size(), cas.OctetsEcrits);
    // Built by hand instead of taken from the caller, which may have refused and written nothing.
    // The serving side is thus tested on its own checks, with a zero byte for a call without
    // simulation.
    const TBytes recus = cas.Autorisations & (0x10 | 0x100000) ? TBytes() : TBytes{0};
    Ref<ITransactionBackendServices> crochet;
    EXPECT_EQ(ErreurAnnexesNetBase([&] { crochet = LireAnnexesNetBase(*serveur, recus, cas.Autorisations); }),
              cas.RefusLecture);
    EXPECT_EQ(static_cast<bool>(crochet), cas.Crochet);
    if (!crochet) continue;
    const String refus = ErreurAnnexesNetBase([&] { crochet->Debuter(nullptr); });
    EXPECT_EQ(refus, cas.RefusDebut);
    // A bracket is ended only if it began. After a refused start there must already be no
    // transaction, which the next check verifies in both cases.
    if (refus.empty()) crochet->Terminer(true);
    EXPECT_FALSE(FTrans->FCourante) << "no transaction is left open";
  }
}

TEST_F(DonneesAnnexesNetBase, TheServersOwnStateDecidesWhateverTheCallersManagerCarried) {
  // Written without exclusive-use state, the caller's manager checks nothing...
  Ref<TGestionDonneesAnnexesNetBase> appelant = CoteAppelant(false);
  EXPECT_FALSE(appelant->EtatModeExclusif());
  FEtat->FServeur = true;
  // The base is in exclusive use, yet the byte is written: a manager that received no state has
  // nothing to check against.
  EXPECT_EQ(EcrireAnnexesNetBase(*appelant, 0).size(), 1u);
  // ... but the serving side still refuses, on its own state.
  Ref<TGestionDonneesAnnexesNetBase> serveur = Creer<TGestionDonneesAnnexesNetBase>(true, FEnv.FNetBase.get());
  AttendreException<Exception>([&] { LireAnnexesNetBase(*serveur, TBytes{0}, 0); },
                               String(RS_InterditServeurEnModeExclusif));
  FEtat->FServeur = false;
  FSessions->FCourante = FSessions->Ouvrir(FClient->FId, AutoriseConsult);
  // With exclusive use released, reading succeeds even for a consultation session. The refusal
  // comes from Debuter, before any service could run.
  Ref<ITransactionBackendServices> crochet = LireAnnexesNetBase(*serveur, TBytes{0}, 0);
  AttendreException<Exception>([&] { crochet->Debuter(nullptr); }, String(RS_InterditClientEnModeConsultation));
}

TEST_F(DonneesAnnexesNetBase, OneBaseTransactionPerCallAndTheFileFlushedAfter) {
  struct TypeCasTransactionNetBase {
    const char* Nom;
    bool Simulation;
    bool Succes;
    bool Garde;
  };
  // The added town stays in one case out of four: the call succeeds and is not a simulation. A
  // successful simulation is undone just like a failure.
  const TypeCasTransactionNetBase cas[] = {
      {"réussite", false, true, true},
      {"échec", false, false, false},
      {"simulation réussie", true, true, false},
      {"simulation en échec", true, false, false},
  };
  Ref<TGestionDonneesAnnexesNetBase> serveur = Creer<TGestionDonneesAnnexesNetBase>(true, FEnv.FNetBase.get());
  // Raised before each add, so the cases use 101 to 104. The town kept by the first case would
  // otherwise share its number with a later one.
  uint32_t ident = 100;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    const std::vector<String> avant = FEnv.Villes();
    // The single byte is the simulation flag, and the transaction opened by Debuter takes it over.
    Ref<ITransactionBackendServices> crochet =
        LireAnnexesNetBase(*serveur, TBytes{c.Simulation ? uint8_t{1} : uint8_t{0}}, 0);
    ASSERT_TRUE(crochet);
    crochet->Debuter(nullptr);
    ASSERT_TRUE(FTrans->FCourante);
    EXPECT_EQ(FTrans->FCourante->EnSimulation(), c.Simulation);
    // DebuterVidage returns false while a flush is already marked as started, so the answer shows
    // that the bracket marked one when it began.
    EXPECT_FALSE(FEnv.FNetBase->DebuterVidage()) << "the flush is marked as started during the call";
    FEnv.AjouterVille(++ident, u"Nantes");
    crochet->Terminer(c.Succes);
    EXPECT_FALSE(FTrans->FCourante);
    std::vector<String> attendu = avant;
    if (c.Garde) attendu.push_back(u"Nantes");
    EXPECT_EQ(FEnv.Villes(), attendu);
    EXPECT_TRUE(FEnv.FNetBase->DebuterVidage()) << "the file was flushed at the end of the call";
    // The check just above succeeded and so started a flush of its own. Vider has to follow it
    // before the next case begins another call.
    FEnv.FNetBase->Vider();
  }
}

TEST_F(DonneesAnnexesNetBase, TheSimulationFlagIsTheBasesHoldingBack) {
  Ref<TGestionDonneesAnnexesNetBase> appelant = CoteAppelant(true);
  EXPECT_EQ(EcrireAnnexesNetBase(*appelant, 0), TBytes{0});
  // The flag is read from the base's transactions at each write: the same manager goes from 0 to 1
  // without being rebuilt.
  FTrans->FRetenir = true;
  EXPECT_EQ(EcrireAnnexesNetBase(*appelant, 0), TBytes{1});
}

TEST_F(DonneesAnnexesNetBase, TheContextFindsTheBasesUnitsFirst) {
  Ref<TContexteSerialisationNetBase> contexte =
      Creer<TContexteSerialisationNetBase>(Ref<IGestionSessionsUtilisateurs>(FSessions), FEnv.FNetBase.get());
  EXPECT_EQ(contexte->GetObjet(u"NetBase"), FEnv.FNetBase.get());
  EXPECT_EQ(contexte->GetObjet(u"BaseXi"), FEnv.FBaseXi.get());
  // The context resolves three kinds of name: the net base, the base under it, and a unit of the
  // net base, looked up by its own name.
  EXPECT_EQ(contexte->GetObjet(test::cUniteVillesEssai), FEnv.FNetBase->TrouverNetDonnee(test::cUniteVillesEssai));
  Ref<IInterface> gestion;
  EXPECT_TRUE(contexte->TryGetInterface(u"GestionSessionsUtilisateurs", gestion));
  // A unit named "BaseXi" comes before the context's own entry.
  TNetXi* unite = FEnv.FNetBase->CreerNetXi(test::TNetXiVillesNetBaseEssai::StaticClassType(),
                                            test::TXiVillesEssai::StaticClassType(), u"BaseXi", 20, TypeVersion({1}));
  // Checked first because a null unit would make the comparison below meaningless. The same
  // context is used again, so the new unit is found without rebuilding it.
  ASSERT_NE(unite, nullptr);
  EXPECT_EQ(contexte->GetObjet(u"BaseXi"), unite);
  // Without a sessions manager, no entry of that name.
  Ref<TContexteSerialisationNetBase> sans = Creer<TContexteSerialisationNetBase>(nullptr, FEnv.FNetBase.get());
  EXPECT_FALSE(sans->TryGetInterface(u"GestionSessionsUtilisateurs", gestion));
}

// ---- Sessions

class DonneesAnnexesSession : public testing::Test {
protected:
  // A session is made current only when the manager knows the interlocutor serving the calls, so
  // each test starts with one in place.
  void SetUp() override { FServeur->SetInterlocuteurServeur(FInterlocuteurServeur.get()); }
  void TearDown() override {
    FSessions->FCourante = nullptr;
    FSessions->FSessions.clear();
  }

  // Plays the part of the caller by writing only the session identifier. Skipping the real writing
  // side allows a test to send sessions that are not current, belong to someone else or were never
  // opened.
  Ref<ITransactionBackendServices> Crochet(const Guid& AIdSession, int32_t AAutorisations = 0) {
    TBytesStream flux;
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    formateur->WriteGUID(AIdSession);
    return LireAnnexesNetBase(*FServeur, flux.Bytes(), AAutorisations);
  }

  Ref<test::TGestionSessionsEssai> FSessions = Creer<test::TGestionSessionsEssai>();
  Ref<TGestionDonneesAnnexesSession> FServeur =
      Creer<TGestionDonneesAnnexesSession>(true, Ref<IGestionSessionsUtilisateurs>(FSessions));
  Ref<test::TInterlocuteurEnregistreurEssai> FInterlocuteurServeur = Creer<test::TInterlocuteurEnregistreurEssai>();
  Guid FClient = CreateGUID();
};

TEST_F(DonneesAnnexesSession, FlagsOfACall) {
  const Guid idSession = FSessions->Ouvrir(FClient)->FId;
  struct TypeCasDrapeauxSession {
    int32_t Autorisations;
    bool Ecrit;
  };
  // These flags do not act as they do for a base: 0x100 drops the session here but leaves the base
  // its byte, while 0x100000 drops the base's data and leaves the session.
  for (const auto& c : {TypeCasDrapeauxSession{0, true},
                        {0x10, false},
                        {0x100, false},
                        {0x800000, false},
                        {0x20000, true},
                        {0x100000, true}}) {
    SCOPED_TRACE(c.Autorisations);
    // The application session is current: a call that carries a session is refused.
    FSessions->FCourante = nullptr;
    // Without a current session the write is refused only if the flags call for one. The other
    // calls pass and write nothing.
    EXPECT_EQ(ErreurAnnexesNetBase([&] { EcrireAnnexesNetBase(*FServeur, c.Autorisations); }),
              c.Ecrit ? RS_UtilisateurInconnu : u"");
    FSessions->FCourante = FSessions->GetSession(idSession);
    const TBytes ecrits = EcrireAnnexesNetBase(*FServeur, c.Autorisations);
    // A session travels as its 16-byte identifier and nothing else, and a bracket is made exactly
    // when one was sent.
    EXPECT_EQ(ecrits.size(), c.Ecrit ? 16u : 0u);
    EXPECT_EQ(static_cast<bool>(LireAnnexesNetBase(*FServeur, ecrits, c.Autorisations)), c.Ecrit);
  }
  // An empty identifier is refused while reading, before there is a bracket. An unknown but
  // non-empty one gets further and fails only at Debuter.
  AttendreException<Exception>([&] { Crochet(Guid()); }, String(RS_UtilisateurInconnu));
}

TEST_F(DonneesAnnexesSession, NestedCallsRestoreTheCurrentSessionsInReverseOrder) {
  const Guid a = FSessions->Ouvrir(FClient)->FId;
  const Guid b = FSessions->Ouvrir(FClient)->FId;
  // The calling interlocutor must be the one for which the sessions were opened, otherwise both
  // brackets would be refused at Debuter.
  FInterlocuteurServeur->FIdAppelant = FClient;
  // Creating the brackets changes nothing yet: the first entry of the sessions' journal comes from
  // the first Debuter.
  Ref<ITransactionBackendServices> externe = Crochet(a);
  Ref<ITransactionBackendServices> interne = Crochet(b);
  TJournalInvocationsDonneesAnnexes journal;
  externe->Debuter(nullptr);
  EXPECT_EQ(FSessions->IdCourante(), a);
  interne->Debuter(&journal);
  EXPECT_EQ(FSessions->IdCourante(), b);
  EXPECT_EQ(journal.FTextes, std::vector<String>{u"Invocation de service pour la session " + b.ToString()});
  // Each bracket puts back the session that was current when it began, so the inner one must end
  // first. It returns to a, and the outer one then returns to no session.
  interne->Terminer(true);
  EXPECT_EQ(FSessions->IdCourante(), a);
  // The outer call ends as a failure, and the former session is restored all the same.
  externe->Terminer(false);
  EXPECT_EQ(FSessions->IdCourante(), Guid());
  EXPECT_EQ(FSessions->FJournal,
            (std::vector<String>{u"Rendre " + a.ToString(), u"Rendre " + b.ToString(), u"Restaurer " + a.ToString(),
                                 u"Restaurer " + Guid().ToString()}));
}

TEST_F(DonneesAnnexesSession, RefusedSessionsLeaveTheSavedSessionCurrent) {
  const Ref<test::TSessionEssai> courante = FSessions->Ouvrir(FClient);
  const Ref<test::TSessionEssai> autreClient = FSessions->Ouvrir(CreateGUID());
  // Belongs to the right client, so only its account, which reports itself as not authenticated,
  // can get it refused.
  const Ref<test::TSessionEssai> nonAuthentifiee = FSessions->Ouvrir(FClient);
  nonAuthentifiee->AjouterExtension(IGestionSecurisationCompteServeur::IID,
                                    Ref<IInterface>(Creer<test::TSecurisationCompteEssai>(false)->CommeIInterface()));
  FInterlocuteurServeur->FIdAppelant = FClient;
  // Turned on for the account cases. The flag 0x20000 exempts a single call from the check, as the
  // third case shows.
  FServeur->SetControleAuthentification(true);
  struct TypeCasRefusSession {
    const char* Nom;
    Guid Session;
    int32_t Autorisations;
    StringView Refus;
  };
  const TypeCasRefusSession cas[] = {
      {"session d'un autre interlocuteur", autreClient->FId, 0, RS_UtilisateurInconnu},
      {"compte non authentifié", nonAuthentifiee->FId, 0, RS_UtilisateurInconnu},
      {"compte non authentifié, 0x20000", nonAuthentifiee->FId, 0x20000, u""},
      {"session inconnue", CreateGUID(), 0, u"session invalide"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Set again for each case, so that the final check compares with a known session whatever the
    // previous case did.
    FSessions->FCourante = courante;
    // The bracket is created even for sessions that will be refused, since ownership, account and
    // existence are judged in Debuter.
    Ref<ITransactionBackendServices> crochet = Crochet(c.Session, c.Autorisations);
    const String refus = ErreurAnnexesNetBase([&] { crochet->Debuter(nullptr); });
    EXPECT_EQ(refus, c.Refus);
    if (refus.empty()) crochet->Terminer(true);
    // Holds on both paths: a refused start leaves the former session in place, and the accepted
    // call gives it back in Terminer.
    EXPECT_EQ(FSessions->IdCourante(), courante->FId);
  }
  // Without the interlocutor that serves the calls, nobody's session is made current.
  FServeur->SetInterlocuteurServeur(nullptr);
  Ref<ITransactionBackendServices> crochet = Crochet(courante->FId);
  AttendreException<Exception>([&] { crochet->Debuter(nullptr); }, String(RS_UtilisateurInconnu));
}

TEST_F(DonneesAnnexesSession, ReadingTakesTheManagerFromTheContextAndTurnsTheCheckOff) {
  // Turned on first so that reading can be seen to turn it off. A manager that has been read must
  // have the check enabled again if it is wanted.
  FServeur->SetControleAuthentification(true);
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  FServeur->Serialiser(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
  EXPECT_EQ(flux.Size(), 0) << "nothing of its own is written";
  // The stream is empty, so this context is the only place from which reading can take the
  // sessions manager.
  formateur->SetContexteSerialisation(
      Creer<TContexteSerialisationSessionUtilisateur>(Ref<IGestionSessionsUtilisateurs>(FSessions)));
  FServeur->Deserialiser(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
  EXPECT_FALSE(FServeur->ControleAuthentification());
  // The cast gives the interface part of the object, so that both sides of the comparison are
  // pointers of the same type.
  EXPECT_EQ(FServeur->GestionSessions().get(), static_cast<IGestionSessionsUtilisateurs*>(FSessions.get()));
}

}  // namespace
}  // namespace orv
