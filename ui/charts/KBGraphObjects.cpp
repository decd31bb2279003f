/*
 * Holds the data behind the charts and the rules for copying, ordering and numbering it. Values
 * enter a serie, and series enter a list, through the base list's Insert, which calls the Notify
 * overrides here; these bind the new item to its place before the base clears the sorted state or
 * frees a removed item. Copying a list goes down through each serie to each value, and the copies
 * are bound by the same notifications. Sorting uses a stable merge sort over untyped pointers,
 * driven by the list's comparer.
 */
#include "ui/charts/KBGraphObjects.h"

#include <cmath>

#include "platform/vcl/MetriquesSysteme.h"

namespace orv {

namespace {

char16_t MajusculeAscii(char16_t AC) { return (AC >= u'a' && AC <= u'z') ? static_cast<char16_t>(AC - 32) : AC; }

// Names without regard to the case of the ASCII letters, code unit by code
// unit, a prefix before the longer text.
int ComparerNoms(const String& AA, const String& AB) {
  // Letters are folded to upper case, so an underscore sorts after every ASCII letter. "bar" comes
  // before "Bar 2" because the common part is equal and the shorter text wins.
  const size_t n = std::min(AA.size(), AB.size());
  for (size_t i = 0; i < n; ++i) {
    const int ecart = static_cast<int>(MajusculeAscii(AA[i])) - static_cast<int>(MajusculeAscii(AB[i]));
    if (ecart != 0) return ecart;
  }
  return AA.size() < AB.size() ? -1 : (AA.size() > AB.size() ? 1 : 0);
}

// Top-down merge of the two sorted halves [ADebut, AMilieu) and [AMilieu, AFin)
// through ATampon; every index stays inside its half whatever ACompare answers.
void Fusionner(std::vector<void*>& AElements, std::vector<void*>& ATampon, size_t ADebut, size_t AMilieu, size_t AFin,
               const std::function<int(const void*, const void*)>& ACompare) {
  size_t i = ADebut;
  size_t j = AMilieu;
  size_t k = ADebut;
  // The right half goes first only on a strictly negative answer, so equal items keep their order
  // and the sort stays stable.
  while (i < AMilieu && j < AFin)
    ATampon[k++] = ACompare(AElements[j], AElements[i]) < 0 ? AElements[j++] : AElements[i++];
  while (i < AMilieu) ATampon[k++] = AElements[i++];
  while (j < AFin) ATampon[k++] = AElements[j++];
  std::copy(ATampon.begin() + static_cast<std::ptrdiff_t>(ADebut), ATampon.begin() + static_cast<std::ptrdiff_t>(AFin),
            AElements.begin() + static_cast<std::ptrdiff_t>(ADebut));
}

}  // namespace

// The binding (ValId, ValSerie) is copied as well, so a caller that puts the copy into another
// serie must reset it first. ValObject is copied as a pointer: both values then refer to the same
// object.
void TGraphValue::Assign(const TGraphValue& ASource) {
  ValId = ASource.ValId;
  ValSerie = ASource.ValSerie;
  ValSelected = ASource.ValSelected;
  ValColor = ASource.ValColor;
  ValTxtColor = ASource.ValTxtColor;
  ValTxtBrushColor = ASource.ValTxtBrushColor;
  ValName = ASource.ValName;
  ValDouble = ASource.ValDouble;
  ValBrushStyle = ASource.ValBrushStyle;
  ValPenStyle = ASource.ValPenStyle;
  ValPenWidth = ASource.ValPenWidth;
  ValObject = ASource.ValObject;
  ValTag = ASource.ValTag;
  ValPieInfo = ASource.ValPieInfo;
  ValHint = ASource.ValHint;
  ValBrushAlpha = ASource.ValBrushAlpha;
  VecCenterGraphCenterRect.Assign(ASource.VecCenterGraphCenterRect);
}

void TGraphValue::AssignValuesVector(double AX, double AY) {
  VecCenterGraphCenterRect.SetCoord(0, AX);
  VecCenterGraphCenterRect.SetCoord(1, AY);
}

double TGraphValue::ValDoubleNoNan() const { return std::isnan(ValDouble) ? 0.0 : ValDouble; }

TRect TGraphValue::ValRectMin() const {
  TRect resultat = ValRect;
  const int hauteur = GetSystemMetrics(SM_CYDOUBLECLK);
  // With a double-click height of 4, a bar 10 high is returned unchanged, while one 4 high or less
  // grows by 4: downwards for a negative value, upwards otherwise.
  if (hauteur < resultat.Height()) return resultat;
  if (ValDoubleNoNan() < 0)
    resultat.Bottom += hauteur;
  else
    resultat.Top -= hauteur;
  return resultat;
}

String TGraphValue::ValDoubleToString() const {
  // A ValDouble of 0 is shown as 0 whatever the backup holds. NaN counts as non-zero here, so a
  // non-zero backup is shown in its place.
  const double valeur = (ValDoubleBackup != 0 && ValDouble != 0) ? ValDoubleBackup : ValDouble;
  if (std::isnan(valeur)) return String();
  return Format(std::trunc(valeur) == valeur ? u"%.0f" : u"%.2f", {valeur});
}

int TValueComparer::Compare(const TGraphValue& AA, const TGraphValue& AB) const {
  const double a = AA.ValDoubleNoNan();
  const double b = AB.ValDoubleNoNan();
  // Around 1000000 the tolerance is 1e-6, so values 5e-7 apart are equal and their names decide.
  // Such equality does not chain: a may equal b and b equal c while a is below c.
  const double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(a), std::fabs(b)));
  if (std::fabs(a - b) > tolerance) return a < b ? -1 : 1;
  return ComparerNoms(AA.ValName, AB.ValName);
}

// Five items are merged as 0-1 and 2-3, then 0-3, then 0-4; a run without a right-hand neighbour
// waits for a wider pass. One scratch buffer of the full size serves all the merges.
void TrierParFusion(std::vector<void*>& APointeurs, const std::function<int(const void*, const void*)>& ACompare) {
  const size_t n = APointeurs.size();
  std::vector<void*> tampon(n);
  // Bottom-up: runs of 1, 2, 4 ... merged pairwise, each merge bounded by its runs.
  for (size_t largeur = 1; largeur < n; largeur *= 2)
    for (size_t debut = 0; debut + largeur < n; debut += 2 * largeur)
      Fusionner(APointeurs, tampon, debut, debut + largeur, std::min(debut + 2 * largeur, n), ACompare);
}

TSerie::TSerie() : TSerie(Creer<TValueComparer>(), true) {}

TSerie::TSerie(const Ref<TComparateurObjets<TGraphValue>>& AComparer, bool AOwnsObjects)
    : TObjectsSorted<TGraphValue>(AComparer, AOwnsObjects) {}

TSerie::~TSerie() {
  // The values leave before the notification handler and the pattern go.
  SerieOnNotify = nullptr;
  // Clearing here still reaches TSerie::Notify; from the base destructor the virtual call would
  // stop at the base version. With the handler already empty, no outside code is called on a serie
  // being destroyed.
  Clear();
}

// The fields are filled before Add, because Add triggers SerieOnNotify and the handler must see
// the complete value.
TGraphValue* TSerie::AddValue(const String& AName, double AValue, TColor AColor, TBrushStyle ABrushStyle) {
  auto valeur = std::make_unique<TGraphValue>();
  valeur->ValName = AName;
  valeur->ValDouble = AValue;
  valeur->ValColor = AColor;
  valeur->ValBrushStyle = ABrushStyle;
  return Add(std::move(valeur));
}

TGraphValue* TSerie::AddValue(const String& AName, double AValue, TColor AColor) {
  return AddValue(AName, AValue, AColor, bsSolid);
}

// The colour is read at the time of the call; changing SerieColor later does not recolour values
// already added.
TGraphValue* TSerie::AddValue(const String& AName, double AValue) { return AddValue(AName, AValue, SerieColor); }

void TSerie::Assign(const TSerie& ASource) {
  if (!OwnsObjects())
    throw EInvalidOperation(u"Erreur interne : copie de valeurs dans une série qui ne les possède pas.");
  // Without this test, Clear would free the very values about to be copied.
  if (&ASource == this) return;
  SeriePosition = ASource.SeriePosition;
  SerieName = ASource.SerieName;
  SerieHintTitle = ASource.SerieHintTitle;
  SerieColor = ASource.SerieColor;
  SerieMedian = ASource.SerieMedian;
  SerieAverage = ASource.SerieAverage;
  SeriePenWidth = ASource.SeriePenWidth;
  SerieKind = ASource.SerieKind;
  SerieDotShape = ASource.SerieDotShape;
  SerieFilled = ASource.SerieFilled;
  SerieShowAverage = ASource.SerieShowAverage;
  SerieShowMedian = ASource.SerieShowMedian;
  SerieNoLegendMark = ASource.SerieNoLegendMark;
  if (HasPattern() && ASource.SeriePattern) SeriePattern->Assign(*ASource.SeriePattern);
  // SerieOnNotify is not among the copied settings, so this serie's own handler hears each old
  // value leave and each copy arrive.
  Clear();
  for (const TGraphValue* source : ASource) {
    auto copie = std::make_unique<TGraphValue>();
    copie->Assign(*source);
    // The copy belongs to this serie, not to the source, which may go first.
    copie->ValId = -1;
    // Both fields must be in their unbound state, or Notify would not number the copy and attach
    // it to this serie during Add.
    copie->ValSerie = nullptr;
    Add(std::move(copie));
  }
}

TBitmap& TSerie::Pattern() {
  if (!SeriePattern) SeriePattern = std::make_unique<TBitmap>();
  return *SeriePattern;
}

// A bitmap that Pattern() has created but nobody has sized does not count as a pattern.
bool TSerie::HasPattern() const { return SeriePattern && SeriePattern->Width() > 0 && SeriePattern->Height() > 0; }

void TSerie::Notify(TGraphValue* AValue, TCollectionNotification AAction) {
  // Count already includes the new value, so the first one appended gets 0. Values bound elsewhere
  // keep their number and serie, which lets another list hold them. Sorting or removing does not
  // renumber.
  if (AAction == cnAdded && OwnsObjects() && AValue->ValId == -1 && AValue->ValSerie == nullptr) {
    AValue->ValId = Count() - 1;
    AValue->ValSerie = this;
  }
  // Cleared before the handler runs, so that Sorted already answers false there.
  MarquerNonTrie();
  // The value is still alive here: an owning list frees it in the base.
  if (SerieOnNotify) SerieOnNotify(AValue, AAction);
  // Must stay last: on a removal from an owning list this frees AValue.
  TObjectsSorted<TGraphValue>::Notify(AValue, AAction);
}

// There is no comparer, so Sort keeps the order of the series and only sets the sorted flag.
TSeries::TSeries(bool AOwnsObjects) : TObjectsSorted<TSerie>(Ref<TComparateurObjets<TSerie>>(), AOwnsObjects) {}

void TSeries::Assign(const TSeries& ASource) {
  if (!OwnsObjects())
    throw EInvalidOperation(u"Erreur interne : copie de séries dans une liste qui ne les possède pas.");
  if (&ASource == this) return;
  Clear();
  for (const TSerie* source : ASource) {
    auto copie = std::make_unique<TSerie>();
    // Adding comes after this copy, so the position set by Notify replaces the one taken from the
    // source.
    copie->Assign(*source);
    Add(std::move(copie));
  }
}

void TSeries::Notify(TSerie* ASerie, TCollectionNotification AAction) {
  // This happens whether or not the list owns the serie, so putting a serie into a temporary list
  // changes its SeriePosition too.
  if (AAction == cnAdded) ASerie->SeriePosition = Count() - 1;
  TObjectsSorted<TSerie>::Notify(ASerie, AAction);
}

// Counts the edges met by a ray going right from the point. In the square from (0, 0) to (10, 10),
// the point (5, 5) meets only the edge at x = 10, so it is inside; (-5, 5) meets two and is
// outside. An empty polygon contains nothing.
bool PointInPolygon(int32_t AX, int32_t AY, std::span<const TPoint> APolygon) {
  const size_t n = APolygon.size();
  int croisements = 0;
  for (size_t i = 0; i < n; ++i) {
    const TPoint& p1 = APolygon[i];
    // The modulo closes the polygon with an edge from the last point back to the first.
    const TPoint& p2 = APolygon[(i + 1) % n];
    TDroite2D droite;
    droite.ConstructFrom2Point(TPoint2D(p1.X, p1.Y), TPoint2D(p2.X, p2.Y));
    double x = 0;
    if (!droite.CalcXFromY(AY, x)) continue;
    // The line through two points has no ends, so crossings above or below the edge itself are
    // dropped here.
    if (AY < std::min(p1.Y, p2.Y) || AY > std::max(p1.Y, p2.Y)) continue;
    if (x > AX) ++croisements;
  }
  return (croisements % 2) == 1;
}

}  // namespace orv
