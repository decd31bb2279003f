// The option files read at start-up, through the registered sets and the application object.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/text/LigneDeCommande.h"
#include "platform/win/CleRegistre.h"
#include "shell/noyau/tests/EssaiApplication.h"
#include "shell/options/WrappersOptionsConsole.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/windows/SurchargeRepertoires.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// The options folder in a temporary folder, the program started with a parameter, and every live
// set given back as it was.
class FichiersOptions : public testing::Test {
protected:
  // Points the common data folder at the temporary folder through a registry override, so the
  // machine's own option files stay out of the tests. One parameter is then set, because a start
  // without any makes the loading ask the user first.
  void SetUp() override {
    TCleRegistre cle;
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleSurchargeRepertoiresWindows, KEY_WRITE), 0);
    ASSERT_EQ(cle.EcrireValeur(kSurchargeDonneesCommunes, TValeurRegistre::Chaine(FDossier.Sous("donnees"))), 0);
    // ParamCount leaves out the program name, so the loop includes its upper bound: with one
    // parameter it keeps entries 0 and 1, the full list that DefinirArguments takes back.
    for (int32_t i = 0; i <= TLigneDeCommande::ParamCount(); ++i) FArguments.push_back(TLigneDeCommande::ParamStr(i));
    TLigneDeCommande::DefinirArguments({u"console", u"-essai"});
  }
  void TearDown() override {
    TLigneDeCommande::DefinirArguments(FArguments);
    OptionsLibrairies() = FLibrairies;
    OptionsCommunProduits() = FCommunProduits;
    OptionsCommunProduitsFichiersInternet() = FFichiersInternet;
    OptionsAdminServeur() = FAdminServeur;
    // Has to stand between its neighbours: it derives the debug record and its defaults from the
    // debug option of the libraries set, which must be restored before, and it overwrites
    // OptionsDebug, which is put back after.
    InitialiserOptionsDebug();
    OptionsDebug() = FDebug;
    TOptionsWrapper::ChargerClassesEnregistrees();  // whatever a failing test left registered
  }

  // Writes an option file of the set with the given mode; its path.
  String Ecrire(StringView AEnsemble, const std::string& AContenu, mode_t AMode = 0600) {
    const String dossier = RepertoireInterneApplication();
    fs::create_directories(UTF8Encode(dossier));
    const String fichier = dossier + String(AEnsemble) + u".xml";
    // The stream is a temporary, closed at the end of the statement, so the whole content is
    // written out before the mode changes and a loader opens the file.
    std::ofstream(UTF8Encode(fichier), std::ios::binary) << AContenu;
    // Replaces the mode outright, whatever the umask gave the new file; the cases with 0666 and
    // 0620 depend on the exact bits.
    fs::permissions(UTF8Encode(fichier), static_cast<fs::perms>(AMode));
    return fichier;
  }
  static bool Existe(const String& AFichier) { return fs::exists(UTF8Encode(AFichier)); }

  test::DossierTemporaire FDossier;
  std::vector<String> FArguments;
  // These copies are taken as the fixture is built, before SetUp and the test body can change a
  // live set. The sets are shared by the whole process, so TearDown has to write them back.
  const TypeOptionsLibrairies FLibrairies = OptionsLibrairies();
  const TypeOptionsCommunProduits FCommunProduits = OptionsCommunProduits();
  const TypeOptionsCommunProduitsFichiersInternet FFichiersInternet = OptionsCommunProduitsFichiersInternet();
  const TypeOptionsAdminServeur FAdminServeur = OptionsAdminServeur();
  const TypeOptionsDebug FDebug = OptionsDebug();
};

// The value -1 reads as True. An option named debug exists in both the Admin Serveur and the
// Librairies sets, which lets a test see whether a file reaches the wrong one.
constexpr char kDebugSeul[] = R"(<?xml version="1.0"?><Options><Boolean nom="debug" val="-1"/></Options>)";

// Goes through a start without any option file, then declares the sets again with the libraries'
// debug option on, to show that the debug record is computed at declaration and not fixed.
TEST_F(FichiersOptions, WithoutFilesEverySetKeepsItsDefaultsAndTheDebugSetFollowsTheLibrariesDebugOption) {
  DeclarerWrappersOptions();
  std::vector<StringView> classes;
  for (const ClassInfo* c : TOptionsWrapper::ClassesEnregistrees()) classes.push_back(c->Nom());
  EXPECT_EQ(classes, (std::vector<StringView>{u"TOptionsWrapperLibrairies", u"TOptionsWrapperCommunProduits",
                                              u"TOptionsWrapperCommunProduitsFichiersInternet", u"TOptionsWrapperDebug",
                                              u"TOptionsWrapperAdminServeur"}));
  TOptionsWrapper::ChargerClassesEnregistrees();
  EXPECT_TRUE(TOptionsWrapper::ClassesEnregistrees().empty());

  std::unique_ptr<TOptionsWrapper> wrappers[] = {
      std::make_unique<TOptionsWrapperLibrairies>(), std::make_unique<TOptionsWrapperCommunProduits>(),
      std::make_unique<TOptionsWrapperCommunProduitsFichiersInternet>(), std::make_unique<TOptionsWrapperDebug>(),
      std::make_unique<TOptionsWrapperAdminServeur>()};
  for (const auto& w : wrappers) {
    w->Initialiser();
    // Guards the loop below, which would pass without comparing anything if the wrapper had no
    // options.
    EXPECT_GT(w->NbOptions(), 1) << UTF8Encode(w->FNom);
    for (int32_t i = 0; i < w->NbOptions(); ++i)
      EXPECT_TRUE(w->EstValeurParDefaut(i)) << UTF8Encode(w->FNom + u" " + w->GetNomOption(i));
  }
  EXPECT_FALSE(OptionsDebug().NumeroCoursDansColonne);
  EXPECT_EQ(OptionsDebug().TimeoutResoluteurIntegre, 180);
  EXPECT_EQ(OptionsDebug().repartiteur_salles.MaxDeposeOptimiseur, u"4,3,2");

  // DeclarerWrappersOptions uses this flag when it sets up the debug record, so it must be set
  // beforehand. The registrations made by that second call are still pending at the end, and
  // TearDown's loading clears them.
  OptionsLibrairies().debug = true;
  DeclarerWrappersOptions();
  EXPECT_TRUE(OptionsDebug().NumeroCoursDansColonne);
  EXPECT_TRUE(OptionsDebug().ActiverVerificateurBaseAuDemarrage);
  TOptionsWrapperDebug debug;
  debug.Initialiser();
  for (int32_t i = 0; i < debug.NbOptions(); ++i)
    EXPECT_TRUE(debug.EstValeurParDefaut(i))
        << "the debug record is the defaults: " << UTF8Encode(debug.GetNomOption(i));
}

// Runs each file through a full registration and loading. The truncated case keeps 50 characters,
// which end right after the nom attribute, inside the Boolean tag and before its val. Write
// permission for the group or for others is enough to leave a file unread, while read permission,
// as in 0644, is not.
TEST_F(FichiersOptions, AFileIsAppliedDeletedKeptOrLeftUnreadAsItDeserves) {
  // Applique: the values reach the live set and the file stays. MisDeCote: the file moves to the
  // name given by NomFichierCorrompu and the set keeps its values. Leve: loading raises and the
  // file stays. NonLu: the file is passed over without an exception and stays.
  enum Issue { Applique, MisDeCote, Leve, NonLu };
  struct Cas {
    const char* Nom;
    StringView Ensemble;
    std::string Contenu;
    mode_t Mode;
    Issue Attendu;
  } cas[] = {
      {"only debug set", u"Options Admin Serveur", kDebugSeul, 0600, Applique},
      {"readable by all", u"Options Admin Serveur", kDebugSeul, 0644, Applique},
      {"truncated", u"Options Admin Serveur", std::string(kDebugSeul).substr(0, 50), 0600, MisDeCote},
      {"a String for an Integer", u"Options Librairies",
       R"(<Options><Proprietes nom="xi"><String nom="SeuilSuppressionMultiple">vingt</String></Proprietes></Options>)",
       0600, MisDeCote},
      {"an ordinal outside its enumeration", u"Options Librairies",
       R"(<Options><Proprietes nom="xi"><Integer nom="decalagenumeros" val="7"/></Proprietes></Options>)", 0600,
       MisDeCote},
      {"a tag that is no kind of value", u"Options Admin Serveur", R"(<Options><Nombre nom="x" val="1"/></Options>)",
       0600, Leve},
      {"writable by all", u"Options Admin Serveur", kDebugSeul, 0666, NonLu},
      {"writable by the group", u"Options Admin Serveur", kDebugSeul, 0620, NonLu},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const String fichier = Ecrire(c.Ensemble, c.Contenu, c.Mode);
    DeclarerWrappersOptions();
    if (c.Attendu == Leve)
      EXPECT_THROW(TOptionsWrapper::ChargerClassesEnregistrees(), Exception);
    else
      TOptionsWrapper::ChargerClassesEnregistrees();
    // Holds after an exception too: a set whose file raised does not stay registered for another
    // try.
    EXPECT_TRUE(TOptionsWrapper::ClassesEnregistrees().empty());
    EXPECT_EQ(Existe(fichier), c.Attendu != MisDeCote);
    EXPECT_EQ(Existe(NomFichierCorrompu(fichier)), c.Attendu == MisDeCote);
    fs::remove(UTF8Encode(NomFichierCorrompu(fichier)));
    EXPECT_EQ(OptionsAdminServeur().debug, c.Attendu == Applique);
    EXPECT_FALSE(OptionsAdminServeur().ForcerVisibiliteBarre);
    EXPECT_EQ(OptionsLibrairies().xi.SeuilSuppressionMultiple, 20);
    EXPECT_EQ(OptionsLibrairies().xi.decalagenumeros, cDecalageAucun);
    EXPECT_FALSE(OptionsLibrairies().debug) << "another set's option";
    fs::remove(UTF8Encode(fichier));
    // Without this, debug set by the 0644 case would still be true in the truncated case, which
    // expects false.
    OptionsAdminServeur() = FAdminServeur;
  }
}

TEST_F(FichiersOptions, ALinkInTheOptionsFolderIsNotFollowed) {
  // The target has the same content and mode as a file that is applied in the test above, so the
  // link is what makes the difference.
  const String cible = Ecrire(u"ailleurs", kDebugSeul);
  const String lien = RepertoireInterneApplication() + u"Options Admin Serveur.xml";
  fs::create_symlink(UTF8Encode(cible), UTF8Encode(lien));
  TOptionsWrapperAdminServeur wrapper;
  EXPECT_FALSE(wrapper.Charger());
  EXPECT_FALSE(OptionsAdminServeur().debug);
  EXPECT_TRUE(fs::is_symlink(UTF8Encode(lien)));
}

TEST_F(FichiersOptions, StartedWithoutParametersTheUserIsAskedFirst) {
  TLigneDeCommande::DefinirArguments({u"console"});
  const Ref<test::TGestionMessageSimpleEnregistreur> messages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
  EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(messages.get())));
  // Takes the message stack away on every way out of the test, including the early return of a
  // failed ASSERT; the next test requires that there is none.
  struct Retrait {
    ~Retrait() { RetirerPileGestionMessageSimple(); }
  } retrait;
  const String fichier = Ecrire(u"Options Admin Serveur", kDebugSeul);

  // No comes first: after Yes the live debug option is already true, and a refusal could not be
  // told from an acceptance.
  for (const TModalResult reponse : {mrNo, mrYes}) {
    messages->Repondre({reponse});
    TOptionsWrapperAdminServeur wrapper;
    EXPECT_EQ(wrapper.Charger(), reponse == mrYes);
    EXPECT_EQ(OptionsAdminServeur().debug, reponse == mrYes);
    EXPECT_TRUE(Existe(fichier));
  }
  TLigneDeCommande::DefinirArguments({u"console", u"-essai"});
  TOptionsWrapperAdminServeur().Charger();
  // Both questions come from the loop. A failure must stop the test, since front() needs a
  // non-empty list.
  ASSERT_EQ(messages->Appels().size(), 2u) << "with a parameter, nobody is asked";
  const test::TypeAppelMessageSimple& appel = messages->Appels().front();
  EXPECT_EQ(appel.Texte,
            u"Voulez-vous lire le fichier xml (TOptionsWrapperAdminServeur) d'options alors que le logiciel a été "
            u"compilé en mode release\r\net que le fichier xml ne contient pas forcément les options de production ?");
  EXPECT_EQ(appel.Titre, u"");
  EXPECT_EQ(appel.Genre, GM_Erreur);
  EXPECT_EQ(appel.Boutons, BM_Oui | BM_Non);
}

// Without a message service (a start without windows), the question is not answered Yes unseen.
TEST_F(FichiersOptions, StartedWithoutParametersNorMessageServiceTheFileIsNotRead) {
  TLigneDeCommande::DefinirArguments({u"console"});
  ASSERT_FALSE(ObtenirPileGestionMessageSimple());
  const String fichier = Ecrire(u"Options Admin Serveur", kDebugSeul);
  TOptionsWrapperAdminServeur wrapper;
  EXPECT_FALSE(wrapper.Charger());
  EXPECT_FALSE(OptionsAdminServeur().debug);
  EXPECT_TRUE(Existe(fichier));
}

TEST_F(FichiersOptions, SavedFilesAreReadBackAndDeletedOnRequest) {
  TOptionsWrapperLibrairies wrapper;
  wrapper.Initialiser();
  wrapper.FValeurs.Affecter(u"reseau.TaillePaquetsFlux", TypeValeurProp(uint32_t{128}));
  // U+0011 has no legal form in XML 1.0, not even as a character reference, and the angle brackets
  // are markup, so this value comes back intact only if writing and reading agree on an encoding.
  wrapper.FValeurs.Affecter(u"GestionThemesVCL.fichier", TypeValeurProp(u"thème\u0011<sombre>.qss"));
  wrapper.Sauver();
  const String fichier = wrapper.GetNomFichier();
  EXPECT_EQ(fichier, RepertoireInterneApplication() + u"Options Librairies.xml");
  ASSERT_TRUE(Existe(fichier));
  EXPECT_EQ(OptionsLibrairies().reseau.TaillePaquetsFlux, 64u) << "saving applies nothing";

  TOptionsWrapperLibrairies lecteur;
  EXPECT_TRUE(lecteur.Charger());
  EXPECT_EQ(OptionsLibrairies().reseau.TaillePaquetsFlux, 128u);
  EXPECT_EQ(OptionsLibrairies().GestionThemesVCL.fichier, u"thème\u0011<sombre>.qss");

  lecteur.SupprimerFichier();
  EXPECT_FALSE(Existe(fichier));
  EXPECT_FALSE(lecteur.Charger()) << "no file";
}

TEST_F(FichiersOptions, AnUnreadableFileStopsTheApplicationsInitialisationAndStays) {
  const String fichier = Ecrire(u"Options Admin Serveur", R"(<Options><Nombre nom="x" val="1"/></Options>)");
  test::DansUnEnfant([&](test::TRapportEnfant& ARapport) {
    test::gMaintenantEssai = 0;
    TBoucleMessages boucle{test::HorlogeEssai};
    test::TPiloteEssai pilote{boucle};
    test::TApplicationEssai application{boucle};
    application.DefinirPilote(&pilote);
    // Has to come before Execute, which runs the chained loading. The exception raised by the
    // unknown tag does not leave Execute: it ends as one entry in ErreursInitialisation.
    DeclarerWrappersOptions();
    application.Execute();
    ARapport.Verifier(application.Journal == "IF", "steps " + application.Journal);
    ARapport.Verifier(application.ErreursInitialisation.size() == 1, "one initialisation error");
    ARapport.Verifier(Existe(fichier), "the file stays");
  });
}

}  // namespace
}  // namespace orv
