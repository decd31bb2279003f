// The light feedback the grid draws on its window, over the picture of its
// bitmap, while the pointer moves: a tinted frame on the row, column or cell
// under it (and on the row's left column), the drawn control under it made
// hot, the double frame of the cell under it while Ctrl is held. None of it
// touches the bitmap: the screen refresh shows the bitmap again, with the
// frame of the rows the type-ahead found. No feedback while a cell is edited
// or a child window other than a combo box's list is open in the grid.
#include <algorithm>

#include "lists/grid/KerbelListe.h"
#include "platform/vcl/GPGraphics.h"
#include "ui/controls/KBDrawControls.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/drawing/DessinFormes.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

constexpr uint8_t kOpaciteSuivi = 30;
constexpr TColor kGrisSuivi = 0x776E6B;
// Bits of FDrapeauxSurvol. 1, 2 and 4 may be set together for a data cell, 8 is set alone; the
// title rows use 16 and the grouped rows 32, so a new bit has to avoid these too.
constexpr uint8_t kSurvolControles = 1;
constexpr uint8_t kSurvolColonne = 2;
constexpr uint8_t kSurvolCadre = 4;
constexpr uint8_t kSurvolCtrl = 8;

bool RectVide(const TRect& ARect) { return ARect.Right <= ARect.Left || ARect.Bottom <= ARect.Top; }

bool BoutonTenu(TShiftState AShift) {
  return AShift.Contient(ssLeft) || AShift.Contient(ssRight) || AShift.Contient(ssMiddle);
}

}  // namespace

// Forgets the feedback without erasing it from the window. With the cell at (-1, -1) and no flag
// left, the next move no longer takes the same-cell shortcut of RetourVisuelSurvol.
void TKerbelListe::ReinitialiserSurvol() {
  FDrapeauxSurvol = 0;
  FRectSuivi = TRect{};
  FCelluleSurvolee = TListCoord{-1, -1};
  ArreterMinuterie(kMinuterieSurvol);
}

void TKerbelListe::DessinerCadreSuivi(const TRect& ARect) {
  const TColor couleur = FZiZOptions.Contient(SansSelection) ? kGrisSuivi : CouleurSelectionCourante();
  // The window's overlay is transparent: the tint is laid with its own
  // opacity, for the window to blend it over the painting.
  if (RectVide(ARect)) return;
  TGPGraphics graphiques(GetCanvasControle());
  graphiques.FillRectangle(
      TGPSolidBrush(MakeColor(kOpaciteSuivi, GetRValue(couleur), GetGValue(couleur), GetBValue(couleur))),
      TGPRect{ARect.Left, ARect.Top, ARect.Width(), ARect.Height()});
  FRetourVisuelDessine = true;
  PresenterFenetre();
}

// Strip from the window's left edge to the right side of the last fixed column, in the given row:
// with 2 fixed columns it ends with column 1. Without fixed columns it ends with the first
// scrolled column.
TRect TKerbelListe::RectColonneGauche(int32_t ARow) {
  const int32_t colonne = FFixedCols > 0 ? FFixedCols - 1 : FTopLeft.X;
  TRect r = CellRect(colonne, ARow, false);
  r.Left = 0;
  return r;
}

// The cursor for a point in a fixed band: zone 2 asks the column at that X, other zones search the
// panel's fixed right columns. A column answering crDefault gets the grid's normal cursor.
TCursor TKerbelListe::CurseurBandeFixe(int32_t AX, int32_t AZone) {
  TCursor curseur = crDefault;
  if (AZone == 2) {
    // A fixed bottom row: the cursor its column gives.
    if (TAbstractInfoColonne* colonne = ColonneEnX(AX)) curseur = colonne->GetFixedBottomCursor();
  } else if (FListePanneau) {
    // A fixed right column, its footer cells included.
    for (int32_t j = 0; j < FListePanneau->NombreColonnesFixesDroite(); ++j) {
      TAbstractInfoColonne* colonne = FListePanneau->ColonneFixeDroite(j);
      if (colonne && colonne->FRect.Width() > 0 && AX >= colonne->FRect.Left && AX < colonne->FRect.Right) {
        curseur = colonne->GetFixedRightCursor();
        break;
      }
    }
  }
  return curseur == crDefault ? FCurseurNormal : curseur;
}

// Goes down a ladder of targets: drawn control, fixed band, HTML input, grouped row, cell with
// Ctrl held, titles, data cell. A target that takes the pointer returns, so the order of the tests
// is their priority.
void TKerbelListe::RetourVisuelSurvol(TShiftState AShift, int32_t AX, int32_t AY, int32_t AZone) {
  if (FEditionEnCours || FFenetreEnfant) return;
  if (BoutonTenu(AShift)) {
    if (FEtatSouris < 1 || FEtatSouris > 4) EffacerRetourVisuel();
    return;
  }
  if ((FEtatCurseur == 1 || FEtatCurseur == 2) && FEtatSouris != 1 && FEtatSouris != 2) {
    EffacerRetourVisuel();
    return;
  }
  // A drawn control under the pointer wins. The controls drawn straight on
  // the window follow the hovered cell below.
  TDrawControl* controle = Enabled() ? ControleDessineEnPoint(TPoint{AX, AY}, AZone) : nullptr;
  if (controle && controle->FEtats.Contient(dcsDirect))
    controle = ControleEnPoint(AX, AY, CadranDeZone(AZone), 0, false);
  if (controle) {
    if (controle != FControleSurvole) {
      if (FControleSurvole) FControleSurvole->MouseLeave();
      // Erasing comes before the new control is stored, since a run of RafraichirEcran would set
      // FControleSurvole back to null.
      EffacerRetourVisuel();
      FControleSurvole = controle;
      controle->MouseEnter();
      FRetourVisuelDessine = true;
    }
    DemarrerMinuterie(kMinuterieSurvol, 150);
    // With no cell remembered, moving from the control back onto its cell draws the cell's
    // feedback again.
    FCelluleSurvolee = TListCoord{-1, -1};
    SetCursor(controle->CursorAt(AX, AY, FCurseurNormal));
    return;
  }
  // No return in this branch: the control is left, and the same move goes on to whatever lies
  // under the pointer now.
  if (FControleSurvole) {
    FControleSurvole->MouseLeave();
    FControleSurvole = nullptr;
    EffacerRetourVisuel();
    SetCursor(FCurseurNormal);
  }
  if (AZone != 0) {
    const TCursor curseur = CurseurBandeFixe(AX, AZone);
    FCurseurBandePris = curseur != FCurseurNormal;
    SetCursor(curseur);
    return;
  }
  if (FCurseurBandePris) {
    // Back from a band: the grid's own cursor again.
    FCurseurBandePris = false;
    SetCursor(FCurseurNormal);
  }
  if (SurvolEntreeHtml(AX, AY)) return;
  if (SurvolCumul(AX, AY)) return;
  const TListCoord cellule = MouseCoord(AX, AY);
  if (cellule == FCelluleSurvolee && FDrapeauxSurvol != 0) {
    // Still in the hovered cell: the cursor follows the direct control under
    // the pointer; the feedback is drawn again only when a control's hot
    // look changes.
    TDrawControl* direct = Enabled() ? ControleEnPoint(AX, AY, cCentral, 2, false) : nullptr;
    TDrawControl* chaud = ControleDirectChaud();
    if (direct)
      SetCursor(direct->CursorAt(AX, AY, FCurseurNormal));
    else if (chaud)
      SetCursor(FCurseurNormal);
    // Equal means no hot look changes, both null included. A control just entered gives that
    // control against null, one just left gives null against it, and both cases go on to the full
    // redraw.
    if (direct == chaud) return;
  }
  FCelluleSurvolee = cellule;
  if (AShift.Contient(ssCtrl) && (FEtatSouris < 1 || FEtatSouris > 4)) {
    SurbrillanceCellule(cellule);
    return;
  }
  if (FEtatSouris == 1 || FEtatSouris == 2 || ((FEtatSouris == 3 || FEtatSouris == 4) && FTailleEnCours)) {
    ReinitialiserSurvol();
    return;
  }
  if (AY < BasTitres(FDrawInfo)) {
    RetourVisuelTitres(cellule.X, AX, AY);
    return;
  }
  // The direct controls show again only where the hovered cell's column
  // places them.
  MasquerControlesDirects();
  if (cellule.X < 0 || cellule.Y < FFixedRows) {
    if (FDrapeauxSurvol != 0) EffacerRetourVisuel();
    FDrapeauxSurvol = 0;
    return;
  }
  TypeCellSelectKind genre = FOptions.Contient(goCellSelect) ? ctkCell : ctkRow;
  if (FListePanneau) genre = FListePanneau->SurGenreSelection(cellule, genre);
  const bool creation = EstLigneCreation(cellule);
  uint8_t drapeaux = 0;
  if (genre != ctkNoSelection && !FZiZOptions.Contient(SansSelection)) drapeaux |= kSurvolCadre;
  if (creation && FZiZOptions.Contient(AvecModification)) drapeaux |= kSurvolCadre;
  // The column may lay an overlay over its data cell, drawn again after the
  // old feedback is erased.
  TAbstractInfoColonne* colonneOverlay = !creation ? GetInfoColonneAffichee(cellule.X) : nullptr;
  const TRect rectCellule = CellRect(cellule.X, cellule.Y, false);
  if (colonneOverlay) {
    // Starts true, so a column that leaves it alone gets its overlay drawn a second time, after
    // the erase below.
    bool rafraichir = true;
    colonneOverlay->DessinerCelluleOverlay(cellule.X, cellule.Y, rectCellule, GetCanvasControle(), false, rafraichir);
    if (rafraichir) drapeaux |= kSurvolColonne;
  }
  // Asked only after the column's overlay call: MasquerControlesDirects has hidden all the direct
  // controls, so those visible now were shown since.
  if (ControleDirectVisible()) drapeaux |= kSurvolControles;
  EffacerRetourVisuel();
  if (drapeaux & kSurvolColonne) {
    bool rafraichir = true;
    colonneOverlay->DessinerCelluleOverlay(cellule.X, cellule.Y, rectCellule, GetCanvasControle(), false, rafraichir);
    FRetourVisuelDessine = true;
    PresenterFenetre();
  }
  if (drapeaux & kSurvolCadre) {
    const TListZiZDrawInfo& d = FDrawInfo;
    TRect r = CellRect(cellule.X, cellule.Y, false);
    // The grid line beside the cell belongs to the frame, up to the list's boundary: a Right of
    // 200 with a 1 pixel line gives 201, or 180 if the list ends there.
    r.Right = std::min(r.Right + d.EffectiveHorzLineWidth, d.ListBoundaryX);
    r.Bottom = std::min(r.Bottom + d.EffectiveVertLineWidth, d.ListBoundaryY);
    if (genre == ctkRow) {
      r.Left = 0;
      r.Right = d.ListBoundaryX;
    } else if (genre == ctkCol) {
      r.Top = 0;
      r.Bottom = d.ListBoundaryY;
    }
    if (creation && !RectVide(FStructPaint.FRectClickCreation)) r = FStructPaint.FRectClickCreation;
    // The panel can still change the rectangle, which is why emptiness is tested only afterwards.
    if (FListePanneau) FListePanneau->SurSelectionRectPerso(cellule, genre, srdCellOverlay, r);
    if (RectVide(r)) drapeaux &= static_cast<uint8_t>(~kSurvolCadre);
    // A grouped row keeps the frame only when it may be selected or is a detail row.
    TypeInfoCumul cumul;
    // A group at level 1 of 3 without ocSelectionnable loses the frame; a row at level 3 of 3
    // keeps it.
    if ((drapeaux & kSurvolCadre) && GetInfoCumulLigne(cellule.Y, cumul) &&
        !cumul.OptionsCumul.Contient(ocSelectionnable) && cumul.FLevel != cumul.FLevelMax)
      drapeaux &= static_cast<uint8_t>(~kSurvolCadre);
    if (drapeaux & kSurvolCadre) {
      FRectSuivi = r;
      if (creation && FZiZOptions.Contient(AvecModification)) {
        TCanvas& canvas = GetCanvasControle();
        canvas.Brush().SetColor(FJeuxCouleurs.CouleurFoncee);
        canvas.FrameRect(r);
        FRetourVisuelDessine = true;
        PresenterFenetre();
      } else {
        DessinerCadreSuivi(r);
      }
      if (genre != ctkCol && !creation) {
        TRect gauche = RectColonneGauche(cellule.Y);
        if (FListePanneau) FListePanneau->SurSelectionRectPerso(cellule, genre, srdLeftColOverlay, gauche);
        if (!RectVide(gauche)) DessinerCadreSuivi(gauche);
      }
    }
  }
  // Drawn last so that the tint does not lie over the controls.
  if (drapeaux & kSurvolControles) RedessinerControlesDirects(TPoint{AX, AY});
  // The old flags stay in place until here, through the erase above. A result of 0 makes the next
  // move in this cell go through all the steps again.
  FDrapeauxSurvol = drapeaux;
  if (drapeaux != 0) DemarrerMinuterie(kMinuterieSurvol, 150);
}

// True if a visible direct control overlaps the client area, even partly; one that merely touches
// an edge, with its Right at 0 say, does not count.
bool TKerbelListe::ControleDirectVisible() const {
  const TRect client{0, 0, Width(), Height()};
  for (const TListeControlesGrille& liste : FControlesDessines)
    for (const PtrControleDessine<TDrawControl>& controle : liste) {
      if (!controle || !controle->GetVisible() || !controle->FEtats.Contient(dcsDirect)) continue;
      const TRect r = controle->GetBoundsRect();
      if (r.Left < client.Right && r.Right > client.Left && r.Top < client.Bottom && r.Bottom > client.Top) return true;
    }
  return false;
}

void TKerbelListe::RedessinerControlesDirects(TPoint AP) {
  bool dessine = false;
  for (const TListeControlesGrille& liste : FControlesDessines)
    for (const PtrControleDessine<TDrawControl>& controle : liste)
      if (controle && controle->GetVisible() && controle->FEtats.Contient(dcsDirect)) {
        controle->DrawOn(controle->GetEnabled() && controle->Contient(AP), FTailleZero);
        dessine = true;
      }
  if (!dessine) return;
  FRetourVisuelDessine = true;
  PresenterFenetre();
}

void TKerbelListe::MasquerControlesDirects() {
  for (const TListeControlesGrille& liste : FControlesDessines)
    for (const PtrControleDessine<TDrawControl>& controle : liste)
      if (controle && controle->FEtats.Contient(dcsDirect)) controle->SetVisible(false);
}

TDrawControl* TKerbelListe::ControleDirectChaud() const {
  for (const TListeControlesGrille& liste : FControlesDessines)
    for (const PtrControleDessine<TDrawControl>& controle : liste)
      if (controle && controle->GetVisible() && controle->FEtats.Contient(dcsDirect) &&
          controle->FEtats.Contient(dcsHot))
        return controle.get();
  return nullptr;
}

// Outside a Ctrl frame the cell is read afresh from the pointer's position, as the stored one may
// be (-1, -1) after a control, an input or a grouped row was hovered. If that position can't be
// had, the stored cell is used.
bool TKerbelListe::SurbrillanceCtrl() {
  if ((FDrapeauxSurvol & kSurvolCtrl) == 0) {
    TPoint curseur;
    if (GetCursorPos(curseur)) {
      const TPoint client = ScreenToClient(curseur);
      FCelluleSurvolee = MouseCoord(client.X, client.Y);
    }
  }
  return SurbrillanceCellule(FCelluleSurvolee);
}

bool TKerbelListe::SurbrillanceCellule(const TListCoord& ACellule) {
  FCelluleSurvolee = ACellule;
  if (ACellule.X <= 0 || ACellule.Y < FFixedRows) return false;
  const TRect r = CellRect(ACellule.X, ACellule.Y, true);
  if (RectVide(r)) return false;
  EffacerRetourVisuel();
  CadreSurbrillance(GetCanvasControle(), r);
  FRetourVisuelDessine = true;
  PresenterFenetre();
  // Replaces the other flags. Being nonzero, it makes later moves in the same cell stop at
  // RetourVisuelSurvol's same-cell test, unless a direct control's look changes.
  FDrapeauxSurvol = kSurvolCtrl;
  DemarrerMinuterie(kMinuterieSurvol, 150);
  return true;
}

void TKerbelListe::KeyUp(Word& AKey, TShiftState AShift) {
  TCustomControl::KeyUp(AKey, AShift);
  if (FDrapeauxSurvol & kSurvolCtrl) {
    // 8 is set alone, so the flags become 0 and the next move builds the feedback anew, even in
    // the same cell.
    FDrapeauxSurvol &= static_cast<uint8_t>(~kSurvolCtrl);
    RafraichirEcran();
  }
  if (FListePanneau && FListePanneau->ModeTableur()) {
    if (FEtatSouris != 5) ActualiserStatistiques();
    FEtatSouris = 0;
  }
  if (FListePanneau) FListePanneau->RaccourcisClavier(AKey, AShift);
}

// Only stores the result; the frame shows at the next RafraichirEcran, and only if APremiere is
// not a fixed row and ADerniere is not before it.
void TKerbelListe::NoterLignesRecherche(int32_t APremiere, int32_t ADerniere, bool AParseurGrille,
                                        StringView AMethode) {
  FPremiereLigneRecherche = APremiere;
  FDerniereLigneRecherche = ADerniere;
  FRechercheParseurGrille = AParseurGrille;
  FMethodeRecherche = String(AMethode);
}

// Clears the overlay, then lays back what must outlive a refresh: the frame of the found rows and,
// if the flags say so, the direct controls. The hovered control and input are forgotten, so the
// next move over them enters them anew.
void TKerbelListe::RafraichirEcran() {
  FRetourVisuelDessine = false;
  FEntreeHtmlSurvolee = nullptr;
  EffacerSurcouche();
  const int32_t premiere = FPremiereLigneRecherche;
  const int32_t derniere = FDerniereLigneRecherche;
  if (!FTexteRechercheClavier.empty() && FEtatSaisieRapide != 0 && premiere >= FFixedRows && derniere >= premiere) {
    const TListZiZDrawInfo& d = FDrawInfo;
    const int32_t premiereVisible = std::max(FTopLeft.Y, FFixedRows);
    // Found rows 5 to 40 in a grid scrolled to row 12 start their frame at row 12.
    const TRect rPremiere = CellRect(0, std::max(premiere, premiereVisible), false);
    const TRect rDerniere = CellRect(0, derniere, false);
    const int32_t derniereLigne = FRowCount - 1;
    const int32_t rangPremiere = premiere - FFixedRows + 1;
    TRect cadre{0, 0, d.ListBoundaryX, 0};
    // The top goes up to 0, over the titles, only when the found rows are all the data rows: rows
    // 1 to 9 in a grid of 10 rows with 1 fixed.
    cadre.Top = rangPremiere <= 1 && derniere == derniereLigne ? 0 : rPremiere.Top;
    // If the last found row has an empty rectangle, the frame runs to the list's boundary.
    cadre.Bottom = RectVide(rDerniere) ? d.ListBoundaryY : rDerniere.Bottom;
    if (!RectVide(cadre)) {
      TCanvas& canvas = GetCanvasControle();
      const TColor selection = CouleurSelectionCourante();
      canvas.Font().Assign(GetCanvasDessin().Font());
      canvas.Font().SetSize(GetCanvasDessin().Font().Size() + 2);
      canvas.Font().SetStyle(TFontStyles{fsBold});
      canvas.Brush().SetStyle(bsClear);
      canvas.Pen().SetStyle(psSolid);
      canvas.Pen().SetWidth(2);
      canvas.Pen().SetColor(selection);
      canvas.Rectangle(TRect{cadre.Left + 1, cadre.Top + 1, cadre.Right, cadre.Bottom});
      canvas.Pen().SetWidth(1);
      canvas.Pen().SetColor(ChoisirCouleurTexteContrastee(selection));
      // The second outline lies around the first: a frame of 0, 40, 300, 100 gives 1, 41, 300, 100
      // and then -1, 39, 302, 102.
      canvas.Rectangle(TRect{cadre.Left - 1, cadre.Top - 1, cadre.Right + 2, cadre.Bottom + 2});
      String legende = FTexteRechercheClavier + u" ";
      if (!FMethodeRecherche.empty())
        legende += FRechercheParseurGrille ? FMethodeRecherche : String(u"Code externe produit");
      const int32_t hauteurTexte = canvas.TextHeight(legende);
      const int32_t taille = std::max(4, hauteurTexte);
      const int32_t milieu = (cadre.Left + cadre.Right) / 2;
      const int32_t visibleHaut = FTopLeft.Y;
      if (rangPremiere <= 1 || premiere > visibleHaut)
        DessinerTriangleDansRect(canvas, TRect{milieu - taille, cadre.Top, milieu + taille, cadre.Top + taille}, taille,
                                 otrBas, 2, 0, selection, selection);
      if (derniere != derniereLigne && !RectVide(rDerniere))
        DessinerTriangleDansRect(canvas, TRect{milieu - taille, cadre.Bottom - taille, milieu + taille, cadre.Bottom},
                                 taille, otrHaut, 2, 1, selection, selection);
      // The caption in a rounded label at the frame's right edge, or ending at
      // its left edge when it would leave the window.
      const int32_t largeur = canvas.TextWidth(legende) + 2 * hauteurTexte;
      TRect etiquette{cadre.Right + 2, cadre.Top, cadre.Right + 2 + largeur, cadre.Top + hauteurTexte + 4};
      if (etiquette.Right > ClientWidth())
        etiquette = TRect{cadre.Left - largeur, etiquette.Top, cadre.Left, etiquette.Bottom};
      if (etiquette.Left < 0)
        etiquette = TRect{cadre.Right - largeur - 2, etiquette.Top, cadre.Right - 2, etiquette.Bottom};
      canvas.Brush().SetStyle(bsSolid);
      canvas.Brush().SetColor(selection);
      canvas.Font().SetColor(ChoisirCouleurTexteContrastee(selection));
      canvas.Pen().SetColor(selection);
      TGPGraphics graphiques(canvas);
      DessinerBoutonPilule(graphiques, canvas, etiquette, legende, nullptr, 0);
      FRetourVisuelDessine = true;
    }
  }
  FControleSurvole = nullptr;
  SetCursor(FCurseurNormal);
  TPoint curseur;
  // The clear above took the direct controls off the overlay too; they are drawn again for the
  // pointer's present place, or not at all if it can't be read.
  if ((FDrapeauxSurvol & kSurvolControles) && GetCursorPos(curseur))
    RedessinerControlesDirects(ScreenToClient(curseur));
  PresenterFenetre();
}

// A removal leaves FFenetreEnfant set only while more than one child is counted; an insertion sets
// it, except while a drop-down list is open, when it stays as it was. RetourVisuelSurvol draws
// nothing as long as it is set.
void TKerbelListe::ControlChange(TControl& AControl, bool AInserting) {
  TCustomControl::ControlChange(AControl, AInserting);
  if (FTermine) return;
  // The grid's own children are the in-place editors and the combo boxes' lists.
  if (!AInserting)
    FFenetreEnfant = ControlCount() > 1;
  else if (!ListeDeroulanteOuverte())
    FFenetreEnfant = true;
}

}  // namespace orv
