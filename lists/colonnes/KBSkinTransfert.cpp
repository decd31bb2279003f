/*
 * Runs a two-list transfer panel: items are plain numbers held in FOrigine and FDestination, and
 * two grids show them by row. Buttons, double clicks and drops end in the same move methods, which
 * ask the handlers what may go, change the containers, then set the row counts and selections
 * again. Selection rows count from 1 and container positions from 0, and small helpers convert
 * between them. After a container changes, the new row counts must be applied before rows are
 * selected by their new numbers.
 */
#include "lists/colonnes/KBSkinTransfert.h"

#include <algorithm>

#include "lists/colonnes/Chaines_Colonnes.h"
#include "lists/grid/InfoColonne.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/AscenseursListe.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/KBDragControlKerbel.h"

namespace orv {

namespace {

constexpr int32_t kLargeurCreation = 314;
constexpr int32_t kHauteurCreation = 174;
constexpr int32_t kEcartBoutons = 2;

TKBButton* CreerBouton(TKBSkinTransfert& APanneau, TKBSkinPanel& AParent, StringView ACaption,
                       std::function<void()> AAction) {
  auto* bouton = new TKBButton(&APanneau);
  bouton->SetParent(&AParent);
  bouton->SetCaption(ACaption);
  bouton->AjusterTaille();
  bouton->OnClick = [action = std::move(AAction)](TComponent&) { action(); };
  return bouton;
}

}  // namespace

// The order matters: both lists exist before they are wired, the four buttons before
// MettreAJourBoutons sets their state, and Disposer comes last because it measures those buttons.
TKBSkinTransfert::TKBSkinTransfert(TComponent* AOwner) : TKBSkinPanel(AOwner) {
  SetCaption(u"");
  SetBounds(Left(), Top(), kLargeurCreation, kHauteurCreation);
  SetBevelOuter(bvNone);
  FPanelBoutons = new TKBSkinPanel(this);
  FPanelBoutons->SetParent(this);
  FPanelBoutons->SetBevelOuter(bvNone);
  FPanelBoutons->SetAlign(alClient);
  FSkinListeOrigine = CreerListe(FLignesOrigine);
  FSkinListeOrigine->SetAlign(alLeft);
  FSkinListeDestination = CreerListe(FLignesDestination);
  FSkinListeDestination->SetAlign(alRight);
  CablerListe(*FSkinListeOrigine, true);
  CablerListe(*FSkinListeDestination, false);
  FBoutonSelectionVersDestination =
      CreerBouton(*this, *FPanelBoutons, RS_TransfertSelectionVersDestination, [this] { SelectionVersDestination(); });
  FBoutonSelectionVersOrigine =
      CreerBouton(*this, *FPanelBoutons, RS_TransfertSelectionVersOrigine, [this] { SelectionVersOrigine(); });
  FBoutonToutVersDestination =
      CreerBouton(*this, *FPanelBoutons, RS_TransfertToutVersDestination, [this] { ToutVersDestination(); });
  FBoutonToutVersOrigine =
      CreerBouton(*this, *FPanelBoutons, RS_TransfertToutVersOrigine, [this] { ToutVersOrigine(); });
  FSkinListeDestination->SetAvecBouton(bFlecheHaut, true);
  FSkinListeDestination->OnBoutonFlecheClick = [this](TComponent&, int32_t ATag) { DeplacerSelection(ATag); };
  MettreAJourBoutons();
  Disposer();
}

TKBSkinTransfert::~TKBSkinTransfert() {
  // The grids go with the panel: their handlers must not reach it any more.
  for (TKBSkinListe* liste : {FSkinListeOrigine, FSkinListeDestination}) {
    if (!liste) continue;
    liste->SurSelection = nullptr;
    liste->OnDragInfos = nullptr;
    liste->OnDropInfos = nullptr;
    liste->OnMouseDown = nullptr;
    liste->OnMouseUp = nullptr;
    liste->SurUpdateEtatBoutonsFleches = nullptr;
  }
}

HRESULT TKBSkinTransfert::QueryInterface(const Guid& AIid, void** AObj) {
  if (AIid == ITransfertOrigineDestination::IID || AIid == IInterface::IID) {
    *AObj = static_cast<ITransfertOrigineDestination*>(this);
    return S_OK;
  }
  *AObj = nullptr;
  return E_NOINTERFACE;
}

TKBSkinListe* TKBSkinTransfert::CreerListe(Ref<TInterfaceurListeLignes>& ALignes) {
  TKBSkinListe* liste = CreerSkinListe<TKBSkinListe>(this);
  ALignes = Creer<TInterfaceurListeLignes>(true);
  liste->SetInterfaceurListe(Ref<IInterfaceurListe>(ALignes.get()));
  liste->SetParent(this);
  liste->SetAlign(alClient);
  liste->SetZiZOptions(TZiZOptions{AvecMultiSelec, AvecDragMulti, AvecDragDrop});
  TKerbelListe& grille = liste->Liste();
  grille.SetDimensions(1, 2, false);
  grille.SetFixedCols(0);
  // One fixed row stands above the data, so grid row 1 is selection row 1 and container position
  // 0. The handlers subtract FixedRows instead of relying on that number.
  grille.SetFixedRows(1);
  liste->SetShowHint(true);
  liste->LibelleExtraction().SetVisible(false);
  liste->LibelleSelection().SetVisible(false);
  liste->SetAvecBouton(bExport, false);
  liste->SetScrollBars(ssVertical);
  liste->SetAvecBouton(bRecherche, true);
  liste->AppliquerNiveauTaille(0);
  liste->SetSansCalculAutoHauteurTitre(true);
  return liste;
}

// Each lambda keeps its side in AOrigine and looks up the matching handler when the event fires,
// so handlers may be set on the panel after construction. Both lists must exist first, since the
// code reached from here also touches the opposite list. SurAvancerEvt and SurAccederAuPremierEvt
// answer false without a handler.
void TKBSkinTransfert::CablerListe(TKBSkinListe& AListe, bool AOrigine) {
  AListe.SurSelection = [this, AOrigine](TComponent&) { SelectionChangee(AOrigine); };
  AListe.OnMouseDown = [this, AOrigine](TComponent&, TMouseButton, TShiftState AShift, int, int) {
    AppuiSouris(AOrigine, AShift);
  };
  AListe.OnMouseUp = [this, AOrigine](TComponent&, TMouseButton, TShiftState, int, int) { RelacheSouris(AOrigine); };
  AListe.SurAvancerEvt = [this, AOrigine](TComponent& ASender, const TListCoord& ACellule) {
    const auto& e = AOrigine ? SurAvancerOrigine : SurAvancerDestination;
    return e ? e(ASender, ACellule) : false;
  };
  AListe.SurAccederAuPremierEvt = [this, AOrigine](TComponent& ASender, const TListCoord& ACellule) {
    const auto& e = AOrigine ? SurAccederAuPremierOrigine : SurAccederAuPremierDestination;
    return e ? e(ASender, ACellule) : false;
  };
  AListe.SurSauverPointeursEvt = [this, AOrigine](TComponent& ASender) {
    if (const auto& e = AOrigine ? SurSauverOrigine : SurSauverDestination) e(ASender);
  };
  AListe.SurRestaurerPointeursEvt = [this, AOrigine](TComponent& ASender) {
    if (const auto& e = AOrigine ? SurRestaurerOrigine : SurRestaurerDestination) e(ASender);
  };
  AListe.SurSuppressionEvt = [this, AOrigine](TComponent& ASender) {
    if (const auto& e = AOrigine ? SurSuppressionOrigine : SurSuppressionDestination) e(ASender);
  };
  AListe.OnDragTitle = [this, AOrigine](TComponent& ASender, int32_t ACol, int32_t ARow) -> String {
    const auto& e = AOrigine ? SurInfoDragOrigine : SurInfoDragDestination;
    TKBSkinListe& liste = AOrigine ? *FSkinListeOrigine : *FSkinListeDestination;
    return e ? e(ASender, ACol, ARow - liste.Liste().FixedRows()) : String();
  };
  AListe.OnDragInfos = [this, AOrigine](TComponent&, TDragControlKerbel& ADrag, TDragState, const TListCoord& AO,
                                        const TListCoord& AD) {
    if (AOrigine)
      InfosGlisserOrigine(ADrag);
    else
      InfosGlisserDestination(ADrag, AO, AD);
  };
  AListe.OnDropInfos = [this, AOrigine](TComponent&, TDragObject*, TDropTargetInfo ACible, const TListCoord& AO,
                                        const TListCoord& AD) { Deposer(AOrigine, ACible, AO, AD); };
  AListe.SurAccederHintEvt = [this, AOrigine](TComponent&, int32_t, int32_t ARow, StringView, int32_t&) {
    return HintLigne(AOrigine, ARow);
  };
  AListe.SurForcerHint = [](TComponent&, int32_t, StringView) { return true; };
  if (!AOrigine)
    AListe.SurUpdateEtatBoutonsFleches = [this](TComponent&, bool& ABas, bool& AHaut) { EtatFleches(ABas, AHaut); };
}

// ---------------------------------------------------------------------------
// Items and rows

bool TKBSkinTransfert::Passe(uint32_t AElement, TypeRequete ATypeRequete) {
  // Without a handler every item may go. MettreAJourBoutons asks this too, with no move following,
  // so the handler runs often and should answer without side effects.
  return !SurRequetePassage || SurRequetePassage(*this, AElement, ATypeRequete);
}

// Rows start at 1, so row 1 reads position 0. A row out of range, including the 0 that
// LigneOrigine returns for an absent item, gives false and leaves AElement as it was.
bool TKBSkinTransfert::ElementOrigine(int32_t ALigne, uint32_t& AElement) const {
  if (ALigne < 1 || ALigne > FOrigine.Count()) return false;
  AElement = FOrigine.GetItem(ALigne - 1);
  return true;
}

bool TKBSkinTransfert::ElementDestination(int32_t ALigne, uint32_t& AElement) const {
  if (ALigne < 1 || ALigne > static_cast<int32_t>(FDestination.size())) return false;
  AElement = FDestination[static_cast<size_t>(ALigne - 1)];
  return true;
}

int32_t TKBSkinTransfert::LigneOrigine(uint32_t AElement) const {
  int32_t indice = -1;
  return FOrigine.Chercher(AElement, indice) ? indice + 1 : 0;
}

// Returns 0 for an absent item, which Ajouter takes as free to add and Selectionner skips. The
// search is linear and stops at the first match.
int32_t TKBSkinTransfert::LigneDestination(uint32_t AElement) const {
  const auto trouve = std::find(FDestination.begin(), FDestination.end(), AElement);
  return trouve == FDestination.end() ? 0 : static_cast<int32_t>(trouve - FDestination.begin()) + 1;
}

std::vector<int32_t> TKBSkinTransfert::LignesSelectionnees(const TKBSkinListe& AListe) {
  std::vector<int32_t> lignes;
  for (uint32_t ligne : AListe.Liste().Selection().Elements()) lignes.push_back(static_cast<int32_t>(ligne));
  return lignes;
}

// Rows of 0 or less are skipped, so results of LigneOrigine and LigneDestination can be passed in
// without checking that the item is still there. Nothing is deselected here; a caller that wants a
// fresh selection clears the old one first.
void TKBSkinTransfert::Selectionner(TKBSkinListe& AListe, const std::vector<int32_t>& ALignes) {
  for (int32_t ligne : ALignes)
    if (ligne > 0) AListe.Liste().SelectionnerLigne(static_cast<uint32_t>(ligne));
}

// Gives row numbers counted from 1, not items; ElementDestination turns a row into its item.
TypeEnsemble<uint32_t> TKBSkinTransfert::GetSelectionDestination() {
  return FSkinListeDestination->Liste().Selection();
}

// Both positions count from 0, and AVers is where the item ends up, because the insertion follows
// the removal: in A B C D, 0 to 2 gives B C A D, and 3 to 1 gives A D B C. Positions out of range
// or equal change nothing. The grid is not refreshed here.
void TKBSkinTransfert::DeplacerDestination(int32_t ADe, int32_t AVers) {
  const auto n = static_cast<int32_t>(FDestination.size());
  if (ADe < 0 || ADe >= n || AVers < 0 || AVers >= n || ADe == AVers) return;
  const uint32_t element = FDestination[static_cast<size_t>(ADe)];
  FDestination.erase(FDestination.begin() + ADe);
  FDestination.insert(FDestination.begin() + AVers, element);
}

// AAvant must be a strict ordering, false for two equal items; items it holds equal keep their
// present order.
void TKBSkinTransfert::TrierDestination(const std::function<bool(uint32_t AA, uint32_t AB)>& AAvant) {
  std::stable_sort(FDestination.begin(), FDestination.end(), AAvant);
}

void TKBSkinTransfert::Vider() {
  FOrigine.Vider();
  FDestination.clear();
  FSkinListeOrigine->Liste().DeselectionnerTout();
  FSkinListeDestination->Liste().DeselectionnerTout();
  ViderColonnes();
}

// Each count goes to the row source and to its list, so that the two agree. It runs after a
// container has changed and before rows are selected by their new numbers.
void TKBSkinTransfert::AppliquerNombresLignes() {
  FLignesOrigine->DefinirNombre(FOrigine.Count());
  FLignesDestination->DefinirNombre(static_cast<int32_t>(FDestination.size()));
  FSkinListeOrigine->SetNombreLignesDonnees(FOrigine.Count(), 0);
  FSkinListeDestination->SetNombreLignesDonnees(static_cast<int32_t>(FDestination.size()), 0);
}

void TKBSkinTransfert::Actualiser() {
  MettreAJourBoutons();
  AppliquerNombresLignes();
  AjusterColonnes();
}

// Returns false, without a refresh, for an item already on the chosen side; the other side is not
// looked at. For a long series, pass false in AActualiser and call Actualiser once at the end,
// since each refresh works out the buttons, counts and columns again.
bool TKBSkinTransfert::Ajouter(uint32_t AElement, bool AVersDestination, bool AActualiser) {
  bool ajoute;
  if (AVersDestination) {
    ajoute = LigneDestination(AElement) == 0;
    if (ajoute) FDestination.push_back(AElement);
  } else {
    ajoute = FOrigine.Ajouter(AElement);
  }
  if (ajoute && AActualiser) Actualiser();
  return ajoute;
}

void TKBSkinTransfert::Enlever(uint32_t AElement) {
  const int32_t ligneDestination = LigneDestination(AElement);
  const bool dansDestination = ligneDestination > 0;
  const int32_t ligne = dansDestination ? ligneDestination : LigneOrigine(AElement);
  if (ligne == 0) return;
  TKBSkinListe& liste = dansDestination ? *FSkinListeDestination : *FSkinListeOrigine;
  TKerbelListe& grille = liste.Liste();
  // The selected rows after the removed one move up with their items; the first selected row
  // below an unselected removed row moves up as well, so the selection follows the items.
  std::vector<int32_t> suivantes;
  for (int32_t l : LignesSelectionnees(liste))
    if (l >= ligne) {
      grille.DeselectionnerLigne(static_cast<uint32_t>(l));
      if (l > ligne) suivantes.push_back(l);
    }
  if (dansDestination)
    FDestination.erase(FDestination.begin() + (ligne - 1));
  else
    FOrigine.Enlever(AElement);
  AppliquerNombresLignes();
  // Selected again once the counts are reduced, each one row higher: with rows 2 and 4 selected,
  // removing row 2 unselects both, keeps 4 in suivantes and selects row 3, where that item now
  // stands.
  for (int32_t l : suivantes) grille.SelectionnerLigne(static_cast<uint32_t>(l - 1));
}

void TKBSkinTransfert::SetOnMoveItem(TTriEvent AEvent) {
  OnMoveItem = std::move(AEvent);
  FSkinListeDestination->SetAvecBouton(bFlecheHaut, static_cast<bool>(OnMoveItem));
}

void TKBSkinTransfert::SetLibellesBoutonsTout(StringView AVersDestination, StringView AVersOrigine) {
  FBoutonToutVersDestination->SetCaption(AVersDestination);
  FBoutonToutVersDestination->AjusterTaille();
  FBoutonToutVersOrigine->SetCaption(AVersOrigine);
  FBoutonToutVersOrigine->AjusterTaille();
  Disposer();
}

void TKBSkinTransfert::AjouterColonne(bool ADansDestination, std::unique_ptr<TAbstractInfoColonne> AColonne) {
  if (!AColonne) return;
  TKBSkinListe& liste = ADansDestination ? *FSkinListeDestination : *FSkinListeOrigine;
  liste.AjouterColonne(std::move(AColonne));
}

void TKBSkinTransfert::ViderColonnes() {
  FSkinListeOrigine->ViderColonnes();
  FSkinListeDestination->ViderColonnes();
}

void TKBSkinTransfert::GrouperTitresColonnes() {
  for (TKBSkinListe* liste : {FSkinListeDestination, FSkinListeOrigine}) {
    TKerbelListe& grille = liste->Liste();
    if (grille.NombreColonnes() <= 1) continue;
    const TAbstractInfoColonne* premiere = grille.GetInfoColonne(1);
    const String titre = premiere ? premiere->TitreLong : String();
    for (int32_t n = 1; n <= grille.NombreColonnes(); ++n)
      if (const TAbstractInfoColonne* c = grille.GetInfoColonne(n)) grille.AjouterGroupeColonnes(c->Nom, 1, 0, titre);
  }
}

// The first hint given for an item stays, as emplace ignores a later one for the same key.
void TKBSkinTransfert::AjouterHint(uint32_t AElement, StringView AHint) { FHints.emplace(AElement, String(AHint)); }

String TKBSkinTransfert::HintLigne(bool AOrigine, int32_t ARow) {
  TKBSkinListe& liste = AOrigine ? *FSkinListeOrigine : *FSkinListeDestination;
  int32_t ligne = ARow - liste.Liste().FixedRows() + 1;
  if (!AOrigine && liste.Liste().ZiZOptions().Contient(AvecCreation)) ++ligne;
  uint32_t element = 0;
  if (!(AOrigine ? ElementOrigine(ligne, element) : ElementDestination(ligne, element))) return {};
  const auto trouve = FHints.find(element);
  return trouve == FHints.end() ? String() : trouve->second;
}

// ---------------------------------------------------------------------------
// The moves

void TKBSkinTransfert::SelectionVersDestination() {
  std::vector<uint32_t> acceptes, refuses;
  // Rows are turned into items before anything moves, because row numbers stop matching once items
  // leave the list.
  const std::vector<int32_t> lignes = LignesSelectionnees(*FSkinListeOrigine);
  for (int32_t ligne : lignes) {
    uint32_t element = 0;
    if (!ElementOrigine(ligne, element)) continue;
    (Passe(element, SelecVersDest) ? acceptes : refuses).push_back(element);
  }
  // The handler hears how many rows were selected and how many may go, for example 5 and 3, and
  // can still call off the move; neither container has changed yet.
  if (SurRequeteTransfert &&
      !SurRequeteTransfert(*this, static_cast<uint32_t>(lignes.size()), static_cast<uint32_t>(acceptes.size())))
    return;
  FSkinListeDestination->Liste().DeselectionnerTout();
  // Accepted items are appended in ascending order of their number, whatever order the selection
  // gave.
  std::sort(acceptes.begin(), acceptes.end());
  PasserVersDestination(acceptes, refuses);
}

void TKBSkinTransfert::PasserVersDestination(const std::vector<uint32_t>& AAcceptes,
                                             const std::vector<uint32_t>& ARefuses) {
  const std::vector<uint32_t>& acceptes = AAcceptes;
  const std::vector<uint32_t>& refuses = ARefuses;
  for (uint32_t element : acceptes) {
    FOrigine.Enlever(element);
    FDestination.push_back(element);
  }
  if (SurPassageVersDestination) SurPassageVersDestination(*this, acceptes);
  // Removals shift the row numbers, so the old selection is dropped, and the refused items are
  // looked up again and selected where they now stand.
  FSkinListeOrigine->Liste().DeselectionnerTout();
  AppliquerNombresLignes();
  std::vector<int32_t> aSelectionner;
  for (uint32_t element : refuses) aSelectionner.push_back(LigneOrigine(element));
  Selectionner(*FSkinListeOrigine, aSelectionner);
  if (OnListeChange) OnListeChange(*this);
  aSelectionner.clear();
  // Looked up after the handlers have run, so items that a handler moved within the destination
  // are still selected at their real rows.
  for (uint32_t element : acceptes) aSelectionner.push_back(LigneDestination(element));
  Selectionner(*FSkinListeDestination, aSelectionner);
  Actualiser();
}

void TKBSkinTransfert::SelectionVersOrigine() {
  std::vector<uint32_t> acceptes, refuses;
  const std::vector<int32_t> lignes = LignesSelectionnees(*FSkinListeDestination);
  for (int32_t ligne : lignes) {
    uint32_t element = 0;
    if (!ElementDestination(ligne, element)) continue;
    (Passe(element, SelecVersOrig) ? acceptes : refuses).push_back(element);
  }
  if (SurRequeteTransfert &&
      !SurRequeteTransfert(*this, static_cast<uint32_t>(lignes.size()), static_cast<uint32_t>(acceptes.size())))
    return;
  FSkinListeOrigine->Liste().DeselectionnerTout();
  FSkinListeDestination->Liste().DeselectionnerTout();
  for (uint32_t element : acceptes) {
    // The item was read from FDestination above, so the search must find it. Handlers asked in
    // between must leave the container alone, because erasing at end() is undefined.
    FDestination.erase(std::find(FDestination.begin(), FDestination.end(), element));
    FOrigine.Ajouter(element);
  }
  if (SurPassageVersOrigine) SurPassageVersOrigine(*this, acceptes);
  if (OnListeChange) OnListeChange(*this);
  Actualiser();
  std::vector<int32_t> aSelectionner;
  for (uint32_t element : refuses) aSelectionner.push_back(LigneDestination(element));
  Selectionner(*FSkinListeDestination, aSelectionner);
  aSelectionner.clear();
  for (uint32_t element : acceptes) aSelectionner.push_back(LigneOrigine(element));
  Selectionner(*FSkinListeOrigine, aSelectionner);
  // Actualiser ran above while both selections were cleared, so the button states are worked out
  // again now that rows are selected.
  MettreAJourBoutons();
}

void TKBSkinTransfert::ToutVersDestination() {
  if (FOrigine.Count() == 0) return;
  if (ToutSelectionnerSurToutTransferer)
    for (int32_t ligne = 1; ligne <= FOrigine.Count(); ++ligne)
      FSkinListeOrigine->Liste().SelectionnerLigne(static_cast<uint32_t>(ligne));
  std::vector<uint32_t> acceptes, refuses;
  for (uint32_t element : FOrigine.Elements()) (Passe(element, ToutVersDest) ? acceptes : refuses).push_back(element);
  if (SurRequeteTransfert &&
      !SurRequeteTransfert(*this, static_cast<uint32_t>(FOrigine.Count()), static_cast<uint32_t>(acceptes.size())))
    return;
  PasserVersDestination(acceptes, refuses);
}

void TKBSkinTransfert::ToutVersOrigine() {
  // Nothing moves while the destination's search is open, the same condition under which
  // MettreAJourBoutons disables the button, so a direct call behaves like a click.
  if (FSkinListeDestination->RechercheVisible()) return;
  if (ToutSelectionnerSurToutTransferer)
    for (int32_t ligne = 1; ligne <= static_cast<int32_t>(FDestination.size()); ++ligne)
      FSkinListeDestination->Liste().SelectionnerLigne(static_cast<uint32_t>(ligne));
  std::vector<uint32_t> acceptes, refuses;
  for (uint32_t element : FDestination) (Passe(element, ToutVersOrig) ? acceptes : refuses).push_back(element);
  if (SurRequeteTransfert &&
      !SurRequeteTransfert(*this, static_cast<uint32_t>(FDestination.size()), static_cast<uint32_t>(acceptes.size())))
    return;
  FSkinListeOrigine->Liste().DeselectionnerTout();
  for (uint32_t element : acceptes) {
    FDestination.erase(std::find(FDestination.begin(), FDestination.end(), element));
    FOrigine.Ajouter(element);
  }
  AppliquerNombresLignes();
  std::vector<int32_t> aSelectionner;
  for (uint32_t element : acceptes) aSelectionner.push_back(LigneOrigine(element));
  Selectionner(*FSkinListeOrigine, aSelectionner);
  if (SurPassageVersOrigine) SurPassageVersOrigine(*this, acceptes);
  FSkinListeDestination->Liste().DeselectionnerTout();
  aSelectionner.clear();
  for (uint32_t element : refuses) aSelectionner.push_back(LigneDestination(element));
  Selectionner(*FSkinListeDestination, aSelectionner);
  Actualiser();
  if (OnListeChange) OnListeChange(*this);
}

// The selected rows move by ADelta together or not at all: with 5 items and rows 2 and 5 selected,
// an offset of 1 would need row 6, so the method returns before touching the selection. The
// reordering itself is left to OnMoveItem; afterwards the target rows are selected.
void TKBSkinTransfert::DeplacerSelection(int32_t ADelta) {
  const auto n = static_cast<int32_t>(FDestination.size());
  std::vector<int32_t> lignes = LignesSelectionnees(*FSkinListeDestination);
  for (int32_t ligne : lignes)
    if (ligne < 1 || ligne > n || ligne + ADelta < 1 || ligne + ADelta > n) return;
  FSkinListeDestination->Liste().DeselectionnerTout();
  if (OnMoveItem) {
    // Going down, the lowest row moves first, so that no row jumps over another that has not moved.
    if (ADelta >= 0) std::reverse(lignes.begin(), lignes.end());
    // Each call reads FDestination afresh and so sees the moves already made. With A B C D, rows 1
    // and 2 and an offset of 1, the handler gets B and C first; if it swaps them, the next call
    // gets A and C, and rows 2 and 3 end up holding A and B.
    for (int32_t ligne : lignes)
      OnMoveItem(*this, FDestination[static_cast<size_t>(ligne - 1)],
                 FDestination[static_cast<size_t>(ligne - 1 + ADelta)]);
  }
  std::vector<int32_t> cibles;
  for (int32_t ligne : lignes) cibles.push_back(ligne + ADelta);
  Selectionner(*FSkinListeDestination, cibles);
  Actualiser();
  if (OnListeChange) OnListeChange(*this);
}

// ---------------------------------------------------------------------------
// Buttons, selection, mouse

void TKBSkinTransfert::MettreAJourBoutons() {
  // Without a handler, one selected row is enough. With one, the first item allowed settles it,
  // and a row past the end of its container stops the search.
  const auto selectionPasse = [this](const TKBSkinListe& AListe, bool AOrigine, TypeRequete ARequete) {
    const std::vector<int32_t> lignes = LignesSelectionnees(AListe);
    if (!SurRequetePassage) return !lignes.empty();
    for (int32_t ligne : lignes) {
      uint32_t element = 0;
      if (!(AOrigine ? ElementOrigine(ligne, element) : ElementDestination(ligne, element))) break;
      if (Passe(element, ARequete)) return true;
    }
    return false;
  };
  FBoutonSelectionVersDestination->SetEnabled(selectionPasse(*FSkinListeOrigine, true, SelecVersDest));
  FBoutonSelectionVersOrigine->SetEnabled(selectionPasse(*FSkinListeDestination, false, SelecVersOrig));
  // Turns true at the first item that may go, so one movable item is enough to enable the button.
  bool tous = false;
  for (uint32_t element : FOrigine.Elements())
    if (Passe(element, ToutVersDest)) {
      tous = true;
      break;
    }
  FBoutonToutVersDestination->SetEnabled(tous);
  bool aucun = false;
  for (uint32_t element : FDestination)
    if (Passe(element, ToutVersOrig)) {
      aucun = true;
      break;
    }
  FBoutonToutVersOrigine->SetEnabled(aucun && !FSkinListeDestination->RechercheVisible());
}

// Keeps the selection on one side at a time: a change here clears the other list. Nothing is done
// during a double click, whose transfer sets both selections itself and updates the buttons when
// it completes.
void TKBSkinTransfert::SelectionChangee(bool AOrigine) {
  if (FDoubleClicEnCours) return;
  TKBSkinListe& autre = AOrigine ? *FSkinListeDestination : *FSkinListeOrigine;
  if (autre.Liste().NombreLignesSelectionnees() > 0) autre.Liste().DeselectionnerTout();
  MettreAJourBoutons();
  if (const TNotifyEvent& e = AOrigine ? SurSelectionOrigine : SurSelectionDestination) e(*this);
  autre.Invalidate();
}

void TKBSkinTransfert::AppuiSouris(bool AOrigine, TShiftState AShift) {
  // The flag is set before the transfer so that SelectionChangee ignores the changes it makes, and
  // it stays up until RelacheSouris. A press that is not a double click lowers it.
  FDoubleClicEnCours = AShift.Contient(ssDouble);
  if (!FDoubleClicEnCours) return;
  if (AOrigine)
    SelectionVersDestination();
  else
    SelectionVersOrigine();
}

void TKBSkinTransfert::RelacheSouris(bool AOrigine) {
  if (!FDoubleClicEnCours) return;
  FDoubleClicEnCours = false;
  (AOrigine ? *FSkinListeOrigine : *FSkinListeDestination).Liste().DeselectionnerTout();
}

void TKBSkinTransfert::EtatFleches(bool& ABas, bool& AHaut) {
  const std::vector<int32_t> lignes = LignesSelectionnees(*FSkinListeDestination);
  // Relies on the rows coming in ascending order, front being the topmost and back the lowest.
  // With 5 items and rows 2 and 5 selected, up is possible and down is not. The optional handlers
  // can forbid a direction but cannot allow one that has no room.
  AHaut = !lignes.empty() && lignes.front() >= 2 && (!SurAutoriserBoutonHaut || SurAutoriserBoutonHaut(*this));
  ABas = !lignes.empty() && lignes.back() < static_cast<int32_t>(FDestination.size()) &&
         (!SurAutoriserBoutonBas || SurAutoriserBoutonBas(*this));
}

// ---------------------------------------------------------------------------
// Drag and drop

void TKBSkinTransfert::InfosGlisserDestination(TDragControlKerbel& ADrag, const TListCoord& AOrigine,
                                               const TListCoord& ACible) {
  TControl* source = ADrag.Control();
  if (source == &FSkinListeOrigine->Liste()) {
    // The button's state already holds the answer for the current selection, so dragging and
    // clicking agree on whether it may move.
    const bool accepte = FBoutonSelectionVersDestination->Enabled();
    ADrag.SetAcceptDrag(accepte);
    ADrag.SetLookDragAction(dlaDeplacement);
    ADrag.Hint = accepte ? String(RS_TransfertAjouterSelection) : String(RS_TransfertAjoutImpossible);
    return;
  }
  if (source != &FSkinListeDestination->Liste()) {
    ADrag.SetAcceptDrag(false);
    ADrag.SetLookDragAction(dlaAucun);
    return;
  }
  ADrag.SetLookDragAction(dlaChangerPosition);
  const int32_t fixes = FSkinListeDestination->Liste().FixedRows();
  const auto n = static_cast<int32_t>(FDestination.size());
  // Rows past the data are refused: with one fixed row and 3 items, Y 3 is the last item and Y 4
  // is too far.
  if (AOrigine.Y < 0 || ACible.Y < 0 || AOrigine.Y - fixes + 1 > n || ACible.Y - fixes + 1 > n) {
    ADrag.SetLookDragAction(dlaAucun);
    ADrag.SetAcceptDrag(false);
    ADrag.Hint.clear();
    return;
  }
  const int32_t p = AOrigine.Y - fixes;
  const int32_t q = ACible.Y - fixes;
  // Asked with the same position twice, the handler tells whether the row may leave its place at
  // all; the second question, with p and q, concerns this target. That is how the two refusals get
  // different hints. Positions count from 0.
  if (OnAcceptMove && !OnAcceptMove(*this, p, p)) {
    ADrag.SetAcceptDrag(false);
    ADrag.Hint = RS_TransfertLigneNonDeplacable;
    return;
  }
  if (OnAcceptMove && !OnAcceptMove(*this, p, q)) {
    ADrag.SetAcceptDrag(false);
    ADrag.Hint = FSkinListeDestination->Liste().NombreLignesSelectionnees() > 1
                     ? String(RS_TransfertLignesNonDeposables)
                     : String(RS_TransfertLigneNonDeposable);
    return;
  }
  ADrag.SetAcceptDrag(true);
  // Going up, say from p 3 to q 1, the mark is drawn above the target; going down, below it, which
  // is the side where the row would land.
  ADrag.OverlayLine = q < p ? TDragControlKerbel::dlpTop : TDragControlKerbel::dlpBottom;
  ADrag.HintParDefaut();
}

void TKBSkinTransfert::InfosGlisserOrigine(TDragControlKerbel& ADrag) {
  if (ADrag.Control() != &FSkinListeDestination->Liste()) {
    if (ADrag.Control() != &FSkinListeOrigine->Liste()) {
      ADrag.SetAcceptDrag(false);
      ADrag.SetLookDragAction(dlaAucun);
    }
    return;
  }
  const bool accepte = FBoutonSelectionVersOrigine->Enabled();
  ADrag.SetAcceptDrag(accepte);
  ADrag.SetLookDragAction(dlaDeplacement);
  ADrag.Hint = accepte ? String(RS_TransfertRetirerSelection) : String(RS_TransfertRetraitImpossible);
}

void TKBSkinTransfert::Deposer(bool AOrigine, TDropTargetInfo ACible, const TListCoord& AOrigineDrag,
                               const TListCoord& ACibleDrag) {
  // The origin list deals with transfers both ways, as receiver or as source of the drag, which
  // leaves just reordering to the destination's branch below.
  if (AOrigine) {
    if (ACible == dtiReceiveDrop)
      SelectionVersOrigine();
    else if (ACible == dtiOuterDrop)
      SelectionVersDestination();
    return;
  }
  // Both values include the fixed rows, which cancel out in the difference: from Y 4 to Y 2 the
  // offset is -2. With one fixed row, a target of 0 is the title and is ignored.
  if (ACible == dtiExchangePos && ACibleDrag.Y > 0 && ACibleDrag.Y != AOrigineDrag.Y)
    DeplacerSelection(ACibleDrag.Y - AOrigineDrag.Y);
}

// ---------------------------------------------------------------------------
// Layout

void TKBSkinTransfert::DoPostResize() {
  TKBSkinPanel::DoPostResize();
  Disposer();
}

void TKBSkinTransfert::Disposer() {
  // This button is created last, so once it exists the other controls used below do too; a layout
  // request during construction returns here.
  if (!FBoutonToutVersOrigine) return;
  const std::vector<TKBButton*> boutons{FBoutonSelectionVersDestination, FBoutonSelectionVersOrigine,
                                        FBoutonToutVersDestination, FBoutonToutVersOrigine};
  int32_t b = 0;
  for (const TKBButton* bouton : boutons) b = std::max(b, bouton->Width());
  const int32_t w = ClientWidth();
  const int32_t h = ClientHeight();
  const int32_t moitie = (w - b) / 2;
  FSkinListeOrigine->SetBounds(0, 0, moitie, h);
  FPanelBoutons->SetBounds(moitie, 0, b, h);
  // The odd pixel goes to the destination: with w 314 and b 101, moitie is 106, and the widths
  // 106, 101 and 107 add up to 314.
  FSkinListeDestination->SetBounds(b + moitie, 0, moitie + (w - b) % 2, h);
  int32_t total = 0;
  for (const TKBButton* bouton : boutons) total += bouton->Height();
  total += kEcartBoutons * static_cast<int32_t>(boutons.size() - 1);
  int32_t y = (h - total) / 2;
  for (TKBButton* bouton : boutons) {
    bouton->SetBounds(0, y, b, bouton->Height());
    y += bouton->Height() + kEcartBoutons;
  }
  AjusterColonnes();
}

void TKBSkinTransfert::AjusterColonnes() {
  if (FSurAjusterColonnes) {
    FSurAjusterColonnes(*this);
    return;
  }
  for (TKBSkinListe* liste : {FSkinListeOrigine, FSkinListeDestination}) {
    liste->SetScrollBars(ssVertical);
    TKerbelListe& grille = liste->Liste();
    const int32_t n = grille.NombreColonnes();
    if (n <= 0) continue;
    const int32_t disponible = std::max(0, liste->Width() - liste->LargeurHorsCellules());
    for (int32_t c = 1; c <= n; ++c) {
      TAbstractInfoColonne* colonne = grille.GetInfoColonne(c);
      if (!colonne) continue;
      // The last column takes the remainder of the division: 200 pixels over 3 columns give 66, 66
      // and 68, so no strip is left unused.
      colonne->Largeur = disponible / n + (c == n ? disponible % n : 0);
    }
    grille.AppliquerColonnes();
  }
}

}  // namespace orv
