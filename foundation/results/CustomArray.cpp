/*
 * Implements growable arrays that can be sorted, copied, searched and serialised, with one
 * concrete version for strings. TCustomArray holds the settings and the general algorithms, and
 * reaches the elements only through methods that the derived class supplies. TArrayOfString keeps
 * them in a vector, and FTaille is a capacity counted apart from it. FTrie, FModeComparaison and
 * FParamComparaison together describe the current order: Rechercher uses a binary search only when
 * the request matches them. With FToujoursTrie set, changes by position are refused and Ajouter
 * chooses the place.
 */
#include "foundation/results/CustomArray.h"

#include <algorithm>

#include "foundation/serialisation/Formateur.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// Refuses a count read from a stream before anything is sized by it: each
// element takes at least one byte of what is left.
void VerifierNombreElementsALire(IFormatter& AFormateur, int32_t ANombre) {
  TStream* flux = AFormateur.GetFlux();
  const int64_t restant = flux ? flux->Size() - flux->Position() : 0;
  if (ANombre < 0 || ANombre > restant) throw EReadError(String(RS_ErreurLectureFlux));
}

}  // namespace

// TCustomArray

TCustomArray::TCustomArray(int32_t AIncrement) : TObjetSerialisable(false), FIncrementTaille(AIncrement) {}

// Elements are released while they still exist, and the count drops afterwards. The capacity is
// left as it was.
void TCustomArray::Vider() {
  for (int32_t i = 0; i < GetNombreElements(); ++i) LibererElement(i);
  SetNombreElements(0);
}

// Copies the settings only; a derived class has to copy the elements after calling this. The
// comparison parameter is shared with the source, not duplicated.
void TCustomArray::Assigner(TCustomArray* ASource) {
  if (ASource == this) return;
  // Has to come before the settings are replaced, because LibererElement consults
  // FLibererElements: the old elements are released under the old setting.
  Vider();
  FIncrementTaille = ASource->FIncrementTaille;
  FLibererElements = ASource->FLibererElements;
  FTrie = ASource->FTrie;
  FModeComparaison = ASource->FModeComparaison;
  FParamComparaison = ASource->FParamComparaison;
  FToujoursTrie = ASource->FToujoursTrie;
  FDoublonsAutorises = ASource->FDoublonsAutorises;
}

// Creates an object of the actual class and not of TCustomArray, so the overridden Assigner also
// copies the elements. The increment of 100 is provisional, as Assigner replaces it with this
// array's own. The caller owns the clone.
std::unique_ptr<TCustomArray> TCustomArray::Cloner() {
  std::unique_ptr<TCustomArray> clone(ClassType()->Creer<TCustomArray>(0, 100));
  clone->Assigner(this);
  return clone;
}

// The order of the fields is the format: Deserialiser reads them in exactly this sequence, so a
// field added here must be added there at the same place.
void TCustomArray::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.WriteInteger(GetTaille());
  AFormateur.WriteInteger(FIncrementTaille);
  AFormateur.WriteBoolean(FLibererElements);
  AFormateur.WriteBoolean(FTrie);
  AFormateur.WriteInteger(FModeComparaison);
  AFormateur.EcrireInterface(FParamComparaison.get(), AFormat);
  AFormateur.WriteBoolean(FToujoursTrie);
  AFormateur.WriteBoolean(FDoublonsAutorises);
  const int32_t nombre = GetNombreElements();
  AFormateur.WriteInteger(nombre);
  for (int32_t i = 0; i < nombre; ++i) SerialiserElement(i, AFormateur, AFormat);
}

void TCustomArray::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  // Empties the array under its present settings before they are overwritten below. It also brings
  // the count to 0, so that SetTaille accepts any positive capacity read from the stream.
  Vider();
  SetTaille(AFormateur.ReadInteger());
  FIncrementTaille = AFormateur.ReadInteger();
  FLibererElements = AFormateur.ReadBoolean();
  FTrie = AFormateur.ReadBoolean();
  FModeComparaison = AFormateur.ReadInteger();
  FParamComparaison = AFormateur.LireInterface(AFormat);
  FToujoursTrie = AFormateur.ReadBoolean();
  FDoublonsAutorises = AFormateur.ReadBoolean();
  const int32_t nombre = AFormateur.ReadInteger();
  VerifierNombreElementsALire(AFormateur, nombre);
  // A count above the capacity read grows the storage to the count.
  SetNombreElements(nombre);
  // Fills the slots directly instead of going through Ajouter, so the elements keep the order in
  // which they were written, even in an always-sorted array.
  for (int32_t i = 0; i < nombre; ++i) DeserialiserElement(i, AFormateur, AFormat);
}

// Writes the same settings as Serialiser but wraps each value in a named element, and in another
// order, so Deserialiser can't read this output.
void TCustomArray::SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  // Opens an element, runs the writing code and closes the element. Calls may nest: the elements
  // are written one by one inside Elements, under the names Element 0, Element 1 and so on.
  auto element = [&](StringView ANom, auto&& AEcrire) {
    AFormateur.DebutEcritureElement(ANom);
    AEcrire();
    AFormateur.FinEcritureElement();
  };
  element(u"Classe", [&] { AFormateur.WriteString(ClassName()); });
  element(u"NombreElements", [&] { AFormateur.WriteInteger(GetNombreElements()); });
  element(u"Taille", [&] { AFormateur.WriteInteger(GetTaille()); });
  element(u"IncrementTaille", [&] { AFormateur.WriteInteger(FIncrementTaille); });
  element(u"LibererElements", [&] { AFormateur.WriteBoolean(FLibererElements); });
  element(u"Trie", [&] { AFormateur.WriteBoolean(FTrie); });
  element(u"ModeComparaison", [&] { AFormateur.WriteInteger(FModeComparaison); });
  element(u"ToujoursTrie", [&] { AFormateur.WriteBoolean(FToujoursTrie); });
  element(u"DoublonsAutorises", [&] { AFormateur.WriteBoolean(FDoublonsAutorises); });
  element(u"ParamComparaison", [&] { AFormateur.EcrireInterface(FParamComparaison.get(), AFormat); });
  element(u"Elements", [&] {
    for (int32_t i = 0; i < GetNombreElements(); ++i)
      element(u"Element " + IntToStr(i), [&] { SerialiserElement(i, AFormateur, AFormat); });
  });
}

// Registers the same kind of creator under two interface identifiers, one for creation without
// arguments and one for creation with a chosen capacity and increment.
void TCustomArray::DeclarerInstanciateurs(const ClassInfo* AClasse, IMetaInfoClasse& AMetaInfo) {
  AMetaInfo.AjouterExtension(IInstanciateur::IID, Creer<TInstanciateurArray>(AClasse));
  AMetaInfo.AjouterExtension(IInstanciateurArray::IID, Creer<TInstanciateurArray>(AClasse));
}

Ref<IMetaInfoClasse> TCustomArray::GetMetaInfoClasse() {
  return LierClasseEtType<IAvecMetaInfoTypeElements, TAvecMetaInfoTypeElements, IAvecClasseArray,
                          TAvecClasseArray>(DeclarerMetaInfoClasseAvec(ClassType(), &DeclarerInstanciateurs),
                                            ClassType(), [this] { return MetaInfoTypeElements(); },
                                            &IAvecClasseArray::ProposerClasseArray);
}

// Does for a given class what GetMetaInfoClasse does for an existing object: the element type
// comes from a plain function, so no array is needed.
Ref<IMetaInfoClasse> TCustomArray::DeclarerMetaInfoClasseAvecType(const ClassInfo* AClasse,
                                                                  Ref<IMetaInfo> (*ATypeElements)()) {
  return LierClasseEtType<IAvecMetaInfoTypeElements, TAvecMetaInfoTypeElements, IAvecClasseArray,
                          TAvecClasseArray>(DeclarerMetaInfoClasseAvec(AClasse, &DeclarerInstanciateurs), AClasse,
                                            ATypeElements, &IAvecClasseArray::ProposerClasseArray);
}

// TArrayOfString

TArrayOfString::TArrayOfString(int32_t ACapacite, int32_t AIncrement) : TCustomArray(AIncrement) {
  // Done here and not in the base constructor, where a virtual call would not yet reach this
  // class.
  SetTaille(ACapacite);
}

// The call belongs in this destructor: by the time the base destructor runs, the vector and the
// overrides of this class are gone.
TArrayOfString::~TArrayOfString() { Vider(); }

// A negative count is ignored. Added slots hold empty strings. The capacity can only rise: with a
// capacity of 10, a count of 12 makes it 12, while a count of 4 leaves it at 10.
void TArrayOfString::SetNombreElements(int32_t ANombre) {
  if (ANombre < 0) return;
  FElements.resize(static_cast<size_t>(ANombre));
  FTaille = std::max(FTaille, ANombre);
}

// A capacity not above the present count is ignored, so elements are never cut off. With 5
// elements, asking for 20 is accepted even if the capacity was 100, and asking for 5 or 3 changes
// nothing.
void TArrayOfString::SetTaille(int32_t ATaille) {
  if (GetNombreElements() < ATaille) FTaille = ATaille;
}

void TArrayOfString::VerifierIndice(int32_t AIndice) const {
  if (AIndice < 0 || AIndice >= GetNombreElements()) throw ERangeError(String(SRangeError));
}

// Like Element, throws on a bad index; ValeurA returns an empty string instead, for callers that
// don't check first.
String& TArrayOfString::Emplacement(int32_t AIndice) {
  VerifierIndice(AIndice);
  return FElements[static_cast<size_t>(AIndice)];
}

const String& TArrayOfString::Element(int32_t AIndice) const {
  VerifierIndice(AIndice);
  return FElements[static_cast<size_t>(AIndice)];
}

String TArrayOfString::ValeurA(int32_t AIndice) const {
  if (AIndice < 0 || AIndice >= GetNombreElements()) return String();
  return FElements[static_cast<size_t>(AIndice)];
}

void TArrayOfString::LibererElement(int32_t AIndice) {
  TMethodesString::Vider(Emplacement(AIndice), FLibererElements);
}

int32_t TArrayOfString::ComparerElements(int32_t AIndice1, int32_t AIndice2, int32_t AMode,
                                         IInterface* AParam) const {
  return TMethodesString::Comparer(Element(AIndice1), Element(AIndice2), AMode, AParam);
}

void TArrayOfString::SerialiserElement(int32_t AIndice, IFormatter& AFormateur,
                                       TypeClasseFormatSerialisation AFormat) {
  TMethodesString::Serialiser(Element(AIndice), AFormateur, AFormat);
}

void TArrayOfString::DeserialiserElement(int32_t AIndice, IFormatter& AFormateur,
                                         TypeClasseFormatSerialisation AFormat) {
  Emplacement(AIndice) = TMethodesString::Deserialiser(AFormateur, AFormat);
}

// Does no check of the index and leaves FTrie alone, both being left to the callers. The value is
// taken as a copy, so it stays valid even when the caller passed an element of this very array and
// the insertion moves the storage.
void TArrayOfString::InsererA(int32_t AIndice, String AValeur) {
  // Grows by the increment when full (by one slot at least).
  if (GetNombreElements() >= FTaille) FTaille = GetNombreElements() + std::max(FIncrementTaille, 1);
  FElements.insert(FElements.begin() + AIndice, std::move(AValeur));
}

// An index out of range is ignored. The others keep their relative order, so the sorted state
// still holds, and the capacity doesn't shrink.
void TArrayOfString::Supprimer(int32_t AIndice) {
  if (AIndice < 0 || AIndice >= GetNombreElements()) return;
  LibererElement(AIndice);
  FElements.erase(FElements.begin() + AIndice);
}

bool TArrayOfString::EstNul(int32_t AIndice) const {
  if (AIndice < 0 || AIndice >= GetNombreElements()) return true;
  return TMethodesString::EstValeurNulle(FElements[static_cast<size_t>(AIndice)]);
}

// Refused in an always-sorted array, where a value imposed at an index could break the order.
// Otherwise the array no longer counts as sorted, and later searches become linear.
void TArrayOfString::SetElement(int32_t AIndice, const String& AValeur) {
  if (FToujoursTrie || AIndice < 0 || AIndice >= GetNombreElements()) return;
  String& element = FElements[static_cast<size_t>(AIndice)];
  if (FLibererElements) TMethodesString::Vider(element, true);
  element = AValeur;
  FTrie = false;
}

void TArrayOfString::Inserer(const String& AValeur, int32_t AIndice) {
  // An index equal to the count is allowed and appends.
  if (FToujoursTrie || AIndice < 0 || AIndice > GetNombreElements()) return;
  InsererA(AIndice, AValeur);
  FTrie = false;
}

// Returns the position of the value. When duplicates are refused and the value is already there,
// nothing is added and the position is that of the existing element.
int32_t TArrayOfString::Ajouter(const String& AValeur) {
  if (!FToujoursTrie) {
    InsererA(GetNombreElements(), AValeur);
    FTrie = false;
    return GetNombreElements() - 1;
  }
  int32_t indice;
  // Uses the index that Rechercher sets even when it finds nothing: in a sorted array, the first
  // element not smaller than the value. In an empty array the search returns false at once with
  // index 0, which is the right place for the first element.
  const bool trouve = Rechercher(AValeur, FModeComparaison, FParamComparaison.get(), indice, 0, true);
  if (!trouve || FDoublonsAutorises) InsererA(indice, AValeur);
  return indice;
}

// A negative maximum means no limit, and 0 removes nothing. Each search starts again from the
// beginning, as a removal shifts what follows: removing at most 2 of a from a, b, a, a leaves b, a
// and returns 2.
int32_t TArrayOfString::SupprimerValeur(const String& AValeur, int32_t AMaximum) {
  int32_t nombre = 0;
  int32_t indice;
  while ((AMaximum < 0 || nombre < AMaximum) &&
         Rechercher(AValeur, FModeComparaison, FParamComparaison.get(), indice, 0, true)) {
    Supprimer(indice);
    ++nombre;
  }
  return nombre;
}

bool TArrayOfString::SupprimerToutes(const String& AValeur) { return SupprimerValeur(AValeur, -1) > 0; }

// AIndice is set in every case. With a start out of range it is ADebut itself; after a linear
// search without success it is the count going forward or -1 going backward; after a binary search
// it is the boundary where the search ended.
bool TArrayOfString::Rechercher(const String& AValeur, int32_t AMode, IInterface* AParam, int32_t& AIndice,
                                int32_t ADebut, bool AVersFin) const {
  const int32_t nombre = GetNombreElements();
  AIndice = ADebut;
  if (ADebut < 0 || ADebut >= nombre) return false;
  auto comparer = [&](int32_t AI) {
    return TMethodesString::Comparer(AValeur, FElements[static_cast<size_t>(AI)], AMode, AParam);
  };
  // The binary search is valid only for the order the array was sorted in, so another mode or
  // another parameter object falls back to comparing one by one. The parameter is compared by
  // identity, not by content.
  if (!FTrie || AMode != FModeComparaison || AParam != FParamComparaison.get()) {
    if (AVersFin) {
      for (AIndice = ADebut; AIndice < nombre; ++AIndice)
        if (comparer(AIndice) == 0) return true;
    } else {
      for (AIndice = ADebut; AIndice >= 0; --AIndice)
        if (comparer(AIndice) == 0) return true;
    }
    return false;
  }
  bool trouve = false;
  if (AVersFin) {
    // Keeps what lies at bas or before smaller than the value and what lies at haut or after not
    // smaller; neither bound is read itself at the start. Equality moves haut down, so the first
    // equal element is found. In a, c, c, e, searching c tests 1, then 0, and ends at 1. Searching
    // d tests 1, 2 and 3 and ends at 3 without a match, the place where d belongs.
    int32_t bas = ADebut - 1, haut = nombre;
    while (bas + 1 < haut) {
      const int32_t milieu = (bas + haut) / 2;
      const int32_t c = comparer(milieu);
      if (c <= 0) {
        haut = milieu;
        trouve = trouve || c == 0;
      } else {
        bas = milieu;
      }
    }
    AIndice = haut;
  } else {
    // Mirror case, over the elements from 0 to ADebut: equality moves bas up, so the last equal
    // element is found. In a, c, c, e from index 3, searching c tests 1, 2 and 3 and ends at 2.
    // Without a match the index is that of the last smaller element, or -1.
    int32_t bas = -1, haut = ADebut + 1;
    while (bas + 1 < haut) {
      const int32_t milieu = (bas + haut) / 2;
      const int32_t c = comparer(milieu);
      if (c < 0) {
        haut = milieu;
      } else {
        bas = milieu;
        trouve = trouve || c == 0;
      }
    }
    AIndice = bas;
  }
  return trouve;
}

std::unique_ptr<TIterateurArrayOfString> TArrayOfString::GetEnumerator() const {
  return CreerPossede<TIterateurArrayOfString>(this);
}

// A null source fails the cast as well and ends in the same exception.
TArrayOfString& TArrayOfString::Convertir(TCustomArray* ASource) {
  auto* source = dynamic_cast<TArrayOfString*>(ASource);
  if (!source) throw EInvalidCast(String(SInvalidCast));
  return *source;
}

void TArrayOfString::Assigner(TCustomArray* ASource) {
  // The class is checked before anything of this array is emptied.
  TArrayOfString& source = Convertir(ASource);
  if (&source == this) return;
  TCustomArray::Assigner(ASource);
  FElements = source.FElements;
  // Takes the source's count and not its capacity: a copy of 3 elements has a capacity of 3, and
  // the next addition makes it grow by the increment.
  FTaille = source.GetNombreElements();
}

// Each element goes through Ajouter, so an always-sorted array puts it in its place and drops it
// if duplicates are refused.
void TArrayOfString::AjouterTableau(TCustomArray* ASource) {
  // A copy: the source may be this array.
  const std::vector<String> elements = Convertir(ASource).FElements;
  for (const String& e : elements) Ajouter(e);
}

void TArrayOfString::SupprimerTableau(TCustomArray* ASource) {
  // Copied for the same reason as in AjouterTableau: removing an array from itself would otherwise
  // change the list during the loop. Each value is removed at all its occurrences.
  const std::vector<String> elements = Convertir(ASource).FElements;
  for (const String& e : elements) SupprimerToutes(e);
}

void TArrayOfString::Permuter(int32_t AIndice1, int32_t AIndice2) {
  const int32_t nombre = GetNombreElements();
  if (AIndice1 == AIndice2 || AIndice1 < 0 || AIndice2 < 0 || AIndice1 >= nombre || AIndice2 >= nombre) return;
  std::swap(FElements[static_cast<size_t>(AIndice1)], FElements[static_cast<size_t>(AIndice2)]);
}

void TArrayOfString::Deplacer(int32_t ADe, int32_t AVers) {
  // An always-sorted array would refuse the insertion after the removal and
  // lose the element: the move is refused as a whole.
  const int32_t nombre = GetNombreElements();
  if (ADe == AVers || FToujoursTrie || ADe < 0 || ADe >= nombre || AVers < 0 || AVers >= nombre) return;
  // The copy is needed because the removal destroys the original. AVers is the final index,
  // counted once the element is out: moving 0 to 2 in a, b, c, d gives b, c, a, d. The last index
  // then equals the shortened count, which Inserer accepts.
  String element = FElements[static_cast<size_t>(ADe)];
  Supprimer(ADe);
  Inserer(element, AVers);
}

// This method and the following ones give access to the array through a generic parameter object:
// each converts it to a string parameter and calls the typed method, whose rules apply unchanged.
// Here an index out of range therefore yields an empty string.
void TArrayOfString::GetElementParametre(int32_t AIndice, ICustomParametre* AParametre) const {
  ConvertirInterface<IParametreString>(AParametre)->SetValeur(ValeurA(AIndice));
}

void TArrayOfString::SetElementParametre(int32_t AIndice, ICustomParametre* AParametre) {
  SetElement(AIndice, ConvertirInterface<IParametreString>(AParametre)->GetValeur());
}

void TArrayOfString::InsererParametre(ICustomParametre* AParametre, int32_t AIndice) {
  Inserer(ConvertirInterface<IParametreString>(AParametre)->GetValeur(), AIndice);
}

int32_t TArrayOfString::AjouterParametre(ICustomParametre* AParametre) {
  return Ajouter(ConvertirInterface<IParametreString>(AParametre)->GetValeur());
}

int32_t TArrayOfString::SupprimerParametre(ICustomParametre* AParametre, int32_t AMaximum) {
  return SupprimerValeur(ConvertirInterface<IParametreString>(AParametre)->GetValeur(), AMaximum);
}

bool TArrayOfString::RechercherParametre(ICustomParametre* AParametre, int32_t AMode, IInterface* AParam,
                                         int32_t& AIndice, int32_t ADebut, bool AVersFin) const {
  return Rechercher(ConvertirInterface<IParametreString>(AParametre)->GetValeur(), AMode, AParam, AIndice, ADebut,
                    AVersFin);
}

// TInstanciateurArray

std::unique_ptr<TObject> TInstanciateurArray::Instancier() {
  return std::unique_ptr<TObject>(FClasse->Creer<TCustomArray>(0, 100));
}

std::unique_ptr<TCustomArray> TInstanciateurArray::InstancierArray(int32_t ACapacite, int32_t AIncrement) {
  return std::unique_ptr<TCustomArray>(FClasse->Creer<TCustomArray>(ACapacite, AIncrement));
}

}  // namespace orv
