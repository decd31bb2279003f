// Property trees: named, typed values addressed by dotted paths ("Page.Marges.
// Haut"), the settings the console keeps outside its databases (column layouts
// of the lists, print options, import and export formats, option sets). A tree
// is handed to a saver (TSauvegardeur) that writes it as a TLV file or under an
// XML node and reads it back. Every value keeps its kind, so a reader can tell
// an Integer from a Cardinal or a date from a plain Double, and reading a value
// as another kind raises.
//
// Names of one level are compared without regard to case (Largeur and largeur
// are one name) and kept in that sorted order, which is also the order in which
// savers write them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/object/ClassInfo.h"
#include "foundation/object/KbSet.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"

namespace orv {

class TProprietes;

// The kind of a value. The ordinals are written in files: never reorder.
ORV_ENUMERATION(TypeTypeProp, uint8_t, tvInteger, tvCardinal, tvInt64, tvDouble, tvString, tvBoolean,
                tvProprietes, tvSet, tvBlob, tvTDateTime);

// The direction of a binding: tree to variable, or variable to tree.
ORV_ENUMERATION(TypeSensLiaison, uint8_t, sLire, sEcrire);

ORV_EXCEPTION(EExceptionPropriete, Exception);
ORV_EXCEPTION(EExceptionProprieteTypeMismatch, EExceptionPropriete);
ORV_EXCEPTION(EExceptionProprieteInexistante, EExceptionPropriete);
ORV_EXCEPTION(EExceptionProprietePathInvalide, EExceptionPropriete);
// Root of the savers' own errors.
ORV_EXCEPTION(EExceptionSauvegardeur, EExceptionPropriete);

// A set of 0..255 as it is stored: 32 bytes, element e is bit e mod 8 of byte e div 8.
using TypeByteSet = KbSet<uint8_t, 0, 255>;

// One value of a tree, copied by value. A nested tree is shared between the
// copies (a copy read out of a tree designates the stored tree itself); texts
// are held in UTF-8, as they are written. Reading a value as another kind than
// its own raises EExceptionProprieteTypeMismatch: there is no widening.
class TypeValeurProp {
public:
  static constexpr int32_t TailleSet = 32;

  // An Integer 0.
  TypeValeurProp() = default;
  TypeValeurProp(int32_t AVal);
  TypeValeurProp(uint32_t AVal);
  TypeValeurProp(int64_t AVal);
  TypeValeurProp(double AVal);
  TypeValeurProp(StringView AVal);
  TypeValeurProp(const String& AVal) : TypeValeurProp(StringView(AVal)) {}
  TypeValeurProp(const char16_t* AVal) : TypeValeurProp(StringView(AVal)) {}
  TypeValeurProp(bool AVal);
  // The tree itself is stored (not a copy); nil stands for a new empty tree.
  TypeValeurProp(std::shared_ptr<TProprietes> AVal);
  TypeValeurProp(std::unique_ptr<TProprietes> AVal);
  // TDateTime is a double: a date value is made by name.
  static TypeValeurProp DepuisDateTime(TDateTime AVal);
  // A tvSet: 32 zero bytes, then the first ATaille (at most 32) bytes of ASet.
  static TypeValeurProp CreateSet(int32_t ATaille, const void* ASet);
  // A tvBlob holding a copy of ATaille bytes.
  static TypeValeurProp CreateBlob(const void* ABuffer, int32_t ATaille);
  static TypeValeurProp CreateBlobVide();

  TypeTypeProp TypeProp() const { return FTypeProp; }

  int32_t EnInteger() const;
  uint32_t EnCardinal() const;
  int64_t EnInt64() const;
  double EnDouble() const;
  TDateTime EnTDateTime() const;
  String EnString() const;
  // The text as stored.
  const std::string& EnUTF8() const;
  bool EnBoolean() const;
  const std::shared_ptr<TProprietes>& EnProprietes() const;
  TypeByteSet EnByteSet() const;
  const TBytes& EnBlob() const;

  // Same kind and same value: exact for integers, Booleans, sets, blobs and
  // dates; Doubles within max(min(|a|, |b|) x 1E-12, 1E-12); texts by the
  // case-sensitive locale comparison; nested trees when they are the same tree.
  friend bool operator==(const TypeValeurProp& AA, const TypeValeurProp& AB);

private:
  explicit TypeValeurProp(TypeTypeProp AType) : FTypeProp(AType) {}
  void Verifier(TypeTypeProp AAttendu) const;
  template <class T>
  T Lire() const;
  template <class T>
  void Ecrire(T AVal);

  TypeTypeProp FTypeProp = tvInteger;
  // The fixed-size kinds and the set share these bytes.
  std::array<uint8_t, TailleSet> FVariante{};
  std::string FString;
  std::shared_ptr<TProprietes> FProprietes;
  TBytes FBuffer;
};

class TProprietes : public TObject {
  ORV_CLASSE(TProprietes, TObject)
public:
  using TypeTypeProp = orv::TypeTypeProp;
  using TypeSensLiaison = orv::TypeSensLiaison;
  using TypeValeurProp = orv::TypeValeurProp;
  using TypeByteSet = orv::TypeByteSet;

  // What the enumerator yields: the full dotted path of a leaf and its value.
  struct TypeCoupleEnumere {
    String PathProp;
    TypeValeurProp ValeurProp;
  };

  // Depth-first walk over the leaves: nested trees are entered, never yielded,
  // and an empty nested tree yields nothing. The tree must not change during
  // the walk.
  class TEnumerateurProprietes {
  public:
    explicit TEnumerateurProprietes(const TProprietes& AProps, String APrefixe = {});
    bool MoveNext();
    TypeCoupleEnumere Current() const;

  private:
    const TProprietes* Props;
    int32_t Indice = -1;
    String Prefixe;
    std::unique_ptr<TEnumerateurProprietes> Fils;
    // Keeps a nested tree alive while it is walked.
    std::shared_ptr<TProprietes> FGarde;
  };

  TProprietes() = default;
  ~TProprietes() override;

  // Removes every value of this level, and so everything below.
  void Vider();

  // Stores a value at a path, creating the missing nested trees. With
  // AModifiable an existing name has its value replaced (the name keeps the
  // case it was first written with); without, an existing name raises the
  // list's duplicate error and the tree is unchanged.
  void SetValeur(StringView APathProp, TypeValeurProp AValeur, bool AModifiable);
  void Ajouter(StringView APathProp, TypeValeurProp AVal) { SetValeur(APathProp, std::move(AVal), false); }
  void Affecter(StringView APathProp, TypeValeurProp AVal) { SetValeur(APathProp, std::move(AVal), true); }
  // ATaille: the byte size of the caller's set, at most 32.
  void AjouterSet(StringView APathProp, const void* ASet, int32_t ATaille);
  template <class E, E Lo, E Hi>
  void AjouterSet(StringView APathProp, const KbSet<E, Lo, Hi>& ASet) {
    AjouterSet(APathProp, ASet.Octets().data(), static_cast<int32_t>(KbSet<E, Lo, Hi>::Taille));
  }
  void AjouterBlob(StringView APathProp, const void* ABuffer, int32_t ATaille);

  // Bindings: one routine lists its settings once with a direction, and so
  // both saves them into a new tree (sEcrire adds them) and reads them back
  // (sLire: the variable takes the stored value when the path exists; a value
  // of another kind raises).
  void Lier(StringView APathProp, int32_t& AVal, TypeSensLiaison AMode);
  void Lier(StringView APathProp, uint32_t& AVal, TypeSensLiaison AMode);
  void Lier(StringView APathProp, int64_t& AVal, TypeSensLiaison AMode);
  void Lier(StringView APathProp, double& AVal, TypeSensLiaison AMode);
  void Lier(StringView APathProp, String& AVal, TypeSensLiaison AMode);
  void Lier(StringView APathProp, bool& AVal, TypeSensLiaison AMode);
  // TDateTime is a double: dates are bound by name.
  void LierDateTime(StringView APathProp, TDateTime& AVal, TypeSensLiaison AMode);
  // An enumeration of at most 256 values, stored as the Integer of its
  // ordinal. Reading keeps the variable when the stored value is no Integer.
  template <class E>
  requires std::is_enum_v<E> &&
      (sizeof(E) == 1) void LierEnum(StringView APathProp, E& AVal, TypeSensLiaison AMode) {
    uint8_t ordinal = static_cast<uint8_t>(AVal);
    LierOrdinal(APathProp, ordinal, AMode);
    AVal = static_cast<E>(ordinal);
  }
  void LierSet(StringView APathProp, void* AVal, int32_t ATaille, TypeSensLiaison AMode);
  template <class E, E Lo, E Hi>
  void LierSet(StringView APathProp, KbSet<E, Lo, Hi>& AVal, TypeSensLiaison AMode) {
    LierSet(APathProp, AVal.Octets().data(), static_cast<int32_t>(KbSet<E, Lo, Hi>::Taille), AMode);
  }

  // The stored value, or ADefault when the path is absent.
  int32_t Get(StringView APathProp, int32_t ADefault) const;
  bool Get(StringView APathProp, bool ADefault) const;
  String Get(StringView APathProp, StringView ADefault) const;
  String Get(StringView APathProp, const char16_t* ADefault) const {
    return Get(APathProp, StringView(ADefault));
  }
  // True when a set is stored at the path; its first ATaille bytes (at most
  // 32) are then copied to ASet. A value of another kind counts as absent.
  bool GetSet(StringView APathProp, void* ASet, int32_t ATaille) const;
  // A copy of the blob's bytes; empty when absent or of another kind.
  TBytes GetBlob(StringView APathProp) const;
  // Raises EExceptionProprieteInexistante when the path is absent.
  TypeValeurProp GetAvecException(StringView APathProp) const;
  // The lookup behind every read: false when absent. A path that goes through
  // a value that is not a nested tree raises EExceptionProprietePathInvalide.
  bool ChercherValeur(StringView APathProp, TypeValeurProp& AVal) const;
  // Like ChercherValeur, but false (no error) through a value that is not a tree.
  bool ProprieteExiste(StringView APathProp) const;
  // True when something was removed. With ASupprimerPropsVide, the nested
  // trees on the path that the removal leaves empty go too.
  bool Supprimer(StringView APathProp, bool ASupprimerPropsVide);

  int32_t NbProprietes() const { return static_cast<int32_t>(FProps.size()); }
  // Entry ANumero of this level, in sorted order.
  void GetPropNumero(int32_t ANumero, String& ANom, TypeValeurProp& AValeur) const;

  TEnumerateurProprietes GetEnumerator() const { return TEnumerateurProprietes(*this); }

  // for (const auto& [chemin, valeur] : props) ...
  class Iterateur {
  public:
    struct Fin {};
    explicit Iterateur(const TProprietes& AProps);
    TypeCoupleEnumere operator*() const { return FEnumerateur->Current(); }
    Iterateur& operator++();
    bool operator!=(Fin) const { return !FFini; }

  private:
    std::unique_ptr<TEnumerateurProprietes> FEnumerateur;
    bool FFini;
  };
  Iterateur begin() const { return Iterateur(*this); }
  Iterateur::Fin end() const { return {}; }

  // Splits a path at its first ".": the name at this level and the rest
  // (possibly empty). A path beginning with "." raises.
  static void DecouperPath(StringView APathProp, StringView& ANom, StringView& AReste);

private:
  struct TEntree {
    String Nom;
    TypeValeurProp Valeur;
  };

  // Index of the name, or of the place where it would go.
  bool Trouver(StringView ANom, size_t& AIndex) const;
  // The stored value, nil when absent; through a value that is not a tree,
  // raises (AEnErreur) or gives nil.
  const TypeValeurProp* Chercher(StringView APathProp, bool AEnErreur) const;
  void LierOrdinal(StringView APathProp, uint8_t& AVal, TypeSensLiaison AMode);
  template <class T>
  void LierValeur(StringView APathProp, T& AVal, TypeSensLiaison AMode,
                  T (TypeValeurProp::*AConversion)() const, TypeValeurProp (*AValeur)(T));

  std::vector<TEntree> FProps;
};

// A saver writes a whole tree to its medium and reads it back.
class TSauvegardeur : public TObject {
  ORV_CLASSE(TSauvegardeur, TObject)
public:
  // Replaces the content of AProps with what the medium holds; returns the
  // number of values whose kind was not recognised.
  virtual int32_t Lire(TProprietes& AProps) = 0;
  virtual void Ecrire(const TProprietes* AProps) = 0;
  // Back to the start of the medium.
  virtual void Rewind() = 0;
};

}  // namespace orv
