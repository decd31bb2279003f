// Edit chains: the grid edits no value itself. It asks the column of a cell
// to run its editor, marks the cell meanwhile, and moves on to the cell the
// panel (or the key that ended the edit) points to while the editors go on.
// Row creation walks the columns of the creation order on the creation row,
// one row after the other. The editors run nested loops: the grid, its
// columns and its cells may change under them, so nothing borrowed from
// before an editor is used after it without being looked up again.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "lists/grid/KerbelListe.h"
#include "ui/forms/I_Saisies.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

namespace {

constexpr uint8_t kActionChaineCreation = 4;
constexpr uint8_t kActionChaineEdition = 16;

bool ColonneEditable(TAbstractInfoColonne* AColonne) { return AColonne && AColonne->EditableAvecProcedureEdition(); }

}  // namespace

void TKerbelListe::MarquerEdition(const TListCoord& ACellule) {
  TRect rect = RectZoneTexteCellule(ACellule.X, ACellule.Y, 0);
  if (FListePanneau) FListePanneau->SurRectEdition(ACellule.X, ACellule.Y, rect);
  MarquerEditionRect(ACellule, rect);
}

void TKerbelListe::MarquerEditionRect(const TListCoord& ACellule, const TRect& ARect) {
  FEditionEnCours = true;
  FCelluleEditee = ACellule;
  FRectEdition = ARect;
  const TPoint origine = HandleAllocated() ? ClientToScreen(TPoint{0, 0}) : TPoint{0, 0};
  FRectEditionEcran =
      TRect{ARect.Left + origine.X, ARect.Top + origine.Y, ARect.Right + origine.X, ARect.Bottom + origine.Y};
  FRectsEdition.assign(1, ARect);
  Invalidate();
}

void TKerbelListe::EffacerEdition() {
  if (!FEditionEnCours && !FEnchainementEdition && FCelluleEditee.X < 0) return;
  FEditionEnCours = false;
  FEnchainementEdition = false;
  FCelluleEditee = TListCoord{-1, -1};
  FRectEdition = TRect{};
  FRectEditionEcran = TRect{};
  FRectsEdition.clear();
}

void TKerbelListe::AmenerPourEdition(const TListCoord& ACellule) {
  if (ACellule.X >= FColCount - 1 || !FOptions.Contient(goColSizing)) return;
  ClampInView(ACellule);
  if (TWinControl* panneau = Parent()) panneau->Invalidate();
}

bool TKerbelListe::EditerCellule(TListCoord ACellule, int32_t AMode, int32_t AX, int32_t AY) {
  ACellule = PremiereCelluleEtendue(ACellule);
  if (!AutoriserModification(ACellule)) return false;
  // The editors may free the grid: each step after one checks it lives.
  const std::weak_ptr<const bool> vie = JetonVie();
  if (CanFocus() && !Focused()) DonnerFocus(this);
  const int32_t gauche = FTopLeft.X;
  AmenerPourEdition(ACellule);
  Modifier();
  if (vie.expired()) return false;
  FActionSouris = kActionChaineEdition;
  bool continuer = ColonneEditable(GetInfoColonneAffichee(ACellule.X));
  FEnchainementEdition = true;
  TypeToucheDeValidation touche = tvRetour;
  bool finParRetour = false;
  // A chain a click started edits the parts of a split cell under the
  // click, then the same parts of the next cells.
  int32_t mode = AMode;
  const TRect point{AX, AY, AX + 1, AY + 1};
  std::vector<int32_t> parties;
  while (continuer && Showing()) {
    SetCurrent(ACellule.X, ACellule.Y);
    MarquerEdition(ACellule);
    TAbstractInfoColonne* colonne = GetInfoColonneAffichee(ACellule.X);
    if (!colonne) break;
    continuer = false;
    AppliquerEditionCellule(*colonne, ACellule.X, ACellule.Y, touche, continuer, mode, point, parties);
    if (vie.expired()) return touche == tvRetour;
    if (mode == 1) mode = 2;
    finParRetour = touche == tvRetour;
    EffacerEdition();
    if (!continuer || !Showing()) break;

    TListCoord offset;
    if (!FListePanneau || !FListePanneau->SurContinuerEdition(ACellule, touche, offset))
      offset = OffsetSuivantParDefaut(touche);
    if (vie.expired()) return finParRetour;
    // A cell spanning columns is left past its last one.
    if (offset.X > 0) {
      TEtendueCellule etendue;
      if (EtendueCellule(ACellule, etendue, false)) offset.X += std::max(0, etendue.DerniereColonne - ACellule.X);
    }
    TListCoord cible{ACellule.X + offset.X, ACellule.Y};
    continuer = cible.X < FColCount;
    if (continuer && offset.Y == 0) {
      continuer = offset.X != 0;
    } else if (continuer) {
      // Rows of height 0 (hidden) are not counted.
      const int32_t pas = offset.Y < 0 ? -1 : 1;
      int32_t restant = std::abs(offset.Y);
      continuer = false;
      for (int32_t r = ACellule.Y + pas; r >= FFixedRows && r < FRowCount; r += pas) {
        if (GetHauteurLigne(r) <= 0) continue;
        if (--restant == 0) {
          cible.Y = r;
          continuer = true;
          break;
        }
      }
    }
    if (continuer) {
      if (std::abs(offset.X) == 1) {
        continuer = false;
        for (int32_t c = ACellule.X + offset.X; c >= 0 && c < FColCount; c += offset.X)
          if (ColonneEditable(GetInfoColonneAffichee(c))) {
            cible.X = c;
            continuer = true;
            break;
          }
      } else {
        continuer = cible.X >= 0 && ColonneEditable(GetInfoColonneAffichee(cible.X));
      }
    }
    if (!continuer) break;
    ACellule = cible;
    SetCurrent(ACellule.X, ACellule.Y);
    if (!FOptions.Contient(goCellSelect)) {
      DeselectionnerTout();
      SelectionnerLigne(static_cast<uint32_t>(ACellule.Y - FFixedRows + 1));
      MontrerSelection();
    } else {
      FSelectionCellules.Vider();
      FSelectionCellules.Ajouter(ACellule);
      if (FListePanneau) FListePanneau->ActualiserAffichageSelection();
      TListZiZDrawInfo info;
      CalcDrawInfo(info);
      if (ACellule.Y < FTopLeft.Y || ACellule.Y > info.FTabIndexRow[plTopFixedCenter][vComplete]) ClampInView(ACellule);
    }
  }
  EffacerEdition();
  if (FListePanneau) FListePanneau->SurTerminerEdition();
  if (vie.expired()) return finParRetour;
  if (FTopLeft.X != gauche) SetLeftCol(gauche);
  Invalidate();
  FActionSouris = 0;
  return finParRetour;
}

void TKerbelListe::LancerEditionCellule(const TListCoord& ACellule) {
  EditerCellule(ACellule, 1, PointAppui().X, PointAppui().Y);
}

void TKerbelListe::LancerCreationLigne(const TListCoord& ACellule) { CreerParEdition(ACellule.X); }

void TKerbelListe::CreerParEdition(int32_t ACol) {
  const TListCoord creation{ACol, FFixedRows - 1};
  if (!AutoriserCreation(creation)) {
    Click();
    return;
  }
  const std::weak_ptr<const bool> vie = JetonVie();
  if (FOrdreEditionCreation.empty()) {
    // The owner creates the row itself on the click.
    AnnulerSelection();
    FActionSouris = kActionChaineCreation;
    SetCurrent(std::clamp(ACol, 0, std::max(0, FColCount - 1)), creation.Y);
    Click();
    return;
  }
  const TListCoord depart{std::clamp(FCurrent.X, 0, std::max(0, FColCount - 1)),
                          std::clamp(FCurrent.Y, 0, std::max(0, FRowCount - 1))};
  FActionSouris = kActionChaineCreation;
  FEnchainementEdition = true;
  bool continuer = true;
  while (continuer) {
    AnnulerSelection();
    bool editee = false;
    // The order is copied: an editor may change the grid's.
    const std::vector<int32_t> ordre = FOrdreEditionCreation;
    for (size_t i = 0; continuer && i < ordre.size();) {
      TypeToucheDeValidation touche = tvRetour;
      const int32_t numero = ordre[i];
      if (numero <= 0 || numero > NombreColonnes()) break;
      const int32_t col = RangAffichageColonne(numero) - 1;
      TAbstractInfoColonne* colonne = col >= 0 ? GetInfoColonneAffichee(col) : nullptr;
      if (!ColonneEditable(colonne)) {
        ++i;
        continue;
      }
      const TListCoord cellule{col, creation.Y};
      SetCurrent(cellule.X, cellule.Y);
      AmenerPourEdition(cellule);
      MarquerEdition(cellule);
      continuer = false;
      std::vector<int32_t> parties;
      AppliquerEditionCellule(*colonne, cellule.X, cellule.Y, touche, continuer, 0, TRect{}, parties);
      if (vie.expired()) return;
      editee = true;
      EffacerEdition();
      FEnchainementEdition = true;
      if (!continuer) break;
      TListCoord offset;
      if (!FListePanneau || !FListePanneau->SurContinuerEdition(cellule, touche, offset))
        offset = OffsetSuivantParDefaut(touche);
      if (vie.expired()) return;
      // The order list, not the display, leads to the next column.
      if (offset.X < 0 && static_cast<size_t>(-offset.X) > i) break;
      i = static_cast<size_t>(static_cast<int64_t>(i) + offset.X);
    }
    if (!editee) continuer = false;
    if (continuer && FListePanneau) continuer = FListePanneau->SurTerminerCreation();
    if (vie.expired()) return;
    SetCurrent(std::min(depart.X, FColCount - 1), std::min(depart.Y, FRowCount - 1));
    AmenerPourEdition(FCurrent);
  }
  EffacerEdition();
  if (FListePanneau) FListePanneau->SurTerminerEdition();
  if (vie.expired()) return;
  FActionSouris = 0;
  Invalidate();
}

}  // namespace orv
