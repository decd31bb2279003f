/*
 * Holds menus as trees of items and tells the installed presenter when what they show changes.
 * Most changes go through setters that first compare with the current value, then climb from the
 * item to the top of its tree, where the link to the menu sits, and from the menu to the
 * presenter; an item in no menu changes silently. A bound action feeds its state through those
 * same setters. Parent links, sub-item lists and merge links are each kept in pairs, so items and
 * menus may be freed in different orders: each destructor first unhooks itself from whatever still
 * points to it. The merged bar is not stored but worked out at each request.
 */
#include "platform/vcl/Menus.h"

#include <algorithm>

#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

IPresentateurMenus* gPresentateurMenus = nullptr;

}  // namespace

// Only the pointer is stored: menus that already exist are not announced to a new presenter, which
// hears of one at its next change, popup or Handle call.
void DefinirPresentateurMenus(IPresentateurMenus* APresentateur) { gPresentateurMenus = APresentateur; }

IPresentateurMenus* PresentateurMenus() { return gPresentateurMenus; }

bool MenuOuvert() { return gPresentateurMenus && gPresentateurMenus->MenuOuvert(); }

void FermerMenus() {
  if (gPresentateurMenus) gPresentateurMenus->FermerMenus();
}

namespace {

// The French names of the keys a menu writes out; letters and digits are
// their own character.
struct NomTouche {
  uint8_t Code;
  const char16_t* Nom;
};
constexpr NomTouche kNomsTouches[] = {
    {0x08, u"Retour arrière"}, {0x09, u"Tab"},     {0x0D, u"Entrée"}, {0x1B, u"Échap"}, {0x20, u"Espace"},
    {0x21, u"Pg préc"},        {0x22, u"Pg suiv"}, {0x23, u"Fin"},    {0x24, u"Début"}, {0x25, u"Gauche"},
    {0x26, u"Haut"},           {0x27, u"Droite"},  {0x28, u"Bas"},    {0x2D, u"Inser"}, {0x2E, u"Suppr"},
    {0x6A, u"Num *"},          {0x6B, u"Num +"},   {0x6D, u"Num -"},  {0x6E, u"Num ,"}, {0x6F, u"Num /"},
};

// Function keys count from 0x70, so 0x74 gives "F5" and 0x87 gives "F24"; 0x60 to 0x69 give "Num
// 0" to "Num 9". An empty result means the key has no name, which ShortCutToText relies on.
String NomDeTouche(uint8_t ACode) {
  if ((ACode >= '0' && ACode <= '9') || (ACode >= 'A' && ACode <= 'Z')) return String(1, char16_t(ACode));
  if (ACode >= 0x60 && ACode <= 0x69) return u"Num " + String(1, char16_t(u'0' + (ACode - 0x60)));
  if (ACode >= 0x70 && ACode <= 0x87) return u"F" + IntToStr(ACode - 0x70 + 1);
  for (const NomTouche& t : kNomsTouches)
    if (t.Code == ACode) return t.Nom;
  return {};
}

}  // namespace

String ShortCutToText(TShortCut AShortCut) {
  String touche = NomDeTouche(static_cast<uint8_t>(AShortCut & 0xFF));
  // Tested before the modifiers are written, so a nameless key never leaves a dangling "Ctrl+".
  // With every modifier, F5 reads "Maj+Ctrl+Alt+F5".
  if (touche.empty()) return {};
  String texte;
  if (AShortCut & scShift) texte += u"Maj+";
  if (AShortCut & scCtrl) texte += u"Ctrl+";
  if (AShortCut & scAlt) texte += u"Alt+";
  return texte + touche;
}

String StripHotkey(StringView ACaption) {
  String resultat;
  resultat.reserve(ACaption.size());
  for (size_t i = 0; i < ACaption.size(); ++i) {
    // "&" marks the next character; "&&" is a shown "&".
    if (ACaption[i] == u'&') {
      // Stepping over the mark copies the next character whatever it is, so "A&&B" gives "A&B". A
      // lone "&" at the end is dropped, and the break keeps the copy below from reading past the
      // caption.
      if (++i == ACaption.size()) break;
    }
    resultat += ACaption[i];
  }
  return resultat;
}

// --- TMenuItem ---

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  // The token expires first, so that copies of the action's OnClick held elsewhere do nothing from
  // here on. The action and the parent are left next, before the sub-items go. Owned components
  // are then freed, and those that are sub-items take themselves out of FItems, so Clear deletes
  // only what remains and nothing twice.
  FJetonVie.reset();
  if (FAction) FAction->RetirerClient(*this);
  FAction = nullptr;
  if (FParent) FParent->Remove(*this);
  DestroyComponents();
  Clear();
}

void TMenuItem::Modifie() const {
  if (TMenu* menu = GetParentMenu()) menu->Modifie();
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* haut = this;
  while (haut->FParent) haut = haut->FParent;
  return haut->FMenu;
}

void TMenuItem::SetCaption(StringView ACaption) {
  if (FCaption == ACaption) return;
  FCaption = String(ACaption);
  Modifie();
}

void TMenuItem::SetChecked(bool AChecked) {
  if (FChecked == AChecked) return;
  FChecked = AChecked;
  if (FChecked && FRadioItem) DecocherVoisins();
  Modifie();
}

void TMenuItem::SetRadioItem(bool ARadioItem) {
  if (FRadioItem == ARadioItem) return;
  FRadioItem = ARadioItem;
  if (FChecked && FRadioItem) DecocherVoisins();
  Modifie();
}

// Among siblings of one group at most one radio item stays checked, and the latest to claim the
// place wins. SetChecked, SetRadioItem, SetGroupIndex and Insert all call this, since each can
// bring a second checked item into a group. The calls to SetChecked(false) do not come back here,
// as only checking an item does.
void TMenuItem::DecocherVoisins() {
  if (!FParent) return;
  for (TMenuItem* voisin : FParent->FItems)
    if (voisin != this && voisin->FRadioItem && voisin->FGroupIndex == FGroupIndex) voisin->SetChecked(false);
}

void TMenuItem::SetEnabled(bool AEnabled) {
  if (FEnabled == AEnabled) return;
  FEnabled = AEnabled;
  Modifie();
}

void TMenuItem::SetVisible(bool AVisible) {
  if (FVisible == AVisible) return;
  FVisible = AVisible;
  Modifie();
}

void TMenuItem::SetDefault(bool ADefault) {
  if (FDefault == ADefault) return;
  // The siblings' flags are cleared directly rather than by their setter, so the presenter is told
  // once, by the Modifie below.
  if (ADefault && FParent)
    for (TMenuItem* voisin : FParent->FItems) voisin->FDefault = false;
  FDefault = ADefault;
  Modifie();
}

void TMenuItem::SetGroupIndex(uint8_t AGroupIndex) {
  if (FGroupIndex == AGroupIndex) return;
  FGroupIndex = AGroupIndex;
  if (FChecked && FRadioItem) DecocherVoisins();
  Modifie();
}

void TMenuItem::SetImageIndex(int AImageIndex) {
  if (FImageIndex == AImageIndex) return;
  FImageIndex = AImageIndex;
  Modifie();
}

void TMenuItem::SetHint(StringView AHint) { FHint = String(AHint); }

void TMenuItem::SetShortCut(TShortCut AShortCut) {
  if (FShortCut == AShortCut) return;
  FShortCut = AShortCut;
  Modifie();
}

void TMenuItem::SetBreak(TMenuBreak ABreak) {
  if (FBreak == ABreak) return;
  FBreak = ABreak;
  Modifie();
}

void TMenuItem::SetAutoHotkeys(TMenuItemAutoFlag AFlag) {
  if (FAutoHotkeys == AFlag) return;
  FAutoHotkeys = AFlag;
  Modifie();
}

void TMenuItem::SetSubMenuImages(TCustomImageList* AImages) {
  if (FSubMenuImages == AImages) return;
  FSubMenuImages = AImages;
  Modifie();
}

void TMenuItem::SetAction(TBasicAction* AAction) {
  if (FAction == AAction) return;
  if (FAction) FAction->RetirerClient(*this);
  FAction = AAction;
  // Unbinding leaves the caption, states and OnClick as they were; the handler installed by an
  // earlier binding then finds no action and does nothing.
  if (!FAction) return;
  FAction->AjouterClient(*this);
  // Newly bound, the item takes the action's image index whatever it showed.
  FImageIndexAction = FImageIndex;
  // A copy of the handler given to another item runs this item's action while
  // this item lives, and nothing afterwards.
  OnClick = [this, vivant = std::weak_ptr<bool>(FJetonVie)](TComponent&) {
    if (!vivant.expired() && FAction) FAction->Execute();
  };
  // Takes the action's present state at once instead of waiting for its next change.
  ActionModifiee(*FAction);
}

void TMenuItem::ActionModifiee(TBasicAction& AAction) {
  auto* action = dynamic_cast<TCustomAction*>(&AAction);
  // An action that is not a TCustomAction has none of these properties to give, so the item keeps
  // its own.
  if (!action) return;
  SetCaption(action->Caption());
  SetEnabled(action->Enabled());
  SetVisible(action->Visible());
  SetChecked(action->Checked());
  SetHint(action->Hint());
  // Say the action last gave 3 and now gives 5: an item still showing 3 moves to 5, while one
  // remapped to 12 stays at 12. The index given is remembered in both cases, so the next
  // comparison is against 5.
  if (FImageIndex == FImageIndexAction) SetImageIndex(action->ImageIndex());
  FImageIndexAction = action->ImageIndex();
  SetShortCut(action->ShortCut());
}

void TMenuItem::ActionLiberee(TBasicAction& AAction) {
  if (FAction == &AAction) FAction = nullptr;
}

void TMenuItem::InitiateAction() {
  if (FAction) FAction->Update();
}

void TMenuItem::Click() {
  if (!OnClick) return;
  // Runs a copy, because the handler may free the item or replace OnClick, which would destroy the
  // function while it is running.
  TNotifyEvent gestionnaire = OnClick;
  gestionnaire(*this);
}

TMenuItem* TMenuItem::Items(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EMenuError(RS_MenuIndexHorsLimites);
  return FItems[static_cast<size_t>(AIndex)];
}

// Refuses an item that already has a parent, the top item of a menu, and this item or one of its
// ancestors. The last would close a loop in the parent links, and GetParentMenu would then climb
// forever.
void TMenuItem::VerifierInsertion(const TMenuItem& AItem) const {
  if (AItem.FParent || AItem.FMenu) throw EMenuError(RS_MenuDejaPlace);
  for (const TMenuItem* haut = this; haut; haut = haut->FParent)
    if (haut == &AItem) throw EMenuError(RS_MenuSousLuiMeme);
}

void TMenuItem::Add(TMenuItem& AItem) { Insert(Count(), AItem); }

TMenuItem& TMenuItem::Add(std::unique_ptr<TMenuItem> AItem) {
  // If the insertion raises, the unique_ptr still owns the item and frees it; ownership is given
  // up only once the item is in place.
  Add(*AItem);
  // From here the menu frees it.
  return *AItem.release();
}

void TMenuItem::Insert(int AIndex, TMenuItem& AItem) {
  // An index equal to Count() is allowed and appends.
  if (AIndex < 0 || AIndex > Count()) throw EMenuError(RS_MenuIndexHorsLimites);
  VerifierInsertion(AItem);
  FItems.insert(FItems.begin() + AIndex, &AItem);
  AItem.FParent = this;
  // Must follow the two links above, since the siblings are found through FParent.
  if (AItem.FChecked && AItem.FRadioItem) AItem.DecocherVoisins();
  Modifie();
}

void TMenuItem::Delete(int AIndex) {
  // Items checks the range and raises before anything is changed.
  TMenuItem* element = Items(AIndex);
  FItems.erase(FItems.begin() + AIndex);
  // Without a parent the item can be placed again, and its destructor does not try to leave this
  // one.
  element->FParent = nullptr;
  // A menu that goes tells its presenter once, not once an item.
  if (!ComponentState().Contient(csDestroying)) Modifie();
}

void TMenuItem::Remove(TMenuItem& AItem) {
  const int index = IndexOf(&AItem);
  if (index < 0) throw EMenuError(RS_MenuElementAbsent);
  Delete(index);
}

// The list is read afresh after each deletion, because an item's destructor also frees the
// components it owns, and siblings may be among them.
void TMenuItem::Clear() {
  // Each item leaves this one as it goes.
  while (!FItems.empty()) delete FItems.back();
}

int TMenuItem::IndexOf(const TMenuItem* AItem) const {
  auto it = std::find(FItems.begin(), FItems.end(), AItem);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// Looks at direct sub-items only, hidden ones included, and answers the first match: "fichier"
// finds "&Fichier".
TMenuItem* TMenuItem::Find(StringView ACaption) const {
  const String cherche = MinusculesLocale(StripHotkey(ACaption));
  for (TMenuItem* element : FItems)
    if (MinusculesLocale(StripHotkey(element->FCaption)) == cherche) return element;
  return nullptr;
}

int TMenuItem::InsertNewLineAfter(TMenuItem& AItem) {
  const int index = IndexOf(&AItem);
  if (index < 0) throw EMenuError(RS_MenuElementAbsent);
  const int place = index + 1;
  if (place < Count() && FItems[static_cast<size_t>(place)]->IsLine()) {
    FItems[static_cast<size_t>(place)]->SetVisible(true);
    return place;
  }
  // When this item has no owner it owns the line itself, so the line is still freed with it.
  auto& ligne = Creer<TMenuItem>(Owner() ? *Owner() : static_cast<TComponent&>(*this));
  // Set while the line is in no menu, so the presenter hears only of the insertion.
  ligne.SetCaption(u"-");
  Insert(place, ligne);
  return place;
}

// When a line is inserted it takes AItem's index and AItem moves up by one: for an item at 2, the
// answer is 2 and the item is then at 3.
int TMenuItem::InsertNewLineBefore(TMenuItem& AItem) {
  const int index = IndexOf(&AItem);
  if (index < 0) throw EMenuError(RS_MenuElementAbsent);
  if (index > 0 && FItems[static_cast<size_t>(index - 1)]->IsLine()) {
    FItems[static_cast<size_t>(index - 1)]->SetVisible(true);
    return index - 1;
  }
  auto& ligne = Creer<TMenuItem>(Owner() ? *Owner() : static_cast<TComponent&>(*this));
  ligne.SetCaption(u"-");
  Insert(index, ligne);
  return index;
}

// The nearest explicit setting wins, starting with the item itself; maParent passes the question
// upwards, and a chain of nothing else counts as automatic.
bool TMenuItem::ReductionAutomatique() const {
  for (const TMenuItem* element = this; element; element = element->FParent) {
    if (element->FAutoLineReduction == maAutomatic) return true;
    if (element->FAutoLineReduction == maManual) return false;
  }
  return true;
}

void TMenuItem::RethinkLines() {
  if (!ReductionAutomatique()) return;
  // A line shows only between two visible items, and one line at most there:
  // the first line after a visible item waits for the next visible item.
  bool elementAvant = false;
  TMenuItem* ligneEnAttente = nullptr;
  // Walks a copy, since SetVisible reaches the presenter and a change to FItems from there would
  // invalidate the loop. For line, A, line, line, hidden B, C, line, only the second line stays:
  // the first has nothing before it, the third follows a waiting line, and the last is still
  // waiting at the end.
  for (TMenuItem* element : std::vector<TMenuItem*>(FItems)) {
    if (element->IsLine()) {
      if (elementAvant && !ligneEnAttente)
        ligneEnAttente = element;
      else
        element->SetVisible(false);
    } else if (element->FVisible) {
      if (ligneEnAttente) ligneEnAttente->SetVisible(true);
      ligneEnAttente = nullptr;
      elementAvant = true;
    }
  }
  if (ligneEnAttente) ligneEnAttente->SetVisible(false);
}

// --- TMenu ---

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {
  // This link is where the climb from any item below ends; it also makes VerifierInsertion refuse
  // to place the top item under another.
  FItems->FMenu = this;
}

TMenu::~TMenu() {
  FJetonVie.reset();
  // The presenter is told while the items still exist, before any of them is freed.
  if (gPresentateurMenus) gPresentateurMenus->MenuLibere(*this);
  // The items' last changes reach no menu.
  FItems->FMenu = nullptr;
  DestroyComponents();
  FItems.reset();
}

void TMenu::SetImages(TCustomImageList* AImages) {
  if (FImages == AImages) return;
  FImages = AImages;
  Modifie();
}

void TMenu::SetAutoHotkeys(TMenuItemAutoFlag AFlag) {
  if (FAutoHotkeys == AFlag) return;
  FAutoHotkeys = AFlag;
  Modifie();
}

void TMenu::SetOwnerDraw(bool AOwnerDraw) {
  if (FOwnerDraw == AOwnerDraw) return;
  FOwnerDraw = AOwnerDraw;
  Modifie();
}

uintptr_t TMenu::Handle() { return gPresentateurMenus ? gPresentateurMenus->Handle(*this) : 0; }

void TMenu::Modifie() {
  if (gPresentateurMenus) gPresentateurMenus->MenuModifie(*this);
}

// --- TMainMenu ---

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

TMainMenu::~TMainMenu() {
  // Clears the link on both sides, so the other bar keeps no pointer to this menu. The
  // Merge(nullptr) after it does the same for the menu merged here, and returns at once when there
  // is none.
  if (FMergedInto) FMergedInto->Unmerge(this);
  Merge(nullptr);
}

void TMainMenu::Merge(TMainMenu* AMenu) {
  if (AMenu == this || AMenu == FMerged) return;
  if (FMerged) FMerged->FMergedInto = nullptr;
  FMerged = nullptr;
  if (AMenu) {
    // Must come before the new links are set: leaving the other bar resets AMenu's FMergedInto to
    // null.
    if (AMenu->FMergedInto) AMenu->FMergedInto->Unmerge(AMenu);
    FMerged = AMenu;
    AMenu->FMergedInto = this;
  }
  // Calls the base version, so a bar this menu is merged into is not told. ElementsBarre looks one
  // level deep, so that bar shows the same items as before.
  TMenu::Modifie();
}

void TMainMenu::Unmerge(TMainMenu* AMenu) {
  if (AMenu && AMenu == FMerged) Merge(nullptr);
}

void TMainMenu::Modifie() {
  TMenu::Modifie();
  // What the merged menu shows, the bar shows too.
  if (FMergedInto) FMergedInto->TMenu::Modifie();
}

// With A(0), B(1), C(2) in the bar and X(1), Y(3) merged, the result is A, X, C, Y: X wins the tie
// at 1 and B is passed over. An item with a lower index than the one before it goes along with
// that one, shown or passed over.
std::vector<TMenuItem*> TMainMenu::ElementsBarre() const {
  const std::vector<TMenuItem*>& propres = Items().FItems;
  if (!FMerged) return propres;
  const std::vector<TMenuItem*>& fusionnes = FMerged->Items().FItems;
  // Both lists are walked in order of group index; at each step the smaller
  // group index goes first, and a group of the merged menu stands for the
  // bar's items of that group.
  std::vector<TMenuItem*> resultat;
  size_t i = 0;
  size_t j = 0;
  while (i < fusionnes.size() || j < propres.size()) {
    // 0x100 is above the largest uint8_t, so a list that is used up loses to whatever the other
    // still holds.
    const unsigned groupeFusionne = i < fusionnes.size() ? fusionnes[i]->FGroupIndex : 0x100u;
    const unsigned groupePropre = j < propres.size() ? propres[j]->FGroupIndex : 0x100u;
    const bool duFusionne = groupeFusionne <= groupePropre;
    const unsigned groupe = duFusionne ? groupeFusionne : groupePropre;
    const std::vector<TMenuItem*>& source = duFusionne ? fusionnes : propres;
    size_t& k = duFusionne ? i : j;
    while (k < source.size() && source[k]->FGroupIndex <= groupe) resultat.push_back(source[k++]);
    while (i < fusionnes.size() && fusionnes[i]->FGroupIndex <= groupe) ++i;
    while (j < propres.size() && propres[j]->FGroupIndex <= groupe) ++j;
  }
  return resultat;
}

// --- TPopupMenu ---

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) { PopupList().Add(*this); }

TPopupMenu::~TPopupMenu() { PopupList().Remove(*this); }

void TPopupMenu::Popup(int AX, int AY) {
  IPresentateurMenus* presentateur = gPresentateurMenus;
  if (!presentateur) return;
  // Stored before OnPopup runs, so the handler can read it.
  FPopupPoint = TPoint{AX, AY};
  const std::weak_ptr<const bool> vivant = JetonVie();
  if (OnPopup) {
    // A copy, as in Click: freeing the menu would destroy the running function with it.
    TNotifyEvent gestionnaire = OnPopup;
    gestionnaire(*this);
    // The handler may free its menu.
    if (vivant.expired()) return;
  }
  presentateur->Popup(*this, AX, AY);
}

// --- TPopupList ---

void TPopupList::Add(TPopupMenu& AMenu) {
  if (std::find(FMenus.begin(), FMenus.end(), &AMenu) == FMenus.end()) FMenus.push_back(&AMenu);
}

void TPopupList::Remove(TPopupMenu& AMenu) { std::erase(FMenus, &AMenu); }

TPopupList& PopupList() {
  // Made at first use, inside the first popup menu's constructor if nothing asked earlier, so it
  // also serves menus with static lifetime and outlives them.
  static TPopupList liste;
  return liste;
}

}  // namespace orv
