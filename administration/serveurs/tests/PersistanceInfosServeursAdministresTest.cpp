/*
 * Checks a list of servers kept in an XML file under a lock, then the writing of a remote
 * administration section into a settings document. The fixture moves the lock folder and the
 * common data folder into a temporary one before it builds the list, and a test that needs a list
 * file writes it with EcrireListe. Reading can also change the file, since it drops entries whose
 * executable is missing, so tests compare the text on disk as well as the result. The lock test
 * replaces the shared tick source and has to restore it before it ends.
 */
#include "administration/serveurs/PersistanceInfosServeursAdministres.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "administration/serveurs/Chaines_Serveurs.h"
#include "administration/serveurs/StockageInfosAdministrationADistance.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/RucheRegistre.h"
#include "system/environnement/DossiersApplication.h"
#include "system/environnement/InformationApplication.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/windows/SurchargeRepertoires.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {

namespace {

class ServeursAdministrablesTest : public testing::Test {
protected:
  void SetUp() override {
    TCleRegistre cle;
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", KEY_WRITE), 0);
    // Written before FListe is built: the first test finds the lock file in this folder without
    // having called the list.
    ASSERT_EQ(cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(FDossier.Sous("verrous"))), 0);
    auto surcharges = CreerSurchargeRepertoiresWindows();
    // Sends the common data folder into the temporary one; the path given by Fichier depends on
    // it.
    surcharges->Ajouter(kSurchargeDonneesCommunes, FDossier.Sous("commun"));
    FInfo = Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 0, 3},
                                           uint8_t{1}, FRANCE, uint8_t{0});
    FDossiers = Creer<TDossierSpecial>(true, Ref<IInformationApplication>(FInfo), nullptr, surcharges);
    FListe = std::make_unique<TPersistanceInfosServeursAdministres>(Ref<IInformationApplication>(FInfo), *FDossiers,
                                                                    FInfo->GetCodeGenre());
    // An empty file is enough to stand for an installed executable, since the entries that name it
    // are kept on its existence.
    test::EcrireFichier(FDossier / "serveur-present", "");
  }

  // The folder takes only the first two numbers of version 2026.0.3, so consoles that differ in
  // the third share one list.
  std::filesystem::path Fichier() const {
    return FDossier / "commun/Kerbel/ORVALIS/ADMINSERVEUR/VERSION 2026-0/FR/ListeServeursAdministrables.xml";
  }
  std::string Present() const { return (FDossier / "serveur-present").string(); }
  // This path is never created, and its name serves as a marker to look for in the rewritten file.
  std::string Absent() const { return (FDossier / "serveur-efface").string(); }
  // Derives the texts from AIdentifiant, so B gives tube-B, Nom B and {G-B}, and a field read from
  // the wrong entry or element shows up. Nothing is escaped: the arguments must be valid XML text.
  static std::string Serveur(const std::string& AIdentifiant, const std::string& AExecutable,
                             const std::string& APlateforme = "win64") {
    return "<SERVEUR><NOMTUBENOMME>tube-" + AIdentifiant + "</NOMTUBENOMME><NOM>Nom " + AIdentifiant +
           "</NOM><DESCRIPTIF>Descriptif</DESCRIPTIF><IDENTIFIANTSERVICEWINDOWS>" + AIdentifiant +
           "</IDENTIFIANTSERVICEWINDOWS><CHEMINCOMPLETEXE>" + AExecutable +
           "</CHEMINCOMPLETEXE><TypeVersion><Numero>2026</Numero><Numero>0</Numero><Numero>1</Numero></TypeVersion>"
           "<PLATEFORME>" +
           APlateforme + "</PLATEFORME><PAYSDISTRIBUTION>FRANCE</PAYSDISTRIBUTION><GUID>{G-" + AIdentifiant +
           "}</GUID></SERVEUR>";
  }
  // The version 2025.1 differs from the console's on purpose: finding 2026.0.3 afterwards shows
  // that the file was rewritten.
  void EcrireListe(const std::string& AServeurs, const std::string& AExecutables = "") {
    test::EcrireFichier(Fichier(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2025.1\"><SERVEURS>" +
                                       AServeurs + "</SERVEURS><EXECUTABLES>" + AExecutables + "</EXECUTABLES></ROOT>");
  }
  // Lire takes a path relative to the temporary folder, whereas Fichier gives the full one.
  std::string Contenu() const { return FDossier.Lire(std::filesystem::relative(Fichier(), FDossier.Chemin())); }

  test::DossierTemporaire FDossier;
  Ref<TInformationApplication> FInfo;
  Ref<TDossierSpecial> FDossiers;
  std::unique_ptr<TPersistanceInfosServeursAdministres> FListe;
};

TEST_F(ServeursAdministrablesTest, TheFileAndItsLockAreTheConsoleVersions) {
  // The name joins the product, the kind code, the first two version numbers and the country:
  // ORVALIS, ADMINSERVEUR, 20260, FR.
  EXPECT_EQ(NomVerrouServeursAdministres(*FInfo, u"ADMINSERVEUR"), u"ORVALISADMINSERVEUR20260FR");
  EXPECT_TRUE(std::filesystem::exists(FDossier / "verrous/ORVALISADMINSERVEUR20260FR"));
  EXPECT_EQ(FListe->GetNomFichier(), UTF8ToString(Fichier().string()));
  // A kind code that is not one name cannot make the lock leave its folder.
  EXPECT_THROW(NomVerrouServeursAdministres(*FInfo, u"/../../tmp/x"), EArgumentException);
}

// Entries whose executable is gone leave the result and the file, which then bears the console's
// version; the others are read whole.
TEST_F(ServeursAdministrablesTest, ReadingPrunesTheEntriesWhoseExecutableIsGone) {
  // A is to be dropped, B is the ordinary entry, and C has a platform the reader does not know.
  // The first executable has a version number that is not numeric, and the second is missing from
  // the disk.
  EcrireListe(Serveur("A", Absent()) + Serveur("B", Present()) + Serveur("C", Present(), "linux"),
              "<EXECUTABLE><CHEMINCOMPLETEXE>" + Present() +
                  "</CHEMINCOMPLETEXE><PLATEFORME>win32</PLATEFORME><PAYSDISTRIBUTION>ITALIE</PAYSDISTRIBUTION>"
                  "<TypeVersion><Numero>x</Numero></TypeVersion></EXECUTABLE><EXECUTABLE><CHEMINCOMPLETEXE>" +
                  Absent() + "</CHEMINCOMPLETEXE></EXECUTABLE>");
  const TypeInfosServeurs infos = FListe->GetInfosServeursAdministres();
  ASSERT_EQ(infos.InfosServeursSignales.size(), 2u);
  // B comes first once A has been dropped; the remaining entries keep the file's order.
  const TypeInfosServeurAdministre& b = infos.InfosServeursSignales[0];
  EXPECT_EQ(b.IdentifiantServiceWindows, u"B");
  EXPECT_EQ(b.NomTubeNomme, u"tube-B");
  EXPECT_EQ(b.Nom, u"Nom B");
  EXPECT_EQ(b.Descriptif, u"Descriptif");
  EXPECT_EQ(b.CheminCompletExe, UTF8ToString(Present()));
  EXPECT_EQ(b.Version, (TypeVersion{2026, 0, 1}));
  EXPECT_EQ(b.Plateforme, win64);
  EXPECT_EQ(b.PaysDistribution, FRANCE);
  EXPECT_EQ(b.GUID, u"{G-B}");
  // An unknown platform such as linux does not remove the entry; it is kept with a value that says
  // so.
  EXPECT_EQ(infos.InfosServeursSignales[1].Plateforme, kPlateformeInconnue);
  ASSERT_EQ(infos.InfosExecutables.size(), 1u);
  EXPECT_EQ(infos.InfosExecutables[0].Plateforme, win32);
  EXPECT_EQ(infos.InfosExecutables[0].PaysDistribution, ITALIE);
  // A version part that is not a number leaves the version empty, without affecting the other
  // fields of the executable.
  EXPECT_TRUE(infos.InfosExecutables[0].Version.Numeros.empty());

  const std::string contenu = Contenu();
  // Both the server A and the second executable carried this path, so its absence shows that the
  // two lists were pruned on disk.
  EXPECT_EQ(contenu.find("serveur-efface"), std::string::npos) << contenu;
  EXPECT_NE(contenu.find("<IDENTIFIANTSERVICEWINDOWS>B<"), std::string::npos);
  EXPECT_NE(contenu.find("<IDENTIFIANTSERVICEWINDOWS>C<"), std::string::npos);
  EXPECT_NE(contenu.find("VERSION=\"2026.0.3\""), std::string::npos) << contenu;

  // Nothing left to prune: nothing written.
  FListe->GetInfosServeursAdministres();
  EXPECT_EQ(Contenu(), contenu);
}

TEST_F(ServeursAdministrablesTest, DeletingComparesTheIdentifierAsAText) {
  EcrireListe(Serveur("A", Present()) + Serveur("B", Present()));
  const std::string avant = Contenu();
  // The second text would close a quoted condition and select other servers if it were pasted into
  // an XPath expression. Compared as plain text it matches nothing, like the unknown Z and the
  // empty identifier, and the file must stay as it was.
  for (const StringView identifiant : {StringView(u"Z"), StringView(u"\"] | //SERVEUR[NOM=\""), StringView(u"")}) {
    EXPECT_FALSE(FListe->SupprimerServeur(identifiant));
    EXPECT_EQ(Contenu(), avant);
  }
  EXPECT_TRUE(FListe->SupprimerServeur(u"B"));
  const TypeInfosServeurs infos = FListe->GetInfosServeursAdministres();
  ASSERT_EQ(infos.InfosServeursSignales.size(), 1u);
  EXPECT_EQ(infos.InfosServeursSignales[0].IdentifiantServiceWindows, u"A");
  std::filesystem::remove(Fichier());
  // Without a list file the answer is the same as for an unknown server, and the call must not
  // create the file.
  EXPECT_FALSE(FListe->SupprimerServeur(u"A"));
  EXPECT_FALSE(std::filesystem::exists(Fichier()));
}

// Time runs a thousand times faster than the system clock.
uint64_t TickCountServeursAcceleree() { return HorlogeMonotoneMs() * 1000; }

// Another program that keeps the list's lock (flock(1) here) stops the reading after 10 s.
TEST_F(ServeursAdministrablesTest, TheWaitForTheListsLockIsBounded) {
  if (!test::CommandeDisponible("flock")) GTEST_SKIP() << "flock is not installed";
  EcrireListe(Serveur("A", Present()));
  const std::string verrou = (FDossier / "verrous/ORVALISADMINSERVEUR20260FR").string();
  // With --no-fork, flock is replaced by sleep, which goes on holding the lock in the same
  // process; stopping that process then frees it. Otherwise a child could keep the lock after its
  // parent was stopped.
  test::ProcessusExterne tenant({"flock", "--no-fork", verrou, "sleep", "600"});
  ASSERT_TRUE(tenant.Demarre());
  // Bounded wait for the other program to hold the lock.
  TVerrouFichier sonde(UTF8ToString(verrou));
  bool tenu = false;
  for (int essai = 0; essai < 1000 && !tenu; ++essai) {
    // Taking the lock means that flock does not hold it yet, so it has to be given back at once
    // for flock to obtain it. With 10 ms between tries, the 1000 tries sleep for 10 s at most.
    if (sonde.Prendre(0)) {
      sonde.Rendre();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } else {
      tenu = true;
    }
  }
  ASSERT_TRUE(tenu);
  // Installed only once the lock is known to be held, and before the starting time is read, so
  // that both readings come from the same clock.
  DefinirSourceTickCount(TickCountServeursAcceleree);
  const uint64_t debut = LireTickCount();
  test::AttendreException([&] { FListe->GetInfosServeursAdministres(); },
                          Format(RS_FichierEnCoursDUtilisation, {UTF8ToString(Fichier().string())}));
  const uint64_t attente = LireTickCount() - debut;
  // The tick source is shared by the whole program; left in place, it would shorten the waits of
  // later tests.
  DefinirSourceTickCount(nullptr);
  // In milliseconds of the accelerated clock, so this is the full 10 s bound: the reading must not
  // give up early.
  EXPECT_GE(attente, 10000u);
  tenant.Arreter();
  // Once the lock is free the same object reads normally, so a failed wait leaves nothing blocked.
  EXPECT_EQ(FListe->GetInfosServeursAdministres().InfosServeursSignales.size(), 1u);
}

// Gives the section's children as "name=text" in document order, so one comparison covers names,
// values and order. A missing section gives an empty list.
std::vector<std::string> EnfantsSection(IPersistanceParametresApplicatif& APersistance) {
  std::vector<std::string> enfants;
  const Ref<IDOMNode> section =
      SelectionnerNoeud(Ref<IDOMNode>(APersistance.GetNodeRoot()), kSectionParametresAdministrationADistance);
  if (!section) return enfants;
  for (const Ref<IDOMNode>& enfant : section->childNodes())
    enfants.push_back(UTF8Encode(enfant->nodeName()) + "=" + UTF8Encode(enfant->text()));
  return enfants;
}

TEST_F(ServeursAdministrablesTest, TheRemoteAdministrationSectionHoldsTcpOnlyWhenOn) {
  auto persistance = TPersistanceParametresApplicatif::Create(FDossier.Sous("serveur.xcfg"), nullptr, u"2026.0.3");
  const std::vector<TypeBlocIp> blocs{TypeBlocIp::Create(TBytes{192, 0, 2, 0}, 24)};
  TStockageInfosAdministrationADistance::Ecrire(Ref<IPersistanceParametresApplicatif>(persistance), u"Planning", u"",
                                                false, u"0.0.0.0", 21201, blocs);
  EXPECT_EQ(EnfantsSection(*persistance),
            (std::vector<std::string>{"NOM=Planning", "DESCRIPTIF=", "ADRESSESAUTORISEES=192.0.2.0/24"}));
  // With TCP on, the listening address is written even when empty, but an empty list of blocks
  // gives no ADRESSESAUTORISEES element. The one from the first call must be gone.
  TStockageInfosAdministrationADistance::Ecrire(Ref<IPersistanceParametresApplicatif>(persistance), u"Planning",
                                                u"Nord", true, u"", 21201, {});
  EXPECT_EQ(EnfantsSection(*persistance), (std::vector<std::string>{"NOM=Planning", "DESCRIPTIF=Nord", "TCPACTIF=true",
                                                                    "ADRESSEECOUTE=", "PORTTCP=21201"}));
  // The second call replaces the section; a second one beside it would go unseen by
  // EnfantsSection, which looks at a single node.
  EXPECT_EQ(persistance->GetNodeRoot()->selectNodes(kSectionParametresAdministrationADistance).size(), 1u);
  // The caller writes the file.
  EXPECT_FALSE(std::filesystem::exists(FDossier / "serveur.xcfg"));
}

}  // namespace

}  // namespace orv
