/*
 * Checks the rules the sending settings follow: when they are complete, how they are copied and
 * compared, what their defaults fill in, and when OAuth tokens need renewal. Most tests start from
 * a complete configuration or record built by a helper and change a little at a time, so that a
 * changed verdict points to its cause. ParametresIncomplets gives the verdict and Verifier turns
 * the same verdict into an exception. The server settings, the sender accounts and the sending
 * method each have their own completeness. The last test covers which addresses fall in the
 * allowed domains.
 */
#include "mail/ParametresSmtp.h"

#include <gtest/gtest.h>

#include "comm/channels/IdentiteMachine.h"
#include "foundation/object/ObjetInterfacable.h"
#include "mail/Chaines_Messagerie.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

// A complete server with login and password, confirmed.
TypeConfigSmtp ParametresSmtpConfigComplete() {
  // The kind of authentication keeps its default, under which an empty password makes the settings
  // incomplete. The client name is left out because completeness does not ask for it.
  TypeConfigSmtp config;
  config.NomServeur = u"smtp.ecole.fr";
  config.PortTcpServeur = 587;
  config.AvecAuthentification = true;
  config.Identifiant = TypeLoginOffusque::Create(u"secretariat");
  config.MotDePasse = TypeMotDePasseOffusque::Create(u"m0t");
  // Settings that were filled in but not confirmed count as incomplete.
  config.Confirmes = true;
  return config;
}

// A complete code-grant OAuth record with tokens.
TypeConfigOAuthSmtp ParametresSmtpOAuthComplet() {
  // The client secret and the device endpoint stay unset: the first is not required, the second
  // only matters for the device grant.
  TypeConfigOAuthSmtp oauth;
  oauth.IdClient = TypeLoginOffusque::Create(u"client-1");
  oauth.PointTermAutorisation = u"https://login/authorize";
  oauth.PointTermJeton = u"https://login/token";
  oauth.Etendue = u"https://outlook.office.com/SMTP.Send offline_access";
  oauth.AvecJetons = true;
  oauth.JetonAcces = TypeMotDePasseOffusque::Create(u"acces");
  oauth.JetonActualisation = TypeMotDePasseOffusque::Create(u"actualisation");
  return oauth;
}

TypeInfoExpediteurSmtp ParametresSmtpCompte(StringView AAdresse) {
  TypeInfoExpediteurSmtp info;
  info.NomEtAdresse = TypeNomEtAdresseEMail::Create(u"Secrétariat", AAdresse);
  info.Confirmes = true;
  return info;
}

// A sending method that does nothing but report the completeness it was built with.
class TMethodeEnvoiParametresSmtpEssai : public TObjetInterfacable, public IMethodeEnvoiEMail {
  ORV_CLASSE(TMethodeEnvoiParametresSmtpEssai, TObjetInterfacable, IMethodeEnvoiEMail)
public:
  TMethodeEnvoiParametresSmtpEssai(bool AAutoLiberation, bool AComplets)
      : TObjetInterfacable(AAutoLiberation), FComplets(AComplets) {}
  void EnvoyerCourriers(Ref<IResultat>&, const TypeCourriersSmtp&, const Ref<ICallbackEMail>&, bool) override {}
  TypeNomEtAdresseEMail GetExpediteurImpose() override { return {}; }
  bool ParametresComplets() override { return FComplets; }
  void DemanderInterruption(StringView) override {}
  void SetProgression(const Ref<IProgression>&) override {}
  void SetTraceur(TCustomTraceur*) override {}
  bool FComplets;
};

// A clock standing still at one million, so that an expiry can be placed exactly before it or on
// it.
uint64_t ParametresSmtpTickFixe() { return 1'000'000; }

TEST(ParametresSmtp, CompletenessOfTheServerSettings) {
  struct Cas {
    const char* Nom;
    // A plain function pointer, which the lambdas below can convert to because they capture
    // nothing.
    void (*Modifier)(TypeConfigSmtp&);
    bool Incomplet;
  };
  const Cas cas[] = {
      {"complete", [](TypeConfigSmtp&) {}, false},
      {"not confirmed", [](TypeConfigSmtp& AC) { AC.Confirmes = false; }, true},
      {"port 0", [](TypeConfigSmtp& AC) { AC.PortTcpServeur = 0; }, true},
      {"no server", [](TypeConfigSmtp& AC) { AC.NomServeur.clear(); }, true},
      {"empty password", [](TypeConfigSmtp& AC) { AC.MotDePasse = TypeMotDePasseOffusque::Create(u""); }, true},
      {"password never set", [](TypeConfigSmtp& AC) { AC.MotDePasse = {}; }, true},
      {"no authentication needs no login",
       [](TypeConfigSmtp& AC) {
         // Without authentication the login and the password are not looked at, even when they
         // were never set.
         AC.AvecAuthentification = false;
         AC.Identifiant = {};
         AC.MotDePasse = {};
       },
       false},
      {"OAuth with tokens",
       [](TypeConfigSmtp& AC) {
         AC.GenreAuthentification = gasOAuth;
         // Under OAuth the tokens take the place of the password, which may then be missing.
         AC.MotDePasse = {};
         AC.ConfigOAuth = ParametresSmtpOAuthComplet();
       },
       false},
      {"OAuth with an empty login",
       [](TypeConfigSmtp& AC) {
         AC.GenreAuthentification = gasOAuth;
         AC.ConfigOAuth = ParametresSmtpOAuthComplet();
         // Two spaces count as an empty login, and OAuth still needs a login beside its tokens.
         AC.Identifiant = TypeLoginOffusque::Create(u"  ");
       },
       true},
      {"OAuth without tokens",
       [](TypeConfigSmtp& AC) {
         AC.GenreAuthentification = gasOAuth;
         AC.ConfigOAuth = ParametresSmtpOAuthComplet();
         // The token texts are still in the record; the flag alone says whether they count.
         AC.ConfigOAuth.AvecJetons = false;
       },
       true},
  };
  for (const Cas& c : cas) {
    // Each row alters a fresh configuration, so no change carries over to the next.
    TypeConfigSmtp config = ParametresSmtpConfigComplete();
    c.Modifier(config);
    EXPECT_EQ(config.ParametresIncomplets(), c.Incomplet) << c.Nom;
    // Verifier must agree with ParametresIncomplets. In the other branch it is simply called,
    // since an exception escaping it would fail the test.
    if (c.Incomplet)
      test::AttendreException([&] { config.Verifier(); }, RS_ParametresEnvoiEMailsIncomplets);
    else
      config.Verifier();
  }
}

// The changes pile up on one record, and the argument tells whether the tokens are required as
// well.
TEST(ParametresSmtp, CompletenessOfTheOAuthRecord) {
  TypeConfigOAuthSmtp oauth = ParametresSmtpOAuthComplet();
  oauth.AvecJetons = false;
  EXPECT_FALSE(oauth.ParametresIncomplets(false));  // tokens not required here
  EXPECT_TRUE(oauth.ParametresIncomplets(true));

  oauth.SecretClient = {};  // never required
  EXPECT_FALSE(oauth.ParametresIncomplets(false));
  // Not restored afterwards, so the device grant is later found complete without an authorization
  // endpoint.
  oauth.PointTermAutorisation.clear();
  EXPECT_TRUE(oauth.ParametresIncomplets(false));
  oauth.Scenario = soaDeviceGrant;  // the device grant needs its own endpoint
  EXPECT_TRUE(oauth.ParametresIncomplets(false));
  oauth.PointTermPeripherique = u"https://login/devicecode";
  EXPECT_FALSE(oauth.ParametresIncomplets(false));
  // The client identifier is required under the device grant too.
  oauth.IdClient = {};
  EXPECT_TRUE(oauth.ParametresIncomplets(false));
}

// Follows one set of accounts through additions, a replacement and changes of the account in use;
// each step builds on the state left by the one before.
TEST(ParametresSmtp, AccountInUseAndSendingOnTheServer) {
  TypeParametresSmtp parametres;
  parametres.ComptesExpediteur.AjouterInfoExpediteur(ParametresSmtpCompte(u"a@ecole.fr"));
  parametres.ComptesExpediteur.AjouterInfoExpediteur(ParametresSmtpCompte(u"b@ecole.fr"));
  EXPECT_EQ(parametres.ComptesExpediteur.CompteUtilise, u"b@ecole.fr");
  TypeInfoExpediteurSmtp remplacant = ParametresSmtpCompte(u"a@ecole.fr");
  remplacant.AdresseReponse = u"r@ecole.fr";
  // An address already present replaces its account instead of adding a third, and becomes the one
  // in use again: the reply address returned below is that of the replacement.
  parametres.ComptesExpediteur.AjouterInfoExpediteur(remplacant);
  ASSERT_EQ(parametres.ComptesExpediteur.InfoExpediteurs.size(), 2u);
  EXPECT_EQ(parametres.GetInfoExpediteur().AdresseReponse, u"r@ecole.fr");

  // An empty SMTP configuration is enough when the server sends.
  EXPECT_TRUE(parametres.ParametresIncomplets());
  parametres.ComptesExpediteur.EnvoyerSurLeServeur = true;
  EXPECT_FALSE(parametres.ParametresIncomplets());
  parametres.Verifier();
  // Sending from this machine again needs the SMTP settings, so they are filled in before the flag
  // goes back.
  parametres.ConfigSmtp = ParametresSmtpConfigComplete();
  parametres.ComptesExpediteur.EnvoyerSurLeServeur = false;
  EXPECT_FALSE(parametres.ParametresIncomplets());

  // An account with copies but no copy address, then an address naming no account.
  parametres.ComptesExpediteur.InfoExpediteurs[0].ConserverUneCopie = true;
  EXPECT_TRUE(parametres.ParametresIncomplets());
  parametres.ComptesExpediteur.CompteUtilise = u"B@ecole.fr";  // compared exactly
  // An unknown address does not fail: it gives a blank record bearing that address and no name.
  // Being unconfirmed, it makes the whole incomplete.
  const TypeInfoExpediteurSmtp absent = parametres.GetInfoExpediteur();
  EXPECT_EQ(absent.NomEtAdresse.Adresse, u"B@ecole.fr");
  EXPECT_EQ(absent.NomEtAdresse.Nom, u"");
  EXPECT_FALSE(absent.Confirmes);
  EXPECT_TRUE(parametres.ParametresIncomplets());
  test::AttendreException([&] { parametres.Verifier(); }, RS_ParametresEnvoiEMailsIncomplets);
}

// Completing the defaults fills in the client name, as the lower-case full name of the machine,
// but leaves the port at 0, so the settings still count as incomplete.
TEST(ParametresSmtp, DefaultsLeaveNoPortNorTimeOut) {
  TypeConfigSmtp config;
  config.CompleterValeursParDefaut();
  EXPECT_EQ(config.NomClient, MinusculesInvariant(NomCompletMachine()));
  EXPECT_EQ(config.PortTcpServeur, 0);
  EXPECT_EQ(config.TimeOut, 0);
  // A secret that has been given its default reads back as an empty text.
  EXPECT_EQ(config.Identifiant.ValeurEnClair(), u"");
  EXPECT_EQ(config.MotDePasse.ValeurEnClair(), u"");
  EXPECT_EQ(config.ConfigOAuth.IdClient.ValeurEnClair(), u"");
  EXPECT_TRUE(config.ConfigOAuth.IdClient.ModeComparaison.EstVide());
  EXPECT_EQ(config.ConfigOAuth.JetonActualisation.ValeurEnClair(), u"");
  // A name already given and secrets already held stay.
  TypeConfigSmtp donnee = ParametresSmtpConfigComplete();
  // A capital letter shows that a name already given is not put in lower case either.
  donnee.NomClient = u"Poste-1";
  // A plain copy shares the hidden arrays with its source, so finding the same array afterwards
  // proves that the login was kept and not created anew.
  const TypeConfigSmtp avant = donnee;
  donnee.CompleterValeursParDefaut();
  EXPECT_EQ(donnee.NomClient, u"Poste-1");
  EXPECT_TRUE(donnee.Identifiant.ValeurOffusquee.MemeTableau(avant.Identifiant.ValeurOffusquee));
}

TEST(ParametresSmtp, CopiesAndComparisons) {
  TypeConfigSmtp config = ParametresSmtpConfigComplete();
  config.GenreAuthentification = gasOAuth;
  config.ConfigOAuth = ParametresSmtpOAuthComplet();
  const TypeConfigSmtp copie = config.Dupliquer();
  // Dupliquer gives the copy arrays of its own, unlike a plain assignment, yet the two still
  // compare equal because equality looks at the values.
  EXPECT_FALSE(copie.MotDePasse.ValeurOffusquee.MemeTableau(config.MotDePasse.ValeurOffusquee));
  EXPECT_FALSE(copie.ConfigOAuth.JetonAcces.ValeurOffusquee.MemeTableau(config.ConfigOAuth.JetonAcces.ValeurOffusquee));
  EXPECT_TRUE(copie.Equals(config));

  TypeConfigSmtp autre = copie;
  autre.Confirmes = false;  // not compared
  autre.Identifiant = TypeLoginOffusque::Create(u"SECRETARIAT");  // logins ignore case
  EXPECT_TRUE(autre.Equals(config));
  autre.MotDePasse = TypeMotDePasseOffusque::Create(u"M0T");  // passwords do not
  EXPECT_FALSE(autre.Equals(config));
  // Starts again from the equal copy, so that the client name is the only difference tested next.
  autre = copie;
  autre.NomClient = u"X";
  EXPECT_FALSE(autre.Equals(config));

  // The tokens count only with tokens.
  TypeConfigOAuthSmtp oauth = copie.ConfigOAuth;
  oauth.JetonAcces = TypeMotDePasseOffusque::Create(u"autre");
  EXPECT_FALSE(oauth.MemeValeurQue(config.ConfigOAuth));
  // Both records drop their token flag here, and the access tokens that made them differ above no
  // longer matter.
  TypeConfigOAuthSmtp sansJetons = config.ConfigOAuth;
  sansJetons.AvecJetons = false;
  oauth.AvecJetons = false;
  EXPECT_TRUE(oauth.MemeValeurQue(sansJetons));
  // A secret never set equals the empty one.
  TypeConfigOAuthSmtp vide, videComplete;
  videComplete.CompleterValeursParDefaut();
  EXPECT_TRUE(vide.MemeValeurQue(videComplete));
  EXPECT_TRUE(vide.EstVide());
  // Neither the scenario nor a token text makes the record count as filled in while its token flag
  // has not been set.
  videComplete.Scenario = soaDeviceGrant;
  videComplete.JetonAcces = TypeMotDePasseOffusque::Create(u"x");
  EXPECT_TRUE(videComplete.EstVide());
  EXPECT_FALSE(ParametresSmtpOAuthComplet().EstVide());

  EXPECT_EQ(config.Adresse(), u"smtp.ecole.fr:587");
}

TEST(ParametresSmtp, TokensToRenewOnceExpired) {
  // The source of ticks is global, so it is put back at the end; left in place, it would freeze
  // the clock for the tests that run afterwards.
  DefinirSourceTickCount(&ParametresSmtpTickFixe);
  TypeParametresSmtp parametres;
  parametres.ConfigSmtp = ParametresSmtpConfigComplete();
  parametres.ConfigSmtp.GenreAuthentification = gasOAuth;
  // One tick before the fixed time, so the token has expired. An expiry equal to the current tick,
  // tried next, does not yet call for renewal. The record holds nothing but this expiry: renewal
  // does not ask for a complete one.
  parametres.ConfigSmtp.ConfigOAuth.ExpirationJetonAcces = 999'999;
  EXPECT_TRUE(parametres.JetonsOAuthAMettreAJour());
  parametres.ConfigSmtp.ConfigOAuth.ExpirationJetonAcces = 1'000'000;
  EXPECT_FALSE(parametres.JetonsOAuthAMettreAJour());
  // An expiry earlier than the fixed tick, so a date still to come cannot explain the two refusals
  // below. The first comes with sending on the server, the second with the login and password
  // kind.
  parametres.ConfigSmtp.ConfigOAuth.ExpirationJetonAcces = 0;
  parametres.ComptesExpediteur.EnvoyerSurLeServeur = true;
  EXPECT_FALSE(parametres.JetonsOAuthAMettreAJour());
  parametres.ComptesExpediteur.EnvoyerSurLeServeur = false;
  parametres.ConfigSmtp.GenreAuthentification = gasIdentifiantMotDePasse;
  EXPECT_FALSE(parametres.JetonsOAuthAMettreAJour());
  DefinirSourceTickCount(nullptr);
}

// Without a method the strategy is incomplete; with one, the method's own ParametresComplets
// decides.
TEST(ParametresSmtp, SendingStrategyNeedsACompleteMethod) {
  TypeParametresEmail parametres;
  EXPECT_TRUE(parametres.ParametresIncomplets());
  parametres.MethodeEnvoiEMail = Creer<TMethodeEnvoiParametresSmtpEssai>(true, false);
  test::AttendreException([&] { parametres.Verifier(); }, RS_ParametresEnvoiEMailsIncomplets);
  parametres.MethodeEnvoiEMail = Creer<TMethodeEnvoiParametresSmtpEssai>(true, true);
  EXPECT_FALSE(parametres.ParametresIncomplets());
  parametres.Verifier();
}

TEST(ParametresSmtp, AddressInTheAllowedDomains) {
  struct Cas {
    const char16_t* Adresse;
    const char16_t* Domaine;
    const char16_t* Liste;
    bool Attendu;
  };
  const Cas cas[] = {
      {u"a@ecole.fr", u"smtp.ecole.fr", u"", true},
      {u"a@ecole.fr", u"smtp.ECOLE.fr", u"", false},  // the server's domain is case-sensitive
      {u"a@ECOLE.fr", u"", u"mairie.fr;ecole.fr", true},  // the list is not
      {u"a@ecole.fr", u"", u"mairie.fr; ecole.fr", false},  // pieces are not trimmed
      {u"a@b@ecole.fr", u"", u"b@ecole.fr", true},            // after the first "@"
      {u"ecole.fr", u"", u"ecole.fr", true},                   // no "@": the whole text
      {u"a@ecole.fr", u"", u"", false},
      {u"a@", u"", u"mairie.fr;", true},  // the empty piece matches the empty domain
  };
  for (const Cas& c : cas)
    EXPECT_EQ(AdresseDansDomainesAutorises(c.Adresse, c.Domaine, c.Liste), c.Attendu)
        << UTF8Encode(c.Adresse) << " " << UTF8Encode(c.Liste);
}

}  // namespace
}  // namespace orv
