/*
 * Sizes a grid panel from the controls it holds. AjusterGridPanelAuContenu measures each control
 * once: one that fills a single row or column raises that row's or column's maximum, one that
 * spans several is set aside as a TypeSpanAjust. The maxima are written to the grid first, and
 * only then does Repartir run for each span, since it reads the values already set.
 */
#include "ui/controls/UtilitaireCP_Affichage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/skin/MiseEnPageControles.h"

namespace orv {

// For a need of 100 over rows of 30, 20 and 10: 100 - 30 leaves 70, 70 - 20 leaves 50, and the
// last row grows from 10 to 50.
void TypeSpanAjust::Repartir(TKBCustomGridPanel& APanel, bool AColonnes) const {
  TCellCollection& cellules = AColonnes ? APanel.ColumnCollection() : APanel.RowCollection();
  // A span that is inverted or runs past the grid changes nothing.
  if (FIndexSpanDebut < 0 || FIndexSpanFin >= cellules.Count() || FIndexSpanDebut > FIndexSpanFin) return;
  double besoin = FDimSpan;
  for (int k = FIndexSpanDebut; k < FIndexSpanFin; ++k) {
    const double valeur = cellules.Items(k).Value();
    // The span already fits: the last row or column keeps its size.
    if (valeur >= besoin) return;
    besoin = std::round(besoin - valeur);
  }
  TCellItem& dernier = cellules.Items(FIndexSpanFin);
  // The maximum means that a span can widen the last one but never shrink it.
  dernier.SetValue(std::max(dernier.Value(), besoin));
}

void AjusterGridPanelAuContenu(TKBCustomGridPanel* APanel) {
  if (!APanel || !APanel->Visible()) return;
  TKBCustomGridPanel& panneau = *APanel;
  TCellCollection& colonnes = panneau.ColumnCollection();
  TCellCollection& lignes = panneau.RowCollection();
  const int nbColonnes = colonnes.Count();
  const int nbLignes = lignes.Count();
  std::vector<int> hauteurs(static_cast<size_t>(nbLignes), 0);
  std::vector<int> largeurs(static_cast<size_t>(nbColonnes), 0);
  const TAlign alignement = panneau.Align();
  const bool etire = alignement == alTop || alignement == alBottom || alignement == alClient;
  std::vector<TypeSpanAjust> spansLignes;
  std::vector<TypeSpanAjust> spansColonnes;
  for (int i = 0; i < nbColonnes; ++i) {
    for (int j = 0; j < nbLignes; ++j) {
      TControlItem* element = panneau.ControlCollection().ControlItems(i, j);
      // A spanning control can be met in several cells; it is measured only in the cell where it
      // starts, so it counts once.
      if (!element || !element->Control() || element->Column() != i || element->Row() != j) continue;
      TControl& controle = *element->Control();
      const TAlign ancien = controle.Align();
      // Measured without alignment, so that the size is the control's own and not one its cell
      // imposes; the alignment is put back below.
      controle.SetAlign(alNone);
      const int h = controle.ExplicitHeight();
      if (element->RowSpan() < 2)
        hauteurs[static_cast<size_t>(j)] = std::max(hauteurs[static_cast<size_t>(j)], h);
      else
        spansLignes.push_back({j, j + element->RowSpan() - 1, h});
      // A stretched panel's last column takes the remaining width, so nothing is measured for it.
      // A span reaching it is skipped too: with 3 columns, a control in column 1 spanning 2 ends
      // at 1 + 2 - 1 = 2, the last.
      if (!(etire && i == nbColonnes - 1)) {
        const int w = controle.ExplicitWidth();
        if (element->ColumnSpan() < 2)
          largeurs[static_cast<size_t>(i)] = std::max(largeurs[static_cast<size_t>(i)], w);
        else if (!(etire && i + element->ColumnSpan() - 1 >= nbColonnes - 1))
          spansColonnes.push_back({i, i + element->ColumnSpan() - 1, w});
      }
      controle.SetAlign(ancien);
    }
  }
  int hauteurTotale = 0;
  lignes.BeginUpdate();
  for (int j = 0; j < nbLignes; ++j) {
    lignes.Items(j).SetSizeStyle(ssAbsolute);
    // A row where no single-row control starts gets 0 here; only a span ending in it can then give
    // it height.
    lignes.Items(j).SetValue(hauteurs[static_cast<size_t>(j)]);
    hauteurTotale += hauteurs[static_cast<size_t>(j)];
  }
  for (const TypeSpanAjust& span : spansLignes) span.Repartir(panneau, false);
  lignes.EndUpdate();
  int largeurTotale = 0;
  colonnes.BeginUpdate();
  for (int i = 0; i < nbColonnes; ++i) {
    if (etire && i == nbColonnes - 1) continue;
    colonnes.Items(i).SetSizeStyle(ssAbsolute);
    colonnes.Items(i).SetValue(largeurs[static_cast<size_t>(i)]);
    largeurTotale += largeurs[static_cast<size_t>(i)];
  }
  for (const TypeSpanAjust& span : spansColonnes) span.Repartir(panneau, true);
  colonnes.EndUpdate();
  if (etire)
    DefinirTailleClient(panneau, panneau.ClientWidth(), hauteurTotale);
  else
    DefinirTailleClient(panneau, largeurTotale, hauteurTotale);
}

}  // namespace orv
