// The console's login on a data server, against the fake data server over TCP: the unlock of an
// entity that is not locked, the interactive login with its three counted attempts, a server that
// refuses to open a login, a server without authentication service, the automatic login under the
// machine's key, the special-hosting question and the first superadministrator; and the reading of
// the server's deciphered answer.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "administration/entites/tests/EssaiEntites.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "administration/serveurs/tests/EssaiVerrouConsole.h"
#include "comm/channels/AdresseSocket.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/text/Hexa.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/GestionnaireServices.h"
#include "system/crypto/Chiffreur.h"
#include "system/environnement/InformationApplication.h"
#include "system/threads/AttenteApplication.h"
#include "system/windows/OutilsSysteme.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/TournerBoucle.h"

namespace orv {
namespace {

using test::gMaintenantEssai;

// 64 hexadecimal digits, so 32 bytes. The peer receives the text through --cle-auto and the
// console's side gets the bytes through the registry; the automatic login succeeds when the two
// agree.
constexpr char kCleAuto[] = "00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF";

Ref<IInformationApplication> InformationAuth(const TypeVersion& AVersion, TypeGenreApplicationKerbel AGenre) {
  return Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, AGenre, AVersion, 1, FRANCE, 0);
}

// The console lock: what the entity asks of it, in order.
class TVerrouAuthEssai : public test::TVerrouConsoleEssai {
  ORV_CLASSE(TVerrouAuthEssai, test::TVerrouConsoleEssai)
public:
  // Stands in for the console-wide lock. The call is recorded even when no entity is known, and
  // only an unlock is passed on, to an entity that is still locked.
  void SetVerrouille(bool AVerrouille) override {
    FJournal += AVerrouille ? "console:1;" : "console:0;";
    if (!AVerrouille && FEntite && FEntite->EstVerrouille()) FEntite->SetVerrouille(false);
  }
  // Recorded without touching the entity, so a test that then finds the entity locked is checking
  // the entity's own state and not an effect of this double.
  void AppliquerVerrouillage(bool AVerrouille) override { FJournal += AVerrouille ? "appliquer:1;" : "appliquer:0;"; }
  void VerrouillerEntite(TEntiteAdministrable* AEntite, bool AVerrouille) override {
    // Kept so that a later unlock of the console can reach the entity. The call is not written to
    // the journal, which is why the lock set at connection does not appear in the expected texts.
    FEntite = AEntite;
    AEntite->SetVerrouille(AVerrouille);
  }

  // Not owned: the entity belongs to the fixture, which releases it before this object.
  TEntiteAdministrable* FEntite = nullptr;
  std::string FJournal;
};

// The login dialog: answers from a script (an empty login cancels) and keeps the logins proposed.
class TDialogueLoginEssai : public TObjetInterfacable, public IDialogueLoginAS {
  ORV_CLASSE(TDialogueLoginEssai, TObjetInterfacable, IDialogueLoginAS)
public:
  TDialogueLoginEssai() : TObjetInterfacable(true) {}
  bool DemanderLoginEtMotDePasse(StringView, StringView, StringView ALoginPropose, String& ALogin,
                                 String& AMotDePasse) override {
    // Noted before the answer is chosen, so the size of FProposes counts the dialogs opened,
    // cancelled ones included.
    FProposes.emplace_back(ALoginPropose);
    // An exhausted script cancels like an empty login, so code that asks once too often ends
    // instead of looping. A scripted cancellation is consumed; the outputs are left untouched in
    // both cases.
    if (FScript.empty() || FScript.front().first.empty()) {
      if (!FScript.empty()) FScript.pop_front();
      return false;
    }
    ALogin = FScript.front().first;
    AMotDePasse = FScript.front().second;
    FScript.pop_front();
    return true;
  }
  std::deque<std::pair<String, String>> FScript;
  std::vector<String> FProposes;
};

// The user-creation form: cancels, or gives one new account, and keeps the title and explanation.
class TFormulaireUtilisateurEssai : public TObjetInterfacable, public IFormulaireCreationUtilisateurAS {
  ORV_CLASSE(TFormulaireUtilisateurEssai, TObjetInterfacable, IFormulaireCreationUtilisateurAS)
public:
  TFormulaireUtilisateurEssai() : TObjetInterfacable(true) {}
  bool SaisirUtilisateur(StringView ATitre, StringView AExplication, TypeOptionsGenerationMotDePasse,
                         int32_t ATailleMin, const Ref<IInformationApplication>&, String& ANom, String& APrenom,
                         String& ALogin, String& AMotDePasse) override {
    // Title, explanation and minimum size are kept before the choice to cancel, so a test can
    // check them after a cancelled form too.
    FTitres.emplace_back(ATitre);
    FExplication = String(AExplication);
    FTailleMin = ATailleMin;
    if (!FRemplir) return false;
    // The creation test finds this login again in the journal of the second login. The password
    // has 13 characters, above the minimum of 10 set in the accounts file.
    ANom = u"Martin";
    APrenom = u"Claire";
    ALogin = u"Claire.Martin";
    AMotDePasse = u"Autre#Secret7";
    return true;
  }
  bool FRemplir = false;
  std::vector<String> FTitres;
  String FExplication;
  int32_t FTailleMin = 0;
};

// Turns the login events into one ordered text. A typed login gives
// "reussite:jean.dupont:1001;memo:jean.dupont;", and a success with a null token has ":sans-jeton"
// after the number. The order of the pieces is part of what the tests check.
class TAbonneLoginEssai : public TObjetInterfacable, public IAbonneEvenementLoginServeurAdministre {
  ORV_CLASSE(TAbonneLoginEssai, TObjetInterfacable, IAbonneEvenementLoginServeurAdministre)
public:
  TAbonneLoginEssai() : TObjetInterfacable(true) {}
  void SurMemorisationLogin(const TypeLoginOffusque& ALogin) override {
    FJournal += "memo:" + UTF8Encode(ALogin.ValeurEnClair()) + ";";
  }
  void SurServeurBaseUtilisateursPret() override {}
  void SurReussiteLogin(const TypeLoginOffusque& ALogin, const Guid& AJeton, uint32_t AIdent) override {
    FJournal += "reussite:" + UTF8Encode(ALogin.ValeurEnClair()) + ":" + std::to_string(AIdent) +
                (AJeton.IsNull() ? ":sans-jeton;" : ";");
  }
  void SurDeLogin(bool) override {}
  std::string FJournal;
};

// The real entity with its display, session factories and Windows service replaced by empty or
// trivial answers. The login and connection code stays that of the base class and talks to the
// peer over TCP.
class TServeurAuthEssai : public TGestionServeurAdministreSignale {
  ORV_CLASSE(TServeurAuthEssai, TGestionServeurAdministreSignale)
public:
  using TGestionServeurAdministreSignale::TGestionServeurAdministreSignale;
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override {
    return std::make_unique<TCollectionAffichage>(nullptr);
  }
  void DeclarerFabriquesSessions() override {}
  bool EstAccessible() override { return !EstEteint(); }
  String GetLibelleActionServiceWindows(uint8_t) override { return u""; }
  Ref<IParametresServicesNT> GetParametresServiceWindows() override { return nullptr; }
};

// The account file of the peer: Jean.Dupont / "Secret!42", ident 1001.
void EcrireComptes(const std::filesystem::path& AFichier, bool ARefuser) {
  // ARefuser makes the peer refuse to open any login, even with the right password. The minimum
  // size of 10 comes back in the creation test, where the form must receive it. The stored digest
  // goes with the password, so changing one requires changing the other.
  std::ofstream(AFichier) << "{\"refuser\": " << (ARefuser ? "true" : "false")
                          << ", \"taille_min_mot_de_passe\": 10, \"comptes\": [{\"login\": \"Jean.Dupont\", "
                             "\"alea\": \"{5B1C2D3E-4F50-4617-8A9B-0C1D2E3F4A5B}\", \"empreinte_mot_de_passe\": "
                             "\"85FCD6FFD029A2B57D8B5F2951373E86012A715A3D3902B4EFDD58FA2386601E\", "
                             "\"comparaison_login\": 20, \"comparaison_mot_de_passe\": 0, \"ident\": 1001, "
                             "\"secret\": \"A1BA13C7DCAF8846544503BE9A28BE30\"}]}";
}

// Puts the key on the console's side as raw bytes, not as hexadecimal text. The ASSERT macros
// leave only this function, so after a failure here the calling test goes on and fails at its own
// expectations.
void EcrireCleAutoConsole() {
  TBytes cle;
  ASSERT_TRUE(HexaEnTableauOctets(UTF8ToString(kCleAuto), cle));
  TCleRegistre registre;
  ASSERT_EQ(registre.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
  ASSERT_EQ(registre.EcrireValeur(kValeurCleAuthentificationAutomatique, TValeurRegistre::Binaire(cle)), 0);
}

// Connects a real entity to a peer process, with the dialogs, messages and console lock replaced
// by recording doubles. A test first calls Demarrer, then scripts the dialogs, unlocks, and
// compares the journals with the lines the peer prints.
class AuthentificationServeur : public test::TBoucleTraitementsEssai {
protected:
  AuthentificationServeur() {
    gMaintenantEssai = 100000;
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages)));
    // The dialogs are supplied through a dictionary shared by the whole process, under their
    // interface identifiers, so the entity is not handed them directly.
    TSingletonDictionnaireExtensions::AjouterExtensions({IDialogueLoginAS::IID},
                                                        Ref<IInterface>(FDialogue->CommeIInterface()));
    TSingletonDictionnaireExtensions::AjouterExtensions({IFormulaireCreationUtilisateurAS::IID},
                                                        Ref<IInterface>(FFormulaire->CommeIInterface()));
  }
  ~AuthentificationServeur() override {
    // The entity goes first, while the treatment manager, the dialogs and the messages it may
    // still use exist. The extensions and the message stack are global: left in place, they would
    // hand this test's doubles to the next one.
    LibererEntite(FServeur);
    FGestion->Terminer();
    TSingletonDictionnaireExtensions::SupprimerExtension(IDialogueLoginAS::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IFormulaireCreationUtilisateurAS::IID);
    RetirerPileGestionMessageSimple();
  }

  // Starts the peer with AAutres on a free port and an entity connected to it (locked by the
  // connection), with the special-hosting mode read.
  void Demarrer(std::vector<std::string> AAutres, bool ACreationSuperAdministrateur = false) {
    // The port is chosen before the peer starts and then passed to it, so that the entity and the
    // peer agree on it.
    const int port = test::PortTcpLibre();
    ASSERT_GT(port, 0);
    std::vector<std::string> arguments{test::ProgrammeFauxServeurDonnees(), "--base", FDossier.Chemin().string(),
                                       "--roles", "256", "--administration", "1", "--port-socket", std::to_string(port),
                                       "--version", "2026.1.3.7",
                                       // The channel the login keys is the administration console's.
                                       "--roles-console", std::to_string(kRolesConsoleVersServeur)};
    arguments.insert(arguments.end(), AAutres.begin(), AAutres.end());
    FPair = std::make_unique<test::ProcessusExterne>(arguments);
    // Two waits are needed: the line "pret" tells that the process is ready, then the port is
    // tried until it accepts connections. Connecting the entity earlier could fail for reasons
    // unrelated to the login.
    ASSERT_TRUE(FPair->Demarre() && FPair->LireLigne(20000) == "pret");
    ASSERT_TRUE(test::AttendrePortTcp(port, FPair.get()));
    // The console is 2026.1.0.5 and the peer 2026.1.3.7: they share the first two numbers and
    // differ in the last two, and the connection is still expected to succeed.
    const Ref<IInformationApplication> console = InformationAuth({2026, 1, 0, 5}, GAI_AdminServeurDonnees);
    FServeur = CreerPossede<TServeurAuthEssai>(
        Ref<IFabriqueConnecteursServicesCommunication>(
            Creer<TFabriqueConnecteursClientsSockets>(
                AdresseSocketDeTexte(kFamilleIPv4, u"127.0.0.1:" + IntToStr(static_cast<int64_t>(port))))
                .get()),
        0, u"{8B7A2C10-3D4E-4F50-9A6B-7C8D9E0F1A2B}", FVerrou, FGestion, console, nullptr, ACreationSuperAdministrateur,
        u"IconeServeur", u"IconeServeur64", GAI_ServeurDonnees, FAttente, DescriptionApplicationConsole(*console),
        test::HorlogeEssai, &FServices);
    FServeur->SetAdresse(u"127.0.0.1");
    // Subscribed before the network loop is turned, so that no login event can come before the
    // journal exists.
    FServeur->AbonnesLogin().Abonner(FAbonne);
    // The connection advances only while the loop turns, hence the bounded turning rather than a
    // plain wait. The interlocutor becoming non-null marks its end.
    ASSERT_TRUE(test::TournerBoucleJusqua(
        FBoucleReseau, [&] { return FServeur->InterlocuteurServeur() != nullptr; }, 20000));
    ASSERT_TRUE(FServeur->EstVerrouille());
    // The special-hosting mode is read by the queued treatment.
    for (int i = 0; i < 100 && !FGestion->ExecuterTraitement(true); ++i) {
    }
  }

  // The peer's next line that starts with APrefixe (bounded).
  std::string LignePair(const std::string& APrefixe) {
    // Lines with another prefix are consumed and lost, so successive calls must ask for the peer's
    // lines in the order it prints them. At most 200 lines are read.
    for (int i = 0; i < 200; ++i) {
      const std::string ligne = FPair->LireLigne(5000);
      // An empty line ends the search whether the peer has stopped or is merely silent; the caller
      // then gets an empty text and its comparison fails.
      if (ligne.empty() && !FPair->Demarre()) return {};
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      if (ligne.rfind(APrefixe, 0) == 0) return ligne;
      if (ligne.empty()) return {};
    }
    return {};
  }

  // The texts accumulate from the start of the test and are not cleared between two unlocks, so
  // expected lists cover all earlier messages.
  std::vector<String> Informations() const {
    std::vector<String> textes;
    for (const test::TypeAppelMessageSimple& appel : FMessages->Appels()) textes.push_back(appel.Texte);
    return textes;
  }

  // Members are destroyed in reverse order, so those declared later may refer to earlier ones:
  // FAttente uses FBoucleReseau, and FServeur holds the address of FServices.
  test::DossierTemporaire FDossier;
  TBoucleMessages FBoucleReseau{&HorlogeMonotoneMs};
  Ref<IAttente> FAttente{Creer<TAttenteApplicationVcl>(true, FBoucleReseau).get()};
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<TVerrouAuthEssai> FVerrou = Creer<TVerrouAuthEssai>();
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrYes);
  Ref<TDialogueLoginEssai> FDialogue = Creer<TDialogueLoginEssai>();
  Ref<TFormulaireUtilisateurEssai> FFormulaire = Creer<TFormulaireUtilisateurEssai>();
  Ref<TAbonneLoginEssai> FAbonne = Creer<TAbonneLoginEssai>();
  TGestionnaireServicesFactice FServices;
  std::unique_ptr<test::ProcessusExterne> FPair;
  std::unique_ptr<TServeurAuthEssai> FServeur;
};

TEST_F(AuthentificationServeur, TheRightPasswordAtTheSecondDialogLogsInKeysTheChannelAndIsProposedNextTime) {
  const std::filesystem::path comptes = FDossier.Chemin() / "comptes.json";
  EcrireComptes(comptes, false);
  Demarrer({"--comptes", comptes.string()});

  // The first password differs from the right one only by the case of its first letter and must be
  // refused. The second login is in lower case, unlike the account's, and must be accepted.
  FDialogue->FScript = {{u"Jean.Dupont", u"secret!42"}, {u"jean.dupont", u"Secret!42"}};
  EXPECT_TRUE(FServeur->Deverrouiller());
  EXPECT_EQ(Informations(), std::vector<String>{u"Identifiant ou mot de passe incorrect"});
  // The login is reported as typed, not as the account file spells it, and success comes before
  // memorisation.
  EXPECT_EQ(FAbonne->FJournal, "reussite:jean.dupont:1001;memo:jean.dupont;");
  EXPECT_EQ(FVerrou->FJournal, "console:0;");
  EXPECT_FALSE(FServeur->EstVerrouille());
  EXPECT_EQ(LignePair("cle canal"), "cle canal 16");
  // The channel is keyed on both sides: the server still answers.
  Ref<IServiceASAuthentification> service;
  ASSERT_TRUE(FServeur->TryGetServiceAuthentification(service));
  EXPECT_EQ(service->BaseUtilisateursPrete(), EBUP_Prete);

  // Unlocked now: true at once, with an empty login.
  FAbonne->FJournal.clear();
  EXPECT_TRUE(FServeur->Deverrouiller());
  EXPECT_EQ(FAbonne->FJournal, "memo:;");
  // Still the two dialogs of the first unlock: the second call opened none.
  EXPECT_EQ(FDialogue->FProposes.size(), 2u);

  // Locked again: the dialog proposes the last login typed; the memorised pair is gone.
  FServeur->SetVerrouille(true);
  String login;
  String motDePasse;
  EXPECT_FALSE(FServeur->ReprendreLoginMotDePasse(login, motDePasse));
  FDialogue->FScript = {{u"", u""}};
  EXPECT_FALSE(FServeur->Deverrouiller());
  EXPECT_EQ(FDialogue->FProposes.back(), u"jean.dupont");
}

TEST_F(AuthentificationServeur, CancellingOrThreeWrongPasswordsLeaveTheEntityLocked) {
  const std::filesystem::path comptes = FDossier.Chemin() / "comptes.json";
  EcrireComptes(comptes, false);
  Demarrer({"--comptes", comptes.string()});

  // Cancelled at once: false, nothing shown, still locked.
  FDialogue->FScript = {{u"", u""}};
  EXPECT_FALSE(FServeur->Deverrouiller());
  EXPECT_TRUE(Informations().empty());
  EXPECT_EQ(FAbonne->FJournal, "");
  EXPECT_TRUE(FServeur->EstVerrouille());
  // One dialog was opened, and it proposed an empty login because nothing had been typed yet.
  EXPECT_EQ(FDialogue->FProposes, std::vector<String>{u""});

  // Three wrong passwords (also an unknown login): three dialogs, three messages, and the console
  // locks; a fourth answer of the script is not asked.
  FVerrou->FJournal.clear();
  // The three failures cover a wrong password, an unknown login with the right password, and a
  // password one character short. The last pair is valid, so a fourth dialog would unlock the
  // entity and show up at once.
  FDialogue->FScript = {{u"Jean.Dupont", u"x"},
                        {u"Inconnu", u"Secret!42"},
                        {u"Jean.Dupont", u"Secret!4"},
                        {u"Jean.Dupont", u"Secret!42"}};
  EXPECT_FALSE(FServeur->Deverrouiller());
  // One cancelled dialog from the first unlock plus three refused ones: 1 + 3 = 4. The earlier
  // cancellation did not use up an attempt.
  EXPECT_EQ(FDialogue->FProposes.size(), 4u);
  EXPECT_EQ(FDialogue->FScript.size(), 1u);
  // The unknown login gets the same text as a wrong password, so the message does not reveal which
  // logins exist.
  EXPECT_EQ(Informations(), std::vector<String>(3, u"Identifiant ou mot de passe incorrect"));
  EXPECT_EQ(FVerrou->FJournal, "appliquer:1;");
  EXPECT_TRUE(FServeur->EstVerrouille());
  EXPECT_EQ(FAbonne->FJournal, "");
}

TEST_F(AuthentificationServeur, AServerThatRefusesToOpenALoginIsShownWithoutCountingAnAttempt) {
  const std::filesystem::path comptes = FDossier.Chemin() / "comptes.json";
  EcrireComptes(comptes, true);
  Demarrer({"--comptes", comptes.string()});
  // The first pair is valid and must still be refused. Four refusals exceed the limit of three
  // attempts: if they counted, the loop would stop before the final cancellation.
  FDialogue->FScript = {{u"Jean.Dupont", u"Secret!42"},
                        {u"Jean.Dupont", u"x"},
                        {u"Jean.Dupont", u"y"},
                        {u"Jean.Dupont", u"z"},
                        {u"", u""}};
  EXPECT_FALSE(FServeur->Deverrouiller());
  // Four refused answers and the cancellation: 4 + 1 = 5 dialogs, with one message for each
  // refusal and none for the cancellation.
  EXPECT_EQ(FDialogue->FProposes.size(), 5u);
  EXPECT_EQ(Informations(),
            std::vector<String>(
                4, u"Vous n'êtes temporairement plus autorisé à vous authentifier, veuillez réessayer plus tard."));
  EXPECT_TRUE(FServeur->EstVerrouille());
}

TEST_F(AuthentificationServeur, AServerWithoutAuthenticationServiceUnlocksWithoutDialog) {
  // No accounts file is passed, which is what leaves this peer without an authentication service.
  Demarrer({});
  EXPECT_TRUE(FServeur->Deverrouiller());
  EXPECT_TRUE(FDialogue->FProposes.empty());
  // Subscribers are still told of a success, but with an empty login, user 0 and a null token.
  EXPECT_EQ(FAbonne->FJournal, "reussite::0:sans-jeton;memo:;");
  EXPECT_FALSE(FServeur->EstVerrouille());

  // An answer too short is not the server's; a valid one gives the user and the creation flag.
  const Ref<IChiffreur> chiffreur = CreerChiffreurAes(OctetsAleatoires(32), TBytes());
  uint32_t ident = 5;
  bool creation = false;
  try {
    // Properly enciphered but four bytes long: the user number alone, without the flag byte that
    // must follow it.
    FServeur->VerifierReponseAuthentification(*chiffreur, chiffreur->ChiffrerOctets({1, 2, 3, 4}), ident, creation);
    ADD_FAILURE() << "accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Ce serveur n'est pas authentique, veuillez contacter votre administrateur.");
  }
  // These three bytes were not produced by the cipher. Any exception is accepted, since the
  // failure may come from the deciphering rather than from the length check.
  EXPECT_THROW(FServeur->VerifierReponseAuthentification(*chiffreur, {1, 2, 3}, ident, creation), Exception);
  // The earlier value 5 survives both failures: the output is not changed by a rejected answer.
  EXPECT_EQ(ident, 5u);
  FServeur->VerifierReponseAuthentification(
      *chiffreur, chiffreur->ChiffrerOctets({0x01, 0x02, 0x03, 0x04, 0x01, 0xAA, 0xBB, 0xCC}), ident, creation);
  // The number is read with its lowest byte first, so 01 02 03 04 gives 0x04030201. The fifth
  // byte, 01, gives the creation flag, and the three remaining bytes do not disturb either value.
  EXPECT_EQ(ident, 0x04030201u);
  EXPECT_TRUE(creation);
}

TEST_F(AuthentificationServeur, TheAutomaticLoginNeedsTheKeyOnBothSides) {
  const std::filesystem::path comptes = FDossier.Chemin() / "comptes.json";
  EcrireComptes(comptes, false);
  // Without the setting on the console: the dialog comes (cancelled here).
  Demarrer({"--comptes", comptes.string(), "--cle-auto", kCleAuto});
  FDialogue->FScript = {{u"", u""}};
  EXPECT_FALSE(FServeur->Deverrouiller());
  EXPECT_EQ(FDialogue->FProposes.size(), 1u);
  EXPECT_TRUE(Informations().empty());
  // The peer was asked although the console had no key. The final 0 is the hosted flag, which is 1
  // in the hosting test.
  EXPECT_EQ(LignePair("auth AuthentificationNecessaire"), "auth AuthentificationNecessaire 0");

  // With it: unlocked without dialog, as the file's first account.
  EcrireCleAutoConsole();
  // The entity and its connection are the same as before, so the key must be looked up at each
  // unlock and not once at creation.
  EXPECT_TRUE(FServeur->Deverrouiller());
  // The count remains that of the earlier cancelled dialog.
  EXPECT_EQ(FDialogue->FProposes.size(), 1u);
  EXPECT_EQ(FAbonne->FJournal, "reussite::1001;memo:;");
  EXPECT_EQ(LignePair("cle canal"), "cle canal 16");
  Ref<IServiceASAuthentification> service;
  ASSERT_TRUE(FServeur->TryGetServiceAuthentification(service));
  EXPECT_EQ(service->BaseUtilisateursPrete(), EBUP_Prete);
}

TEST_F(AuthentificationServeur, AnAutomaticAnswerUnderAnotherKeyOnlyLeadsToTheDialog) {
  const std::filesystem::path comptes = FDossier.Chemin() / "comptes.json";
  EcrireComptes(comptes, false);
  // Differs from kCleAuto in its first byte only, FF instead of 00, so the two sides hold keys of
  // the same length that do not agree.
  Demarrer({"--comptes", comptes.string(), "--cle-auto",
            "FF112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF"});
  EcrireCleAutoConsole();
  FDialogue->FScript = {{u"", u""}};
  EXPECT_FALSE(FServeur->Deverrouiller());
  EXPECT_EQ(FDialogue->FProposes.size(), 1u);
  // The failed automatic login is silent: the user sees the dialog, not an error about a password
  // never typed.
  EXPECT_TRUE(Informations().empty());
}

TEST_F(AuthentificationServeur, TheSpecialHostingQuestionGivesTheHostedFlag) {
  const std::filesystem::path comptes = FDossier.Chemin() / "comptes.json";
  EcrireComptes(comptes, false);
  Demarrer({"--comptes", comptes.string(), "--cle-auto", kCleAuto, "--hebergement", "1"});
  // The mode is already known here, before any unlock, because Demarrer ran the queued treatment
  // that reads it.
  EXPECT_EQ(FServeur->ModeDeverrouillageSpecialHebergement(), MDSH_Kerbel);
  EcrireCleAutoConsole();
  FMessages->Repondre({mrYes});
  EXPECT_TRUE(FServeur->Deverrouiller());
  // An ASSERT rather than an EXPECT, since the next lines index the first message.
  ASSERT_FALSE(FMessages->Appels().empty());
  EXPECT_EQ(FMessages->Appels()[0].Texte, u"Voulez-vous déverrouiller l'interface utilisateur ?");
  EXPECT_EQ(FMessages->Appels()[0].Titre, u"SPECIAL HEBERGEMENT !!!");
  // The final 1 shows that the Yes given to the question reached the peer as the hosted flag.
  EXPECT_EQ(LignePair("auth AuthentificationNecessaire"), "auth AuthentificationNecessaire 1");
}

TEST_F(AuthentificationServeur, TheFirstSuperadministratorIsCreatedAfterTheAutomaticLoginOrTheConsoleLocks) {
  const std::filesystem::path comptes = FDossier.Chemin() / "comptes.json";
  EcrireComptes(comptes, false);
  // The last argument asks the entity for the creation of a superadministrator; the peer itself is
  // started as in the automatic login test.
  Demarrer({"--comptes", comptes.string(), "--cle-auto", kCleAuto}, true);
  EcrireCleAutoConsole();

  // Cancelled: the console locks and the unlock fails.
  EXPECT_FALSE(FServeur->Deverrouiller());
  ASSERT_EQ(FFormulaire->FTitres, std::vector<String>{u"Création d'un superadministrateur"});
  EXPECT_EQ(FFormulaire->FExplication,
            u"La mise en service de la base nécessite la création d'au moins un superadministrateur qui aura tous "
            u"les droits sur la base et ses données.\r\nMerci de renseigner tous les champs ci-dessous afin de "
            u"créer le premier superadministrateur.");
  EXPECT_EQ(FFormulaire->FTailleMin, 10);
  // The automatic login succeeded, but there is no "memo": memorisation comes only once the whole
  // unlock is complete, and the cancelled form stopped it.
  EXPECT_EQ(FAbonne->FJournal, "reussite::1001;");
  EXPECT_EQ(FVerrou->FJournal, "appliquer:1;");
  EXPECT_TRUE(FServeur->EstVerrouille());

  // Filled: the peer adds the account and the console logs in again with it.
  FAbonne->FJournal.clear();
  FVerrou->FJournal.clear();
  FFormulaire->FRemplir = true;
  EXPECT_TRUE(FServeur->Deverrouiller());
  EXPECT_EQ(LignePair("auth CreerPremierSuperAdministrateur"), "auth CreerPremierSuperAdministrateur");
  // Two successes in one unlock: the automatic one with an empty login as user 1001, then the new
  // account as 1002. Only the second login is memorised.
  EXPECT_EQ(FAbonne->FJournal, "reussite::1001;reussite:Claire.Martin:1002;memo:Claire.Martin;");
  EXPECT_EQ(FVerrou->FJournal, "console:0;");
  EXPECT_FALSE(FServeur->EstVerrouille());

  // Re-authentication with nothing memorised only locks the console.
  FVerrou->FJournal.clear();
  TypeJetonLogin jeton;
  uint32_t ident = 0;
  FServeur->ReAuthentifier(jeton, ident, true);
  EXPECT_EQ(FVerrou->FJournal, "appliquer:1;");

  // The login the next dialog proposes.
  EXPECT_EQ(FServeur->DernierLogin().ValeurEnClair(), u"Claire.Martin");
}

// ---- The services' descriptions, as both sides send and expect them.

// The authentication calls run before the channel has a key 1 (key 2), outside any session, and
// so may the logout, told at each connection; the users service's run once logged in (key 1). A
// description that lacks these options, such as the bare one of the interface, is set aside by the
// side that receives it.
template <class I>
void VerifierDescriptionAS(uint32_t AOptions) {
  // Adds the interface's name to any failure below, since the same function serves three of them.
  SCOPED_TRACE(UTF8Encode(I::Invocable::Declaration().Nom));
  const Ref<IInfoServiceInvocable> description = DescriptionServiceASAuthentification<I>();
  // The loop starts at index 3 and leaves the first three methods out. Requiring more than three
  // makes sure that it checks at least one.
  ASSERT_GT(description->GetNombreMethodes(), 3);
  for (int32_t i = 3; i < description->GetNombreMethodes(); ++i)
    EXPECT_EQ(description->GetMethode(i)->AutorisationsSpeciales, AOptions)
        << UTF8Encode(description->GetMethode(i)->Nom);
  // The pair shows that the acceptance comes from the options: the full description passes the
  // receiver's check, while the bare one of the same interface is rejected.
  EXPECT_NO_THROW(VerifierOptionsRecues(*description));
  EXPECT_THROW(VerifierOptionsRecues(*InfoServiceInvocable<I>()), Exception);
}

TEST(DescriptionsServicesAS, EachMethodCarriesTheOptionsThePeerExpects) {
  // The synchronous and asynchronous authentication interfaces must carry the same options. The
  // users service's value differs from theirs by one bit, 0x808100 - 0x808000 = 0x100.
  VerifierDescriptionAS<IServiceASAuthentification>(0x808100);
  VerifierDescriptionAS<IServiceASAuthentificationAsync>(0x808100);
  VerifierDescriptionAS<IServiceASGestionUtilisateurs>(0x808000);
}

// ---- The server's deciphered answer.

TEST(ReponseAuthentificationAS, TheBytesGiveTheUserTheCreationFlagAndTheKeyOrNothing) {
  // One row per answer. A valid one has at least five bytes: four for the user, lowest first, and
  // one for the flag; whatever follows is the key, possibly nothing. The last row has 0x02 as its
  // flag and still expects true, so the flag is not compared with 1.
  struct Cas {
    std::vector<uint8_t> Octets;
    bool Valide;
    uint32_t Ident;
    bool Creation;
    TBytes Secret;
  };
  const Cas cas[] = {
      {{}, false, 0, false, {}},
      {{1, 2, 3, 4}, false, 0, false, {}},
      {{1, 2, 3, 4, 0}, true, 0x04030201, false, {}},
      {{0x01, 0x02, 0x03, 0x04, 0x01, 0xAA, 0xBB, 0xCC}, true, 0x04030201, true, {0xAA, 0xBB, 0xCC}},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00}, true, 0xFFFFFFFF, true, {0x00}},
  };
  for (const Cas& c : cas) {
    TypeReponseAuthentificationASUtilisateur reponse;
    // Filled beforehand with values that no row expects. A refused answer must therefore reset the
    // user to 0 and empty the key, not merely leave them alone.
    reponse.IdentUtilisateur = 77;
    reponse.SecretChiffrement = {9};
    EXPECT_EQ(LireReponseAuthentificationAS(TBytes(c.Octets.begin(), c.Octets.end()), reponse), c.Valide);
    EXPECT_EQ(reponse.IdentUtilisateur, c.Ident);
    EXPECT_EQ(reponse.NecessiteCreationSuperAdministrateur, c.Creation);
    EXPECT_EQ(reponse.SecretChiffrement, c.Secret);
  }
}

}  // namespace
}  // namespace orv
