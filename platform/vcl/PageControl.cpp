/*
 * Shows one page at a time under a row of tabs. Pages enter and leave through ControlChange, which
 * keeps FPages in insertion order, and ActualiserOnglets then brings the tab bar in line with that
 * list. A user's choice comes from the bar to OngletChoisi, which asks CanChange, calls
 * SetActivePage and then Change; setting the page from code raises neither event. Page indexes
 * count every page, while tab indexes count only the visible ones, so the two must not be mixed.
 */
#include "platform/vcl/PageControl.h"

#include <QSignalBlocker>
#include <QTabBar>

#include <algorithm>

#include "platform/rtl/Format.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/Panel.h"

namespace orv {

namespace {

// The frame around the pages: two lines a side.
constexpr int kCadrePages = 2;

// The toolkit's tab bar with the tabs' height of its page control.
class BarreOnglets : public QTabBar {
public:
  using QTabBar::QTabBar;
  // Zero leaves the toolkit's own height.
  int Hauteur = 0;

protected:
  QSize tabSizeHint(int AIndex) const override {
    QSize taille = QTabBar::tabSizeHint(AIndex);
    if (Hauteur > 0) taille.setHeight(Hauteur);
    return taille;
  }
  QSize minimumTabSizeHint(int AIndex) const override {
    QSize taille = QTabBar::minimumTabSizeHint(AIndex);
    if (Hauteur > 0) taille.setHeight(Hauteur);
    return taille;
  }
};

}  // namespace

// ---- Tab sheets ----

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csParentBackground, csDoubleClicks});
  SetAlign(alClient);
}

TTabSheet::~TTabSheet() {
  DestroyComponents();
  // The sheet leaves its parent in the destructor's body, while its own members still exist.
  SetParent(nullptr);
}

// Null when the sheet has no parent or its parent is another kind of control.
TPageControl* TTabSheet::PageControl() const { return dynamic_cast<TPageControl*>(Parent()); }

void TTabSheet::SetPageControl(TPageControl* APageControl) { SetParent(APageControl); }

void TTabSheet::SetCaption(StringView AValue) {
  if (AValue == FCaption) return;
  FCaption = String(AValue);
  if (TPageControl* p = PageControl()) p->ActualiserOnglets();
}

void TTabSheet::SetTabVisible(bool AValue) {
  if (AValue == FTabVisible) return;
  FTabVisible = AValue;
  if (TPageControl* p = PageControl()) p->ActualiserOnglets();
}

int TTabSheet::PageIndex() const {
  const TPageControl* p = PageControl();
  if (!p) return -1;
  auto it = std::find(p->FPages.begin(), p->FPages.end(), this);
  return it == p->FPages.end() ? -1 : static_cast<int>(it - p->FPages.begin());
}

// Counts the visible pages before this one: with A, B hidden and C, the answers are 0, -1 and 1.
int TTabSheet::TabIndex() const {
  const TPageControl* p = PageControl();
  if (!p || !FTabVisible) return -1;
  int index = 0;
  for (const TTabSheet* page : p->FPages) {
    if (page == this) return index;
    if (page->FTabVisible) ++index;
  }
  return -1;
}

// ---- The page control ----

struct TPageControl::Impl {
  BarreOnglets* Barre = nullptr;  // a child of the control's window, which frees it
  // True while ActualiserOnglets edits the bar, so that the currentChanged signals it causes are
  // not taken for a user's choice.
  bool Actualisation = false;
};

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner), FImpl(std::make_unique<Impl>()) {
  FImpl->Barre = new BarreOnglets(FWidget.get());
  FImpl->Barre->setDrawBase(false);
  FImpl->Barre->setExpanding(false);
  FImpl->Barre->setUsesScrollButtons(true);
  QObject::connect(FImpl->Barre, &QTabBar::currentChanged, FWidget.get(), [this](int AOnglet) {
    if (!FImpl->Actualisation) OngletChoisi(AOnglet);
  });
  SetTabStop(true);
  SetBounds(0, 0, 289, 193);
  FontChanged();
}

TPageControl::~TPageControl() = default;

void TPageControl::SetTabHeight(int AValue) {
  // Negative heights become 0, which means the toolkit's height.
  AValue = std::max(0, AValue);
  if (AValue == FTabHeight) return;
  FTabHeight = AValue;
  FImpl->Barre->Hauteur = AValue;
  ActualiserOnglets();
  Resize();
  Realign();
  Invalidate();
}

TTabSheet* TPageControl::Pages(int AIndex) const {
  if (AIndex < 0 || AIndex >= PageCount()) throw EListError(Format(SListIndexError, {AIndex}));
  return FPages[static_cast<size_t>(AIndex)];
}

void TPageControl::SetActivePage(TTabSheet* APage) {
  // A page of another control is ignored; null is accepted and leaves no page active.
  if (APage && APage->PageControl() != this) return;
  if (APage == FActivePage) return;
  TTabSheet* ancienne = FActivePage;
  FActivePage = APage;
  // The new page shows before the old one hides, so that the focus, when it
  // was on the old page, has a place to go.
  if (APage) APage->Show();
  if (ancienne) ancienne->Hide();
  ActualiserOnglets();
}

int TPageControl::TabIndex() const { return FActivePage ? FActivePage->TabIndex() : -1; }

void TPageControl::SetTabIndex(int AValue) {
  // Hidden pages answer -1, so the test for AValue >= 0 keeps -1 from selecting one of them. An
  // index that matches no tab changes nothing.
  for (TTabSheet* page : FPages)
    if (page->TabIndex() == AValue && AValue >= 0) {
      SetActivePage(page);
      return;
    }
}

bool TPageControl::CanChange() {
  // Without a handler the change is allowed.
  bool permis = true;
  if (OnChanging) OnChanging(*this, permis);
  return permis;
}

void TPageControl::Change() {
  if (OnChange) OnChange(*this);
}

void TPageControl::OngletChoisi(int AOnglet) {
  TTabSheet* choisie = nullptr;
  for (TTabSheet* page : FPages)
    if (page->TabIndex() == AOnglet) choisie = page;
  if (!choisie || choisie == FActivePage) return;
  // The bar has already moved to the new tab here, but FActivePage has not changed, which is why a
  // refusal only needs the bar refreshed.
  if (!CanChange()) {
    // The tab the user left comes back.
    ActualiserOnglets();
    return;
  }
  SetActivePage(choisie);
  Change();
}

void TPageControl::ActualiserOnglets() {
  FImpl->Actualisation = true;
  // The destructor lowers the flag however the function is left; a flag left up would make the
  // control deaf to clicks.
  struct Fin {
    bool& Drapeau;
    ~Fin() { Drapeau = false; }
  } fin{FImpl->Actualisation};
  // Tabs are reused by position: existing ones get new titles, missing ones are added and the
  // surplus goes from the end. When B is hidden among A, B and C, tab 1 is renamed C and tab 2 is
  // removed.
  BarreOnglets& barre = *FImpl->Barre;
  int onglets = 0;
  for (const TTabSheet* page : FPages) {
    if (!page->TabVisible()) continue;
    const QString titre = QString::fromStdU16String(page->Caption());
    if (onglets < barre.count())
      barre.setTabText(onglets, titre);
    else
      barre.addTab(titre);
    ++onglets;
  }
  while (barre.count() > onglets) barre.removeTab(barre.count() - 1);
  // Reusing tabs can leave the bar's current index on another page, so it is set again from the
  // active page. With no active page, or a hidden one, the bar keeps its own choice.
  const int courant = TabIndex();
  if (courant >= 0) barre.setCurrentIndex(courant);
  barre.setGeometry(0, 0, Width(), HauteurOnglets());
}

int TPageControl::HauteurOnglets() const {
  // Without pages there is no tab band, and the client area gets its height back.
  if (FPages.empty()) return 0;
  if (FTabHeight > 0) return FTabHeight;
  return FImpl->Barre->sizeHint().height();
}

TTabSheet* TPageControl::PageVoisine(TTabSheet* APage) const {
  auto it = std::find(FPages.begin(), FPages.end(), APage);
  if (it == FPages.end()) return nullptr;
  const size_t depart = static_cast<size_t>(it - FPages.begin());
  // Searches forward from the page and wraps round, never reaching the page itself: from index 2
  // of four pages it tries 3, 0 and 1, skipping hidden ones.
  for (size_t n = 1; n < FPages.size(); ++n) {
    TTabSheet* page = FPages[(depart + n) % FPages.size()];
    if (page->TabVisible()) return page;
  }
  return nullptr;
}

void TPageControl::ControlChange(TControl& AControl, bool AInserting) {
  TWinControl::ControlChange(AControl, AInserting);
  if (AInserting) {
    auto* page = dynamic_cast<TTabSheet*>(&AControl);
    if (!page) return;
    FPages.push_back(page);
    // The first page shows; the others wait for their tab.
    if (!FActivePage) {
      FActivePage = page;
      page->Show();
    } else {
      page->Hide();
    }
    ActualiserOnglets();
    return;
  }
  // Found by address: a page being destroyed is no longer a TTabSheet.
  auto it = std::find_if(FPages.begin(), FPages.end(), [&](TTabSheet* AP) { return AP == &AControl; });
  if (it == FPages.end()) return;
  TTabSheet* page = *it;
  // The neighbour is chosen before the page is erased, because PageVoisine starts from the page's
  // place in FPages.
  if (page == FActivePage && !ComponentState().Contient(csDestroying)) SetActivePage(PageVoisine(page));
  // Still true when the control itself is being destroyed and no neighbour was chosen; it keeps
  // FActivePage from pointing at a page that has gone.
  if (page == FActivePage) FActivePage = nullptr;
  FPages.erase(std::remove(FPages.begin(), FPages.end(), page), FPages.end());
  if (!ComponentState().Contient(csDestroying)) ActualiserOnglets();
}

void TPageControl::AdjustClientRect(TRect& ARect) {
  TWinControl::AdjustClientRect(ARect);
  // Takes the tab band off the top, then the frame off each side: a tab height of 20 moves the top
  // down by 22 and the bottom up by 2.
  ARect.Top += HauteurOnglets();
  ARect.Left += kCadrePages;
  ARect.Top += kCadrePages;
  ARect.Right -= kCadrePages;
  ARect.Bottom -= kCadrePages;
}

void TPageControl::Resize() {
  FImpl->Barre->setGeometry(0, 0, Width(), HauteurOnglets());
  TWinControl::Resize();
}

void TPageControl::FontChanged() {
  FImpl->Barre->setFont(PoliceQt(Font()));
  ActualiserOnglets();
  Realign();
}

void TPageControl::PeindreFenetre() {
  if (FPages.empty()) return;
  TCanvas& c = CanvasControle();
  const int bande = HauteurOnglets();
  TRect r = Rect(0, bande, Width(), Height());
  // These two one-pixel frames make up kCadrePages; a change to one needs a change to the other.
  Frame3D(c, r, clBtnHighlight, cl3DDkShadow, 1);
  Frame3D(c, r, cl3DLight, clBtnShadow, 1);
  // The active tab opens onto its page: no frame line under it.
  if (TabIndex() < 0) return;
  const QRect onglet = FImpl->Barre->tabRect(TabIndex());
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(Color());
  // QRect's right() is the tab's last column, so a tab at 0 that is 50 wide gives a rectangle from
  // 1 to 49, leaving the tab's outer columns framed.
  c.FillRect(Rect(onglet.left() + 1, bande, onglet.right(), bande + kCadrePages));
}

}  // namespace orv
