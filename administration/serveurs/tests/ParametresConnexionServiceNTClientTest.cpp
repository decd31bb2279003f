/*
 * Checks an object that keeps a server's address, port, login, password and login method in one
 * section of an XML file, then the first Monday and working week of a grid, and the service
 * parameters of a data server. The connection tests share a fixture whose SetUp writes the lock
 * folder and the file's group to the registry before an object is built. Parametres opens the same
 * path at each call, so a second object knows only what the first one left on disk. Whether a
 * setter wrote is judged by the file's existence, so the file is erased before each step under
 * watch.
 */
#include "administration/serveurs/ParametresConnexionServiceNTClient.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "administration/serveurs/Chaines_Serveurs.h"
#include "administration/serveurs/ParametresServiceNTServeurOV.h"
#include "platform/rtl/DateTime.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/RucheRegistre.h"
#include "system/environnement/InformationApplication.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/windows/DroitsWindows.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {

namespace {

// Passed to the constructor as the fallback port. A test that reads it back therefore shows that
// the port came from the argument and not from the file.
constexpr uint16_t kPortControleurEssai = 21200;

class ParametresConnexionServiceNTTest : public testing::Test {
protected:
  // Both registry values have to be in place before a test builds its first object, because the
  // file is written under that group. A failed ASSERT here ends SetUp, and GoogleTest then does
  // not run the test body.
  void SetUp() override {
    TCleRegistre cle;
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", KEY_WRITE), 0);
    ASSERT_EQ(cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(FDossier.Sous("verrous"))), 0);
    // The product's group is the test account's own, so that the file can be given it.
    const group* groupe = ::getgrgid(::getgid());
    // getgrgid returns null when the group database has no entry for the id, as can happen in a
    // bare container; the name read below would then not exist.
    ASSERT_NE(groupe, nullptr);
    // Copied at once, because getgrgid returns static storage that a later call may overwrite.
    FGid = groupe->gr_gid;
    ASSERT_EQ(cle.EcrireValeur(kValeurGroupeUtilisateurs, TValeurRegistre::Chaine(UTF8ToString(groupe->gr_name))), 0);
    FFichier = FDossier.Sous("serveur.xcfg");
  }

  Ref<IPersistanceParametresApplicatif> Persistance() {
    return Ref<IPersistanceParametresApplicatif>(
        TPersistanceParametresApplicatif::Create(FFichier, nullptr, u"2026.0.1"));
  }
  // Builds a new persistence and a new object at each call, so nothing held in memory passes from
  // one to the next. Without a provider in ANom the object has no name to give.
  Ref<TParametresConnexionServiceNTClient> Parametres(const Ref<IFournisseurNomParametresConnexion>& ANom = nullptr) {
    return Creer<TParametresConnexionServiceNTClient>(true, Persistance(), ANom, kPortControleurEssai);
  }
  // Replaces the whole file. AContenu is pasted in without escaping, so it has to be well-formed
  // XML.
  void EcrireSection(const std::string& AContenu) {
    test::EcrireFichier(FDossier / "serveur.xcfg",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><PARAMETRESSERVICENT VERSION=\"1\">" +
                            AContenu + "</PARAMETRESSERVICENT></ROOT>");
  }
  bool Ecrit() { return std::filesystem::exists(FDossier / "serveur.xcfg"); }
  // remove returns false without throwing when the file is absent, so this can follow a step that
  // wrote nothing.
  void Effacer() { std::filesystem::remove(FDossier / "serveur.xcfg"); }

  test::DossierTemporaire FDossier;
  String FFichier;
  gid_t FGid = 0;
};

// Name provider that counts its calls, so that a test can tell a remembered name from one asked
// for again.
class TNomEssai : public TObjetInterfacable, public IFournisseurNomParametresConnexion {
  ORV_CLASSE(TNomEssai, TObjetInterfacable, IFournisseurNomParametresConnexion)
public:
  TNomEssai() : TObjetInterfacable(true) {}
  String GetNom() override {
    ++FAppels;
    return u"Planning Nord";
  }
  int FAppels = 0;
};

TEST_F(ParametresConnexionServiceNTTest, AFileWithoutTheSectionGivesTheDefaults) {
  auto parametres = Parametres();
  EXPECT_EQ(parametres->GetAdresseIP(), u"");
  EXPECT_EQ(parametres->GetPortTCP(), kPortControleurEssai);
  EXPECT_EQ(parametres->GetMethodeLogin(), 0);
  EXPECT_TRUE(parametres->SansIdentification());
  EXPECT_FALSE(parametres->ParametresComplets());
  EXPECT_EQ(parametres->GetLogin().ValeurEnClair(), u"");
  // Reading defaults must not create the file.
  EXPECT_FALSE(Ecrit());
}

// Damaged or out-of-range values read as their defaults; good ones as they are.
TEST_F(ParametresConnexionServiceNTTest, ValuesOfTheFileReadWithinTheirRanges) {
  struct Cas {
    std::string Contenu;
    uint16_t Port;
    uint8_t Methode;
  };
  // Each value falls back alone: in the fifth row port -1 gives the default while method 1 is
  // kept. 65536 and 70000 do not fit in 16 bits; cut down to uint16_t they would read as 0 and
  // 4464, hence the check against the default. Port 0 fits but is refused as well. Methods run
  // from 0 to 2, so 3, -1 and x give 0, as does the missing element of the last row.
  const Cas cas[] = {
      {"<PORTTCPSERVEUR>443</PORTTCPSERVEUR><METHODELOGIN>2</METHODELOGIN>", 443, 2},
      {"<PORTTCPSERVEUR>70000</PORTTCPSERVEUR><METHODELOGIN>3</METHODELOGIN>", kPortControleurEssai, 0},
      {"<PORTTCPSERVEUR>65536</PORTTCPSERVEUR><METHODELOGIN>-1</METHODELOGIN>", kPortControleurEssai, 0},
      {"<PORTTCPSERVEUR>0</PORTTCPSERVEUR><METHODELOGIN>x</METHODELOGIN>", kPortControleurEssai, 0},
      {"<PORTTCPSERVEUR>-1</PORTTCPSERVEUR><METHODELOGIN>1</METHODELOGIN>", kPortControleurEssai, 1},
      {"<PORTTCPSERVEUR>abc</PORTTCPSERVEUR>", kPortControleurEssai, 0},
  };
  for (const Cas& c : cas) {
    EcrireSection(c.Contenu);
    // Built after the file is written, so that each case is read afresh.
    auto parametres = Parametres();
    EXPECT_EQ(parametres->GetPortTCP(), c.Port) << c.Contenu;
    EXPECT_EQ(parametres->GetMethodeLogin(), c.Methode) << c.Contenu;
  }
  // A login or password that is not a stored obfuscated value reads as empty.
  EcrireSection(
      "<ADRESSEIPSERVEUR>  10.0.0.4 </ADRESSEIPSERVEUR><LOGIN>zz</LOGIN>"
      "<EMPREINTENUMERIQUE>00112233</EMPREINTENUMERIQUE><METHODELOGIN>1</METHODELOGIN>");
  auto parametres = Parametres();
  // The spaces around the address in the file are dropped.
  EXPECT_EQ(parametres->GetAdresseIP(), u"10.0.0.4");
  EXPECT_EQ(parametres->GetLogin().ValeurEnClair(), u"");
  EXPECT_EQ(parametres->GetMotDePasse().ValeurEnClair(), u"");
  // Method 1 was read, yet with login and password both empty the object still counts as without
  // identification: the method alone does not decide.
  EXPECT_TRUE(parametres->SansIdentification());
}

TEST_F(ParametresConnexionServiceNTTest, SettersWriteAsEachOneSays) {
  auto parametres = Parametres();
  // Gives the object a login to compare with; the case with ADMIN below relies on it.
  parametres->SetLogin(TypeLoginOffusque::Create(u"Admin"));
  ASSERT_TRUE(Ecrit());
  struct Cas {
    const char* Nom;
    std::function<void()> Action;
    bool Ecrit;
  };
  // The port and address setters write even when the value is unchanged, while login, method and
  // password are compared first, the login without regard to case. The cases act on one object, so
  // their order matters: "same method" needs method 0 still held, and "empty password again" has
  // to come before a password is set.
  const Cas cas[] = {
      {"same port", [&] { parametres->SetPortTCP(parametres->GetPortTCP()); }, true},
      {"same address", [&] { parametres->SetAdresseIP(parametres->GetAdresseIP()); }, true},
      {"same login in other case", [&] { parametres->SetLogin(TypeLoginOffusque::Create(u"ADMIN")); }, false},
      {"same method", [&] { parametres->SetMethodeLogin(0); }, false},
      {"new method", [&] { parametres->SetMethodeLogin(1); }, true},
      {"empty password again", [&] { parametres->SetMotDePasse(TypeMotDePasseOffusque::Create(u"")); }, false},
      {"new password", [&] { parametres->SetMotDePasse(TypeMotDePasseOffusque::Create(u"s3cret")); }, true},
      {"address forgotten", [&] { parametres->ReinitialiserAdresse(); }, false},
      {"everything forgotten", [&] { parametres->Reinitialiser(); }, true},
  };
  for (const Cas& c : cas) {
    // The file left by the previous case, or by SetLogin above, would otherwise pass for a write
    // by this one.
    Effacer();
    c.Action();
    EXPECT_EQ(Ecrit(), c.Ecrit) << c.Nom;
  }
}

TEST_F(ParametresConnexionServiceNTTest, TheSectionIsWrittenInOrderForTheGroupOnly) {
  auto parametres = Parametres();
  parametres->SetAdresseIP(u"192.0.2.10");
  parametres->SetPortTCP(21300);
  parametres->SetMethodeLogin(2);
  // Address, port and method are set, but the parameters are not complete until the login and
  // password follow.
  EXPECT_FALSE(parametres->ParametresComplets());
  parametres->SetLogin(TypeLoginOffusque::Create(u"superviseur"));
  parametres->SetMotDePasse(TypeMotDePasseOffusque::Create(u"mot-de-passe-clair"));
  EXPECT_TRUE(parametres->ParametresComplets());
  EXPECT_FALSE(parametres->SansIdentification());

  const std::string contenu = FDossier.Lire("serveur.xcfg");
  // Neither secret may appear in the file as plain text; the reading back at the end shows that
  // they can still be recovered.
  EXPECT_EQ(contenu.find("superviseur"), std::string::npos);
  EXPECT_EQ(contenu.find("mot-de-passe-clair"), std::string::npos);
  struct stat etat {};
  ASSERT_EQ(::stat(UTF8Encode(FFichier).c_str(), &etat), 0);
  // The mask keeps the setuid, setgid and sticky bits too, so a stray one fails the test. 0640
  // lets the owner read and write, the group read, and others do nothing.
  EXPECT_EQ(etat.st_mode & 07777, 0640u);
  EXPECT_EQ(etat.st_gid, FGid);

  // GTEST_SKIP returns from the test, so the element order and the reading back are checked only
  // where xmllint is present. The checks above have already run by then.
  if (!test::CommandeDisponible("xmllint")) GTEST_SKIP() << "xmllint is not installed";
  std::string noms;
  ASSERT_EQ(test::Executer({"xmllint", "--xpath", "/ROOT/PARAMETRESSERVICENT/*", UTF8Encode(FFichier)}, &noms), 0);
  std::vector<std::string> ordre;
  // Stops at each '<' and skips closing tags. For "<LOGIN>ab</LOGIN>" the first '<' is at 0 and
  // the next '>' at 6, so substr(1, 5) gives LOGIN. Ending at '/' as well handles an empty element
  // such as "<LOGIN/>".
  for (size_t debut = noms.find('<'); debut != std::string::npos; debut = noms.find('<', debut + 1))
    if (noms[debut + 1] != '/') ordre.push_back(noms.substr(debut + 1, noms.find_first_of(">/", debut) - debut - 1));
  // The two IDENT elements are expected although no setter called here fills them: the section is
  // written whole.
  EXPECT_EQ(ordre, (std::vector<std::string>{"IDENTSERVEURDONNEES", "IDENTSERVEURSECONDAIRE", "ADRESSEIPSERVEUR",
                                             "PORTTCPSERVEUR", "LOGIN", "EMPREINTENUMERIQUE", "METHODELOGIN"}));
  std::string version;
  ASSERT_EQ(test::Executer({"xmllint", "--xpath", "string(/ROOT/PARAMETRESSERVICENT/@VERSION)", UTF8Encode(FFichier)},
                           &version),
            0);
  // Removes the line end that xmllint prints. If the output were empty, npos + 1 wraps to 0 and
  // the comparison fails cleanly on an empty text.
  EXPECT_EQ(version.substr(0, version.find_last_not_of("\n") + 1), "1");

  // Read again, the values come back; an empty address is an element without text.
  auto relu = Parametres();
  EXPECT_EQ(relu->GetAdresseIP(), u"192.0.2.10");
  EXPECT_EQ(relu->GetPortTCP(), 21300);
  EXPECT_EQ(relu->GetMethodeLogin(), 2);
  EXPECT_EQ(relu->GetLogin().ValeurEnClair(), u"superviseur");
  EXPECT_EQ(relu->GetMotDePasse().ValeurEnClair(), u"mot-de-passe-clair");
  relu->SetAdresseIP(u"");
  EXPECT_NE(FDossier.Lire("serveur.xcfg").find("<ADRESSEIPSERVEUR/>"), std::string::npos);
}

// EcrireParametres writes into another server's file, with the given secrets and the held address.
TEST_F(ParametresConnexionServiceNTTest, ParametersWrittenIntoAnotherFile) {
  auto parametres = Parametres();
  // Stored in the first file only; it reaches the other one through EcrireParametres, which is not
  // given an address.
  parametres->SetAdresseIP(u"controleur.exemple");
  auto autre = Ref<IPersistanceParametresApplicatif>(
      TPersistanceParametresApplicatif::Create(FDossier.Sous("autre.xcfg"), nullptr, u"2026.0.1"));
  parametres->EcrireParametres(autre, TypeLoginOffusque::Create(u"svc"), TypeMotDePasseOffusque::Create(u"pw"), 1);
  // Opens the other path through a new persistence, so the values are read from disk and not from
  // the document held by autre.
  auto lu = Creer<TParametresConnexionServiceNTClient>(
      true,
      Ref<IPersistanceParametresApplicatif>(
          TPersistanceParametresApplicatif::Create(FDossier.Sous("autre.xcfg"), nullptr, u"2026.0.1")),
      nullptr, kPortControleurEssai);
  EXPECT_EQ(lu->GetAdresseIP(), u"controleur.exemple");
  EXPECT_EQ(lu->GetLogin().ValeurEnClair(), u"svc");
  EXPECT_EQ(lu->GetMethodeLogin(), 1);
  // The login handed to EcrireParametres goes to the target alone and does not become the source
  // object's own.
  EXPECT_EQ(parametres->GetLogin().ValeurEnClair(), u"");
}

TEST_F(ParametresConnexionServiceNTTest, TheNameIsAskedOnceFromItsProvider) {
  auto nom = Creer<TNomEssai>();
  auto parametres = Parametres(Ref<IFournisseurNomParametresConnexion>(nom));
  EXPECT_EQ(parametres->GetNom(), u"Planning Nord");
  EXPECT_EQ(parametres->GetNom(), u"Planning Nord");
  // Two readings make one call, so the object keeps the name after the first.
  EXPECT_EQ(nom->FAppels, 1);
  EXPECT_EQ(Parametres()->GetNom(), u"");
}

TEST(GrilleNouvelleBase, TheNearestMondayAndTheUsualWeek) {
  struct Cas {
    TDateTime Jour;
    TDateTime Lundi;
  };
  // The fraction is the time of day, 0.75 being 18:00, and must not remain in the result.
  // Wednesday the 8th is two days after Monday the 6th and five before the 13th, so it goes back;
  // Saturday the 11th is two days before the 13th, so it goes forward.
  const Cas cas[] = {
      {EncodeDate(2026, 4, 8) + 0.75, EncodeDate(2026, 4, 6)},    // Wednesday
      {EncodeDate(2026, 4, 11) + 0.25, EncodeDate(2026, 4, 13)},  // Saturday
      {EncodeDate(2026, 4, 6) + 0.5, EncodeDate(2026, 4, 6)},     // Monday
  };
  for (const Cas& c : cas) {
    TypeParametresGrilleNouvelleBase grille;
    grille.InitSelonPays(c.Jour);
    EXPECT_EQ(grille.FDatePremierLundi, c.Lundi);
    EXPECT_EQ(grille.FJoursOuvres,
              (TypeEnsembleJoursOV{OV_Lundi, OV_Mardi, OV_Mercredi, OV_Jeudi, OV_Vendredi, OV_Samedi}));
    EXPECT_EQ(grille.FPlacesParHeure, 2u);
    EXPECT_EQ(grille.FHeuresParJour, 10u);
    EXPECT_EQ(grille.FNombreSemaines, 52u);
    // The duration is a fraction of a day, so times 24 it gives hours; a tolerant comparison is
    // needed because 1/24 has no exact binary form.
    EXPECT_DOUBLE_EQ(grille.FDureeSequence * 24, 1.0);
  }
}

TEST(ParametresServiceNTServeurOV, TheDataServersServiceIsNamedFromItsIdentifier) {
  const String guid = u"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";
  auto info = Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 0, 1},
                                             uint8_t{1}, FRANCE, uint8_t{0});
  auto instanciateur = Creer<TInstanciateurParametresServiceNTServeurOV>(true, Ref<IInformationApplication>(info),
                                                                         nullptr, nullptr, u"/opt/kerbel/console");
  const Ref<IParametresServicesNT> service = instanciateur->GetParametresServiceNT(guid);
  // Version 2026.0.1 contributes 20260, its first two numbers run together. Only the start is
  // compared, and the full text is printed on failure.
  EXPECT_TRUE(service->Identifiant().starts_with(u"SERVEUROV20260Service")) << UTF8Encode(service->Identifiant());
  EXPECT_TRUE(service->Titre().starts_with(u"Serveur Orvalis 20260 ")) << UTF8Encode(service->Titre());
  EXPECT_EQ(service->Description(), RS_DescriptionServiceServeurOV);
  EXPECT_EQ(service->Executable(), u"/opt/kerbel/console");
  // The leading space lets the parameters be appended directly to the executable's path, and the
  // quotes keep the identifier as one argument.
  EXPECT_EQ(service->ParametresLigneDeCommande(), u" -Serveur \"" + guid + u"\"");
  EXPECT_TRUE(service->Dependances().empty());
  EXPECT_EQ(service->Compte().ValeurEnClair(), u"");
  EXPECT_EQ(service->MotDePasse().ValeurEnClair(), u"");
  // The entity gives the server's name, which the title shows in place of the identifier.
  auto nomme = CreerParametresServiceNTServeurOV(Ref<IInformationApplication>(info), nullptr, nullptr, guid,
                                                 u"/opt/kerbel/console", u"Planning Nord");
  // The name changes the title but not the identifier, so renaming a server still designates the
  // same service.
  EXPECT_EQ(nomme->Identifiant(), service->Identifiant());
  EXPECT_NE(nomme->Titre().find(u"Planning Nord"), String::npos) << UTF8Encode(nomme->Titre());
}

}  // namespace

}  // namespace orv
