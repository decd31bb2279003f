// Measuring cells without painting them: the row height a text or an HTML
// fragment needs, the limits of a column's width, and a column's automatic
// width, found by drawing each of its cells into a recording canvas.
#include <algorithm>

#include "lists/grid/KerbelListe.h"
#include "ui/html/DocumentHtml.h"

namespace orv {

namespace {

// The layout box of a measured fragment: as high as a layout may go.
constexpr int32_t kHauteurMesure = 65535;

}  // namespace

int32_t TKerbelListe::HauteurPourTexte(int32_t AHauteur) const {
  const int32_t ligne = FTailleZero.cy;
  return AHauteur + (AHauteur < 2 * ligne ? MargeCellule() : 2 * MargeCellule());
}

bool TKerbelListe::HauteurSuffisante(const TRect& ARect, int32_t AMarge, int32_t AHauteurLigne) const {
  return ARect.Height() >= AHauteurLigne + 2 * AMarge;
}

int32_t TKerbelListe::HauteurCelluleTexte(int32_t ALargeur, StringView ATexte, TFontStyles AStyle) {
  MesurerZero();
  const TRect r = CalculerRectTexte(GetCanvasDessin(), 0, 0, std::max(0, ALargeur - 2 * MargeCellule()), ATexte,
                                    atGauche, AStyle, {});
  return std::max(FDefaultRowHeight, HauteurPourTexte(r.Height()));
}

bool TKerbelListe::MesurerHauteurHtml(int32_t ALargeur, StringView AHtml, int32_t& AHauteur) {
  THtmlDocument& document = PreparerDocumentHtml(AHtml);
  TypeDrawErrors erreurs;
  const TRect boite{0, 0, std::max(0, ALargeur - 2 * MargeCellule()), kHauteurMesure};
  const TRect utilise =
      document.Draw(GetCanvasDessin(), boite, TypeDrawOptions{doCalcSize, doForceFontSize, doCompactMode}, erreurs);
  AHauteur = std::max(FDefaultRowHeight, HauteurPourTexte(utilise.Height()));
  return !erreurs.Contient(deNotFinished) && document.FullyVisible();
}

int32_t TKerbelListe::HauteurCelluleHtml(int32_t ALargeur, StringView AHtml) {
  MesurerZero();
  int32_t hauteur = 0;
  MesurerHauteurHtml(ALargeur, AHtml, hauteur);
  return hauteur;
}

int32_t TKerbelListe::LargeurEchantillon(TAbstractInfoColonne& AColonne) {
  const TypeInfosCell& echantillon = AColonne.ChaineTypeCol;
  if (!echantillon.Initialized()) return 0;
  TCanvas& canvas = GetCanvasDessin();
  AppliquerPoliceCellule();
  const TFontStyles style = canvas.Font().Style();
  canvas.Font().SetStyle(echantillon.FFontStyle);
  const int32_t largeur = canvas.TextWidth(echantillon.ToString());
  canvas.Font().SetStyle(style);
  return largeur;
}

int32_t TKerbelListe::BornerLargeurColonne(TAbstractInfoColonne* AColonne, int32_t ALargeur) {
  if (FTailleZero.cx <= 0) MesurerZero();
  const int32_t cw = FTailleZero.cx;
  if (!AColonne) return std::max(3 * cw, std::min(ALargeur, 100 * cw));
  const int32_t m = MargeCellule();
  int32_t minimum, maximum;
  if (AColonne->ChaineTypeCol.Initialized()) {
    minimum = LargeurEchantillon(*AColonne);
    maximum = 2 * minimum;
  } else {
    minimum = AColonne->NombreMinChar * cw;
    maximum = AColonne->NombreMaxChar * cw + 2 * m;
  }
  minimum += 2 * m;
  // The title's buttons and picture always find room.
  const int32_t s = EspaceTitre();
  int32_t d = 0;
  for (TDrawButton* bouton : {AColonne->FBtnTitlePopupMenu, AColonne->FBtnTitleParametre, AColonne->FBtnTitleAction})
    if (bouton) d += bouton->GetWidth() + s;
  if (AColonne->FImage)
    d += s + AColonne->FImage->Width();
  else if (AColonne->FPiktFontTitre.Initialized())
    d += s + cw;
  if (d > 0) {
    minimum = std::max(minimum, s + d);
    maximum = std::max(maximum, s + d);
  }
  // A sample narrower than two margins gives a maximum under the minimum:
  // the minimum wins.
  return std::max(minimum, std::min(ALargeur, maximum));
}

int32_t TKerbelListe::AjusterLargeurColonne(int32_t ACol, bool AAppliquer) {
  if (ACol < 0 || ACol >= FColCount) return 0;
  int32_t largeur = 0;
  if (FListePanneau && !FListePanneau->SurCalculLargeurColonne(ACol, largeur)) return 0;
  TAbstractInfoColonne* colonne = GetInfoColonneAffichee(ACol);
  if (largeur == 0 && colonne) largeur = LargeurEchantillon(*colonne);
  if (largeur == 0) {
    // Every cell drawn into a recording canvas; the owner's data follows the rows.
    struct Fin {
      TKerbelListe& Liste;
      ~Fin() { Liste.LibererCanvasExport(); }
    };
    TCanvasExportCSV& canvas = CreerCanvasExport(meCalcSize);
    Fin fin{*this};
    TParcoursDonneesPanneau parcours(FListePanneau);
    TListZiZDrawInfo info;
    CalcDrawInfoXY(info, kHauteurMesure, kHauteurMesure, 0);
    TRect rect = CellRectInfo(ACol, 0, info, false);
    rect.Right = rect.Left + GetLargeurColonneAffichee(ACol);
    for (int32_t ligne = 0; ligne < FRowCount; ++ligne) {
      const TListCoord cellule{ACol, ligne};
      const int32_t hauteur = GetHauteurLigne(ligne);
      rect.Bottom = rect.Top + hauteur;
      uint32_t article = 0;
      if (ligne >= FFixedRows && ArticleDeLigne(ligne, article)) parcours.Visiter(cellule);
      // A grouped row is measured as it is drawn: its record decides what
      // the column shows there, and where (the level's indentation).
      TypeInfoCumul cumul;
      if (ligne >= FFixedRows && article != 0 && FInterfaceurListe && GetInfoCumulLigne(ligne, cumul)) {
        cumul.Initialized = true;
        cumul.NumeroArticle = article;
      }
      if (PremiereCelluleEtendue(cellule).X == ACol) {
        TMetaInfosCell meta;
        TRect r = rect;
        TEtendueCellule etendue;
        if (FAvecFusionCellules && EtendueCellule(cellule, etendue, false) && etendue.Nombre > 1)
          r.Right = r.Left + etendue.Rect.Width();
        meta.AssignPosCellRect(ACol, ligne, r);
        meta.FInfoCol = GetInfoColonneAffichee(ACol);
        meta.FCadran = cCentral;
        meta.FNumeroArticle = article;
        if (cumul.Initialized) {
          meta.FInitialized = true;
          RemplirMetaCellule(meta, r, article, cumul, ACol, ligne, TypeCellBorders());
        }
        canvas.PrepareNextCellExportCSV(r);
        DessinerCelluleMatrice(meta);
        largeur = std::max(largeur, canvas.GetWidth());
      }
      rect.Top = rect.Bottom + info.EffectiveHorzLineWidth;
    }
    // The panel's bottom cells (totals) are shown in the column too.
    int32_t disponible = 0;
    LargeurCellulesBas(info, GetInfoColonneAffichee(ACol), ACol, largeur, disponible);
  }
  if (largeur <= 0) return largeur;
  // The column may have gone with the owner's events: looked up again.
  largeur = BornerLargeurColonne(GetInfoColonneAffichee(ACol), largeur) + 2 * MargeCellule();
  if (!AAppliquer) return std::max(largeur, FDefaultRowHeight);
  // Between one row's height and the room less one row's height; on a grid
  // narrower than two rows' heights the lower bound wins.
  largeur = std::max(FDefaultRowHeight, std::min(largeur, ClientWidth() - FDefaultRowHeight));
  if (largeur == GetLargeurColonneAffichee(ACol))
    Invalidate();
  else
    SetLargeurColonneAffichee(ACol, largeur);
  return largeur;
}

}  // namespace orv
