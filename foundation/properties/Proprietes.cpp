/*
 * Holds a tree of typed values addressed by dotted paths such as "a.b.c". A level is a list of
 * entries sorted by name without regard to case, and a nested level is itself a value of type
 * tvProprietes. Chercher walks down one name at a time to read, and SetValeur does the same to
 * write, creating the levels that are missing; both rely on DecouperPath and Trouver. Values carry
 * a type tag that the typed readers check before decoding the storage, so nothing is converted
 * between types. The enumerator flattens the tree back into full paths and leaf values.
 */
#include "foundation/properties/Proprietes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/properties/Chaines_Proprietes.h"
#include "foundation/text/TypesUtiles.h"
#include "platform/rtl/Format.h"

namespace orv {

// ---------------------------------------------------------------------------
// TypeValeurProp

template <class T>
T TypeValeurProp::Lire() const {
  // Copying the bytes avoids the alignment and aliasing trouble of casting the buffer. The tag is
  // not checked here: callers must first know what was written, through Verifier or a switch on
  // the tag.
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= TailleSet);
  T v;
  std::memcpy(&v, FVariante.data(), sizeof(T));
  return v;
}

template <class T>
void TypeValeurProp::Ecrire(T AVal) {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= TailleSet);
  std::memcpy(FVariante.data(), &AVal, sizeof(T));
}

TypeValeurProp::TypeValeurProp(int32_t AVal) : FTypeProp(tvInteger) { Ecrire(AVal); }
TypeValeurProp::TypeValeurProp(uint32_t AVal) : FTypeProp(tvCardinal) { Ecrire(AVal); }
TypeValeurProp::TypeValeurProp(int64_t AVal) : FTypeProp(tvInt64) { Ecrire(AVal); }
TypeValeurProp::TypeValeurProp(double AVal) : FTypeProp(tvDouble) { Ecrire(AVal); }
TypeValeurProp::TypeValeurProp(StringView AVal) : FTypeProp(tvString), FString(UTF8Encode(AVal)) {}
TypeValeurProp::TypeValeurProp(bool AVal) : FTypeProp(tvBoolean) { Ecrire(AVal); }

TypeValeurProp::TypeValeurProp(std::shared_ptr<TProprietes> AVal)
    : FTypeProp(tvProprietes), FProprietes(std::move(AVal)) {
  // A null tree becomes an empty one, so code that walks a path can dereference a tvProprietes
  // value without a test. SetValeur relies on this to create missing levels.
  if (!FProprietes) FProprietes = CreerPossede<TProprietes>();
}

TypeValeurProp::TypeValeurProp(std::unique_ptr<TProprietes> AVal)
    : TypeValeurProp(std::shared_ptr<TProprietes>(std::move(AVal))) {}

// A named factory, so that the tag is tvTDateTime: EnDouble refuses the value and EnTDateTime
// accepts it.
TypeValeurProp TypeValeurProp::DepuisDateTime(TDateTime AVal) {
  TypeValeurProp v(tvTDateTime);
  v.Ecrire(AVal);
  return v;
}

TypeValeurProp TypeValeurProp::CreateSet(int32_t ATaille, const void* ASet) {
  TypeValeurProp v(tvSet);
  // Clamped at both ends: a negative size copies nothing, and an oversized one copies only the
  // first TailleSet bytes.
  const int32_t taille = std::clamp(ATaille, 0, TailleSet);
  if (taille > 0) std::memcpy(v.FVariante.data(), ASet, static_cast<size_t>(taille));
  return v;
}

TypeValeurProp TypeValeurProp::CreateBlob(const void* ABuffer, int32_t ATaille) {
  TypeValeurProp v(tvBlob);
  // With a size of zero or less the blob stays empty and ABuffer is not read, so it may then be
  // null.
  if (ATaille > 0) {
    const auto* octets = static_cast<const uint8_t*>(ABuffer);
    v.FBuffer.assign(octets, octets + ATaille);
  }
  return v;
}

TypeValeurProp TypeValeurProp::CreateBlobVide() { return TypeValeurProp(tvBlob); }

// The match is exact, even between related numbers: a value stored as int32_t and read with
// EnInt64 throws. The message gives the expected type first, then the actual one.
void TypeValeurProp::Verifier(TypeTypeProp AAttendu) const {
  if (FTypeProp != AAttendu)
    throw EExceptionProprieteTypeMismatch(
        Format(RS_TypeMismatch_DD, {static_cast<int>(AAttendu), static_cast<int>(FTypeProp)}));
}

int32_t TypeValeurProp::EnInteger() const {
  Verifier(tvInteger);
  return Lire<int32_t>();
}

uint32_t TypeValeurProp::EnCardinal() const {
  Verifier(tvCardinal);
  return Lire<uint32_t>();
}

int64_t TypeValeurProp::EnInt64() const {
  Verifier(tvInt64);
  return Lire<int64_t>();
}

double TypeValeurProp::EnDouble() const {
  Verifier(tvDouble);
  return Lire<double>();
}

TDateTime TypeValeurProp::EnTDateTime() const {
  Verifier(tvTDateTime);
  return Lire<TDateTime>();
}

String TypeValeurProp::EnString() const {
  Verifier(tvString);
  return UTF8ToString(FString);
}

// Gives the stored UTF-8 bytes without the decoding that EnString does on each call. The reference
// lives no longer than this value.
const std::string& TypeValeurProp::EnUTF8() const {
  Verifier(tvString);
  return FString;
}

bool TypeValeurProp::EnBoolean() const {
  Verifier(tvBoolean);
  return Lire<bool>();
}

const std::shared_ptr<TProprietes>& TypeValeurProp::EnProprietes() const {
  Verifier(tvProprietes);
  return FProprietes;
}

TypeByteSet TypeValeurProp::EnByteSet() const {
  Verifier(tvSet);
  TypeByteSet s;
  std::memcpy(s.Octets().data(), FVariante.data(), TailleSet);
  return s;
}

const TBytes& TypeValeurProp::EnBlob() const {
  Verifier(tvBlob);
  return FBuffer;
}

bool operator==(const TypeValeurProp& AA, const TypeValeurProp& AB) {
  // Tags come first: an integer 5 and a cardinal 5 are different values.
  if (AA.FTypeProp != AB.FTypeProp) return false;
  switch (AA.FTypeProp) {
    case tvInteger:
    // Both types are 32 bits wide, so comparing the raw bits as unsigned is exact for negative
    // integers too.
    case tvCardinal: return AA.Lire<uint32_t>() == AB.Lire<uint32_t>();
    case tvInt64: return AA.Lire<int64_t>() == AB.Lire<int64_t>();
    case tvDouble: {
      const double x = AA.Lire<double>(), y = AB.Lire<double>();
      // Relative to the smaller magnitude, with a floor of 1E-12 for values near zero. Around 1000
      // the tolerance is 1E-9, so a gap of 5E-10 counts as equal; between 0 and 5E-13 the floor
      // applies and they are equal as well.
      const double tolerance = std::max(std::min(std::fabs(x), std::fabs(y)) * 1E-12, 1E-12);
      return std::fabs(x - y) <= tolerance;
    }
    case tvString: {
      int32_t r;
      return !ComparerTextes(AA.EnString(), AB.EnString(), r);
    }
    case tvBoolean: return AA.Lire<bool>() == AB.Lire<bool>();
    // Compares the pointers, not the contents: two separate trees holding the same entries are
    // unequal.
    case tvProprietes: return AA.FProprietes == AB.FProprietes;
    case tvSet: return AA.FVariante == AB.FVariante;
    case tvBlob: return AA.FBuffer == AB.FBuffer;
    // Exact, without the tolerance given to tvDouble.
    case tvTDateTime: return AA.Lire<double>() == AB.Lire<double>();
  }
  return false;
}

// ---------------------------------------------------------------------------
// TProprietes

TProprietes::~TProprietes() = default;

void TProprietes::Vider() { FProps.clear(); }

// Splits at the first separator only: "a.b.c" gives "a" and "b.c". A doubled separator is caught
// one level later, since "a..b" leaves ".b", which starts with one. An empty AReste tells the
// callers that ANom is the last name.
void TProprietes::DecouperPath(StringView APathProp, StringView& ANom, StringView& AReste) {
  const size_t point = APathProp.find(u'.');
  if (point == 0)
    throw EExceptionProprietePathInvalide(Format(RS_SeparateurMalPlace_SS, {StringView(u"."), APathProp}));
  if (point == StringView::npos) {
    ANom = APathProp;
    AReste = {};
  } else {
    ANom = APathProp.substr(0, point);
    AReste = APathProp.substr(point + 1);
  }
}

namespace {

// The error a path would raise at one of its levels: raised before anything is
// written, so that a refused path leaves no empty nested tree behind.
void VerifierPath(StringView APathProp) {
  StringView nom, reste = APathProp;
  while (!reste.empty()) TProprietes::DecouperPath(reste, nom, reste);
}

}  // namespace

// Binary search that depends on FProps staying sorted by the same comparison, so entries must be
// inserted only at the index it returns. With Alpha, Delta and Zeta, looking for "echo" tests
// Delta, then Zeta, and ends with AIndex 2, the place where it belongs.
bool TProprietes::Trouver(StringView ANom, size_t& AIndex) const {
  size_t bas = 0, haut = FProps.size();
  while (bas < haut) {
    const size_t milieu = bas + (haut - bas) / 2;
    int32_t r;
    ComparerTextesSansCasse(FProps[milieu].Nom, ANom, r);
    if (r < 0) {
      bas = milieu + 1;
    } else if (r > 0) {
      haut = milieu;
    } else {
      AIndex = milieu;
      return true;
    }
  }
  AIndex = bas;
  return false;
}

// Returns null for a name missing at any level. A plain value met before the end of the path is an
// error or also null, depending on AEnErreur. The pointer aims into the entry list, so it must not
// be kept across a change to the tree.
const TypeValeurProp* TProprietes::Chercher(StringView APathProp, bool AEnErreur) const {
  const TProprietes* niveau = this;
  StringView nom, reste = APathProp;
  for (;;) {
    // reste can be both input and output because the path parameter is taken by value.
    DecouperPath(reste, nom, reste);
    size_t i;
    if (!niveau->Trouver(nom, i)) return nullptr;
    const TypeValeurProp& valeur = niveau->FProps[i].Valeur;
    if (reste.empty()) return &valeur;
    if (valeur.TypeProp() != tvProprietes) {
      if (!AEnErreur) return nullptr;
      throw EExceptionProprietePathInvalide(Format(
          RS_PathInvalideLecture_DD, {static_cast<int>(valeur.TypeProp()), static_cast<int>(tvProprietes)}));
    }
    niveau = valeur.EnProprietes().get();
  }
}

// Walks to the last name, adding empty levels on the way. AModifiable decides whether a value
// already there is replaced or refused as a duplicate.
void TProprietes::SetValeur(StringView APathProp, TypeValeurProp AValeur, bool AModifiable) {
  VerifierPath(APathProp);
  TProprietes* niveau = this;
  StringView nom, reste = APathProp;
  for (;;) {
    DecouperPath(reste, nom, reste);
    size_t i;
    const bool existe = niveau->Trouver(nom, i);
    if (reste.empty()) {
      if (!existe) {
        niveau->FProps.insert(niveau->FProps.begin() + static_cast<ptrdiff_t>(i),
                              TEntree{String(nom), std::move(AValeur)});
      } else if (AModifiable) {
        // Only the value changes: the entry keeps the spelling of its first insertion, even if
        // this path differs in case.
        niveau->FProps[i].Valeur = std::move(AValeur);
      } else {
        throw EListError(String(SGenericDuplicateItem));
      }
      return;
    }
    if (!existe) {
      // Inserting at the index given by Trouver keeps the level sorted.
      niveau->FProps.insert(niveau->FProps.begin() + static_cast<ptrdiff_t>(i),
                            TEntree{String(nom), TypeValeurProp(std::shared_ptr<TProprietes>())});
    }
    const TypeValeurProp& valeur = niveau->FProps[i].Valeur;
    // Can only fail before anything has been inserted: below a level just created everything is
    // new, so this error leaves no partial path behind. The same holds for the duplicate error
    // above.
    if (valeur.TypeProp() != tvProprietes)
      throw EExceptionProprietePathInvalide(Format(
          RS_PathInvalideEcriture_DD, {static_cast<int>(valeur.TypeProp()), static_cast<int>(tvProprietes)}));
    // The nested tree is held by pointer, so niveau stays valid when entries are later inserted
    // into a level.
    niveau = valeur.EnProprietes().get();
  }
}

void TProprietes::AjouterSet(StringView APathProp, const void* ASet, int32_t ATaille) {
  Ajouter(APathProp, TypeValeurProp::CreateSet(ATaille, ASet));
}

void TProprietes::AjouterBlob(StringView APathProp, const void* ABuffer, int32_t ATaille) {
  Ajouter(APathProp, TypeValeurProp::CreateBlob(ABuffer, ATaille));
}

// One routine serves both directions, so a caller lists its fields once for saving and loading. On
// reading, a missing property leaves AVal as it was, which lets the caller preset defaults; a
// property of another type throws from the conversion.
template <class T>
void TProprietes::LierValeur(StringView APathProp, T& AVal, TypeSensLiaison AMode,
                             T (TypeValeurProp::*AConversion)() const, TypeValeurProp (*AValeur)(T)) {
  if (AMode == sEcrire) return Ajouter(APathProp, AValeur(AVal));
  if (const TypeValeurProp* v = Chercher(APathProp, true)) AVal = (v->*AConversion)();
}

namespace {

// Wraps the constructors in a function, since LierValeur takes a function pointer and a
// constructor has no address.
template <class T>
TypeValeurProp Valeur(T AVal) {
  return TypeValeurProp(std::move(AVal));
}

}  // namespace

void TProprietes::Lier(StringView APathProp, int32_t& AVal, TypeSensLiaison AMode) {
  LierValeur(APathProp, AVal, AMode, &TypeValeurProp::EnInteger, Valeur<int32_t>);
}

void TProprietes::Lier(StringView APathProp, uint32_t& AVal, TypeSensLiaison AMode) {
  LierValeur(APathProp, AVal, AMode, &TypeValeurProp::EnCardinal, Valeur<uint32_t>);
}

void TProprietes::Lier(StringView APathProp, int64_t& AVal, TypeSensLiaison AMode) {
  LierValeur(APathProp, AVal, AMode, &TypeValeurProp::EnInt64, Valeur<int64_t>);
}

void TProprietes::Lier(StringView APathProp, double& AVal, TypeSensLiaison AMode) {
  LierValeur(APathProp, AVal, AMode, &TypeValeurProp::EnDouble, Valeur<double>);
}

void TProprietes::Lier(StringView APathProp, String& AVal, TypeSensLiaison AMode) {
  LierValeur(APathProp, AVal, AMode, &TypeValeurProp::EnString, Valeur<String>);
}

void TProprietes::Lier(StringView APathProp, bool& AVal, TypeSensLiaison AMode) {
  LierValeur(APathProp, AVal, AMode, &TypeValeurProp::EnBoolean, Valeur<bool>);
}

void TProprietes::LierDateTime(StringView APathProp, TDateTime& AVal, TypeSensLiaison AMode) {
  LierValeur(APathProp, AVal, AMode, &TypeValeurProp::EnTDateTime, &TypeValeurProp::DepuisDateTime);
}

void TProprietes::LierOrdinal(StringView APathProp, uint8_t& AVal, TypeSensLiaison AMode) {
  if (AMode == sEcrire) return Ajouter(APathProp, static_cast<int32_t>(AVal));
  const TypeValeurProp* v = Chercher(APathProp, true);
  // More lenient than the other bindings: a value of another type leaves AVal unchanged instead of
  // throwing.
  if (v && v->TypeProp() == tvInteger) AVal = static_cast<uint8_t>(v->EnInteger());
}

void TProprietes::LierSet(StringView APathProp, void* AVal, int32_t ATaille, TypeSensLiaison AMode) {
  if (AMode == sEcrire) return AjouterSet(APathProp, AVal, ATaille);
  // The result is ignored on purpose of the same rule: a missing set leaves AVal untouched.
  GetSet(APathProp, AVal, ATaille);
}

int32_t TProprietes::Get(StringView APathProp, int32_t ADefault) const {
  const TypeValeurProp* v = Chercher(APathProp, true);
  return v ? v->EnInteger() : ADefault;
}

bool TProprietes::Get(StringView APathProp, bool ADefault) const {
  const TypeValeurProp* v = Chercher(APathProp, true);
  return v ? v->EnBoolean() : ADefault;
}

String TProprietes::Get(StringView APathProp, StringView ADefault) const {
  const TypeValeurProp* v = Chercher(APathProp, true);
  return v ? v->EnString() : String(ADefault);
}

// False means absent or not a set, and ASet is then untouched. If ATaille exceeds TailleSet, the
// bytes beyond that limit are left as they were.
bool TProprietes::GetSet(StringView APathProp, void* ASet, int32_t ATaille) const {
  const TypeValeurProp* v = Chercher(APathProp, true);
  if (!v || v->TypeProp() != tvSet) return false;
  const int32_t taille = std::clamp(ATaille, 0, TypeValeurProp::TailleSet);
  if (taille > 0) std::memcpy(ASet, v->EnByteSet().Octets().data(), static_cast<size_t>(taille));
  return true;
}

TBytes TProprietes::GetBlob(StringView APathProp) const {
  const TypeValeurProp* v = Chercher(APathProp, true);
  // An empty result can mean absent, of another type, or a stored empty blob; ProprieteExiste
  // tells the first from the others.
  if (!v || v->TypeProp() != tvBlob) return {};
  return v->EnBlob();
}

TypeValeurProp TProprietes::GetAvecException(StringView APathProp) const {
  const TypeValeurProp* v = Chercher(APathProp, true);
  if (!v) throw EExceptionProprieteInexistante(Format(RS_ProprieteNonTrouvee_S, {APathProp}));
  return *v;
}

bool TProprietes::ChercherValeur(StringView APathProp, TypeValeurProp& AVal) const {
  const TypeValeurProp* v = Chercher(APathProp, true);
  if (v) AVal = *v;
  return v != nullptr;
}

// Never throws for a plain value in mid path: if "a" is an integer, "a.b" simply does not exist. A
// nested tree counts as existing even when empty.
bool TProprietes::ProprieteExiste(StringView APathProp) const {
  return Chercher(APathProp, false) != nullptr;
}

// Recurses to the last name and prunes on the way back. With ASupprimerPropsVide, removing "a.b.c"
// where each level has a single entry also removes "b", then "a"; without it, the empty levels
// stay. A plain value in mid path gives false, not an error.
bool TProprietes::Supprimer(StringView APathProp, bool ASupprimerPropsVide) {
  StringView nom, reste;
  DecouperPath(APathProp, nom, reste);
  size_t i;
  if (!Trouver(nom, i)) return false;
  if (reste.empty()) {
    FProps.erase(FProps.begin() + static_cast<ptrdiff_t>(i));
    return true;
  }
  const TypeValeurProp& valeur = FProps[i].Valeur;
  if (valeur.TypeProp() != tvProprietes) return false;
  TProprietes& fils = *valeur.EnProprietes();
  if (!fils.Supprimer(reste, ASupprimerPropsVide)) return false;
  if (ASupprimerPropsVide && fils.NbProprietes() == 0)
    FProps.erase(FProps.begin() + static_cast<ptrdiff_t>(i));
  return true;
}

// Numbers follow the sorted order of this level alone, so adding or removing an entry shifts those
// after it.
void TProprietes::GetPropNumero(int32_t ANumero, String& ANom, TypeValeurProp& AValeur) const {
  if (ANumero < 0 || ANumero >= NbProprietes())
    throw EExceptionProprieteInexistante(Format(RS_IndexProprieteHorsLimites_D, {ANumero}));
  const TEntree& e = FProps[static_cast<size_t>(ANumero)];
  ANom = e.Nom;
  AValeur = e.Valeur;
}

// ---------------------------------------------------------------------------
// Enumeration

TProprietes::TEnumerateurProprietes::TEnumerateurProprietes(const TProprietes& AProps, String APrefixe)
    : Props(&AProps), Prefixe(std::move(APrefixe)) {}

// Walks depth first, with one child enumerator per nested level. The current child is exhausted
// before this level moves on, and nested trees are entered but never reported themselves.
bool TProprietes::TEnumerateurProprietes::MoveNext() {
  if (Fils) {
    if (Fils->MoveNext()) return true;
    Fils.reset();
  }
  while (Indice < Props->NbProprietes() - 1) {
    ++Indice;
    const TEntree& e = Props->FProps[static_cast<size_t>(Indice)];
    if (e.Valeur.TypeProp() != tvProprietes) return true;
    const std::shared_ptr<TProprietes>& sousArbre = e.Valeur.EnProprietes();
    auto fils = std::make_unique<TEnumerateurProprietes>(*sousArbre,
                                                         Prefixe.empty() ? e.Nom : Prefixe + u"." + e.Nom);
    // The child keeps only a plain pointer to its tree, so this shared reference is what holds
    // that tree alive during the walk.
    fils->FGarde = sousArbre;
    // The child is kept only if it finds a leaf, so empty subtrees are skipped and the loop goes
    // on to the next entry.
    if (fils->MoveNext()) {
      Fils = std::move(fils);
      return true;
    }
  }
  return false;
}

// Meaningful only after MoveNext has returned true. The deepest child answers, and its prefix
// already holds the whole path above it, giving names such as "a.b.c".
TProprietes::TypeCoupleEnumere TProprietes::TEnumerateurProprietes::Current() const {
  if (Fils) return Fils->Current();
  const TEntree& e = Props->FProps[static_cast<size_t>(Indice)];
  return {Prefixe.empty() ? e.Nom : Prefixe + u"." + e.Nom, e.Valeur};
}

// Moves to the first leaf at once, so an empty tree is finished from the start. FFini is computed
// from FEnumerateur, which must therefore be declared before it in the class.
TProprietes::Iterateur::Iterateur(const TProprietes& AProps)
    : FEnumerateur(std::make_unique<TEnumerateurProprietes>(AProps)), FFini(!FEnumerateur->MoveNext()) {}

TProprietes::Iterateur& TProprietes::Iterateur::operator++() {
  FFini = !FEnumerateur->MoveNext();
  return *this;
}

}  // namespace orv
