/*
 * Draws the overlay in two stages: DessinerCadre works out a screen rectangle, moves the window
 * there and paints a bitmap of that size, then Paint copies the bitmap whenever the window is
 * redrawn. Positions are computed on the screen first and shifted to the bitmap's origin
 * afterwards. The find types take their controls from the borrowed tree, which must be filled
 * beforehand; the others read the control itself and hand the details to DessinerControle.
 */
#include "debug/espion/CadreSelection.h"

#include <algorithm>

#include "debug/espion/ArbreControlesEspion.h"
#include "debug/espion/Chaines_Espion.h"
#include "debug/espion/PredicatsControles.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/ClassesControles.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ScrollingWinControl.h"
#include "platform/win/Ressources.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

// Light blue fills the overlay of a displayed control or of a search, orange that of a control not
// displayed. Green outlines client areas, padding and displayed children; maroon lies behind text.
constexpr TColor kBleuClair = RGB(166, 202, 240);
constexpr TColor kOrangeFonce = RGB(255, 140, 0);
constexpr TColor kVert = RGB(0, 128, 0);
constexpr TColor kMarron = RGB(128, 0, 0);

TRect Deplace(const TRect& AR, int ADx, int ADy) {
  return Rect(AR.Left + ADx, AR.Top + ADy, AR.Right + ADx, AR.Bottom + ADy);
}

// The smallest rectangle holding both; an empty one still counts by its position, so 0,0,0,0 would
// stretch the result to the origin.
TRect Union(const TRect& AA, const TRect& AB) {
  return Rect(std::min(AA.Left, AB.Left), std::min(AA.Top, AB.Top), std::max(AA.Right, AB.Right),
              std::max(AA.Bottom, AB.Bottom));
}

// The client area of a control on the screen.
TRect ClientEcran(const TControl& AControle) {
  const TPoint o = AControle.ClientToScreen(TPoint{0, 0});
  const TRect c = AControle.ClientRect();
  return Deplace(c, o.X, o.Y);
}

// A frame of colour AC over AR: solid, then dotted white over it.
void CadrePointille(TCanvas& ACanvas, const TRect& AR, TColor AC) {
  // A clear brush keeps what is already painted inside the frame. It stays clear on return, while
  // the pen is put back to solid.
  ACanvas.Brush().SetStyle(bsClear);
  ACanvas.Pen().SetStyle(psSolid);
  ACanvas.Pen().SetColor(AC);
  ACanvas.Rectangle(AR);
  ACanvas.Pen().SetStyle(psDot);
  ACanvas.Pen().SetColor(clWhite);
  ACanvas.Rectangle(AR);
  ACanvas.Pen().SetStyle(psSolid);
}

// Leaves the brush solid: a caller that outlines a shape next must clear it first, or Rectangle
// fills the shape.
void TexteSurMarron(TCanvas& ACanvas, int AX, int AY, StringView ATexte) {
  ACanvas.Brush().SetStyle(bsSolid);
  ACanvas.Brush().SetColor(kMarron);
  ACanvas.Font().SetColor(clWhite);
  ACanvas.TextOut(AX, AY, ATexte);
}

}  // namespace

String LibelleDessin(TDrawingType AType) {
  // Indexed directly by the enumeration, so the entries must keep its order and a new choice needs
  // its entry here.
  static constexpr StringView kLibelles[] = {RS_DessinControles, RS_DessinMarges, RS_DessinControle,
                                             RS_DessinFiche,     RS_DessinArbre,  RS_DessinAucun};
  return LoadResString(kLibelles[AType]);
}

TWCtrlFrameRect::TWCtrlFrameRect(const TArbreControlesEspion* AArbre)
    : TCustomForm(nullptr), FArbre(AArbre), FBitmap(std::make_unique<TBitmap>()) {
  SetBorderStyle(bsNone);
  SetAlphaBlend(true);
  SetAlphaBlendValue(150);
  SetEnabled(false);
  SetTransparentSouris(true);
}

// Defined here because the header only forward-declares TBitmap, and unique_ptr needs the complete
// type to delete it.
TWCtrlFrameRect::~TWCtrlFrameRect() = default;

void TWCtrlFrameRect::Paint() { Canvas().Draw(0, 0, *FBitmap); }

bool TWCtrlFrameRect::Rechercher(const TControl& AControle, TDrawingType AType, TRect& ACadre,
                                 std::vector<TRect>& ATrouves) const {
  if (!FArbre || FArbre->NombreNoeuds() == 0) return false;
  // A form search starts from the control's own node, which is missing when the tree was filled
  // without it; the tree search starts from node 1, the top control.
  int noeud = AType == dtFindFormControls ? FArbre->NoeudDeDonnee(&AControle) : 1;
  if (noeud == 0) return false;
  // Up to the first scrolling container (form, frame, scroll box).
  while (noeud != 0 && !dynamic_cast<const TScrollingWinControl*>(FArbre->Noeud(noeud).Data))
    noeud = FArbre->Noeud(noeud).Pere;
  // The climb passed the top node without meeting a scrolling container, so there is nothing to
  // search in.
  if (noeud == 0) return false;
  const TControl* conteneur = FArbre->Noeud(noeud).Data;
  ACadre = ClientEcran(*conteneur);
  const String classe = NomClasseComposant(AControle);
  std::vector<TRect> ecran;
  for (const int fils : FArbre->Noeud(noeud).NumerosFils) {
    const TControl* c = FArbre->Noeud(fils).Data;
    // Classes are compared by name for an exact match: a descendant class is not counted.
    if (!c || NomClasseComposant(*c) != classe) continue;
    const TRect r = ClientEcran(*c);
    ACadre = Union(ACadre, r);
    ecran.push_back(r);
  }
  // Shifted in a second loop because ACadre may grow until the last match. With a container at 100
  // and a control from 90 to 150, ACadre.Left ends at 90 and the control lies from 0 to 60.
  for (const TRect& r : ecran) ATrouves.push_back(Deplace(r, -ACadre.Left, -ACadre.Top));
  return true;
}

void TWCtrlFrameRect::DessinerCadre(TControl& AControle, TDrawingType AType) {
  TRect r = ClientEcran(AControle);
  // Keeps at least one pixel each way, so an empty or collapsed control still yields a rectangle
  // to show.
  r.Right = std::max(r.Right, r.Left + 1);
  r.Bottom = std::max(r.Bottom, r.Top + 1);
  TRect cadre = r;
  std::vector<TRect> trouves;
  const bool recherche = AType == dtFindFormControls || AType == dtFindTVControls;
  if (recherche) {
    // Leaves early with the previous position and picture untouched.
    if (!Rechercher(AControle, AType, cadre, trouves)) return;
  } else if (const auto* fenetre = dynamic_cast<const TWinControl*>(&AControle); fenetre && AType == dtControls) {
    // Children are placed relative to the client area, whose screen origin is r. The overlay grows
    // to take in those that stick out.
    for (int i = 0; i < fenetre->ControlCount(); ++i)
      cadre = Union(cadre, Deplace(fenetre->Controls(i)->BoundsRect(), r.Left, r.Top));
  } else if (AType == dtMargins && AControle.AlignWithMargins() && AControle.Parent()) {
    // Margins count only for a control that has AlignWithMargins and a parent. With a client area
    // at 100 and a left margin of 3, the overlay starts at 97.
    const TMargins& m = AControle.Margins();
    cadre = Rect(cadre.Left - m.Left(), cadre.Top - m.Top(), cadre.Right + m.Right(), cadre.Bottom + m.Bottom());
  }
  const TColor couleur = EstAfficheALEcran(AControle) || recherche ? kBleuClair : kOrangeFonce;
  SetBounds(cadre.Left, cadre.Top, cadre.Width(), cadre.Height());
  FBitmap->SetSize(cadre.Width(), cadre.Height());
  TCanvas& c = FBitmap->Canvas();
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(couleur);
  c.FillRect(Rect(0, 0, cadre.Width(), cadre.Height()));
  if (recherche) {
    if (trouves.empty()) trouves.push_back(Rect(0, 0, cadre.Width(), cadre.Height()));
    c.Brush().SetStyle(bsClear);
    for (const TRect& t : trouves) {
      // A black frame with a white one a pixel inside it stays readable on light and dark
      // backgrounds alike.
      c.Pen().SetColor(clBlack);
      c.Rectangle(t);
      c.Pen().SetColor(clWhite);
      c.Rectangle(Rect(t.Left + 1, t.Top + 1, t.Right - 1, t.Bottom - 1));
    }
    c.Font().SetSize(10);
    TexteSurMarron(
        c, 0, 0,
        Format(LoadResString(RS_NombreTrouves), {static_cast<int>(trouves.size()), NomClasseComposant(AControle)}));
  } else {
    DessinerControle(AControle, AType, r, cadre);
  }
  // The bitmap alone does not reach the screen; this asks for the Paint that copies it.
  Invalidate();
}

void TWCtrlFrameRect::DessinerControle(const TControl& AControle, TDrawingType AType, const TRect& AR,
                                       const TRect& ACadre) {
  TCanvas& c = FBitmap->Canvas();
  // The control's place within the bitmap: 0 when the overlay was not widened on that side, 3 when
  // a left margin of 3 widened it.
  const int ox = AR.Left - ACadre.Left;
  const int oy = AR.Top - ACadre.Top;
  c.Brush().SetStyle(bsClear);
  c.Pen().SetStyle(psSolid);
  c.Pen().SetColor(clBlack);
  c.Rectangle(Rect(ox, oy, ox + AControle.Width(), oy + AControle.Height()));
  c.Font().SetSize(8);
  c.Font().SetStyle(TFontStyles{fsBold});
  // The width of a digit in the small bold font, which serves as the gap right of a tab order and
  // later as the base size of the triangles. The font must therefore be set first.
  int n = c.TextWidth(u"0");
  const auto* fenetre = dynamic_cast<const TWinControl*>(&AControle);
  if (AType == dtMargins) {
    // With all margins at zero the overlay has the size of AR, and no margin frame is drawn.
    if (AControle.AlignWithMargins() && AControle.Parent() &&
        (ACadre.Width() != AR.Width() || ACadre.Height() != AR.Height()))
      CadrePointille(c, Rect(0, 0, ACadre.Width(), ACadre.Height()), GetCouleurRouge());
    if (fenetre) {
      const TPadding& p = fenetre->Padding();
      if (p.Left() || p.Top() || p.Right() || p.Bottom())
        CadrePointille(
            c,
            Rect(ox + p.Left(), oy + p.Top(), ox + AControle.Width() - p.Right(), oy + AControle.Height() - p.Bottom()),
            kVert);
    }
  } else if (AType == dtControl && fenetre) {
    CadrePointille(c, Deplace(fenetre->ClientRect(), ox, oy), kVert);
  } else if (AType == dtControls && fenetre) {
    for (int i = 0; i < fenetre->ControlCount(); ++i) {
      const TControl& fils = *fenetre->Controls(i);
      const TRect b = Deplace(fils.BoundsRect(), ox, oy);
      CadrePointille(c, b, EstAfficheALEcran(fils) ? kVert : GetCouleurRouge());
      // Tab orders exist for windowed controls only; other children get just their frame.
      if (const auto* f = dynamic_cast<const TWinControl*>(&fils)) {
        const String ordre = Format(u"%d", {f->TabOrder()});
        TexteSurMarron(c, b.Right - n - c.TextWidth(ordre), b.Top, ordre);
        c.Brush().SetStyle(bsClear);
      }
    }
  }
  const TWinControl* parent = AControle.Parent();
  if (!parent) return;
  const TRect p = parent->ClientRect();
  const TRect b = AControle.BoundsRect();
  // A control wholly inside its parent's client area, edges included, needs no warning marks.
  if (b.Left >= p.Left && b.Top >= p.Top && b.Right <= p.Right && b.Bottom <= p.Bottom) return;
  // Integer arithmetic: a digit 7 wide gives triangles of 7 * 3 / 2 = 10.
  n = n * 3 / 2;
  const int xc = (std::min(p.Width(), ACadre.Width()) - n) / 2;
  const int yc = (std::min(p.Height(), ACadre.Height()) - n) / 2;
  const TColor rouge = GetCouleurRouge();
  // The four sides are tested separately, so a control that overflows on the right and at the
  // bottom gets two triangles.
  if (b.Left < 0) DessinerTriangle(c, p.Left, yc, n, otrGauche, rouge, rouge);
  if (b.Right > p.Right) DessinerTriangle(c, p.Right - n, yc, n, otrDroite, rouge, rouge);
  if (b.Bottom > p.Bottom) DessinerTriangle(c, xc, p.Bottom - n, n, otrBas, rouge, rouge);
  if (b.Top < p.Top) DessinerTriangle(c, xc, p.Top, n, otrHaut, rouge, rouge);
  c.Brush().SetStyle(bsClear);
  c.Pen().SetColor(rouge);
  c.Rectangle(p);
}

}  // namespace orv
