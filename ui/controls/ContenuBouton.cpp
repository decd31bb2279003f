#include "ui/controls/ContenuBouton.h"

#include <algorithm>

#include "ui/drawing/DessinFormes.h"
#include "ui/drawing/DessinGdiPlus.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {

namespace {

// A box of ATaille in ARect: left (0), right (1) or centred (2) across,
// centred down.
TRect PlacerBoite(const TRect& ARect, TSize ATaille, uint8_t AAlignH) {
  int x = ARect.Left + (ARect.Width() - ATaille.cx) / 2;
  if (AAlignH == 0) x = ARect.Left;
  if (AAlignH == 1) x = ARect.Right - ATaille.cx;
  const int y = ARect.Top + (ARect.Height() - ATaille.cy) / 2;
  return Rect(x, y, x + ATaille.cx, y + ATaille.cy);
}

void DessinerImage(TCanvas& ACanvas, const TRect& ABoite, const TContenuBouton& AContenu) {
  if (AContenu.Image) {
    ACanvas.Draw(ABoite.Left, ABoite.Top, *AContenu.Image);
  } else if (AContenu.SignePlus) {
    const std::unique_ptr<TGPGraphics> g = CreerGraphicsGdiPlus(ACanvas);
    TPen plume;
    plume.Assign(ACanvas.Pen());
    TBrush brosse;
    brosse.Assign(ACanvas.Brush());
    DessinerSignePlus(*g, ACanvas, ACanvas.Font().Color(), ABoite);
    ACanvas.Pen().Assign(plume);
    ACanvas.Brush().Assign(brosse);
  } else if (AContenu.Picto) {
    DessinerPictoDansRect(ACanvas, ABoite, *AContenu.Picto, 2);
  }
}

}  // namespace

TRect DessinerPictoDansRect(TCanvas& ACanvas, const TRect& ARect, const TypeInfoChar& APicto, uint8_t AAlignH) {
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
  TRectsContenuBouton r;
  TSize image;
  if (AContenu.Image)
    image = TSize{AContenu.Image->Width(), AContenu.Image->Height()};
  else if (AContenu.SignePlus || (AContenu.Picto && AContenu.Picto->Initialized()))
    image = AContenu.TaillePicto.cx > 0 ? AContenu.TaillePicto : TSize{ARect.Height(), ARect.Height()};
  const bool avecImage = image.cx > 0 && image.cy > 0;
  const bool avecTexte = !AContenu.Caption.empty();
  const TypeOptionsTexte options{otUneLigne};
  const TBrushStyle style = ACanvas.Brush().Style();
  ACanvas.Brush().SetStyle(bsClear);

  if (AContenu.Layout == 2) {
    // The caption over the whole face first, the picture over it after.
    if (avecTexte) {
      r.Texte = ARect;
      DessinerTexteCentreDansRect(ACanvas, ARect, AContenu.Caption, atCentre, options, clNone);
    }
    if (avecImage) {
      r.Image = PlacerBoite(ARect, image, AContenu.AlignImage);
      DessinerImage(ACanvas, r.Image, AContenu);
    }
    ACanvas.Brush().SetStyle(style);
    return r;
  }

  if (!avecTexte) {
    if (avecImage) {
      r.Image = PlacerBoite(ARect, image, AContenu.AlignImage);
      DessinerImage(ACanvas, r.Image, AContenu);
    }
    ACanvas.Brush().SetStyle(style);
    return r;
  }

  // One group: the caption takes what the picture and the gap leave.
  const int ecart = avecImage ? AContenu.Espacement : 0;
  const int largeurImage = avecImage ? image.cx : 0;
  const int largeurTexte = std::clamp(AContenu.TextExtent.cx, 0, std::max(0, ARect.Width() - largeurImage - ecart));
  const int total = largeurImage + ecart + largeurTexte;
  const TRect groupe = PlacerBoite(ARect, TSize{total, ARect.Height()}, AContenu.AlignTexte);
  int x = groupe.Left;
  const auto placerImage = [&] {
    if (!avecImage) return;
    r.Image = PlacerBoite(Rect(x, ARect.Top, x + image.cx, ARect.Bottom), image, 0);
    DessinerImage(ACanvas, r.Image, AContenu);
    x += image.cx + ecart;
  };
  if (AContenu.ImageAGauche) placerImage();
  r.Texte = Rect(x, ARect.Top, x + largeurTexte, ARect.Bottom);
  DessinerTexteCentreDansRect(ACanvas, r.Texte, AContenu.Caption, atGauche, options, clNone);
  x += largeurTexte + ecart;
  if (!AContenu.ImageAGauche) placerImage();
  ACanvas.Brush().SetStyle(style);
  return r;
}

}  // namespace orv
