// What the charts show: a value (TGraphValue), a serie of values (TSerie) and
// a chart's list of series (TSeries), over a sorted object list that owns its
// items or not. The bar and dot chart and the pie chart keep their data here,
// write each value's screen geometry while drawing and read it back for hit
// tests, hints and legends; the statistics windows build the series. Also the
// tolerant value comparer and the point-in-polygon test of the colour picker.
// GUI thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/PiktFontCombinaisons.h"
#include "foundation/text/Geometrie2D.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Graphics.h"

namespace orv {

class TSerie;
class TKBPngImage;

// What happened to an item of a list, as its notification says.
enum TCollectionNotification : uint8_t { cnAdded, cnExtracted, cnRemoved };

// One value of a chart. Plain object owned by the serie that holds it.
class TGraphValue {
public:
  // The left and right pixels of the abscissa the value stands on (0, 0 when
  // it was not drawn).
  struct TDomain {
    int32_t X1 = 0;
    int32_t X2 = 0;
  };
  // The pie chart's working data.
  struct TPieValueRec {
    bool ValGrouped = false;
    TRect ValLgdRect{};
    TPoint ValM1{};
    TPoint ValM2{};
    float ValStartAngle = 0;
    float ValSweepAngle = 0;
    float ValMedianAngle = 0;
    TPoint ValANG1{};
    TPoint ValANG2{};
  };

  TGraphValue() = default;
  TGraphValue(const TGraphValue&) = delete;
  TGraphValue& operator=(const TGraphValue&) = delete;

  // Copies what identifies and paints the value; not its domain, rectangle,
  // share, backup value, alignments, pictogram or picture.
  void Assign(const TGraphValue& ASource);
  void AssignValuesVector(double AX, double AY);
  // The value, 0 for NaN.
  double ValDoubleNoNan() const;
  // The rectangle a click hits: ValRect, stretched by the double-click height
  // away from the zero line when it is not taller than that (thin and empty
  // bars stay clickable).
  TRect ValRectMin() const;
  // The text of the value (the backup value when both are non-zero): no
  // decimals for a whole number, two otherwise, French separator; empty for NaN.
  String ValDoubleToString() const;

  int32_t ValId = -1;
  TSerie* ValSerie = nullptr;
  TPoint2D VecCenterGraphCenterRect;
  TDomain ValDomain;
  TPieValueRec ValPieInfo;
  bool ValSelected = false;
  TColor ValColor = clNone;
  TColor ValTxtColor = clNone;
  TColor ValTxtBrushColor = clNone;
  String ValName;
  String ValHint;
  TAlignment ValTxtHAlign = taLeftJustify;
  TypeInfoChar ValInfoChar;
  // Borrowed: the caller keeps the picture alive as long as the value.
  TKBPngImage* ValGraphic = nullptr;
  TAlignment ValPicHAlign = taLeftJustify;
  bool ValAvecSuperposition = false;
  double ValDouble = 0;
  double ValDoubleBackup = 0;
  uint8_t ValBrushAlpha = 0;
  TBrushStyle ValBrushStyle = bsSolid;
  TPenStyle ValPenStyle = psSolid;
  int32_t ValPenWidth = 0;
  double ValPerCent = 0;
  TRect ValRect{};
  // The caller's object, not owned.
  TObject* ValObject = nullptr;
  int32_t ValTag = 0;
};

// A comparer of list items, shared by reference count between lists.
template <class T>
class TComparateurObjets : public TObjetInterfacable {
public:
  TComparateurObjets() : TObjetInterfacable(true) {}
  // Negative, zero or positive. Need not be a strict weak ordering: the lists
  // sort with a merge sort that stays in bounds whatever it answers.
  virtual int Compare(const T& AA, const T& AB) const = 0;
};

// Values by number, numbers that differ by no more than max(1e-12, 1e-12 x the
// smaller magnitude) being equal (NaN as 0), then by name with the ASCII
// letters folded, code unit by code unit, a prefix first.
class TValueComparer : public TComparateurObjets<TGraphValue> {
public:
  int Compare(const TGraphValue& AA, const TGraphValue& AB) const override;
};

// Sorts APointeurs stably with ACompare (negative, zero, positive); ends and
// stays in bounds even when ACompare is not a consistent ordering.
void TrierParFusion(std::vector<void*>& APointeurs, const std::function<int(const void*, const void*)>& ACompare);

// A list of objects with a comparer, that owns its items or not, and knows
// whether it is still sorted: every change clears Sorted, Sort sorts only when
// it is clear. An owning list frees an item when it leaves the list (removed,
// cleared, or the list freed); extracting gives it back to the caller.
template <class T>
class TObjectsSorted {
public:
  TObjectsSorted(const Ref<TComparateurObjets<T>>& AComparer, bool AOwnsObjects)
      : FComparer(AComparer), FOwnsObjects(AOwnsObjects) {}
  TObjectsSorted(const TObjectsSorted&) = delete;
  TObjectsSorted& operator=(const TObjectsSorted&) = delete;
  virtual ~TObjectsSorted() { Clear(); }

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // Raises EListError for a position outside 0..Count-1.
  T* Items(int32_t AIndex) const {
    VerifierIndice(AIndex);
    return FItems[static_cast<size_t>(AIndex)];
  }
  T* operator[](int32_t AIndex) const { return Items(AIndex); }
  T* First() const { return Items(0); }
  T* Last() const { return Items(Count() - 1); }

  // Appends AItem (an owning list takes it over); its position.
  int32_t Add(T* AItem) {
    Insert(Count(), AItem);
    return Count() - 1;
  }
  T* Add(std::unique_ptr<T> AItem) {
    T* item = AItem.release();
    Add(item);
    return item;
  }
  void Insert(int32_t AIndex, T* AItem) {
    if (AIndex < 0 || AIndex > Count()) throw EListError(Format(SListIndexError, {AIndex}));
    FItems.insert(FItems.begin() + AIndex, AItem);
    Notify(AItem, cnAdded);
  }
  // Removes the item at AIndex (freed by an owning list).
  void Delete(int32_t AIndex) {
    T* item = Items(AIndex);
    FItems.erase(FItems.begin() + AIndex);
    Notify(item, cnRemoved);
  }
  // Removes AItem when it is in the list; its former position or -1.
  int32_t Remove(const T* AItem) {
    const int32_t indice = IndexOf(AItem);
    if (indice >= 0) Delete(indice);
    return indice;
  }
  // Takes AItem out of the list without freeing it; nil when absent.
  T* Extract(const T* AItem) {
    const int32_t indice = IndexOf(AItem);
    if (indice < 0) return nullptr;
    T* item = FItems[static_cast<size_t>(indice)];
    FItems.erase(FItems.begin() + indice);
    Notify(item, cnExtracted);
    return item;
  }
  void Clear() {
    while (!FItems.empty()) Delete(Count() - 1);
  }
  int32_t IndexOf(const T* AItem) const {
    for (size_t i = 0; i < FItems.size(); ++i)
      if (FItems[i] == AItem) return static_cast<int32_t>(i);
    return -1;
  }
  // Identity search.
  bool Contains(const T* AItem) const { return IndexOf(AItem) >= 0; }
  void Reverse() {
    std::reverse(FItems.begin(), FItems.end());
    FSorted = false;
  }

  bool Sorted() const { return FSorted; }
  bool OwnsObjects() const { return FOwnsObjects; }
  const Ref<TComparateurObjets<T>>& Comparer() const { return FComparer; }
  // Sorts by the comparer unless the list is still sorted.
  void Sort() {
    if (FSorted) return;
    if (FComparer && FItems.size() > 1) {
      std::vector<void*> pointeurs(FItems.begin(), FItems.end());
      const TComparateurObjets<T>& comparer = *FComparer;
      TrierParFusion(pointeurs, [&comparer](const void* AA, const void* AB) {
        return comparer.Compare(*static_cast<const T*>(AA), *static_cast<const T*>(AB));
      });
      for (size_t i = 0; i < FItems.size(); ++i) FItems[i] = static_cast<T*>(pointeurs[i]);
    }
    FSorted = true;
  }

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

protected:
  // Called after every insertion, extraction and removal; clears Sorted and,
  // once the item has left an owning list, frees it. Overrides call this last.
  virtual void Notify(T* AItem, TCollectionNotification AAction) {
    FSorted = false;
    if (AAction == cnRemoved && FOwnsObjects) std::unique_ptr<T> libere(AItem);
  }

  void MarquerNonTrie() { FSorted = false; }

private:
  void VerifierIndice(int32_t AIndex) const {
    if (AIndex < 0 || AIndex >= Count()) throw EListError(Format(SListIndexError, {AIndex}));
  }

  std::vector<T*> FItems;
  Ref<TComparateurObjets<T>> FComparer;
  bool FOwnsObjects;
  bool FSorted = false;
};

enum TSerieKind : uint8_t { skDots, skBars, skBackgrounds };
enum TDotShape : uint8_t { dsRectangle, dsEllipse, dsTriangle };
using TSerieNotifyEvent = std::function<void(TGraphValue* AValue, TCollectionNotification AAction)>;

// One serie of a chart: its values in order and how they are drawn.
class TSerie : public TObjectsSorted<TGraphValue> {
public:
  // Owning its values, ordered by TValueComparer.
  TSerie();
  TSerie(const Ref<TComparateurObjets<TGraphValue>>& AComparer, bool AOwnsObjects);
  ~TSerie() override;

  // A new value (ValTag 0, no object) appended to the serie.
  TGraphValue* AddValue(const String& AName, double AValue, TColor AColor, TBrushStyle ABrushStyle);
  TGraphValue* AddValue(const String& AName, double AValue, TColor AColor);
  // In the serie's colour.
  TGraphValue* AddValue(const String& AName, double AValue);

  // Takes the source's settings and a copy of each of its values, in order;
  // the copies belong to this serie (ValSerie this serie, ValId their
  // position). The pattern is taken only when this serie has one already.
  // Only a serie that owns its values can hold copies: another raises
  // EInvalidOperation.
  void Assign(const TSerie& ASource);

  // The brush pattern, made empty at the first call.
  TBitmap& Pattern();
  bool HasPattern() const;

  int32_t SeriePosition = 0;
  TSerieNotifyEvent SerieOnNotify;
  String SerieName;
  String SerieHintTitle;
  TColor SerieColor = 0;
  double SerieMedian = 0;
  double SerieAverage = 0;
  int32_t SeriePenWidth = 0;
  TSerieKind SerieKind = skDots;
  TDotShape SerieDotShape = dsRectangle;
  bool SerieFilled = false;
  TRect SerieLgdRect{};
  bool SerieShowAverage = false;
  bool SerieShowMedian = false;
  bool SerieNoLegendMark = false;

protected:
  // An unbound value entering an owning serie gets its position and the serie
  // before the list is marked unsorted and SerieOnNotify is called.
  void Notify(TGraphValue* AValue, TCollectionNotification AAction) override;

private:
  std::unique_ptr<TBitmap> SeriePattern;
};

// The series of a chart (owning) or a temporary ordering of them (not owning).
class TSeries : public TObjectsSorted<TSerie> {
public:
  explicit TSeries(bool AOwnsObjects);

  // Clears the list, then appends a copy of each source serie (TSerie::Assign).
  // Only an owning list can hold copies: another raises EInvalidOperation.
  void Assign(const TSeries& ASource);

protected:
  // A serie entering the list gets its position.
  void Notify(TSerie* ASerie, TCollectionNotification AAction) override;
};

// Even-odd rule: whether (AX, AY) lies inside APolygon. Only edges crossed
// strictly right of the point count, horizontal edges never.
bool PointInPolygon(int32_t AX, int32_t AY, std::span<const TPoint> APolygon);

}  // namespace orv
