// Formatters: symmetric writers and readers of typed values on a stream. The
// same sequence of calls that wrote a value reads it back; nothing on the
// stream says what comes next. TCustomFormateur holds what does not depend on
// the encoding: objects framed by their meta-information name and written
// through a serialisation format, class references, arrays of 32-bit
// integers and any value written or read through its type descriptor. The
// binary formatter (remote calls, base files) and the text formatters
// (traces) give the encoding. Callers hold a formatter through IFormatter.
//
//   auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
//   IBinaryFormatter& f = *formateur;                   // IFormatter's operations included
//   f.WriteString(u"é");
//   f.EcrireObjet(erreur, TFSTout::Classe());           // name, then content
//   f.GetMethodesParametrees()->Write(&droits, {}, TypeInfo<TypeDroits>());
//   ...
//   std::unique_ptr<TErreur> e = LireObjet<TErreur>(f, TFSTout::Classe());
//
// Reading takes what comes from a peer or a file: every count is checked
// against the bytes that remain before anything is allocated, objects nest at
// most kProfondeurMaximaleObjets deep, and an object is created by name only
// when its class is declared and is of the kind expected.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "foundation/object/KbSet.h"
#include "foundation/object/MetaInfo.h"
#include "foundation/object/TypeInfo.h"
#include "foundation/serialisation/ContexteSerialisation.h"
#include "foundation/serialisation/FormatSerialisation.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"

namespace orv {

// Options of the generic Write and Read.
// ofParNom: enumerations and sets by the names of their values, even where
// the encoding has a shorter form. ofTolerant: reading does not fail on an
// unknown enumeration name or an out-of-range ordinal or set member.
ORV_ENUMERATION(TypeOptionFormateur, uint8_t, ofParNom, ofTolerant);
using TypeOptionsFormateur = KbSet<TypeOptionFormateur, ofParNom, ofTolerant>;

// Nesting of objects read beyond this depth fails as a read error.
inline constexpr int kProfondeurMaximaleObjets = 256;

// Writes and reads a value of any type T given T's descriptor: the value at
// AValeur is a T.
class TMethodesParametreesFormateur : public TObject {
  ORV_CLASSE(TMethodesParametreesFormateur, TObject)
public:
  virtual void Write(const void* AValeur, TypeOptionsFormateur AOptions, PTypeInfo ATypeInfo) = 0;
  virtual void Read(void* AValeur, TypeOptionsFormateur AOptions, PTypeInfo ATypeInfo) = 0;
};

class IFormatter : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}");

  virtual TStream* GetFlux() = 0;
  virtual TMethodesParametreesFormateur* GetMethodesParametrees() = 0;
  virtual const TEncoding* GetEncodage() = 0;
  virtual void SetEncodage(const TEncoding* AEncodage) = 0;
  virtual Ref<IContexteSerialisation> GetContexteSerialisation() = 0;
  virtual void SetContexteSerialisation(const Ref<IContexteSerialisation>& AContexte) = 0;

  virtual void WriteBoolean(bool AValeur) = 0;
  virtual bool ReadBoolean() = 0;
  virtual void WriteShortInt(int8_t AValeur) = 0;
  virtual int8_t ReadShortInt() = 0;
  virtual void WriteSmallInt(int16_t AValeur) = 0;
  virtual int16_t ReadSmallInt() = 0;
  virtual void WriteLongInt(int32_t AValeur) = 0;
  virtual int32_t ReadLongInt() = 0;
  virtual void WriteInt64(int64_t AValeur) = 0;
  virtual int64_t ReadInt64() = 0;
  virtual void WriteInteger(int32_t AValeur) = 0;
  virtual int32_t ReadInteger() = 0;
  virtual void WriteByte(uint8_t AValeur) = 0;
  virtual uint8_t ReadByte() = 0;
  virtual void WriteWord(uint16_t AValeur) = 0;
  virtual uint16_t ReadWord() = 0;
  virtual void WriteLongWord(uint32_t AValeur) = 0;
  virtual uint32_t ReadLongWord() = 0;
  virtual void WriteUInt64(uint64_t AValeur) = 0;
  virtual uint64_t ReadUInt64() = 0;
  virtual void WriteCardinal(uint32_t AValeur) = 0;
  virtual uint32_t ReadCardinal() = 0;
  virtual void WriteSingle(float AValeur) = 0;
  virtual float ReadSingle() = 0;
  virtual void WriteDouble(double AValeur) = 0;
  virtual double ReadDouble() = 0;
  // AEnUTC: the value is in universal time (used by the text encodings).
  virtual void WriteDateTime(TDateTime AValeur, bool AEnUTC) = 0;
  virtual TDateTime ReadDateTime(bool AEnUTC) = 0;
  virtual void WriteChar(char16_t AValeur) = 0;
  virtual char16_t ReadChar() = 0;
  virtual void WriteString(StringView AValeur) = 0;
  virtual String ReadString() = 0;
  // A class reference, by its meta-information name; nil is allowed.
  virtual void WriteClass(const ClassInfo* AClasse) = 0;
  virtual const ClassInfo* ReadClass() = 0;
  virtual void WriteGUID(const Guid& AValeur) = 0;
  virtual Guid ReadGUID() = 0;
  virtual void WriteBytes(std::span<const uint8_t> AValeur) = 0;
  virtual TBytes ReadBytes() = 0;
  virtual void EcrireTableauInteger(std::span<const int32_t> AValeur) = 0;
  virtual std::vector<int32_t> LireTableauInteger() = 0;
  virtual void EcrireTableauCardinal(std::span<const uint32_t> AValeur) = 0;
  virtual std::vector<uint32_t> LireTableauCardinal() = 0;
  // Raw bytes: the count is not written.
  virtual void WriteBuffer(const void* AAdresse, int64_t ANombre) = 0;
  virtual void ReadBuffer(void* AAdresse, int64_t ANombre) = 0;
  virtual void DebutEcritureElement(StringView ANom) = 0;
  virtual void DebutLectureElement(StringView ANom) = 0;
  virtual void FinEcritureElement() = 0;
  virtual void FinLectureElement() = 0;
  // An interfaced object: its meta-information name (or the nil marker), then
  // what the format makes it write.
  virtual void EcrireInterface(IInterface* AInstance, TypeClasseFormatSerialisation AFormat) = 0;
  // Any declared class; the interface frees the object with its last reference.
  virtual Ref<IInterface> LireInterface(TypeClasseFormatSerialisation AFormat) = 0;
  virtual void EcrireObjet(TObject* AObjet, TypeClasseFormatSerialisation AFormat) = 0;
  // An object of AClasseAttendue or a descendant (the class is checked before
  // the object is created: EInvalidCast otherwise), nil for the nil marker.
  // The caller owns it. LireObjet<T> below is the typed form.
  virtual std::unique_ptr<TObject> LireObjet(TypeClasseFormatSerialisation AFormat,
                                             const ClassInfo* AClasseAttendue) = 0;
  // Makes room in the stream for ANombre more bytes from the position.
  virtual void ReserverCapacite(int64_t ANombre) = 0;
};

// An object of class T (or a descendant) read from AFormateur; nil for nil.
template <class T>
std::unique_ptr<T> LireObjet(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  std::unique_ptr<TObject> objet = AFormateur.LireObjet(AFormat, ClassInfoDe<T>());
  if (!objet) return nullptr;
  T* resultat = dynamic_cast<T*>(objet.get());
  if (!resultat) throw EInvalidCast(String(SInvalidCast));
  objet.release();
  return std::unique_ptr<T>(resultat);
}

class TCustomFormateur : public TObjetInterfacable, public IFormatter {
  ORV_CLASSE(TCustomFormateur, TObjetInterfacable, IFormatter)
public:
  // Built with auto-free false (its creator owns it). Without a stream, the
  // formatter writes into a memory stream of its own.
  TCustomFormateur(const TEncoding* AEncodage, TStream* AFlux, bool APossedeFlux);
  ~TCustomFormateur() override;

  // Any value through its descriptor: the kinds the encoding handles, else
  // RS_EcritureTypeNonPrisEnCharge_SS / RS_LectureTypeNonPrisEnCharge_SS.
  virtual void Write(const void* AValeur, TypeOptionsFormateur AOptions, PTypeInfo ATypeInfo);
  virtual void Read(void* AValeur, TypeOptionsFormateur AOptions, PTypeInfo ATypeInfo);
  // A meta-information by name; nil is the marker "NIL". Reading an unknown
  // name fails with RS_MetaInfoIncomplete_S.
  virtual void EcrireMetaInfo(IMetaInfo* AMetaInfo);
  virtual Ref<IMetaInfo> LireMetaInfo();

  TStream* GetFlux() override { return FFlux; }
  TMethodesParametreesFormateur* GetMethodesParametrees() override { return FMethodes.get(); }
  const TEncoding* GetEncodage() override { return FEncodage; }
  void SetEncodage(const TEncoding* AEncodage) override;
  Ref<IContexteSerialisation> GetContexteSerialisation() override { return FContexte; }
  void SetContexteSerialisation(const Ref<IContexteSerialisation>& AContexte) override {
    FContexte = AContexte;
  }

  void WriteInteger(int32_t AValeur) override { WriteLongInt(AValeur); }
  int32_t ReadInteger() override { return ReadLongInt(); }
  void WriteCardinal(uint32_t AValeur) override { WriteLongWord(AValeur); }
  uint32_t ReadCardinal() override { return ReadLongWord(); }
  void WriteClass(const ClassInfo* AClasse) override;
  const ClassInfo* ReadClass() override;
  void EcrireTableauInteger(std::span<const int32_t> AValeur) override;
  std::vector<int32_t> LireTableauInteger() override;
  void EcrireTableauCardinal(std::span<const uint32_t> AValeur) override;
  std::vector<uint32_t> LireTableauCardinal() override;
  void EcrireInterface(IInterface* AInstance, TypeClasseFormatSerialisation AFormat) override;
  Ref<IInterface> LireInterface(TypeClasseFormatSerialisation AFormat) override;
  void EcrireObjet(TObject* AObjet, TypeClasseFormatSerialisation AFormat) override;
  std::unique_ptr<TObject> LireObjet(TypeClasseFormatSerialisation AFormat,
                                     const ClassInfo* AClasseAttendue) override;
  void ReserverCapacite(int64_t ANombre) override;

protected:
  // Refuses a count read from the stream before anything is sized by it:
  // negative (ERangeError), or more items of at least ATailleMinimale bytes
  // each than the stream still holds (EReadError, "Erreur de lecture du flux").
  virtual void VerifierNombreALire(int64_t ANombre, int64_t ATailleMinimale);
  // The bytes left after the position.
  int64_t Restant();
  // Raises the size error ("Les éléments de plus de %d Go...") for a count
  // above the limit.
  static void VerifierTaille(uint64_t ANombre, uint64_t ALimite, int AGigaOctets);
  [[noreturn]] static void ErreurLecture();
  [[noreturn]] static void ErreurEcriture();
  [[noreturn]] void ErreurTypeEcriture(PTypeInfo ATypeInfo);
  [[noreturn]] void ErreurTypeLecture(PTypeInfo ATypeInfo);

  TStream* FFlux;
  // The same stream when it is a memory stream (its inline operations serve
  // the hot paths), otherwise nil.
  TMemoryStream* FMemoire;
  const TEncoding* FEncodage;
  bool FEncodageUtf8;

private:
  std::unique_ptr<TObject> LireObjetEtContenu(TypeClasseFormatSerialisation AFormat,
                                              const ClassInfo* AClasseAttendue);
  void EcrireEnsembleParNoms(const void* AValeur, PTypeInfo ATypeInfo);
  void LireEnsembleParNoms(void* AValeur, TypeOptionsFormateur AOptions, PTypeInfo ATypeInfo);

  std::unique_ptr<TMethodesParametreesFormateur> FMethodes;
  std::unique_ptr<TStream> FFluxPossede;
  Ref<IContexteSerialisation> FContexte;
  int FProfondeurLecture = 0;
};

// For a formatter class of this hierarchy that adds an interface extending
// IFormatter: the operations TCustomFormateur implements, restated for it
// (the encoding's own operations are left to the class).
#define ORV_METHODES_IFORMATTER(Parent)                                                               \
  ::orv::TStream* GetFlux() override { return Parent::GetFlux(); }                                    \
  ::orv::TMethodesParametreesFormateur* GetMethodesParametrees() override {                           \
    return Parent::GetMethodesParametrees();                                                          \
  }                                                                                                   \
  const ::orv::TEncoding* GetEncodage() override { return Parent::GetEncodage(); }                    \
  void SetEncodage(const ::orv::TEncoding* AEncodage) override { Parent::SetEncodage(AEncodage); }    \
  ::orv::Ref<::orv::IContexteSerialisation> GetContexteSerialisation() override {                     \
    return Parent::GetContexteSerialisation();                                                        \
  }                                                                                                   \
  void SetContexteSerialisation(const ::orv::Ref<::orv::IContexteSerialisation>& AContexte) override { \
    Parent::SetContexteSerialisation(AContexte);                                                      \
  }                                                                                                   \
  void WriteInteger(int32_t AValeur) override { Parent::WriteInteger(AValeur); }                      \
  int32_t ReadInteger() override { return Parent::ReadInteger(); }                                    \
  void WriteCardinal(uint32_t AValeur) override { Parent::WriteCardinal(AValeur); }                   \
  uint32_t ReadCardinal() override { return Parent::ReadCardinal(); }                                 \
  void WriteClass(const ::orv::ClassInfo* AClasse) override { Parent::WriteClass(AClasse); }          \
  const ::orv::ClassInfo* ReadClass() override { return Parent::ReadClass(); }                        \
  void EcrireTableauInteger(std::span<const int32_t> AValeur) override {                              \
    Parent::EcrireTableauInteger(AValeur);                                                            \
  }                                                                                                   \
  std::vector<int32_t> LireTableauInteger() override { return Parent::LireTableauInteger(); }         \
  void EcrireTableauCardinal(std::span<const uint32_t> AValeur) override {                            \
    Parent::EcrireTableauCardinal(AValeur);                                                           \
  }                                                                                                   \
  std::vector<uint32_t> LireTableauCardinal() override { return Parent::LireTableauCardinal(); }      \
  void EcrireInterface(::orv::IInterface* AInstance, ::orv::TypeClasseFormatSerialisation AFormat)    \
      override {                                                                                      \
    Parent::EcrireInterface(AInstance, AFormat);                                                      \
  }                                                                                                   \
  ::orv::Ref<::orv::IInterface> LireInterface(::orv::TypeClasseFormatSerialisation AFormat) override { \
    return Parent::LireInterface(AFormat);                                                            \
  }                                                                                                   \
  void EcrireObjet(::orv::TObject* AObjet, ::orv::TypeClasseFormatSerialisation AFormat) override {   \
    Parent::EcrireObjet(AObjet, AFormat);                                                             \
  }                                                                                                   \
  std::unique_ptr<::orv::TObject> LireObjet(::orv::TypeClasseFormatSerialisation AFormat,             \
                                            const ::orv::ClassInfo* AClasseAttendue) override {       \
    return Parent::LireObjet(AFormat, AClasseAttendue);                                               \
  }                                                                                                   \
  void ReserverCapacite(int64_t ANombre) override { Parent::ReserverCapacite(ANombre); }

// The set's bits below its minimum (in the first byte) or above its maximum
// (in the last byte): the bits that no member can hold.
bool EnsembleHorsBornes(const uint8_t* AOctets, PTypeInfo ATypeInfo);
void EffacerHorsBornes(uint8_t* AOctets, PTypeInfo ATypeInfo);

}  // namespace orv
