// What every graphical screen needs comes with the console's windows and goes with them: the skin
// manager with the product's colour sets, the image cache, the help pages, the spell checker and
// the shared windows' factories, the application's display name, and F11 opening the structure spy
// once from any window; the data folder's write right asked for when it is missing. The console
// object runs on its loop, driven by the toolkit, in a program of its own under a real X server.
#include "app/fenetres/ApplicationCommuneGraphique.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "administration/DeclarerClassesAdministration.h"
#include "app/DeclarerClassesConsole.h"
#include "app/coeur/ApplicationAdminServeurOV.h"
#include "app/coeur/RolesApplication.h"
#include "app/fenetres/PartieGraphiqueFenetres.h"
#include "app/tests/fenetres/ConsoleSousXvfbEssai.h"
#include "app/tests/fenetres/DeclarationsConsoleEssai.h"
#include "assistance/courrier/StrategieMethodeEnvoiCA.h"
#include "comm/DeclarerClassesComm.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "debug/espion/FicheEspionStructureF11.h"
#include "debug/espion/InstanciateurF11.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "lists/DeclarerClassesListes.h"
#include "mail/DeclarerClassesMail.h"
#include "platform/loop/qt/PiloteBoucleQt.h"
#include "platform/vcl/NomApplicationAffiche.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "shell/DeclarerClassesApplication.h"
#include "system/DeclarerClassesSysteme.h"
#include "tests/support/DossierTemporaire.h"
#include "ui/dialogs/ImplMonsieurFiche.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/forms/RegistreFiches.h"
#include "ui/skin/GestionSkin.h"
#include "ui/skin/InterfacesFiches.h"
#include "ui/spelling/I_SpellKerbel.h"
#include "ui/spelling/I_SpellRichEditDialog.h"
#include "users/DeclarerClassesUtilisateurs.h"

namespace orv {
namespace {

// The right's test, the correction and the user's answer are all played by the test, so each path
// runs without touching real rights.
TEST(DroitEcritureDossierDonnees, AFolderWithoutTheRightIsAskedForAndStopsTheStartWhenStillWithout) {
  const test::DossierTemporaire dossier;
  const String chemin = UTF8ToString(dossier.Chemin().string());
  struct Cas {
    const char* Nom;
    std::vector<bool> Droits;  // the answers of the right's test, in order
    TModalResult Reponse;
    bool Question;
    // Whether the correction must be called, once and with the folder's path.
    bool Correction;
    // Whether the start must be stopped by an exception.
    bool Leve;
  };
  // The right is tested again after the question whatever the answer: "No" uses up two answers
  // just as "Yes, still without" does, and what differs is the call to the correction. In "Yes,
  // fixed" the first test gives false, the correction runs, the second gives true and nothing is
  // raised.
  for (const Cas& cas :
       {Cas{"writable", {true}, mrNo, false, false, false}, Cas{"No", {false, false}, mrNo, true, false, true},
        Cas{"Yes, fixed", {false, true}, mrYes, true, true, false},
        Cas{"Yes, still without", {false, false}, mrYes, true, true, true}}) {
    SCOPED_TRACE(cas.Nom);
    const Ref<test::TGestionMessageSimpleEnregistreur> messages =
        Creer<test::TGestionMessageSimpleEnregistreur>(cas.Reponse);
    // The stack is registered for the whole process, so each case installs its own and takes it
    // off again. The recorder stays held by messages, to be read after that.
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(messages.get())));
    size_t tests = 0;
    std::vector<String> corriges;
    String erreur;
    try {
      // One test of the right too many makes at() throw std::out_of_range, which the handler below
      // does not catch, so the case fails; one too few shows in the count checked afterwards.
      AssurerDroitEcritureDossierDonnees(
          chemin, [&corriges](StringView ADossier) { corriges.emplace_back(ADossier); },
          [&](StringView) { return cas.Droits.at(tests++); });
    } catch (const Exception& e) {
      erreur = e.Message();
    }
    RetirerPileGestionMessageSimple();
    EXPECT_EQ(tests, cas.Droits.size());
    // Fatal on a mismatch, because the next check reads the first call by its index.
    ASSERT_EQ(messages->Appels().size(), cas.Question ? 1u : 0u);
    if (cas.Question)
      EXPECT_EQ(messages->Appels()[0].Texte, u"Vous devez avoir les droits en écriture sur le dossier \"" + chemin +
                                                 u"\" pour continuer.\r\nVoulez-vous corriger les droits sur ce "
                                                 u"dossier en tant qu'administrateur Windows ?");
    EXPECT_EQ(corriges, cas.Correction ? std::vector<String>{chemin} : std::vector<String>{});
    EXPECT_EQ(erreur, cas.Leve ? String(u"Droits insuffisants") : String());
  }
  // The product's group may be given the folder; other accounts never are.
  struct stat etat {};
  ASSERT_EQ(stat(dossier.Chemin().c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & S_IWOTH, 0u);
}

// What the console's windows part set up, seen from inside the running console.
struct VuDansConsole {
  // The fields start at values the test refuses, so a check that was never reached counts as a
  // failure.
  bool Skin = false;
  bool Cache = false;
  bool FichesAide = false;
  bool Correcteur = false;
  bool Fabriques = false;
  bool Strategie = false;
  bool JeuxCouleurs = false;
  bool Animation = false;
  String Nom;
  String Registre;
  // Counted by the watcher when it sees the spy open; stays 0 if the main window never became
  // active.
  int Espions = 0;
  bool SecondF11Ignore = false;
};

// Does its checks from within the console, just before the main loop, then ends it. Results go to
// Vu rather than being asserted here, so that the test can copy them before the console is
// destroyed.
class TConsoleBaseGraphiqueEssai : public TApplicationAdminServeurOV {
public:
  explicit TConsoleBaseGraphiqueEssai(const test::DossierExecutionEssai& ACanal)
      : TApplicationAdminServeurOV(CreerInformationApplication(), nullptr,
                                   std::vector<uint16_t>(kPortsInterditsConsole.begin(), kPortsInterditsConsole.end()),
                                   std::make_unique<TPartieGraphiqueFenetres>(), &BoucleEssais()) {
    DefinirDossiersEssai(ACanal.Chemin(), UTF8ToString(ACanal.Chemin()));
  }

  VuDansConsole Vu;

protected:
  // The inherited step goes first, so that the lookups see the console as its own start leaves it.
  void AvantBouclePrincipale() override {
    TApplicationAdminServeurOV::AvantBouclePrincipale();
    TDictionnaireExtensions& d = DictionnaireExtensions();
    const Ref<IGestionSkin> skin = d.Get<IGestionSkin>(true);
    // The cast checks the concrete class behind the interface, and a missing service gives false
    // instead of a crash.
    Vu.Skin = dynamic_cast<TGestionSkin*>(skin.get()) != nullptr;
    Vu.Cache = dynamic_cast<TGestionCacheImages*>(d.Get<IGestionCacheImages>(true).get()) != nullptr;
    Vu.FichesAide = dynamic_cast<TMonsieurFiche*>(d.Get<IMonsieurFiche>(true).get()) != nullptr;
    Ref<IKerbelSpellChecker> correcteur;
    Vu.Correcteur = TSpellKerbel::TryGet(correcteur);
    Vu.Fabriques = TFabriqueToastGlobale::Get() && TFabriqueSpellRichEditDialog::Obtenir();
    Vu.Strategie = StrategieMethodeEnvoiCAEffective(SME_Applicative) == SME_ForcerEnvoiHttp;
    if (skin) {
      // The sets are compared by their dark colour alone.
      Vu.JeuxCouleurs = skin->GetJeuCouleursAffecte(0).CouleurFoncee == kJeuCouleurIdentiteOV.CouleurFoncee &&
                        skin->GetJeuCouleursSkin(1).CouleurFoncee == kJeuCouleurIdentiteOV.CouleurFoncee;
      Vu.Animation = skin->GetTypeAnimation() == at3CarresAdmin;
    }
    Vu.Nom = NomApplicationAffiche();
    Vu.Registre = RacineRegistre();

    TCustomForm* fenetre = Application()->MainForm();
    // The simulated key needs an active window to go to. Without one the block is skipped and the
    // spy's count fails the test.
    if (fenetre && AttendreFenetreActive(*fenetre)) {
      // The option belongs to the whole process, so its value is kept and put back after the key.
      const bool avant = OptionsLibrairies().EspionStructureKerbel;
      OptionsLibrairies().EspionStructureKerbel = true;
      const auto curseur = DefinirPositionCurseurEssai(fenetre->ClientToScreen(TPoint{300, 300}));
      // Posts itself again until the spy's window is visible, then acts on it from inside the
      // loop. It captures itself by reference, so it must stay in scope while a post is pending.
      std::function<void()> regarder = [this, &regarder] {
        TInstanciateurF11* lanceur = LanceurEspionOuvert();
        if (!lanceur || !lanceur->Fiche() || !lanceur->Fiche()->Visible()) {
          BoucleEssais().Poster(regarder);
          return;
        }
        ++Vu.Espions;
        // The second F11 counts as ignored when neither the number of forms nor the launcher
        // object has changed.
        const int fiches = Screen().FormCount();
        SimulerTouche(VK_F11);
        Vu.SecondF11Ignore = Screen().FormCount() == fiches && LanceurEspionOuvert() == lanceur;
        // Closes the spy through its modal result, as a cancel would, so the console can go on to
        // its end.
        lanceur->Fiche()->SetModalResult(mrCancel);
      };
      // Posted before the key is simulated, so the watcher is already waiting on the loop when the
      // spy opens.
      BoucleEssais().Poster(regarder);
      SimulerTouche(VK_F11);
      OptionsLibrairies().EspionStructureKerbel = avant;
    }
    // Outside the condition, so the console also ends when no window came up.
    Terminer();
  }
};

TEST(BaseGraphiqueConsoleSousXvfb, TheWindowsPartSetsUpEveryScreensNeedsAndTakesThemDown) {
  test::DeclarerConsoleEssai();
  const test::EnvironnementConsoleEssai environnement;
  // Declared outside the block because the console is destroyed at its end, and the later checks
  // need both the copied results and a console that is gone.
  VuDansConsole vu;
  {
    // Declared before the console, so it is destroyed after it: the console holds a pointer to it.
    TPiloteBoucleQt pilote(BoucleEssais());
    TConsoleBaseGraphiqueEssai console(environnement.Canal);
    console.DefinirPilote(&pilote);
    console.Execute();
    vu = console.Vu;
  }
  EXPECT_TRUE(vu.Skin);
  EXPECT_TRUE(vu.Cache);
  EXPECT_TRUE(vu.FichesAide);
  EXPECT_TRUE(vu.Correcteur);
  EXPECT_TRUE(vu.Fabriques);
  EXPECT_TRUE(vu.Strategie);
  EXPECT_TRUE(vu.JeuxCouleurs) << "the product's set given to skin 0 and made the windows' current one";
  EXPECT_TRUE(vu.Animation);
  EXPECT_EQ(vu.Nom, CreerInformationApplication()->GetNomApplication());
  EXPECT_FALSE(vu.Registre.empty()) << "the window placements' key";
  EXPECT_EQ(vu.Espions, 1) << "F11 opens the spy";
  EXPECT_TRUE(vu.SecondF11Ignore) << "a second F11 while it is open does nothing";
  // All gone with the console.
  TDictionnaireExtensions& d = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  EXPECT_FALSE(d.Get<IGestionSkin>(true));
  EXPECT_FALSE(d.Get<IGestionCacheImages>(true));
  EXPECT_FALSE(d.Get<IMonsieurFiche>(true));
  Ref<IKerbelSpellChecker> correcteur;
  EXPECT_FALSE(TSpellKerbel::TryGet(correcteur));
  EXPECT_FALSE(TFabriqueToastGlobale::Get());
}

// Runs the test above in a program of its own, under an X server started for it, since the console
// registers its services for a whole process.
TEST(BaseGraphiqueConsole, UnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("BaseGraphiqueConsoleSousXvfb.*", 120000);
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code is not enough: a filter that matches no test also ends with 0, but then reports
  // 0 tests passed.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
