/*
 * Shows rows and columns through a toolkit tree widget while keeping its own objects for columns,
 * rows and cell texts. A change to one of these objects is pushed to the widget, either for one
 * row or for the header and all rows. Rows on both sides are matched by position alone, so
 * insertions and deletions must be made on both at the same index. Selection made by the user or
 * by code ends in SelectionQt, which records the new row and tells the handlers.
 */
#include "platform/vcl/ListView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>

#include "platform/rtl/Format.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/ImgListQt.h"
#include "platform/vcl/ThemesQt.h"

namespace orv {

namespace {

// The valid range is 0 to ACount - 1, so an empty list refuses every index.
void VerifierIndexListe(int AIndex, int ACount) {
  if (AIndex < 0 || AIndex >= ACount) throw EListError(Format(SListIndexError, {AIndex}));
}

}  // namespace

// --- columns ---

void TListColumn::SetCaption(StringView AValue) {
  FCaption = String(AValue);
  FListView.ActualiserColonnes();
}

void TListColumn::SetWidth(int AValue) {
  // A negative width becomes 0.
  FWidth = std::max(0, AValue);
  FListView.ActualiserColonnes();
}

void TListColumn::SetAlignment(TAlignment AValue) {
  FAlignment = AValue;
  FListView.ActualiserColonnes();
}

TListColumn& TListColumns::Add() {
  // The column's index is the count before it is added. Columns are held by pointer, so a returned
  // reference stays valid as the list grows, until Clear.
  FColumns.push_back(std::unique_ptr<TListColumn>(new TListColumn(FListView, Count())));
  FListView.ActualiserColonnes();
  return *FColumns.back();
}

TListColumn& TListColumns::Items(int AIndex) const {
  VerifierIndexListe(AIndex, Count());
  return *FColumns[static_cast<size_t>(AIndex)];
}

void TListColumns::Clear() {
  FColumns.clear();
  FListView.ActualiserColonnes();
}

// --- rows ---

void TListSubItems::Add(StringView AText) {
  FTexts.emplace_back(AText);
  FItem.Modifie();
}

const String& TListSubItems::Strings(int AIndex) const {
  VerifierIndexListe(AIndex, Count());
  return FTexts[static_cast<size_t>(AIndex)];
}

// Replaces an existing text only; an index past the last one throws rather than adding texts.
void TListSubItems::SetStrings(int AIndex, StringView AText) {
  VerifierIndexListe(AIndex, Count());
  FTexts[static_cast<size_t>(AIndex)] = String(AText);
  FItem.Modifie();
}

void TListSubItems::Clear() {
  FTexts.clear();
  FItem.Modifie();
}

void TListItem::SetCaption(StringView AValue) {
  FCaption = String(AValue);
  Modifie();
}

void TListItem::SetImageIndex(int AValue) {
  FImageIndex = AValue;
  Modifie();
}

// A row not found in the list has index -1, for which the widget has no row, and the update then
// does nothing.
void TListItem::Modifie() { FListView.ActualiserLigne(Index()); }

int TListItem::Index() const {
  // From the end: the row being filled is most often the last one added.
  const auto& lignes = FListView.FItems.FItems;
  const auto it =
      std::find_if(lignes.rbegin(), lignes.rend(), [this](const auto& ALigne) { return ALigne.get() == this; });
  // The distance from a reverse iterator to the end is the index plus one: the last of 5 rows
  // gives 5 - 1 = 4, and a row not found gives 0 - 1 = -1.
  return static_cast<int>(lignes.rend() - it) - 1;
}

bool TListItem::Selected() const { return FListView.Selected() == this; }

void TListItem::SetSelected(bool AValue) {
  // Deselecting a row that is not selected leaves another row's selection alone.
  if (AValue)
    FListView.SetSelected(this);
  else if (Selected())
    FListView.SetSelected(nullptr);
}

TListItem& TListItems::Add() { return Insert(Count()); }

TListItem& TListItems::Insert(int AIndex) {
  // An index equal to Count is accepted and appends.
  if (AIndex < 0 || AIndex > Count()) throw EListError(Format(SListIndexError, {AIndex}));
  // Our row must be in the list before AjouterLigne runs, since that reads it back to fill the
  // widget's row.
  FItems.insert(FItems.begin() + AIndex, std::unique_ptr<TListItem>(new TListItem(FListView)));
  FListView.AjouterLigne(AIndex);
  return *FItems[static_cast<size_t>(AIndex)];
}

TListItem& TListItems::Item(int AIndex) const {
  VerifierIndexListe(AIndex, Count());
  return *FItems[static_cast<size_t>(AIndex)];
}

void TListItems::Delete(int AIndex) {
  VerifierIndexListe(AIndex, Count());
  // The pointer is dropped before the row is freed, so no later selection change reaches a deleted
  // row. The handlers are not told of this deselection.
  if (FListView.FSelected == FItems[static_cast<size_t>(AIndex)].get()) FListView.FSelected = nullptr;
  FListView.EnleverLigne(AIndex);
  FItems.erase(FItems.begin() + AIndex);
}

// Going from the end keeps the remaining indices unchanged while rows are removed.
void TListItems::Clear() {
  while (Count() > 0) Delete(Count() - 1);
}

// --- the view ---

struct TCustomListView::Impl {
  QTreeWidget* Arbre = nullptr;  // a child of the control's window, which frees it
};

TCustomListView::TCustomListView(TComponent* AOwner)
    : TWinControl(AOwner), FImpl(std::make_unique<Impl>()), FColumns(*this), FItems(*this) {
  auto* disposition = new QHBoxLayout(FWidget.get());
  disposition->setContentsMargins(0, 0, 0, 0);
  QTreeWidget* arbre = FImpl->Arbre = new QTreeWidget(FWidget.get());
  disposition->addWidget(arbre);
  // A report: flat rows selected whole, one at a time, columns as set.
  arbre->setRootIsDecorated(false);
  arbre->setItemsExpandable(false);
  // With equal row heights the toolkit need not measure each row.
  arbre->setUniformRowHeights(true);
  arbre->setSelectionMode(QAbstractItemView::SingleSelection);
  arbre->setSelectionBehavior(QAbstractItemView::SelectRows);
  arbre->header()->setStretchLastSection(false);
  arbre->header()->setSectionsMovable(false);
  // Focus given to the control's window goes to the tree, which handles the keys.
  FWidget->setFocusProxy(arbre);
  // A column the user widened keeps its new width when the columns are set again.
  QObject::connect(arbre->header(), &QHeaderView::sectionResized, FWidget.get(),
                   [this](int AColonne, int, int ALargeur) {
                     // The width is stored directly, since SetWidth would set all columns again
                     // from within the header's own signal. The check matters because the widget
                     // keeps one column even when the list has none.
                     if (AColonne < FColumns.Count()) FColumns.Items(AColonne).FWidth = ALargeur;
                   });
  arbre->header()->setSectionsClickable(true);
  QObject::connect(arbre->header(), &QHeaderView::sectionClicked, FWidget.get(), [this](int AColonne) {
    if (OnColumnClick && AColonne >= 0 && AColonne < FColumns.Count()) OnColumnClick(*this, FColumns.Items(AColonne));
  });
  QObject::connect(arbre, &QTreeWidget::itemDoubleClicked, FWidget.get(), [this](QTreeWidgetItem* ALigne, int) {
    const int indice = FImpl->Arbre->indexOfTopLevelItem(ALigne);
    if (OnDblClickItem && indice >= 0 && indice < FItems.Count()) OnDblClickItem(*this, FItems.Item(indice));
  });
  QObject::connect(arbre, &QTreeWidget::itemSelectionChanged, FWidget.get(), [this] {
    const QList<QTreeWidgetItem*> choix = FImpl->Arbre->selectedItems();
    // An empty selection is passed on as -1, which SelectionQt takes as no row.
    SelectionQt(choix.isEmpty() ? -1 : FImpl->Arbre->indexOfTopLevelItem(choix.front()));
  });
  SetTabStop(true);
  SetBounds(0, 0, 250, 150);
  ActualiserColonnes();
  FontChanged();
}

TCustomListView::~TCustomListView() {
  // The toolkit's rows go before ours: no selection change reaches a half-freed view.
  const QSignalBlocker blocage(FImpl->Arbre);
  FImpl->Arbre->clear();
}

void TCustomListView::StyleElementsChanged() { AppliquerElementsStyle(*FImpl->Arbre, StyleElements(), Font()); }

void TCustomListView::FontChanged() { FImpl->Arbre->setFont(PoliceQt(Font())); }

void TCustomListView::ActualiserColonnes() {
  QTreeWidget& arbre = *FImpl->Arbre;
  // The widget keeps at least one column so that captions can show in a list without columns; its
  // header is then hidden.
  const int n = std::max(1, FColumns.Count());
  arbre.setColumnCount(n);
  QStringList titres;
  for (const auto& colonne : FColumns.FColumns) titres << QString::fromStdU16String(colonne->Caption());
  arbre.setHeaderLabels(titres);
  arbre.setHeaderHidden(FColumns.Count() == 0);
  // Sections exist only once the column count is set, so the widths come after it.
  for (const auto& colonne : FColumns.FColumns) arbre.header()->resizeSection(colonne->Index(), colonne->Width());
  // Texts and alignments depend on the columns, so each row is filled again.
  for (int i = 0; i < FItems.Count(); ++i) ActualiserLigne(i);
}

void TCustomListView::ActualiserLigne(int AIndex) {
  QTreeWidgetItem* ligne = FImpl->Arbre->topLevelItem(AIndex);
  // The widget may have no row at this index, for one of ours that is not inserted there yet or is
  // no longer listed.
  if (!ligne) return;
  const TListItem& element = FItems.Item(AIndex);
  ligne->setText(0, QString::fromStdU16String(element.Caption()));
  const QImage image = FSmallImages ? AccesImagesListe::Image(*FSmallImages, element.ImageIndex(), true) : QImage();
  // A null image sets an empty icon, which removes the one shown before.
  ligne->setIcon(0, image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
  const int colonnes = FImpl->Arbre->columnCount();
  for (int c = 0; c < colonnes && c < FColumns.Count(); ++c) {
    const TAlignment alignement = FColumns.Items(c).Alignment();
    const Qt::Alignment horizontal =
        alignement == taRightJustify ? Qt::AlignRight : (alignement == taCenter ? Qt::AlignHCenter : Qt::AlignLeft);
    ligne->setTextAlignment(c, horizontal | Qt::AlignVCenter);
  }
  // Column 0 holds the caption, so column c shows sub-item c - 1. With 3 columns and one sub-item,
  // column 1 shows it and column 2 is blanked; sub-items beyond the columns are not shown.
  for (int c = 1; c < colonnes; ++c) {
    const int sous = c - 1;
    ligne->setText(
        c, sous < element.SubItems().Count() ? QString::fromStdU16String(element.SubItems().Strings(sous)) : QString());
  }
}

void TCustomListView::AjouterLigne(int AIndex) {
  // The tree takes ownership of the new row.
  FImpl->Arbre->insertTopLevelItem(AIndex, new QTreeWidgetItem());
  ActualiserLigne(AIndex);
}

void TCustomListView::EnleverLigne(int AIndex) {
  // Signals are blocked because our list still holds the row here: a selection change sent now
  // would carry an index that no longer matches.
  const QSignalBlocker blocage(FImpl->Arbre);
  // Taking the row out hands its ownership back, so it is deleted here.
  delete FImpl->Arbre->takeTopLevelItem(AIndex);
}

void TCustomListView::SetBarreHorizontale(bool AValue) {
  FBarreHorizontale = AValue;
  FImpl->Arbre->setHorizontalScrollBarPolicy(AValue ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TCustomListView::SetSmallImages(TCustomImageList* AValue) {
  FSmallImages = AValue;
  // The widget's icon size follows the image list; without one the last size stays.
  if (AValue) FImpl->Arbre->setIconSize(QSize(AValue->Width(), AValue->Height()));
  for (int i = 0; i < FItems.Count(); ++i) ActualiserLigne(i);
}

void TCustomListView::SetSelected(TListItem* AItem) {
  // The widget's own signal is held back, and SelectionQt is called once at the end instead. AItem
  // must be a row of this view, as only its index is used to find the widget's row.
  const QSignalBlocker blocage(FImpl->Arbre);
  if (AItem) {
    QTreeWidgetItem* ligne = FImpl->Arbre->topLevelItem(AItem->Index());
    FImpl->Arbre->setCurrentItem(ligne);
    ligne->setSelected(true);
  } else {
    FImpl->Arbre->clearSelection();
  }
  SelectionQt(AItem ? AItem->Index() : -1);
}

void TCustomListView::SelectionQt(int AIndex) {
  TListItem* nouveau = AIndex >= 0 && AIndex < FItems.Count() ? &FItems.Item(AIndex) : nullptr;
  // Selecting the same row again raises no event.
  if (nouveau == FSelected) return;
  TListItem* ancien = FSelected;
  // Stored before the handlers run, so Selected already answers with the new row inside them.
  FSelected = nouveau;
  // The handlers may change the selection again: each is told of its own row.
  const std::weak_ptr<const bool> vie = JetonVie();
  if (ancien) SelectItem(*ancien, false);
  // The first handler may have destroyed the view, so its life is tested before FSelected is read.
  // If, on a change from A to B, it selects C, the inner call reports C and B is not announced as
  // selected here.
  if (nouveau && !vie.expired() && FSelected == nouveau) SelectItem(*nouveau, true);
}

TRect TListItem::DisplayRect() const {
  QTreeWidget& arbre = *FListView.FImpl->Arbre;
  const QRect rect = arbre.visualItemRect(arbre.topLevelItem(Index()));
  if (rect.isEmpty()) return {};
  // The rectangle is relative to the scrolled area; mapping it to the control adds what lies
  // above, such as the header.
  const QPoint coin = arbre.viewport()->mapTo(FListView.FWidget.get(), rect.topLeft());
  // Right and bottom are exclusive, computed from the width and height because QRect's own right
  // and bottom are one less.
  return TRect{coin.x(), coin.y(), coin.x() + rect.width(), coin.y() + rect.height()};
}

void TCustomListView::SelectItem(TListItem& AItem, bool ASelected) {
  if (OnSelectItem) OnSelectItem(*this, AItem, ASelected);
}

}  // namespace orv
