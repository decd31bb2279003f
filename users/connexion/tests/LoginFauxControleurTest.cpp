// End to end over TCP: the console logs in to the fake network controller, started as a separate
// process behind the relay (protocole17.py), loads its users base and fills the session's rights.
// The controller holds the accounts of a JSON file the test writes and answers the download with
// the transfer stream of the independent generator; connexion.py checks the relay's log on its own
// (the login fingerprint, the challenge answer, the channel keys). Key 1 of the channel is first a
// shared key given to both ends, then the account's secret once the authentication answer has gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/tcp/GestionIncompatibiliteAvecVieuxServeur.h"
#include "comm/tcp/ServiceCommClientServeur.h"
#include "foundation/logging/TraceSimple.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/rtl/Json.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/AttendreException.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "users/connexion/DroitsUTI.h"
#include "users/connexion/InstanciateurBaseUTIOVClient.h"
#include "users/connexion/ManagerGestionnairesLoginClient.h"
#include "users/connexion/SessionsAdministrativesUTI.h"
#include "users/connexion/tests/ServeurLoginEssai.h"
#include "users/evenements/ArticlesInitiauxUTI.h"
#include "users/gestion/GestionBaseUtilisateurs.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/sessions/GestionSessionsUtilisateurs.h"
#include "users/sessions/tests/SessionsEssais.h"
#include "users/stockage/tests/essai/InstanciateurBaseUTIEssai.h"
#include "users/stockage/tests/essai/NetBaseUTIEssai.h"

namespace orv {
namespace {

constexpr uint32_t kRolesConsoleLoginTcp = 0x400;
// A key 1 given to both ends by hand, for the one test that must reach the controller before any
// login (without it the console cannot even send a call that needs key 1).
constexpr char kCle1PartageeHex[] = "636c6520696e697469616c65";
const TBytes kCle1Partagee{'c', 'l', 'e', ' ', 'i', 'n', 'i', 't', 'i', 'a', 'l', 'e'};
// The account's channel secret.
constexpr char kSecretLoginTcpHex[] = "5345435245542d4a442d3432";
const TBytes kSecretLoginTcp{'S', 'E', 'C', 'R', 'E', 'T', '-', 'J', 'D', '-', '4', '2'};
constexpr uint32_t kIdentCompteLoginTcp = 1001;
constexpr StringView kAleaLoginTcp = u"{2B7E1516-28AE-D2A6-ABF7-158809CF4F3C}";

// The password fingerprint a server stores: upper-case hexadecimal of SHA-256(salt + password),
// the password normalised first when ANormalise.
std::string EmpreinteMotDePasseLoginTcp(StringView AMotDePasse, bool ANormalise) {
  const TypeMotDePasseOffusque empreinte = CalculerEmpreinteMotDePasse(
      TypeMotDePasseOffusque::Create(AMotDePasse), TypeMotDePasseOffusque::Create(kAleaLoginTcp), ANormalise);
  return UTF8Encode(empreinte.ValeurEnClair());
}

// One account of the controller's file: "Jean.Dupont", super administrator 1001 of the generated base.
struct TCompteLoginTcp {
  StringView MotDePasse = u"Secret!42";
  uint32_t ComparaisonLogin = 20;
  uint32_t ComparaisonMotDePasse = 0;
  uint8_t Resultat = RRL_LoginOk;
  std::vector<int> Actions;
};

// The login's account-security step: records what it is asked and answers AReponse.
class TIHMSecurisationLoginTcp : public TObjetInterfacable, public IGestionIHMSecurisationCompte {
  ORV_CLASSE(TIHMSecurisationLoginTcp, TObjetInterfacable, IGestionIHMSecurisationCompte)
public:
  explicit TIHMSecurisationLoginTcp(int32_t AReponse) : TObjetInterfacable(true), FReponse(AReponse) {}
  int32_t TraiterSecurisationCompte(TypeInfosIHMSecurisationCompte&) override {
    ++Appels;
    return FReponse;
  }
  int Appels = 0;

private:
  int32_t FReponse;
};

// The console's client instanciator over the tests' cipher (the generated base's secret block is
// the tests' secret manager's); the base is not connected to an administered server.
class TInstanciateurBaseLoginTcp : public TInstanciateurBaseUTIOVClient {
  ORV_CLASSE(TInstanciateurBaseLoginTcp, TInstanciateurBaseUTIOVClient)
public:
  using TInstanciateurBaseUTIOVClient::TInstanciateurBaseUTIOVClient;
  Ref<IListeNetFormatterClass> GetListeNetFormatterClass() override { return test::ListeFormatsUTIEssai(); }
  void ConnecterBase(TNetBase&) override {}
};

// What the login events told: the result of each answer.
struct TEcouteurLoginTcp {
  void SurReponse(uint8_t, uint32_t, TypeStatutConnexion, TypeStatutConnexion, bool, TypeResultatReponseLogin AResultat,
                  const String&) {
    Resultats.push_back(AResultat);
  }
  std::vector<int> Resultats;
};

class LoginFauxControleur : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(test::CommandeDisponible("/usr/bin/python3"));
    ASSERT_EQ(test::Executer({"/usr/bin/python3",
                              test::CheminDonneesEssai("/stockage/tests/fixtures/generer_stockage_uti.py"), "flux",
                              (FDossier / "utilisateurs_100.bin").string(), (FDossier / "manifeste.json").string()}),
              0);
    FManifeste = ParserJSON(FDossier.Lire("manifeste.json"));
    ASSERT_TRUE(FManifeste);
  }

  void TearDown() override {
    if (FManager) FManager->Vider();
    FManager = nullptr;
    FGestionnaire = nullptr;
    if (FSessions) FSessions->Arreter();
    FSessions = nullptr;
    FBase = nullptr;
    if (FConsole) FConsole->Fermer();
    FConsole = nullptr;
    FControleur = nullptr;
    FClient = nullptr;
    for (auto* processus : {FRelais.get(), FPair.get()})
      if (processus) processus->Arreter();
  }

  bool Tourner(const std::function<bool()>& AFin, uint64_t ALimiteMs = 5000) {
    const uint64_t limite = HorlogeMonotoneMs() + ALimiteMs;
    const auto minuterie = FBoucle.AjouterMinuterie(
        10, [] {}, true);
    FBoucle.ExecuterJusqua([&] { return AFin() || HorlogeMonotoneMs() > limite; });
    FBoucle.SupprimerMinuterie(minuterie);
    return AFin();
  }

  void EcrireComptes(const TCompteLoginTcp& ACompte, bool ARefuser, bool ARetenirBase) {
    nlohmann::json compte = {
        {"login", "Jean.Dupont"},
        {"alea", UTF8Encode(kAleaLoginTcp)},
        {"empreinte_mot_de_passe", EmpreinteMotDePasseLoginTcp(ACompte.MotDePasse, ACompte.ComparaisonMotDePasse != 0)},
        {"comparaison_login", ACompte.ComparaisonLogin},
        {"comparaison_mot_de_passe", ACompte.ComparaisonMotDePasse},
        {"genre", 0},
        {"ident", kIdentCompteLoginTcp},
        {"secret", kSecretLoginTcpHex},
        {"resultat", ACompte.Resultat},
        {"actions", ACompte.Actions}};
    std::ofstream(FDossier / "comptes.json")
        << nlohmann::json{{"refuser", ARefuser}, {"retenir_base", ARetenirBase}, {"comptes", {compte}}}.dump();
  }

  // Starts the controller and the relay, connects the console to the relay (the channel has only
  // its built-in key 2 until the login gives it the account's, as a console's has, unless
  // ACle1Partagee) and builds the login, the users-base manager and the sessions manager.
  void Connecter(const TCompteLoginTcp& ACompte = {}, bool ARefuser = false,
                 Ref<IGestionIHMSecurisationCompte> AIHM = nullptr, bool ARetenirBase = false,
                 bool ACle1Partagee = false) {
    // A case of a table starts on a fresh relay log.
    std::filesystem::remove(FDossier / "relais.jsonl");
    EcrireComptes(ACompte, ARefuser, ARetenirBase);
    const int portPair = test::PortTcpLibre();
    ASSERT_GT(portPair, 0);
    std::vector<std::string> argumentsPair{test::ProgrammeFauxControleur(),
                                           "--port",
                                           std::to_string(portPair),
                                           "--comptes",
                                           (FDossier / "comptes.json").string(),
                                           "--base",
                                           (FDossier / "utilisateurs_100.bin").string()};
    if (ACle1Partagee) argumentsPair.insert(argumentsPair.end(), {"--cle1", kCle1PartageeHex});
    FPair = std::make_unique<test::ProcessusExterne>(std::move(argumentsPair));
    ASSERT_TRUE(FPair->Demarre());
    // Bounded, but generous: a sanitized peer starts slowly on a loaded machine.
    ASSERT_EQ(FPair->LireLigne(30000), "pret");
    const int portRelais = test::PortTcpLibre();
    ASSERT_GT(portRelais, 0);
    std::vector<std::string> argumentsRelais{"/usr/bin/python3",
                                             test::ScriptProtocole17(),
                                             "relais",
                                             "--ecoute",
                                             "tcp:" + std::to_string(portRelais),
                                             "--vers",
                                             "tcp:" + std::to_string(portPair),
                                             "--journal",
                                             (FDossier / "relais.jsonl").string(),
                                             "--materiel-connexion",
                                             kSecretLoginTcpHex};
    if (ACle1Partagee) argumentsRelais.insert(argumentsRelais.end(), {"--materiel", kCle1PartageeHex});
    FRelais = std::make_unique<test::ProcessusExterne>(std::move(argumentsRelais));
    ASSERT_TRUE(FRelais->Demarre());
    ASSERT_EQ(FRelais->LireLigne(5000), "pret");

    const Ref<IAttente> attente(Creer<TAttenteApplicationVcl>(true, FBoucle).get());
    const auto fabrique =
        Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientServicesCommunication, attente, nullptr);
    FInformation =
        Creer<test::TInformationApplicationEssai>(true, TypeVersion{2026, 4, 6, 0}, PKB_OV, GAI_AdminControleur);
    const Ref<IGestionIncompatibiliteAvecVieuxServeur> gestion(
        Creer<TGestionIncompatibiliteAvecVieuxServeur>(true, GAI_Controleur, FInformation, nullptr));
    FClient = Creer<TKbClient>(FBoucle, FInformation, nullptr, gestion);
    const Ref<TConnecteurVclCS> connecteur =
        Creer<TConnecteurVclCS>(Ref<ICommuniquantReseau>(FClient.get()), attente,
                                Ref<IInterface>(static_cast<IFabriqueInvocateursInterlocuteurs*>(fabrique.get())));
    // The console is also the target of the base's modification commands.
    FConsole = Creer<TInterlocuteurServiceCommunication>(
        kRolesConsoleLoginTcp | cRoleCibleCommandesModification,
        Ref<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(connecteur.get())), nullptr, false);
    TModuleClientVclComm::CreerGestionClient(Ref<IConnecteurSockets>(connecteur.get()))
        ->DefinirServeur(u"127.0.0.1", static_cast<uint16_t>(portRelais));
    ASSERT_TRUE(Tourner([&] {
      FControleur = TrouverInterlocuteurParRole(FConsole->Moi(), cRoleInterlocuteurLogin);
      return FControleur != nullptr;
    })) << "the controller's declaration never came";
    if (ACle1Partagee) {
      ChiffrerCanal(FControleur, kCle1Partagee);
      bool cle = false;
      ASSERT_TRUE(Tourner([&] { return cle || (cle = FPair->LireLigne(1) == "cle"); }))
          << "the controller never keyed its end";
    }
    FControleur->PreparerProxies(nullptr);

    const Ref<IFournisseurInterlocuteur> fournisseur(Creer<TFournisseurInterlocuteur>(FConsole->Moi()).get());
    // The base tells the sessions once it is loaded: their fillers then put the rights in.
    const Ref<INotifieurEventImpactantSession> impacts(Creer<TNotifieurEventImpactantSession>());
    TypeExtensionsBaseAvecSession extensions;
    extensions.FNotifieurEventImpactantSession = impacts;
    Ref<IInstanciateurBase> instanciateur(
        Creer<TInstanciateurBaseLoginTcp>(true, extensions, uint8_t{0}, uint8_t{0}, fournisseur,
                                          static_cast<int32_t>(cRoleInterlocuteurLogin),
                                          [](TBaseXi& ABaseXi, TNetBase&) { test::ChiffrerUnitesUTIEssai(ABaseXi); })
            .get());
    FBase = Creer<TGestionBaseUtilisateurs>(FInformation, std::move(instanciateur), nullptr, nullptr, nullptr, u"",
                                            uint8_t{0});
    FSessions = Creer<TGestionSessionsUtilisateurs>(
        FInformation, FSessionCourante, Ref<INotifieurChangementSession>(Creer<TNotifieurChangementSession>()), impacts,
        0, nullptr, FDossierTracesSessions);
    const Ref<IGestionBaseUtilisateurs> gestionBase(FBase.get());
    FSessions->AjouterInstanciateurQui(Ref<IInstanciateurQui>(Creer<TInstanciateurQuiAdministratifASUTI>(gestionBase)));
    FSessions->AjouterRemplisseur(
        Ref<IRemplisseurSessionUtilisateur>(Creer<TRemplisseurSessionAdministratifASUTIOV>(gestionBase)));
    FGestionnaire = Creer<TGestionnaireLoginClientKerbel>(
        nullptr, FInformation, Ref<IGestionNetBaseUtilisateurs>(FBase.get()), nullptr, fournisseur,
        Ref<IGestionSessionsUtilisateurs>(FSessions.get()), std::move(AIHM),
        Ref<IActionComplexiteMotDePasseSaisi>(FComplexite.get()), false, FTraceurLogin);
    FManager = Creer<TManagerGestionnairesLoginClient>(FTraceurLogin);
    FManager->EnregistrerGestionnaire(IInfosLoginKerbel::IID, Ref<IGestionnaireLoginClient>(FGestionnaire));
    FManager->GetGestionEvenements()
        ->GetGestionnaireInvocateurs()
        ->GetInvocateurEvenement<TEvenementReponseLoginClient>()
        .Ajouter(PtrMethodeDe<&TEcouteurLoginTcp::SurReponse>(&FEcouteur), false);
  }

  Ref<ISessionUtilisateur> SessionCourante() {
    return Interroger<IGestionSessionCourante>(FSessionCourante)->GetSessionCourante();
  }

  static Ref<IInfosLogin> Infos(StringView AMotDePasse, StringView ALogin = u"Jean.Dupont") {
    return Ref<IInfosLogin>(Creer<TInfosLoginKerbel>(
        String(), GBD_BasePubliee, String(), TypeLoginOffusque::Create(ALogin),
        TypeMotDePasseOffusque::Create(AMotDePasse), ML_ModeAdministratif, ML_Standard, DemandeModif, DJ_Non));
  }

  // The login, run on the loop as the console runs it.
  TypeResultatReponseLogin SeLoguer(StringView AMotDePasse, StringView ALogin = u"Jean.Dupont") {
    return FManager->SeLoguer(Infos(AMotDePasse, ALogin));
  }

  // The login when it goes on to the download: nothing while the download's end-of-build callback
  // cannot be written as a remote-call parameter (the console's callback object has no class
  // description), the case then skipped by the caller.
  // connexion.py's lines on the relay's log (its last line is its verdict on the differences).
  std::vector<std::string> Verification(int& ACode) {
    std::string sortie;
    ACode = test::Executer({"/usr/bin/python3", test::ScriptConnexion(), "--journal",
                            (FDossier / "relais.jsonl").string(), "--comptes", (FDossier / "comptes.json").string()},
                           &sortie);
    std::vector<std::string> lignes;
    for (size_t debut = 0; debut < sortie.size();) {
      const size_t fin = std::min(sortie.find('\n', debut), sortie.size());
      lignes.push_back(sortie.substr(debut, fin - debut));
      debut = fin + 1;
    }
    return lignes;
  }

  // The login calls the relay saw, as connexion.py names them.
  std::string Appels() {
    int code = 0;
    for (const std::string& ligne : Verification(code))
      if (ligne.starts_with("appels ")) return ligne.substr(7);
    return {};
  }

  // Waits (bounded) for the peer's line "login <AMethode>", the other lines skipped.
  bool PairAppele(const std::string& AMethode) {
    bool vu = false;
    Tourner([&] { return vu || (vu = FPair->LireLigne(1) == "login " + AMethode); }, 2000);
    return vu;
  }

  test::DossierTemporaire FDossier;
  std::unique_ptr<TJSONValue> FManifeste;
  // Given, when set before Connecter, to the login (borrowed) and to the sessions manager.
  TCustomTraceur* FTraceurLogin = nullptr;
  Ref<IFournisseurDossierTraces> FDossierTracesSessions;
  TBoucleMessages FBoucle{&HorlogeMonotoneMs};
  std::unique_ptr<test::ProcessusExterne> FPair;
  std::unique_ptr<test::ProcessusExterne> FRelais;
  Ref<IInformationApplication> FInformation;
  Ref<TKbClient> FClient;
  Ref<TInterlocuteurServiceCommunication> FConsole;
  Ref<IInterlocuteur> FControleur;
  Ref<TGestionBaseUtilisateurs> FBase;
  Ref<IAccesseurLectureSessionCourante> FSessionCourante = CreerGestionSessionCourante();
  Ref<TGestionSessionsUtilisateurs> FSessions;
  Ref<test::TActionComplexiteEssai> FComplexite = Creer<test::TActionComplexiteEssai>();
  Ref<TGestionnaireLoginClientKerbel> FGestionnaire;
  Ref<TManagerGestionnairesLoginClient> FManager;
  TEcouteurLoginTcp FEcouteur;
};

// The main road: the calls in order, the fingerprint and the challenge answer as the independent
// checker recomputes them, the keys of every block; the session and its rights; the base of the
// stream.
TEST_F(LoginFauxControleur, ConnexionChargementEtDroits) {
  ASSERT_NO_FATAL_FAILURE(Connecter());
  const TypeResultatReponseLogin resultat = SeLoguer(u"Secret!42");

  int code = 0;
  const std::vector<std::string> verification = Verification(code);
  EXPECT_EQ(code, 0) << testing::PrintToString(verification);
  for (const char* ligne :
       {"empreinte 30D671F55A5C3CAB6BB374DD9C8DA12960758A2A55B16B6AE98E7B58EAC000D1", "defi ok", "cles ok"})
    EXPECT_NE(std::find(verification.begin(), verification.end(), ligne), verification.end()) << ligne;
  ASSERT_EQ(resultat, RRL_LoginOk);
  EXPECT_EQ(verification,
            (std::vector<std::string>{"appels InitialiserLogin IdentifierUtilisateur AuthentifierUtilisateur SeLoguer "
                                      "RecupererBaseUtilisateurs",
                                      "empreinte 30D671F55A5C3CAB6BB374DD9C8DA12960758A2A55B16B6AE98E7B58EAC000D1",
                                      "defi ok", "cles ok"}));

  const Ref<ISessionUtilisateur> session = SessionCourante();
  ASSERT_TRUE(session);
  for (const Guid& droit : {IDroitGestionServeur::IID, IDroitGestionSecuriteUTI::IID, IDroitsAdministrationMetier::IID,
                            IDroitHebergement::IID, IDroitAdministrationServeur::IID})
    EXPECT_TRUE(session->ConnaitExtension(droit)) << UTF8Encode(droit.ToString());

  TBaseXiUTI* base = FBase->GetBaseXiUTI();
  ASSERT_NE(base, nullptr);
  auto* utilisateurs = base->GetTable<TXiUtilisateur>();
  EXPECT_EQ(static_cast<int>(utilisateurs->GetNumeros().size()), FManifeste->at("utilisateurs").get<int>());
  for (const TJSONValue& choisi : FManifeste->at("choisis")) {
    TypeUtilisateur u;
    ASSERT_TRUE(utilisateurs->LireArticle(utilisateurs->NumeroDIdent(choisi.at("ident").get<uint32_t>()), &u));
    EXPECT_EQ(UTF8Encode(u.Nom + u" " + u.Prenom),
              choisi.at("nom").get<std::string>() + " " + choisi.at("prenom").get<std::string>());
  }
  auto* serveurs = base->GetTable<TXiServeurDonnees>();
  for (const TJSONValue& attendu : FManifeste->at("serveurs")) {
    TypeServeurDonnees serveur;
    ASSERT_TRUE(serveurs->LireArticle(serveurs->NumeroDIdent(attendu.at("ident").get<uint32_t>()), &serveur));
    EXPECT_EQ(int(serveur.Etat), attendu.at("etat").get<int>());
  }
}

// A channel that only has its built-in key 2, as a console's has when it reaches a controller: the
// calls before the authentication answer travel under key 2, every block after it under the
// account's key, and the login goes through to the base.
TEST_F(LoginFauxControleur, ConnexionSansCle1Initiale) {
  ASSERT_NO_FATAL_FAILURE(Connecter());
  ASSERT_EQ(SeLoguer(u"Secret!42"), RRL_LoginOk);
  EXPECT_TRUE(SessionCourante());
  EXPECT_FALSE(FBase->GetBaseXiUTI()->GetTable<TXiUtilisateur>()->GetNumeros().empty());

  int code = 0;
  const std::vector<std::string> verification = Verification(code);
  EXPECT_EQ(code, 0) << testing::PrintToString(verification);
  EXPECT_EQ(verification,
            (std::vector<std::string>{"appels InitialiserLogin IdentifierUtilisateur AuthentifierUtilisateur SeLoguer "
                                      "RecupererBaseUtilisateurs",
                                      "empreinte 30D671F55A5C3CAB6BB374DD9C8DA12960758A2A55B16B6AE98E7B58EAC000D1",
                                      "defi ok", "cles ok"}));
  // The three calls before the key, as the relay read them: bit 0x100 and key 2.
  std::vector<std::string> avantCle;
  std::ifstream journal(FDossier / "relais.jsonl");
  for (std::string texte; std::getline(journal, texte);) {
    const nlohmann::json ligne = nlohmann::json::parse(texte, nullptr, false);
    if (!ligne.is_object() || ligne.value("sens", "") != "console->pair" || !ligne.contains("service")) continue;
    const int methode = ligne.value("methode", 0);
    const std::string service = ligne.value("service", "");
    // InitialiserLogin is the first method of either login service; the two others are the console
    // variant's own.
    const bool kerbel = service == "1B189EDD-5E3E-44F3-9E18-38B7A2B19703";
    if ((methode == 3 && (kerbel || service == "76EAF93E-44F5-4D38-8948-6763078ADFEF")) ||
        (kerbel && (methode == 6 || methode == 7))) {
      const uint32_t w = static_cast<uint32_t>(std::stoul(ligne.value("w", "0"), nullptr, 16));
      avantCle.push_back(std::to_string(methode) + (w & 0x100 ? " 0x100 " : " sans 0x100 ") + ligne.value("cle", ""));
    }
  }
  EXPECT_EQ(avantCle, (std::vector<std::string>{"3 0x100 2", "6 0x100 2", "7 0x100 2"}));
}

// Failing logins: a wrong password and an unknown login end at the challenge (no SeLoguer); a
// server result goes to the event and opens no session, reloads nothing.
TEST_F(LoginFauxControleur, ConnexionsRefusees) {
  struct Cas {
    const char* Nom;
    StringView MotDePasse;
    StringView Login;
    uint8_t ResultatServeur;
    TypeResultatReponseLogin Attendu;
    const char* Appels;
  };
  const Cas cas[] = {
      {"mot de passe", u"Secret!43", u"Jean.Dupont", RRL_LoginOk, RRL_MotDePasseIncorrect,
       "InitialiserLogin IdentifierUtilisateur AuthentifierUtilisateur"},
      {"login inconnu", u"Secret!42", u"Paul.Martin", RRL_LoginOk, RRL_MotDePasseIncorrect,
       "InitialiserLogin IdentifierUtilisateur AuthentifierUtilisateur"},
      {"desactive", u"Secret!42", u"Jean.Dupont", RRL_UtilisateurDesactive, RRL_UtilisateurDesactive,
       "InitialiserLogin IdentifierUtilisateur AuthentifierUtilisateur SeLoguer"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TearDown();
    FEcouteur.Resultats.clear();
    TCompteLoginTcp compte;
    compte.Resultat = c.ResultatServeur;
    ASSERT_NO_FATAL_FAILURE(Connecter(compte));
    EXPECT_EQ(SeLoguer(c.MotDePasse, c.Login), c.Attendu);
    EXPECT_EQ(FEcouteur.Resultats, std::vector<int>{c.Attendu});
    EXPECT_EQ(Appels(), c.Appels);
    EXPECT_FALSE(SessionCourante());
    EXPECT_EQ(FBase->GetBaseXiUTI() ? FBase->GetBaseXiUTI()->GetTable<TXiUtilisateur>()->GetNumeros().size() : 0u, 0u);
  }
}

// The users base holds every user's salt and fingerprint: the controller hands it only after a
// successful login. Before any login and after a refused one, the download is refused with the
// controller's error and no base is left loaded.
TEST_F(LoginFauxControleur, BaseRefuseeSansLogin) {
  // Without a login the console's channel has no key 1 and sends nothing: the key is shared by
  // hand so that the download reaches the controller, which must refuse it.
  ASSERT_NO_FATAL_FAILURE(Connecter({}, false, nullptr, false, true));
  const auto refusee = [&](const char* AQuand) {
    SCOPED_TRACE(AQuand);
    test::AttendreException<Exception>([&] { FGestionnaire->RechargerBaseUtilisateurs(); },
                                       u"Utilisateur non authentifié");
    TBaseXiUTI* base = FBase->GetBaseXiUTI();
    EXPECT_TRUE(base == nullptr || base->GetTable<TXiUtilisateur>()->GetNumeros().empty());
  };
  refusee("avant le login");
  EXPECT_EQ(SeLoguer(u"Secret!43"), RRL_MotDePasseIncorrect);
  refusee("après un login refusé");
  ASSERT_EQ(SeLoguer(u"Secret!42"), RRL_LoginOk);
  EXPECT_FALSE(FBase->GetBaseXiUTI()->GetTable<TXiUtilisateur>()->GetNumeros().empty());
}

// A login traced at every level (the login's tracer, the sessions' trace, the named traces of the
// services, the server states and the initial articles, the link's frames) and the errors met on the
// way (a download before the login, a relogin, an account refused for now): none of their texts holds
// the clear password, its fingerprint or its salt, in any form a trace could write them.
TEST_F(LoginFauxControleur, AucunSecretDansLesTracesNiLesErreurs) {
  struct TRestaurationOption {
    bool Valeur = OptionsCommunProduits().TracesSessionsUtilisateurs;
    ~TRestaurationOption() { OptionsCommunProduits().TracesSessionsUtilisateurs = Valeur; }
  } restauration;
  OptionsCommunProduits().TracesSessionsUtilisateurs = true;
  std::filesystem::create_directories(FDossier / "traces");
  auto traceurLogin = CreerPossede<TCustomTraceur>(FDossier.Sous("traces/login.traces"));
  std::vector<std::unique_ptr<TTraceSimple>> traces;
  for (StringView nom :
       {kNomTraceServicesInvocables, kNomTraceEtatsServeur, cNomTraceArticlesInitiauxUTI, StringView(u"Trames")}) {
    traces.push_back(
        CreerPossede<TTraceSimple>(nom, FDossier.Sous("traces/" + UTF8Encode(nom) + ".traces"), true, 3, true));
    traces.back()->Activer(3);
  }
  FTraceurLogin = traceurLogin.get();
  FDossierTracesSessions =
      Ref<IFournisseurDossierTraces>(Creer<test::TFournisseurDossierSessionsEssai>(FDossier.Sous("traces/sessions")));

  std::vector<std::string> erreurs;
  const auto noterErreur = [&](const std::function<void()>& AAppel) {
    try {
      AAppel();
      erreurs.push_back("aucune erreur");
    } catch (const std::exception& e) {
      erreurs.push_back(e.what());
    }
  };
  ASSERT_NO_FATAL_FAILURE(Connecter());
  FClient->GetModule().SetTraceFormatEchanges(traces.back().get());
  noterErreur([&] { FGestionnaire->RechargerBaseUtilisateurs(); });
  EXPECT_EQ(SeLoguer(u"Secret!43"), RRL_MotDePasseIncorrect);
  ASSERT_EQ(SeLoguer(u"Secret!42"), RRL_LoginOk);
  FManager->SeDeloguer();
  noterErreur([&] { FManager->SeReloguer(); });
  TearDown();
  ASSERT_NO_FATAL_FAILURE(Connecter({}, true));
  FClient->GetModule().SetTraceFormatEchanges(traces.back().get());
  noterErreur([&] { SeLoguer(u"Secret!42"); });
  TearDown();
  FTraceurLogin = nullptr;
  traceurLogin.reset();
  traces.clear();
  EXPECT_EQ(erreurs.size(), 3u);
  for (const std::string& erreur : erreurs) EXPECT_NE(erreur, "aucune erreur");

  std::vector<std::pair<std::string, std::string>> textes;
  for (const auto& entree : std::filesystem::recursive_directory_iterator(FDossier / "traces"))
    if (entree.is_regular_file())
      textes.emplace_back(
          entree.path().filename().string(),
          std::string(std::istreambuf_iterator<char>(std::ifstream(entree.path(), std::ios::binary).rdbuf()),
                      std::istreambuf_iterator<char>()));
  for (size_t i = 0; i < erreurs.size(); ++i) textes.emplace_back("erreur " + std::to_string(i), erreurs[i]);
  // The traces were written: the login's, the sessions' and the link's.
  const auto texteDe = [&](const std::string& ANom) {
    for (const auto& [nom, texte] : textes)
      if (nom == ANom) return texte;
    return std::string();
  };
  EXPECT_NE(texteDe("login.traces").find("SeLoguer () : AInfosLogin"), std::string::npos);
  EXPECT_FALSE(texteDe("Trames.traces").empty());
  EXPECT_GE(textes.size(), 6u);

  // Each secret as text, in UTF-16, in hexadecimal (both cases) of its UTF-8 bytes.
  const std::string empreinte = EmpreinteMotDePasseLoginTcp(u"Secret!42", false);
  const String alea(kAleaLoginTcp);
  const std::vector<String> secrets{u"Secret!42", UTF8ToString(empreinte), alea, alea.substr(1, 36)};
  std::vector<std::pair<std::string, std::string>> formes;
  for (const String& secret : secrets) {
    const std::string utf8 = UTF8Encode(secret);
    std::string utf16, hexa;
    for (const char16_t c : secret) {
      utf16 += static_cast<char>(c & 0xFF);
      utf16 += static_cast<char>(c >> 8);
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const unsigned char o : utf8) {
      hexa += kHex[o >> 4];
      hexa += kHex[o & 0xF];
    }
    std::string hexaMinuscule = hexa;
    std::transform(hexaMinuscule.begin(), hexaMinuscule.end(), hexaMinuscule.begin(), ::tolower);
    std::string minuscule = utf8;
    std::transform(minuscule.begin(), minuscule.end(), minuscule.begin(), ::tolower);
    for (std::string forme : {utf8, minuscule, utf16, hexa, hexaMinuscule}) formes.emplace_back(utf8, forme);
  }
  for (const auto& [nom, texte] : textes)
    for (const auto& [secret, forme] : formes)
      EXPECT_EQ(texte.find(forme), std::string::npos) << nom << " holds " << secret;
}

// An account the server refuses for now: the text of the refusal, no event.
TEST_F(LoginFauxControleur, AuthentificationTemporairementRefusee) {
  ASSERT_NO_FATAL_FAILURE(Connecter({}, true));
  test::AttendreException<Exception>(
      [&] { SeLoguer(u"Secret!42"); },
      u"Vous n'êtes temporairement plus autorisé à vous authentifier, veuillez réessayer plus tard.");
  EXPECT_TRUE(FEcouteur.Resultats.empty());
}

// The password rules of the administrative staff's policy (12 characters, four kinds) are checked
// once the base is loaded.
TEST_F(LoginFauxControleur, ComplexiteDuMotDePasse) {
  const struct {
    StringView MotDePasse;
    int Appels;
  } cas[] = {{u"abc", 1}, {u"Secret!42Secret", 0}};
  for (const auto& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.MotDePasse));
    TearDown();
    FComplexite->Appels = 0;
    TCompteLoginTcp compte;
    compte.MotDePasse = c.MotDePasse;
    ASSERT_NO_FATAL_FAILURE(Connecter(compte));
    ASSERT_EQ(SeLoguer(c.MotDePasse), RRL_LoginOk);
    EXPECT_EQ(FComplexite->Appels, c.Appels);
  }
}

// Case and accents: an account compared without them accepts other spellings; an exact one
// refuses them.
TEST_F(LoginFauxControleur, CasseEtAccentsDuLogin) {
  const struct {
    uint32_t Options;
    StringView Login;
    TypeResultatReponseLogin Attendu;
  } cas[] = {{0, u"JEAN.DUPONT", RRL_MotDePasseIncorrect},
             {0, u"Jéan.Dupont", RRL_MotDePasseIncorrect},
             {20, u"JEAN.DUPONT", RRL_LoginOk},
             {20, u"Jéan.Dupont", RRL_LoginOk}};
  for (const auto& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Login) + " " + std::to_string(c.Options));
    TearDown();
    TCompteLoginTcp compte;
    compte.ComparaisonLogin = c.Options;
    ASSERT_NO_FATAL_FAILURE(Connecter(compte));
    EXPECT_EQ(SeLoguer(u"Secret!42", c.Login), c.Attendu);
  }
}

// The server asks the password's personalisation and the handler gives up: the session is closed
// at the server with the token obtained (the peer compares it), and no base is downloaded.
TEST_F(LoginFauxControleur, SecurisationAbandonnee) {
  TCompteLoginTcp compte;
  compte.Actions = {AIHMSC_PersonnalisationMotDePasse};
  const Ref<TIHMSecurisationLoginTcp> ihm = Creer<TIHMSecurisationLoginTcp>(1);
  ASSERT_NO_FATAL_FAILURE(Connecter(compte, false, Ref<IGestionIHMSecurisationCompte>(ihm.get())));
  EXPECT_NE(SeLoguer(u"Secret!42"), RRL_LoginOk);
  EXPECT_EQ(ihm->Appels, 1);
  EXPECT_EQ(Appels(), "InitialiserLogin IdentifierUtilisateur AuthentifierUtilisateur SeLoguer SeDeloguer");
  EXPECT_TRUE(PairAppele("SeDeloguer"));
  EXPECT_EQ(FPair->LireLigne(2000), "jeton ok");
}

// Logout: SeDeloguer reaches the peer with the session's token, and the channel leaves the
// account's key.
TEST_F(LoginFauxControleur, Deconnexion) {
  ASSERT_NO_FATAL_FAILURE(Connecter());
  ASSERT_EQ(SeLoguer(u"Secret!42"), RRL_LoginOk);
  FManager->SeDeloguer();
  EXPECT_TRUE(PairAppele("SeDeloguer"));
  EXPECT_EQ(FPair->LireLigne(2000), "jeton ok");
  int code = 0;
  const std::vector<std::string> verification = Verification(code);
  EXPECT_EQ(code, 0) << testing::PrintToString(verification);
  EXPECT_NE(std::find(verification.begin(), verification.end(), "cles ok"), verification.end());
}

// The peer killed while it builds the download (it holds the call until it is stopped): the login
// fails with the channel's error and no base is left half loaded.
TEST_F(LoginFauxControleur, PairArreteDuranteLeChargement) {
  ASSERT_NO_FATAL_FAILURE(Connecter({}, false, nullptr, true));
  const auto minuterie = FBoucle.AjouterMinuterie(
      10,
      [&] {
        if (FPair->LireLigne(0).starts_with("login RecupererBaseUtilisateurs ")) FPair->Arreter();
      },
      true);
  bool leve = false;
  try {
    SeLoguer(u"Secret!42");
  } catch (const Exception&) {
    leve = true;
  }
  FBoucle.SupprimerMinuterie(minuterie);
  EXPECT_TRUE(leve);
  TBaseXiUTI* base = FBase->GetBaseXiUTI();
  EXPECT_TRUE(base == nullptr || base->GetTable<TXiUtilisateur>()->GetNumeros().empty());
}

}  // namespace
}  // namespace orv
