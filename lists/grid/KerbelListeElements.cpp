// The cells that show an element beside their text: a picture, a glyph of
// the pictogram font or a small shape; the check marks; and the lookups of
// the grid's drawn-control lists by part.
#include <algorithm>

#include "lists/grid/KerbelListe.h"
#include "lists/grid/TraceRendu.h"
#include "ui/drawing/DessinFormes.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// The check pictures, normal and small, by kind.
constexpr const char16_t* kImagesCoche[][2] = {
    {u"", u""},
    {u"CocheVerteAvecCadre", u"CocheVerteAvecCadrePetit"},
    {u"CocheGriseAvecCadre", u"CocheGriseAvecCadrePetit"},
    {u"CocheVideAvecCadre", u"CocheVideAvecCadrePetit"},
    {u"CocheCocheeInactiveAvecCadre", u"CocheCocheeInactiveAvecCadrePetit"},
    {u"CocheCocheeGriseInactiveAvecCadre", u"CocheCocheeGriseInactiveAvecCadrePetit"},
    {u"cocheInactiveAvecCadre", u"CocheInactiveAvecCadrePetit"},
};

}  // namespace

TypeRectsElementTexte TKerbelListe::DessinerElementEtTexte(const TRect& ARect, const TGraphic* AImage,
                                                           const TypeInfoChar* APicto, const TShapeInfos* AForme,
                                                           TAlignment AImageAlign, TVerticalAlignment AImageVAlign,
                                                           TListZiZDrawState AEtat, StringView ATexte,
                                                           TAlignment ATexteAlign, TFontStyles AStyle, TColor ACouleur,
                                                           TBrushStyle ABrosse, bool AAvecMarge) {
  TypeRectsElementTexte resultat;
  const bool image = AImage && !AImage->Empty();
  const bool picto = !image && APicto && APicto->Initialized();
  const bool forme = !image && !picto && AForme && AForme->Initialized();
  const int32_t om = AAvecMarge ? MargeCellule() : 0;
  const int32_t s = EspaceElements();
  const int32_t z = ValeurZoomee(1);
  TCanvas& canvas = GetCanvasDessin();

  if (!image && !picto && !forme) {
    resultat.RectTexte =
        DrawStdCell(ARect, ATexte, AEtat, ATexteAlign, AStyle, ACouleur, ABrosse, taVerticalCenter, -1);
    return resultat;
  }

  const bool texteApres = AImageAlign == taLeftJustify || (AImageAlign == taCenter && ATexteAlign == taRightJustify);
  if (CanvasSansHandle()) {
    if (!ATexte.empty() && !texteApres)
      resultat.RectTexte = ExporterTexte(ARect, om, ATexte, AStyle, ACouleur, CouleurFondCellule(AEtat));
    int32_t droite = ARect.Left;
    if (image) {
      const TRect r{ARect.Left, ARect.Top, ARect.Left + AImage->Width() + s, ARect.Top + AImage->Height()};
      canvas.Draw(ARect.Left, ARect.Top, *AImage);
      if (FCanvasExportCSV) FCanvasExportCSV->UpdateRect(r);
      droite = r.Right;
    } else if (picto) {
      const TRect r{ARect.Left, ARect.Top, ARect.Left + ARect.Height() + s, ARect.Bottom};
      if (EstModeCalculInfoCell())
        FCanvasExportCSV->UpdateRect(r);
      else if (!EstModeCalculTaille())
        ExporterTexte(ARect, 0, APicto->HintPiktFont, AStyle, ACouleur, CouleurFondCellule(AEtat));
      droite = r.Right;
    } else {
      const TypeResultatForme mesure = DessinerFormeAvecTexte(
          canvas, AForme->FShape, TRect{ARect.Left, ARect.Top, ARect.Right, ARect.Top + FDefaultRowHeight - 2 * z},
          AForme->Colors, AForme->FText, AForme->FPerimetre, true, false);
      if (EstModeCalculInfoCell())
        FCanvasExportCSV->UpdateRect(mesure.RectForme);
      else
        ExporterTexte(ARect, 0, AForme->FText.empty() ? AForme->FHint : AForme->FText, AStyle, ACouleur,
                      CouleurFondCellule(AEtat));
      droite = mesure.RectForme.Right + s;
    }
    if (!ATexte.empty() && texteApres)
      resultat.RectTexte = ExporterTexte(TRect{droite, ARect.Top, ARect.Right, ARect.Bottom}, 0, ATexte, AStyle,
                                         ACouleur, CouleurFondCellule(AEtat));
    return resultat;
  }

  if (ABrosse != bsClear) FillStdCell(ARect, AEtat);
  canvas.Font().SetStyle(AStyle);
  canvas.Font().SetColor(CouleurTexteCellule(AEtat, ACouleur));
  canvas.Brush().SetStyle(ABrosse);
  int32_t tw = ATexte.empty() ? 0 : canvas.TextWidth(ATexte);
  TRect rectElement{ARect.Left, ARect.Top + 1, ARect.Right, ARect.Bottom - 1};
  int32_t ew = 0;
  int32_t hauteurForme = FDefaultRowHeight - 2 * z;
  if (image) {
    ew = AImage->Width();
    if (AImage->Height() > ARect.Height() && ARect.Height() > 0)
      ew = static_cast<int32_t>(static_cast<int64_t>(ew) * ARect.Height() / AImage->Height());
  } else if (picto) {
    ew = std::min(2 * s + canvas.TextHeight(u"0"), rectElement.Height());
  } else {
    const TypeResultatForme mesure =
        DessinerFormeAvecTexte(canvas, AForme->FShape, TRect{0, 0, ARect.Width(), hauteurForme}, AForme->Colors,
                               AForme->FText, AForme->FPerimetre, true, false);
    ew = mesure.RectForme.Width();
    hauteurForme = mesure.RectForme.Height();
    if (AForme->FShape != csRect && AForme->FShape != csRoundRect) ew = std::min(ew, FDefaultRowHeight - 2 * z);
  }

  const int32_t largeur = ARect.Width();
  if (!ATexte.empty()) {
    const int32_t k = 2 * om + s;
    resultat.TexteReduit = largeur < tw + ew + k;
    if (resultat.TexteReduit) ew = std::min(ew, 2 * largeur / 3);
    TRect rectTexte = ARect;
    TAlignment alignTexte = ATexteAlign;
    switch (AImageAlign) {
      case taLeftJustify:
        rectElement.Left = ARect.Left + om;
        rectElement.Right = rectElement.Left + ew;
        rectTexte.Left = rectElement.Right + s;
        rectTexte.Right = ARect.Right - om;
        break;
      case taRightJustify:
        rectElement.Right = ARect.Right - om;
        rectElement.Left = rectElement.Right - ew;
        rectTexte.Left = ARect.Left + om;
        rectTexte.Right = rectElement.Left - s;
        break;
      case taCenter: {
        tw = std::min(tw, largeur - ew - k);
        const int32_t g = ARect.Left + (largeur - tw - ew - s) / 2;
        if (ATexteAlign == taRightJustify) {
          rectElement.Left = g;
          rectElement.Right = g + ew;
          rectTexte.Left = g + ew + s;
          rectTexte.Right = ARect.Right - om;
          alignTexte = taLeftJustify;
        } else {
          rectTexte.Left = ARect.Left + om;
          rectTexte.Right = g + tw;
          rectElement.Left = g + tw + s;
          rectElement.Right = rectElement.Left + ew;
          alignTexte = taRightJustify;
        }
        break;
      }
    }
    if (AEtat.Contient(gdFixed) && !AEtat.Contient(gdNotEditable))
      DrawFixedCell(ARect, u"", AEtat, ATexteAlign, AStyle, ACouleur, bsSolid, taVerticalCenter);
    resultat.RectTexte = DrawStdCell(rectTexte, ATexte, AEtat, alignTexte, AStyle, ACouleur, ABrosse, AImageVAlign, 0);
  } else {
    ew = std::min(ew, largeur);
    const int32_t marge = std::max(std::min(om, (largeur - ew) / 2), 0);
    rectElement = TRect{ARect.Left + marge, ARect.Top + 1, ARect.Right - marge, ARect.Bottom - 1};
  }

  const TAlignment alignElement = ATexte.empty() ? AImageAlign : taLeftJustify;
  if (image) {
    resultat.RectElement = DessinerImageDansRect(canvas, rectElement, AImage, alignElement, AImageVAlign);
  } else if (picto) {
    resultat.RectElement = DrawPiktFontType(rectElement, *APicto, AEtat, alignElement, AImageVAlign, clNone);
  } else {
    const TRect place = CalculerRectAligne(ew, hauteurForme, rectElement, alignElement, AImageVAlign);
    DessinerFormeAvecTexte(canvas, AForme->FShape, place, AForme->Colors, AForme->FText, AForme->FPerimetre, false,
                           true);
    resultat.RectElement = place;
    AjouterZoneHintForme(*AForme, ARect);
  }
  return resultat;
}

TypeRectsElementTexte TKerbelListe::DrawPicCell(const TRect& ARect, const TGraphic* AImage, TListZiZDrawState AEtat,
                                                TAlignment AImageAlign, TVerticalAlignment AImageVAlign,
                                                StringView ATexte, TAlignment ATexteAlign, TFontStyles AStyle,
                                                TColor ACouleur, TBrushStyle ABrosse) {
  TTraceRendu trace(*this, u"DrawPicCell");
  return DessinerElementEtTexte(ARect, AImage, nullptr, nullptr, AImageAlign, AImageVAlign, AEtat, ATexte, ATexteAlign,
                                AStyle, ACouleur, ABrosse, true);
}

TypeRectsElementTexte TKerbelListe::DrawPiktFontCell(const TRect& ARect, const TypeInfoChar& APicto,
                                                     TListZiZDrawState AEtat, TAlignment AImageAlign,
                                                     TVerticalAlignment AImageVAlign, StringView ATexte,
                                                     TAlignment ATexteAlign, TFontStyles AStyle, TColor ACouleur,
                                                     TBrushStyle ABrosse) {
  TTraceRendu trace(*this, u"DrawPiktFontCell");
  return DessinerElementEtTexte(ARect, nullptr, &APicto, nullptr, AImageAlign, AImageVAlign, AEtat, ATexte, ATexteAlign,
                                AStyle, ACouleur, ABrosse, true);
}

TypeRectsElementTexte TKerbelListe::DrawShapeCell(const TRect& ARect, const TShapeInfos& AForme,
                                                  TListZiZDrawState AEtat, TAlignment AImageAlign,
                                                  TVerticalAlignment AImageVAlign, StringView ATexte,
                                                  TAlignment ATexteAlign, TFontStyles AStyle, TColor ACouleur,
                                                  TBrushStyle ABrosse) {
  TTraceRendu trace(*this, u"DrawShapeCell");
  return DessinerElementEtTexte(ARect, nullptr, nullptr, &AForme, AImageAlign, AImageVAlign, AEtat, ATexte, ATexteAlign,
                                AStyle, ACouleur, ABrosse, true);
}

TypeRectsElementTexte TKerbelListe::DrawPicShadeCell(const TRect& ARect, const TGraphic* AImage, TAlignment AImageAlign,
                                                     TVerticalAlignment AImageVAlign, TListZiZDrawState AEtat,
                                                     StringView ATexte, TAlignment ATexteAlign, TFontStyles AStyle,
                                                     int32_t AMarge) {
  TTraceRendu trace(*this, u"DrawPicShadeCell");
  TypeRectsElementTexte resultat;
  if (!AImage || AImage->Empty()) {
    resultat.RectTexte = DrawShadeCell(ARect, ATexte, AEtat, ATexteAlign, AStyle, AMarge);
    return resultat;
  }
  DrawShadeCell(ARect, u"", AEtat, ATexteAlign, AStyle, AMarge);
  const TColor couleur = GetCanvasDessin().Font().Color();
  return DrawPicCell(ARect, AImage, {}, AImageAlign, AImageVAlign, ATexte, ATexteAlign, AStyle, couleur, bsClear);
}

TRect TKerbelListe::BoitePictogramme(const TRect& ARect, TypePiktFontRatio ARatio) const {
  const int32_t marge = AuDpi(static_cast<int32_t>(ARatio) + (FStyleHauteurLignes != 0 ? 1 : 0));
  const int32_t cote = std::max(0, FDefaultRowHeight - 2 * marge);
  return TRect{ARect.Left, ARect.Top + marge, ARect.Left + cote, ARect.Top + marge + cote};
}

TRect TKerbelListe::DrawPiktFontType(const TRect& ARect, const TypeInfoChar& APicto, TListZiZDrawState AEtat,
                                     TAlignment AAlign, TVerticalAlignment AVAlign, TColor AFond) {
  TTraceRendu trace(*this, u"DrawPiktFontType");
  if (CanvasSansHandle()) return RectVideGauche(ARect);
  TCanvas& canvas = GetCanvasDessin();
  TypeInfoChar picto = APicto;
  picto.FontColor = CouleurTexteCellule(TListZiZDrawState(AEtat).Exclure(gdSelected), picto.FontColor);
  const TColor fond = AFond == clNone ? CouleurFondCellule(AEtat) : AFond;
  const TRect modele = BoitePictogramme(ARect, picto.Ratio());
  const TRect boite = CalculerRectAligne(modele.Width(), modele.Height(), ARect, AAlign, AVAlign);
  TRect resultat = boite;
  if (picto.Initialized()) {
    // A glyph that is light already (the dark theme turns black glyphs
    // white) reads on a dark background as it is: a white disc under it
    // would hide it.
    const bool glypheClair = picto.FontColor != clNone && ChoisirCouleurTexteContrastee(picto.FontColor) == clBlack;
    if (ChoisirCouleurTexteContrastee(fond) == clWhite && !glypheClair) {
      // On a dark background a light outline and a white disc keep a dark glyph readable.
      picto.DetourageForce = true;
      picto.DetourageColor = clWhite;
      picto.AvecRondBlancDessous = true;
    } else if (picto.FontColor != clNone) {
      const TypeTSL tsl = ConvertirRGBEnTSL(picto.FontColor);
      if (tsl.Luminance > 220 && tsl.Saturation < 40 && ChoisirCouleurTexteContrastee(picto.FontColor) == clBlack) {
        picto.DetourageForce = true;
        picto.DetourageColor = 0xDCDBD9;
      }
    }
    resultat = DessinerPictogramme(canvas, boite, picto, taCenter, taVerticalCenter, fond);
    if (APicto.BkgColor != clNone && AEtat.Contient(gdSelected)) {
      const TBrushStyle style = canvas.Brush().Style();
      canvas.Pen().SetColor(GetCouleurTexteSelection());
      canvas.Brush().SetStyle(bsClear);
      canvas.Rectangle(TRect{boite.Left - 1, boite.Top - 1, boite.Right + 1, boite.Bottom + 1});
      canvas.Brush().SetStyle(style);
    }
  }
  AjouterZoneHintPikt(APicto, resultat);
  return resultat;
}

TRect TKerbelListe::DrawShapeText(const TRect& ARect, StringView ATexte, TypeCharShape AForme,
                                  const TCtrlColors& ACouleurs, TypePerimetre APerimetre, TAlignment AAlign,
                                  TVerticalAlignment AVAlign) {
  TTraceRendu trace(*this, u"DrawShapeText");
  if (CanvasSansHandle()) return RectVideGauche(ARect);
  TCanvas& canvas = GetCanvasDessin();
  const int32_t z = ValeurZoomee(1);
  const int32_t h = FDefaultRowHeight - 2 * z;
  int32_t w = h;
  if ((AForme == csRect || AForme == csRoundRect) && ATexte.size() > 1)
    w = DessinerFormeAvecTexte(canvas, AForme, TRect{0, 0, ARect.Width(), h}, ACouleurs, ATexte, APerimetre, true,
                               false)
            .RectForme.Width();
  TRect r = CalculerRectAligne(w, h, ARect, AAlign, AVAlign);
  const int32_t decalage = MargeCellule() - z;
  if (AAlign == taLeftJustify) r = TRect{r.Left + decalage, r.Top, r.Right + decalage, r.Bottom};
  if (AAlign == taRightJustify) r = TRect{r.Left - decalage, r.Top, r.Right - decalage, r.Bottom};
  if (r.Left < ARect.Left) r = TRect{ARect.Left, r.Top, ARect.Left + r.Width(), r.Bottom};
  DessinerFormeAvecTexte(canvas, AForme, r, ACouleurs, ATexte, APerimetre, false, true);
  return r;
}

TRect TKerbelListe::DrawShapePiktFont(const TRect& ARect, const TypeInfoChar& APicto, const TShapeInfos& AForme,
                                      TAlignment AAlign, TVerticalAlignment AVAlign) {
  TTraceRendu trace(*this, u"DrawShapePiktFont");
  if (CanvasSansHandle()) return RectVideGauche(ARect);
  TCanvas& canvas = GetCanvasDessin();
  const int32_t z = ValeurZoomee(1);
  const int32_t h = FDefaultRowHeight - 2 * z;
  const int32_t w = h * std::max<int32_t>(1, static_cast<int32_t>(APicto.CharsString().size()));
  TRect r = CalculerRectAligne(w, h, ARect, AAlign, AVAlign);
  const int32_t decalage = MargeCellule() - z;
  if (AAlign == taLeftJustify) r = TRect{r.Left + decalage, r.Top, r.Right + decalage, r.Bottom};
  if (AAlign == taRightJustify) r = TRect{r.Left - decalage, r.Top, r.Right - decalage, r.Bottom};
  if (r.Left < ARect.Left) r = TRect{ARect.Left, r.Top, ARect.Left + r.Width(), r.Bottom};
  DessinerPictogrammeDansForme(canvas, r, APicto, AForme.FShape, AForme.Colors, AForme.FPerimetre, false, true);
  AjouterZoneHintPikt(APicto, r);
  AjouterZoneHintForme(AForme, r);
  return r;
}

StringView TKerbelListe::NomImageCoche(TypeCocheSelec AGenre, bool APetite) {
  const auto i = static_cast<size_t>(AGenre);
  if (i >= std::size(kImagesCoche)) return u"";
  return kImagesCoche[i][APetite ? 1 : 0];
}

TKBPngImage* TKerbelListe::GetImageCoche(TypeCocheSelec AGenre, bool APetite) {
  const StringView nom = NomImageCoche(AGenre, APetite);
  return nom.empty() ? nullptr : GetImageCache(nom);
}

TRect TKerbelListe::DrawStdCoche(const TRect& ARect, TypeCocheSelec AGenre, bool AFille) {
  TTraceRendu trace(*this, u"DrawStdCoche");
  if (FAvecColonneCoche && !CanvasSansHandle() && ARect.Left < GetLargeurColonneAffichee(0)) {
    TCanvas& canvas = GetCanvasDessin();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(FCouleurFond);
    canvas.FillRect(ARect);
  }
  const TKBPngImage* image = GetImageCoche(AGenre, AFille);
  if (!image) return RectVideGauche(ARect);
  const TRect bande{ARect.Left, ARect.Top, ARect.Right, ARect.Top + FDefaultRowHeight};
  return DrawPicCell(bande, image, {}, taCenter, taVerticalCenter, u"", taLeftJustify, {}, clNone, bsClear).RectElement;
}

const TKerbelListe::TListeControlesGrille& TKerbelListe::ListeControlesCadran(
    TypeCadran ACadran, int32_t AMode, KbSet<TypeDrawCtrlKind, dckInnerCells, dckFixedCellsOverlay>& AGenres) const {
  AGenres = {};
  if (ACadran == cCentral) {
    if (AMode != 2) AGenres.Inclure(dckInnerCells);
    if (AMode != 0) AGenres.Inclure(dckInnerCellsOverlay);
    return FControlesDessines[0];
  }
  if (ACadran == cBottom)
    AGenres.Inclure(AMode == 2 ? dckFixedCellsOverlay : dckFixedBottomCells);
  else
    AGenres.Inclure(AMode == 2 ? dckFixedCellsOverlay : dckFixedRightCells);
  if (AMode == 1) AGenres.Inclure(dckFixedCellsOverlay);
  return FControlesDessines[ACadran == cBottom ? 2 : 1];
}

TypeCadran TKerbelListe::CadranDuType(TypeDrawCtrlKind AGenre) {
  if (AGenre == dckFixedBottomCells || AGenre == dckFixedCellsOverlay) return cBottom;
  if (AGenre == dckFixedRightCells) return cRight;
  return cCentral;
}

}  // namespace orv
