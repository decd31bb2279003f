/*
 * Drives the print preview window and its pages dialog through buttons, edits, and simulated
 * mouse, keys and wheel. Where pages are needed, RapportApercu generates them first; the window is
 * then given the report and, where it matters, the kind of target, before Preparer sets its
 * controls. Tests that simulate input also show the window and let TraiterEvenements run before
 * they read the result. Messages go to a recorder, and the last test compares captures of the
 * window with reference pictures.
 */
#include "printing/fenetres/FicheApercuImp.h"

#include <gtest/gtest.h>

#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/ScrollingWinControl.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "printing/options/OptionsCible.h"
#include "printing/options/OptionsRapport.h"
#include "printing/tests/RapportEssai.h"
#include "system/windows/Registre.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBStdCtrls.h"

namespace orv {
namespace {

// Key codes for SimulerTouche; Ctrl is passed separately as a shift state.
constexpr Word kPaveAjouter = 107;
constexpr Word kPaveSoustraire = 109;

// A recording target whose launch answers as told.
class CibleLancement : public essai::CibleEnregistreuse {
public:
  using essai::CibleEnregistreuse::CibleEnregistreuse;
  // A test may replace this at any time, even once the window is prepared, since Lancer reads it
  // at each launch. It may answer true or false, or throw.
  std::function<bool()> Reponse = [] { return true; };
  bool Lancer() override { return Reponse(); }
};

// A report of ANombrePages pages (one block filling each page) with its preview generated.
struct RapportApercu : essai::RapportEnregistreDe<TRapport, CibleLancement> {
  // The orientation goes to the target, the report's options and the block alike, before the
  // preview is generated from them. The number of elements sets the number of pages, which the
  // paging test asserts for 3.
  explicit RapportApercu(int ANombrePages, TPrinterOrientation AOrientation = poPortrait) {
    Cible->Orientation = AOrientation;
    Rapport.Options().Orientation = AOrientation;
    std::vector<essai::ElementScript> elements(static_cast<size_t>(ANombrePages));
    for (auto& element : elements) element.Taille = TSize{3000, 5000};
    CreerImprimable<essai::ImprimableScripte>(Rapport, u"Bloc ", std::move(elements), AOrientation);
    Rapport.LancerApercu();
  }
  // This body runs before the base's members are destroyed, so the preview is freed while the
  // report and its target still exist.
  ~RapportApercu() { Rapport.LibererApercu(); }
};

class FicheApercuImpEssai : public testing::Test {
protected:
  FicheApercuImpEssai() {
    // Messages are recorded and answered mrOk instead of opening a window that would wait for a
    // user. The recorder is a member with an initializer, so it exists before this body runs.
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages.get())));
  }
  ~FicheApercuImpEssai() override { RetirerPileGestionMessageSimple(); }

  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
};

// The four enabled states in the order of the buttons, compared as one value.
struct EtatPagination {
  bool Premiere, Precedente, Suivante, Derniere;
  bool operator==(const EtatPagination&) const = default;
};

EtatPagination Pagination(const TFicheApercuImp& AFiche) {
  return {AFiche.BoutonPremierePage->Enabled(), AFiche.BoutonPagePrec->Enabled(), AFiche.BoutonPageSuiv->Enabled(),
          AFiche.BoutonDernierePage->Enabled()};
}

TEST_F(FicheApercuImpEssai, CaptionsFollowTheKindOfOutput) {
  struct Cas {
    TypeCibleRapport Type;
    const char* Titre;
    const char* Bouton;
  };
  for (const Cas& cas : {Cas{impCibleImprimante, "Aperçu avant impression", "Imprimer"},
                         Cas{impCibleMail, "Aperçu avant impression", "Imprimer/Mailer"},
                         Cas{impCiblePDF, "Aperçu avant génération", "Générer"},
                         Cas{impCiblePublication, "Aperçu avant génération", "Générer"},
                         Cas{impCibleMaileva, "Aperçu avant génération", "Envoyer"},
                         Cas{impCibleICAL, "Aperçu avant impression", "Imprimer"}}) {
    // A new window for each kind, so no caption can be left over from the previous one. No report
    // is set: the captions depend on the kind alone.
    TFicheApercuImp fiche(nullptr);
    fiche.DefinirTypeCible(cas.Type);
    EXPECT_EQ(UTF8Encode(fiche.Caption()), cas.Titre) << int(cas.Type);
    EXPECT_EQ(UTF8Encode(fiche.BoutonImprimer->Caption()), cas.Bouton) << int(cas.Type);
  }
}

TEST_F(FicheApercuImpEssai, WithoutPagesTheWindowSaysItCannotShowThePreview) {
  // No preview was generated for this report, so it has no page to show.
  TRapport vide;
  TFicheApercuImp fiche(nullptr);
  fiche.DefinirRapport(&vide);
  EXPECT_FALSE(fiche.Afficher());
  // Must hold before the first message is read by index.
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(UTF8Encode(FMessages->Appels()[0].Texte), "Impossible d'afficher l'aperçu, une erreur s'est produite.");
  EXPECT_EQ(UTF8Encode(FMessages->Appels()[0].Titre), "Aperçu impossible");
}

TEST_F(FicheApercuImpEssai, PagingButtonsFollowThePosition) {
  // The report is declared before the window, here and below, so that it is destroyed after it:
  // the window is given only a pointer to it.
  RapportApercu seul(1);
  TFicheApercuImp unePage(nullptr);
  unePage.DefinirRapport(&seul.Rapport);
  unePage.Preparer();
  // With a single page there is nowhere to go, so all four buttons are off. Preparer alone sets
  // this, before any Show.
  EXPECT_EQ(Pagination(unePage), (EtatPagination{false, false, false, false}));

  RapportApercu r(3);
  // The numbers below rest on three pages, so the fixture is checked first.
  ASSERT_EQ(r.Rapport.NumeroDernierePage(), 3);
  TFicheApercuImp fiche(nullptr);
  fiche.DefinirRapport(&r.Rapport);
  fiche.Preparer();
  fiche.Show();
  // Pending events are handled before the state is read, here and after each simulated action.
  TraiterEvenements();
  EXPECT_EQ(fiche.PageCourante(), 1);
  // On the first page the two backward buttons are off and the two forward ones on; the last page
  // is the reverse.
  EXPECT_EQ(Pagination(fiche), (EtatPagination{false, false, true, true}));
  EXPECT_EQ(UTF8Encode(fiche.LblPageSur->Caption()), "Page 1 sur 3");

  SimulerClic(*fiche.BoutonPageSuiv, TPoint{5, 5});
  TraiterEvenements();
  EXPECT_EQ(fiche.PageCourante(), 2);
  EXPECT_EQ(Pagination(fiche), (EtatPagination{true, true, true, true}));
  SimulerClic(*fiche.BoutonDernierePage, TPoint{5, 5});
  TraiterEvenements();
  EXPECT_EQ(fiche.PageCourante(), 3);
  EXPECT_EQ(Pagination(fiche), (EtatPagination{true, true, false, false}));
  EXPECT_EQ(UTF8Encode(fiche.LblPageSur->Caption()), "Page 3 sur 3");

  // A page typed in the edit; a text that is no number, or a page out of range, keeps the page.
  fiche.EditPage->SetText(u"1");
  // Setting the text is enough to change the page: neither a key nor leaving the edit is needed.
  EXPECT_EQ(fiche.PageCourante(), 1);
  for (const char16_t* texte : {u"deux", u"", u"9"}) {
    fiche.EditPage->SetText(texte);
    EXPECT_EQ(fiche.PageCourante(), 1) << UTF8Encode(texte);
  }
  fiche.Hide();
}

TEST_F(FicheApercuImpEssai, ZoomButtonsKeysAndWheelStepWithinTheRange) {
  RapportApercu r(2);
  TFicheApercuImp fiche(nullptr);
  fiche.DefinirRapport(&r.Rapport);
  fiche.Preparer();
  fiche.Show();
  TraiterEvenements();
  // The starting zoom is 100; this copy of the rectangle is the base for the 80 % check further
  // down.
  const TRect a100 = fiche.RectPage();

  // The buttons step by 20; "Zoom -" is off below 40 and "Zoom +" above 220, where a step goes to the bound.
  fiche.DefinirZoom(60);
  SimulerClic(*fiche.BoutonZoomMoins, TPoint{5, 5});
  TraiterEvenements();
  // 60 - 20 = 40, and the edit follows the button.
  EXPECT_EQ(fiche.Zoom(), 40);
  EXPECT_EQ(UTF8Encode(fiche.EditZoom->Text()), "40");
  fiche.DefinirZoom(30);
  EXPECT_FALSE(fiche.BoutonZoomMoins->Enabled());
  // The button is already off at 30, so the method is called directly: 30 - 20 would give 10, and
  // the zoom stops at 20.
  fiche.ZoomMoins();
  EXPECT_EQ(fiche.Zoom(), 20);
  EXPECT_FALSE(fiche.BoutonZoomMoins->Enabled());
  EXPECT_TRUE(fiche.BoutonZoomPlus->Enabled());

  fiche.DefinirZoom(200);
  SimulerClic(*fiche.BoutonZoomPlus, TPoint{5, 5});
  TraiterEvenements();
  EXPECT_EQ(fiche.Zoom(), 220);
  // 220 still leaves a full step up to 240, so the button stays on.
  EXPECT_TRUE(fiche.BoutonZoomPlus->Enabled());
  fiche.DefinirZoom(230);
  EXPECT_FALSE(fiche.BoutonZoomPlus->Enabled());
  // 230 + 20 would be 250; the zoom stops at 240.
  fiche.ZoomPlus();
  EXPECT_EQ(fiche.Zoom(), 240);
  EXPECT_TRUE(fiche.BoutonZoomMoins->Enabled());

  // Ctrl with the keypad's plus and minus, and Ctrl with the wheel, step as the buttons do.
  fiche.DefinirZoom(100);
  // SimulerTouche names no control, so the window needs the focus for the keys to reach it.
  fiche.SetFocus();
  SimulerTouche(kPaveAjouter, {ssCtrl});
  TraiterEvenements();
  EXPECT_EQ(fiche.Zoom(), 120);
  // Two presses before a single pass of events: both must count, 120 - 20 - 20 = 80.
  SimulerTouche(kPaveSoustraire, {ssCtrl});
  SimulerTouche(kPaveSoustraire, {ssCtrl});
  TraiterEvenements();
  EXPECT_EQ(fiche.Zoom(), 80);
  // Here 120 is one notch of the wheel, not a zoom: the zoom goes from 80 to 100, and -120 takes
  // it back.
  SimulerMolette(*fiche.SBApercu, 120, TPoint{50, 50}, {ssCtrl});
  TraiterEvenements();
  EXPECT_EQ(fiche.Zoom(), 100);
  SimulerMolette(*fiche.SBApercu, -120, TPoint{50, 50}, {ssCtrl});
  TraiterEvenements();
  EXPECT_EQ(fiche.Zoom(), 80);
  // Without Ctrl the zoom stays.
  SimulerTouche(kPaveAjouter);
  TraiterEvenements();
  EXPECT_EQ(fiche.Zoom(), 80);

  // The page is drawn at the zoom: 80 % of the page at 100 %.
  EXPECT_NEAR(fiche.RectPage().Width(), a100.Width() * 0.8, 2);
  EXPECT_NEAR(fiche.RectPage().Height(), a100.Height() * 0.8, 2);

  // The fit leaves the whole page in the box; the width fit is larger.
  SimulerClic(*fiche.BoutonZoomAjuste, TPoint{5, 5});
  TraiterEvenements();
  // The fitted zoom depends on the size of the box, so it is kept for comparison rather than
  // checked against a number.
  const TypeZoom ajuste = fiche.Zoom();
  // The image is measured rather than the page, as it also holds the border around the page.
  EXPECT_LE(fiche.Image1->Height(), fiche.SBApercu->ClientHeight());
  EXPECT_LE(fiche.Image1->Width(), fiche.SBApercu->ClientWidth());
  SimulerClic(*fiche.BoutonZoomLargeur, TPoint{5, 5});
  TraiterEvenements();
  EXPECT_GT(fiche.Zoom(), ajuste);
  SimulerClic(*fiche.BoutonZoom100, TPoint{5, 5});
  TraiterEvenements();
  EXPECT_EQ(fiche.Zoom(), 100);
  fiche.Hide();
}

TEST_F(FicheApercuImpEssai, TheFitButtonsAreOnePressGroupReleasedByAnyOtherZoom) {
  RapportApercu r(2);
  TFicheApercuImp fiche(nullptr);
  fiche.DefinirRapport(&r.Rapport);
  fiche.Preparer();
  fiche.Show();
  TraiterEvenements();
  struct Enfonces {
    bool Ajuste, Cent, Largeur;
    bool operator==(const Enfonces&) const = default;
  };
  // Captures by reference and reads the buttons at each call, so it gives the state after the
  // latest click.
  const auto enfonces = [&] {
    return Enfonces{fiche.BoutonZoomAjuste->EstEnfonce(), fiche.BoutonZoom100->EstEnfonce(),
                    fiche.BoutonZoomLargeur->EstEnfonce()};
  };
  SimulerClic(*fiche.BoutonZoomAjuste, TPoint{5, 5});
  TraiterEvenements();
  EXPECT_EQ(enfonces(), (Enfonces{true, false, false}));
  SimulerClic(*fiche.BoutonZoomLargeur, TPoint{5, 5});
  TraiterEvenements();
  EXPECT_EQ(enfonces(), (Enfonces{false, false, true}));
  // Neither a step nor a typed zoom belongs to the group, so each must leave all three buttons up.
  SimulerClic(*fiche.BoutonZoomPlus, TPoint{5, 5});
  TraiterEvenements();
  EXPECT_EQ(enfonces(), (Enfonces{false, false, false}));
  SimulerClic(*fiche.BoutonZoom100, TPoint{5, 5});
  TraiterEvenements();
  EXPECT_EQ(enfonces(), (Enfonces{false, true, false}));
  EXPECT_EQ(fiche.Zoom(), 100);
  fiche.EditZoom->SetText(u"60");
  // The typed value acts at once, without a pass of events.
  EXPECT_EQ(fiche.Zoom(), 60);
  EXPECT_EQ(enfonces(), (Enfonces{false, false, false}));
  fiche.Hide();
}

TEST_F(FicheApercuImpEssai, DraggingThePageScrollsByTheMouseWithinTheBars) {
  RapportApercu r(1);
  TFicheApercuImp fiche(nullptr);
  // A small window, so that at 240 % the image overflows in both directions and both bars appear.
  fiche.SetBounds(0, 0, 500, 400);
  fiche.DefinirRapport(&r.Rapport);
  fiche.Preparer();
  fiche.Show();
  TraiterEvenements();
  // false fits the whole page, hence no bar below.
  fiche.ZoomAjuster(false);
  TraiterEvenements();
  // The whole page in view: no bar, no drag cursor.
  EXPECT_FALSE(fiche.SBApercu->VertScrollBar().Visible());
  EXPECT_EQ(fiche.Image1->Cursor(), crDefault);

  fiche.DefinirZoom(240);
  TraiterEvenements();
  TControlScrollBar& horizontale = fiche.SBApercu->HorzScrollBar();
  TControlScrollBar& verticale = fiche.SBApercu->VertScrollBar();
  ASSERT_TRUE(horizontale.Visible());
  ASSERT_TRUE(verticale.Visible());
  // Each bar ranges over the whole image, borders included.
  EXPECT_EQ(verticale.Range(), fiche.Image1->Height());
  EXPECT_EQ(horizontale.Range(), fiche.Image1->Width());
  EXPECT_EQ(fiche.Image1->Cursor(), crSizeAll);
  // Starting at 100 leaves room to scroll either way before a position reaches 0.
  horizontale.SetPosition(100);
  verticale.SetPosition(100);
  TraiterEvenements();
  const TPoint depart{20, 20};
  SimulerSouris(*fiche.Image1, ActionSouris::Appui, mbLeft, depart);
  EXPECT_TRUE(fiche.Glissement());
  // Image coordinates move with the scroll: the move is given in screen terms through the image.
  const TPoint ecran = fiche.Image1->ClientToScreen(depart);
  // The positions move by the mouse's own offset: 30 to the right gives 100 + 30 = 130, and 20
  // upward gives 100 - 20 = 80.
  SimulerSouris(*fiche.Image1, ActionSouris::Deplacement, mbLeft,
                fiche.Image1->ScreenToClient(TPoint{ecran.X + 30, ecran.Y - 20}));
  EXPECT_EQ(horizontale.Position(), 130);
  EXPECT_EQ(verticale.Position(), 80);
  // Far past the start: the positions stop at 0.
  const TPoint loin{ecran.X - 5000, ecran.Y - 5000};
  // The point is converted again because the previous move scrolled the image, which changed its
  // place on the screen.
  SimulerSouris(*fiche.Image1, ActionSouris::Deplacement, mbLeft, fiche.Image1->ScreenToClient(loin));
  EXPECT_EQ(horizontale.Position(), 0);
  EXPECT_EQ(verticale.Position(), 0);
  SimulerSouris(*fiche.Image1, ActionSouris::Relache, mbLeft, fiche.Image1->ScreenToClient(loin));
  EXPECT_FALSE(fiche.Glissement());
  EXPECT_EQ(horizontale.Position(), 0);
  // After the release a move must no longer scroll, even with the same button passed.
  SimulerSouris(*fiche.Image1, ActionSouris::Deplacement, mbLeft, TPoint{60, 60});
  EXPECT_EQ(horizontale.Position(), 0);
  fiche.Hide();
}

TEST_F(FicheApercuImpEssai, ThumbnailsFollowThePagingAndPageTheWindow) {
  RapportApercu r(3);
  TFicheApercuImp fiche(nullptr);
  fiche.SetBounds(0, 0, 640, 700);
  fiche.DefinirRapport(&r.Rapport);
  fiche.Preparer();
  fiche.Show();
  TraiterEvenements();
  TKerbelListe& miniatures = fiche.ListeMiniatures->Liste();
  EXPECT_EQ(miniatures.RowCount(), 3);
  // The cells are square: row height equals column width.
  EXPECT_EQ(miniatures.GetHauteurLigneStockee(0), miniatures.GetLargeurColonneAffichee(0));
  // Selected rows are numbered from 1, like the pages, whereas the heights and widths above are
  // read at index 0.
  EXPECT_EQ(miniatures.LigneSelectionnee(1), 1u);

  // Paging selects the page's thumbnail.
  SimulerClic(*fiche.BoutonDernierePage, TPoint{5, 5});
  TraiterEvenements();
  // The previous thumbnail must be deselected, leaving one.
  EXPECT_EQ(miniatures.NombreLignesSelectionnees(), 1);
  EXPECT_EQ(miniatures.LigneSelectionnee(1), 3u);
  // A click on a thumbnail shows its page.
  const int hauteur = miniatures.GetHauteurLigneStockee(0);
  // One and a half row heights down falls in the middle of the second row, hence page 2.
  SimulerClic(miniatures, TPoint{60, hauteur + hauteur / 2});
  TraiterEvenements();
  EXPECT_EQ(fiche.PageCourante(), 2);
  // The wheel over the thumbnails pages; with Ctrl it zooms.
  SimulerMolette(miniatures, -120, TPoint{60, 60});
  TraiterEvenements();
  EXPECT_EQ(fiche.PageCourante(), 3);
  EXPECT_EQ(miniatures.LigneSelectionnee(1), 3u);
  SimulerMolette(miniatures, 120, TPoint{60, 60});
  SimulerMolette(miniatures, 120, TPoint{60, 60});
  TraiterEvenements();
  EXPECT_EQ(fiche.PageCourante(), 1);
  // Paging with the wheel has left the zoom alone; with Ctrl the reverse holds, and the caption
  // beside the thumbnails follows the zoom.
  EXPECT_EQ(fiche.Zoom(), 100);
  SimulerMolette(miniatures, 120, TPoint{60, 60}, {ssCtrl});
  TraiterEvenements();
  EXPECT_EQ(fiche.PageCourante(), 1);
  EXPECT_EQ(fiche.Zoom(), 120);
  EXPECT_EQ(UTF8Encode(fiche.ListeMiniatures->LibelleSelection().Label().Caption()), "120%");
  fiche.Hide();
}

TEST_F(FicheApercuImpEssai, UnprintableMarginsSurroundThePageAndTheDebugSwitchFramesThem) {
  RapportApercu r(1);
  // One inch left and half an inch at the top, at the printer's 600 dpi.
  r.Cible->Options().MargesNonImprimable().SetGaucheEnPixels(600);
  r.Cible->Options().MargesNonImprimable().SetHautEnPixels(300);
  // Set before Preparer draws the page, so that the red frame is in the picture.
  r.Rapport.Options().DebugTrace = true;
  TFicheApercuImp fiche(nullptr);
  fiche.DefinirRapport(&r.Rapport);
  fiche.DefinirTypeCible(impCibleImprimante);
  fiche.Preparer();
  const TRect page = fiche.RectPage();
  // The expected offsets come from the converter, so the test assumes no screen resolution.
  const int ecranX = ConvertisseurImpression().PixelsEnPixelsEcranX(600);
  const int ecranY = ConvertisseurImpression().PixelsEnPixelsEcranY(300);
  // 10 is the gap between the image's edge and the sheet; the printer's margin adds to it.
  EXPECT_EQ(page.Left, 10 + ecranX);
  EXPECT_EQ(page.Top, 10 + ecranY);
  TCanvas& canvas = fiche.Image1->Picture().Bitmap().Canvas();
  EXPECT_EQ(canvas.Pixels(0, 0), clSilver);
  // Five pixels below the corner, to probe the left edge of the page alone.
  EXPECT_EQ(canvas.Pixels(page.Left, page.Top + 5), clBlack);
  // The left edge of the sheet, where the margin begins: the debug frame is red there.
  EXPECT_EQ(canvas.Pixels(10, 15), clRed);
  // The sheet is wider than the page by both margins.
  EXPECT_EQ(fiche.Image1->Width(), page.Width() + 2 * ecranX + 2 * 10);

  // The postal target prints its own margins: the page sits on the sheet's corner.
  TFicheApercuImp courrier(nullptr);
  // The same report with its margins still set: only the kind of target explains the different
  // position.
  courrier.DefinirRapport(&r.Rapport);
  courrier.DefinirTypeCible(impCibleMaileva);
  courrier.Preparer();
  EXPECT_EQ(courrier.RectPage().Left, 10);
  EXPECT_EQ(courrier.RectPage().Top, 10);
}

// The user's settings in a folder of the test.
class PlacementApercuEssai : public FicheApercuImpEssai {
protected:
  // The settings folder must be redirected before InitialiserRegistre runs. The other variable is
  // withdrawn so that a value from the machine running the test has no say.
  PlacementApercuEssai() {
    FEnvironnement.Definir("XDG_CONFIG_HOME", FDossier.Chemin().string());
    FEnvironnement.Retirer("ORV_REGISTRE_UTILISATEUR");
    InitialiserRegistre(*FInfo);
  }
  // Runs before the members are destroyed, so the registry is closed while its folder and the
  // redirected environment still exist.
  ~PlacementApercuEssai() override { FinaliserRegistre(); }

  test::DossierTemporaire FDossier;
  test::SurchargeEnvironnement FEnvironnement;
  Ref<test::TInformationApplicationEssai> FInfo =
      Creer<test::TInformationApplicationEssai>(true, TypeVersion{2026, 0x0312, 7});
};

TEST_F(PlacementApercuEssai, ThePlacementIsKeptUnderPrintForTheReportsOrientation) {
  RapportApercu r(1, poLandscape);
  {
    // The inner scope destroys this window, so the next one can take its placement only from what
    // Terminer stored.
    TFicheApercuImp fiche(nullptr);
    fiche.DefinirRapport(&r.Rapport);
    fiche.Preparer();
    fiche.SetBounds(30, 40, 620, 410);
    fiche.Terminer();
  }
  TRegistre registre;
  // SetBounds takes left 30, top 40, width 620 and height 410, so the right is 650 and the bottom
  // 450. The last four stored fields are top, left, bottom and right.
  EXPECT_EQ(registre.LireUserClef(u"Software\\Kerbel\\Orvalis\\2026.3\\Windows\\Print", u"TFicheApercuImppoLandscape"),
            u"0;40;30;450;650");
  // Nothing is written for the other orientation, and an absent value reads as empty.
  EXPECT_EQ(registre.LireUserClef(u"Software\\Kerbel\\Orvalis\\2026.3\\Windows\\Print", u"TFicheApercuImppoPortrait"),
            u"");
  TFicheApercuImp suivante(nullptr);
  suivante.DefinirRapport(&r.Rapport);
  suivante.Preparer();
  EXPECT_EQ(suivante.BoundsRect(), (TRect{30, 40, 650, 450}));
}

TEST_F(FicheApercuImpEssai, TheZoomIsKeptForTheReportsOrientationOnly) {
  RapportApercu r(1, poLandscape);
  // Preparer takes the zoom from the report's options, so it is set before.
  r.Rapport.Options().SetZoomApercu(poLandscape, 60);
  TFicheApercuImp fiche(nullptr);
  fiche.DefinirRapport(&r.Rapport);
  fiche.Preparer();
  EXPECT_EQ(fiche.Zoom(), 60);
  fiche.ZoomPlus();
  // Terminer writes the zoom back, 60 + 20 = 80, under the report's orientation; portrait keeps
  // the 100 it had.
  fiche.Terminer();
  EXPECT_EQ(r.Rapport.Options().GetZoomApercu(poLandscape), 80);
  EXPECT_EQ(r.Rapport.Options().GetZoomApercu(poPortrait), 100);
}

TEST_F(FicheApercuImpEssai, TheLaunchClosesByItsAnswerAndAFailureGoesToThePrintFailures) {
  RapportApercu r(1);
  TFicheApercuImp fiche(nullptr);
  fiche.DefinirRapport(&r.Rapport);
  fiche.DefinirTypeCible(impCiblePDF);
  fiche.Preparer();
  // The click handler is called directly, so the window need not be shown.
  fiche.BoutonImprimerClick();
  EXPECT_EQ(fiche.ModalResult(), mrOk);

  // Cleared each time, so that a result left by the previous launch cannot pass for the new one.
  fiche.SetModalResult(mrNone);
  r.Cible->Reponse = [] { return false; };
  fiche.BoutonImprimerClick();
  EXPECT_EQ(fiche.ModalResult(), mrCancel);

  fiche.SetModalResult(mrNone);
  // The return type is spelled out because a lambda that only throws would return void, which does
  // not convert to a function returning bool.
  r.Cible->Reponse = []() -> bool { throw EExceptionImpressionAucuneDonnee(); };
  fiche.BoutonImprimerClick();
  EXPECT_EQ(fiche.ModalResult(), mrCancel);
  // One message for the whole test: a launch that answers false cancels without a word, and only
  // the exception is shown.
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(UTF8Encode(FMessages->Appels()[0].Texte), "Aucune donnée à imprimer !");
}

TEST_F(FicheApercuImpEssai, ThePagesDialogOffersTheRangeOnlyForSeveralPages) {
  TFicheApercuImpConfiguration seule(nullptr);
  // The document is filled before Preparer, which sets the controls from it.
  seule.Document().NombrePage = 1;
  seule.Document().PageCourante = 1;
  seule.Document().NombreCopie = 1;
  seule.Preparer();
  EXPECT_EQ(UTF8Encode(seule.Caption()), "Pages à imprimer");
  EXPECT_TRUE(seule.RBToutes->Enabled());
  EXPECT_TRUE(seule.RBToutes->Checked());
  // With a single page the current page and a range would mean the same as all pages, so those
  // choices are off.
  for (TControl* controle : std::initializer_list<TControl*>{seule.RBPageCourante, seule.RBPages,
                                                             seule.EditPremierePage, seule.EditDernierePage})
    EXPECT_FALSE(controle->Enabled());

  TFicheApercuImpConfiguration dialogue(nullptr);
  TDocumentImprime& document = dialogue.Document();
  document.NombrePage = 5;
  document.PageCourante = 2;
  document.NombreCopie = 3;
  dialogue.Preparer();
  EXPECT_EQ(UTF8Encode(dialogue.RBPageCourante->Caption()), "Page courante (n°2)");
  EXPECT_EQ(UTF8Encode(dialogue.EditDernierePage->Text()), "5");
  // Checking the button in code acts like a click: the first page takes the current page, 2, and
  // the document's last page becomes 2 as well.
  dialogue.RBPageCourante->SetChecked(true);
  EXPECT_EQ(UTF8Encode(dialogue.EditPremierePage->Text()), "2");
  EXPECT_EQ(document.DernierePage(), 2);
  dialogue.RBToutes->SetChecked(true);
  dialogue.EditPremierePage->SetText(u"x");
  // The wrong text is corrected on leaving the edit, so the exit handler is called as the focus
  // change would.
  dialogue.EditPremierePageExit();
  EXPECT_EQ(UTF8Encode(dialogue.EditPremierePage->Text()), "1");
  // Neither an empty count nor 0 is accepted: both fall back to one copy, whatever the starting 3.
  for (const char16_t* copies : {u"", u"0"}) {
    dialogue.EditCopies->SetText(copies);
    dialogue.EditCopiesExit();
    EXPECT_EQ(UTF8Encode(dialogue.EditCopies->Text()), "1");
  }
  dialogue.Show();
  TraiterEvenements();
  SimulerClic(*dialogue.BtnImprimer, TPoint{10, 10});
  TraiterEvenements();
  EXPECT_EQ(dialogue.ModalResult(), mrOk);
  // Tells the caller that the print was asked for from the dialog, besides the mrOk.
  EXPECT_TRUE(document.ImprimerDepuisConfig);
  dialogue.Hide();
}

TEST_F(FicheApercuImpEssai, ThePagesChosenInTheDialogAreThoseLaunched) {
  RapportApercu r(3);
  TFicheApercuImp fiche(nullptr);
  fiche.DefinirRapport(&r.Rapport);
  fiche.DefinirTypeCible(impCibleImprimante);
  fiche.Preparer();
  EXPECT_TRUE(fiche.BoutonOutilImpression->Visible());
  // The page shown here becomes the dialog's current page, hence the 2 expected below.
  fiche.AfficherPage(2);
  // Takes the place of the modal run, which would wait for a user: it picks the current page and
  // presses the print button on the dialog it receives.
  fiche.FModaleConfiguration = [](TFicheApercuImpConfiguration& ADialogue) {
    ADialogue.RBPageCourante->SetChecked(true);
    ADialogue.BtnImprimerClick();
  };
  fiche.BoutonOutilImpressionClick();
  EXPECT_EQ(fiche.PremierePageAImprimer(), 2);
  EXPECT_EQ(fiche.DernierePageAImprimer(), 2);
  // Accepting the dialog also launches the print, whose default answer is true, so the preview
  // itself closes with mrOk.
  EXPECT_EQ(fiche.ModalResult(), mrOk);

  TFicheApercuImp pdf(nullptr);
  pdf.DefinirRapport(&r.Rapport);
  pdf.DefinirTypeCible(impCiblePDF);
  pdf.Preparer();
  EXPECT_FALSE(pdf.BoutonOutilImpression->Visible());
}

// Whether page ANumero of a two-page postal letter shows the envelope frame: a probe on the
// solid edge of the frame's inner box.
bool CadreVisible(TPrinterOrientation AOrientation, int ANumero) {
  RapportApercu r(2, AOrientation);
  TListeDocuments& documents = r.Cible->Documents();
  // Both pages go under one name, so page 2 is a later page of the same letter and not the first
  // of another.
  documents.AjouterPage(u"A", 1, AOrientation, false, {});
  documents.AjouterPage(u"A", 2, AOrientation, false, {});
  TFicheApercuImp fiche(nullptr);
  fiche.DefinirRapport(&r.Rapport);
  fiche.DefinirTypeCible(impCibleMaileva);
  fiche.Preparer();
  fiche.AfficherPage(ANumero);
  // Computed from the page's corner and the current zoom, so the probe follows the frame wherever
  // the page is drawn.
  const TRect cadre = TApercuImp::RectCadreMaileva(TPoint{fiche.RectPage().Left, fiche.RectPage().Top}, fiche.Zoom());
  // For a frame at (50, 60) measuring 300 by 100, the probe is at x = 50 + 30 = 80 and y = 60 + 35
  // + 3 = 98. Multiplying before dividing matters: 35 / 100 in integers would be 0.
  return fiche.Image1->Picture().Bitmap().Canvas().Pixels(cadre.Left + cadre.Width() / 10,
                                                          cadre.Top + cadre.Height() * 35 / 100 + 3) == clSilver;
}

TEST_F(FicheApercuImpEssai, ThePostalLetterShowsTheEnvelopeFrameOnItsFirstPageInPortraitOnly) {
  EXPECT_TRUE(CadreVisible(poPortrait, 1));
  EXPECT_FALSE(CadreVisible(poPortrait, 2));
  EXPECT_FALSE(CadreVisible(poLandscape, 1));
}

// The window on a two-page portrait report, at 100 % or fitted; a postal letter shows its
// envelope frame.
std::unique_ptr<TBitmap> CaptureApercu(bool AAjuste, bool ACourrier = false, StringView ALancement = {}) {
  RapportApercu r(2);
  if (ACourrier) {
    r.Cible->Documents().AjouterPage(u"A", 1, poPortrait, false, {});
    r.Cible->Documents().AjouterPage(u"A", 2, poPortrait, false, {});
  }
  TFicheApercuImp fiche(nullptr);
  // A fixed size, so that each capture has the dimensions of its reference.
  fiche.SetBounds(0, 0, 640, 520);
  fiche.DefinirRapport(&r.Rapport);
  fiche.DefinirTypeCible(ACourrier ? impCibleMaileva : impCiblePDF);
  // Must come after DefinirTypeCible, which sets the button's caption itself and would overwrite
  // this one.
  if (!ALancement.empty()) fiche.BoutonImprimer->SetCaption(ALancement);
  fiche.Preparer();
  fiche.Show();
  TraiterEvenements();
  if (AAjuste) fiche.ZoomAjuster(false);
  // The focus is put on one given button, so the focus mark falls in the same place in each
  // capture.
  fiche.BoutonFermer->SetFocus();
  TraiterEvenements();
  // Captured while the window is still shown; the caller owns the bitmap, which outlives the
  // window and the report.
  std::unique_ptr<TBitmap> image = CaptureControle(fiche);
  fiche.Hide();
  return image;
}

TEST_F(FicheApercuImpEssai, TheWindowAsShown) {
  // An empty answer means that the expected fonts are in place; without them the glyphs would
  // differ and the comparisons below would mean nothing.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  EXPECT_TRUE(ComparerAvecReference(*CaptureApercu(false), "apercu-100"));
  EXPECT_TRUE(ComparerAvecReference(*CaptureApercu(true), "apercu-ajuste"));
  EXPECT_TRUE(ComparerAvecReference(*CaptureApercu(true, true), "apercu-courrier"));
  // One glyph fewer on the launch button is seen.
  EXPECT_FALSE(ComparerAvecReference(*CaptureApercu(false, false, u"Génére"), "apercu-100"));
}

}  // namespace
}  // namespace orv
