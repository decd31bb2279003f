#include "ui/controls/KBDrawControls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/properties/PiktFontCodes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/DrawControlsSimples.h"
#include "ui/controls/ListeControlesDessines.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/Polices.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"
#include "ui/skin/Dpi.h"

namespace orv {
namespace {

// A double-buffered control hosting a button, a check box, a radio pair and
// a value box, placed at each drawing as every host does.
class HoteControles : public TKBDoubleBufferedCtrl {
public:
  explicit HoteControles(TComponent* AOwner)
      : TKBDoubleBufferedCtrl(AOwner),
        Liste(*this),
        Bouton(Liste.Creer<TDrawButton>()),
        Case(Liste.Creer<TDrawCheckbox>()),
        Radio1(Liste.Creer<TDrawRadioButton>()),
        Radio2(Liste.Creer<TDrawRadioButton>()),
        Saisie(Liste.Creer<TDrawEdit>(false, crIBeam)) {
    SetColor(clWhite);
    Bouton.SetCaption(u"Ajouter");
    Bouton.SetHint(u"Ajoute une ligne");
    Case.SetCaption(u"Une case à cocher au libellé bien trop long pour sa place");
    Radio1.SetCaption(u"Un");
    Radio2.SetCaption(u"Deux");
    Saisie.FFormat = 1;
    Saisie.FDecimales = 2;
    Saisie.FValeur = 3.14159;
    Saisie.FNbCaracteres = 6;
  }
  using TKBDoubleBufferedCtrl::HintShow;

  TListeControlesDessines Liste;
  TDrawButton& Bouton;
  TDrawCheckbox& Case;
  TDrawRadioButton& Radio1;
  TDrawRadioButton& Radio2;
  TDrawEdit& Saisie;

protected:
  void DessinerContenu() override {
    Placer(Bouton, Rect(10, 10, 80, 10 + Bouton.GetHeight()));
    Placer(Case, Rect(10, 40, 110, 40 + Case.GetHeight()));
    Placer(Radio1, Rect(10, 60, 60, 60 + Radio1.GetHeight()));
    Placer(Radio2, Rect(70, 60, 130, 60 + Radio2.GetHeight()));
    Placer(Saisie, Rect(10, 85, 90, 85 + Saisie.GetHeight()));
  }

private:
  static void Placer(TDrawControl& AControle, const TRect& AR) {
    AControle.SetBoundsRect(AR);
    AControle.SetVisible(true);
  }
};

// The host on a form, the program's pictures declared and the screen at
// 96 DPI (put back after).
struct HoteSurForme {
  HoteSurForme()
      : Dpi(Screen().PixelsPerInch()),
        Forme((DeclarerRessourcesDessin(), Screen().SetPixelsPerInch(96), std::make_unique<TForm>(nullptr))) {
    Forme->SetBounds(20, 20, 220, 160);
    Hote = new HoteControles(Forme.get());
    Hote->SetParent(Forme.get());
    Hote->SetBounds(0, 0, 200, 120);
    Hote->OnErreurControle = [this](std::exception_ptr AErreur) { Erreurs.push_back(AErreur); };
    Forme->Show();
    TraiterEvenements();
  }
  // Counts the redrawings of AControle and still shows them on the host.
  int& CompterRedessins(TDrawControl& AControle) {
    Compteurs.push_back(std::make_unique<int>(0));
    int& n = *Compteurs.back();
    AControle.FOnApresDessin = [&n, this](TDrawControl&) {
      ++n;
      Hote->MontrerBuffer();
    };
    return n;
  }
  ~HoteSurForme() {
    Forme.reset();
    Screen().SetPixelsPerInch(Dpi);
  }
  const int Dpi;
  std::unique_ptr<TForm> Forme;
  HoteControles* Hote;
  std::vector<std::exception_ptr> Erreurs;
  std::vector<std::unique_ptr<int>> Compteurs;
};

TPoint CentreDe(TDrawControl& AControle) {
  const TRect r = AControle.GetBoundsRect();
  return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

TEST(DrawControls, AClickNeedsAPressOnTheSameEnabledControl) {
  HoteSurForme f;
  HoteControles& h = *f.Hote;
  int clics = 0;
  h.Bouton.FOnClick = [&](TDrawControl&) { ++clics; };
  h.Case.FOnClick = [&](TDrawControl&) { ++clics; };

  // Pressed over nothing, released over the button; pressed on the check
  // box, released on the button.
  SimulerSouris(h, ActionSouris::Appui, mbLeft, TPoint{180, 110});
  SimulerSouris(h, ActionSouris::Relache, mbLeft, CentreDe(h.Bouton));
  SimulerSouris(h, ActionSouris::Appui, mbLeft, CentreDe(h.Case));
  SimulerSouris(h, ActionSouris::Relache, mbLeft, CentreDe(h.Bouton));
  EXPECT_EQ(clics, 0);
  EXPECT_EQ(h.Case.FChecked, 0);
  h.Case.ResetMouseState();

  int& redessins = f.CompterRedessins(h.Bouton);
  SimulerClic(h, CentreDe(h.Bouton));
  EXPECT_EQ(clics, 1);
  EXPECT_FALSE(h.Bouton.FDown);
  EXPECT_EQ(h.Bouton.FMouseDownPos, (TPoint{-1, -1}));
  EXPECT_EQ(redessins, 2);  // pressed, then released

  // A disabled control is not handed the press, and refuses one given.
  h.Case.SetEnabled(false);
  SimulerClic(h, CentreDe(h.Case));
  EXPECT_EQ(h.Case.FChecked, 0);
  h.Case.MouseDown(TShiftState{ssLeft}, 12, 42);
  EXPECT_FALSE(h.Case.FDown);
  EXPECT_EQ(h.Case.FMouseDownPos, (TPoint{-1, -1}));
  h.Case.Click();
  EXPECT_EQ(clics, 1);
}

TEST(DrawControls, AFailingClickHandlerStillEndsThePressAndReachesTheHost) {
  HoteSurForme f;
  HoteControles& h = *f.Hote;
  h.Bouton.FOnClick = [](TDrawControl&) { throw std::runtime_error("gestionnaire"); };
  int& redessins = f.CompterRedessins(h.Bouton);
  SimulerClic(h, CentreDe(h.Bouton));
  EXPECT_FALSE(h.Bouton.FDown);
  EXPECT_EQ(redessins, 2);
  ASSERT_EQ(f.Erreurs.size(), 1u);
  EXPECT_THROW(std::rethrow_exception(f.Erreurs[0]), std::runtime_error);

  // The same caption again draws nothing.
  h.Bouton.SetCaption(u"Ajouter");
  EXPECT_EQ(redessins, 2);
  h.Bouton.SetCaption(u"Retirer");
  EXPECT_EQ(redessins, 3);
}

TEST(DrawControls, TheHotLookShowsOverThePaintingAndGoesOnLeaving) {
  HoteSurForme f;
  HoteControles& h = *f.Hote;
  const std::unique_ptr<TBitmap> avant = CaptureControle(h);
  const TPoint c = CentreDe(h.Bouton);
  // From empty space: the toolkit drops a move to where the pointer already is.
  SimulerSouris(h, ActionSouris::Deplacement, mbLeft, TPoint{180, 110});
  SimulerSouris(h, ActionSouris::Deplacement, mbLeft, c);
  EXPECT_TRUE(h.Bouton.FEtats.Contient(dcsHot));
  const std::unique_ptr<TBitmap> survol = CaptureControle(h);
  int differents = 0;
  const TRect b = h.Bouton.GetBoundsRect();
  for (int y = b.Top; y < b.Bottom; ++y)
    for (int x = b.Left; x < b.Right; ++x) differents += avant->Canvas().Pixels(x, y) != survol->Canvas().Pixels(x, y);
  EXPECT_GT(differents, b.Width() * b.Height() / 4);

  SimulerSouris(h, ActionSouris::Deplacement, mbLeft, TPoint{180, 110});
  const std::unique_ptr<TBitmap> apres = CaptureControle(h);
  for (int y = 0; y < apres->Height(); ++y)
    for (int x = 0; x < apres->Width(); ++x)
      ASSERT_EQ(apres->Canvas().Pixels(x, y), avant->Canvas().Pixels(x, y)) << x << "," << y;
}

TEST(DrawControls, HintsComeFromTheControlUnderTheCursor) {
  HoteSurForme f;
  HoteControles& h = *f.Hote;
  struct CasControle {
    TPoint Point;
    String Attendu;
  };
  const CasControle cas[] = {
      {TPoint{180, 110}, String()},
      {CentreDe(h.Bouton), u"Ajoute une ligne"},
      // Cut by its rectangle: the caption is the hint.
      {CentreDe(h.Case), h.Case.FCaption},
      // Whole: no hint.
      {CentreDe(h.Radio1), String()},
  };
  for (const CasControle& k : cas) {
    THintInfo info;
    info.CursorPos = k.Point;
    h.HintShow(info);
    EXPECT_EQ(info.HintStr, k.Attendu) << k.Point.X << "," << k.Point.Y;
    EXPECT_EQ(info.ReshowTimeout, 200);
  }
}

TEST(DrawControls, Sizes) {
  HoteSurForme f;
  HoteControles& h = *f.Hote;
  TListeControlesDessines& l = h.Liste;
  ASSERT_FALSE(MiseALEchelleActive());

  TTransparentZoneClick& zone = l.Creer<TTransparentZoneClick>();
  zone.FOnGetZoom = [](TDrawControl&) { return 1.5; };
  EXPECT_EQ(zone.Zoom(11), 16);
  // A width of 0: the default width zoomed, or the natural width.
  zone.FLargeurDefaut = 40;
  EXPECT_EQ(zone.GetWidth(), 60);
  zone.FLargeurDefaut = 0;
  EXPECT_EQ(zone.GetWidth(), 0);

  TDrawImage& image = l.Creer<TDrawImage>();
  image.SetPictoCode(C_icon_search, 16, 0);
  EXPECT_EQ(image.GetWidth(), 16);
  EXPECT_EQ(image.GetHeight(), 16);

  TDrawButton& bande = l.Creer<TDrawButton>();
  bande.FSixEtats = true;
  bande.ChargerImage(u"BandeSixEtats");
  EXPECT_EQ(bande.FPictoWidth, 16);
  EXPECT_EQ(bande.FPictoHeight, 16);
  // A missing picture: the substitute, sizes unchanged.
  TDrawButton& absent = l.Creer<TDrawButton>();
  absent.ChargerImage(u"ImageQuiNExistePas");
  ASSERT_TRUE(absent.FImage);
  EXPECT_EQ(absent.FImage->Height(), 16);
  EXPECT_EQ(absent.FPictoWidth, 0);

  // Neither pictogram nor caption: the picture's width only; a caption
  // frames the button and adds its width and height.
  TDrawButton& nu = l.Creer<TDrawButton>();
  nu.FAvecCadre = false;
  nu.FPictoWidth = 10;
  nu.FOnGetZoom = [](TDrawControl&) { return 2.0; };
  EXPECT_EQ(nu.GetWidth(), 20);
  nu.SetCaption(u"Ok");
  EXPECT_TRUE(nu.FAvecCadre);
  EXPECT_EQ(nu.GetWidth(), 20 + nu.FTextExtent.cx + nu.FTextExtent.cy);

  TDrawCheckbox& coche = l.Creer<TDrawCheckbox>();
  coche.FOnGetZoom = [](TDrawControl&) { return 1.5; };
  EXPECT_EQ(coche.GetHeight(), 16);
  EXPECT_EQ(l.Creer<TDrawRadioButton>().GetHeight(), 13);
}

TEST(DrawControls, ButtonStates) {
  struct CasControle {
    bool Actif, Enfonce, Coche, Survol;
    EnumFBITypeImage Attendu;
  };
  const CasControle cas[] = {
      {false, true, true, true, FBITI_Disabled},    {false, false, false, false, FBITI_Disabled},
      {true, true, true, false, FBITI_Down},        {true, true, false, true, FBITI_Click},
      {true, false, true, true, FBITI_DownMouseOn}, {true, false, true, false, FBITI_Down},
      {true, false, false, true, FBITI_MouseOn},    {true, false, false, false, FBITI_Normal},
  };
  for (const CasControle& k : cas)
    EXPECT_EQ(EtatImageBouton(k.Actif, k.Enfonce, k.Coche, k.Survol), k.Attendu)
        << k.Actif << k.Enfonce << k.Coche << k.Survol;

  HoteSurForme f;
  HoteControles& h = *f.Hote;
  Ref<IActionCmd> cmd = Interroger<IActionCmd>(h.Bouton.CommeIInterface());
  ASSERT_TRUE(cmd);
  cmd->DebuterExecution();
  EXPECT_EQ(h.Bouton.EtatCourant(), FBITI_Click);
  cmd->TerminerExecution();
  EXPECT_EQ(h.Bouton.EtatCourant(), FBITI_Normal);
  const TPoint ecran = h.ClientToScreen(TPoint{});
  EXPECT_EQ(h.Bouton.PositionEcran(), (TPoint{ecran.X + 10, ecran.Y + 10}));
  EXPECT_EQ(cmd->GetPointSousBouton(), (TPoint{ecran.X + 10, ecran.Y + 10 + h.Bouton.GetHeight()}));
  int clics = 0;
  cmd->SetOnClick([&](IActionCmd&) { ++clics; });
  SimulerClic(h, CentreDe(h.Bouton));
  EXPECT_EQ(clics, 1);
  cmd = nullptr;
}

// A button whose menu opening is written down.
class BoutonAMenu : public TDrawButton {
public:
  using TDrawButton::TDrawButton;
  std::vector<TPoint> Ouvertures;
  void DropDownMenu(int AX, int AY) override { Ouvertures.push_back(TPoint{AX, AY}); }
};

TEST(DrawControls, PlacementColoursMenusAndCapture) {
  HoteSurForme f;
  HoteControles& h = *f.Hote;
  // Not fixed, the client colour follows what the host painted under the
  // control: the brush colour, or none under a clear brush.
  TCanvas& canvas = h.Buffer().Canvas();
  TDrawButton& b = h.Liste.Creer<TDrawButton>();
  canvas.Brush().SetColor(clYellow);
  b.SetPosition(TPoint{5, 5});
  EXPECT_EQ(b.GetColors().FClientColor, clYellow);
  canvas.Brush().SetStyle(bsClear);
  b.SetPosition(TPoint{6, 5});
  EXPECT_EQ(b.GetColors().FClientColor, clNone);
  b.SetColors(TCtrlColors::CreateMulti(clNone, clRed, clNone, 0));
  canvas.Brush().SetColor(clYellow);
  b.SetPosition(TPoint{7, 5});
  EXPECT_EQ(b.GetColors().FClientColor, clRed);

  // The menu opens under the button after its click handler.
  BoutonAMenu& m = h.Liste.Creer<BoutonAMenu>();
  TComponent menu(nullptr);
  m.FMenu = &menu;
  m.SetVisible(true);
  m.SetCaption(u"Menu");
  m.SetOrigine(TPoint{100, 200});
  m.SetPosition(TPoint{10, 30});
  std::vector<int> ordre;
  m.FOnClick = [&](TDrawControl&) { ordre.push_back(static_cast<int>(m.Ouvertures.size())); };
  m.MouseDown(TShiftState{ssLeft}, 12, 32);
  m.Click();
  EXPECT_EQ(ordre, std::vector<int>{0});
  EXPECT_EQ(m.Ouvertures, (std::vector<TPoint>{{110, 230 + m.GetHeight()}}));
  EXPECT_FALSE(m.FDown);

  EXPECT_TRUE(m.CapturesMouse());
  EXPECT_FALSE(h.Liste.Creer<TDrawImage>().CapturesMouse());
}

TEST(DrawControls, ValueBoxesAndMarks) {
  HoteSurForme f;
  HoteControles& h = *f.Hote;
  TDrawEdit& e = h.Saisie;
  struct CasControle {
    uint8_t Format;
    double Valeur;
    const char16_t* Texte;
    const char16_t* Attendu;
  };
  const CasControle cas[] = {
      {1, 3.14159, u"", u"3,14"}, {2, 7.9, u"", u"7"},        {3, 3.14159, u"kg", u"3,14 kg"},
      {6, 0, u"", u""},           {0, 5, u"texte", u"texte"},
  };
  for (const CasControle& k : cas) {
    e.FFormat = k.Format;
    e.FValeur = k.Valeur;
    e.FTexte = k.Texte;
    EXPECT_EQ(e.TexteAffiche(), k.Attendu) << int{k.Format};
  }
  EXPECT_EQ(e.CursorAt(0, 0, crDefault), crIBeam);
  e.SetEnabled(false);
  EXPECT_EQ(e.CursorAt(0, 0, crArrow), crArrow);

  // The third state and the checked state uncheck on a click.
  for (uint8_t etat : {uint8_t{2}, uint8_t{1}}) {
    h.Case.SetChecked(etat);
    SimulerClic(h, CentreDe(h.Case));
    EXPECT_EQ(h.Case.FChecked, 0);
  }
  SimulerClic(h, CentreDe(h.Case));
  EXPECT_EQ(h.Case.FChecked, 1);

  // With FOnChecked the owner redraws, not the button.
  int& redessins = f.CompterRedessins(h.Radio1);
  int avis = 0;
  h.Radio1.FOnChecked = [&](TDrawControl&) { ++avis; };
  h.Radio1.SetChecked(1);
  EXPECT_EQ(avis, 1);
  EXPECT_EQ(redessins, 0);
  h.Radio1.SetGroupe(3);
  EXPECT_EQ(avis, 2);
  // A click never unchecks it.
  SimulerClic(h, CentreDe(h.Radio1));
  SimulerClic(h, CentreDe(h.Radio1));
  EXPECT_EQ(h.Radio1.FChecked, 1);
  h.Radio1.FOnChecked = nullptr;
  h.Radio1.SetChecked(0);
  EXPECT_GT(redessins, 0);
}

// Drawn controls painted straight on a bitmap, as a host's buffer.
class PlancheControles {
public:
  PlancheControles(int AW, int AH) : FDpi(Screen().PixelsPerInch()) {
    Screen().SetPixelsPerInch(96);
    DeclarerRessourcesDessin();
    DeclarerPictogrammes();
    ChargerPolicePikt();
    FBitmap.SetSize(AW, AH);
    TCanvas& c = FBitmap.Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect(Rect(0, 0, AW, AH));
    InitialiserPoliceStandard(&c.Font());
    FCharSize = c.TextExtent(u"0");
  }
  template <class T>
  T& Creer() {
    PtrControleDessine<T> c = CreerControleDessine<T>(nullptr, &FBitmap.Canvas(), &FBitmap.Canvas(), false, crDefault);
    T& r = *c;
    FControles.emplace_back(c.release());
    return r;
  }
  // Placed at (AX, AY) (AW wide unless the control sizes itself), shown and drawn.
  void Dessiner(TDrawControl& AControle, int AX, int AY, int AW, bool AHot = false) {
    TCanvas& c = FBitmap.Canvas();
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(clWhite);
    AControle.SetVisible(true);
    AControle.SetBoundsRect(Rect(AX, AY, AX + AW, AY + AControle.GetHeight()));
    AControle.DrawOn(AHot, FCharSize);
  }
  ~PlancheControles() {
    FControles.clear();
    Screen().SetPixelsPerInch(FDpi);
  }
  TBitmap FBitmap;

private:
  const int FDpi;
  TSize FCharSize;
  std::vector<PtrControleDessine<TDrawControl>> FControles;
};

// The six states of a button: normal, disabled, pressed, checked, hot,
// checked and hot (the order of the state pictures).
void DessinerSixEtats(PlancheControles& APlanche, int AY, const std::function<void(TDrawButton&)>& APreparer) {
  for (int etat = FBITI_Normal; etat <= FBITI_DownMouseOn; ++etat) {
    TDrawButton& b = APlanche.Creer<TDrawButton>();
    APreparer(b);
    b.FEnabled = etat != FBITI_Disabled;
    b.FDown = etat == FBITI_Click;
    b.FChecked = etat == FBITI_Down || etat == FBITI_DownMouseOn;
    APlanche.Dessiner(b, 4 + etat * 52, AY, 48, etat == FBITI_MouseOn || etat == FBITI_DownMouseOn);
    ASSERT_EQ(b.EtatCourant(), static_cast<EnumFBITypeImage>(etat));
  }
}

void DessinerBoutons(PlancheControles& APlanche) {
  // Framed with a caption, unframed with a pictogram, the six-state strip.
  DessinerSixEtats(APlanche, 4, [](TDrawButton& ABouton) { ABouton.SetCaption(u"Ok"); });
  DessinerSixEtats(APlanche, 28, [](TDrawButton& ABouton) {
    ABouton.SetPictoCode(C_icon_search, 16, 0);
    ABouton.FAvecCadre = false;
  });
  DessinerSixEtats(APlanche, 50, [](TDrawButton& ABouton) {
    ABouton.FSixEtats = true;
    ABouton.ChargerImage(u"BandeSixEtats");
  });
  // The plus sign with a caption, a pictogram left of its caption, a
  // caption cut with an ellipsis.
  TDrawButton& plus = APlanche.Creer<TDrawButton>();
  plus.SetCaption(u"Nouveau");
  // Placed as a picture, the sign loses the spacing on each side: 18 - 2 x 2.
  plus.FPictoWidth = 18;
  plus.FPictoHeight = 18;
  plus.FPictoAGauche = true;
  plus.SetSignePlus(true);
  APlanche.Dessiner(plus, 4, 76, 0);
  TDrawButton& picto = APlanche.Creer<TDrawButton>();
  picto.SetPictoCode(C_icon_pencil, 16, 0);
  picto.SetCaption(u"Modifier");
  picto.FPictoAGauche = true;
  APlanche.Dessiner(picto, 110, 76, 0);
  TDrawButton& coupe = APlanche.Creer<TDrawButton>();
  coupe.SetCaption(u"Un libellé bien trop long pour le bouton");
  coupe.FAutoSize = false;
  APlanche.Dessiner(coupe, 4, 104, 90);
  TDrawButton& coupeSansCadre = APlanche.Creer<TDrawButton>();
  coupeSansCadre.SetCaption(u"Un autre libellé trop long");
  coupeSansCadre.FAvecCadre = false;
  coupeSansCadre.FAutoSize = false;
  APlanche.Dessiner(coupeSansCadre, 110, 104, 70);
}

void DessinerSaisiesCoches(PlancheControles& APlanche) {
  // Kinds 1, 3, 5 and 6, with and without pictogram, hot and not.
  const uint8_t formats[] = {1, 3, 5, 6};
  for (int i = 0; i < 4; ++i)
    for (int variante = 0; variante < 3; ++variante) {
      TDrawEdit& e = APlanche.Creer<TDrawEdit>();
      e.FFormat = formats[i];
      e.FDecimales = 2;
      e.FValeur = formats[i] == 6 ? 46000 : 1.5;
      e.FTexte = u"kg";
      e.FNbCaracteres = 10;
      if (variante > 0) e.FPicto = TypeInfoChar::CreateBasic(C_icon_calendar, clNone, efsNormal, rNormal);
      APlanche.Dessiner(e, 4 + variante * 118, 4 + i * 24, 0, variante == 2);
    }
  // Check boxes in states 0, 1 and 2, enabled and disabled; radio buttons.
  for (uint8_t etat = 0; etat < 3; ++etat)
    for (int actif = 0; actif < 2; ++actif) {
      TDrawCheckbox& c = APlanche.Creer<TDrawCheckbox>();
      c.SetCaption(u"Case");
      c.FChecked = etat;
      c.FEnabled = actif == 1;
      APlanche.Dessiner(c, 4 + etat * 60, 104 + actif * 18, 56);
      TDrawRadioButton& r = APlanche.Creer<TDrawRadioButton>();
      r.SetCaption(u"Radio");
      r.FChecked = etat == 1;
      r.FEnabled = actif == 1;
      APlanche.Dessiner(r, 190 + etat * 56, 104 + actif * 18, 52);
    }
  // Hot over its caption: the mark drawn again, the caption kept.
  TDrawCheckbox& chaude = APlanche.Creer<TDrawCheckbox>();
  chaude.SetCaption(u"Case survolée");
  APlanche.Dessiner(chaude, 4, 146, 120);
  chaude.FChecked = 1;
  chaude.DrawOn(true, chaude.FCharSize);
}

// Both pictures, compared with their references (the same under the
// offscreen platform and under a real X server).
void ComparerPlanches() {
  PlancheControles boutons(320, 150);
  DessinerBoutons(boutons);
  EXPECT_TRUE(ComparerAvecReference(boutons.FBitmap, "dessin-boutons"));
  PlancheControles saisies(360, 170);
  DessinerSaisiesCoches(saisies);
  EXPECT_TRUE(ComparerAvecReference(saisies.FBitmap, "dessin-saisies-coches"));
}

TEST(DrawControlsReference, ButtonsValueBoxesAndMarks) { ComparerPlanches(); }

TEST(DrawControlsReferenceSousXvfb, ButtonsValueBoxesAndMarks) { ComparerPlanches(); }

TEST(DrawControls, TheButtonPlacesItsContentAsPicturesBesideTextAre) {
  PlancheControles planche(320, 60);
  // Text left, picture left, not first: the picture follows the text at the spacing.
  TDrawButton& suite = planche.Creer<TDrawButton>();
  suite.SetPictoCode(C_icon_pencil, 16, 0);
  suite.SetCaption(u"Modifier");
  suite.FAlignTexte = 0;
  suite.FAlignPicto = 0;
  suite.FAutoSize = false;
  planche.Dessiner(suite, 4, 4, 140);
  EXPECT_EQ(suite.FTextRect.Left, 5);  // the face less a pixel each side
  EXPECT_EQ(suite.FPictureRect.Left, suite.FTextRect.Right + 2);
  // Picture first: the text follows the picture.
  suite.FPictoAGauche = true;
  planche.Dessiner(suite, 4, 4, 140);
  EXPECT_EQ(suite.FPictureRect.Left, 5);
  EXPECT_EQ(suite.FTextRect.Left, suite.FPictureRect.Right + 2);
  // Text right, picture left: each at its own edge, the text the spacing
  // short of the face's right (less its pixel).
  suite.FAlignTexte = 1;
  planche.Dessiner(suite, 4, 4, 140);
  EXPECT_EQ(suite.FPictureRect.Left, 5);
  EXPECT_EQ(suite.FTextRect.Right, suite.GetBoundsRect().Right - 1 - 2);
  // Layout 2, both centred: text and picture overlap at the middle.
  TDrawButton& dessus = planche.Creer<TDrawButton>();
  dessus.SetPictoCode(C_icon_pencil, 16, 0);
  dessus.SetCaption(u"Modifier");
  dessus.FLayout = 2;
  dessus.FAutoSize = false;
  planche.Dessiner(dessus, 4, 30, 140);
  const int milieuTexte = (dessus.FTextRect.Left + dessus.FTextRect.Right) / 2;
  const int milieuImage = (dessus.FPictureRect.Left + dessus.FPictureRect.Right) / 2;
  EXPECT_LE(std::abs(milieuTexte - milieuImage), 1);
  EXPECT_LT(dessus.FPictureRect.Left, dessus.FTextRect.Right);
}

TEST(DrawControlsReference, TheSamePicturesUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("DrawControlsReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
