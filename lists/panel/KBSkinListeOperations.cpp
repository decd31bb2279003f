// What owners of a list panel call to drive its selection, its rows and its
// built-in buttons; the grid's mouse and keys relayed to the panel's events;
// the list's keyboard shortcuts and context menu; the copy of the list; the
// columns fitted to the panel's width.
#include <algorithm>

#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/MetriquesSysteme.h"

namespace orv {

namespace {

// Calls on the panel go to the grid FListe, and several then run MettreAJourBoutons, which works
// out the arrow and search buttons from the grid's rows and selection. Mouse and key events travel
// the other way, from the grid to the panel's own handlers, with the panel as sender. Column
// fitting has two stages: CalculerPoidsColonnes stores one measured width per column in
// FPoidsColonnes, and RepartirLargeurColonnes shares the available width in proportion to them.
inline constexpr char16_t RS_CopieListePressePapiers[] = u"La liste a été copiée dans le presse-papiers";

}  // namespace

// --- Forwarding ---

void TKBCustomSkinListe::DeselectionnerLigne(int32_t ALigne) {
  // The grid takes an unsigned row, so zero and negative numbers stop here; a cast of -1 would
  // give 4294967295.
  if (ALigne > 0) FListe->DeselectionnerLigne(static_cast<uint32_t>(ALigne));
}

void TKBCustomSkinListe::DeselectionnerTout() {
  FListe->DeselectionnerTout();
  MettreAJourBoutons();
}

void TKBCustomSkinListe::DefinirNombreLignes(int32_t ANombre, int32_t AMode, int32_t ALigneHaut) {
  // The button refresh has to follow, because it reads the row count that this call sets.
  FListe->DefinirNombreLignes(ANombre, AMode, ALigneHaut);
  MettreAJourBoutons();
}

void TKBCustomSkinListe::SetNombreLignesDonnees(int32_t ANombre, int32_t AMode) {
  FListe->SetNombreLignesDonnees(ANombre, AMode != 0);
  MettreAJourBoutons();
}

// --- Built-in buttons ---

TKBSkinListeBoutonImage& TKBCustomSkinListe::AjouterBoutonImage(bool AVertical, int32_t APosition) {
  // The cast gives the conditional the common base of the two bars as its type.
  TKBAscenseurListe& barre = AVertical ? static_cast<TKBAscenseurListe&>(*FAscenseurV) : *FAscenseurH;
  auto* bouton = new TKBSkinListeBoutonImage(this, *FListe, true);
  bouton->SetParent(&barre);
  bouton->SetTabStop(false);
  std::vector<TKBFlatBoutonImage*>& boutons = barre.Boutons();
  // A position outside the list appends: with three buttons, -1 and 3 both add at the end, while 1
  // inserts between the first and the second.
  if (APosition < 0 || APosition >= static_cast<int32_t>(boutons.size()))
    boutons.push_back(bouton);
  else
    boutons.insert(boutons.begin() + APosition, bouton);
  barre.DisposerControles();
  return *bouton;
}

// The result says whether a handler exists, not what it decided: true makes MettreAJourBoutons
// keep both flags as the handler left them and skip its own rule.
bool TKBCustomSkinListe::DoUpdateEtatBoutonsFleches(bool& ABasEnabled, bool& AHautEnabled) {
  if (!SurUpdateEtatBoutonsFleches) return false;
  SurUpdateEtatBoutonsFleches(*this, ABasEnabled, AHautEnabled);
  return true;
}

void TKBCustomSkinListe::MettreAJourBoutons() {
  NoterMiseAJour("MettreAJourBoutons");
  if (!FListe || !FAscenseurV) return;
  // While the incremental search holds the buttons, their states wait for its end.
  if (FAscenseurV->BoutonsSauves()) return;
  // The display index has the first say on whether there are rows; the grid's count less its fixed
  // rows serves only when there is no index.
  IInterfaceurListe* interfaceur = FListe->InterfaceurListe();
  IIndexAffichageListe* index = interfaceur ? interfaceur->GetIndexAffichage() : nullptr;
  const bool avecLignes = index ? index->NombreLignes() > 0 : FListe->RowCount() - FListe->FixedRows() > 0;
  // Both arrows stay disabled when the up arrow is not shown, or when no handler answers and the
  // selection is not exactly one row.
  bool bas = false, haut = false;
  if (GetAvecBouton(bFlecheHaut) && !DoUpdateEtatBoutonsFleches(bas, haut) &&
      FListe->NombreLignesSelectionnees() == 1) {
    const int32_t ligne = static_cast<int32_t>(FListe->LigneSelectionnee(1));
    const int32_t creation = FListe->ZiZOptions().Contient(AvecCreation) ? 1 : 0;
    // With one fixed row, row 1 gives 1 < 1 and cannot go up, while row 2 can. AvecCreation adds
    // one, so row 1 then gives 1 < 2 and can go up too.
    haut = avecLignes && std::max(1, FListe->FixedRows()) < ligne + creation;
    // With 11 grid rows of which one is fixed, rows 1 to 9 can go down and row 10 cannot.
    bas = ligne < FListe->RowCount() - FListe->FixedRows();
  }
  if (TKBSkinListeBoutonImage* bouton = FAscenseurV->BoutonInterneExistant(bFlecheHaut)) bouton->SetEnabled(haut);
  if (TKBSkinListeBoutonImage* bouton = FAscenseurV->BoutonInterneExistant(bFlecheBas)) bouton->SetEnabled(bas);
  if (GetAvecBouton(bRecherche)) FAscenseurV->BoutonInterne(bRecherche).SetEnabled(avecLignes);
}

// --- The grid's input relayed ---

void TKBCustomSkinListe::AvantAppuiSouris(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY) {
  // The grid has made goCellSelect follow the cell's selection kind already.
  if (OnBeforeMouseDown) OnBeforeMouseDown(*this, AButton, AShift, AX, AY);
}

void TKBCustomSkinListe::AppuiSouris(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY) {
  if (OnMouseDown) OnMouseDown(*this, AButton, AShift, AX, AY);
}

void TKBCustomSkinListe::DeplacementSouris(TShiftState AShift, int32_t AX, int32_t AY) {
  if (OnMouseMove) OnMouseMove(*this, AShift, AX, AY);
}

void TKBCustomSkinListe::RelacheSouris(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY) {
  if (OnMouseUp) OnMouseUp(*this, AButton, AShift, AX, AY);
}

void TKBCustomSkinListe::SourisEntree() {
  if (OnMouseEnter) OnMouseEnter(*this);
}

void TKBCustomSkinListe::SourisSortie() {
  if (OnMouseLeave) OnMouseLeave(*this);
}

// The owner's handler runs first and, as in VCL key events, may change the key; one that sets it
// to zero keeps Escape from closing the search.
void TKBCustomSkinListe::RelaisToucheGrille(Word& AKey, TShiftState AShift) {
  if (OnKeyDown) OnKeyDown(*this, AKey, AShift);
  // Ctrl alone outlines the cell under the mouse: the grid does it after this relay.
  // Escape closes the search and gives back the selection there was at its opening.
  if (AKey == VK_ESCAPE && RechercheIncrementaleAffichee()) FermerRecherche(true);
}

void TKBCustomSkinListe::RaccourcisClavier(Word AKey, TShiftState AShift) {
  if (!AShift.Contient(ssCtrl)) return;
  const char16_t k = AKey >= u'a' && AKey <= u'z' ? static_cast<char16_t>(AKey - u'a' + u'A') : AKey;
  if (k == u'A') {
    if (FModeTableur) SelectionnerTout();
  } else if (k == u'C') {
    // Ctrl+C asks for the selection alone, Ctrl+Shift+C for the whole list.
    CopierListe(!AShift.Contient(ssShift));
  } else if (k == u'F') {
    // The shortcut opens the search only where its button could: an absent, hidden or disabled
    // button blocks it, as does a search already open.
    const TKBSkinListeBoutonImage* recherche = FAscenseurV->BoutonInterneExistant(bRecherche);
    if (recherche && recherche->Visible() && recherche->Enabled() && !RechercheIncrementaleAffichee())
      OuvrirRechercheIncrementale();
  }
  // Zoom keys are held back while a cell is being edited; the letter shortcuts above have already
  // been handled by then.
  if (FListe->EditionEnCours()) return;
  switch (AKey) {
    case u'0':
    case VK_NUMPAD0: FListe->ReinitialiserZoom(true); break;
    case VK_ADD: FListe->Zoomer(1); break;
    case VK_SUBTRACT: FListe->Zoomer(-1); break;
    default: break;
  }
}

bool TKBCustomSkinListe::DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) {
  return FListe->MoletteDuPanneau(AShift, ADelta, AMousePos);
}

void TKBCustomSkinListe::DoContextPopup(TPoint AMousePos, bool& AHandled) {
  TPopupMenu* menu = PopupMenu();
  if (AHandled || !menu || ComponentState().Contient(csDesigning)) {
    TKBCustomSkinPanel::DoContextPopup(AMousePos, AHandled);
    return;
  }
  // The VCL passes (-1, -1) for a menu asked from the keyboard. It must reach the grid
  // unconverted, since ClientToScreen would turn it into an ordinary point.
  const bool clavier = AMousePos.X == -1 && AMousePos.Y == -1;
  FListe->AfficherMenuContextuel(clavier ? AMousePos : ClientToScreen(AMousePos), menu);
  AHandled = true;
}

// --- The copy ---

void TKBCustomSkinListe::CopierListe(bool ASelectionSeule) {
  // A visible and enabled export button selects the grid's own extraction. Otherwise the
  // multi-list manager supplies the text and ASelectionSeule plays no part; with neither, nothing
  // is copied.
  const TKBSkinListeBoutonImage* exporter = FAscenseurV->BoutonInterneExistant(bExport);
  if (exporter && exporter->Visible() && exporter->Enabled()) {
    FListe->ExtraireLignesTexte(u'\t', true, -1, ASelectionSeule, true);
  } else if (FGestionExportCSVMultiListes) {
    FListe->CopierTexteDansPressePapier(FGestionExportCSVMultiListes->TexteListes(u'\t'), RS_CopieListePressePapiers);
  }
}

// --- Column widths ---

int32_t TKBCustomSkinListe::CalculerPoidsColonnes() {
  FListe->AppliquerPoliceCellule();
  FPoidsColonnes.assign(static_cast<size_t>(std::max(0, FListe->ColCount())), 0);
  int32_t somme = 0;
  for (int32_t i = 0; i < FListe->ColCount(); ++i) {
    FPoidsColonnes[static_cast<size_t>(i)] = FListe->AjusterLargeurColonne(i, false);
    somme += FPoidsColonnes[static_cast<size_t>(i)];
  }
  // The result never falls below two scroll thumbs plus the space beside the horizontal scroll
  // bar, so that bar keeps some room even when the columns are narrow.
  const int32_t minimum =
      2 * GetSystemMetricsForDpi(SM_CXHTHUMB, DpiControle()) + FAscenseurH->ScrollBar().Left() + FLargeurAscenseurV;
  return std::max(LargeurHorsCellules() + somme, minimum);
}

void TKBCustomSkinListe::RepartirLargeurColonnes() {
  const int32_t nombre = FListe->ColCount();
  if (nombre <= 0) return;
  // GrilleNombreLignesChange empties the weights, so the sizes differ here and the columns are
  // measured again.
  if (static_cast<int32_t>(FPoidsColonnes.size()) != nombre) CalculerPoidsColonnes();
  // The copy lets columns be marked -1 below without losing the stored weights, and 64 bits keep
  // the weight by width products from overflowing.
  std::vector<int64_t> poids(FPoidsColonnes.begin(), FPoidsColonnes.end());
  int64_t total = 0;
  for (int64_t p : poids) total += p;
  if (total <= 0) return;
  // The flag decides whether the update is closed at the end, so an early return must not be added
  // below this line without closing it.
  const bool ouvert = DebutMiseAJourPanneau();
  const int32_t disponible = Width() - LargeurHorsCellules();
  int64_t place = disponible;
  int64_t utilise = 0;
  const auto borner = [this](int32_t ACol, int64_t ALargeur) {
    return FListe->BornerLargeurColonne(FListe->GetInfoColonneAffichee(ACol), static_cast<int32_t>(ALargeur));
  };
  const auto donner = [&](int32_t ACol, int32_t ALargeur) {
    FListe->SetLargeurColonneAffichee(ACol, ALargeur);
    utilise += ALargeur;
  };
  // A column whose minimum wins keeps it; the others share what is left.
  bool borne = false;
  std::vector<int32_t> largeurs(static_cast<size_t>(nombre), 0);
  for (int32_t i = 0; i < nombre; ++i) {
    // Weights 100, 200 and 300 over 300 pixels give 50, 100 and 150. If the first column's minimum
    // is 80 it takes 80, and the others share 220 as 88 and 132.
    const int64_t w = poids[static_cast<size_t>(i)] * place / total;
    const int32_t b = borner(i, w);
    largeurs[static_cast<size_t>(i)] = b;
    if (w < b) {
      donner(i, b);
      poids[static_cast<size_t>(i)] = -1;
      borne = true;
    }
  }
  if (!borne) {
    for (int32_t i = 0; i < nombre; ++i) donner(i, largeurs[static_cast<size_t>(i)]);
  } else {
    place -= utilise;
    total = 0;
    for (int64_t p : poids)
      if (p > 0) total += p;
    // When no column with a positive weight is left to share the space, this test also avoids a
    // division by zero.
    if (total > 0)
      for (int32_t i = 0; i < nombre; ++i)
        if (poids[static_cast<size_t>(i)] > 0) donner(i, borner(i, poids[static_cast<size_t>(i)] * place / total));
  }
  // What the truncations left goes to the first columns that take it.
  int64_t reste = disponible - utilise;
  // Three equal weights over 100 pixels get 33 each, and the first column takes the spare one if
  // its limits allow. What a column refuses passes to the next; a zero or negative remainder
  // changes nothing.
  for (int32_t i = 0; i < nombre && reste > 0; ++i) {
    const int32_t actuelle = FListe->GetLargeurColonneAffichee(i);
    const int64_t demandee = actuelle + reste;
    const int32_t prise = borner(i, demandee);
    FListe->SetLargeurColonneAffichee(i, prise);
    if (prise == demandee) break;
    reste = demandee - prise;
  }
  if (ouvert) FinMiseAJourPanneau();
}

}  // namespace orv
