/*
 * Checks the wait window and its factory with simulated input, a driven message loop and reference
 * pictures. Windows are made through a progression handle, through an immediate or deferred
 * factory keyed by a Guid, or with plain new under an owning component. The behaviour tests follow
 * a window from creation through show and hide to release, and watch its effect on the other
 * forms. The picture tests depend on global state (extension dictionary, theme options, active
 * style), which has to be set before the window is made.
 */
#include "ui/wait/KBMerePatience.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Themes.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/skin/DeclarerSkin.h"
#include "ui/skin/GestionSkin.h"
#include "ui/skin/KBSkinData.h"
#include "ui/wait/DeclarerPatience.h"
#include "ui/wait/KBFichePatience.h"
#include "ui/wait/KBGaugeInfinie.h"

namespace orv {
namespace {

// The wait windows on the screen.
std::vector<TKBMerePatience*> FenetresAttente() {
  // Hidden windows are found too, because the forms are filtered by class and not by visibility;
  // an empty result means that no wait window exists.
  std::vector<TKBMerePatience*> liste;
  for (int i = 0; i < Screen().FormCount(); ++i)
    if (auto* f = dynamic_cast<TKBMerePatience*>(Screen().Forms(i))) liste.push_back(f);
  return liste;
}

TPoint Centre(const TControl& AControle) { return TPoint{AControle.Width() / 2, AControle.Height() / 2}; }

// A wait window that counts its paintings.
class FenetreComptee : public TKBMerePatience {
public:
  using TKBMerePatience::TKBMerePatience;
  int Peintures = 0;

protected:
  void Paint() override {
    ++Peintures;
    TKBMerePatience::Paint();
  }
};

// An immediate factory and the window of one identifier.
struct FenetreDeFabrique {
  explicit FenetreDeFabrique(TKBPatienceOptions AOptions, StringView ACaption = u"Import")
      : Fabrique(Creer<TFabriqueMerePatience>(false)), Id(CreateGUID()) {
    // The factory was made with false, so the window is built before Instancier returns and can be
    // looked up on the next line.
    Fabrique->Instancier(Id, AOptions, String(ACaption));
    Fenetre = Fabrique->Fenetre(Id);
  }
  // Runs before the members are destroyed, so the factory is still held when the window is
  // released. Fenetre must not be used after this.
  ~FenetreDeFabrique() { Fabrique->Liberer(Id); }
  Ref<TFabriqueMerePatience> Fabrique;
  Guid Id;
  TKBMerePatience* Fenetre = nullptr;
};

TEST(TKBMerePatience, AnEndlessHandleWithoutCaptionShowsTheDefaultTitleAndDisablesTheOtherForms) {
  TForm a(nullptr), b(nullptr);
  a.Show();
  b.Show();
  ActiverFenetre(a);
  TraiterEvenements();
  Ref<IProgression> p = CreerProgression(TKBPatienceOptions{KBPOInfinie}, u"");
  std::vector<TKBMerePatience*> fenetres = FenetresAttente();
  ASSERT_EQ(fenetres.size(), 1u);
  TKBMerePatience* f = fenetres[0];
  EXPECT_FALSE(f->Visible()) << "made hidden";
  EXPECT_TRUE(a.Enabled());
  // A weak token, since asking the window itself after its release would touch freed memory; once
  // the token has expired, the window is known to be gone.
  const std::weak_ptr<const bool> vie = f->JetonVie();

  p->Afficher();
  TraiterEvenements();
  EXPECT_TRUE(f->Visible());
  EXPECT_EQ(f->LabelTitre()->Caption(), u"Traitement en cours...");
  EXPECT_EQ(f->LabelPatientez()->Caption(), u"Veuillez patienter.");
  EXPECT_EQ(f->JaugeInfinie()->ProgressCaptions(), TProgressCaptions{});
  EXPECT_FALSE(f->BoutonInterrompre()->Visible());
  EXPECT_FALSE(a.Enabled());
  EXPECT_FALSE(b.Enabled());
  EXPECT_TRUE(f->Enabled()) << "the wait window stays usable";
  EXPECT_TRUE(f->JaugeInfinie()->EnMarche());
  EXPECT_FALSE(f->CloseQuery()) << "no closing while shown";

  p->Masquer();
  p = nullptr;
  TraiterEvenements();
  EXPECT_TRUE(vie.expired()) << "releasing the handle frees the window";
  EXPECT_TRUE(a.Enabled());
  EXPECT_TRUE(b.Enabled());
  EXPECT_EQ(Screen().ActiveForm(), &a);
}

TEST(TKBMerePatience, ReleasingAShownHandleEnablesTheFormsAgain) {
  TForm a(nullptr);
  a.Show();
  Ref<IProgression> p = CreerProgression(TKBPatienceOptions{KBPOInfinie}, u"Sauvegarde");
  p->Afficher();
  EXPECT_FALSE(a.Enabled());
  // No Masquer and no message handling come first: dropping the reference alone has to remove the
  // window and enable the form, within this assignment.
  p = nullptr;
  EXPECT_TRUE(FenetresAttente().empty());
  EXPECT_TRUE(a.Enabled());
}

TEST(TKBMerePatience, OptionsGiveTheGaugeItsCaptionsAndTheShownValue) {
  struct Cas {
    TKBPatienceOptions Options;
    TProgressCaptions Legendes;
  };
  // With figures and percentage both asked for, the figures win and only pcMinMax remains; the
  // endless option leaves no caption even when figures are asked for.
  const Cas cas[] = {
      {{KBPOChiffreProgression, KBPOPourcentageProgression}, {pcMinMax}},
      {{KBPOPourcentageProgression}, {pcPerCent}},
      {{KBPOChiffreProgression, KBPOInfinie}, {}},
      {{}, {}},
  };
  for (const Cas& c : cas) {
    FenetreDeFabrique w(c.Options);
    EXPECT_EQ(w.Fenetre->JaugeInfinie()->ProgressCaptions(), c.Legendes) << int(c.Options.Octets()[0]);
  }

  FenetreDeFabrique d({KBPODecroissant});
  d.Fenetre->SetValeurMax(10);
  EXPECT_EQ(d.Fenetre->GetValeur(), 10) << "counting down, a new maximum is the value";
  d.Fenetre->SetValeur(3);
  // 3 less 5 would be -2; the value stops at the lower bound 0.
  d.Fenetre->Avancer(5);
  EXPECT_EQ(d.Fenetre->GetValeur(), 0);

  struct CasRestant {
    TKBPatienceOptions Options;
    int Affichee;
  };
  // With a maximum of 100 and a value of 30, the remaining amount shown is 100 - 30 = 70. When
  // counting down, the value already is what remains, so 30 is shown as it stands.
  for (const CasRestant& c : {CasRestant{{KBPOAfficherRestant}, 70},
                              CasRestant{{KBPOAfficherRestant, KBPODecroissant}, 30}, CasRestant{{}, 30}}) {
    FenetreDeFabrique w(c.Options);
    w.Fenetre->SetValeurMax(100);
    w.Fenetre->SetValeur(30);
    EXPECT_EQ(w.Fenetre->JaugeInfinie()->Position(), c.Affichee) << int(c.Options.Octets()[0]);
  }

  FenetreDeFabrique s({KBPOInfoSecondaire});
  s.Fenetre->SetTitre(u"Import des élèves");
  s.Fenetre->SetTexteInfo(u"Classe 3e B");
  EXPECT_EQ(s.Fenetre->LabelTitre()->Caption(), u"Import des élèves\r\nClasse 3e B");
}

TEST(TKBMerePatience, ValueChangesHandlePendingMessagesOnlyWhenAskedAndNeverAtABound) {
  struct Cas {
    TKBPatienceOptions Options;
    int Valeur;
    bool Traite;
  };
  const Cas cas[] = {
      {{}, 50, false},
      {{KBPOAvecInterruption}, 50, true},
      {{KBPOForcerProcessMessage}, 50, true},
      {{KBPOAvecInterruption}, 100, false},
      {{KBPOAvecInterruption}, 0, false},
  };
  for (const Cas& c : cas) {
    FenetreDeFabrique w(c.Options);
    // Starting from 20 makes the tested value a real change in each row; 100 and 0 are the bounds,
    // where messages stay pending even with the interruption option.
    w.Fenetre->SetValeur(20);
    TraiterEvenements();
    bool traite = false;
    // The posted step runs only when messages are handled, so the flag tells whether SetValeur did
    // that before returning.
    BoucleEssais().Poster([&] { traite = true; });
    w.Fenetre->SetValeur(c.Valeur);
    EXPECT_EQ(traite, c.Traite) << int(c.Options.Octets()[0]) << " " << c.Valeur;
    // The posted step holds a reference to traite. Where SetValeur left it pending, it has to run
    // here, before the variable goes out of scope.
    TraiterEvenements();
  }
  // Progresser always lets them through.
  FenetreDeFabrique w({});
  bool traite = false;
  BoucleEssais().Poster([&] { traite = true; });
  // The first argument advances the value from 0 to 1, and the second raises the maximum from 100
  // to 110.
  w.Fenetre->Progresser(1, 10);
  EXPECT_TRUE(traite);
  EXPECT_EQ(w.Fenetre->ValeurMax(), 110);
  EXPECT_EQ(w.Fenetre->GetValeur(), 1);
}

TEST(TKBMerePatience, TheSameValueOrTitleAgainPaintsNothing) {
  TComponent proprietaire(nullptr);
  // The owner frees the window at the end of the test, so it is not deleted here. After plain new,
  // AfterConstruction is called by hand to complete the making.
  auto* f = new FenetreComptee(&proprietaire, nullptr, nullptr, CreateGUID(), u"Import", {KBPOPourcentageProgression});
  static_cast<TComponent*>(f)->AfterConstruction();
  f->SetValeur(40);
  f->Afficher();
  // The running gauge presents its frames over the window on its own.
  f->JaugeInfinie()->Arreter();
  TraiterEvenements();
  // The paintings of the first show have just been handled, so what is counted from here comes
  // from the setters below.
  f->Peintures = 0;
  f->SetValeur(40);
  f->SetTitre(u"Import");
  f->SetOptions({KBPOPourcentageProgression});
  TraiterEvenements();
  EXPECT_EQ(f->Peintures, 0);
  f->SetTitre(u"Import des notes");
  TraiterEvenements();
  EXPECT_GT(f->Peintures, 0) << "the counter sees a change";
  f->Masquer();
}

TEST(TFabriqueMerePatience, UnknownIdentifiersDoNothingButAnswerInterruptedAndAnEmptyRectangle) {
  Ref<TFabriqueMerePatience> fabrique = Creer<TFabriqueMerePatience>(false);
  const Guid inconnu = CreateGUID();
  fabrique->Afficher(inconnu);
  fabrique->SetValeur(inconnu, 3);
  fabrique->Liberer(inconnu);
  EXPECT_TRUE(fabrique->EstInterrompue(inconnu));
  EXPECT_EQ(fabrique->GetInfoLocale(inconnu), (TRect{0, 0, 0, 0}));
  EXPECT_TRUE(FenetresAttente().empty());
}

TEST(TFabriqueMerePatience, ADeferredWindowOpensWithWhatWasRecordedAndDisablesTheFormsFromTheStart) {
  TForm a(nullptr);
  a.SetBounds(100, 100, 600, 400);
  a.Show();
  ActiverFenetre(a);
  TraiterEvenements();
  Ref<IFabriqueProgression> fabrique = CreerFabriqueMerePatience(true);
  // A raw pointer to the inner factory, used to look at the window behind the handle. It keeps
  // nothing alive, so fabrique has to remain in scope.
  auto* locale = dynamic_cast<TFabriqueMerePatience*>(fabrique->GetFabriqueAsync().get());
  ASSERT_NE(locale, nullptr);
  Ref<IProgression> p = fabrique->CreerProgression({KBPOAvecInterruption}, u"");
  auto* pf = dynamic_cast<TProgressionFabriqueAsync*>(p.get());
  ASSERT_NE(pf, nullptr);
  const Guid id = pf->Identifiant();
  EXPECT_TRUE(locale->CreationEnAttente(id));
  EXPECT_TRUE(FenetresAttente().empty()) << "nothing is made before the first show";
  EXPECT_FALSE(a.Enabled()) << "the forms are disabled from the start";
  EXPECT_TRUE(locale->EstInterrompue(id)) << "a pending window answers interrupted";
  EXPECT_EQ(locale->GetInfoLocale(id), (TRect{0, 0, 0, 0}));

  // Title and maximum are given while no window exists; they have to be kept and applied when
  // Afficher makes it.
  p->SetTitre(u"Connexion au contrôleur");
  p->SetMax(50);
  p->Afficher();
  TraiterEvenements();
  TKBMerePatience* f = locale->Fenetre(id);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->Visible());
  EXPECT_EQ(f->LabelTitre()->Caption(), u"Connexion au contrôleur");
  EXPECT_EQ(f->ValeurMax(), 50);
  EXPECT_FALSE(a.Enabled());
  EXPECT_TRUE(f->Enabled());
  EXPECT_FALSE(p->EstInterrompue());
  EXPECT_EQ(locale->GetInfoLocale(id), f->BoundsRect());

  // Simulated input: a close request is refused while shown; the button
  // interrupts; a press and drag on the title moves the window.
  f->Close();
  EXPECT_TRUE(f->Visible());
  ASSERT_TRUE(f->BoutonInterrompre()->Visible());
  SimulerClic(*f->BoutonInterrompre(), Centre(*f->BoutonInterrompre()));
  EXPECT_TRUE(p->EstInterrompue());
  p->AcquitterInterruption();
  EXPECT_FALSE(f->EstInterrompue());
  const TPoint avant{f->Left(), f->Top()};
  SimulerSouris(*f->LabelTitre(), ActionSouris::Appui, mbLeft, TPoint{10, 10});
  SimulerSouris(*f->LabelTitre(), ActionSouris::Deplacement, mbLeft, TPoint{40, 30});
  // Points are relative to the label, which moves with the window. After a drag of 40 - 10 = 30
  // across and 30 - 10 = 20 down, the unmoved pointer is back at (10, 10) of the label.
  SimulerSouris(*f->LabelTitre(), ActionSouris::Relache, mbLeft, TPoint{10, 10});
  EXPECT_EQ(f->Left(), avant.X + 30);
  EXPECT_EQ(f->Top(), avant.Y + 20);

  // Hidden, the forms come back; shown again, they are disabled again.
  p->Masquer();
  EXPECT_TRUE(a.Enabled());
  p->Afficher();
  EXPECT_FALSE(a.Enabled());
  const std::weak_ptr<const bool> vie = f->JetonVie();
  p->Masquer();
  p = nullptr;
  EXPECT_TRUE(vie.expired());
  EXPECT_TRUE(a.Enabled());
}

TEST(TFabriqueMerePatience, ADeferredCreationDroppedBeforeItsShowEnablesTheFormsAgain) {
  TForm a(nullptr);
  a.Show();
  Ref<IFabriqueProgression> fabrique = CreerFabriqueMerePatience(true);
  Ref<IProgression> p = fabrique->CreerProgression({KBPOInfinie}, u"");
  EXPECT_FALSE(a.Enabled());
  // No window was ever made, so the disabling of the forms belongs to the pending creation and has
  // to end with it.
  p = nullptr;
  EXPECT_TRUE(a.Enabled());
  EXPECT_TRUE(FenetresAttente().empty());
}

TEST(TFabriqueMerePatience, AWindowFreedWithItsOwnerLeavesTheFactory) {
  auto proprietaire = std::make_unique<TComponent>(nullptr);
  Ref<TFabriqueMerePatience> fabrique = Creer<TFabriqueMerePatience>(false);
  const Guid id = CreateGUID();
  auto* f = new TKBMerePatience(proprietaire.get(), nullptr, Ref<IFabriqueMerePatience>(fabrique.get()), id, u"", {});
  static_cast<TComponent*>(f)->AfterConstruction();
  // Destroying the owner deletes the window without passing through Liberer; the window's own
  // destruction has to remove its entry, or the factory would keep a dangling pointer.
  proprietaire.reset();
  EXPECT_EQ(fabrique->Fenetre(id), nullptr);
  fabrique->Liberer(id);  // nothing left to free
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// --- Reference images ---

// The skins' manager of the tests, gone with the guard, which also gives the
// platform style and the theme options back: the manager's making applies its
// theme, which the other pictures of this program must not inherit.
struct GardeSkin {
  explicit GardeSkin(TProgressionAnimation AType) {
    DeclarerClassesSkin();
    // FOptions already holds the former options here, as member initializers run before this body.
    OptionsLibrairies().GestionThemesVCL.themeactif = false;
    // The dictionary is global: entries left by earlier tests are removed first, so that this
    // manager is the one found.
    TSingletonDictionnaireExtensions::Finaliser();
    Gestion = Creer<TGestionSkin>(true, nullptr);
    Gestion->GetSkinData(1)->SetTypeAnimation(AType);
    TSingletonDictionnaireExtensions::AjouterExtensions({IGestionSkin::IID}, Ref<IInterface>(Gestion));
  }
  ~GardeSkin() {
    TSingletonDictionnaireExtensions::Finaliser();
    OptionsLibrairies().GestionThemesVCL = FOptions;
    TStyleManager::DefinirActif(kNomStyleSysteme);
  }
  const decltype(TypeOptionsLibrairies::GestionThemesVCL) FOptions = OptionsLibrairies().GestionThemesVCL;
  Ref<TGestionSkin> Gestion;
};

// The window shown, its gauge stopped so that the still picture shows.
void Photographier(TKBMerePatience& AFenetre, std::string_view ANom) {
  AFenetre.Afficher();
  // On a real X server the window appears asynchronously, so its exposure is awaited before the
  // capture. The fatal assertion returns from this helper only.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreExposee(AFenetre)) << "la fenêtre n'a pas été exposée en 10 s";
  AFenetre.JaugeInfinie()->Arreter();
  // Asks for a new painting after the stop, carried out by the message handling below, so that no
  // animation frame remains in the capture.
  AFenetre.JaugeInfinie()->Invalidate();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(AFenetre), ANom));
  AFenetre.Masquer();
}

// The bar of three squares: the window shrinks around it, two title lines
// left-justified, the button.
void DessinerPatienceCompacte() {
  // An empty answer means that the pinned fonts are in place; with other fonts the texts would be
  // measured and drawn differently from the reference.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  // Declared before the window, so it is in force while the window is made and is destroyed after
  // it.
  GardeSkin skin(at3CarresAdmin);
  FenetreDeFabrique w({KBPOAvecInterruption, KBPOInfoSecondaire, KBPOPourcentageProgression});
  w.Fenetre->SetTitre(u"Chargement de la base des utilisateurs");
  w.Fenetre->SetTexteInfo(u"Lecture des comptes");
  w.Fenetre->SetValeur(40);
  EXPECT_EQ(w.Fenetre->Width(), 360);
  EXPECT_EQ(w.Fenetre->JaugeInfinie()->Height(), 22);
  EXPECT_EQ(w.Fenetre->JaugeInfinie()->AnimationType(), at3CarresAdmin);
  EXPECT_EQ(w.Fenetre->Height(), w.Fenetre->Constraints().MinHeight());
  Photographier(*w.Fenetre, "patience-compacte");
}

// Without skin data: the butterfly in its 168-pixel square, centred texts. The gauge animates
// (the frames are drawn only then): the picture is taken at its seventh frame, the clock driven.
void DessinerPatienceGrande() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  DeclarerRessourcesPatience();
  // With the dictionary emptied no skin manager can be found, and the window falls back on a gauge
  // of 168 pixels and atComboPapillon.
  TSingletonDictionnaireExtensions::Finaliser();
  FenetreDeFabrique w({KBPOInfinie}, u"Recherche des serveurs");
  EXPECT_EQ(w.Fenetre->JaugeInfinie()->Width(), 168);
  EXPECT_EQ(w.Fenetre->JaugeInfinie()->Height(), 168);
  EXPECT_EQ(w.Fenetre->JaugeInfinie()->AnimationType(), atComboPapillon);
  AvancerTemps(0);
  w.Fenetre->Afficher();
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreExposee(*w.Fenetre)) << "la fenêtre n'a pas été exposée en 10 s";
  ASSERT_TRUE(w.Fenetre->JaugeInfinie()->EnMarche());
  // The clock moves by 30 steps of 10, 300 in all, so the gauge goes through its frames one after
  // another and stops at the same one from run to run.
  for (int tic = 0; tic < 30; ++tic) AvancerTemps(10);
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*w.Fenetre), "patience-grande"));
  w.Fenetre->Masquer();
}

TEST(KBMerePatienceReference, CompactLayout) { DessinerPatienceCompacte(); }
TEST(KBMerePatienceReference, LargeGaugeWithoutSkinData) { DessinerPatienceGrande(); }
TEST(KBMerePatienceReferenceSousXvfb, CompactLayout) { DessinerPatienceCompacte(); }
TEST(KBMerePatienceReferenceSousXvfb, LargeGaugeWithoutSkinData) { DessinerPatienceGrande(); }

TEST(KBMerePatienceReference, TheSamePicturesUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("KBMerePatienceReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code alone is not enough: a filter that selects no test can also end with 0. The
  // count must follow the number of tests in the SousXvfb suite.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 2 tests"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
