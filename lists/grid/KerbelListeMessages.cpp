// What the grid's window answers besides painting and the mouse buttons: the
// arrows stay with it, no background is erased under its bitmap, a double
// click on a column border fits the column once the release is over, a focus
// change repaints the selection's colour, the cursor shows the sizing
// borders, the context menu follows the selection, and the hint of the point
// under the mouse is chosen among the HTML links, the drawn controls, the
// last paint's zones, the grouped-row buttons, the fixed bottom rows and the
// panel.
#include <algorithm>
#include <exception>

#include "foundation/logging/TraceSimple.h"
#include "lists/grid/KerbelListe.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Menus.h"
#include "ui/controls/KBDrawControls.h"
#include "ui/html/CouleursCss.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/EchappementHtml.h"
#include "ui/html/FragmentsHtml.h"
#include "ui/html/InLineHtml.h"
#include "ui/html/TexteHtml.h"

namespace orv {

namespace {

// The colour of a link's address in a hint.
constexpr TColor kCouleurLienHint = 0xD25214;

LPARAM EmpaqueterPoint(int32_t AX, int32_t AY) {
  return static_cast<LPARAM>((static_cast<uint32_t>(AY & 0xFFFF) << 16) | static_cast<uint32_t>(AX & 0xFFFF));
}

bool Dans(const TRect& ARect, TPoint APoint) {
  return APoint.X >= ARect.Left && APoint.X < ARect.Right && APoint.Y >= ARect.Top && APoint.Y < ARect.Bottom;
}

}  // namespace

bool TKerbelListe::WantSpecialKey(Word AKey) {
  return AKey == VK_LEFT || AKey == VK_RIGHT || AKey == VK_UP || AKey == VK_DOWN;
}

bool TKerbelListe::EffacerArrierePlan(TCanvas& ACanvas) {
  // The paint covers the window with the bitmap: nothing is erased under it.
  if (FBitmap && FBitmap->Width() > 0 && FBitmap->Height() > 0) return true;
  return TCustomControl::EffacerArrierePlan(ACanvas);
}

void TKerbelListe::FocusRecu() {
  TCustomControl::FocusRecu();
  Invalidate();
}

void TKerbelListe::FocusPerdu() {
  TCustomControl::FocusPerdu();
  Invalidate();
}

void TKerbelListe::MouseEnter() {
  TCustomControl::MouseEnter();
  if (FListePanneau) FListePanneau->SourisEntree();
}

void TKerbelListe::MouseLeave() {
  TCustomControl::MouseLeave();
  if (FListePanneau) FListePanneau->SourisSortie();
}

void TKerbelListe::ActualiserCurseurBord(int32_t AX, int32_t AY) {
  int32_t etat = FEtatSouris;
  if (etat == 0) {
    int32_t numero = -1, position = 0;
    CalcSizingState(AX, AY, etat, numero, position);
  }
  const TCursor curseur = etat == 1 ? crVSplit : etat == 2 ? crHSplit : crDefault;
  FEtatCurseur = static_cast<uint8_t>(etat == 1 || etat == 2 ? etat : 0);
  if (curseur != crDefault) {
    FCurseurBordPris = true;
    if (Cursor() != curseur) SetCursor(curseur);
  } else if (FCurseurBordPris) {
    // Off the border: the grid's own cursor again.
    FCurseurBordPris = false;
    SetCursor(FCurseurNormal);
  }
}

void TKerbelListe::DoubleClicBordColonne(int32_t AX, int32_t AY) {
  FDoubleClicTraite = true;
  PostMessage(*this, WM_AJUSTERCOLONNE, static_cast<WPARAM>(FSizingIndex), EmpaqueterPoint(AX, AY));
}

void TKerbelListe::MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) {
  if (AId == WM_GLISSERHORSCONTROLE) return GlisserHorsControle();
  if (AId != WM_AJUSTERCOLONNE) return TCustomControl::MessagePersonnalise(AId, AWParam, ALParam);
  const auto colonne = static_cast<int32_t>(AWParam);
  if (colonne >= 0 && colonne < FColCount) AjusterLargeurColonneAuContenu(colonne);
}

void TKerbelListe::CoordEnPoint(int32_t AX, int32_t AY, int32_t& ACol, int32_t& ARow) {
  const TListCoord cellule = MouseCoord(AX, AY);
  ACol = cellule.X;
  ARow = cellule.Y;
}

// ---------------------------------------------------------------------------
// The context menu

void TKerbelListe::DoContextPopup(TPoint AMousePos, bool& AHandled) {
  TPopupMenu* menu = PopupMenu();
  if (!menu || AHandled) return TCustomControl::DoContextPopup(AMousePos, AHandled);
  const bool clavier = AMousePos.X == -1 && AMousePos.Y == -1;
  AfficherMenuContextuel(clavier ? AMousePos : ClientToScreen(AMousePos), menu);
  AHandled = true;
}

void TKerbelListe::AfficherMenuContextuel(TPoint APointEcran, TPopupMenu* AMenu) {
  TPoint point = APointEcran;
  const bool clavier = point.X == -1 && point.Y == -1;
  const TPoint client = clavier ? point : ScreenToClient(point);
  const bool cellMode = FOptions.Contient(goCellSelect);
  if (clavier || !Dans(ClientRect(), client)) {
    TListCoord ancre{-1, -1};
    if (cellMode) {
      if (!FSelectionCellules.EstVide()) ancre = FSelectionCellules[0];
    } else if (FSelection.Count() != 0) {
      ancre = TListCoord{0, static_cast<int32_t>(LigneSelectionnee(1)) + FFixedRows - 1};
    }
    if (ancre.X < 0) return;
    const TRect r = CellRect(ancre.X, ancre.Y, false);
    point = ClientToScreen(TPoint{r.Right, r.Bottom});
  } else {
    const TListCoord cellule = MouseCoord(client.X, client.Y);
    const bool selectionnee = cellule.X >= 0 && cellule.Y >= FFixedRows &&
                              (cellMode ? FSelectionCellules.Contient(cellule)
                                        : FSelection.Contient(static_cast<uint32_t>(cellule.Y - FFixedRows + 1)));
    if (!selectionnee) return;
  }
  bool traite = false;
  TCustomControl::DoContextPopup(ScreenToClient(point), traite);
  if (traite || !AMenu || !AMenu->AutoPopup()) return;
  FEtatSouris = 0;
  FControleCapture = nullptr;
  AMenu->SetPopupComponent(this);
  AMenu->Popup(point.X, point.Y);
}

// ---------------------------------------------------------------------------
// The hints

String TKerbelListe::HintZoneEnPoint(TPoint APoint) const {
  String texte;
  bool texteTrouve = false;
  for (auto it = FZonesHint.rbegin(); it != FZonesHint.rend(); ++it) {
    TRect r = it->FRect;
    r.Right = std::min(r.Right, Width());
    if (!Dans(r, APoint)) continue;
    if (it->FPicto) return it->FTexte;
    if (!texteTrouve) {
      texte = it->FTexte;
      texteTrouve = true;
    }
  }
  return texte;
}

namespace {

// The hint of an HTML document hit at the point: the first node up from the
// hit one with a title; a link's address rather than its title.
bool HintDocumentHtml(THtmlDocument& ADocument, TPoint APoint, String& AHint) {
  THtmlContent* noeud = nullptr;
  if (!ADocument.HitTest(APoint.X, APoint.Y, noeud) || !noeud) return false;
  for (THtmlContent* n = noeud; n; n = n->Parent()) {
    const String titre = n->Title();
    if (titre.empty()) continue;
    auto* lien = dynamic_cast<THtmlInLine*>(n);
    if (lien && lien->InLineType() == hiA && !lien->URL().empty()) {
      TColorsArray couleurs = ViderCouleursHtml();
      couleurs[fcsFont] = kCouleurLienHint;
      AHint = MarquerTexteHtml(ConstruireSpanStyle(EncoderEnHtml(lien->URL()), TFontStyles{fsUnderline}, couleurs), 0);
    } else {
      AHint = titre;
    }
    break;
  }
  return true;
}

}  // namespace

int TKerbelListe::HintShow(THintInfo& AHintInfo) {
  const int resultat = TCustomControl::HintShow(AHintInfo);
  if (Dragging()) return resultat;
  const TPoint p = AHintInfo.CursorPos;
  String hint;
  // The HTML links and titles: only the first document hit.
  for (THtmlDocument* document : FDocumentsHtmlPeints)
    if (document && HintDocumentHtml(*document, p, hint)) break;
  if (hint.empty()) {
    const int32_t zoneControle = ZonePoint(p);
    const TypeCadran cadranControle = (zoneControle & 2) != 0 ? cBottom : (zoneControle & 1) != 0 ? cRight : cCentral;
    // A disabled control still tells what it is.
    if (TDrawControl* controle = ControleEnPoint(p.X, p.Y, cadranControle, 0, true))
      hint = ConstruireHtmlHint(controle->HintAt(p.X, p.Y), ViderCouleursHtml(), TFontStyles{});
  }
  if (hint.empty()) hint = HintZoneEnPoint(p);
  AHintInfo.HintStr = hint;
  if (hint.empty()) {
    const int32_t zone = ZonePoint(p);
    const TypeCadran cadran = (zone & 2) != 0 ? cBottom : (zone & 1) != 0 ? cRight : cCentral;
    TMetaInfosCell* cellule = GetMetaInfosCellSousPoint(p, cadran);
    TypeInfoCumul cumul;
    if (cellule && FListePanneau && FListePanneau->AvecHintBoutonCumul() && cellule->FInfoCol &&
        cellule->FPositionCell.Y >= FFixedRows && GetInfoCumulLigne(cellule->FPositionCell.Y, cumul) &&
        cumul.FLevel != cumul.FLevelMax) {
      const int32_t bouton = BoutonCumulEnX(cellule->FPositionCell.Y, p.X);
      if (bouton >= 0) {
        AHintInfo.HintStr = FListePanneau->HintBoutonCumul(cellule->FNumeroArticle, bouton);
        AHintInfo.ReshowTimeout = AHintInfo.HintStr.empty() ? 0 : 400;
        return resultat;
      }
    }
    if (cellule && cellule->FCadran == cBottom && cellule->FInfoCol) {
      AHintInfo.HintStr = cellule->FInfoCol->HintFixedBottomRow(cellule->FPositionCell.Y);
      AHintInfo.ReshowTimeout = AHintInfo.HintStr.empty() ? 0 : 400;
      return resultat;
    }
    if ((FEtatSouris < 1 || FEtatSouris > 4) && FListePanneau && cellule)
      FListePanneau->HintCellule(AHintInfo, cellule->FPositionCell);
  }
  if (EspionPeintureActif()) {
    const TListCoord cellule = MouseCoord(p.X, p.Y);
    MesurerProcsPeinture(cellule);
    if (!FProcsPeinture.empty()) {
      const String& courant = AHintInfo.HintStr;
      int32_t parametre = 0;
      String html = EstTexteHtml(courant) ? ExtraireTexteHtml(courant, parametre, 0) + u"<br/>"
                                          : Format(u"<p>%s</p>", {EncoderEnHtml(courant)});
      html += u"<b><u>Liste des proc peinture</b></u><ol>";
      for (const String& nom : FProcsPeinture) html += Format(u"<li>%s</li>", {EncoderEnHtml(nom)});
      html += u"</ol>";
      AHintInfo.HintStr = MarquerTexteHtml(html, 0);
    }
  }
  if (EspionPeintureActif() || (FListePanneau && FListePanneau->VueTableOuverte()))
    AHintInfo.HintStr = HintDiagnostic(AHintInfo.HintStr, p.X, p.Y);
  AHintInfo.ReshowTimeout = AHintInfo.HintStr.empty() ? 0 : 400;
  return resultat;
}

void TKerbelListe::MesurerProcsPeinture(const TListCoord& ACellule) {
  FProcsPeinture.clear();
  if (ACellule.X < 0 || ACellule.X >= FColCount) return;
  TMetaInfosCell* cellule = FStructPaint.CelluleGrille(ACellule, FFixedCols, FTopLeft.X);
  if (!cellule || cellule->FPositionCell != ACellule) return;
  // A recording canvas would take the cell's text without its renderers:
  // the cell is drawn for real, on a scratch picture nobody sees.
  TBitmap brouillon;
  brouillon.SetPixelFormat(pf32bit);
  brouillon.SetSize(std::max(1, Width()), std::max(1, Height()));
  struct Fin {
    TKerbelListe& Liste;
    TCanvas* Precedent;
    ~Fin() {
      Liste.FCollecteProcs = false;
      Liste.FCanvasImpression = Precedent;
      if (Liste.FListePanneau) Liste.FListePanneau->SurRestaurerPointeurs();
    }
  };
  Fin fin{*this, FCanvasImpression};
  FCanvasImpression = &brouillon.Canvas();
  if (FListePanneau) {
    FListePanneau->SurSauverPointeurs();
    FListePanneau->SurAccederAuPremier(ACellule);
  }
  FCollecteProcs = true;
  try {
    DessinerMetaCellule(*cellule);
  } catch (const std::exception& e) {
    // A diagnostic: the failure is told in the trace, the hint goes on.
    TTraceSimple::FormatterEtTracer(u"Affichage", u"Liste %s : la mesure des procédures de peinture a échoué : %s",
                                    {Name(), UTF8ToString(e.what())}, 1);
  }
}

}  // namespace orv
