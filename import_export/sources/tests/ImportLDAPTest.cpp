// The directory source against a private slapd (tests/peers/ldap): binding, classes and
// attributes of the schema, searches with a filter and a limit, values by kind, TLS.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "foundation/serialisation/tests/ProgressionEssai.h"
#include "import_export/moteur/tests/EssaisMoteur.h"
#include "import_export/sources/ImportLDAP.h"
#include "import_export/sources/ValeurLdap.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"
#include "tests/peers/ldap/AnnuaireEssai.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

// Entries beside the 25 users: a group, and entries whose values an import cannot take as they are.
std::string LdifAutres() {
  // An empty line ends each LDIF entry, and ou=autres comes first because a directory takes an
  // entry only once its parent exists. The double colon after orvOctets marks a base64 value, the
  // way LDIF carries bytes that are not text.
  const std::string racine = test::TAnnuaireEssai::kRacine;
  std::string ldif = "dn: ou=autres," + racine + "\nobjectClass: organizationalUnit\nou: autres\n\n";
  ldif += "dn: cn=groupe," + racine + "\nobjectClass: groupOfNames\ncn: groupe\nmember: uid=u0,ou=personnes," + racine +
          "\n\n";
  ldif += "dn: uid=octets,ou=autres," + racine +
          "\nobjectClass: inetOrgPerson\nobjectClass: orvEssai\nuid: octets\ncn: octets\nsn: OCTETS\n"
          "orvOctets:: /wDA\n\n";
  ldif += "dn: uid=telephone,ou=autres," + racine +
          "\nobjectClass: inetOrgPerson\nuid: telephone\ncn: telephone\nsn: TEL\ntelephoneNumber: abc\n\n";
  ldif += "dn: uid=long,ou=autres," + racine +
          "\nobjectClass: inetOrgPerson\nuid: long\ncn: long\nsn: " + std::string(300, 'L') + "\n\n";
  ldif += "dn: uid=sanssn,ou=autres," + racine + "\nobjectClass: account\nuid: sanssn\n\n";
  return ldif;
}

// One slapd serves the whole suite, so the tests share its entries and must leave them as they
// are. Source builds a source on it and Lire runs that source to its last entry.
class ImportLDAP : public testing::Test {
protected:
  static void SetUpTestSuite() {
    Dossier = std::make_unique<test::DossierTemporaire>();
    Annuaire = std::make_unique<test::TAnnuaireEssai>(Dossier->Chemin(),
                                                      test::LdifUtilisateursEssai(25, 5) + LdifAutres(), true);
  }
  static void TearDownTestSuite() {
    // The directory server is stopped before the folder it was given is removed.
    Annuaire.reset();
    Dossier.reset();
  }
  void SetUp() override {
    // Without a working slapd the tests are skipped, except under CI, where they fail. Either way
    // the test's body does not run.
    if (!Annuaire->Pret()) {
      if (std::getenv("CI")) FAIL() << "slapd: " << Annuaire->Erreur();
      GTEST_SKIP() << "slapd: " << Annuaire->Erreur();
    }
  }

  // A source of the test directory below ARacine, bound as its administrator unless anonymous.
  static std::unique_ptr<TSourceImportLDAP> Source(StringView ARacine, StringView AFiltre, bool AAnonyme = true,
                                                   const std::string& AMotDePasse = Annuaire->MotDePasse()) {
    auto source = std::make_unique<TSourceImportLDAP>(
        UTF8ToString(test::TAnnuaireEssai::kAdministrateur), UTF8ToString(AMotDePasse),
        u"LDAP://" + UTF8ToString(Annuaire->Uri().substr(7)) + u"/", String(ARacine), String(AFiltre));
    source->FAnonyme = AAnonyme;
    source->FFichierAutorites = UTF8ToString(Annuaire->FichierAutorite());
    return source;
  }

  // Each entry's values of the columns given.
  static std::vector<std::vector<String>> Lire(TSourceImportLDAP& ASource, const std::vector<String>& AColonnes) {
    // The columns are chosen before the correspondence is asked for, and each is then bound to a
    // text field by its name. Errors are not caught here, unlike in the text sources' tests, so
    // they reach the test that called.
    TStringList colonnes;
    for (const String& colonne : AColonnes) colonnes.Add(colonne);
    ASource.SetChampsSelectionnes(colonnes);
    std::unique_ptr<TCorrespondanceImport> corresp;
    ASource.InitialiserCorrespondance(corresp);
    EXPECT_TRUE(corresp->FCorriger);
    std::vector<std::unique_ptr<essai::TChampTexte>> champs;
    for (const String& colonne : AColonnes) {
      champs.push_back(std::make_unique<essai::TChampTexte>(colonne, false));
      corresp->Associer(colonne, champs.back().get());
    }
    std::vector<std::vector<String>> lignes;
    ASource.Ouvrir();
    while (ASource.LigneSuivante()) {
      // The fields are not emptied between entries, so LireLigne itself has to write an empty text
      // for an attribute the entry lacks; otherwise the value of the entry before would show.
      ASource.LireLigne(*corresp);
      std::vector<String>& ligne = lignes.emplace_back();
      for (auto& champ : champs) ligne.push_back(champ->FValeur);
    }
    // The source is not closed here; a test may open it again and keeps the columns chosen above.
    return lignes;
  }

  // Gives the root of the test directory, or a branch of it: "ou=personnes" becomes
  // "ou=personnes," followed by the root.
  static String Racine(const char* ASous = nullptr) {
    return UTF8ToString((ASous ? std::string(ASous) + "," : std::string()) + test::TAnnuaireEssai::kRacine);
  }

  static inline std::unique_ptr<test::DossierTemporaire> Dossier;
  static inline std::unique_ptr<test::TAnnuaireEssai> Annuaire;
};

TEST_F(ImportLDAP, BindsAnonymouslyDespiteALoginAndRefusesBadCredentialsWithTheirCode) {
  // Anonymous: the wrong password given is never sent.
  auto anonyme = Source(Racine("ou=personnes"), u"(uid=u1)", true, "faux");
  EXPECT_EQ(Lire(*anonyme, {u"uid"}), (std::vector<std::vector<String>>{{u"u1"}}));
  auto administrateur = Source(Racine("ou=personnes"), u"(uid=u2)", false);
  EXPECT_EQ(Lire(*administrateur, {u"uid"}), (std::vector<std::vector<String>>{{u"u2"}}));

  auto refuse = Source(Racine("ou=personnes"), u"(uid=u1)", false, "mauvais-mot-de-passe");
  try {
    // The bind is made on opening, so the refusal comes before any entry is asked for. The message
    // has to start with the fixed text and the code, and must hold neither the password nor the
    // login.
    refuse->Ouvrir();
    FAIL() << "bound with a wrong password";
  } catch (const EErreurRechercheLDAP& e) {
    const std::string texte = UTF8Encode(e.Message());
    EXPECT_EQ(texte.rfind("Connexion impossible, vérifier les informations saisies. (31)", 0), 0u) << texte;
    EXPECT_EQ(texte.find("mauvais-mot-de-passe"), std::string::npos);
    EXPECT_EQ(texte.find("cn=admin"), std::string::npos);
  }
  TStringList classes;
  // Listing the classes binds as well, with the same refused password.
  EXPECT_THROW(refuse->ListerClassesObjets(classes), EErreurRechercheLDAP);
}

TEST_F(ImportLDAP, ListsTheClassesOnceAndTheAttributesOfTheChosenClassesUnderTheFirst) {
  auto source = Source(Racine(), u"(objectClass=*)");
  TStringList classes;
  source->ListerClassesObjets(classes);
  for (const char16_t* classe : {u"inetOrgPerson", u"organizationalUnit", u"groupOfNames", u"orvEssai", u"account"})
    EXPECT_GE(classes.IndexOf(classe), 0) << UTF8Encode(classe);
  EXPECT_EQ(classes.IndexOf(u"person"), -1);  // no entry names it: only its subclass
  for (int i = 0; i < classes.Count(); ++i)
    for (int j = i + 1; j < classes.Count(); ++j) EXPECT_NE(classes.Strings(i), classes.Strings(j));

  // person is a class above inetOrgPerson, so its attributes are already there through the first
  // class. They must appear once, and under inetOrgPerson.
  source->ChargerAttributs({u"inetOrgPerson", u"person"});
  const TStrings& colonnes = source->GetChampsSelectionnes();
  ASSERT_EQ(static_cast<size_t>(colonnes.Count()), source->FSelection.size());
  // The mandatory ones first, the class's own before those of the classes above it.
  ASSERT_GE(colonnes.Count(), 3);
  // sn and cn are mandatory in person, and objectClass in top, the class above it.
  EXPECT_EQ(colonnes.Strings(0), u"sn");
  EXPECT_EQ(colonnes.Strings(1), u"cn");
  EXPECT_EQ(colonnes.Strings(2), u"objectClass");
  // FSelection and the chosen columns run in parallel: the same index is the same attribute in
  // both.
  for (int i = 0; i < colonnes.Count(); ++i) {
    EXPECT_EQ(source->FSelection[static_cast<size_t>(i)].Champs, colonnes.Strings(i));
    EXPECT_EQ(source->FSelection[static_cast<size_t>(i)].Table, u"inetOrgPerson") << UTF8Encode(colonnes.Strings(i));
    for (int j = i + 1; j < colonnes.Count(); ++j) EXPECT_NE(colonnes.Strings(i), colonnes.Strings(j));
  }
  for (const char16_t* attribut : {u"mail", u"givenName", u"telephoneNumber", u"userPassword", u"uid"})
    EXPECT_GE(colonnes.IndexOf(attribut), 0) << UTF8Encode(attribut);

  // A second call replaces the selection instead of adding to it, or sn would still be first.
  source->ChargerAttributs({u"orvEssai", u"inetOrgPerson"});
  EXPECT_EQ(source->GetChampsSelectionnes().Strings(0), u"objectClass");  // orvEssai's superior's
  EXPECT_EQ(source->FSelection.front().Table, u"orvEssai");
}

TEST_F(ImportLDAP, TheLimitAndTheFilterChooseTheEntriesAndTheProgressMaximum) {
  // A limit of 0 means none. Max is the progress maximum expected: the limit when there is one,
  // even if fewer entries are found (100 for 25 entries), otherwise the number of entries. Unlike
  // the text source, this one delivers no entry beyond its limit.
  struct Cas {
    const char16_t* Filtre;
    int32_t Limite;
    size_t Lignes;
    int32_t Max;
  };
  for (const Cas& cas :
       {Cas{u"(objectClass=inetOrgPerson)", 10, 10, 10}, Cas{u"(objectClass=inetOrgPerson)", 0, 25, 25},
        Cas{u"(objectClass=inetOrgPerson)", 100, 25, 100}, Cas{u"(&(objectclass=*)(cn=a*))", 0, 5, 5}}) {
    auto source = Source(Racine("ou=personnes"), cas.Filtre);
    source->FLimite = cas.Limite;
    Ref<test::TProgressionEssai> progression = Creer<test::TProgressionEssai>();
    // Starting from -1 shows whether the source set the progress at all. Its last value is the
    // index of the last entry counted from 0, so 24 for 25 entries.
    progression->FValeur = -1;
    progression->FMax = -1;
    source->FProgression = Ref<IProgression>(progression.get());
    const auto lignes = Lire(*source, {u"cn"});
    EXPECT_EQ(lignes.size(), cas.Lignes) << UTF8Encode(cas.Filtre) << " " << cas.Limite;
    EXPECT_EQ(progression->FMax, cas.Max);
    EXPECT_EQ(progression->FValeur, static_cast<int32_t>(cas.Lignes) - 1);
    if (cas.Filtre[2] == u'&')
      for (const auto& ligne : lignes) EXPECT_EQ(ligne[0].substr(0, 5), u"alice");
  }
  // The closing parenthesis is missing. The search starts on opening, so Ouvrir is what throws,
  // with the search's message and not the connection's.
  auto errone = Source(Racine("ou=personnes"), u"(cn=a");
  try {
    errone->Ouvrir();
    FAIL() << "a broken filter was searched";
  } catch (const EErreurRechercheLDAP& e) {
    EXPECT_EQ(UTF8Encode(e.Message()).rfind("Execution de la recherche interrompue. (", 0), 0u);
  }
}

TEST_F(ImportLDAP, ValuesReadAsTextByTheirKind) {
  auto source = Source(Racine(), u"(|(uid=u0)(uid=u1)(uid=octets)(uid=telephone))");
  const auto lignes = Lire(*source, {u"uid", u"orvActif", u"orvNombre", u"orvDate", u"orvOctets", u"description"});
  ASSERT_EQ(lignes.size(), 4u);
  std::map<String, std::vector<String>> parUid;
  // A directory promises no order for its entries, so they are found again by uid.
  for (const auto& ligne : lignes) parUid[ligne[0]] = ligne;
  // The hour given is UTC: it goes through Unix time and comes back as local time, so the expected
  // text follows the time zone and the date settings of the machine running the test.
  const auto date = [](int AHeure, int AMinute) {
    return DateTimeToStr(
        UnixToDateTime(DateTimeToUnix(EncodeDateTime(2026, 3, 15, AHeure, AMinute, 0, 0), true), false));
  };
  EXPECT_EQ(parUid[u"u0"], (std::vector<String>{u"u0", u"VRAI", u"0", date(12, 0), u"", u""}));
  EXPECT_EQ(parUid[u"u1"], (std::vector<String>{u"u1", u"FAUX", u"1", date(8, 30), u"", u""}));
  EXPECT_EQ(parUid[u"octets"], (std::vector<String>{u"octets", u"", u"", u"", u"Chaine d'octets.", u""}));

  // The line the report shows: every column, "|" between them.
  source->Ouvrir();
  ASSERT_TRUE(source->LigneSuivante());
  TStringList ligne;
  source->GetLigneCourante(ligne);
  EXPECT_EQ(ligne.Count(), 6);
  EXPECT_EQ(ligne.Delimiter(), u'|');
  EXPECT_EQ(source->GetNumeroLigne(), 1);
}

TEST(ValeurLdap, EachKindReadsItsTextAndAnythingElseReadsEmpty) {
  // Takes a UTC time and gives the local text expected for it.
  const auto enUtc = [](int AAnnee, int AMois, int AJour, int AHeure, int AMinute, int ASeconde) {
    return DateTimeToStr(UnixToDateTime(
        DateTimeToUnix(EncodeDateTime(AAnnee, AMois, AJour, AHeure, AMinute, ASeconde, 0), true), false));
  };
  struct Cas {
    TypeValeurLdap Type;
    std::string_view Valeur;
    String Texte;
  };
  // Bytes that are not UTF-8 become U+FFFD rather than an empty text. 4294967296 is 2^32, too
  // large for 32 bits, and 9223372036854775807 is the largest signed 64-bit value, so one more
  // reads empty. 12:00 at +0130 is 10:30 UTC. Two times have twelve digits, and the month tells
  // them apart: 202612312359 cannot be year 20, month 26, so it is 2026 without seconds;
  // 991231235959 cannot be year 9912, month 31, so it is 1999 with seconds. A time without a zone,
  // or with thirteen digits, reads empty.
  const Cas cas[] = {
      {TypeValeurLdap::Chaine, "Élodie", u"Élodie"},
      {TypeValeurLdap::Chaine, "\xff", u"\uFFFD"},
      {TypeValeurLdap::Booleen, "TRUE", u"VRAI"},
      {TypeValeurLdap::Booleen, "FALSE", u"FAUX"},
      {TypeValeurLdap::Booleen, "true", u""},
      {TypeValeurLdap::Entier, "-42", u"-42"},
      {TypeValeurLdap::Entier, "4294967296", u""},
      {TypeValeurLdap::Entier, "12a", u""},
      {TypeValeurLdap::GrandEntier, "9223372036854775807", u"9223372036854775807"},
      {TypeValeurLdap::GrandEntier, "9223372036854775808", u""},
      {TypeValeurLdap::ChaineOctets, std::string_view("\0\xff", 2), u"Chaine d'octets."},
      {TypeValeurLdap::DescripteurSecurite, "x", u"Security Descriptor"},
      {TypeValeurLdap::Temps, "20261231235959Z", enUtc(2026, 12, 31, 23, 59, 59)},
      {TypeValeurLdap::Temps, "202612312359Z", enUtc(2026, 12, 31, 23, 59, 0)},
      {TypeValeurLdap::Temps, "20260101120000.5+0130", enUtc(2026, 1, 1, 10, 30, 0)},
      {TypeValeurLdap::Temps, "991231235959Z", enUtc(1999, 12, 31, 23, 59, 59)},
      {TypeValeurLdap::Temps, "20260230120000Z", u""},
      {TypeValeurLdap::Temps, "20260101120000", u""},
      {TypeValeurLdap::Temps, "2026010112000Z", u""},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteValeurLdap(c.Type, c.Valeur), c.Texte) << c.Valeur;
}

TEST_F(ImportLDAP, StartTlsIsUsedWhenOfferedAndAnUnknownAuthorityRefused) {
  TParametresLdap parametres;
  parametres.Uri = Annuaire->Uri();
  parametres.FichierAutorites = Annuaire->FichierAutorite();
  // Building the client is enough to have the encryption in place; no bind is made here.
  TClientLdap client(parametres);
  EXPECT_TRUE(client.ChiffrementActif());

  auto source = Source(Racine("ou=personnes"), u"(uid=u3)", false);
  // Replaces the authority file set by Source, which has to be done before opening. The login and
  // password are the right ones, so only the server's certificate can cause the refusal.
  source->FFichierAutorites = UTF8ToString(Annuaire->FichierAutreAutorite());
  try {
    source->Ouvrir();
    FAIL() << "a server certificate of an unknown authority was taken";
  } catch (const EErreurRechercheLDAP& e) {
    const std::string texte = UTF8Encode(e.Message());
    EXPECT_EQ(texte.rfind("Connexion impossible, vérifier les informations saisies. (", 0), 0u) << texte;
    EXPECT_EQ(texte.find(Annuaire->MotDePasse()), std::string::npos);
  }
}

TEST(CheminLdap, APathSplitsIntoTheServerAndTheRoot) {
  struct Cas {
    std::string_view Chemin;
    bool Valide;
    std::string_view Uri;
    std::string_view Racine;
  };
  // The scheme comes out in small letters and the slash after the server goes to neither part. A
  // path without a root is accepted with an empty one; another scheme, an empty server name or a
  // user before the server is refused.
  for (const Cas& c : {Cas{"LDAP://serveur:389/dc=a,dc=b", true, "ldap://serveur:389", "dc=a,dc=b"},
                       Cas{"ldaps://serveur/", true, "ldaps://serveur", ""},
                       Cas{"LDAP://serveur", true, "ldap://serveur", ""}, Cas{"http://serveur/", false, "", ""},
                       Cas{"LDAP:///dc=a", false, "", ""}, Cas{"LDAP://user@serveur/", false, "", ""}}) {
    std::string uri, racine;
    EXPECT_EQ(DecouperCheminLdap(c.Chemin, uri, racine), c.Valide) << c.Chemin;
    // What a refused path leaves in uri and racine is not checked.
    if (!c.Valide) continue;
    EXPECT_EQ(uri, c.Uri);
    EXPECT_EQ(racine, c.Racine);
  }
}

}  // namespace
}  // namespace orv
