/*
 * Checks how the SMTP server settings, their OAuth part and the sender account are written as
 * child elements of an XML node and read back. A test usually writes a known structure under a
 * fresh root, sometimes damages one element or attribute, then reads into a second structure whose
 * earlier contents show what the reader replaced and what it left. Token expiry is held as a tick
 * count but stored as wall clock text, so the fixture pins the tick source while the real clock
 * keeps moving. Expiry checks after a round trip therefore allow a tolerance.
 */
#include "mail/PersistanceXmlParametresSmtp.h"

#include <gtest/gtest.h>

#include <ctime>

#include "foundation/text/XMLUtils.h"
#include "foundation/time/HeureSysteme.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "tests/support/AttendreException.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

// The pinned tick. With 3'600'000 ms added, the sample expiry is 53'600'000, one hour ahead of it.
constexpr uint64_t kTickPersistanceXml = 50'000'000;
uint64_t PersistanceXmlTickFixe() { return kTickPersistanceXml; }

// The document's own reference is a temporary that ends with this statement, so the tests rely on
// the root element staying usable by itself.
Ref<IDOMElement> PersistanceXmlNoeud() {
  return TXMLUtils::NouveauDocumentAvecRacine(u"ROOT")->documentElement();
}

// Direct children only, in document order and with duplicates kept, so a comparison catches a
// missing, repeated or moved element.
std::vector<String> PersistanceXmlNomsEnfants(const Ref<IDOMNode>& ANoeud) {
  std::vector<String> noms;
  for (const Ref<IDOMNode>& enfant : ANoeud->childNodes()) noms.push_back(enfant->nodeName());
  return noms;
}

// Every field set to a value other than its default.
TypeConfigSmtp PersistanceXmlConfig() {
  TypeConfigSmtp config;
  config.NomServeur = u"smtp.ecole.fr";
  config.PortTcpServeur = 465;
  config.NomClient = u"poste-1.ecole.local";
  config.AvecAuthentification = true;
  config.Identifiant = TypeLoginOffusque::Create(u"identifiant-en-clair");
  config.GenreAuthentification = gasOAuth;
  config.MotDePasse = TypeMotDePasseOffusque::Create(u"motdepasse-en-clair");
  config.TLSImplicite = true;
  config.AccepterAnciennesVersionsTLS = true;
  // Larger than 32 bits can hold (4'294'967'295), so a narrowing anywhere in the round trip
  // changes the value.
  config.TimeOut = 5'000'000'000;
  TypeConfigOAuthSmtp& oauth = config.ConfigOAuth;
  oauth.Scenario = soaDeviceGrant;
  oauth.IdClient = TypeLoginOffusque::Create(u"client-en-clair");
  oauth.SecretClient = TypeMotDePasseOffusque::Create(u"secret-en-clair");
  oauth.PointTermAutorisation = u"https://login/authorize";
  oauth.PointTermJeton = u"https://login/token";
  oauth.PointTermPeripherique = u"https://login/devicecode";
  oauth.Etendue = u"SMTP.Send offline_access";
  oauth.Pkce = true;
  // Decides whether the token elements are written: with false, no JetonAcces element appears in
  // the node.
  oauth.AvecJetons = true;
  oauth.JetonAcces = TypeMotDePasseOffusque::Create(u"acces-en-clair");
  oauth.JetonActualisation = TypeMotDePasseOffusque::Create(u"actualisation-en-clair");
  // Counted on the tick scale, not as a date. It means one hour from now only while the pinned
  // source is installed.
  oauth.ExpirationJetonAcces = kTickPersistanceXml + 3'600'000;
  return config;
}

// Fixes the time zone and the tick source around each test. A zone away from UTC makes an expiry
// written in local time come out one or two hours wrong instead of passing unnoticed.
class PersistanceXmlParametresSmtp : public ::testing::Test {
protected:
  void SetUp() override {
    FEnvironnement.Definir("TZ", "Europe/Paris");
    // The C library takes a changed TZ into account reliably only after this call.
    tzset();
    DefinirSourceTickCount(&PersistanceXmlTickFixe);
  }
  void TearDown() override {
    // A null source brings back the real counter; without this the pinned value would leak into
    // later tests of the same process.
    DefinirSourceTickCount(nullptr);
    FEnvironnement.Restaurer();
    // Must follow the restoration, otherwise the library would keep the Paris rules.
    tzset();
  }
  test::SurchargeEnvironnement FEnvironnement;
};

TEST_F(PersistanceXmlParametresSmtp, ServerSettingsWrittenInOrderAndReadBack) {
  const TypeConfigSmtp config = PersistanceXmlConfig();
  Ref<IDOMElement> noeud = PersistanceXmlNoeud();
  EcrireConfigSmtpXml(noeud, config);
  // The element order is part of the form. The OAuth elements sit between the password and the TLS
  // settings, and the expiry has no element of its own because it is an attribute of JetonAcces.
  EXPECT_EQ(PersistanceXmlNomsEnfants(noeud),
            (std::vector<String>{u"NomServeur", u"PortIpServeur", u"NomClient", u"AvecAuthentification",
                                 u"IdentifiantChiffre", u"GenreAuthentification", u"MotDePasseChiffre", u"Scenario",
                                 u"IdClient", u"SecretClient", u"PointTermAutorisation", u"PointTermJeton",
                                 u"PointTermPeripherique", u"Etendue", u"Pkce", u"JetonAcces",
                                 u"JetonActualisation", u"TLSImplicite", u"IgnorerStartTls",
                                 u"AccepterAnciennesVersionsTLS", u"TimeOut"}));
  // The fallback is an empty text, so a missing element fails here rather than passing by default.
  EXPECT_EQ(TXMLUtils::ValeurTexte(noeud, u"GenreAuthentification", u""), u"OAuth");
  EXPECT_EQ(TXMLUtils::ValeurTexte(noeud, u"Scenario", u""), u"DeviceGrant");
  EXPECT_EQ(TXMLUtils::ValeurTexte(noeud, u"TimeOut", u""), u"5000000000");
  EXPECT_EQ(TXMLUtils::ValeurTexte(noeud, u"IdentifiantChiffre", u""), config.Identifiant.ValeurHexa());

  // The file never holds a secret in clear.
  const String xml = noeud->xml();
  // Searches the whole serialised node, which would also reveal a secret that ended up in an
  // attribute or in an unexpected element.
  for (StringView clair : {u"identifiant-en-clair", u"motdepasse-en-clair", u"client-en-clair", u"secret-en-clair",
                           u"acces-en-clair", u"actualisation-en-clair"})
    EXPECT_EQ(xml.find(clair), String::npos) << UTF8Encode(clair);

  TypeConfigSmtp relue;
  relue.Confirmes = true;  // not in the form: left as it was
  LireConfigSmtpXml(noeud, relue);
  // The expiry goes through the wall clock, which moves between writing and reading.
  EXPECT_NEAR(static_cast<double>(relue.ConfigOAuth.ExpirationJetonAcces),
              static_cast<double>(config.ConfigOAuth.ExpirationJetonAcces), 1000.0);
  // Levelled only after the tolerance check above, so that Equals can judge the remaining fields
  // without failing on a few milliseconds.
  relue.ConfigOAuth.ExpirationJetonAcces = config.ConfigOAuth.ExpirationJetonAcces;
  EXPECT_TRUE(relue.Equals(config));
  EXPECT_TRUE(relue.Confirmes);
  // Decoding both values shows that the hexadecimal text gives back the original login and token.
  EXPECT_EQ(relue.Identifiant.ValeurEnClair(), u"identifiant-en-clair");
  EXPECT_EQ(relue.ConfigOAuth.JetonActualisation.ValeurEnClair(), u"actualisation-en-clair");
}

TEST_F(PersistanceXmlParametresSmtp, ExpiryIsAUtcTextOfTheSameWallClockTime) {
  TypeConfigOAuthSmtp oauth = PersistanceXmlConfig().ConfigOAuth;
  Ref<IDOMElement> noeud = PersistanceXmlNoeud();
  // The writer reads the clock itself at an unknown moment, so one reading before and one after
  // bracket the value it can have used.
  const int64_t avant = LireHeureSystemeMs();
  EcrireConfigOAuthXml(noeud, oauth);
  const int64_t apres = LireHeureSystemeMs();
  const String expiration = TXMLUtils::ValeurAttribut(SelectionnerNoeud(noeud, u"JetonAcces"), u"Expiration");
  // The exact form has milliseconds and a zone letter: 2026-12-10T07:15:00.000Z is 10 + 1 + 8 + 4
  // + 1 = 24 characters.
  ASSERT_EQ(expiration.size(), 24u);
  EXPECT_EQ(expiration.back(), u'Z');
  // One hour after now, in UTC whatever the local zone.
  const int64_t ecrite = ChaineISO8601EnHeureSystemeMs(expiration);
  EXPECT_GE(ecrite, avant + 3'600'000);
  EXPECT_LE(ecrite, apres + 3'600'000);

  TypeConfigOAuthSmtp relue;
  LireConfigOAuthXml(noeud, relue);
  EXPECT_TRUE(relue.AvecJetons);
  EXPECT_NEAR(static_cast<double>(relue.ExpirationJetonAcces), static_cast<double>(oauth.ExpirationJetonAcces),
              1000.0);

  // Any other form raises and leaves the tokens held.
  for (StringView mauvaise : {u"2026-12-10T07:15:00Z", u"2026-12-10 07:15:00.000Z", u"demain"}) {
    Ref<IDOMElement> autre = PersistanceXmlNoeud();
    EcrireConfigOAuthXml(autre, oauth);
    // The rest of the node stays valid, so the exception can only come from the expiry text: one
    // without milliseconds, one with a space in place of the T, one that is no date.
    TXMLUtils::AffecterAttribut(SelectionnerNoeud(autre, u"JetonAcces"), u"Expiration", mauvaise);
    TypeConfigOAuthSmtp cible;
    // A marker value. Finding it unchanged after the exception shows that the expiry is converted
    // before any access token is assigned.
    cible.JetonAcces = TypeMotDePasseOffusque::Create(u"garde");
    EXPECT_THROW(LireConfigOAuthXml(autre, cible), EConvertError) << UTF8Encode(mauvaise);
    EXPECT_FALSE(cible.AvecJetons);
    EXPECT_EQ(cible.JetonAcces.ValeurEnClair(), u"garde");
  }
}

TEST_F(PersistanceXmlParametresSmtp, ValueFormsOfTheFile) {
  TypeConfigSmtp config = PersistanceXmlConfig();
  // The absence of encryption wins over implicit TLS: the node gets TLSImplicite false and
  // IgnorerStartTls true, although the structure holds both flags as true.
  config.SansChiffrement = true;  // with TLSImplicite set
  Ref<IDOMElement> noeud = PersistanceXmlNoeud();
  EcrireConfigSmtpXml(noeud, config);
  EXPECT_EQ(TXMLUtils::ValeurTexte(noeud, u"TLSImplicite", u""), u"false");
  EXPECT_EQ(TXMLUtils::ValeurTexte(noeud, u"IgnorerStartTls", u""), u"true");

  // One damaged element per row, followed by the three values expected after reading. The two
  // columns that the row does not touch keep the sample's values, which shows that the damage
  // stays local.
  struct Cas {
    const char16_t* Element;
    const char16_t* Texte;
    int64_t Port;
    bool AvecAuthentification;
    int64_t TimeOut;
  };
  // 70000 - 65536 = 4464 for the port, while 2.5 gives 0 and not 2. A flag is true for "1" or for
  // "true" in any of the letter cases tried, and "oui" is false. "12s" gives 0, so leading digits
  // are not used alone.
  const Cas cas[] = {
      {u"PortIpServeur", u"70000", 4464, true, 5'000'000'000},  // the low 16 bits
      {u"PortIpServeur", u"2.5", 0, true, 5'000'000'000},
      {u"AvecAuthentification", u"TRUE", 465, true, 5'000'000'000},
      {u"AvecAuthentification", u"1", 465, true, 5'000'000'000},
      {u"AvecAuthentification", u"oui", 465, false, 5'000'000'000},
      {u"TimeOut", u"", 465, true, 0},
      {u"TimeOut", u"12s", 465, true, 0},
  };
  for (const Cas& c : cas) {
    Ref<IDOMElement> n = PersistanceXmlNoeud();
    EcrireConfigSmtpXml(n, PersistanceXmlConfig());
    TXMLUtils::AffecterTexte(SelectionnerNoeud(n, c.Element), c.Texte);
    // A new structure for each row, so no value can survive from the row before.
    TypeConfigSmtp relue;
    LireConfigSmtpXml(n, relue);
    EXPECT_EQ(relue.PortTcpServeur, c.Port) << UTF8Encode(c.Texte);
    EXPECT_EQ(relue.AvecAuthentification, c.AvecAuthentification) << UTF8Encode(c.Texte);
    EXPECT_EQ(relue.TimeOut, c.TimeOut) << UTF8Encode(c.Texte);
  }

  // A missing element reads as the empty or false value; an empty login compares exactly.
  TypeConfigSmtp vide = PersistanceXmlConfig();
  // The target is full beforehand, so the empty values below come from the reader and not from a
  // new structure. Absent elements overwrite here, unlike the tokens, the kind and the scenario.
  LireConfigSmtpXml(PersistanceXmlNoeud(), vide);
  EXPECT_EQ(vide.NomServeur, u"");
  EXPECT_FALSE(vide.TLSImplicite);
  EXPECT_EQ(vide.Identifiant.ValeurEnClair(), u"");
  EXPECT_TRUE(vide.Identifiant.ModeComparaison.EstVide());
  EXPECT_EQ(vide.MotDePasse.ValeurEnClair(), u"");

  // A malformed obfuscated value stops the reading of the node.
  Ref<IDOMElement> abime = PersistanceXmlNoeud();
  EcrireConfigSmtpXml(abime, PersistanceXmlConfig());
  // Z is not a hexadecimal digit, so the decoding raises.
  TXMLUtils::AffecterTexte(SelectionnerNoeud(abime, u"MotDePasseChiffre"), u"ZZ000000");
  TypeConfigSmtp partielle;
  // A marker for an element that comes after the password in the node.
  partielle.TimeOut = 7;
  EXPECT_THROW(LireConfigSmtpXml(abime, partielle), EConvertError);
  // The reading has no rollback: the server name, read before the failure, is already replaced,
  // while the timeout still holds 7. A caller that catches the exception has a half-filled
  // structure.
  EXPECT_EQ(partielle.NomServeur, u"smtp.ecole.fr");
  EXPECT_EQ(partielle.TimeOut, 7);
}

TEST_F(PersistanceXmlParametresSmtp, KindScenarioAndTokensReadOnlyWhenNamed) {
  // Stands for the settings already in memory, with a token pair, before a file is read over them.
  TypeConfigSmtp tenu = PersistanceXmlConfig();

  // Without tokens in the file, the tokens held stay.
  TypeConfigSmtp sansJetons = PersistanceXmlConfig();
  sansJetons.ConfigOAuth.AvecJetons = false;
  // Differs from the scenario held, so the check below proves that the OAuth part was read even
  // though the tokens were not touched.
  sansJetons.ConfigOAuth.Scenario = soaCodeGrant;
  Ref<IDOMElement> noeud = PersistanceXmlNoeud();
  EcrireConfigSmtpXml(noeud, sansJetons);
  EXPECT_FALSE(NoeudExiste(noeud, u"JetonAcces"));
  TypeConfigSmtp lu = tenu;
  LireConfigSmtpXml(noeud, lu);
  EXPECT_EQ(lu.ConfigOAuth.Scenario, soaCodeGrant);
  EXPECT_TRUE(lu.ConfigOAuth.AvecJetons);
  EXPECT_EQ(lu.ConfigOAuth.JetonAcces.ValeurEnClair(), u"acces-en-clair");
  // Exact equality is possible here because no expiry passed through the wall clock.
  EXPECT_EQ(lu.ConfigOAuth.ExpirationJetonAcces, tenu.ConfigOAuth.ExpirationJetonAcces);

  // An unknown kind (names are case-sensitive) leaves the kind and the OAuth part; so does an
  // unknown scenario.
  for (StringView genre : {u"oauth", u""}) {
    Ref<IDOMElement> n = PersistanceXmlNoeud();
    TypeConfigSmtp autre = PersistanceXmlConfig();
    autre.GenreAuthentification = gasIdentifiantMotDePasse;
    // Both the kind and the scope differ from those held, so reading either by mistake would show
    // in the target.
    autre.ConfigOAuth.Etendue = u"autre";
    EcrireConfigSmtpXml(n, autre);
    TXMLUtils::AffecterTexte(SelectionnerNoeud(n, u"GenreAuthentification"), genre);
    TypeConfigSmtp cible = tenu;
    LireConfigSmtpXml(n, cible);
    EXPECT_EQ(cible.GenreAuthentification, gasOAuth);
    EXPECT_EQ(cible.ConfigOAuth.Etendue, tenu.ConfigOAuth.Etendue);
  }
  Ref<IDOMElement> n = PersistanceXmlNoeud();
  EcrireConfigOAuthXml(n, tenu.ConfigOAuth);
  // Differs from a known name in its letter case alone, and the scenario already held must remain.
  TXMLUtils::AffecterTexte(SelectionnerNoeud(n, u"Scenario"), u"codegrant");
  TypeConfigOAuthSmtp oauth;
  oauth.Scenario = soaDeviceGrant;
  LireConfigOAuthXml(n, oauth);
  EXPECT_EQ(oauth.Scenario, soaDeviceGrant);
}

TEST_F(PersistanceXmlParametresSmtp, SenderAccount) {
  TypeInfoExpediteurSmtp info;
  // Double quotes and angle brackets are the characters that delimit a name from an address in a
  // mail header.
  info.NomEtAdresse = {u"Vie \"scolaire\" <A>", u"vs@ecole.fr"};
  info.AdresseReponse = u"";
  info.ConserverUneCopie = true;
  info.AdresseDesCopies = u"archives@ecole.fr";
  info.UtiliserIdentiteConnecte = true;
  info.EnvoyerSurLeServeur = true;
  info.Confirmes = true;
  info.CleRecuperation = TypeMotDePasseOffusque::Create(u"cle");
  Ref<IDOMElement> noeud = PersistanceXmlNoeud();
  EcrireInfoExpediteurXml(noeud, info);
  // An empty reply address still gets its element. The last element name ends in "ee" while the
  // field ends in "e"; aligning the element with the field would make existing files unreadable
  // for that setting.
  EXPECT_EQ(PersistanceXmlNomsEnfants(noeud),
            (std::vector<String>{u"NomExpediteur", u"AdresseExpediteur", u"AdresseReponse", u"ConserverUneCopie",
                                 u"AdresseDesCopies", u"TousEnCopieCachee", u"UtiliserIdentiteConnectee"}));
  TypeInfoExpediteurSmtp relue;
  LireInfoExpediteurXml(noeud, relue);
  // Each of the four delimiters has become an underscore by the time the name is read back, while
  // letters and spaces are kept.
  EXPECT_EQ(relue.NomEtAdresse.Nom, u"Vie _scolaire_ _A_");
  EXPECT_EQ(relue.NomEtAdresse.Adresse, u"vs@ecole.fr");
  EXPECT_TRUE(relue.ConserverUneCopie);
  EXPECT_EQ(relue.AdresseDesCopies, u"archives@ecole.fr");
  EXPECT_FALSE(relue.TousEnCopieCachee);
  EXPECT_TRUE(relue.UtiliserIdentiteConnecte);
  // Not in the form.
  EXPECT_FALSE(relue.EnvoyerSurLeServeur);
  EXPECT_FALSE(relue.Confirmes);
  EXPECT_EQ(relue.CleRecuperation.ValeurOffusquee.Taille(), 0u);
}

}  // namespace
}  // namespace orv
