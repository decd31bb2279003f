/*
 * Keeps a column of texts with its selection, its scroll position and its drawing. The string list
 * reports insertions, deletions and clearings to the control, which resizes the selection flags,
 * shifts the positions it remembers and measures the scroll bar again. Mouse, arrow and typing
 * input mostly ends in DeplacerCurseur, which applies the selection rules, brings the entry into
 * view and then raises Click. Scrolling goes through SetTopIndex, which clamps the first shown
 * entry to the last position that is useful. FSelection must hold one flag per entry, since
 * painting and selection index it by entry without a check.
 */
#include "platform/vcl/ListBox.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>

#include "platform/rtl/Casse.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/MetriquesSysteme.h"

namespace orv {

namespace {

// The toolkit's row height of a list of texts in AFont.
int HauteurLigneToolkit(const TFont& AFont) {
  // The sample text has an ascender and a descender, and the style measures it as a real row would
  // be. The result is at least 1 because callers divide by it.
  QStyleOptionViewItem option;
  option.font = PoliceQt(AFont);
  option.fontMetrics = QFontMetrics(option.font);
  option.text = QStringLiteral("Ag");
  option.features = QStyleOptionViewItem::HasDisplay;
  const QSize taille = QApplication::style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), nullptr);
  return std::max(1, taille.height());
}

// Lines a wheel notch scrolls, as the desktop's default.
constexpr int kLignesParCranMolette = 3;

}  // namespace

// The entries of a list box: a string list that tells the control of every
// entry added or removed, so that its selection follows the entries.
class TCustomListBox::Entrees : public TStringList {
public:
  explicit Entrees(TCustomListBox& ABoite) : FBoite(ABoite) {}

  // The entry leaves the list first: EntreeSupprimee reads Count when it measures the scroll bar
  // and must see the new value.
  void Delete(int AIndex) override {
    TStringList::Delete(AIndex);
    FBoite.EntreeSupprimee(AIndex);
  }
  void Clear() override {
    TStringList::Clear();
    FBoite.EntreesVidees();
  }

protected:
  // Between the two calls the list is one entry longer than FSelection; EntreeInseree brings them
  // level again.
  void InsertItem(int AIndex, StringView AS, void* AObject) override {
    TStringList::InsertItem(AIndex, AS, AObject);
    FBoite.EntreeInseree(AIndex);
  }
  // While the counts differ, an insertion or removal is under way and its own hook does the
  // refresh. With equal counts no hook would drop the measured heights, so that is done here.
  void Changed() override {
    TStringList::Changed();
    // A sort or a new text: the same count, other entries.
    if (static_cast<int>(FBoite.FSelection.size()) == Count()) {
      FBoite.FHauteurs.clear();
      FBoite.Invalidate();
    }
  }

private:
  TCustomListBox& FBoite;
};

TCustomListBox::TCustomListBox(TComponent* AOwner) : TCustomControl(AOwner), FItems(std::make_unique<Entrees>(*this)) {
  // The entry is chosen on the press (OnClick then), as the platform's
  // lists do: no second click on the release.
  TControlStyle style = ControlStyle();
  style.Exclure(csClickEvents);
  SetControlStyle(style);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
  auto& barre = Creer<TScrollBar>(*this);
  barre.SetKind(sbVertical);
  barre.SetTabStop(false);
  barre.SetVisible(false);
  // SetTopIndex may clamp the requested position; the accepted one is written back so that the
  // thumb agrees with the list.
  barre.OnScroll = [this](TComponent&, TScrollCode, int& APosition) {
    SetTopIndex(APosition);
    APosition = FTopIndex;
  };
  barre.SetParent(this);
  // Until this line FBarre is null, and ActualiserDefilement returns at once if a resize reaches
  // it early.
  FBarre = &barre;
  SetBounds(0, 0, 121, 97);
}

// The scroll bar is destroyed here, while the entries and the other members its handler uses still
// exist.
TCustomListBox::~TCustomListBox() { DestroyComponents(); }

TStrings& TCustomListBox::Items() { return *FItems; }
const TStrings& TCustomListBox::Items() const { return *FItems; }

// --- Entries and selection ---

void TCustomListBox::EntreeInseree(int AIndex) {
  // A new entry starts unselected, and the flags after it move along with their entries.
  FSelection.insert(FSelection.begin() + AIndex, 0);
  // With the current entry at 2, inserting at 1 makes it 3 and inserting at 3 leaves it at 2. A
  // value of -1 stays, as AIndex is at least 0.
  if (FItemIndex >= AIndex) ++FItemIndex;
  if (FAncre >= AIndex) ++FAncre;
  FHauteurs.clear();
  ActualiserDefilement();
  Invalidate();
  ElementsModifies();
}

void TCustomListBox::EntreeSupprimee(int AIndex) {
  FSelection.erase(FSelection.begin() + AIndex);
  // Deleting the current entry leaves none current; deleting one above it shifts the index down by
  // one.
  if (FItemIndex == AIndex)
    FItemIndex = -1;
  else if (FItemIndex > AIndex)
    --FItemIndex;
  // The anchor falls back to the entry before instead of being lost: deleting entry 3 with the
  // anchor at 3 gives 2, and deleting entry 0 with the anchor at 0 gives -1.
  if (FAncre >= AIndex) FAncre = std::max(-1, FAncre - 1);
  if (FSurvol >= static_cast<int>(FSelection.size())) FSurvol = -1;
  FHauteurs.clear();
  ActualiserDefilement();
  // Setting the same value again applies the new limit: with 10 entries, 4 of them visible and the
  // top at 6, one deletion brings the top to 5.
  SetTopIndex(FTopIndex);
  Invalidate();
  ElementsModifies();
}

void TCustomListBox::EntreesVidees() {
  FSelection.clear();
  FHauteurs.clear();
  FItemIndex = FAncre = FSurvol = -1;
  // Written directly rather than through SetTopIndex, so clearing the list does not call
  // DefilementListe from here.
  FTopIndex = 0;
  ActualiserDefilement();
  Invalidate();
  ElementsModifies();
}

void TCustomListBox::SetItemIndex(int AValue) {
  // An index out of range means no selection here, whereas Selected and SetSelected throw for it.
  if (AValue < -1 || AValue >= FItems->Count()) AValue = -1;
  std::fill(FSelection.begin(), FSelection.end(), 0);
  FItemIndex = FAncre = AValue;
  if (AValue >= 0) {
    FSelection[static_cast<size_t>(AValue)] = 1;
    AmenerEnVue(AValue);
  }
  Invalidate();
}

void TCustomListBox::SetMultiSelect(bool AValue) {
  if (AValue == FMultiSelect) return;
  FMultiSelect = AValue;
  // Reduces the selection to the current entry, so a list leaving multiple selection does not keep
  // several flags set.
  SetItemIndex(FItemIndex);
}

bool TCustomListBox::Selected(int AIndex) const {
  if (AIndex < 0 || AIndex >= FItems->Count()) throw EListError(Format(SListIndexError, {AIndex}));
  return FSelection[static_cast<size_t>(AIndex)] != 0;
}

void TCustomListBox::SetSelected(int AIndex, bool AValue) {
  if (AIndex < 0 || AIndex >= FItems->Count()) throw EListError(Format(SListIndexError, {AIndex}));
  // Clearing an entry that is not the current one changes nothing in this mode.
  if (!FMultiSelect) {
    // A single-selection list selects by its index.
    if (AValue)
      SetItemIndex(AIndex);
    else if (FItemIndex == AIndex)
      SetItemIndex(-1);
    return;
  }
  // Only the flag changes: the current entry and the anchor stay where they were, and the list
  // does not scroll.
  FSelection[static_cast<size_t>(AIndex)] = AValue ? 1 : 0;
  Invalidate();
}

int TCustomListBox::SelCount() const {
  if (!FMultiSelect) return -1;
  // Flags are written as 0 or 1 only, so counting the ones is enough.
  return static_cast<int>(std::count(FSelection.begin(), FSelection.end(), 1));
}

void TCustomListBox::ClearSelection() {
  if (!FMultiSelect) return SetItemIndex(-1);
  // The current entry and the anchor are kept, so the keyboard goes on from the same place.
  std::fill(FSelection.begin(), FSelection.end(), 0);
  Invalidate();
}

void TCustomListBox::SelectionnerPlage(int ADe, int AA) {
  // The bounds may come in either order: anchor 5 and target 2 select 2 to 5. Both must be valid
  // indices, and the caller redraws.
  std::fill(FSelection.begin(), FSelection.end(), 0);
  for (int i = std::min(ADe, AA); i <= std::max(ADe, AA); ++i) FSelection[static_cast<size_t>(i)] = 1;
}

void TCustomListBox::SetSorted(bool AValue) {
  if (AValue == FSorted) return;
  FSorted = AValue;
  FItems->SetSorted(AValue);
  // Flags and current index belong to positions, not texts; after a sort they could point at other
  // entries, so the selection is dropped. Turning sorting off moves nothing and keeps it.
  if (AValue) SetItemIndex(-1);
}

// --- Geometry ---

int TCustomListBox::ItemHeight() const {
  if (FItemHeight > 0) return FItemHeight;
  return HauteurLigneToolkit(Font());
}

void TCustomListBox::SetItemHeight(int AValue) {
  // A negative height is ignored; 0 returns to the toolkit's row height.
  if (AValue == FItemHeight || AValue < 0) return;
  FItemHeight = AValue;
  FHauteurs.clear();
  // The control's height is cut before the scroll bar is measured, since the bar depends on the
  // final height.
  AjusterHauteurEntiere();
  ActualiserDefilement();
  Invalidate();
}

void TCustomListBox::SetStyle(TListBoxStyle AValue) {
  if (AValue == FStyle) return;
  FStyle = AValue;
  FHauteurs.clear();
  ActualiserDefilement();
  Invalidate();
}

void TCustomListBox::SetIntegralHeight(bool AValue) {
  if (AValue == FIntegralHeight) return;
  FIntegralHeight = AValue;
  AjusterHauteurEntiere();
}

void TCustomListBox::SetBorderStyle(TBorderStyle AValue) {
  if (AValue == FBorderStyle) return;
  FBorderStyle = AValue;
  ActualiserDefilement();
  Invalidate();
}

int TCustomListBox::HauteurEntree(int AIndex) const {
  if (FStyle != lbOwnerDrawVariable) return ItemHeight();
  // A size other than Count marks the cache as stale, which is why clearing FHauteurs is enough
  // after a change. All entries are then measured in one pass. AIndex must be valid in this style,
  // as it is not checked.
  if (FHauteurs.size() != static_cast<size_t>(FItems->Count())) {
    FHauteurs.assign(static_cast<size_t>(FItems->Count()), 0);
    const int defaut = ItemHeight();
    for (size_t i = 0; i < FHauteurs.size(); ++i) {
      int h = defaut;
      // Measuring calls a handler that takes a modifiable control, hence the cast in a const
      // method; the entry's height starts from the default, so a handler may leave it alone.
      const_cast<TCustomListBox*>(this)->MeasureItem(static_cast<int>(i), h);
      FHauteurs[i] = std::max(1, h);
    }
  }
  return FHauteurs[static_cast<size_t>(AIndex)];
}

void TCustomListBox::MeasureItem(int AIndex, int& AHeight) {
  if (OnMeasureItem) OnMeasureItem(*this, AIndex, AHeight);
}

TRect TCustomListBox::ZoneEntrees() const {
  const int b = Bord();
  // The bar takes width only while it is visible. The maxima below keep the area from turning
  // inside out in a very small control.
  const int droite = Width() - b - (FBarre->Visible() ? FBarre->Width() : 0);
  return Rect(b, b, std::max(b, droite), std::max(b, Height() - b));
}

TRect TCustomListBox::ItemRect(int AIndex) const {
  const TRect zone = ZoneEntrees();
  int haut = zone.Top;
  if (FStyle != lbOwnerDrawVariable) {
    // With the area starting at 1, the top entry 3 and rows of 16, entry 5 starts at 1 + 2 * 16 =
    // 33. Entries above the top give a negative offset.
    haut += (AIndex - FTopIndex) * ItemHeight();
  } else {
    // At most one of these two loops runs: the first adds the heights down to AIndex, the second
    // takes off those above the top entry.
    for (int i = FTopIndex; i < AIndex; ++i) haut += HauteurEntree(i);
    for (int i = AIndex; i < FTopIndex; ++i) haut -= HauteurEntree(i);
  }
  // An index outside the list still gets a rectangle, of the default height.
  const int hauteur = AIndex >= 0 && AIndex < FItems->Count() ? HauteurEntree(AIndex) : ItemHeight();
  return Rect(zone.Left, haut, zone.Right, haut + hauteur);
}

int TCustomListBox::ItemAtPos(TPoint APoint, bool AExisting) const {
  const TRect zone = ZoneEntrees();
  if (APoint.X >= zone.Left && APoint.X < zone.Right && APoint.Y >= zone.Top && APoint.Y < zone.Bottom) {
    const int n = FItems->Count();
    int haut = zone.Top;
    // The walk starts at the top entry and stops at the bottom of the area. A point on the line
    // between two rows belongs to the lower one, and a row cut by the bottom edge can still be
    // hit.
    for (int i = FTopIndex; i < n && haut < zone.Bottom; ++i) {
      const int h = HauteurEntree(i);
      if (APoint.Y < haut + h) return i;
      haut += h;
    }
    if (!AExisting) return n;
  }
  return -1;
}

int TCustomListBox::LignesVisibles() const {
  const TRect zone = ZoneEntrees();
  // With one height for all, this is the room in the area, even when fewer entries exist: 95
  // pixels with rows of 16 give 5. The variable style counts real entries from the top one.
  if (FStyle != lbOwnerDrawVariable) return std::max(1, zone.Height() / std::max(1, ItemHeight()));
  int lignes = 0;
  for (int i = FTopIndex, haut = zone.Top, n = FItems->Count(); i < n; ++i) {
    haut += HauteurEntree(i);
    if (haut > zone.Bottom) break;
    ++lignes;
  }
  return std::max(1, lignes);
}

void TCustomListBox::AjusterHauteurEntiere() {
  int largeur = Width(), hauteur = Height();
  // Cutting a height that is already whole gives the same height, so this settles after one
  // change.
  if (CanResize(largeur, hauteur) && hauteur != Height()) SetHeight(hauteur);
}

bool TCustomListBox::CanResize(int& AWidth, int& AHeight) {
  if (FIntegralHeight && FStyle != lbOwnerDrawVariable) {
    const int b = Bord();
    const int h = std::max(1, ItemHeight());
    // For a height of 97 with a frame of 1 and rows of 16, 95 / 16 gives 5 rows and 5 * 16 + 2 =
    // 82. Less than one row is raised to one.
    AHeight = 2 * b + std::max(1, (AHeight - 2 * b) / h) * h;
  }
  return TCustomControl::CanResize(AWidth, AHeight);
}

void TCustomListBox::Resize() {
  ActualiserDefilement();
  TCustomControl::Resize();
}

void TCustomListBox::FontChanged() {
  FHauteurs.clear();
  // A height set by SetItemHeight does not depend on the font, so the control's height then stays.
  if (FItemHeight == 0) AjusterHauteurEntiere();
  ActualiserDefilement();
  Invalidate();
}

// --- Scrolling ---

void TCustomListBox::ActualiserDefilement() {
  if (!FBarre) return;
  const int b = Bord();
  const int n = FItems->Count();
  // Whether all entries fit is measured without the bar: it takes width,
  // never height.
  int total = 0;
  const int hauteurZone = Height() - 2 * b;
  bool deborde = false;
  if (FStyle != lbOwnerDrawVariable) {
    // The product is taken in 64 bits, as many entries times their height could overflow an int.
    deborde = static_cast<int64_t>(n) * ItemHeight() > hauteurZone;
  } else {
    for (int i = 0; i < n && !deborde; ++i) deborde = (total += HauteurEntree(i)) > hauteurZone;
  }
  // Nothing to scroll without entries, even in an area of no height.
  deborde = deborde && n > 0;
  const int largeur = GetSystemMetrics(SM_CXVSCROLL);
  FBarre->SetBounds(Width() - b - largeur, b, largeur, std::max(0, hauteurZone));
  FBarre->SetVisible(deborde);
  if (!deborde) {
    // The bar is already hidden at this point, so SetTopIndex leaves its position alone.
    if (FTopIndex != 0) SetTopIndex(0);
    return;
  }
  const int page = std::min(n, LignesVisibles());
  // The page goes to 0 before the range changes and gets its value afterwards, so a page from the
  // old range is not paired with a shorter new one.
  FBarre->SetPageSize(0);
  FBarre->SetParams(FTopIndex, 0, n - 1);
  FBarre->SetPageSize(page);
  FBarre->SetLargeChange(page);
}

void TCustomListBox::SetTopIndex(int AValue) {
  const int n = FItems->Count();
  int maximum = 0;
  if (FStyle != lbOwnerDrawVariable) {
    // With 20 entries and room for 5, the last top is 15. With fewer entries than rows this is
    // negative, and the clamp below takes 0 instead.
    maximum = n - std::max(1, ZoneEntrees().Height() / std::max(1, ItemHeight()));
  } else {
    // The last top that still fills the area.
    const int hauteur = ZoneEntrees().Height();
    int total = 0;
    // Counts back from the end while entries fit: heights 20, 30 and 40 in an area of 75 take 40 +
    // 30 = 70, and the last top is 1.
    maximum = n;
    while (maximum > 0 && total + HauteurEntree(maximum - 1) <= hauteur) total += HauteurEntree(--maximum);
  }
  AValue = std::clamp(AValue, 0, std::max(0, maximum));
  if (AValue == FTopIndex) return;
  FTopIndex = AValue;
  if (FBarre->Visible()) FBarre->SetPosition(FTopIndex);
  Invalidate();
  // The wheel handler sets this flag to send the notification itself.
  if (!FDefilementEnCours) DefilementListe();
}

void TCustomListBox::AmenerEnVue(int AIndex) {
  if (AIndex < FTopIndex) return SetTopIndex(AIndex);
  // The smallest top that shows the entry whole at the bottom; the current
  // one when it already shows it.
  const int hauteur = ZoneEntrees().Height();
  // Goes back from AIndex while whole entries fit above it: with the top at 2, equal rows and room
  // for 5, asking for entry 8 gives top 4, which shows 4 to 8.
  int top = AIndex;
  int total = HauteurEntree(AIndex);
  while (top > FTopIndex && total + HauteurEntree(top - 1) <= hauteur) total += HauteurEntree(--top);
  if (top > FTopIndex) SetTopIndex(top);
}

bool TCustomListBox::DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) {
  if (TCustomControl::DoMouseWheel(AShift, ADelta, AMousePos)) return true;
  // A notch of 120 gives -3 lines, towards the start. The division cuts towards zero, so a delta
  // below 40 does not scroll.
  const int lignes = -ADelta * kLignesParCranMolette / 120;
  // SetTopIndex is kept quiet so that DefilementListe runs exactly once per wheel event, even when
  // the top did not move.
  FDefilementEnCours = true;
  SetTopIndex(FTopIndex + lignes);
  FDefilementEnCours = false;
  DefilementListe();
  return true;
}

// --- Mouse and keyboard ---

void TCustomListBox::DeplacerCurseur(int AIndex, TShiftState AShift) {
  const int n = FItems->Count();
  if (n == 0) return;
  AIndex = std::clamp(AIndex, 0, n - 1);
  if (!FMultiSelect) {
    SetItemIndex(AIndex);
  } else if (FExtendedSelect && AShift.Contient(ssShift) && FAncre >= 0) {
    // The anchor stays, so the next Shift move extends or shrinks the range from the same entry.
    SelectionnerPlage(FAncre, AIndex);
    FItemIndex = AIndex;
  } else if (FExtendedSelect && !AShift.Contient(ssCtrl)) {
    SelectionnerPlage(AIndex, AIndex);
    FItemIndex = FAncre = AIndex;
  } else {
    // Reached with Ctrl or without extended selection: only the current entry moves, and Space or
    // a click then toggles it.
    FItemIndex = FAncre = AIndex;
  }
  AmenerEnVue(AIndex);
  Invalidate();
  // Click comes last, so its handlers find the new selection already in place.
  Click();
}

void TCustomListBox::MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  // The second press of a double click chooses as the first did, as on
  // the platform.
  if (AButton == mbLeft) {
    const int index = ItemAtPos(TPoint{AX, AY}, true);
    if (index >= 0) {
      // In these modes a press toggles one entry and leaves the others; other presses follow the
      // keyboard's rules, Shift included. A press below the last entry changes nothing.
      if (FMultiSelect && (!FExtendedSelect || AShift.Contient(ssCtrl))) {
        auto& s = FSelection[static_cast<size_t>(index)];
        s = s ? 0 : 1;
        FItemIndex = FAncre = index;
        Invalidate();
        Click();
      } else {
        DeplacerCurseur(index, AShift);
      }
    }
  }
  TCustomControl::MouseDown(AButton, AShift, AX, AY);
}

void TCustomListBox::MouseMove(TShiftState AShift, int AX, int AY) {
  const int index = ItemAtPos(TPoint{AX, AY}, true);
  DefinirSurvol(index);
  // Dragging with the button down moves a single selection along.
  if (AShift.Contient(ssLeft) && !FMultiSelect && index >= 0 && index != FItemIndex) DeplacerCurseur(index, {});
  TCustomControl::MouseMove(AShift, AX, AY);
}

void TCustomListBox::MouseLeave() {
  DefinirSurvol(-1);
  TCustomControl::MouseLeave();
}

void TCustomListBox::DefinirSurvol(int AIndex) {
  if (AIndex == FSurvol) return;
  FSurvol = AIndex;
  Invalidate();
}

bool TCustomListBox::WantSpecialKey(Word AKey) {
  return AKey == VK_UP || AKey == VK_DOWN || AKey == VK_LEFT || AKey == VK_RIGHT;
}

void TCustomListBox::KeyDown(Word& AKey, TShiftState AShift) {
  // The base goes first and gets the key by reference: if it sets AKey to 0, the switch falls to
  // its default and the list does nothing.
  TCustomControl::KeyDown(AKey, AShift);
  const int courant = std::max(0, FItemIndex);
  const int page = LignesVisibles();
  int cible = -1;
  switch (AKey) {
    case VK_UP:
    case VK_LEFT: cible = FItemIndex < 0 ? 0 : courant - 1; break;
    case VK_DOWN:
    case VK_RIGHT: cible = FItemIndex < 0 ? 0 : courant + 1; break;
    // A page moves by one entry less than fits, so one stays in view: from entry 10 with 5
    // visible, Page Down goes to 14.
    case VK_PRIOR: cible = courant - (page - 1); break;
    case VK_NEXT: cible = courant + (page - 1); break;
    case VK_HOME: cible = 0; break;
    case VK_END: cible = FItems->Count() - 1; break;
    case VK_SPACE:
      // In single selection Space is left unconsumed, so it can reach KeyPress as a typed
      // character.
      if (FMultiSelect && FItemIndex >= 0) {
        auto& s = FSelection[static_cast<size_t>(FItemIndex)];
        s = s ? 0 : 1;
        Invalidate();
        Click();
        AKey = 0;
      }
      return;
    default: return;
  }
  AKey = 0;
  if (FItems->Count() == 0) return;
  cible = std::clamp(cible, 0, FItems->Count() - 1);
  // At either end of a single-selection list a repeated key raises no second Click. With multiple
  // selection the move goes on, as it may still change the flags.
  if (cible == FItemIndex && !FMultiSelect) return;
  DeplacerCurseur(cible, AShift);
}

void TCustomListBox::KeyPress(char16_t& AKey) {
  TCustomControl::KeyPress(AKey);
  if (AKey < u' ' || FItems->Count() == 0) return;
  const uint64_t maintenant = LireTickCount();
  // The delay runs from the previous key, not the first: with 500 ms, "b" at 1000 and "a" at 1400
  // search for "ba", while an "a" at 1600 starts afresh.
  const bool suite = FAutoComplete && maintenant - FDerniereFrappe <= static_cast<uint64_t>(FAutoCompleteDelay);
  FDerniereFrappe = maintenant;
  if (!suite) FFrappe.clear();
  FFrappe += AKey;
  const String cle = MinusculesInvariant(FAutoComplete ? StringView(FFrappe) : StringView(&AKey, 1));
  const int n = FItems->Count();
  // Type-ahead finds the first entry with that beginning; a single letter
  // without it steps to the next entry that starts with it.
  const int depart = FAutoComplete ? 0 : FItemIndex + 1;
  for (int k = 0; k < n; ++k) {
    // The remainder wraps the search past the end: with 5 entries and the current one at 4, it
    // starts at 5 % 5 = 0.
    const int i = (depart + k) % n;
    const String& s = FItems->Strings(i);
    // The length is checked first, so a text shorter than the typed one cannot match; both sides
    // are compared in lower case.
    if (s.size() >= cle.size() && MinusculesInvariant(StringView(s).substr(0, cle.size())) == cle) {
      // A match on the current entry raises no Click, so typing more of its text is silent.
      if (i != FItemIndex) DeplacerCurseur(i, {});
      break;
    }
  }
  AKey = 0;
}

// --- Drawing ---

void TCustomListBox::Paint() {
  TCanvas& canvas = Canvas();
  const TRect tout = ClientRect();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(tout);
  if (FBorderStyle == bsSingle) {
    canvas.Brush().SetColor(clBtnShadow);
    canvas.FrameRect(tout);
  }
  const TRect zone = ZoneEntrees();
  // The clip set next applies to the entries only and is undone by RestoreDC; it cuts off the
  // last, partly visible row.
  const int etat = canvas.SaveDC();
  canvas.IntersectClipRect(zone.Left, zone.Top, zone.Right, zone.Bottom);
  TFont police;
  // A copy, because the loop changes the canvas font's colour, and an owner's drawing may change
  // more; each entry starts again from it.
  police.Assign(canvas.Font());
  const bool focalisee = Focused();
  for (int i = FTopIndex, n = FItems->Count(); i < n; ++i) {
    const TRect r = ItemRect(i);
    if (r.Top >= zone.Bottom) break;
    TOwnerDrawState etatEntree;
    const bool choisie = FSelection[static_cast<size_t>(i)] != 0;
    if (choisie) etatEntree.Inclure(odSelected);
    if (i == FItemIndex && focalisee) etatEntree.Inclure(odFocused);
    if (i == FSurvol) etatEntree.Inclure(odHotLight);
    if (!Enabled()) etatEntree.Inclure(odDisabled), etatEntree.Inclure(odGrayed);
    canvas.SetFont(police);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(choisie ? clHighlight : Color());
    canvas.Font().SetColor(choisie ? clHighlightText : Enabled() ? police.Color() : clGrayText);
    DrawItem(i, r, etatEntree);
    if (etatEntree.Contient(odFocused) && !etatEntree.Contient(odNoFocusRect)) {
      canvas.Pen().SetStyle(psDot);
      canvas.Pen().SetColor(choisie ? clHighlightText : police.Color());
      // Without a fill, the focus rectangle leaves the entry's text visible inside it.
      canvas.Brush().SetStyle(bsClear);
      canvas.Rectangle(r);
      // The dotted pen must not carry over into the drawing of the next entry.
      canvas.Pen().SetStyle(psSolid);
    }
  }
  canvas.RestoreDC(etat);
}

void TCustomListBox::DrawItem(int AIndex, const TRect& ARect, TOwnerDrawState AState) {
  // A handler replaces the whole drawing, the background fill included.
  if (OnDrawItem) return OnDrawItem(*this, AIndex, ARect, AState);
  TCanvas& canvas = Canvas();
  canvas.FillRect(ARect);
  const String& texte = FItems->Strings(AIndex);
  // Centres the text: in a row of 20 with a text of 14, it starts 3 pixels down.
  const int y = ARect.Top + (ARect.Height() - canvas.TextHeight(texte)) / 2;
  canvas.TextRect(ARect, ARect.Left + 2, y, texte);
}

}  // namespace orv
