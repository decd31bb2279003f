/*
 * Checks that data written by older versions of the users base still reads into today's in-memory
 * articles. Contents are generated once for the whole suite; a test then builds the unit for a
 * table and a file version, feeds it the bytes and reads the resulting article back from the base,
 * deciphering it with the cipher the unit was given. Other tests skip the bytes: they fill a
 * stored record by hand and call the unit's conversion directly. Tests on the fixture are skipped
 * when there are no contents, while the test of the class choice needs none and still runs.
 */
#include "users/stockage/FormesAnciennesUTI.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "comm/interlocutor/Interlocuteur.h"
#include "comm/services/ListeProxiesServicesInvocables.h"
#include "comm/services/ProxyServiceInvocable.h"
#include "platform/rtl/Format.h"
#include "tests/support/AttendreException.h"
#include "users/schema/ServiceUtilisateur.h"
#include "users/stockage/InstanciateursUTI.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"
#include "users/stockage/tests/essai/GenerateurStockageUTI.h"
#include "users/stockage/tests/essai/ServiceUtilisateurSansChangement.h"

namespace orv {

namespace {

// These two texts are not passed to the generator, so they must stay equal to what the generated
// contents hold.
constexpr StringView cAdresseFormesAnciennes = u"1 rue de la Paix";
constexpr StringView cEmailFormesAnciennes = u"anne@exemple.fr";

// The older contents the independent generator makes, by name (empty when python3 is missing).
std::map<std::string, TBytes> GenerateurFormesAnciennesUTI() {
  std::vector<std::string> arguments{"anciens"};
  const auto hexa = [](const TValeurOffusquee& AValeur) {
    std::string texte;
    // High half of the byte first, so 0x2F gives "2f". The comma keeps both appends in the body of
    // the loop, which has no braces.
    for (uint8_t o : AValeur.Octets()) texte += "0123456789abcdef"[o >> 4], texte += "0123456789abcdef"[o & 15];
    return texte;
  };
  for (StringView login : {u"adupont", u"bmartin", u"cdurand"})
    arguments.push_back(hexa(TypeLoginOffusque::Create(login).ValeurOffusquee));
  arguments.push_back(hexa(TypeMotDePasseOffusque::Create(u"secret").ValeurOffusquee));
  std::map<std::string, TBytes> contenus;
  // Entries without a name are dropped, so they cannot make the map look filled to SetUp, which
  // skips on an empty map.
  for (auto& [nom, octets] : test::GenerateurStockageUTI(arguments))
    if (!nom.empty()) contenus[nom] = std::move(octets);
  return contenus;
}

// The contents are shared by the suite, but googletest builds a new fixture for each test, so each
// test has its own cipher.
class FormesAnciennesUTITest : public testing::Test {
protected:
  // Run once per suite, so the generator is not started again for each test. The map is held by a
  // raw static pointer and lives until TearDownTestSuite deletes it.
  static void SetUpTestSuite() { FContenus = new std::map<std::string, TBytes>(GenerateurFormesAnciennesUTI()); }
  static void TearDownTestSuite() {
    delete FContenus;
    FContenus = nullptr;
  }
  void SetUp() override {
    // A skip raised in SetUp also keeps the test body from running, so Contenu is not called on an
    // empty map.
    if (FContenus->empty()) GTEST_SKIP() << "python3 indisponible";
  }
  // An unknown name throws instead of giving an empty content. With an empty one, the loops that
  // cut a content at each byte would run zero times and pass without testing anything.
  static const TBytes& Contenu(const std::string& ANom) { return FContenus->at(ANom); }

  // The unit gets the fixture's cipher, which is what lets Sensible and Normale decipher the
  // articles it reads. The last two arguments are needed just by tests where the result depends on
  // the writer, the application or the converters.
  std::unique_ptr<TNetXi> Unite(test::TBaseXiUTIEssai& ABase, int32_t ATable, const TypeVersion& AVersion,
                                TObjetInterfacable* ANetBase = nullptr,
                                TDictionnaireConvertisseurs* AConvertisseurs = nullptr) {
    return test::UniteUTIEssai(ABase, ATable, AVersion, Ref<IChiffreurBase>(FChiffreur.get()), ANetBase,
                               AConvertisseurs);
  }
  // Used for the e-mail, the telephones and the double authentication values, which must come out
  // enciphered as sensitive; the address and the postal code go through Normale.
  String Sensible(const TypeChaineChiffreeSensible& AValeur) {
    return FChiffreur->DechiffrerTexte(AValeur.FValeurChiffree, SD_Sensible);
  }
  String Normale(const TypeChaineChiffree& AValeur) {
    return FChiffreur->DechiffrerTexte(AValeur.FValeurChiffree, SD_Normale);
  }

  // Shared by the units of one test, so a value enciphered through one base can be compared with,
  // or deciphered from, another.
  Ref<test::TChiffreurUTIEssai> FChiffreur = Creer<test::TChiffreurUTIEssai>();
  static std::map<std::string, TBytes>* FContenus;
};

std::map<std::string, TBytes>* FormesAnciennesUTITest::FContenus = nullptr;

// The class each table's instanciator chooses for a file's version: the first matching row.
TEST(FormesAnciennesUTIChoix, ClasseSelonVersion) {
  // One row per table number, file version and expected class. The versions sit on both sides of
  // each limit, because a limit is exclusive: 8.0.4 is not before 8.0.4, so table 14 gives it the
  // class Avant_8_0_5, and 8.0.5 moves on to Avant_8_0_10.
  struct Cas {
    int32_t Table;
    TypeVersion Version;
    const ClassInfo* Classe;
  };
  const Cas cas[] = {
      {14, {5}, TNetUtilisateurAvant_6_0_1::StaticClassType()},
      {14, {6, 0}, TNetUtilisateurAvant_6_0_1::StaticClassType()},
      {14, {6, 0, 1}, TNetUtilisateurAvant_7_0_1::StaticClassType()},
      {14, {7, 0, 0}, TNetUtilisateurAvant_7_0_1::StaticClassType()},
      {14, {7, 0, 1}, TNetUtilisateurAvant_8_0_0::StaticClassType()},
      {14, {7, 5}, TNetUtilisateurAvant_8_0_0::StaticClassType()},
      {14, {8, 0, 0}, TNetUtilisateurAvant_8_0_2::StaticClassType()},
      {14, {8, 0, 1}, TNetUtilisateurAvant_8_0_2::StaticClassType()},
      {14, {8, 0, 2}, TNetUtilisateurAvant_8_0_4::StaticClassType()},
      {14, {8, 0, 4}, TNetUtilisateurAvant_8_0_5::StaticClassType()},
      {14, {8, 0, 5}, TNetUtilisateurAvant_8_0_10::StaticClassType()},
      {14, {8, 0, 8}, TNetUtilisateurAvant_8_0_10::StaticClassType()},
      {14, {8, 0, 9}, TNetUtilisateurAvant_8_0_10::StaticClassType()},
      {14, {8, 0, 10}, TNetUtilisateurAvant_8_0_11::StaticClassType()},
      {14, {8, 0, 11}, TNetUtilisateurAvant_8_0_12::StaticClassType()},
      {14, {8, 0, 12}, TNetUtilisateurAvant_11_0::StaticClassType()},
      {14, {10, 9}, TNetUtilisateurAvant_11_0::StaticClassType()},
      {14, {11}, TNetUtilisateurAvant_13_0::StaticClassType()},
      {14, {11, 5}, TNetUtilisateurAvant_13_0::StaticClassType()},
      {14, {13}, TNetUtilisateur::StaticClassType()},
      {14, {13, 2}, TNetUtilisateur::StaticClassType()},
      {3, {8, 0, 3}, TNetGroupeUtilisateursAvant_8_0_4::StaticClassType()},
      {3, {8, 0, 4}, TNetGroupeUtilisateursAvant_9_0_0::StaticClassType()},
      {3, {8, 5}, TNetGroupeUtilisateursAvant_9_0_0::StaticClassType()},
      {3, {9, 0, 0}, TNetGroupeUtilisateurs::StaticClassType()},
      {9, {8, 0, 2}, TNetServeurDonneesAvant_8_0_3::StaticClassType()},
      {9, {8, 0, 3}, TNetServeurDonnees::StaticClassType()},
      {10, {8, 0, 2}, TNetServeurSecondaireAvant_8_0_3::StaticClassType()},
      {10, {8, 0, 3}, TNetServeurSecondaire::StaticClassType()},
      {5, {8, 0, 5}, TNetNotificationApplicativeUTIAvant_8_0_6::StaticClassType()},
      {5, {8, 0, 6}, TNetNotificationApplicativeUTI::StaticClassType()},
  };
  for (const Cas& c : cas) {
    // Tables are numbered from 1 and the array from 0: table 14 is at index 13, the index used
    // directly for version 12 below.
    const ClassInfo* classe = InstanciateursUTI()[static_cast<size_t>(c.Table - 1)].ClasseStockee(c.Version);
    // The class may be null when no row matches, so the message prints "nil" instead of asking a
    // null pointer for its name.
    EXPECT_EQ(classe, c.Classe) << "table " << c.Table << ", version " << UTF8Encode(c.Version.EnChaine()) << ": "
                                << (classe != nullptr ? UTF8Encode(String(classe->Nom())) : "nil");
  }
  // Version 12 is refused for the users table, with or without minor numbers. This is why the rows
  // above jump from 11.5 to 13, although the class for 11.5 is named Avant_13_0.
  for (const TypeVersion& version : {TypeVersion{12}, TypeVersion{12, 0, 3}})
    test::AttendreException<Exception>([&] { InstanciateursUTI()[13].ClasseStockee(version); },
                                       u"Version 12 de la base utilisateurs devenue illisible.");
}

// One user in every older layout reads into the in-memory user a current file gives: the
// e-mail and the telephones enciphered as sensitive data whatever the file's sensitivity.
TEST_F(FormesAnciennesUTITest, UnUtilisateurParForme) {
  // The flags say what a layout can carry, and so which values the article must have after the
  // reading.
  struct Cas {
    std::string Forme;
    TypeVersion Version;
    // False for 8_0_2 and the older layouts: the user must then come out without
    // CU_ConnexionInterdite.
    bool Caracteristiques;
    // False before the layout 8_0_2: the article must then get the mode "not yet chosen" and an
    // empty salt, rather than leftovers.
    bool DoubleAuthentification;
    bool GenreAncien;
  };
  // A content is named after the limit of its class and read with a version below that limit:
  // "8_0_5" is read as 8.0.4. For "13_0" the version is 11, since 12 is refused.
  const Cas cas[] = {
      {"13_0", {11}, true, true, false},         {"11_0", {10}, true, true, false},
      {"8_0_12", {8, 0, 11}, true, true, false}, {"8_0_11", {8, 0, 10}, true, true, false},
      {"8_0_10", {8, 0, 9}, true, true, false},  {"8_0_5", {8, 0, 4}, true, true, false},
      {"8_0_4", {8, 0, 3}, true, true, false},   {"8_0_2", {8, 0, 1}, false, true, false},
      {"8_0_0", {7, 5}, false, false, false},    {"7_0_1", {7}, false, false, true},
      {"6_0_1", {6}, false, false, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Forme);
    // A new base for each layout, so article 1 is the user just read and not one left by the
    // previous row.
    auto base = CreerPossede<test::TBaseXiUTIEssai>();
    auto unite = Unite(*base, 14, c.Version);
    // An empty error text means the whole content was accepted. Checking it first separates a
    // failed reading from a wrong value.
    EXPECT_EQ(test::TexteErreurUTIEssai(test::LireUniteUTIEssai(*unite, Contenu(c.Forme))), String());
    TypeUtilisateur u;
    // ASSERT rather than EXPECT, because the checks below would otherwise compare an article that
    // was not filled.
    ASSERT_TRUE(base->FTables[14]->LireArticle(1, &u));
    // The ident comes from the file and differs from the article number: the user with ident 14 is
    // article 1.
    EXPECT_EQ(u.Ident, 14u);
    EXPECT_EQ(u.Nom, u"Durand");
    EXPECT_EQ(u.Prenom, u"Anne");
    EXPECT_EQ(u.FonctionsUtilisateur, (TypeFonctionsUtilisateur{FU_UtilisateurBase, FU_AdminBasePotentiel}));
    EXPECT_EQ(u.CaracteristiquesUtilisateur.Contient(CU_ConnexionInterdite), c.Caracteristiques);
    EXPECT_EQ(Normale(u.Adresse1), cAdresseFormesAnciennes);
    EXPECT_EQ(Normale(u.CodePostal), u"75001");
    EXPECT_TRUE(u.Adresse2.IsEmpty());
    EXPECT_EQ(Sensible(u.Email), cEmailFormesAnciennes);
    EXPECT_EQ(Sensible(u.TelephoneFixe.FIndicatif), u"33");
    EXPECT_EQ(Sensible(u.TelephoneFixe.FNumero), u"0123456789");
    EXPECT_EQ(Sensible(u.TelephonePortable.FNumero), u"0612345678");
    EXPECT_TRUE(u.AutorisationAccesConsoleHebergement);
    EXPECT_TRUE(u.Synchronise);
    if (c.DoubleAuthentification) {
      EXPECT_EQ(u.GestionDoubleAuthentification.Mode, MGDA_SaisieCodePIN);
      EXPECT_EQ(Sensible(u.GestionDoubleAuthentification.Alea_), u"sel");
      EXPECT_EQ(Sensible(u.GestionDoubleAuthentification.EmpreinteCodePIN), u"empreinte");
    } else {
      EXPECT_EQ(u.GestionDoubleAuthentification.Mode, MGDA_PasEncoreChoisi);
      EXPECT_TRUE(u.GestionDoubleAuthentification.Alea_.IsEmpty());
    }
    // An older form only reads.
    EXPECT_ANY_THROW(test::EcrireUniteUTIEssai(*unite));
    // The next save writes the current form, which reads back the same user.
    auto courante = Unite(*base, 14, TypeVersion{13});
    // Written from the same base through a unit of version 13, then read into a second base, so
    // the comparison is made on what went through the bytes and not on the article still in
    // memory.
    const TBytes ecrits = test::EcrireUniteUTIEssai(*courante);
    auto relue = CreerPossede<test::TBaseXiUTIEssai>();
    EXPECT_EQ(test::TexteErreurUTIEssai(test::LireUniteUTIEssai(*Unite(*relue, 14, TypeVersion{13}), ecrits)),
              String());
    TypeUtilisateur r;
    ASSERT_TRUE(relue->FTables[14]->LireArticle(1, &r));
    // Both units share the fixture's cipher, so the enciphered values are compared as they are.
    EXPECT_EQ(r.Email, u.Email);
    EXPECT_EQ(r.TelephonePortable, u.TelephonePortable);
  }
}

// The users service of the base: records the deletions.
class TServiceUtilisateurFormesAnciennesUTI : public TObjetInterfacable,
                                              public test::IServiceUtilisateurSansChangement {
  ORV_CLASSE(TServiceUtilisateurFormesAnciennesUTI, TObjetInterfacable, IServiceUtilisateur)
public:
  TServiceUtilisateurFormesAnciennesUTI() : TObjetInterfacable(true) {}
  // Does nothing and leaves the number untouched; the tests here expect deletions from the
  // conversion, not creations.
  void Creer(const String&, const String&, const String&, const TypeLoginOffusque&, TypeFonctionsUtilisateur,
             uint32_t&) override {}
  // Notes the number and leaves the base as it is, so removing one user does not shift the others.
  // The order of calls is kept, and the expected lists compare it too.
  void Supprimer(uint32_t ANumeroUtilisateur) override { FSupprimes.push_back(ANumeroUtilisateur); }
  std::vector<uint32_t> FSupprimes;
};

// Puts the recording service in the interlocutor's list of proxies, where the base looks for its
// users service.
class TProxyFormesAnciennesUTI : public TProxyServiceInvocable {
  ORV_CLASSE(TProxyFormesAnciennesUTI, TProxyServiceInvocable)
public:
  TProxyFormesAnciennesUTI(const Ref<IInterface>& AImplementation)
      : TProxyServiceInvocable(true, IServiceUtilisateur::IID, kTypeClientTous, false) {
    SetImplementation(AImplementation);
  }
  bool SansParametreSortant() override { return false; }
  // Left empty: the recorded deletions do not pass through a serialized request but reach the
  // implementation given to the constructor.
  void ExecuterRequete(TBytes&, int32_t, const Ref<IContexteSerialisation>&, const TBytes&, uint32_t,
                       IJournalInvocationsServices*) override {}
};

// A base whose users service records the deletions.
struct TBaseServiceFormesAnciennesUTI {
  TBaseServiceFormesAnciennesUTI()
      : Base(CreerPossede<test::TBaseXiUTIEssai>()),
        Interlocuteur(Creer<TInterlocuteur>(true, 0x2000u, nullptr, nullptr, false)),
        Service(Creer<TServiceUtilisateurFormesAnciennesUTI>()) {
    // The service is registered before the base receives the interlocutor, so the base is never
    // attached to one that lacks it.
    Interlocuteur->GetListeProxies()->AjouterProxy(
        Creer<TProxyFormesAnciennesUTI>(Ref<IInterface>(Service->CommeIInterface())));
    TSetupBaseXi::SetFournisseurServices(Base.get(), Ref<IInterlocuteur>(Interlocuteur.get()), nullptr);
  }
  // The body runs before the members are released: the proxy, which refers to the service, leaves
  // the list first, then the interlocutor is closed while it still exists.
  ~TBaseServiceFormesAnciennesUTI() {
    Interlocuteur->GetListeProxies()->Vider();
    Interlocuteur->Fermer();
  }
  // Members are destroyed in reverse order of declaration, so the base goes last, after the
  // service and the interlocutor it was given.
  std::unique_ptr<test::TBaseXiUTIEssai> Base;
  Ref<TInterlocuteur> Interlocuteur;
  Ref<TServiceUtilisateurFormesAnciennesUTI> Service;
};

// A file older than 8.0.9 read with a converter dictionary: after the reading, the first user
// marked deleted goes (by article number), and the historical supervisor too in the product that
// no longer has one. The double authentication of the third user does not decipher: it starts
// again from nothing.
TEST_F(FormesAnciennesUTITest, ConvertisseurAvant_8_0_9) {
  struct Cas {
    TypeVersion Version;
    TypeProduitKerbel Produit;
    std::vector<uint32_t> Supprimes;
  };
  // All three rows read the same content with the same class. The announced version alone decides
  // whether the conversion applies: 8.0.8 removes user 1, and user 2 as well for PKB_SOLVIRE,
  // while 8.0.9 removes nobody.
  const Cas cas[] = {{{8, 0, 8}, PKB_OV, {1}}, {{8, 0, 8}, PKB_SOLVIRE, {1, 2}}, {{8, 0, 9}, PKB_SOLVIRE, {}}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Version.EnChaine()) + " " + std::to_string(c.Produit));
    // Declared first in the loop so that it outlives the unit and the converters, which work on
    // its base.
    TBaseServiceFormesAnciennesUTI essai;
    auto application = Creer<test::TInformationApplicationUTIEssai>(true, c.Produit);
    // The writer product is PKB_OV in every row; what varies is the product of the running
    // application, so the removal of the supervisor depends on the latter.
    test::TNetBaseUTIEssai netBase(c.Version, PKB_OV, Ref<IInformationApplication>(application.get()));
    TDictionnaireConvertisseurs convertisseurs;
    auto unite = Unite(*essai.Base, 14, c.Version, &netBase, &convertisseurs);
    ASSERT_NE(dynamic_cast<TNetUtilisateurAvant_8_0_10*>(unite.get()), nullptr);
    EXPECT_EQ(test::TexteErreurUTIEssai(test::LireUniteUTIEssai(*unite, Contenu("8_0_8"))), String());
    // All three users are present after the reading, including those about to be removed.
    ASSERT_EQ(essai.Base->FTables[14]->TCustomXi::NombreArticles(), 3);
    TypeUtilisateur u;
    ASSERT_TRUE(essai.Base->FTables[14]->LireArticle(1, &u));
    EXPECT_EQ(Sensible(u.Email), cEmailFormesAnciennes);
    EXPECT_EQ(Sensible(u.GestionDoubleAuthentification.Alea_), u"sel");
    ASSERT_TRUE(essai.Base->FTables[14]->LireArticle(3, &u));
    // A salt that does not decipher does not fail the reading: the user is kept and has to choose
    // a mode again.
    EXPECT_EQ(u.GestionDoubleAuthentification.Mode, MGDA_PasEncoreChoisi);
    EXPECT_TRUE(u.GestionDoubleAuthentification.Alea_.IsEmpty());
    // Nothing may be deleted during the reading. The deletions come from TraiterPostLecture, which
    // has to be called afterwards.
    EXPECT_TRUE(essai.Service->FSupprimes.empty());
    EXPECT_FALSE(convertisseurs.TraiterPostLecture());
    EXPECT_EQ(essai.Service->FSupprimes, c.Supprimes);
  }
}

// The oldest users: functions from the old kind; a kind no longer handled leaves the user out and
// the reading goes on.
TEST_F(FormesAnciennesUTITest, GenresAnciens) {
  struct Cas {
    TypeOldGenreUtilisateur Genre;
    bool AdminPotentiel;
    TypeFonctionsUtilisateur Fonctions;
  };
  // The old kind fixes the set of functions, and the potential administrator flag adds
  // FU_AdminBasePotentiel to it without changing the rest.
  const Cas cas[] = {
      {OGU_Standard, false, {FU_UtilisateurBase}},
      {OGU_Standard, true, {FU_UtilisateurBase, FU_AdminBasePotentiel}},
      {OGU_SuperAdministrateur,
       false,
       {FU_UtilisateurBase, FU_AdministrateurReseau, FU_SuperAdministrateur, FU_SPRHistorique}},
      {OGU_SuperAdministrateur,
       true,
       {FU_UtilisateurBase, FU_AdministrateurReseau, FU_SuperAdministrateur, FU_SPRHistorique, FU_AdminBasePotentiel}},
  };
  for (const Cas& c : cas) EXPECT_EQ(FonctionsDepuisGenreAncien(c.Genre, c.AdminPotentiel), c.Fonctions);
  for (TypeOldGenreUtilisateur genre : {OGU_Invite, OGU_ENT, OGU_SSO})
    test::AttendreException<EArticleAIgnorer>([&] { FonctionsDepuisGenreAncien(genre, true); },
                                              u"Ne gère plus ce genre d'utilisateur");

  // The conversion answers the abandon.
  auto base = CreerPossede<test::TBaseXiUTIEssai>();
  auto unite = Unite(*base, 14, TypeVersion{7});
  TypeNetUtilisateurAvant_7_0_1 stocke;
  stocke.Ident = 5;
  stocke.GenreUtilisateur = OGU_ENT;
  TypeUtilisateur article;
  Ref<IErreur> erreur;
  // Called directly, the conversion does not let the exception out: it returns an error through
  // its first parameter. The interface IAbandonLectureArticle marks that error as "leave this
  // article out", which lets the reading of a file continue.
  dynamic_cast<TNetUtilisateurAvant_7_0_1&>(*unite).DepuisEnregistrementStocke(erreur, stocke, article);
  ASSERT_TRUE(erreur);
  EXPECT_TRUE(Supports<IAbandonLectureArticle>(erreur));
  EXPECT_EQ(erreur->GetMessage(), u"Ne gère plus ce genre d'utilisateur");

  // A 6.0 file: the guest is left out, the standard user read.
  auto relue = CreerPossede<test::TBaseXiUTIEssai>();
  auto lecteur = Unite(*relue, 14, TypeVersion{6, 0});
  EXPECT_EQ(test::TexteErreurUTIEssai(test::LireUniteUTIEssai(*lecteur, Contenu("6_0_0"))), String());
  // The user left out takes no article number: the standard user, ident 2, is article 1.
  ASSERT_EQ(relue->FTables[14]->TCustomXi::NombreArticles(), 1);
  TypeUtilisateur u;
  ASSERT_TRUE(relue->FTables[14]->LireArticle(1, &u));
  EXPECT_EQ(u.Ident, 2u);
  EXPECT_EQ(u.FonctionsUtilisateur, TypeFonctionsUtilisateur{FU_UtilisateurBase});
}

// A 6.0 user's login and password become today's secret: the password still verifies, and the salt
// is a new random one, not one derived from the password.
TEST_F(FormesAnciennesUTITest, SecretDesMotsDePasseEnClair) {
  auto base = CreerPossede<test::TBaseXiUTIEssai>();
  auto unite = Unite(*base, 14, TypeVersion{6});
  auto& lecteur = dynamic_cast<TNetUtilisateurAvant_6_0_1&>(*unite);
  struct Cas {
    // Goes into MasquerMdP, which alone decides whether the converted password counts as a
    // personalised one.
    bool Masquer;
    bool Personnalise;
  };
  for (const Cas& c : {Cas{true, true}, Cas{false, false}}) {
    TypeNetUtilisateurAvant_6_0_1 stocke;
    stocke.Ident = 7;
    stocke.GenreUtilisateur = OGU_Standard;
    stocke.LoginUtilisateur = TypeNetLoginOffusque::Depuis(TypeLoginOffusque::Create(u"adupont"));
    stocke.MotDePasse = TypeNetMotDePasseOffusque::Depuis(TypeMotDePasseOffusque::Create(u"secret"));
    stocke.MasquerMdP = c.Masquer;
    TypeUtilisateur article;
    Ref<IErreur> erreur;
    // Taken before the conversion, so that a DateModif_ not earlier than it shows that the date
    // was set by the conversion.
    const TDateTime avant = Now();
    lecteur.DepuisEnregistrementStocke(erreur, stocke, article);
    EXPECT_FALSE(erreur);
    const TypeSecretAuthentification& secret = article.SecretAuthentification;
    EXPECT_EQ(secret.Login.ValeurEnClair(), u"adupont");
    EXPECT_EQ(secret.EstUnMotDePassePersonnalise(), c.Personnalise);
    EXPECT_TRUE(secret.VerifierMotDePasse(TypeMotDePasseOffusque::Create(u"secret")));
    // The wrong password is tried as well, because a check that accepted everything would pass the
    // line above.
    EXPECT_FALSE(secret.VerifierMotDePasse(TypeMotDePasseOffusque::Create(u"autre")));
    // MD5 of "7-secret", the salt an older program would have derived.
    EXPECT_NE(secret.Alea_.ValeurEnClair(), u"DD1FFCA3F2E30AA31F9E669C6C6E62BF");
    // An MD5 in hexadecimal has 32 characters, so a length of 38 rules out such a salt whatever
    // its letter case.
    EXPECT_EQ(secret.Alea_.ValeurEnClair().size(), 38u);
    EXPECT_GE(secret.DateModif_, avant);
    EXPECT_FALSE(secret.EmpreinteEmpreinteLogin.empty());
  }
}

// Files of 7.0.1 up to 8.0.0: the login "SPR", exactly, was the historical supervisor.
TEST_F(FormesAnciennesUTITest, LoginSPR) {
  auto base = CreerPossede<test::TBaseXiUTIEssai>();
  auto unite = Unite(*base, 14, TypeVersion{7, 5});
  // The second login tests the case, the third a longer text with the same beginning.
  for (const auto& [login, historique] :
       {std::pair{u"SPR", true}, std::pair{u"spr", false}, std::pair{u"SPR2", false}}) {
    TypeNetUtilisateurAvant_8_0_0 stocke;
    stocke.Ident = 3;
    // The stored functions lack FU_SPRHistorique, so finding it in the article proves that it was
    // added because of the login.
    stocke.FonctionsUtilisateur = {FU_UtilisateurBase};
    stocke.SecretAuthentification.Login = TypeNetLoginOffusque::Depuis(TypeLoginOffusque::Create(login));
    TypeUtilisateur article;
    Ref<IErreur> erreur;
    dynamic_cast<TNetUtilisateurAvant_8_0_0&>(*unite).DepuisEnregistrementStocke(erreur, stocke, article);
    EXPECT_EQ(article.FonctionsUtilisateur.Contient(FU_SPRHistorique), historique) << UTF8Encode(String(login));
    EXPECT_TRUE(article.FonctionsUtilisateur.Contient(FU_UtilisateurBase));
  }
}

// The reading handler of profiles, recording what it received.
class TGestionnaireFormesAnciennesUTI : public TObjetInterfacable, public IGestionnaireLectureVersionUTI {
  ORV_CLASSE(TGestionnaireFormesAnciennesUTI, TObjetInterfacable, IGestionnaireLectureVersionUTI)
public:
  TGestionnaireFormesAnciennesUTI() : TObjetInterfacable(true) {}
  // Each method leaves its own number in FAppel, which tells the test which entry the unit called;
  // 0 means none was.
  void TraiterGroupeAdministrateurs(IInfosNetBase*, TypeGroupeUtilisateurs&, const TBytes& ADroits) override {
    FAppel = 1;
    FDroits[GCM_Tabrix] = ADroits;
  }
  void TraiterGroupe(IInfosNetBase*, TypeGroupeUtilisateurs&) override { FAppel = 2; }
  void TraiterGroupeAvant_9_0_0(IInfosNetBase*, TypeGroupeUtilisateurs&,
                                const TypeDroitsGenreClientMetierAvant_9_0_0& ADroits) override {
    FAppel = 3;
    FDroits = ADroits;
  }
  int32_t FAppel = 0;
  // Starts with empty arrays. After a call numbered 3, empty arrays therefore mean that the unit
  // passed empty rights.
  TypeDroitsGenreClientMetierAvant_9_0_0 FDroits{};
};

// Profiles of older files: the rights of the first kind of business client when the writer product
// is 4; otherwise none, and both old arrays handed to the reading handler.
TEST_F(FormesAnciennesUTITest, DroitsDesGroupes) {
  struct Cas {
    TypeVersion Version;
    TypeProduitKerbel Ecrivain;
    TBytes Droits;
    int32_t Appel;
  };
  // The handler is called in every row. With PKB_OV the article takes {1, 2} and the handler
  // receives empty arrays; with PKB_TELMORA the article stays without rights and the handler
  // receives {1, 2} and {3}.
  const Cas cas[] = {{{8, 5}, PKB_OV, {1, 2}, 3}, {{8, 5}, PKB_TELMORA, {}, 3}, {{8, 0, 2}, PKB_TELMORA, {}, 3}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Version.EnChaine()) + " " + std::to_string(c.Ecrivain));
    test::TNetBaseUTIEssai netBase(c.Version, c.Ecrivain);
    auto base = CreerPossede<test::TBaseXiUTIEssai>();
    auto unite = Unite(*base, 3, c.Version, &netBase);
    auto gestionnaire = Creer<TGestionnaireFormesAnciennesUTI>();
    dynamic_cast<TNetXiBaseUtilisateurs&>(*unite).SetGestionnaireLectureVersion(
        Ref<IGestionnaireLectureVersionUTI>(gestionnaire.get()));
    // The action is added before the conversion, and the list's first action is checked after it,
    // for both older layouts.
    unite->ActionsPostLecture().push_back(
        std::make_unique<TActionModificationOrigineCreationGroupeAdministration>(base.get(), base->FTables[3]));
    TypeGroupeUtilisateurs article;
    Ref<IErreur> erreur;
    // The two arrays differ in length and content, so a mix-up between the two kinds of client
    // would show.
    const TypeDroitsGenreClientMetierAvant_9_0_0 droits{TBytes{1, 2}, TBytes{3}};
    // The pointer cast gives null when the class is another one, which selects the other branch:
    // 8.5 comes here, 8.0.2 goes below, where a cast to a reference throws if the class is neither
    // of the two.
    if (auto* groupes = dynamic_cast<TNetGroupeUtilisateursAvant_9_0_0*>(unite.get())) {
      TypeNetGroupeUtilisateursAvant_9_0_0 stocke{7, u"Profil", GA_Modif, {}, droits, true, 30, OCGU_Admin};
      groupes->DepuisEnregistrementStocke(erreur, stocke, article);
    } else {
      auto& anciens = dynamic_cast<TNetGroupeUtilisateursAvant_8_0_4&>(*unite);
      // The values are given by position, and this older record has one more, 365, between the
      // delay of 30 and the origin.
      TypeNetGroupeUtilisateursAvant_8_0_4 stocke{7, u"Profil", GA_Modif, {}, droits, true, 30, 365, OCGU_Admin};
      anciens.DepuisEnregistrementStocke(erreur, stocke, article);
    }
    EXPECT_FALSE(erreur);
    EXPECT_EQ(article.Nom, u"Profil");
    EXPECT_EQ(article.DelaiDeconnexion, 30u);
    EXPECT_TRUE(article.Synchronise);
    EXPECT_EQ(article.Droits, c.Droits);
    EXPECT_EQ(gestionnaire->FAppel, c.Appel);
    const bool transmis = c.Ecrivain != PKB_OV;
    EXPECT_EQ(gestionnaire->FDroits[GCM_Tabrix], transmis ? TBytes({1, 2}) : TBytes{});
    EXPECT_EQ(gestionnaire->FDroits[GCM_VIESCOLAIRE], transmis ? TBytes{3} : TBytes{});
    EXPECT_TRUE(unite->ActionsPostLecture()[0]->FActif);
  }
}

// Data servers of an 8.0.2 file: the ports were texts; one that is no number gives 0, and a number
// keeps its low 16 bits.
TEST_F(FormesAnciennesUTITest, PortsDesServeurs) {
  auto base = CreerPossede<test::TBaseXiUTIEssai>();
  auto unite = Unite(*base, 9, TypeVersion{8, 0, 2});
  EXPECT_EQ(test::TexteErreurUTIEssai(test::LireUniteUTIEssai(*unite, Contenu("serveurs_8_0_2"))), String());
  // Server 3 has port text 70000, above the 16-bit range: 70000 - 65536 = 4464 is what remains. It
  // is not replaced by 0, unlike the text of server 2.
  const std::pair<uint32_t, uint16_t> attendus[] = {{1, 8080}, {2, 0}, {3, 70000 & 0xFFFF}};
  for (const auto& [numero, port] : attendus) {
    TypeServeurDonnees serveur;
    ASSERT_TRUE(base->FTables[9]->LireArticle(numero, &serveur));
    EXPECT_EQ(serveur.ParametresPublication.PortTcpEcoute, port) << numero;
    EXPECT_EQ(serveur.NomPublie, u"Serveur" + IntToStr(static_cast<int32_t>(numero)));
  }
}

// Every older content cut at every byte fails to read, and never reads past its end.
TEST_F(FormesAnciennesUTITest, ContenusTronques) {
  const std::pair<const char*, TypeVersion> contenus[] = {
      {"13_0", {11}},        {"11_0", {10}},       {"8_0_12", {8, 0, 11}}, {"8_0_11", {8, 0, 10}},
      {"8_0_10", {8, 0, 9}}, {"8_0_5", {8, 0, 4}}, {"8_0_4", {8, 0, 3}},   {"8_0_2", {8, 0, 1}},
      {"8_0_0", {7, 5}},     {"7_0_1", {7}},       {"6_0_1", {6}}};
  for (const auto& [nom, version] : contenus) {
    const TBytes& octets = Contenu(nom);
    // Stops one byte short of the full size, since the whole content is readable. Size 0, an empty
    // file, is included and must fail too.
    for (size_t taille = 0; taille < octets.size(); ++taille) {
      // A new base and unit for each cut, so articles read before a failure do not affect the next
      // attempt.
      auto base = CreerPossede<test::TBaseXiUTIEssai>();
      auto unite = Unite(*base, 14, version);
      // The kept bytes are copied into an array of exactly that size, so the rest of the content
      // is not lying behind the cut.
      TBytesStream flux(TBytes(octets.begin(), octets.begin() + static_cast<std::ptrdiff_t>(taille)));
      auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
      // Deserialiser is called directly so that the exception reaches the test; the reading helper
      // used elsewhere hands back an error whose text is compared.
      EXPECT_ANY_THROW(unite->Deserialiser(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe()))
          << nom << ", " << taille << " octets";
    }
  }
  // The profiles and the servers of older files likewise.
  const std::tuple<const char*, int32_t, TypeVersion> autres[] = {
      {"groupes_8_5", 3, {8, 5}}, {"groupes_8_0_3", 3, {8, 0, 3}}, {"serveurs_8_0_2", 9, {8, 0, 2}}};
  for (const auto& [nom, table, version] : autres) {
    const TBytes& octets = Contenu(nom);
    auto entiere = CreerPossede<test::TBaseXiUTIEssai>();
    // Reads the whole content first: if it did not read uncut, the failures expected below would
    // prove nothing about the cuts.
    EXPECT_EQ(test::TexteErreurUTIEssai(test::LireUniteUTIEssai(*Unite(*entiere, table, version), octets)), String());
    for (size_t taille = 0; taille < octets.size(); ++taille) {
      auto base = CreerPossede<test::TBaseXiUTIEssai>();
      auto unite = Unite(*base, table, version);
      TBytesStream flux(TBytes(octets.begin(), octets.begin() + static_cast<std::ptrdiff_t>(taille)));
      auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
      EXPECT_ANY_THROW(unite->Deserialiser(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe()))
          << nom << ", " << taille << " octets";
    }
  }
}

}  // namespace

}  // namespace orv
