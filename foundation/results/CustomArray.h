// Parameter arrays: serialisable, growable arrays of values of one kind with
// optional ordering rules (kept sorted, duplicates refused, searched by a
// comparison mode). TCustomArray holds the settings, the serialised form and
// the contract of the element operations; TArrayOfString stores strings (the
// database engine's lists of file names). Elements go in and out as plain
// values or through typed parameters (CustomParametre.h), so that generic
// code moves them without knowing their kind. An array is owned by its
// creator (never auto-free):
//
//   auto noms = CreerPossede<TArrayOfString>(0, 100);
//   noms->SetToujoursTrie(true);
//   noms->SetDoublonsAutorises(false);
//   noms->Ajouter(u"b");  noms->Ajouter(u"A");  noms->Ajouter(u"a");   // A, b; the last gives 0
#pragma once

#include <memory>
#include <vector>

#include "foundation/results/CustomParametre.h"

namespace orv {

class TCustomArray;

class IInstanciateurArray : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{B9AD983F-083C-4B52-9A4A-45B3A69D1595}");
  // A new array of the bound class, owned by the caller.
  virtual std::unique_ptr<TCustomArray> InstancierArray(int32_t ACapacite, int32_t AIncrement) = 0;
};

class TCustomArray : public TObjetSerialisable, public IFSPourTrace {
  ORV_CLASSE(TCustomArray, TObjetSerialisable, IFSPourTrace)
public:
  // Arrays are built from a capacity and an increment.
  using SignatureConstructeur = TCustomArray*(int32_t, int32_t);

  // Capacity, increment, settings, count, then the elements.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Checks the count read against the bytes left before sizing anything.
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserPourTrace(IFormatter&, TypeClasseFormatSerialisation) override {}

  // The class's meta-information: its two TInstanciateurArray, and the link
  // with the element kind both ways.
  Ref<IMetaInfoClasse> GetMetaInfoClasse() override;
  static void DeclarerInstanciateurs(const ClassInfo* AClasse, IMetaInfoClasse& AMetaInfo);

  virtual int32_t GetNombreElements() const = 0;
  // Sets the count: new slots hold the kind's empty value.
  virtual void SetNombreElements(int32_t ANombre) = 0;
  // The capacity: the slots the storage has.
  virtual int32_t GetTaille() const = 0;
  // A capacity above the count replaces the current one.
  virtual void SetTaille(int32_t ATaille) = 0;
  virtual void LibererElement(int32_t AIndice) = 0;
  virtual int32_t ComparerElements(int32_t AIndice1, int32_t AIndice2, int32_t AMode, IInterface* AParam) const = 0;
  virtual void SerialiserElement(int32_t AIndice, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserElement(int32_t AIndice, IFormatter& AFormateur,
                                   TypeClasseFormatSerialisation AFormat) = 0;
  // Nothing for an index outside the count.
  virtual void Supprimer(int32_t AIndice) = 0;
  // True for an index outside the count.
  virtual bool EstNul(int32_t AIndice) const = 0;
  // The settings (here) and the elements of an array of the same class
  // (EInvalidCast for another class).
  virtual void Assigner(TCustomArray* ASource);
  // A new array of the same class with the same settings and elements.
  std::unique_ptr<TCustomArray> Cloner();
  // Ajouter of each element of ASource; each of its elements removed
  // wherever it occurs.
  virtual void AjouterTableau(TCustomArray* ASource) = 0;
  virtual void SupprimerTableau(TCustomArray* ASource) = 0;
  // Swaps two elements (nothing for equal or invalid indices); the sort flag
  // is left as it is.
  virtual void Permuter(int32_t AIndice1, int32_t AIndice2) = 0;
  // Takes the element out and inserts it at AVers (counted once it is out).
  // Refused as a whole on an always-sorted array or for invalid indices.
  virtual void Deplacer(int32_t ADe, int32_t AVers) = 0;
  // The element operations through a parameter of the array's kind
  // (EIntfCastError for another kind).
  virtual void GetElementParametre(int32_t AIndice, ICustomParametre* AParametre) const = 0;
  virtual void SetElementParametre(int32_t AIndice, ICustomParametre* AParametre) = 0;
  virtual void InsererParametre(ICustomParametre* AParametre, int32_t AIndice) = 0;
  virtual int32_t AjouterParametre(ICustomParametre* AParametre) = 0;
  virtual int32_t SupprimerParametre(ICustomParametre* AParametre, int32_t AMaximum) = 0;
  virtual bool RechercherParametre(ICustomParametre* AParametre, int32_t AMode, IInterface* AParam,
                                   int32_t& AIndice, int32_t ADebut, bool AVersFin) const = 0;
  // The element kind, declared by its table.
  virtual Ref<IMetaInfo> MetaInfoTypeElements() const = 0;

  // Empties every element; the storage is kept.
  void Vider();

  int32_t GetIncrementTaille() const { return FIncrementTaille; }
  void SetIncrementTaille(int32_t AIncrement) { FIncrementTaille = AIncrement; }
  bool GetLibererElements() const { return FLibererElements; }
  void SetLibererElements(bool ALiberer) { FLibererElements = ALiberer; }
  // The elements are known to be in the order of the comparison mode and
  // argument.
  bool GetTrie() const { return FTrie; }
  int32_t GetModeComparaison() const { return FModeComparaison; }
  void SetModeComparaison(int32_t AMode) { FModeComparaison = AMode; }
  const Ref<IInterface>& GetParamComparaison() const { return FParamComparaison; }
  void SetParamComparaison(Ref<IInterface> AParam) { FParamComparaison = std::move(AParam); }
  // Additions go to their sorted place; insertions at a place and
  // replacements are refused.
  bool GetToujoursTrie() const { return FToujoursTrie; }
  void SetToujoursTrie(bool AToujoursTrie) { FToujoursTrie = AToujoursTrie; }
  bool GetDoublonsAutorises() const { return FDoublonsAutorises; }
  void SetDoublonsAutorises(bool AAutorises) { FDoublonsAutorises = AAutorises; }

protected:
  // Not auto-free. The subclass's constructor applies the capacity.
  explicit TCustomArray(int32_t AIncrement);

  static Ref<IMetaInfoClasse> DeclarerMetaInfoClasseAvecType(const ClassInfo* AClasse,
                                                             Ref<IMetaInfo> (*ATypeElements)());

  int32_t FIncrementTaille;
  bool FLibererElements = false;
  bool FTrie = true;
  int32_t FModeComparaison = 0;
  Ref<IInterface> FParamComparaison;
  bool FToujoursTrie = false;
  bool FDoublonsAutorises = true;
};

class TIterateurArrayOfString;

class TArrayOfString : public TCustomArray {
  ORV_CLASSE(TArrayOfString, TCustomArray)
public:
  TArrayOfString(int32_t ACapacite, int32_t AIncrement);
  ~TArrayOfString() override;

  int32_t GetNombreElements() const override { return static_cast<int32_t>(FElements.size()); }
  void SetNombreElements(int32_t ANombre) override;
  int32_t GetTaille() const override { return FTaille; }
  void SetTaille(int32_t ATaille) override;
  void LibererElement(int32_t AIndice) override;
  int32_t ComparerElements(int32_t AIndice1, int32_t AIndice2, int32_t AMode, IInterface* AParam) const override;
  void SerialiserElement(int32_t AIndice, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserElement(int32_t AIndice, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Supprimer(int32_t AIndice) override;
  bool EstNul(int32_t AIndice) const override;
  void Assigner(TCustomArray* ASource) override;
  void AjouterTableau(TCustomArray* ASource) override;
  void SupprimerTableau(TCustomArray* ASource) override;
  void Permuter(int32_t AIndice1, int32_t AIndice2) override;
  void Deplacer(int32_t ADe, int32_t AVers) override;
  void GetElementParametre(int32_t AIndice, ICustomParametre* AParametre) const override;
  void SetElementParametre(int32_t AIndice, ICustomParametre* AParametre) override;
  void InsererParametre(ICustomParametre* AParametre, int32_t AIndice) override;
  int32_t AjouterParametre(ICustomParametre* AParametre) override;
  int32_t SupprimerParametre(ICustomParametre* AParametre, int32_t AMaximum) override;
  bool RechercherParametre(ICustomParametre* AParametre, int32_t AMode, IInterface* AParam, int32_t& AIndice,
                           int32_t ADebut, bool AVersFin) const override;
  Ref<IMetaInfo> MetaInfoTypeElements() const override { return TMethodesString::DeclarerMetaInfo(); }

  // The string at a valid index (ERangeError otherwise).
  const String& Element(int32_t AIndice) const;
  // The string, or the empty string outside the count.
  String ValeurA(int32_t AIndice) const;
  // Refused silently on an always-sorted array or outside the count; clears
  // the sort flag.
  void SetElement(int32_t AIndice, const String& AValeur);
  // At 0..count (the count appends); refused silently on an always-sorted
  // array or outside; clears the sort flag.
  void Inserer(const String& AValeur, int32_t AIndice);
  // The index where the value went, or where it already is when the array
  // is always sorted and refuses duplicates. Appends when the array is not
  // always sorted.
  int32_t Ajouter(const String& AValeur);
  // Removes up to AMaximum occurrences (all for a negative maximum); the
  // number removed.
  int32_t SupprimerValeur(const String& AValeur, int32_t AMaximum);
  bool SupprimerToutes(const String& AValeur);
  // Whether AValeur is found from ADebut towards the end or the start, with
  // the comparison mode AMode and argument AParam: by bisection when the
  // array is known sorted for them, otherwise element by element. AIndice:
  // towards the end, the first position whose element is not below the value
  // (the count when a linear search fails); towards the start, the last
  // position whose element is not above it (-1 when a linear search fails).
  bool Rechercher(const String& AValeur, int32_t AMode, IInterface* AParam, int32_t& AIndice, int32_t ADebut,
                  bool AVersFin) const;
  // A new iterator, freed by its user.
  std::unique_ptr<TIterateurArrayOfString> GetEnumerator() const;

  static Ref<IMetaInfoClasse> DeclarerMetaInfoClasse(const ClassInfo* AClasse) {
    return DeclarerMetaInfoClasseAvecType(AClasse, &TMethodesString::DeclarerMetaInfo);
  }

private:
  // ERangeError outside the count.
  void VerifierIndice(int32_t AIndice) const;
  String& Emplacement(int32_t AIndice);
  void InsererA(int32_t AIndice, String AValeur);
  static TArrayOfString& Convertir(TCustomArray* ASource);

  // The elements; the capacity is kept as a number (slots past the count
  // hold nothing, so a capacity read from a stream allocates nothing).
  std::vector<String> FElements;
  int32_t FTaille = 0;
};

class TIterateurArrayOfString : public TObject {
  ORV_CLASSE(TIterateurArrayOfString, TObject)
public:
  explicit TIterateurArrayOfString(const TArrayOfString* ATableau) : FTableau(ATableau) {}
  bool MoveNext() { return ++FIndiceCourant < FTableau->GetNombreElements(); }
  String GetCurrent() const { return FTableau->ValeurA(FIndiceCourant); }

private:
  const TArrayOfString* FTableau;  // not owned
  int32_t FIndiceCourant = -1;
};

// The factory of one array class, hung on its meta-information under
// IInstanciateur (capacity 0, increment 100) and IInstanciateurArray.
class TInstanciateurArray : public TCustomInstanciateur, public IInstanciateurArray {
  ORV_CLASSE(TInstanciateurArray, TCustomInstanciateur, IInstanciateurArray)
public:
  using TCustomInstanciateur::TCustomInstanciateur;
  std::unique_ptr<TObject> Instancier() override;
  std::unique_ptr<TCustomArray> InstancierArray(int32_t ACapacite, int32_t AIncrement) override;
};

// The links between an array class and its element kind.

class IAvecMetaInfoTypeElements : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{34FF173C-9476-45CB-9B80-4FC4BFC1BC8F}");
  virtual Ref<IMetaInfo> GetMetaInfoTypeElements() = 0;
  virtual void SetMetaInfoTypeElements(const Ref<IMetaInfo>& AMetaInfo) = 0;
};

class IAvecClasseArray : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E00FA0F8-A1A0-4D1A-BE95-3F803C92F015}");
  virtual Ref<IMetaInfoClasse> GetMetaInfoClasseArray() = 0;
  virtual void SetMetaInfoClasseArray(IMetaInfoClasse* AMetaInfo) = 0;
  // No effect: the first class declared for a kind stays its class.
  virtual void ProposerClasseArray(const ClassInfo* AClasse) = 0;
};

class TAvecClasseArray : public detail::TLienClasse, public IAvecClasseArray {
  ORV_CLASSE(TAvecClasseArray, detail::TLienClasse, IAvecClasseArray)
public:
  using detail::TLienClasse::TLienClasse;
  Ref<IMetaInfoClasse> GetMetaInfoClasseArray() override { return Ref<IMetaInfoClasse>(FClasse); }
  void SetMetaInfoClasseArray(IMetaInfoClasse* AMetaInfo) override { FClasse = AMetaInfo; }
  void ProposerClasseArray(const ClassInfo*) override {}
};

class TAvecMetaInfoTypeElements : public detail::TLienType<IAvecClasseArray>, public IAvecMetaInfoTypeElements {
  ORV_CLASSE(TAvecMetaInfoTypeElements, TObjetInterfacable, IAvecMetaInfoTypeElements)
public:
  using detail::TLienType<IAvecClasseArray>::TLienType;
  Ref<IMetaInfo> GetMetaInfoTypeElements() override { return FType; }
  void SetMetaInfoTypeElements(const Ref<IMetaInfo>& AMetaInfo) override { FType = AMetaInfo; }
};

}  // namespace orv
