/*
 * Places and draws a button's caption together with one picture element: a pictogram, a picture or
 * a plus sign. DessinerContenuBouton gathers the content into one placement description;
 * pictograms and pictures are then placed and drawn in a single call, while the plus sign has its
 * rectangles computed first and its parts drawn here. The rectangles returned are those the parts
 * were given. Since the canvas belongs to the caller, the helpers put back the tools they save
 * before drawing.
 */
#include "ui/controls/ContenuBouton.h"

#include <algorithm>

#include "ui/drawing/DessinFormes.h"
#include "ui/drawing/DessinGdiPlus.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/pictograms/DessinPiktFont.h"
#include "ui/pictograms/PlacementImageTexte.h"

namespace orv {

namespace {

// Values other than 1 and 2 fall back to left.
TAlignment Alignement(uint8_t AAlign) { return AAlign == 1 ? taRightJustify : AAlign == 2 ? taCenter : taLeftJustify; }

// The pen and brush are saved by value around the drawing, since the caller goes on using the same
// canvas; the sign takes the font's colour.
void DessinerPlus(TCanvas& ACanvas, const TRect& ABoite) {
  const std::unique_ptr<TGPGraphics> g = CreerGraphicsGdiPlus(ACanvas);
  TPen plume;
  plume.Assign(ACanvas.Pen());
  TBrush brosse;
  brosse.Assign(ACanvas.Brush());
  DessinerSignePlus(*g, ACanvas, ACanvas.Font().Color(), ABoite);
  ACanvas.Pen().Assign(plume);
  ACanvas.Brush().Assign(brosse);
}

void DessinerLegende(TCanvas& ACanvas, const TRect& AX, const TContenuBouton& AContenu, TypeOptionsTexte AOptions) {
  if (AContenu.Caption.empty()) return;
  ACanvas.Brush().SetStyle(bsClear);
  const TAlignment a = Alignement(AContenu.AlignTexte);
  const TypeAlignementTexte alignement = a == taRightJustify ? atDroite : a == taCenter ? atCentre : atGauche;
  DessinerTexteCentreDansRect(ACanvas, AX, AContenu.Caption, alignement, AOptions, clNone);
}

}  // namespace

TRect DessinerPictoDansRect(TCanvas& ACanvas, const TRect& ARect, const TypeInfoChar& APicto, uint8_t AAlignH) {
  // The shorter side sets the glyph height so that it fits both ways: a 40 by 16 rectangle gives
  // 16. The negative height below asks for character height without the internal leading.
  const int cote = std::min(ARect.Width(), ARect.Height());
  if (cote <= 0 || !APicto.Initialized()) return TRect{};
  TFont police;
  police.Assign(ACanvas.Font());
  TBrush brosse;
  brosse.Assign(ACanvas.Brush());
  ACanvas.Font().SetHeight(-cote);
  const TRect boite =
      DessinerPictogramme(ACanvas, ARect, APicto, static_cast<TAlignment>(AAlignH), taVerticalCenter, clNone);
  ACanvas.Brush().Assign(brosse);
  ACanvas.SetFont(police);
  return boite;
}

TRectsContenuBouton DessinerContenuBouton(TCanvas& ACanvas, const TRect& ARect, const TContenuBouton& AContenu) {
  TypeImageEtTexte elements;
  elements.Texte = AContenu.Caption;
  elements.TailleTexte = AContenu.TextExtent;
  // The plus sign is placed as a blank picture of its size would be.
  TBitmap gabaritPlus;
  if (AContenu.SignePlus) {
    gabaritPlus.SetSize(AContenu.TaillePlus.cx, AContenu.TaillePlus.cy);
    elements.Image = &gabaritPlus;
  } else {
    if (AContenu.Picto) elements.Info = *AContenu.Picto;
    elements.Image = AContenu.Image;
  }
  elements.Espace = AContenu.Espacement;
  // The caption's box is the caption's width: a cut caption is one wider
  // than its box, which the hint tells by.
  elements.Limiter = true;
  elements.Disposition = AContenu.Layout;
  elements.AlignTexte = Alignement(AContenu.AlignTexte);
  elements.AlignImage = Alignement(AContenu.AlignImage);
  elements.ImageDabord = AContenu.ImageAGauche;
  // One line, cut with "..." when it does not fit.
  const TypeOptionsTexte options{otUneLigne};
  const TBrushStyle style = ACanvas.Brush().Style();
  TRectsContenuBouton r;
  if (!AContenu.SignePlus) {
    DessinerImageEtTexte(ACanvas, ARect, elements, AContenu.Couleur, options, r.Texte, r.Image);
  } else {
    // Drawn in the same order as a picture: the caption under it in layout 2.
    CalculerRectsImageTexte(ACanvas, ARect, elements, r.Texte, r.Image);
    if (AContenu.Layout == 2) DessinerLegende(ACanvas, r.Texte, AContenu, options);
    DessinerPlus(ACanvas, r.Image);
    if (AContenu.Layout != 2) DessinerLegende(ACanvas, r.Texte, AContenu, options);
  }
  // DessinerLegende leaves the brush clear, so the caller's style is put back here.
  ACanvas.Brush().SetStyle(style);
  return r;
}

}  // namespace orv
