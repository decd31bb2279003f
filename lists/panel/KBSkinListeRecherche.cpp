// The incremental search of the list panel's displayed rows.
#include "lists/panel/KBSkinListeRecherche.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/vcl/Graphics.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

namespace {

// A grid row carried by an item of the edit, and back.
void* ObjetLigne(int32_t ARow) { return reinterpret_cast<void*>(static_cast<intptr_t>(ARow)); }
// A null object reads back as row 0, so 0 cannot tell "no item" from the first grid row;
// AllerAuResultat turns it down.
int32_t LigneObjet(const void* AObjet) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(AObjet)); }

}  // namespace

TKBCustomSkinListe::TListeSmartSearch::TListeSmartSearch(TComponent* AOwner) : TKBSmartSearch(AOwner) {
  // Only the results count: the rows themselves show them.
  RemplirListe = false;
}

bool TKBCustomSkinListe::RechercheIncrementaleAffichee() { return FPanneauRecherche && FPanneauRecherche->Visible(); }

// Closes without bringing the earlier selection back, then empties the box through the setter that
// starts no search. The panel and its edit stay allocated for the next opening.
void TKBCustomSkinListe::FermerRechercheIncrementale() {
  FermerRecherche(false);
  if (FEditRecherche) FEditRecherche->SetTextSansRecherche(u"");
}

void TKBCustomSkinListe::ReinitialiserRechercheIncrementale() { FermerRechercheIncrementale(); }

bool TKBCustomSkinListe::RechercheIncrementaleVide() { return !FEditRecherche || FEditRecherche->Text().empty(); }

// A row outside the mask counts as shown, so an empty mask hides nothing: with the flags 1, 0, 1,
// row 2 is filtered while rows 3 and -1 are not.
bool TKBCustomSkinListe::LigneFiltreeParRecherche(int32_t ARow) {
  return ARow >= 0 && static_cast<size_t>(ARow) < FMasqueRecherche.size() &&
         FMasqueRecherche[static_cast<size_t>(ARow)];
}

// An empty set is the right image of an empty mask, so the cache is marked up to date here. The
// grid is told last, once both agree.
void TKBCustomSkinListe::ViderLignesMasquees() {
  FLignesMasquees.Vider();
  FLignesMasqueesAJour = true;
  FMasqueRecherche.clear();
  if (FListe) FListe->LignesFiltreesChangees();
}

// The set is rebuilt from the mask on demand: code that changes FMasqueRecherche must also reset
// FLignesMasqueesAJour, or callers go on reading the old rows. The result refers to the member
// itself, whose content changes with the next filter.
const TypeEnsemble<int32_t>& TKBCustomSkinListe::LignesMasquees() {
  if (!FLignesMasqueesAJour) {
    FLignesMasquees.Vider();
    for (size_t r = 0; r < FMasqueRecherche.size(); ++r)
      if (FMasqueRecherche[r]) FLignesMasquees.Ajouter(static_cast<int32_t>(r));
    FLignesMasqueesAJour = true;
  }
  return FLignesMasquees;
}

// Runs once, at the first opening that finds rows to search. The list panel owns the search panel,
// which owns the edit, so both are freed with it. The handlers capture this panel;
// DetacherRecherche takes them off.
void TKBCustomSkinListe::CreerRecherche() {
  FPanneauRecherche = new TKBSkinPanel(this);
  FPanneauRecherche->SetVisible(false);
  FPanneauRecherche->SetParentColor(false);
  FPanneauRecherche->SetColor(GetCouleurGrisFonce());
  FPanneauRecherche->SetParent(this);
  FEditRecherche = new TListeSmartSearch(FPanneauRecherche);
  FEditRecherche->Margins().SetBounds(1, 1, 0, 1);
  FEditRecherche->SetAlignWithMargins(true);
  FEditRecherche->AcceptDropDown = false;
  FEditRecherche->SetTexteAide(RS_RechercherLignesAffichees);
  FEditRecherche->OnItemSelected = [this](TComponent&) { AllerAuResultat(); };
  FEditRecherche->OnButtonUp = [this](TComponent&) { FermerRecherche(true); };
  FEditRecherche->OnKeyPress = [this](TComponent&, char16_t& AKey) {
    // Escape (character 27) closes the box and gives the selection back; zeroing the key keeps the
    // edit from handling it as well.
    if (AKey != 27) return;
    AKey = 0;
    FermerRecherche(true);
  };
  // Leaving an empty box for anything but the grid closes it.
  FEditRecherche->OnKillFocus = [this](TComponent&) {
    // Tearing the panel down can move the focus too, and the grid and the edit must not be used at
    // that point.
    if (FEnDestruction || ComponentState().Contient(csDestroying)) return;
    if (!FEditRecherche->Text().empty() || FListe->Focused()) return;
    // The control the user went to keeps the focus.
    FSortieRecherche = true;
    try {
      FermerRecherche(true);
    } catch (...) {
      // The flag has to fall on a failure as well, or later closings would no longer hand the
      // focus to the grid.
      FSortieRecherche = false;
      throw;
    }
    FSortieRecherche = false;
  };
  FEditRecherche->MinSearchLength = 1;
  FEditRecherche->SetAlwaysShowButton(true);
  FEditRecherche->SetAlign(alClient);
  FEditRecherche->SetParent(FPanneauRecherche);
}

// The grid reads the mask through a pointer into this panel, so that pointer is withdrawn first,
// even if the box was never created. The handlers follow because they capture the panel.
void TKBCustomSkinListe::DetacherRecherche() {
  if (FListe) FListe->SetMasqueRecherche(nullptr);
  if (!FEditRecherche) return;
  FEditRecherche->OnSearchDone = nullptr;
  FEditRecherche->OnItemSelected = nullptr;
  FEditRecherche->OnButtonUp = nullptr;
  FEditRecherche->OnKeyPress = nullptr;
  FEditRecherche->OnKillFocus = nullptr;
}

// Refills the box with the text of the displayed rows, for a new opening and for RelancerRecherche
// alike. False means that there was no data row or no text, and the box then keeps its former
// items.
bool TKBCustomSkinListe::PreparerRecherche() {
  TKerbelListe& l = *FListe;
  const int32_t fixes = l.FixedRows();
  if (l.RowCount() == 0 || fixes >= l.RowCount()) return false;
  if (IInterfaceurListe* interfaceur = l.InterfaceurListe(); interfaceur && interfaceur->AvecRegroupement())
    l.DeployerTout(true);
  const std::vector<String> lignes = l.ExtraireLignesTexte(u' ', false, -1, false, false);
  if (lignes.empty()) return false;

  if (!FPanneauRecherche) CreerRecherche();
  ViderLignesMasquees();
  TCanvas& canvas = l.GetCanvasDessin();
  FEditRecherche->Font().SetSize(canvas.Font().Size());
  const int32_t hauteurEdit = FEditRecherche->Height();
  // Room for the placeholder, both borders and three edit heights, within the panel. With a panel
  // of 300, an edit 20 high, a placeholder of 250 and a border margin of 2: min(280, 250 + 4 + 60)
  // = 280.
  const int32_t largeur =
      std::min(Width() - hauteurEdit, canvas.TextWidth(FEditRecherche->TexteAide()) +
                                          2 * MargeBordure(FEditRecherche->BorderStyle()) + 3 * hauteurEdit);
  // The limit of a former opening must not hold the box at a narrower panel's width.
  FPanneauRecherche->Constraints().SetMaxWidth(0);
  FPanneauRecherche->SetWidth(std::max(0, largeur));
  FPanneauRecherche->Constraints().SetMaxWidth(FEditRecherche->Width() + FEditRecherche->Margins().Left() +
                                               FEditRecherche->Margins().Right());
  // FiltrerRecherche hides each row that is missing from the results, so a lower limit would hide
  // rows that do match.
  FEditRecherche->SetMaxResults(l.RowCount());
  PlacerRecherche();

  // Kept now because the first search drops the selection; FermerRecherche(true) puts these rows
  // back. Selected rows are numbered from 1.
  FSelectionAvantRecherche.Vider();
  for (int32_t i = 1; i <= l.NombreLignesSelectionnees(); ++i)
    FSelectionAvantRecherche.Ajouter(static_cast<int32_t>(l.LigneSelectionnee(i)));

  // The text holds the title lines, then one line per data row that shows
  // (a row of height 0 gives none), then the fixed bottom rows: each data
  // line's item carries the grid row it came from.
  const bool creation = fixes > 0 && l.ZiZOptions().Contient(AvecCreation);
  const size_t premiere = static_cast<size_t>(creation ? fixes - 1 : fixes);
  // Detached during the refill so that no search filters the grid from a half-filled list; it is
  // attached again after EndUpdate.
  FEditRecherche->OnSearchDone = nullptr;
  TStrings& elements = FEditRecherche->GetElements();
  elements.BeginUpdate();
  try {
    elements.Clear();
    FEditRecherche->SetTextSansRecherche(u"");
    size_t i = premiere;
    // The two counters move apart: r steps over a row of height 0 without using up a line. If row
    // 3 is hidden, the line after that of row 2 goes to row 4.
    for (int32_t r = fixes; r < l.RowCount() && i < lignes.size(); ++r) {
      if (l.GetHauteurLigne(r) == 0) continue;
      elements.AddObject(lignes[i++], ObjetLigne(r));
    }
  } catch (...) {
    elements.EndUpdate();
    throw;
  }
  elements.EndUpdate();
  FEditRecherche->OnSearchDone = [this](TKBSmartSearch& ASender, const String& AText,
                                        const TSearchResults& AResultats) {
    FiltrerRecherche(ASender, AText, AResultats);
  };
  return true;
}

// Keeps the box against the right edge of the vertical scroll bar. With that edge at 500 and a
// maximum of 320 it starts at 180; with the edge at 250 it starts at 0 and is 250 wide.
void TKBCustomSkinListe::PlacerRecherche() {
  if (!RechercheVisible()) return;
  const int32_t droite = FAscenseurV->BoundsRect().Right;
  const int32_t gauche = std::max(0, droite - FPanneauRecherche->Constraints().MaxWidth());
  const TMargins& marges = FEditRecherche->Margins();
  FPanneauRecherche->SetBounds(gauche, 0, droite - gauche, FEditRecherche->Height() + marges.Top() + marges.Bottom());
}

// The call to PlacerRecherche inside PreparerRecherche does nothing while the panel is hidden,
// hence the second one after it is shown. The mask is empty when the grid receives it, so no row
// disappears before a text is typed.
void TKBCustomSkinListe::OuvrirRecherche() {
  if (RechercheVisible() || !PreparerRecherche()) return;
  FPanneauRecherche->SetVisible(true);
  FListe->SetMasqueRecherche(&FMasqueRecherche);
  PlacerRecherche();
  FAscenseurV->SauverEtDesactiverBoutons();
  FListe->Invalidate();
  FEditRecherche->EssayerDonnerFocus();
}

void TKBCustomSkinListe::FiltrerRecherche(TKBSmartSearch&, const String& AText, const TSearchResults& AResultats) {
  TKerbelListe& l = *FListe;
  FLignesMasquees.Vider();
  FLignesMasqueesAJour = false;
  FMasqueRecherche.clear();
  // The selection goes first, since its rows may be among those about to be hidden.
  if (l.NombreLignesSelectionnees() > 0 || !l.SelectionCellules().EstVide()) {
    l.DeselectionnerTout();
    SelectionChangee();
  }
  // A blank text searches nothing: every row shows.
  if (!RognerRecherche(AText).empty()) {
    // One flag per row, cleared for the results and their descendants.
    const int32_t lignes = l.RowCount();
    // All rows start hidden and the results are then cleared: for 5 rows and a single result on
    // row 2 the mask becomes 1, 1, 0, 1, 1.
    FMasqueRecherche.assign(static_cast<size_t>(lignes), 1);
    IInterfaceurListe* interfaceur = l.InterfaceurListe();
    const bool regroupe = interfaceur && interfaceur->AvecRegroupement();
    IIndexAffichageListe* index = regroupe ? interfaceur->GetIndexAffichage() : nullptr;
    std::vector<uint32_t> enfants;
    for (const TResultInfo& resultat : AResultats) {
      const int32_t r = LigneObjet(resultat.FObject);
      // The row number was stored when the box was filled; one beyond the present grid must not
      // index the mask.
      if (r < 0 || r >= lignes) continue;
      FMasqueRecherche[static_cast<size_t>(r)] = 0;
      uint32_t article = 0;
      // Only a grouped row has descendants to walk.
      if (!index || !l.ArticleDeLigne(r, article) || !interfaceur->AvecFils(article)) continue;
      enfants.clear();
      interfaceur->GetEnfants(enfants, article, true, true);
      for (uint32_t enfant : enfants) {
        const int32_t ligne = index->LigneDeArticle(enfant);
        if (ligne <= 0) continue;
        const int32_t rang = ligne + l.FixedRows() - 1;
        if (rang < lignes) FMasqueRecherche[static_cast<size_t>(rang)] = 0;
      }
    }
    l.SetMotsRecherche(TKerbelListe::MotsDeRecherche(AText));
  } else {
    l.SetMotsRecherche({});
  }
  // The grid takes in the new mask before the scroll bars and the layout are worked out from its
  // rows.
  l.LignesFiltreesChangees();
  FAscenseurV->MettreAJourVisibilite();
  FAscenseurH->MettreAJourVisibilite();
  Reorganiser();
  l.Invalidate();
}

void TKBCustomSkinListe::AllerAuResultat() {
  if (!FEditRecherche) return;
  TKerbelListe& l = *FListe;
  const int32_t r = LigneObjet(FEditRecherche->SelectedObject());
  if (r <= 0 || r >= l.RowCount()) return;
  l.SetTopRow(r);
  l.SelectionnerLigneSeule(TListCoord{std::min(1, l.ColCount() - 1), l.TopRow()});
}

void TKBCustomSkinListe::FermerRecherche(bool ARestaurerSelection) {
  if (!RechercheVisible()) return;
  TKerbelListe& l = *FListe;
  FPanneauRecherche->SetVisible(false);
  l.SetMasqueRecherche(nullptr);
  FEditRecherche->OnSearchDone = nullptr;
  // The rows show again before the selection comes back onto them.
  ViderLignesMasquees();
  l.SetMotsRecherche({});
  if (ARestaurerSelection) {
    // A selection made during the search wins over the saved one and is merely brought into view.
    if (l.NombreLignesSelectionnees() == 0 && l.SelectionCellules().EstVide()) {
      l.SetLignesSelectionnees(
          std::vector<int32_t>(FSelectionAvantRecherche.Elements().begin(), FSelectionAvantRecherche.Elements().end()));
      SelectionChangee();
    } else {
      l.MontrerSelection();
    }
  }
  FAscenseurV->RestaurerBoutons();
  if (!FSortieRecherche) DonnerFocus(&l);
  MettreAJourBoutons();
  FAscenseurV->MettreAJourVisibilite();
  FAscenseurH->MettreAJourVisibilite();
  Reorganiser();
  l.Invalidate();
}

void TKBCustomSkinListe::RelancerRecherche() {
  if (!RechercheVisible()) return;
  // PreparerRecherche empties the box, so the text and the caret are taken beforehand; the caret
  // goes back last, after the text it points into.
  const String texte = FEditRecherche->Text();
  const int curseur = FEditRecherche->SelStart();
  const bool ouvert = DebutMiseAJourPanneau();
  try {
    ViderLignesMasquees();
    PreparerRecherche();
    // A change of the text searches it again over the new lines.
    FEditRecherche->SetText(texte);
    FEditRecherche->SetSelStart(curseur);
  } catch (...) {
    if (ouvert) FinMiseAJourPanneau();
    throw;
  }
  if (ouvert) FinMiseAJourPanneau();
}

// Names the hidden rows by article, because a sort changes row numbers but not articles. Rows
// without an article are left out. RetablirLignesMasquees is the reverse step.
std::vector<uint32_t> TKBCustomSkinListe::ArticlesMasquesRecherche() {
  std::vector<uint32_t> articles;
  if (!RechercheVisible()) return articles;
  for (size_t r = 0; r < FMasqueRecherche.size(); ++r) {
    uint32_t article = 0;
    if (FMasqueRecherche[r] && FListe->ArticleDeLigne(static_cast<int32_t>(r), article)) articles.push_back(article);
  }
  return articles;
}

void TKBCustomSkinListe::RetablirLignesMasquees(const std::vector<uint32_t>& AArticles) {
  if (!RechercheVisible() || FMasqueRecherche.empty()) return;
  TKerbelListe& l = *FListe;
  IInterfaceurListe* interfaceur = l.InterfaceurListe();
  IIndexAffichageListe* index = interfaceur ? interfaceur->GetIndexAffichage() : nullptr;
  if (!index) return;
  // The fixed rows keep their flags; the data rows take those of their articles.
  const size_t lignes = static_cast<size_t>(l.RowCount());
  const size_t fixes = std::min(static_cast<size_t>(std::max(l.FixedRows(), 0)), lignes);
  // The mask must match the present row count before it is indexed; rows added at the end come in
  // as shown.
  FMasqueRecherche.resize(lignes, 0);
  std::fill(FMasqueRecherche.begin() + static_cast<std::ptrdiff_t>(fixes), FMasqueRecherche.end(), uint8_t{0});
  for (uint32_t article : AArticles) {
    const int32_t ligne = index->LigneDeArticle(article);
    if (ligne <= 0) continue;
    const size_t r = static_cast<size_t>(ligne + l.FixedRows() - 1);
    if (r < lignes) FMasqueRecherche[r] = 1;
  }
  FLignesMasqueesAJour = false;
  l.LignesFiltreesChangees();
}

}  // namespace orv
