// Column groups: a title drawn over adjacent columns, above their own
// titles, at one of the title rows. The grid keeps the groups and places a
// group's title over its shown members when one of them draws its title.
#include <algorithm>

#include "lists/grid/KerbelListe.h"
#include "ui/drawing/DessinTexte.h"

namespace orv {

// A group is identified by its id and title row together, so one id may exist on several rows.
// Returns the group's index. ATitre counts only when the group is created; an existing one keeps
// its title.
int32_t TKerbelListe::AjouterGroupeColonnes(StringView ANom, int32_t AId, int32_t ARang, StringView ATitre) {
  TGroupeColonne groupe;
  if (GroupeParIdEtRang(AId, groupe, ARang)) {
    // The group found is a copy, so it is written back with SetGroupe. A name already in it
    // changes nothing, and the columns are not laid out again.
    if (groupe.NomsColonnes.Ajouter(String(ANom))) {
      SetGroupe(groupe);
      AppliquerColonnes();
    }
    return groupe.Index;
  }
  groupe = TGroupeColonne();
  groupe.ID = AId;
  groupe.Row = ARang;
  groupe.NomsColonnes.Ajouter(String(ANom));
  // The index is the group's position in the vector, taken before it is appended. SetGroupe relies
  // on it; it stays true because groups are appended at the end and removed only all together.
  groupe.Index = static_cast<int32_t>(FGroupesColonnes.size());
  groupe.Titre = String(ATitre);
  FGroupesColonnes.push_back(groupe);
  AppliquerColonnes();
  return groupe.Index;
}

void TKerbelListe::SetTitreGroupeColonnes(int32_t AId, StringView ATitre, int32_t ARang) {
  TGroupeColonne groupe;
  if (GroupeParIdEtRang(AId, groupe, ARang)) {
    groupe.Titre = String(ATitre);
    SetGroupe(groupe);
    return;
  }
  // A title may be given before any column: the group is created without members, and
  // AjouterGroupeColonnes later finds it by id and row and fills it.
  groupe = TGroupeColonne();
  groupe.ID = AId;
  groupe.Row = ARang;
  groupe.Titre = String(ATitre);
  groupe.Index = static_cast<int32_t>(FGroupesColonnes.size());
  FGroupesColonnes.push_back(groupe);
}

// Gives a copy, which changes the grid only through SetGroupe. When nothing matches, AGroupe is
// left as it was.
bool TKerbelListe::GroupeParIdEtRang(int32_t AId, TGroupeColonne& AGroupe, int32_t ARang) const {
  for (const TGroupeColonne& groupe : FGroupesColonnes)
    if (groupe.ID == AId && groupe.Row == ARang) {
      AGroupe = groupe;
      return true;
    }
  return false;
}

bool TKerbelListe::GroupeDeColonne(StringView ANom, TGroupeColonne& AGroupe, int32_t ARang) const {
  const String nom(ANom);
  // The column may belong to groups on different rows; should two on the same row hold it, the
  // first one added wins.
  for (const TGroupeColonne& groupe : FGroupesColonnes)
    if (groupe.Row == ARang && groupe.NomsColonnes.Contient(nom)) {
      AGroupe = groupe;
      return true;
    }
  return false;
}

void TKerbelListe::SetGroupe(const TGroupeColonne& AGroupe) {
  // A copy whose index no longer fits, for instance one taken before the groups were emptied, is
  // ignored.
  if (AGroupe.Index < 0 || AGroupe.Index >= static_cast<int32_t>(FGroupesColonnes.size())) return;
  FGroupesColonnes[static_cast<size_t>(AGroupe.Index)] = AGroupe;
}

void TKerbelListe::ViderGroupesColonnes(bool AGarder) {
  if (!AGarder) FGroupesColonnes.clear();
}

// AC1 is the displayed column counted from 1, and ARect comes in as that column's title cell. If
// the column has a group on row ARang, ARect becomes the group's title area and the group's id is
// returned. Otherwise the result is 0, and ARect may have grown up and down for the column's own
// title.
int32_t TKerbelListe::PlacerTitreColonneGroupe(StringView ANom, int32_t AC1, TRect& ARect, int32_t ARang,
                                               bool AEtendreVide, bool AJusquAuVisible,
                                               TAbstractInfoColonne* AColonne) {
  if (FGroupesColonnes.empty()) return 0;
  const int32_t colonne = AC1 - 1;
  const int32_t ligne = FDrawInfo.EffectiveHorzLineWidth;
  const bool fixe = colonne < FFixedCols;
  const int32_t derniere = static_cast<int32_t>(FColonnesAffichees.size()) - 1;
  const int32_t partielle = FDrawInfo.FTabIndexCol[pcLeftCenter][vPartielle];
  TGroupeColonne groupe;
  if (GroupeDeColonne(ANom, groupe, ARang)) {
    const auto membre = [&](int32_t ACol) {
      const TAbstractInfoColonne* c = GetInfoColonneAffichee(ACol);
      return c && groupe.NomsColonnes.Contient(c->Nom) ? c : nullptr;
    };
    int32_t debutSpan = colonne, finSpan = colonne;
    // A fixed right column is the panel's; the grid has none to widen over.
    if (!(AColonne && AColonne->Fixed())) {
      // With AC1 = 5 the column is 4: this loop walks left from 3 and the next one right from 5,
      // each until a column outside the group. From a scrolled column the walk to the left may go
      // on into the fixed ones.
      const int32_t borne = fixe ? FFixedCols - 1 : (AJusquAuVisible ? partielle : derniere);
      for (int32_t c = AC1 - 2; c >= 0 && c <= borne; --c) {
        const TAbstractInfoColonne* m = membre(c);
        if (!m || m->FIsListBreaker) break;
        // Each member adds its width and one grid line: 80 pixels with a line of 1 move the edge
        // by 81.
        ARect.Left -= GetLargeurColonneAffichee(c) + ligne;
        debutSpan = c;
      }
      // A group never leaves its part of the grid: a fixed column's stops
      // before the first scrolled column.
      const int32_t finDroite = fixe ? FFixedCols - 1 : (AJusquAuVisible ? partielle : derniere);
      for (int32_t c = AC1; c <= finDroite; ++c) {
        const TAbstractInfoColonne* m = membre(c);
        if (!m) break;
        // A breaker ends the group on both sides, but only here does the title also give up room,
        // twice the separation gap, to stay clear of it.
        if (m->FIsListBreaker) {
          ARect.Right -= 2 * FEcartSeparation;
          break;
        }
        ARect.Right += GetLargeurColonneAffichee(c) + ligne;
        finSpan = c;
      }
    }
    // The width of the title and its buttons, to keep it in view.
    AppliquerPoliceTitre();
    TCanvas& canvas = GetCanvasDessin();
    const int32_t h0 = canvas.TextHeight(u"0");
    int32_t largeur;
    // The title is measured wrapped only if the row holds more than two lines with their margins:
    // with a line of 13 and a margin of 2, from a height of 31. Otherwise it is a single line.
    if (GetHauteurLigne(ARang) > 2 * (h0 + MargeCellule()))
      largeur = CalculerRectTexte(canvas, 0, 0, std::max(0, ARect.Width() - 2 * MargeCellule()), groupe.Titre, atCentre,
                                  canvas.Font().Style(), {})
                    .Width();
    else
      largeur = canvas.TextWidth(groupe.Titre);
    for (TDrawButton* bouton : {groupe.BtnParametres, groupe.BtnAction, groupe.BtnPopup})
      if (bouton) largeur += bouton->GetWidth() + EspaceTitre();
    int32_t minimum = ARect.Left;
    // For scrolled columns the title may not start under the fixed ones. The area is cut at their
    // edge only if the group starts in the scrolled part; one that began among the fixed columns
    // keeps its left end.
    if (!fixe && FFixedCols > 0) {
      const int32_t bordFixe = FDrawInfo.FixedBoundaryX - ligne + FListLineWidth;
      minimum = bordFixe;
      if (debutSpan >= FFixedCols) ARect.Left = std::max(ARect.Left, bordFixe);
    } else if (FFixedCols == 0) {
      minimum = 0;
    }
    // Where the centred title would start. Left 100, width 300 and a title of 100 give 200; in a
    // client width of 250 that exceeds 150, so the right edge is pulled in to at most 250 and the
    // title centres in what is visible.
    const int32_t x = ARect.Left + (ARect.Width() - largeur) / 2;
    if (x < 0)
      ARect.Left = minimum;
    else if (x > ClientWidth() - largeur)
      ARect.Right = std::min(ClientWidth(), CellRect(finSpan, ARang, false).Right);
    // The final area is kept with the stored group, through the copy's index.
    groupe.Rect = ARect;
    SetGroupe(groupe);
    return groupe.ID;
  }
  // No group here: the title may take the title rows where the column has none.
  std::vector<int32_t> rangsGroupes;
  // The last row for titles, leaving out the creation row if there is one: 3 fixed rows with
  // AvecCreation give 1.
  const int32_t derniereTitre = FFixedRows - 1 - (FZiZOptions.Contient(AvecCreation) && FFixedRows > 0 ? 1 : 0);
  for (int32_t r = 0; r <= derniereTitre; ++r)
    if (TGroupeColonne g; GroupeDeColonne(ANom, g, r)) rangsGroupes.push_back(r);
  if (!AEtendreVide && !rangsGroupes.empty()) return 0;
  // A group of this column on a lower row blocks the title's growth, so the rectangle stays as it
  // came.
  if (std::any_of(rangsGroupes.begin(), rangsGroupes.end(), [&](int32_t AR) { return AR >= ARang; })) return 0;
  // Rows were collected from top to bottom, so the last is the lowest group. With title rows 0 to
  // 2, a group on row 0 and ARang 1, the title cannot rise but grows down over row 2.
  const int32_t haut = rangsGroupes.empty() ? 0 : rangsGroupes.back() + 1;
  const int32_t ligneV = FDrawInfo.EffectiveVertLineWidth;
  for (int32_t r = ARang - 1; r >= haut; --r) ARect.Top -= GetHauteurLigne(r) + ligneV;
  for (int32_t r = ARang; r < derniereTitre; ++r) ARect.Bottom += GetHauteurLigne(r + 1) + ligneV;
  return 0;
}

}  // namespace orv
