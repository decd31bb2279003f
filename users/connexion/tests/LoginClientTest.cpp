/*
 * Drives the client side of a password login, from the manager down to a recording test server,
 * and checks every effect on the way back. The manager picks the registered handler by the
 * interface of the login information; the handler proves the password by a challenge, logs in,
 * keys the channel, opens the session, reloads the base and raises an event. The fixture shares
 * one server, one interlocutor and one listener among these steps, and Enregistrer has to run
 * before a login can succeed. The last test stands apart and checks how disconnection notices are
 * forwarded to two callbacks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "foundation/text/Hexa.h"
#include "tests/support/AttendreException.h"
#include "users/connexion/DeconnexionApplicatif.h"
#include "users/connexion/ManagerGestionnairesLoginClient.h"
#include "users/connexion/tests/ServeurLoginEssai.h"
#include "users/schema/TableUTI_Utilisateur.h"

namespace orv {
namespace {

using namespace test;

// An enumeration's ordinal, as the recorded calls write it.
template <class E>
int32_t OrdLoginClient(E AValeur) {
  return static_cast<int32_t>(AValeur);
}

// The test accounts and the worked example derive the password fingerprint from this same value,
// so the expected hexadecimal strings hold only while it stays unchanged.
constexpr StringView kAleaLoginClient = u"{00112233-4455-6677-8899-AABBCCDDEEFF}";
const TCompareOptions kSansCasNiAccentsLoginClient{coIgnoreCase, coIgnoreNonSpace};

// What the login events told.
struct TEcouteurLoginClient {
  // The expected strings follow this order: kind, ident, requested status, obtained status,
  // downgrade flag, result, then the message in brackets. An ident of 0x01020304 is therefore
  // written 16909060.
  void SurReponse(uint8_t AGenre, uint32_t AIdent, TypeStatutConnexion ADemande, TypeStatutConnexion AObtenu,
                  bool ARetrograde, TypeResultatReponseLogin AResultat, const String& AMessage) {
    Reponses.push_back(
        Format(u"%d %d %d %d %d %d [%s]", {AGenre, AIdent, OrdLoginClient(ADemande), OrdLoginClient(AObtenu),
                                           ARetrograde, OrdLoginClient(AResultat), AMessage}));
  }
  void SurAnnulation() { ++Annulations; }

  std::vector<String> Reponses;
  int Annulations = 0;
};

// Answers an account-security request with a fixed number and keeps the system label it was shown
// at each call, so a test can check both the reply's effect and what the user would have seen.
class TIHMSecurisationLoginClient : public TObjetInterfacable, public IGestionIHMSecurisationCompte {
  ORV_CLASSE(TIHMSecurisationLoginClient, TObjetInterfacable, IGestionIHMSecurisationCompte)
public:
  explicit TIHMSecurisationLoginClient(int32_t AReponse) : TObjetInterfacable(true), FReponse(AReponse) {}
  int32_t TraiterSecurisationCompte(TypeInfosIHMSecurisationCompte& AInfos) override {
    Libelles.push_back(AInfos.Infos.FLibelleSysteme.ValeurEnClair());
    return FReponse;
  }
  std::vector<String> Libelles;

private:
  int32_t FReponse;
};

// Wires a complete client around one in-memory server. A test first adjusts the server or the
// base, then calls Enregistrer, then logs in through Manager, and finally reads the recorded
// calls.
class LoginClient : public testing::Test {
protected:
  void SetUp() override {
    Serveur->Comptes.push_back(
        CompteLoginEssai(u"Jean.Dupont", kAleaLoginClient, u"Secret!42", {}, 3, 0x01020304, {0xA1, 0xB2, 0xC3}));
    Fournisseur->Interlocuteurs[cRoleInterlocuteurLogin] = Ref<IInterlocuteur>(Interlocuteur);
    // The id of this linked interlocutor is what the server should receive as the target of
    // modification commands.
    Interlocuteur->FRelies = {Ref<IInterlocuteur>(Creer<TInterlocuteurNeutreEssai>(cRoleCibleCommandesModification))};
    auto* invocateurs = Manager->GetGestionEvenements()->GetGestionnaireInvocateurs();
    // The handlers are bound to the address of Ecouteur, a plain member of the fixture, so they
    // must not be invoked once the fixture is gone.
    invocateurs->GetInvocateurEvenement<TEvenementReponseLoginClient>().Ajouter(
        PtrMethodeDe<&TEcouteurLoginClient::SurReponse>(&Ecouteur), false);
    invocateurs->GetInvocateurEvenement<TEvenementAnnulationLoginClient>().Ajouter(
        PtrMethodeDe<&TEcouteurLoginClient::SurAnnulation>(&Ecouteur), false);
  }
  // Runs before the members are destroyed, so the manager is emptied while the listener, the
  // sessions and the base it may reach still exist. Ecouteur is declared last and would otherwise
  // be the first to go.
  void TearDown() override {
    Manager->Vider();
    Interlocuteur->FRelies.clear();
  }

  // Builds the handler and registers it for password logins. It is left out of SetUp because the
  // interface, the complexity action and the sharing flag differ between tests; a second call in
  // the same test raises EListError.
  void Enregistrer(Ref<IGestionIHMSecurisationCompte> AIHM = nullptr,
                   Ref<IActionComplexiteMotDePasseSaisi> AAction = nullptr, bool APartager = false) {
    Gestionnaire = Creer<TGestionnaireLoginClientKerbel>(
        nullptr, Ref<IInformationApplication>(Creer<TInformationApplicationEssai>(true)),
        Ref<IGestionNetBaseUtilisateurs>(Base), nullptr, Ref<IFournisseurInterlocuteur>(Fournisseur),
        Ref<IGestionSessionsUtilisateurs>(Sessions), std::move(AIHM), std::move(AAction), APartager);
    Manager->EnregistrerGestionnaire(IInfosLoginKerbel::IID, Ref<IGestionnaireLoginClient>(Gestionnaire));
  }
  // The status DemandeInvite and the choice DJ_Non fixed here reappear in the expected server
  // calls, session entries and events.
  static Ref<IInfosLogin> Infos(StringView AMotDePasse, StringView ALogin = u"Jean.Dupont") {
    return Ref<IInfosLogin>(Creer<TInfosLoginKerbel>(
        String(), GBD_BasePubliee, String(), TypeLoginOffusque::Create(ALogin),
        TypeMotDePasseOffusque::Create(AMotDePasse), ML_ModeAdministratif, ML_Standard, DemandeInvite, DJ_Non));
  }
  // Matches the beginning of a recorded call, so the method name alone accepts any arguments.
  // "SeLoguer" does not match "SeDeloguer", since the search is anchored at the start.
  bool ServeurAppele(StringView ADebut) const {
    return std::any_of(Serveur->Appels.begin(), Serveur->Appels.end(),
                       [&](const String& AAppel) { return AAppel.starts_with(ADebut); });
  }

  // Members are initialised in the order of declaration: the interlocutor needs Serveur and the
  // base needs Fournisseur, so these lines cannot be reordered freely.
  Ref<TServeurLoginEssai> Serveur = Creer<TServeurLoginEssai>();
  Ref<TInterlocuteurLoginEssai> Interlocuteur = Creer<TInterlocuteurLoginEssai>(cRoleInterlocuteurLogin, Serveur);
  Ref<TFournisseurInterlocuteurLoginEssai> Fournisseur = Creer<TFournisseurInterlocuteurLoginEssai>();
  Ref<TGestionBaseLoginEssai> Base = Creer<TGestionBaseLoginEssai>(Ref<IFournisseurInterlocuteur>(Fournisseur));
  Ref<TGestionSessionsLoginEssai> Sessions = Creer<TGestionSessionsLoginEssai>();
  Ref<TManagerGestionnairesLoginClient> Manager = Creer<TManagerGestionnairesLoginClient>();
  Ref<TGestionnaireLoginClientKerbel> Gestionnaire;
  TEcouteurLoginClient Ecouteur;
};

// The key, IV and challenge answer of this example were computed with Python's hashlib and
// "openssl enc -aes-256-cbc -K <key> -iv <iv>" on the bytes 00..1F.
TEST_F(LoginClient, WorkedExampleGivesTheChallengeAnswerTheServerExpects) {
  TBytes opaques(32);
  for (size_t i = 0; i < opaques.size(); ++i) opaques[i] = static_cast<uint8_t>(i);
  const TypeMotDePasseOffusque empreinte = CalculerEmpreinteMotDePasse(
      TypeMotDePasseOffusque::Create(u"Secret!42"), TypeMotDePasseOffusque::Create(kAleaLoginClient), false);
  // The 32 bytes fill two AES blocks exactly, so the padding adds a third one: the answer has 48
  // bytes, or 96 hexadecimal digits.
  const TBytes defi =
      CreerChiffreurDefi(TypeLoginOffusque::Create(u"Jean.Dupont"), kSansCasNiAccentsLoginClient, empreinte)
          ->ChiffrerOctets(opaques);
  EXPECT_EQ(ConvertirOctetsEnHexa(defi, true),
            u"7BFCC5C18B12E8BCA7B791398E65AB07F308A349057D590A6801D65DD34F747C41C87214D130380F289CC21C52EFDA92");

  Enregistrer();
  // Imposing the same opaque data on the server makes the login's challenge answer comparable with
  // the one computed above.
  Serveur->DonneesOpaquesImposees = opaques;
  EXPECT_EQ(Manager->SeLoguer(Infos(u"Secret!42")), RRL_LoginOk);
  EXPECT_EQ(Serveur->DefiRecu, defi);
  // The login reaches the server as a 32-byte fingerprint, checked here against a fixed value.
  EXPECT_EQ(ConvertirOctetsEnHexa(Serveur->EmpreinteLoginRecue, true),
            u"30D671F55A5C3CAB6BB374DD9C8DA12960758A2A55B16B6AE98E7B58EAC000D1");
}

TEST_F(LoginClient, SuccessfulLoginKeysTheChannelOpensTheSessionAndReloadsTheBase) {
  // The server hands out this token in its login answer; the handler must keep it among its own
  // source identifiers, which is checked below.
  Serveur->InfosIHM.Infos.FJetonReconnexionDoubleAuth = TypeMotDePasseOffusque::Create(u"jeton-2fa");
  Enregistrer();
  const Ref<IInfosLogin> infos = Infos(u"Secret!42");
  EXPECT_EQ(Manager->SeLoguer(infos), RRL_LoginOk);

  // Reading the front of the list also checks the order: initialisation is the first thing the
  // server hears. The closing word is the context that ML_Standard gives.
  EXPECT_EQ(Serveur->Appels.front(), Format(u"InitialiserLogin %d %d 0 0 [] 1 [] 0 Standard",
                                            {OrdLoginClient(GAI_Monoposte), OrdLoginClient(PKB_OV)}));
  EXPECT_TRUE(ServeurAppele(Format(u"SeLoguer %d %d %s [] 0 []",
                                   {OrdLoginClient(DemandeInvite), OrdLoginClient(DJ_Non), Guid{}.ToString()})));
  // The channel key is the secret configured for the account in SetUp, and the single entry shows
  // that it is set once.
  EXPECT_EQ(Interlocuteur->ClesCanal, (std::vector<TBytes>{{0xA1, 0xB2, 0xC3}}));
  const auto kerbel = Interroger<IInfosLoginKerbel>(infos);
  // The kind and the ident are written back into the object the caller passed to SeLoguer.
  EXPECT_EQ(kerbel->GetGenreUtilisateur(), 3);
  EXPECT_EQ(kerbel->GetIdentUtilisateur(), 0x01020304u);
  EXPECT_EQ(Gestionnaire->IdentifiantsSourceConnexion().FJetonReconnexionDoubleAuth.ValeurEnClair(), u"jeton-2fa");

  // Product, application, no station name, not direct, no gateway, local, the login token as id, a
  // fresh token, requested and obtained statuses, user kind and ident, access 0, login mode,
  // current, value 0.
  ASSERT_EQ(Sessions->FJournal.size(), 1u);
  EXPECT_EQ(Sessions->FJournal[0],
            Format(u"CreerSession %d %d [] 0 %s 1 %s jeton %d %d 3 16909060 0 0 1 0",
                   {OrdLoginClient(PKB_OV), OrdLoginClient(GAI_Monoposte), Guid{}.ToString(),
                    Serveur->FJeton.ToString(), OrdLoginClient(DemandeInvite), OrdLoginClient(AutoriseModif)}));
  // The session is opened under the server's login token, so both ids must be equal.
  EXPECT_EQ(Sessions->IdCourante(), Serveur->FJeton);

  // The order matters as much as the content: the old base is released before the new one is
  // created, and modification commands are locked before the reading starts.
  EXPECT_EQ(Base->Journal, (std::vector<String>{u"LibererBase", u"CreerBase", u"VerrouillerCommandesModifications",
                                                u"LireBaseEtEtats 42 55"}));
  EXPECT_EQ(Serveur->CibleCommandesRecue, Interlocuteur->FRelies[0]->GetId());
  EXPECT_EQ(Ecouteur.Reponses,
            (std::vector<String>{
                Format(u"3 16909060 %d %d 0 0 []", {OrdLoginClient(DemandeInvite), OrdLoginClient(AutoriseModif)})}));
  EXPECT_FALSE(ServeurAppele(u"PartagerJetonLogin"));
}

// Each answer of the server brings new opaque data (the identification, the authentication and the
// login itself): each call carries the data of the answer before it, or the server refuses it.
TEST_F(LoginClient, EveryAnswerChangesTheOpaqueDataTheNextCallCarries) {
  Enregistrer();
  EXPECT_EQ(Manager->SeLoguer(Infos(u"Secret!42")), RRL_LoginOk);
  EXPECT_TRUE(ServeurAppele(u"SeLoguer"));
  // Four values are expected: the one given at initialisation and one for each of the three
  // answers named above.
  ASSERT_EQ(Serveur->DonneesOpaquesDonnees.size(), 4u);
  for (size_t i = 1; i < Serveur->DonneesOpaquesDonnees.size(); ++i)
    EXPECT_NE(Serveur->DonneesOpaquesDonnees[i], Serveur->DonneesOpaquesDonnees[i - 1]) << i;
}

// The handler decides by itself that the password is unproven, from the reply to the challenge, so
// the server's own login is not called and nothing is opened or reloaded.
TEST_F(LoginClient, UnprovenPasswordEndsBeforeTheServersLogin) {
  struct Cas {
    StringView motDePasse;
    TypeReponseDefiEssai reponse;
  };
  // The first row fails on case alone, as this account compares strictly. The others use the right
  // password with an unusable reply: empty, undecipherable, or four bytes long, one short of the
  // five that decoding needs.
  const Cas cas[] = {
      {u"secret!42", TypeReponseDefiEssai::Normale},
      {u"Secret!42", TypeReponseDefiEssai::Vide},
      {u"Secret!42", TypeReponseDefiEssai::Indechiffrable},
      {u"Secret!42", TypeReponseDefiEssai::QuatreOctets},
  };
  Enregistrer();
  for (const Cas& c : cas) {
    // The recorded calls accumulate, so they are cleared in each round; otherwise a call from the
    // previous case could satisfy the check on AuthentifierUtilisateur.
    Serveur->Appels.clear();
    Ecouteur.Reponses.clear();
    Serveur->ReponseDefi = c.reponse;
    EXPECT_EQ(Manager->SeLoguer(Infos(c.motDePasse)), RRL_MotDePasseIncorrect);
    EXPECT_TRUE(ServeurAppele(u"AuthentifierUtilisateur"));
    EXPECT_FALSE(ServeurAppele(u"SeLoguer"));
    // The kind and ident stay 0 because no user was read from the reply.
    EXPECT_EQ(
        Ecouteur.Reponses,
        (std::vector<String>{Format(u"0 0 %d %d 0 %d []", {OrdLoginClient(DemandeInvite), OrdLoginClient(NonAutorise),
                                                           OrdLoginClient(RRL_MotDePasseIncorrect)})}));
  }
  // These checks follow the loop, so they cover the four attempts together.
  EXPECT_TRUE(Interlocuteur->ClesCanal.empty());
  EXPECT_TRUE(Sessions->FJournal.empty());
  EXPECT_TRUE(Base->Journal.empty());
  EXPECT_FALSE(Manager->InfosRelogin());
}

TEST_F(LoginClient, ServerRefusalPassesItsResultOnWithoutSessionNorReload) {
  Enregistrer();
  // The bare 12 shows that the server's result byte is returned as it came, not only the values
  // that are named here.
  for (const uint8_t refus : {uint8_t{RRL_DroitsInsuffisants}, uint8_t{12}, uint8_t{RRL_UtilisateurDesactive}}) {
    Ecouteur.Reponses.clear();
    Serveur->ResultatSeLoguer = refus;
    Serveur->StatutObtenu = NonAutorise;
    EXPECT_EQ(Manager->SeLoguer(Infos(u"Secret!42")), refus);
    // Unlike an unproven password, this refusal comes after the authentication, so the event
    // already carries kind 3 and the ident.
    EXPECT_EQ(Ecouteur.Reponses, (std::vector<String>{Format(u"3 16909060 %d %d 0 %d []",
                                                             {OrdLoginClient(DemandeInvite),
                                                              OrdLoginClient(NonAutorise), OrdLoginClient(refus)})}));
  }
  EXPECT_TRUE(Sessions->FJournal.empty());
  EXPECT_TRUE(Base->Journal.empty());
}

TEST_F(LoginClient, EmptyOpaqueDataRefusesTheLoginWithoutEvent) {
  Enregistrer();
  // Here the refusal is an exception and not a result: the login stops before the identification,
  // and the listener hears nothing.
  Serveur->RefuserInitialisation = true;
  AttendreException([&] { Manager->SeLoguer(Infos(u"Secret!42")); },
                    u"Vous n'êtes temporairement plus autorisé à vous authentifier, veuillez réessayer plus tard.");
  EXPECT_FALSE(ServeurAppele(u"IdentifierUtilisateur"));
  EXPECT_TRUE(Ecouteur.Reponses.empty());
}

TEST_F(LoginClient, StoredFingerprintAndLooseComparisonProveThePassword) {
  Enregistrer();
  const Ref<IInfosLogin> infos = Infos(u"");
  // With no clear password, the stored fingerprint alone must be enough to answer the challenge.
  Interroger<IInfosLoginKerbel>(infos)->SetEmpreinteMotDePasse(Serveur->Comptes[0].EmpreinteMotDePasse);
  EXPECT_EQ(Manager->SeLoguer(infos), RRL_LoginOk);

  // A server that compares passwords without case nor accents.
  Serveur->Comptes = {
      CompteLoginEssai(u"Jean.Dupont", kAleaLoginClient, u"Secret!42", kSansCasNiAccentsLoginClient, 3, 5, {0x01})};
  for (StringView motDePasse : {u"secret!42", u"SÉCRET!42"})
    EXPECT_EQ(Manager->SeLoguer(Infos(motDePasse)), RRL_LoginOk);
  // The loose options cover case and accents only, so a different digit still fails.
  EXPECT_EQ(Manager->SeLoguer(Infos(u"Secret!43")), RRL_MotDePasseIncorrect);
  // The login is compared the same way.
  EXPECT_EQ(Manager->SeLoguer(Infos(u"Secret!42", u"JEAN.DUPONT")), RRL_LoginOk);
}

TEST_F(LoginClient, ReloginInformationFollowsAuthorisedLoginsOnly) {
  Enregistrer();
  // A consultation right is less than a modification right but still counts as authorised, so
  // relogin information is expected.
  Serveur->StatutObtenu = AutoriseConsult;
  ASSERT_EQ(Manager->SeLoguer(Infos(u"Secret!42")), RRL_LoginOk);
  const Ref<IInfosLogin> relogin = Manager->InfosRelogin();
  ASSERT_TRUE(relogin);
  const auto token = Interroger<IInfosLoginParToken>(relogin);
  ASSERT_TRUE(token);
  EXPECT_EQ(relogin->GetContexte(), u"Relogin");
  EXPECT_EQ(relogin->GetMethodeLogin(), ML_ReloginAuto);
  EXPECT_EQ(token->GetToken().ValeurEnClair(), u"token-de-reconnexion");
  EXPECT_EQ(relogin->GetDescription().find(u"token-de-reconnexion"), String::npos);

  Serveur->ResultatSeLoguer = RRL_DroitsInsuffisants;
  Serveur->StatutObtenu = NonAutorise;
  Manager->SeLoguer(Infos(u"Secret!42"));
  // The pointers are compared, not the contents: a refused login must leave the earlier relogin
  // object in place.
  EXPECT_EQ(Manager->InfosRelogin().get(), relogin.get());

  // The console registers no manager for token logins.
  AttendreException([&] { Manager->SeReloguer(); }, u"Pas de gestionnaire login pour \"TInfosLoginParToken\"");
}

TEST_F(LoginClient, RegistryRefusesDuplicatesAndNeedsALoginFirst) {
  // Both calls come before any login, and each raises its own message: logging out needs a
  // connection, logging in again needs an authorised one.
  AttendreException<EInvalidOperation>([&] { Manager->SeDeloguer(); }, u"Aucune connexion n'a été faite au serveur.");
  AttendreException<EInvalidOperation>([&] { Manager->SeReloguer(); },
                                       u"Aucune connexion autorisée n'a été faite : la reconnexion est impossible.");
  Enregistrer();
  AttendreException<EListError>([&] { Enregistrer(); }, u"Doublons non autorisés");
  Manager->SeLoguer(Infos(u"Secret!42"));
  // The arguments must reach the server in the order given here: 7, product, application, status,
  // 3, 9.
  Manager->RetrouverJetonLogin(7, PKB_OV, GAI_Client, AutoriseModif, 3, 9);
  EXPECT_TRUE(
      ServeurAppele(Format(u"RetrouverJetonLogin 7 %d %d %d 3 9",
                           {OrdLoginClient(PKB_OV), OrdLoginClient(GAI_Client), OrdLoginClient(AutoriseModif)})));
}

TEST_F(LoginClient, AccountSecurityAnswerLogsOutWithTheObtainedToken) {
  // The answer 1 of the interface becomes the result of SeLoguer.
  const auto ihm = Creer<TIHMSecurisationLoginClient>(1);
  Enregistrer(Ref<IGestionIHMSecurisationCompte>(ihm));
  // The label "Poste 1" set here is the one the interface must receive, which shows that the
  // handler passes its source identifiers on.
  auto identifiants = TypeIdentifiantsSourceConnexion::Create(
      GSC_ClientLourd, TypeMotDePasseOffusque::Create(u"poste-1"), {}, TypeMotDePasseOffusque::Create(u"Poste 1"));
  Gestionnaire->SetIdentifiantsSourceConnexion(identifiants);
  // The server's answer now asks for a security action, which brings the interface into the login.
  Serveur->InfosIHM.Infos.FActions = TypeActionsIHMSecurisationCompte{AIHMSC_ChoixStrategie};

  EXPECT_EQ(Manager->SeLoguer(Infos(u"Secret!42")), 1);
  EXPECT_EQ(ihm->Libelles, (std::vector<String>{u"Poste 1"}));
  // The server had already granted a token when the interface answered, so it has to be given back
  // by a logout; the session id returns to the empty Guid and the base is not reloaded.
  EXPECT_TRUE(ServeurAppele(u"SeDeloguer " + Serveur->FJeton.ToString()));
  EXPECT_TRUE(Base->Journal.empty());
  EXPECT_EQ(Sessions->IdCourante(), Guid{});
  EXPECT_EQ(Ecouteur.Annulations, 1);
}

TEST_F(LoginClient, WeakTypedPasswordCallsTheComplexityActionOnce) {
  const auto action = Creer<test::TActionComplexiteEssai>();
  Enregistrer(nullptr, Ref<IActionComplexiteMotDePasseSaisi>(action));
  // "Secret!42" has 9 characters, so a minimum of 12 triggers the action and a minimum of 8 does
  // not. The login succeeds in both cases.
  Base->TailleMinMotDePasse = 12;
  EXPECT_EQ(Manager->SeLoguer(Infos(u"Secret!42")), RRL_LoginOk);
  EXPECT_EQ(action->Appels, 1);

  Base->TailleMinMotDePasse = 8;
  Manager->SeLoguer(Infos(u"Secret!42"));
  // The counter is never reset, so a value still at 1 means that this login added no call.
  EXPECT_EQ(action->Appels, 1);

  // Nothing typed: nothing to check.
  const Ref<IInfosLogin> infos = Infos(u"");
  Interroger<IInfosLoginKerbel>(infos)->SetEmpreinteMotDePasse(Serveur->Comptes[0].EmpreinteMotDePasse);
  Base->TailleMinMotDePasse = 12;
  Manager->SeLoguer(infos);
  EXPECT_EQ(action->Appels, 1);

  // Without a policy to compare the typed password with, the login raises instead of skipping the
  // check.
  Base->SansPolitique = true;
  EXPECT_THROW(Manager->SeLoguer(Infos(u"Secret!42")), Exception);
}

TEST_F(LoginClient, LogoutSwallowsTheServersFailureAndClearsEverything) {
  Serveur->InfosIHM.Infos.FJetonReconnexionDoubleAuth = TypeMotDePasseOffusque::Create(u"jeton-2fa");
  Enregistrer();
  ASSERT_EQ(Manager->SeLoguer(Infos(u"Secret!42")), RRL_LoginOk);
  // The failure is raised on the server's side of the logout; SeDeloguer must not let it out, and
  // the local clearing below must still take place.
  Serveur->EchouerDeloguer = true;
  Manager->SeDeloguer();
  EXPECT_TRUE(ServeurAppele(u"SeDeloguer " + Serveur->FJeton.ToString()));
  // The second, empty entry is the logout taking the key off the channel.
  EXPECT_EQ(Interlocuteur->ClesCanal, (std::vector<TBytes>{{0xA1, 0xB2, 0xC3}, {}}));
  EXPECT_EQ(Gestionnaire->IdentifiantsSourceConnexion().FJetonReconnexionDoubleAuth.ValeurEnClair(), u"");
  EXPECT_EQ(Sessions->FJournal.back(), u"FermerSessionCouranteCliente");
  EXPECT_EQ(Ecouteur.Annulations, 1);
}

TEST_F(LoginClient, SharedTokenReachesTheSecondaryServersInterlocutor) {
  // The second interlocutor is built on the same server, so the sharing call is recorded in the
  // same list.
  Fournisseur->Interlocuteurs[cRoleInterlocuteurServeursSecondaires] =
      Ref<IInterlocuteur>(Creer<TInterlocuteurLoginEssai>(cRoleInterlocuteurServeursSecondaires, Serveur));
  Enregistrer(nullptr, nullptr, true);
  ASSERT_EQ(Manager->SeLoguer(Infos(u"Secret!42")), RRL_LoginOk);
  EXPECT_TRUE(ServeurAppele(u"PartagerJetonLogin " + Serveur->FJeton.ToString()));
  // The id sent is that of the login interlocutor, although the call travels through the one for
  // the secondary servers.
  EXPECT_EQ(Serveur->InterlocuteurPartage, Interlocuteur->FId);
}

TEST_F(LoginClient, LoginFollowsTheChangesOfTheLoggedInUsersRow) {
  Serveur->Comptes = {CompteLoginEssai(u"Jean.Dupont", kAleaLoginClient, u"Secret!42", {}, 0, 77, {0x01})};
  Enregistrer();
  // The information is built here and not by Infos because it needs the base as its last argument,
  // which is what lets it follow changes to the user's row.
  const auto infos =
      Creer<TInfosLoginKerbel>(String(), GBD_BasePubliee, String(), TypeLoginOffusque::Create(u"Jean.Dupont"),
                               TypeMotDePasseOffusque::Create(u"Secret!42"), ML_ModeAdministratif, ML_Standard,
                               DemandeInvite, DJ_Non, Ref<IGestionNetBaseUtilisateurs>(Base));
  ASSERT_EQ(Manager->SeLoguer(Ref<IInfosLogin>(infos)), RRL_LoginOk);

  // The reloaded base: the row of another user changes, then the logged-in user's.
  TBaseXiUTI* base = Base->GetBaseXiUTI();
  auto* table = base->GetTable<TXiUtilisateur>();
  auto ajouter = [&](uint32_t AIdent, StringView ALogin) {
    TypeUtilisateur utilisateur;
    table->InitialiserArticle(utilisateur);
    utilisateur.Ident = AIdent;
    utilisateur.Nom = String(ALogin);
    utilisateur.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(ALogin));
    utilisateur.SecretAuthentification.EmpreinteMotDePasse_ = TypeMotDePasseOffusque::Create(u"EMPREINTE");
    // The last ident is only ever raised: adding 77 after 78 leaves it at 78.
    table->SetDernierIdent(std::max(table->GetDernierIdent(), AIdent));
    const uint32_t numero = table->AjouterArticle(&utilisateur);
    // Row number 0 would mean that the row was not added.
    EXPECT_NE(numero, 0u);
    return numero;
  };
  const uint32_t autre = ajouter(78, u"Paul.Durand");
  base->Publisher().NotifierOperationXi(table, cNotifApresModification, {autre}, {});
  EXPECT_EQ(infos->GetLogin().ValeurEnClair(), u"Jean.Dupont");
  EXPECT_EQ(infos->GetMotDePasse().ValeurEnClair(), u"Secret!42");

  const uint32_t soi = ajouter(77, u"Jean.Martin");
  // A creation notice for the user's own row changes nothing; the same row announced as modified
  // updates the login on the next notice.
  base->Publisher().NotifierOperationXi(table, cNotifApresCreation, {soi}, {});
  EXPECT_EQ(infos->GetLogin().ValeurEnClair(), u"Jean.Dupont");
  base->Publisher().NotifierOperationXi(table, cNotifApresModification, {soi}, {});
  EXPECT_EQ(infos->GetLogin().ValeurEnClair(), u"Jean.Martin");
  EXPECT_EQ(infos->GetEmpreinteMotDePasse().ValeurEnClair(), u"EMPREINTE");
  // Receiving the fingerprint from the row empties the clear password, so the old one is not kept
  // beside a new fingerprint.
  EXPECT_EQ(infos->GetMotDePasse().ValeurEnClair(), u"");
}

TEST(DeconnexionApplicatif, BlacklistingTellsTheModuleFirstThenTheHandler) {
  // Both callbacks write to this journal by reference, so it is declared before the object that
  // holds them.
  std::vector<String> journal;
  auto gestion = Creer<TGestionDeconnexionApplicatif>(
      [&](uint8_t AMode, int64_t ADelai) {
        journal.push_back(Format(u"module %d %d", {AMode, ADelai}));
      },
      [&](uint8_t AMode, int64_t ADelai, int32_t AValeur1, int32_t AValeur2) {
        journal.push_back(Format(u"gestionnaire %d %d %d %d", {AMode, ADelai, AValeur1, AValeur2}));
      });
  const Ref<INotifCSDeconnexion> notif(gestion);
  // Blacklisting calls the module with the mode and the delay, then the handler with the same two
  // values followed by two zeros.
  notif->SurNotificationBlacklistage(MDA_AdresseIpBlacklistee, 60000);
  notif->SurDeconnexionImminente(MDA_ArretFonctionServeur);
  // An imminent disconnection skips the module and reaches the handler with a delay of 0. The bare
  // 8 shows that the mode is forwarded unchanged.
  notif->SurDeconnexionImminente(8);
  EXPECT_EQ(journal, (std::vector<String>{u"module 5 60000", u"gestionnaire 5 60000 0 0", u"gestionnaire 3 0 0 0",
                                          u"gestionnaire 8 0 0 0"}));
}

}  // namespace
}  // namespace orv
