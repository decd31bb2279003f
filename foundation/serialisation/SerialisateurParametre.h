// Parameter serialisers: one kind of value as it lies in memory during a
// remote call (a string, an interface reference, plain bytes, a record, an
// array...). A serialiser makes containers that hold one such value, copies
// and releases values, writes a value through a formatter and reads one
// back. Every parameter of a service description has one (built from the
// parameter's type by SerialisateurDuType, InfoServiceInvocableAuto.h);
// records and arrays are served by composite serialisers holding the
// descriptions of their parts. Serialisers travel inside descriptions, so
// each also writes and reads its own settings in the forms of the
// descriptions.
//
// Two sets of numbers: Taille and Alignement are those of the original
// platform (a string, an interface or a dynamic array is 8 bytes; a Raw value
// of 3 bytes takes 4), which the descriptions carry and the frame layout
// uses; FormeMemoire() is how the C++ value lies here (a String, a Ref<I>, a
// std::vector<T>, a described record with its C++ offsets). Serialisers read
// from a peer's description have no memory form and handle no value.
//
// Values on the wire (binary formatter): a string as its UTF-8 byte count
// then the bytes; an interface or object as an object (class name, content);
// Raw values as their TailleUtile bytes; records field by field; fixed arrays
// element by element; dynamic arrays as a Cardinal count then the elements;
// open arrays as a Cardinal count minus one (0xFFFFFFFF when empty) then the
// elements.
#pragma once

#include <vector>

#include "foundation/serialisation/InfoServiceInvocable.h"
#include "foundation/serialisation/ObjetSerialisable.h"

namespace orv {

class ISerialisateurAvecSousParametres : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{1813DCA9-0DCF-4B26-9565-28A6EE57BDB8}");
  // The descriptions of the parts (record fields; array element and
  // position), borrowed from the serialiser.
  virtual std::vector<TInfoParametreServiceInvocable*> GetInfoSousParametres() = 0;
};

class ISerialisateurParametreInterface : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{19FC36D6-8795-4997-961C-42103E004649}");
  virtual Guid GetGuid() = 0;
};

// The value of an open array parameter: its first element and its number of
// elements minus one (-1 when empty).
struct TypeTableauOuvert {
  void* PtrValeurs = nullptr;
  int64_t TailleMoinsUn = -1;
};

// Base of the family. Built auto-free.
class TSerialisateurParametre : public TObjetSerialisable, public ISerialisateurParametre, public IFSPourTrace {
  ORV_CLASSE(TSerialisateurParametre, TObjetSerialisable, ISerialisateurParametre, IFSPourTrace)
public:
  explicit TSerialisateurParametre(bool AAutoLiberation) : TObjetSerialisable(AAutoLiberation) {}

  // Releases the value (FinaliserValeur with ALiberer), then frees the
  // container; composite kinds release their sub-containers first.
  void LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) override;
  int32_t Alignement() override { return 8; }
  bool EstGere() override { return false; }
  bool EstFlottant() override { return false; }
  int32_t NombreEmplacements() override { return 1; }
  // Taille and Alignement of both equal.
  bool EstCompatibleAvec(ISerialisateurParametre* AAutre) override;
  const TypeFormeMemoire* FormeMemoire() override { return FAvecForme ? &FForme : nullptr; }
  void PositionnerConteneur(TConteneurParametre& AConteneur, void* AAdresse) override {
    AConteneur.SetAdresseValeur(AAdresse);
  }

  // The trace form: an element "Classe" with the class name; members add
  // their settings after it.
  virtual void EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);
  // Whether AAutre writes and reads the same bytes as this one (same class,
  // same settings, parts alike): how a peer's description is compared.
  virtual bool MemeEncodage(TSerialisateurParametre& AAutre);

  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    EcrireDescription(AFormateur, AFormat);
  }
  void DeserialiserPourTrace(IFormatter&, TypeClasseFormatSerialisation) override {}
  // Reading a serialiser (a peer's description) takes its memory form away.
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

protected:
  void DefinirFormeMemoire(const TypeFormeMemoire& AForme) {
    FForme = AForme;
    FAvecForme = true;
  }
  void OublierFormeMemoire() { FAvecForme = false; }
  // The memory form, or RS_SansFormeMemoire_S.
  const TypeFormeMemoire& Forme();
  // A container with storage for one value of the memory form (at least
  // Taille bytes, zeroed beyond the value).
  TConteneurParametre* CreerConteneurSimple(StringView ANom);

private:
  TypeFormeMemoire FForme;
  bool FAvecForme = false;
};

class TSerialisateurParametreString : public TSerialisateurParametre {
  ORV_CLASSE(TSerialisateurParametreString, TSerialisateurParametre)
public:
  explicit TSerialisateurParametreString(bool AAutoLiberation = true);

  TConteneurParametre* CreerConteneur(StringView ANom) override { return CreerConteneurSimple(ANom); }
  void CopierValeur(const void* ASource, void* ADestination, bool ALiberer) override;
  void FinaliserValeur(void* AAdresse, bool ALiberer) override;
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;
  int32_t Taille() override { return 8; }
  bool EstGere() override { return true; }

  static const String& ValeurDuConteneur(const TConteneurParametre& AConteneur);
  static void FixerValeurDuConteneur(TConteneurParametre& AConteneur, String AValeur);
};

// An interface reference, converted to the interface of Guid on reading.
class TSerialisateurParametreInterface : public TSerialisateurParametre, public ISerialisateurParametreInterface {
  ORV_CLASSE(TSerialisateurParametreInterface, TSerialisateurParametre, ISerialisateurParametreInterface)
public:
  explicit TSerialisateurParametreInterface(bool AAutoLiberation = true, const Guid& AGuid = Guid{});

  TConteneurParametre* CreerConteneur(StringView ANom) override { return CreerConteneurSimple(ANom); }
  void CopierValeur(const void* ASource, void* ADestination, bool ALiberer) override;
  void FinaliserValeur(void* AAdresse, bool ALiberer) override;
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;
  int32_t Taille() override { return 8; }
  bool EstGere() override { return true; }
  // Also the same GUID.
  bool EstCompatibleAvec(ISerialisateurParametre* AAutre) override;
  bool MemeEncodage(TSerialisateurParametre& AAutre) override;
  Guid GetGuid() override { return FGuid; }

  // The reference held (counted), nil when none.
  static Ref<IInterface> ValeurDuConteneur(const TConteneurParametre& AConteneur);
  // Stores AValeur converted to the interface of Guid (nil when AValeur is
  // nil or does not provide it).
  void FixerValeurDuConteneur(TConteneurParametre& AConteneur, IInterface* AValeur);

  // Guid.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  Guid FGuid;
};

// An object reference. Objects read belong to whoever receives them.
class TSerialisateurParametreObject : public TSerialisateurParametre {
  ORV_CLASSE(TSerialisateurParametreObject, TSerialisateurParametre)
public:
  // AClasseAttendue: the class objects read must be of (checked before they
  // are created); not part of the settings that travel.
  explicit TSerialisateurParametreObject(bool AAutoLiberation = true, const ClassInfo* AClasseAttendue = nullptr);

  TConteneurParametre* CreerConteneur(StringView ANom) override { return CreerConteneurSimple(ANom); }
  void CopierValeur(const void* ASource, void* ADestination, bool ALiberer) override;
  void FinaliserValeur(void* AAdresse, bool ALiberer) override;
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;
  int32_t Taille() override { return 8; }

  static TObject* ValeurDuConteneur(const TConteneurParametre& AConteneur);
  static void FixerValeurDuConteneur(TConteneurParametre& AConteneur, TObject* AValeur);

private:
  const ClassInfo* FClasseAttendue;
};

// Plain bytes: TailleUtile of them travel; the value takes Taille bytes (the
// smallest power of two not below TailleUtile, or TailleUtile from 8 on).
class TSerialisateurParametreRaw : public TSerialisateurParametre, public IFSSerialisationGeneriqueV1 {
  ORV_CLASSE(TSerialisateurParametreRaw, TSerialisateurParametre, IFSSerialisationGeneriqueV1)
public:
  // AAlignement -1: equal to ATailleUtile. ATailleMemoire: the size of the
  // C++ value (0: Taille).
  explicit TSerialisateurParametreRaw(bool AAutoLiberation = true, int32_t ATailleUtile = 0,
                                      int32_t AAlignement = -1, int32_t ATailleMemoire = 0);

  TConteneurParametre* CreerConteneur(StringView ANom) override { return CreerConteneurSimple(ANom); }
  void CopierValeur(const void* ASource, void* ADestination, bool ALiberer) override;
  void FinaliserValeur(void* AAdresse, bool ALiberer) override;
  // TailleUtile bytes as they lie; reading zeroes the rest of the value.
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;
  int32_t Taille() override { return FTaille; }
  int32_t Alignement() override { return FAlignement; }
  bool MemeEncodage(TSerialisateurParametre& AAutre) override;
  int32_t TailleUtile() const { return FTailleUtile; }

  // TailleUtile, Alignement.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // TailleUtile only; reading sets Taille and Alignement to the stored size.
  void SerialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  void Definir(int32_t ATailleUtile, int32_t AAlignement, int32_t ATailleMemoire);

  int32_t FTailleUtile = 0;
  int32_t FAlignement = 0;
  int32_t FTaille = 0;
};

// A floating-point value (4 or 8 bytes), which travels in the SSE registers.
class TSerialisateurParametreFlottant : public TSerialisateurParametreRaw {
  ORV_CLASSE(TSerialisateurParametreFlottant, TSerialisateurParametreRaw)
public:
  using TSerialisateurParametreRaw::TSerialisateurParametreRaw;
  bool EstFlottant() override { return true; }
};

// A record, field by field. The field descriptions carry the original
// layout's offsets (CalculerDisposition); the C++ offsets are given with the
// memory form.
class TSerialisateurParametreRecord : public TSerialisateurParametre,
                                      public ISerialisateurAvecSousParametres,
                                      public IFSSerialisationGeneriqueV1 {
  ORV_CLASSE(TSerialisateurParametreRecord, TSerialisateurParametre, ISerialisateurAvecSousParametres,
             IFSSerialisationGeneriqueV1)
public:
  explicit TSerialisateurParametreRecord(bool AAutoLiberation = true);

  // Appends ANombre empty field descriptions; returns the position of the first.
  int32_t AjouterChamps(int32_t ANombre) { return FInfoChamps.CreerInfoParametres(ANombre); }
  TInfoParametreServiceInvocable* Champ(int32_t AIndice) const { return FInfoChamps[AIndice]; }
  int32_t NombreChamps() const { return FInfoChamps.Nombre(); }
  bool Compacte = false;
  // Offsets, Taille and Alignement from the fields: packed (running sum,
  // Alignement 1) or aligned (each field at a multiple of its alignment,
  // Taille a multiple of the largest).
  void CalculerDisposition();
  // The C++ record: its memory form and each field's C++ offset, in field order.
  void DefinirDispositionMemoire(const TypeFormeMemoire& AForme, std::vector<int32_t> AOffsetsMemoire);

  TConteneurParametre* CreerConteneur(StringView ANom) override;
  void LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) override;
  void CopierValeur(const void* ASource, void* ADestination, bool ALiberer) override;
  void FinaliserValeur(void* AAdresse, bool ALiberer) override;
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;
  void PositionnerConteneur(TConteneurParametre& AConteneur, void* AAdresse) override;
  int32_t Taille() override { return FTaille; }
  int32_t Alignement() override { return FAlignement; }
  bool EstGere() override;
  bool MemeEncodage(TSerialisateurParametre& AAutre) override;
  std::vector<TInfoParametreServiceInvocable*> GetInfoSousParametres() override { return FInfoChamps.Copie(); }

  // Compacte, then the fields in the complete form.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Taille, then the fields in the sub-parameter form; reading lays the
  // fields out aligned.
  void SerialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  TypeListeInfoParametresServiceInvocable FInfoChamps;
  std::vector<int32_t> FOffsetsMemoire;
  int32_t FTaille = 0;
  int32_t FAlignement = 1;
};

// Base of the arrays: the element description "Elements" and the position
// description "Elements.@Indice" (a Raw value of 4 bytes), whose containers
// are the sub-containers 0 and 1 of an array's container. Elements are
// written and read one by one through the element container, after one
// capacity request for the whole array.
class TSerialisateurParametreTableau : public TSerialisateurParametre,
                                       public ISerialisateurAvecSousParametres,
                                       public IFSSerialisationGeneriqueV1 {
  ORV_CLASSE(TSerialisateurParametreTableau, TSerialisateurParametre, ISerialisateurAvecSousParametres,
             IFSSerialisationGeneriqueV1)
public:
  explicit TSerialisateurParametreTableau(bool AAutoLiberation);

  TInfoParametreServiceInvocable* Elements() const { return FSousParametres[0]; }
  TInfoParametreServiceInvocable* Indices() const { return FSousParametres[1]; }
  // With the compatibility test of SetSerialisateur.
  void SetSerialisateurElements(const Ref<ISerialisateurParametre>& AValeur) { Elements()->SetSerialisateur(AValeur); }

  int32_t Alignement() override { return 8; }
  void LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) override;
  bool MemeEncodage(TSerialisateurParametre& AAutre) override;
  std::vector<TInfoParametreServiceInvocable*> GetInfoSousParametres() override { return FSousParametres.Copie(); }

  // The element description in the same form.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // The element description in the sub-parameter form.
  void SerialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

protected:
  // A container with storage for the array value, and its element and
  // position containers.
  TConteneurParametre* CreerConteneurTableau(StringView ANom);
  // Releases the position container, then the element container.
  void LibererSousConteneurs(TConteneurParametre& AConteneur);
  // The ANombre elements lying from AElements, ElementsMemoire() bytes apart.
  void EcrireElements(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                      bool AEnPlace, uint8_t* AElements, int64_t ANombre);
  void LireElements(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace, uint8_t* AElements, int64_t ANombre);
  // Each element's release (ALiberer through its description).
  void FinaliserElements(uint8_t* AElements, int64_t ANombre, bool ALiberer);
  // The element's memory form, or RS_SansFormeMemoire_S.
  const TypeFormeMemoire& ElementsMemoire();
  // A count announced by a peer: negative, or taking more than four times the
  // stream's size, fails with "Erreur de lecture du flux".
  void VerifierTailleALire(IFormatter& AFormateur, int64_t ANombre);

private:
  TypeListeInfoParametresServiceInvocable FSousParametres;
};

class TSerialisateurParametreTableauTailleFixe : public TSerialisateurParametreTableau {
  ORV_CLASSE(TSerialisateurParametreTableauTailleFixe, TSerialisateurParametreTableau)
public:
  explicit TSerialisateurParametreTableauTailleFixe(bool AAutoLiberation = true, int32_t ANombreElements = 0);

  int32_t NombreElements() const { return FNombreElements; }
  // The C++ array's memory form.
  void DefinirDispositionMemoire(const TypeFormeMemoire& AForme) { DefinirFormeMemoire(AForme); }

  TConteneurParametre* CreerConteneur(StringView ANom) override { return CreerConteneurTableau(ANom); }
  void CopierValeur(const void* ASource, void* ADestination, bool ALiberer) override;
  void FinaliserValeur(void* AAdresse, bool ALiberer) override;
  // The elements, no count.
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;
  int32_t Taille() override;
  int32_t Alignement() override { return Elements()->Alignement(); }
  bool MemeEncodage(TSerialisateurParametre& AAutre) override;

  // As the base, then NombreElements.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // The generic form carries no count: reading it is refused
  // (RS_TableauTailleFixeGenerique) rather than giving an empty array.
  void DeserialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  int32_t FNombreElements;
};

// A dynamic array (std::vector of the element's C++ type).
class TSerialisateurParametreTableauDynamique : public TSerialisateurParametreTableau {
  ORV_CLASSE(TSerialisateurParametreTableauDynamique, TSerialisateurParametreTableau)
public:
  explicit TSerialisateurParametreTableauDynamique(bool AAutoLiberation = true);

  // The std::vector's memory form and operations.
  void DefinirDispositionMemoire(const TypeFormeMemoire& AForme, const TOperationsTableauDynamique* AOperations);

  TConteneurParametre* CreerConteneur(StringView ANom) override { return CreerConteneurTableau(ANom); }
  void CopierValeur(const void* ASource, void* ADestination, bool ALiberer) override;
  void FinaliserValeur(void* AAdresse, bool ALiberer) override;
  // The count (Cardinal), then the elements. Reading first empties the value.
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;
  int32_t Taille() override { return 8; }
  bool EstGere() override { return true; }

  // The number of elements of the value at AAdresse.
  int64_t Longueur(const void* AAdresse);

private:
  const TOperationsTableauDynamique* FOperations = nullptr;
};

// An open array: a TypeTableauOuvert over elements that the caller owns, or
// that the container owns once read.
class TSerialisateurParametreTableauOuvert : public TSerialisateurParametreTableau {
  ORV_CLASSE(TSerialisateurParametreTableauOuvert, TSerialisateurParametreTableau)
public:
  explicit TSerialisateurParametreTableauOuvert(bool AAutoLiberation = true);

  TConteneurParametre* CreerConteneur(StringView ANom) override { return CreerConteneurTableau(ANom); }
  // Copies the TypeTableauOuvert, not the elements.
  void CopierValeur(const void* ASource, void* ADestination, bool ALiberer) override;
  // With ALiberer, releases each element; the storage stays.
  void FinaliserValeur(void* AAdresse, bool ALiberer) override;
  // TailleMoinsUn (Cardinal), then the elements.
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;
  int32_t Taille() override { return 16; }
  int32_t NombreEmplacements() override { return 2; }
};

}  // namespace orv
