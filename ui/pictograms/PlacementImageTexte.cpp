/*
 * Sizes a picture and a caption, places both boxes in a rectangle and draws them. Throughout, AX
 * is the text's box, AP the picture's, and AP2 the picture's full width plus one spacing, which is
 * wider than AP. Horizontal placement runs in two steps: a first pass by the alignments alone,
 * then a pass for the chosen layout that moves only the pairs it handles. The vertical centring of
 * the picture comes last, since the earlier steps change only left and right edges.
 */
#include "ui/pictograms/PlacementImageTexte.h"

#include <algorithm>

#include "ui/drawing/DessinFormes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {

namespace {

// Moved so that its left edge is at AX, its size kept.
void PlacerA(TRect& ARect, int AX) {
  // The width has to be read before Left moves, because it is derived from both edges.
  const int largeur = ARect.Width();
  ARect.Left = AX;
  ARect.Right = AX + largeur;
}

void FixerLargeur(TRect& ARect, int ALargeur) { ARect.Right = ARect.Left + ALargeur; }

// Left at R's left, right against R's right, centre in the middle.
void PlacerSelon(TRect& ABoite, const TRect& AR, TAlignment AAlignement) {
  switch (AAlignement) {
    case taLeftJustify: PlacerA(ABoite, AR.Left); break;
    case taRightJustify: PlacerA(ABoite, AR.Right - ABoite.Width()); break;
    case taCenter: PlacerA(ABoite, AR.Left + (AR.Width() - ABoite.Width()) / 2); break;
  }
}

// The two alignments alone.
void PremierePasse(const TRect& AR, const TypeImageEtTexte& AE, TRect& AX, TRect& AP) {
  // A pair with exactly one centred alignment matches no branch here and leaves both boxes where
  // they were, for the layout pass to place.
  const int e = AE.Espace;
  const TAlignment t = AE.AlignTexte;
  const TAlignment i = AE.AlignImage;
  if (t == taLeftJustify && i == taLeftJustify) {
    if (AE.ImageDabord) {
      PlacerA(AP, AR.Left);
      PlacerA(AX, AP.Right + e);
    } else {
      PlacerA(AX, AR.Left);
      PlacerA(AP, AX.Right + e);
    }
  } else if (t == taLeftJustify && i == taRightJustify) {
    PlacerA(AP, AR.Right - AP.Width());
    PlacerA(AX, AR.Left);
  } else if (t == taRightJustify && i == taLeftJustify) {
    PlacerA(AP, AR.Left);
    PlacerA(AX, AR.Right - e - AX.Width());
  } else if (t == taRightJustify && i == taRightJustify) {
    if (AE.ImageDabord) {
      PlacerA(AX, AR.Right - AX.Width());
      PlacerA(AP, AX.Left - AP.Width());
    } else {
      PlacerA(AP, AR.Right - AP.Width());
      PlacerA(AX, AP.Left - AX.Width());
    }
  } else if (t == taCenter && i == taCenter) {
    // Half the free width goes before the first box. In 0..100 with a picture of 20, a text of 40
    // and a spacing of 4, s is 40: the picture takes 20..40 and the text 44..84.
    const int s = AR.Width() - AX.Width() - AP.Width();
    if (AE.ImageDabord) {
      PlacerA(AP, AR.Left + s / 2);
      PlacerA(AX, AP.Right + e);
    } else {
      PlacerA(AX, AR.Left + s / 2);
      PlacerA(AP, AX.Right + e);
    }
  }
}

// The picture in the middle of the text's side, or the text a third of its width left of the
// middle.
void DispositionUn(const TRect& AR, const TypeImageEtTexte& AE, int AP2, TRect& AX, TRect& AP) {
  const int e = AE.Espace;
  if (AE.AlignTexte == taLeftJustify && AE.AlignImage == taCenter) {
    PlacerA(AP, AR.Left + AR.Width() / 2 - AP2 / 2 + 2 * e);
    // The text may reach up to two spacings before the picture. In 0..200 with spacing 4 and AP2
    // 36, the picture starts at 90, so a text of 82 or more is cut to 82.
    const int a = AP.Left - AR.Left - 2 * e;
    if (a <= AX.Width()) FixerLargeur(AX, a);
    PlacerA(AX, AR.Left);
  } else if (AE.AlignTexte == taRightJustify && AE.AlignImage == taCenter) {
    PlacerA(AP, AR.Left + AR.Width() / 2 - AP2 / 2 + e);
    const int a = AR.Right - AP.Right - e;
    if (a <= AX.Width()) FixerLargeur(AX, a - e);
    // The right side still reads the old width, so the box ends up two spacings wider than the
    // text.
    AX.Left = AR.Right - 2 * e - AX.Width();
    AX.Right = AR.Right;
  } else if (AE.AlignTexte == taCenter) {
    // When both are centred, this cap is all that applies and the left edges from the first pass
    // stay.
    FixerLargeur(AX, std::min(AX.Width(), AR.Width() - AP2 - e));
    const int x = AR.Left + AR.Width() / 2 - AX.Width() / 3;
    if (AE.AlignImage == taLeftJustify) {
      PlacerA(AX, x);
      if (AR.Right - x < x + AX.Width()) FixerLargeur(AX, AR.Right - e - x);
      PlacerA(AP, AR.Left);
    } else if (AE.AlignImage == taRightJustify) {
      PlacerA(AX, x);
      PlacerA(AP, AR.Right - e - AP.Width());
      if (AR.Right - AP2 - x < x + AX.Width()) FixerLargeur(AX, AP.Left - e - x);
    }
  }
}

// The picture in the free zone beside the text, or the text centred in what the picture leaves.
void DispositionZero(const TRect& AR, const TypeImageEtTexte& AE, int AP2, TRect& AX, TRect& AP) {
  const int e = AE.Espace;
  if (AE.AlignTexte == taLeftJustify && AE.AlignImage == taCenter) {
    PlacerA(AX, AR.Left);
    // The picture leaves the text's side only if at least twice its full width is free. In 0..200
    // with a text of 60 and AP2 36, 140 is free against 72 needed.
    if (AR.Right - AX.Right < 2 * AP2) {
      PlacerA(AP, AX.Right + e);
    } else {
      const TRect libre{AX.Right, AR.Top, AR.Right, AR.Bottom};
      PlacerA(AP, libre.Left + libre.Width() / 2 - AX.Width() / 3 + e);
    }
  } else if (AE.AlignTexte == taRightJustify && AE.AlignImage == taCenter) {
    AX.Left = AR.Right - AX.Width();
    AX.Right = AR.Right;
    // Free width left of the text, less two spacings. In 0..200 with a text of 60, spacing 4 and
    // AP2 36, g is 132, above the limit of 44, and the picture starts at 66 - 12 = 54.
    const int g = AX.Left - AR.Left - 2 * e;
    if (g < AP2 + 2 * e) {
      PlacerA(AP, AX.Left + e - AP.Width());
    } else {
      const TRect libre{AR.Left, AR.Top, AR.Left + g, AR.Bottom};
      PlacerA(AP, libre.Left + libre.Width() / 2 - AP2 / 3);
    }
  } else if (AE.AlignTexte == taCenter) {
    FixerLargeur(AX, std::min(AX.Width(), AR.Width() - AP2 - e));
    const int x = AR.Left + AR.Width() / 2 - AX.Width() / 2 + e;
    if (AE.AlignImage == taLeftJustify) {
      PlacerA(AP, AR.Left);
      // Centres the text between the picture and the right edge: with the picture at 0..24 in
      // 0..200, a text of 60 takes 82..142.
      PlacerA(AX, AP.Right + (AR.Right - AP.Right) / 2 - AX.Width() / 2);
    } else if (AE.AlignImage == taRightJustify) {
      PlacerA(AP, AR.Right - AP2);
      // The text keeps its place near the middle of the rectangle if it ends before the picture;
      // otherwise it is centred in what lies left of the picture.
      if (AP.Left - x < AX.Width())
        PlacerA(AX, AR.Left + (AP.Left - AR.Left) / 2 - AX.Width() / 2);
      else
        PlacerA(AX, x);
    }
  }
}

void DessinerImage(TCanvas& ACanvas, const TRect& ARect, const TypeImageEtTexte& AE, TColor AFondDerriere,
                   const TRect& AP) {
  // The order of these tests must match the one in CalculerRectsImageTexte, or the box would have
  // been sized for another picture. The dots are drawn in the whole rectangle, not in AP.
  if (AE.TroisPoints) {
    DessinerTroisPoints(ACanvas, ARect, 2 * AE.Espace, ACanvas.Font().Color());
  } else if (AE.Info.Initialized()) {
    DessinerPictogramme(ACanvas, AP, AE.Info, AE.AlignImage, taVerticalCenter, AFondDerriere);
  } else if (AE.Image != nullptr && !AE.Image->Empty()) {
    if (AE.Disposition == 2)
      ACanvas.Draw(AP.Left, AP.Top, *AE.Image);
    else
      DessinerImageDansRect(ACanvas, AP, AE.Image, 2, 2);
  }
}

void DessinerTexte(TCanvas& ACanvas, const TypeImageEtTexte& AE, TypeOptionsTexte AOptions, const TRect& AX) {
  // A clear brush keeps the text from painting a background over what is already drawn; it is not
  // set back here.
  ACanvas.Brush().SetStyle(bsClear);
  TypeAlignementTexte alignement = atGauche;
  if (AE.AlignTexte == taRightJustify) alignement = atDroite;
  if (AE.AlignTexte == taCenter) alignement = atCentre;
  DessinerTexteCentreDansRect(ACanvas, AX, AE.Texte, alignement, AOptions, clNone);
}

}  // namespace

void CalculerRectsImageTexte(TCanvas& ACanvas, const TRect& ARect, const TypeImageEtTexte& AElements, TRect& AX,
                             TRect& AP) {
  const TypeImageEtTexte& el = AElements;
  const int e = el.Espace;
  const TSize ts = el.TailleTexte;
  TRect q{};
  if (el.TroisPoints) {
    q = TRect{0, 0, ts.cy, ts.cy};
  } else if (el.Info.Initialized()) {
    const TRect r = CalculerRectPictogramme(ACanvas, ARect, el.Info);
    q = TRect{0, 0, r.Width(), r.Height()};
  } else if (el.Image != nullptr && !el.Image->Empty()) {
    q = TRect{0, 0, el.Image->Width(), el.Image->Height()};
  }
  // Zero stands for no picture in the tests below. It is taken from q because AP is two spacings
  // narrower.
  const int p = q.Width() <= 0 ? 0 : q.Width() + e;
  // Only the height is capped. In a rectangle 20 high with spacing 2, a taller picture gets a box
  // of 16, which the final centring puts 2 from the top and bottom.
  if (q.Height() >= ARect.Height()) q.Bottom = q.Top + ARect.Height();
  AP = TRect{ARect.Left, ARect.Top, ARect.Left + q.Width() - 2 * e, ARect.Top + q.Height() - 2 * e};

  const bool avecTexte = !el.Texte.empty();
  AX = TRect{};
  if (avecTexte) {
    AX = ARect;
    // With a width of 200, a spacing of 4 and p 36, a limited text gets at most 160.
    const int place = p == 0 ? ARect.Width() - e : ARect.Width() - p - e;
    if (el.Limiter)
      FixerLargeur(AX, std::min(ts.cx, place));
    else
      AX.Right = ARect.Right - AP.Width() - e;
  }

  if (!avecTexte) {
    PlacerSelon(AP, ARect, el.AlignImage);
  } else if (p == 0) {
    PlacerSelon(AX, ARect, el.AlignTexte);
  } else {
    // Must run before the layouts: 0 and 1 leave pairs without a centred alignment as placed here,
    // while 2 places both boxes anew and lets them overlap.
    PremierePasse(ARect, el, AX, AP);
    switch (el.Disposition) {
      case 1: DispositionUn(ARect, el, p, AX, AP); break;
      case 0: DispositionZero(ARect, el, p, AX, AP); break;
      case 2:
        PlacerSelon(AX, ARect, el.AlignTexte);
        PlacerSelon(AP, ARect, el.AlignImage);
        break;
      default: break;
    }
  }
  const int descente = (ARect.Height() - AP.Height()) / 2;
  AP.Top += descente;
  AP.Bottom += descente;
}

void DessinerImageEtTexte(TCanvas& ACanvas, const TRect& ARect, const TypeImageEtTexte& AElements, TColor AFondDerriere,
                          TypeOptionsTexte AOptions, TRect& AX, TRect& AP) {
  CalculerRectsImageTexte(ACanvas, ARect, AElements, AX, AP);
  // A pictogram on a white disc carries its own colour; a descriptor without one leaves the font's.
  if (AElements.Info.AvecRondBlancDessous && AElements.Info.FontColor != clNone)
    ACanvas.Font().SetColor(AElements.Info.FontColor);
  // The boxes may overlap in this layout, so whichever is drawn last stays on top.
  if (AElements.Disposition == 2) {
    DessinerTexte(ACanvas, AElements, AOptions, AX);
    DessinerImage(ACanvas, ARect, AElements, AFondDerriere, AP);
    return;
  }
  DessinerImage(ACanvas, ARect, AElements, AFondDerriere, AP);
  if (!AElements.Texte.empty()) DessinerTexte(ACanvas, AElements, AOptions, AX);
}

}  // namespace orv
