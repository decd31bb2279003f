/*
 * Draws a progress dial from a start time, a range and a position. DefinirProgression stores them
 * and decides whether a repaint is due; painting goes through DessinerContenu to Dessiner, which
 * asks AnglesGraduations for the ticks and TexteRestant for the estimate. With an empty range only
 * the border and the background disc are drawn.
 */
#include "ui/wait/Hourglass.h"

#include <algorithm>
#include <cmath>

#include "foundation/properties/PiktFontCombinaisons.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "ui/drawing/DessinGdiPlus.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {

namespace {

// The light theme's greys the dial is drawn in.
constexpr TColor kGrisHalo = 0xF8F8F8;
constexpr TColor kGrisFond = 0xEDEDED;
constexpr TColor kGrisGraduation = 0xC5C5C5;
constexpr TColor kGrisDetourage = 0x949494;
constexpr TColor kGrisTexte = 0x4B4B4B;
constexpr TypeCodeChar kGlypheSablier = 59765;

TRect ReduitCadran(const TRect& AR, int AD) { return Rect(AR.Left + AD, AR.Top + AD, AR.Right - AD, AR.Bottom - AD); }

}  // namespace

THourglass::THourglass(TComponent* AOwner) : TKBDoubleBufferedCtrl(AOwner) {
  Font().SetSize(7);
  Font().SetStyle(TFontStyles{fsBold});
  Font().SetColor(kGrisTexte);
}

void THourglass::DefinirProgression(TDateTime ADebut, double AMin, double AMax, double APosition) {
  FDebut = ADebut;
  FMin = AMin;
  FMax = AMax;
  FPosition = APosition;
  // On a range of 0 to 900 with the last repaint at 0, position 10 is not enough and 11 is. A move
  // backwards gives a negative share and never repaints.
  if (AMax > AMin && Visible() && (APosition - FDernierePosition) / (AMax - AMin) > 1.0 / 90) {
    FDernierePosition = APosition;
    Repaint();
  }
}

String THourglass::TexteRestant(TDateTime AMaintenant) const {
  // Before the first step past the minimum no rate is known: no estimate
  // rather than a division by zero.
  if (FMax <= FMin || FPosition <= FMin) return {};
  // A TDateTime counts days: the difference is rounded to whole milliseconds, then turned into
  // seconds.
  const double ecoule = std::round((AMaintenant - FDebut) * 86400000.0) / 1000.0;
  // Rule of three: 10 s spent to reach 25 on a range of 0 to 100 leave 75 * 10 / 25 = 30 s, shown
  // as 31 because of the added second. The text thus never says 0.
  const double restant = std::max(0.0, (FMax - FPosition) * ecoule / (FPosition - FMin));
  return Format(u"%ds restante(s)", {static_cast<int>(std::trunc(restant)) + 1});
}

std::vector<int> THourglass::AnglesGraduations() const {
  std::vector<int> angles;
  if (FMax <= FMin) return angles;
  const double a = (FPosition - FMin) * 360 / (FMax - FMin);
  // A quarter of the range gives a = 90, so nine ticks from 270 to 350. Angles are not brought
  // back under 360: the last tick of a full dial starts at 620.
  for (int s = 0; s < a; s += 10) angles.push_back(s + 270);
  return angles;
}

void THourglass::DessinerContenu() { Dessiner(BufferRect().Width(), BufferRect().Height()); }

void THourglass::Dessiner(int /*AWidth*/, int AHeight) {
  ++FNombreDessins;
  TCanvas& c = GetCanvasDessin();
  // The dial is a square on the height; the width plays no part.
  const int a = AHeight;
  TRect r = Rect(0, 0, a, a);
  c.Pen().SetStyle(psClear);
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(GetCouleurBordure());
  c.FrameRect(r);
  r = ReduitCadran(r, 4);
  c.Brush().SetColor(kGrisFond);
  DessinerEllipse(r, 0, kHachurePleine);
  if (FMax > FMin) {
    c.Brush().SetColor(kGrisGraduation);
    for (int angle : AnglesGraduations())
      DessinerCamembert(r, TPoint{}, TPoint{}, static_cast<float>(angle), 8, 0, kHachurePleine);
    // Each wedge spans 8 of its 10 degrees, which leaves the gaps. This disc, in the background
    // colour, then covers their inner part and only a ring remains, so it must come after them.
    const TRect centre = ReduitCadran(r, a / 7);
    c.Brush().SetColor(kGrisFond);
    DessinerEllipse(centre, 0, kHachurePleine);

    c.SetFont(Font());
    const int hauteurZero = c.TextHeight(u"0");
    TRect carre = ReduitCadran(r, a / 3);
    // Moves the pictogram's square to one text line below the top of the inner disc. With a height
    // of 90 and a line of 10: 16 + 10 - 34 = -8, so its top goes from 34 to 26.
    const int decalage = centre.Top + hauteurZero - carre.Top;
    carre.Top += decalage;
    carre.Bottom += decalage;
    TypeInfoChar picto = TypeInfoChar::CreateBasic(kGlypheSablier, clWhite, efsNormal, rNormal);
    picto.DetourageColor = kGrisDetourage;
    picto.DetourageForce = true;
    DessinerPictogramme(c, carre, picto, taCenter, taVerticalCenter, kGrisFond);

    const String texte = TexteRestant(Now());
    if (!texte.empty()) {
      c.SetFont(Font());
      c.Brush().SetStyle(bsClear);
      const TRect bande = Rect(r.Left, carre.Bottom, r.Right, carre.Bottom + hauteurZero * 3 / 2);
      DessinerTexteDansRectAvecHalo(c, bande, texte, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX, TypeOptionsTexte{otHalo},
                                    kGrisHalo);
      c.Brush().SetStyle(bsSolid);
    }
  }
  c.Pen().SetStyle(psSolid);
}

}  // namespace orv
