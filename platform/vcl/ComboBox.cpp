/*
 * Joins a text line and a list into one control; the list is a drop-down window, or a child under
 * the line for csSimple. FItemIndex is the choice, and DefinirIndex keeps the list's index in step
 * with it. While the list is open its index moves alone, until Choisir takes it or closing puts it
 * back. Mouse and key choices end in Choisir, which raises the events; typing in the line goes
 * through LigneEditee. Entries in the list and in the closed box are drawn by the same
 * DessinerEntree.
 */
#include "platform/vcl/ComboBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

#include "platform/rtl/Casse.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/Moniteurs.h"

namespace orv {

namespace {

// The closed box is this much higher than an entry: its frame and margins.
constexpr int kMargeBoite = 6;

String CasseAppliquee(StringView ATexte, TEditCharCase ACasse) {
  switch (ACasse) {
    case ecUpperCase: return MajusculesLocale(ATexte);
    case ecLowerCase: return MinusculesLocale(ATexte);
    default: return String(ATexte);
  }
}

// Cuts ATexte to the length of ADebut, then compares without regard to case: "Paris" against "pA"
// compares "pa" with "pa". An empty ADebut matches any text, so LigneEditee tests for it first.
bool CommencePar(StringView ATexte, StringView ADebut) {
  return ATexte.size() >= ADebut.size() &&
         MinusculesInvariant(ATexte.substr(0, ADebut.size())) == MinusculesInvariant(ADebut);
}

}  // namespace

// The list of a combo box: its entries are the box's, drawn and measured by
// the box; open, it follows the mouse and a release on an entry chooses it.
class TCustomComboBox::ListeDeroulante : public TCustomListBox {
public:
  ListeDeroulante(TComponent* AOwner, TCustomComboBox& ABoite) : TCustomListBox(AOwner), FBoite(ABoite) {}

protected:
  void DrawItem(int AIndex, const TRect& ARect, TOwnerDrawState AState) override {
    // Passes the list's canvas along, so that the box's Canvas() gives that one while the entry is
    // drawn.
    FBoite.DessinerEntree(Canvas(), AIndex, ARect, AState);
  }
  void MeasureItem(int AIndex, int& AHeight) override { FBoite.MeasureItem(AIndex, AHeight); }
  void ElementsModifies() override { FBoite.ListeModifiee(); }
  void ModeAnnule() override { FBoite.SetDroppedDown(false); }
  void MouseMove(TShiftState AShift, int AX, int AY) override {
    TCustomListBox::MouseMove(AShift, AX, AY);
    if (!EstSurgissante()) return;
    const int index = ItemAtPos(TPoint{AX, AY}, true);
    // Moves the list's index, not FItemIndex, so closing without a choice can still go back to the
    // old entry. Off the entries, the last one stays marked.
    if (index >= 0 && index != ItemIndex()) SetItemIndex(index);
  }
  void MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) override {
    TCustomListBox::MouseUp(AButton, AShift, AX, AY);
    if (AButton != mbLeft || !EstSurgissante()) return;
    const int index = ItemAtPos(TPoint{AX, AY}, true);
    // A release outside the entries chooses nothing and leaves the list open.
    if (index >= 0) FBoite.Choisir(index);
  }
  void Click() override {
    TCustomListBox::Click();
    // Always shown under the line (csSimple): a click chooses at once.
    if (!EstSurgissante()) FBoite.Choisir(ItemIndex());
  }

private:
  TCustomComboBox& FBoite;
};

// Keeps the parts that need the toolkit's types. Filtre tells whether this object is installed as
// an event filter on the application. Precedent is the line's text as last set by SetText or
// typed, without the completed part; LigneEditee compares lengths with it.
struct TCustomComboBox::Impl : QObject {
  explicit Impl(TCustomComboBox& ABoite) : Boite(ABoite) {}

  // While the list is open, a press anywhere but in the list or the box
  // closes it, as the platform's drop-down lists do.
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    if (AEvenement->type() != QEvent::MouseButtonPress || !Boite.FDroppedDown) return false;
    auto* widget = qobject_cast<QWidget*>(AObjet);
    if (!widget) return false;
    const QWidget& liste = WidgetQt(*Boite.FListe);
    const QWidget& boite = WidgetQt(Boite);
    // The box is left out because its MouseDown toggles the list: if the press closed it here,
    // MouseDown would open it again. The filter returns false in every case, so the press still
    // reaches its target.
    if (widget == &liste || liste.isAncestorOf(widget) || widget == &boite || boite.isAncestorOf(widget)) return false;
    Boite.SetDroppedDown(false);
    return false;
  }

  TCustomComboBox& Boite;
  QLineEdit* Ligne = nullptr;  // a child of the box's window, which frees it
  bool Filtre = false;
  String Precedent;
};

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TCustomControl(AOwner), FImpl(std::make_unique<Impl>(*this)) {
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
  FImpl->Ligne = new QLineEdit(FWidget.get());
  FImpl->Ligne->setFrame(false);
  // textEdited comes from the user's edits and not from setText, so the setText calls in this
  // class do not come back into LigneEditee.
  QObject::connect(FImpl->Ligne, &QLineEdit::textEdited, FImpl.get(), [this] { LigneEditee(); });
  // The list must exist before SetStyle, which configures it, and before SetBounds, whose height
  // may be asked of it.
  CreerListe();
  SetStyle(csDropDown);
  SetBounds(0, 0, 145, ItemHeight() + kMargeBoite);
  PlacerEnfants();
}

TCustomComboBox::~TCustomComboBox() {
  if (FImpl->Filtre) qApp->removeEventFilter(FImpl.get());
  // The list is owned by the box and holds a reference to it, so it is destroyed here, while the
  // members its callbacks use still exist.
  DestroyComponents();
}

TStrings& TCustomComboBox::Items() { return FListe->Items(); }
TCustomListBox& TCustomComboBox::Liste() const { return *FListe; }
const TStrings& TCustomComboBox::Items() const { return FListe->Items(); }

// FCanvasDessin is set just for the time DessinerEntree runs, so a drawing handler that asks for
// Canvas() draws where the entry is, be it in the list or in the box.
TCanvas& TCustomComboBox::Canvas() { return FCanvasDessin ? *FCanvasDessin : TCustomControl::Canvas(); }

// --- The list ---

void TCustomComboBox::CreerListe() {
  const bool simple = FStyle == csSimple;
  // An existing list is kept if it is already of the right kind; it is replaced when the style
  // goes to or from csSimple.
  if (FListe && FListe->EstSurgissante() == !simple) return;
  SetDroppedDown(false);
  ListeDeroulante* ancienne = FListe;
  auto& liste = Creer<ListeDeroulante>(*this, *this);
  liste.SetAutoComplete(false);
  liste.SetIntegralHeight(false);
  if (ancienne) {
    // FListe still names the old list here, so a change notice raised by the filling makes
    // ListeModifiee look at the old entries and keep the choice. That is why FListe is switched,
    // and the old list freed, last.
    liste.Items().Assign(ancienne->Items());
    liste.SetItemIndex(FItemIndex);
  }
  if (simple) {
    liste.SetParent(this);
    liste.SetTabStop(false);
  } else {
    liste.SetVisible(false);
    liste.DefinirFenetreSurgissante({osSansActivation, osFenetreOutil, osDessus, osOmbre}, this);
  }
  FListe = &liste;
  Liberer(ancienne);
}

void TCustomComboBox::ListeModifiee() {
  // The list kept its index on the chosen entry; an open list moves its own.
  if (!FDroppedDown && FListe->ItemIndex() != FItemIndex) DefinirIndex(FListe->ItemIndex());
  // While the list is open just the range is checked: a choice of 4 with 4 entries left becomes
  // -1.
  if (FItemIndex >= Items().Count()) DefinirIndex(-1);
  Invalidate();
  ElementsModifies();
}

void TCustomComboBox::SetSorted(bool AValue) {
  if (AValue == FSorted) return;
  FSorted = AValue;
  FListe->SetSorted(AValue);
  // Sorting moves the entries, so the old index could name another one; the choice is dropped.
  // Turning the sort off keeps it.
  if (AValue) DefinirIndex(-1);
}

// --- Index and text ---

void TCustomComboBox::DefinirIndex(int AValue, bool AEcrireLigne) {
  if (AValue < -1 || AValue >= Items().Count()) AValue = -1;
  if (AValue != FListe->ItemIndex()) FListe->SetItemIndex(AValue);
  if (AValue == FItemIndex) return;
  FItemIndex = AValue;
  if (AEcrireLigne && AvecLigne() && AValue >= 0) {
    FImpl->Ligne->setText(QString::fromStdU16String(Items().Strings(AValue)));
    FImpl->Ligne->selectAll();
  }
  Invalidate();
  ItemIndexModifie();
}

void TCustomComboBox::SetItemIndex(int AValue) { DefinirIndex(AValue); }

String TCustomComboBox::Text() const {
  if (AvecLigne()) return FImpl->Ligne->text().toStdU16String();
  return FItemIndex >= 0 ? Items().Strings(FItemIndex) : String();
}

void TCustomComboBox::SetText(StringView AValue) {
  // Without a line the text can only be that of an entry; an unknown one clears the choice.
  if (!AvecLigne()) return DefinirIndex(Items().IndexOf(AValue));
  FImpl->Ligne->setText(QString::fromStdU16String(String(AValue)));
  FImpl->Precedent = String(AValue);
  int index = -1;
  for (int i = 0, n = Items().Count(); i < n && index < 0; ++i)
    if (Items().Strings(i) == AValue) index = i;
  DefinirIndex(index);
}

void TCustomComboBox::Choisir(int AIndex) {
  // Closing puts the list's index back on the old choice, so AIndex has to be read from the list
  // before this call, as the callers do.
  SetDroppedDown(false);
  if (AIndex < 0) return;
  // Worked out before DefinirIndex changes both sides. The text counts too: typing "pa" may
  // complete to "paris" with "Paris" already as the index, and choosing that entry is still a
  // change.
  const bool change = AIndex != FItemIndex || (AvecLigne() && Text() != Items().Strings(AIndex));
  DefinirIndex(AIndex);
  if (AvecLigne()) {
    // Needed although DefinirIndex writes the line, because it returns early when the index stays
    // the same.
    FImpl->Ligne->setText(QString::fromStdU16String(Items().Strings(AIndex)));
    FImpl->Ligne->selectAll();
  }
  if (change || !AvecLigne()) {
    Click();
    Select();
  }
}

void TCustomComboBox::LigneEditee() {
  QLineEdit& ligne = *FImpl->Ligne;
  String texte = ligne.text().toStdU16String();
  const String casse = CasseAppliquee(texte, FCharCase);
  if (casse != texte) {
    // setText moves the caret to the end, so its place is kept and put back; a letter typed in the
    // middle would otherwise throw it to the end.
    const int curseur = ligne.cursorPosition();
    ligne.setText(QString::fromStdU16String(casse));
    ligne.setCursorPosition(curseur);
    texte = casse;
  }
  // Completion only while typing at the end: a deletion leaves the text.
  const bool ajout = texte.size() > FImpl->Precedent.size() && ligne.cursorPosition() == static_cast<int>(texte.size());
  // Holds what was typed, not the completion. With "pa" shown as "paris", typing "r" over the
  // selected "ris" gives "par", longer than "pa", and completes again; deleting "ris" gives "pa",
  // no longer than before, and stays so.
  FImpl->Precedent = texte;
  int index = -1;
  String affiche = texte;
  if (FAutoComplete && ajout && !texte.empty()) {
    for (int i = 0, n = Items().Count(); i < n && index < 0; ++i)
      if (CommencePar(Items().Strings(i), texte)) {
        index = i;
        affiche = texte + Items().Strings(i).substr(texte.size());
      }
  }
  // Exact match, case included, for when completion did not run or found nothing; after a
  // completion index is already set and the loop ends at once.
  for (int i = 0, n = Items().Count(); i < n && index < 0; ++i)
    if (Items().Strings(i) == texte) index = i;
  DefinirIndex(index, false);
  if (affiche != texte) {
    // The completed part stays selected, the caret after what was typed:
    // the next letter replaces it.
    const int complet = static_cast<int>(affiche.size());
    ligne.setText(QString::fromStdU16String(affiche));
    // A negative length selects backwards and leaves the caret at the front: for "pa" completed to
    // "paris", start 5 and length -3 put it at 2.
    ligne.setSelection(complet, static_cast<int>(texte.size()) - complet);
  }
  Change();
}

void TCustomComboBox::SetAutoComplete(bool AValue) { FAutoComplete = AValue; }

void TCustomComboBox::SetMaxLength(int AValue) {
  FMaxLength = std::max(0, AValue);
  // 0 means no limit of the box's own; the line then gets 32767, the default of QLineEdit.
  FImpl->Ligne->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
}

void TCustomComboBox::SetCharCase(TEditCharCase AValue) {
  if (AValue == FCharCase) return;
  FCharCase = AValue;
  if (AvecLigne()) {
    FImpl->Ligne->setText(QString::fromStdU16String(CasseAppliquee(FImpl->Ligne->text().toStdU16String(), AValue)));
  }
}

void TCustomComboBox::Change() {
  if (OnChange) OnChange(*this);
}

void TCustomComboBox::Select() {
  // OnSelect takes the place of OnChange for a choice: OnChange is raised here just when no
  // OnSelect is set.
  if (OnSelect)
    OnSelect(*this);
  else
    Change();
}

void TCustomComboBox::DropDown() {
  if (OnDropDown) OnDropDown(*this);
}

void TCustomComboBox::CloseUp() {
  if (OnCloseUp) OnCloseUp(*this);
}

// --- Style and geometry ---

void TCustomComboBox::SetStyle(TComboBoxStyle AValue) {
  const bool etaitSimple = FStyle == csSimple;
  FStyle = AValue;
  // CreerListe reads FStyle, so the new style is stored first and the old one remembered in
  // etaitSimple.
  if (etaitSimple != (AValue == csSimple) || !FListe) CreerListe();
  FListe->SetStyle(AValue == csOwnerDrawFixed      ? lbOwnerDrawFixed
                   : AValue == csOwnerDrawVariable ? lbOwnerDrawVariable
                                                   : lbStandard);
  FImpl->Ligne->setVisible(AvecLigne());
  // With a line, the focus goes to it and its keys come to the box.
  FWidget->setFocusProxy(AvecLigne() ? FImpl->Ligne : nullptr);
  if (AvecLigne() && FItemIndex >= 0) FImpl->Ligne->setText(QString::fromStdU16String(Items().Strings(FItemIndex)));
  AjusterHauteur();
  PlacerEnfants();
  Invalidate();
}

// An FItemHeight of 0 leaves the height to the list.
int TCustomComboBox::ItemHeight() const { return FItemHeight > 0 ? FItemHeight : FListe->ItemHeight(); }

void TCustomComboBox::SetItemHeight(int AValue) {
  FItemHeight = std::max(0, AValue);
  FListe->SetItemHeight(FItemHeight);
  AjusterHauteur();
  PlacerEnfants();
}

void TCustomComboBox::AjusterHauteur() {
  if (FStyle != csSimple) SetHeight(ItemHeight() + kMargeBoite);
}

bool TCustomComboBox::CanResize(int& AWidth, int& AHeight) {
  // The closed box's height follows its entries'; csSimple keeps the one
  // given, its list taking what the line leaves.
  if (FStyle != csSimple) AHeight = ItemHeight() + kMargeBoite;
  return TCustomControl::CanResize(AWidth, AHeight);
}

TRect TCustomComboBox::ZoneBouton() const {
  // csSimple has no button: an empty rectangle at the right edge lets ZoneContenu use the same sum
  // for both cases.
  if (FStyle == csSimple) return Rect(Width() - 1, 1, Width() - 1, 1);
  const int largeur = GetSystemMetrics(SM_CXVSCROLL);
  return Rect(Width() - 1 - largeur, 1, Width() - 1, ItemHeight() + kMargeBoite - 1);
}

TRect TCustomComboBox::ZoneContenu() const {
  const TRect bouton = ZoneBouton();
  const int bas = FStyle == csSimple ? ItemHeight() + kMargeBoite - 3 : Height() - 3;
  // With entries of 16 the closed box is 22 high, so the content runs from 3 to 19, exactly one
  // entry. The max calls keep a very small box from giving a reversed rectangle.
  return Rect(3, 3, std::max(3, bouton.Left - 2), std::max(3, bas));
}

void TCustomComboBox::PlacerEnfants() {
  if (!FListe) return;
  const TRect contenu = ZoneContenu();
  FImpl->Ligne->setGeometry(contenu.Left, contenu.Top, contenu.Width(), contenu.Height());
  if (FStyle == csSimple) {
    const int haut = ItemHeight() + kMargeBoite;
    FListe->SetBounds(0, haut, Width(), std::max(0, Height() - haut));
  }
}

void TCustomComboBox::Resize() {
  PlacerEnfants();
  TCustomControl::Resize();
}

void TCustomComboBox::FontChanged() {
  FImpl->Ligne->setFont(FWidget->font());
  FListe->SetFont(Font());
  AjusterHauteur();
  PlacerEnfants();
  Invalidate();
}

void TCustomComboBox::EnabledChanged() {
  FImpl->Ligne->setEnabled(Enabled());
  if (!Enabled()) SetDroppedDown(false);
  Invalidate();
}

// --- Opening and closing ---

void TCustomComboBox::SetDroppedDown(bool AValue) {
  if (AValue == FDroppedDown || FStyle == csSimple || !FListe) return;
  if (!AValue) {
    // Cleared before Hide, so a call back into here while the list is being hidden stops at the
    // first test. CloseUp comes last, when the list's index is back on the choice.
    FDroppedDown = false;
    if (FImpl->Filtre) {
      qApp->removeEventFilter(FImpl.get());
      FImpl->Filtre = false;
    }
    FListe->Hide();
    FListe->SetItemIndex(FItemIndex);
    Invalidate();
    CloseUp();
    return;
  }
  // Runs before anything is counted or measured, so an OnDropDown handler can still fill the list.
  DropDown();
  AdjustDropDown();
  TCustomListBox& liste = *FListe;
  liste.SetFont(Font());
  liste.SetItemHeight(ItemHeight());
  const int n = Items().Count();
  // An empty list still opens with one row. With 20 entries, FDropDownCount at 8 and rows of 16,
  // the height comes to 8 * 16 + 2 = 130.
  const int lignes = std::clamp(std::min(n, FDropDownCount), 1, std::max(1, FDropDownCount));
  int hauteur = 2;
  for (int i = 0; i < lignes; ++i) {
    int h = ItemHeight();
    if (FStyle == csOwnerDrawVariable && i < n) MeasureItem(i, h);
    hauteur += h;
  }
  const int largeur = std::max(FLargeurListe, Width());
  const TPoint origine = ClientToScreen(TPoint{0, 0});
  int haut = origine.Y + Height();
  // Opens upwards when the room below is short and there is more above.
  if (TMonitor* moniteur = Screen().MonitorFromPoint(origine)) {
    const TRect zone = moniteur->WorkareaRect();
    // For a work area from 0 to 1000 and a box of 22 at 950, the list would run from 972 to 1102;
    // 950 above beats 28 below, so it opens at 820. Otherwise it is cut to the room below, but not
    // under one entry.
    if (haut + hauteur > zone.Bottom && origine.Y - zone.Top > zone.Bottom - haut) {
      hauteur = std::min(hauteur, origine.Y - zone.Top);
      haut = origine.Y - hauteur;
    } else {
      hauteur = std::min(hauteur, std::max(ItemHeight() + 2, zone.Bottom - haut));
    }
  }
  liste.SetBoundsEcran(origine.X, haut, largeur, hauteur);
  liste.SetItemIndex(FItemIndex);
  FDroppedDown = true;
  liste.Show();
  if (!FImpl->Filtre) {
    qApp->installEventFilter(FImpl.get());
    FImpl->Filtre = true;
  }
  Invalidate();
}

void TCustomComboBox::FocusPerdu() {
  SetDroppedDown(false);
  Invalidate();
}

// --- Mouse and keys ---

void TCustomComboBox::MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  if (AButton == mbLeft && Enabled() && FStyle != csSimple) {
    const TRect bouton = ZoneBouton();
    // Without a line, the whole box opens the list; with one, its button.
    const bool surBouton = AX >= bouton.Left && AX < bouton.Right && AY >= bouton.Top && AY < bouton.Bottom;
    if (!AvecLigne() || surBouton) {
      if (CanFocus() && !Focused()) SetFocus();
      SetDroppedDown(!FDroppedDown);
    }
  }
  TCustomControl::MouseDown(AButton, AShift, AX, AY);
}

bool TCustomComboBox::WantSpecialKey(Word AKey) {
  if (AKey == VK_UP || AKey == VK_DOWN) return true;
  // RoutageClavier asks this before giving Enter or Escape to the form's buttons; with the list
  // closed they go to the default and cancel buttons.
  return FDroppedDown && (AKey == VK_RETURN || AKey == VK_ESCAPE);
}

void TCustomComboBox::KeyDown(Word& AKey, TShiftState AShift) {
  TCustomControl::KeyDown(AKey, AShift);
  // The inherited call may set the key to 0 to stop it. Setting it to 0 further down likewise
  // keeps it from the line's own editing and from the form.
  if (AKey == 0) return;
  const int n = Items().Count();
  if (AKey == VK_F1 + 3 || (AKey == VK_DOWN && AShift.Contient(ssAlt)) || (AKey == VK_UP && AShift.Contient(ssAlt))) {
    SetDroppedDown(!FDroppedDown);
    AKey = 0;
    return;
  }
  if (FDroppedDown) {
    TCustomListBox& liste = *FListe;
    switch (AKey) {
      case VK_RETURN: Choisir(liste.ItemIndex()); break;
      case VK_ESCAPE: SetDroppedDown(false); break;
      case VK_UP: liste.SetItemIndex(std::max(0, liste.ItemIndex() - 1)); break;
      case VK_DOWN: liste.SetItemIndex(std::min(n - 1, liste.ItemIndex() + 1)); break;
      // A page keeps one row in common: with 8 visible rows, index 10 goes up to 3 or down to 17.
      case VK_PRIOR: liste.SetItemIndex(std::max(0, liste.ItemIndex() - (liste.LignesVisibles() - 1))); break;
      case VK_NEXT: liste.SetItemIndex(std::min(n - 1, liste.ItemIndex() + liste.LignesVisibles() - 1)); break;
      default: return;
    }
    AKey = 0;
    return;
  }
  // Without entries the upper bound n - 1 would be -1, below the lower bound, which std::clamp
  // does not allow.
  if (n == 0) return;
  int cible;
  switch (AKey) {
    case VK_UP: cible = FItemIndex < 0 ? 0 : FItemIndex - 1; break;
    case VK_DOWN: cible = FItemIndex + 1; break;
    case VK_HOME:
      if (AvecLigne()) return;
      cible = 0;
      break;
    case VK_END:
      if (AvecLigne()) return;
      cible = n - 1;
      break;
    default: return;
  }
  AKey = 0;
  cible = std::clamp(cible, 0, n - 1);
  // At either end the clamped target equals the choice, so no event is raised, yet the key counts
  // as used.
  if (cible != FItemIndex) Choisir(cible);
}

void TCustomComboBox::KeyPress(char16_t& AKey) {
  TCustomControl::KeyPress(AKey);
  // A line takes its characters itself (LigneEditee); the box without one
  // chooses by type-ahead.
  if (AvecLigne() || AKey < u' ' || Items().Count() == 0) return;
  const uint64_t maintenant = LireTickCount();
  // The delay runs from the previous character, not from the first. Among "Marseille", "Paris" and
  // "Pau", typing p, a, u quickly looks for "p", "pa", then "pau" and ends on "Pau"; after a pause
  // the search starts afresh.
  const bool suite = FAutoComplete && maintenant - FDerniereFrappe <= 500;
  FDerniereFrappe = maintenant;
  if (!suite) FFrappe.clear();
  FFrappe += AKey;
  const StringView cle = FAutoComplete ? StringView(FFrappe) : StringView(&AKey, 1);
  const int n = Items().Count();
  // Without FAutoComplete one character is looked for, starting after the choice and wrapping
  // round, so repeating "p" in a closed box goes from "Paris" to "Pau" and back.
  const int depart = FAutoComplete ? 0 : FItemIndex + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (depart + k) % n;
    if (CommencePar(Items().Strings(i), cle)) {
      if (FDroppedDown)
        FListe->SetItemIndex(i);
      else if (i != FItemIndex)
        Choisir(i);
      break;
    }
  }
  AKey = 0;
}

// --- Drawing ---

void TCustomComboBox::DessinerEntree(TCanvas& ACanvas, int AIndex, const TRect& ARect, TOwnerDrawState AState) {
  FCanvasDessin = &ACanvas;
  // Resets the pointer even if a drawing handler throws; it would otherwise go on naming a canvas
  // that may be gone.
  struct Fin {
    TCanvas*& Canvas;
    ~Fin() { Canvas = nullptr; }
  } fin{FCanvasDessin};
  DrawItem(AIndex, ARect, AState);
}

void TCustomComboBox::DrawItem(int AIndex, const TRect& ARect, TOwnerDrawState AState) {
  if (OnDrawItem) return OnDrawItem(*this, AIndex, ARect, AState);
  TCanvas& canvas = Canvas();
  // The background is filled before the index is tested, so a row without an entry is still
  // painted, in the brush the caller chose.
  canvas.FillRect(ARect);
  if (AIndex < 0 || AIndex >= Items().Count()) return;
  const String& texte = Items().Strings(AIndex);
  canvas.TextRect(ARect, ARect.Left + 2, ARect.Top + (ARect.Height() - canvas.TextHeight(texte)) / 2, texte);
}

void TCustomComboBox::MeasureItem(int AIndex, int& AHeight) {
  if (OnMeasureItem) OnMeasureItem(*this, AIndex, AHeight);
}

void TCustomComboBox::Paint() {
  TCanvas& canvas = TCustomControl::Canvas();
  const TRect tout = ClientRect();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Enabled() ? Color() : clBtnFace);
  canvas.FillRect(tout);
  canvas.Brush().SetColor(clBtnShadow);
  canvas.FrameRect(FStyle == csSimple ? Rect(0, 0, Width(), ItemHeight() + kMargeBoite) : tout);
  if (FStyle != csSimple) {
    const TRect bouton = ZoneBouton();
    canvas.Brush().SetColor(FDroppedDown ? clBtnShadow : clBtnFace);
    canvas.FillRect(bouton);
    const int cx = (bouton.Left + bouton.Right) / 2;
    const int cy = (bouton.Top + bouton.Bottom) / 2;
    const TPoint fleche[] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
    canvas.Brush().SetColor(Enabled() ? clWindowText : clGrayText);
    canvas.Pen().SetColor(Enabled() ? clWindowText : clGrayText);
    canvas.Polygon(fleche);
  }
  if (AvecLigne()) return;
  // The closed box shows the chosen entry, highlighted while the box has
  // the focus and the list is closed.
  const TRect contenu = ZoneContenu();
  // odComboBoxEdit lets an OnDrawItem handler tell the closed box from a row of the list.
  TOwnerDrawState etat{odComboBoxEdit};
  const bool focalisee = Focused() && !FDroppedDown;
  if (focalisee) etat.Inclure(odSelected), etat.Inclure(odFocused);
  if (!Enabled()) etat.Inclure(odDisabled), etat.Inclure(odGrayed);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(focalisee ? clHighlight : Enabled() ? Color() : clBtnFace);
  canvas.Font().SetColor(focalisee ? clHighlightText : Enabled() ? Font().Color() : clGrayText);
  if (FItemIndex >= 0)
    DessinerEntree(canvas, FItemIndex, contenu, etat);
  else
    canvas.FillRect(contenu);
  if (focalisee) {
    canvas.Pen().SetStyle(psDot);
    canvas.Pen().SetColor(clHighlightText);
    // A clear brush keeps the dotted frame from covering the entry just drawn. The pen goes back
    // to solid because the arrow of the next Paint uses it without setting a style.
    canvas.Brush().SetStyle(bsClear);
    canvas.Rectangle(contenu);
    canvas.Pen().SetStyle(psSolid);
  }
}

}  // namespace orv
