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
//
// This unit holds the base of the family; the serialisers of single values
// (string, interface, object, raw, floating-point) are in
// SerialisateurParametreSimple.h, records in SerialisateurParametreRecord.h,
// arrays in SerialisateurParametreTableau.h.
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
  // The serialiser a description carries for this one: itself, or the wire
  // type's for a type that travels as another.
  virtual ISerialisateurParametre* SerialisateurTransmis() { return this; }

  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    EcrireDescription(AFormateur, AFormat);
  }
  void DeserialiserPourTrace(IFormatter&, TypeClasseFormatSerialisation) override {}
  // Reading a serialiser (a peer's description) takes its memory form away.
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

protected:
  // Helpers of the families.
  // A size computed from the settings of a description, refused when it does
  // not fit the 32 bits the descriptions carry.
  static int32_t Taille32(int64_t ATaille);
  // A size read from a peer's description.
  static int32_t LireTaille(IFormatter& AFormateur);
  // Both are serialisers that write and read the same bytes.
  static bool MemesEncodages(ISerialisateurParametre* AA, ISerialisateurParametre* AB);

  void DefinirFormeMemoire(const TypeFormeMemoire& AForme) {
    FForme = AForme;
    FAvecForme = true;
  }
  void OublierFormeMemoire() { FAvecForme = false; }
  // The memory form, or RS_SansFormeMemoire_S.
  const TypeFormeMemoire& Forme();
  // A container with storage for one value of the memory form (at least
  // Taille bytes, zeroed beyond the value). CreerConteneur hands it to its
  // caller, who gives it back to LibererConteneur.
  std::unique_ptr<TConteneurParametre> CreerConteneurSimple(StringView ANom);

private:
  TypeFormeMemoire FForme;
  bool FAvecForme = false;
};

}  // namespace orv
