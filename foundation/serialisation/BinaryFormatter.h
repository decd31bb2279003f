// The binary formatter: the encoding of everything that crosses a process
// boundary or reaches a file (remote calls and their answers, serialised
// exceptions and results, controller frames, base files). Little-endian,
// fixed widths, strings and byte arrays as an Int32 count then the bytes
// (strings in UTF-8), GUIDs in the Microsoft layout, objects as their
// upper-cased class name then their content, nil as the name "NIL". Nothing
// is tagged: the reader calls exactly the operations the writer called.
//
//   TBytesStream flux;
//   auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
//   IBinaryFormatter& f = *formateur;     // IFormatter's operations included
//   f.WriteLongInt(-2);                   // FE FF FF FF
//
// Hold it as IBinaryFormatter (or IFormatter through Interroger): the class
// carries IFormatter twice, once through each interface.
#pragma once

#include <string>

#include "foundation/serialisation/Formateur.h"

namespace orv {

class IBinaryFormatter : public IFormatter {
public:
  static constexpr Guid IID = Guid::Litteral("{8108BB82-8C3D-43F2-9B13-B5E18CE1B96A}");
  // The whole of AFlux (from its beginning) as a UInt32 count then its bytes.
  virtual void EcrireFlux(TStream& AFlux) = 0;
  // Copies what EcrireFlux wrote into AFlux, at its position.
  virtual void LireFlux(TStream& AFlux) = 0;
  // Whether the next bytes encode AOctets (Int32 count then the bytes): then
  // they are consumed; otherwise the position is left where it was.
  virtual bool TesterOctets(std::span<const uint8_t> AOctets) = 0;
  virtual bool TesterChaine(StringView AChaine) = 0;
  virtual bool TesterEntier(int32_t AValeur) = 0;
};

class TBinaryFormatter : public TCustomFormateur, public IBinaryFormatter {
  ORV_CLASSE(TBinaryFormatter, TCustomFormateur, IBinaryFormatter)
public:
  using TCustomFormateur::TCustomFormateur;

  // Enumerations as their Int32 ordinal and sets as their packed bytes
  // (unless ofParNom), dynamic arrays as an Int32 count then each item.
  void Write(const void* AValeur, TypeOptionsFormateur AOptions, PTypeInfo ATypeInfo) override;
  void Read(void* AValeur, TypeOptionsFormateur AOptions, PTypeInfo ATypeInfo) override;

  void WriteBoolean(bool AValeur) override { EcrireValeur<uint8_t>(AValeur ? 1 : 0); }
  // Any byte but 0 reads as true.
  bool ReadBoolean() override { return LireValeur<uint8_t>() != 0; }
  void WriteShortInt(int8_t AValeur) override { EcrireValeur(AValeur); }
  int8_t ReadShortInt() override { return LireValeur<int8_t>(); }
  void WriteSmallInt(int16_t AValeur) override { EcrireValeur(AValeur); }
  int16_t ReadSmallInt() override { return LireValeur<int16_t>(); }
  void WriteLongInt(int32_t AValeur) override { EcrireValeur(AValeur); }
  int32_t ReadLongInt() override { return LireValeur<int32_t>(); }
  void WriteInt64(int64_t AValeur) override { EcrireValeur(AValeur); }
  int64_t ReadInt64() override { return LireValeur<int64_t>(); }
  void WriteByte(uint8_t AValeur) override { EcrireValeur(AValeur); }
  uint8_t ReadByte() override { return LireValeur<uint8_t>(); }
  void WriteWord(uint16_t AValeur) override { EcrireValeur(AValeur); }
  uint16_t ReadWord() override { return LireValeur<uint16_t>(); }
  void WriteLongWord(uint32_t AValeur) override { EcrireValeur(AValeur); }
  uint32_t ReadLongWord() override { return LireValeur<uint32_t>(); }
  void WriteUInt64(uint64_t AValeur) override { EcrireValeur(AValeur); }
  uint64_t ReadUInt64() override { return LireValeur<uint64_t>(); }
  void WriteSingle(float AValeur) override { EcrireValeur(AValeur); }
  float ReadSingle() override { return LireValeur<float>(); }
  void WriteDouble(double AValeur) override { EcrireValeur(AValeur); }
  double ReadDouble() override { return LireValeur<double>(); }
  // The universal-time flag is not stored.
  void WriteDateTime(TDateTime AValeur, bool) override { EcrireValeur(AValeur); }
  TDateTime ReadDateTime(bool) override { return LireValeur<double>(); }
  void WriteChar(char16_t AValeur) override { EcrireValeur(AValeur); }
  char16_t ReadChar() override { return LireValeur<char16_t>(); }
  void WriteString(StringView AValeur) override;
  String ReadString() override;
  void WriteGUID(const Guid& AValeur) override;
  Guid ReadGUID() override;
  void WriteBytes(std::span<const uint8_t> AValeur) override;
  TBytes ReadBytes() override;
  void WriteBuffer(const void* AAdresse, int64_t ANombre) override { Ecrire(AAdresse, ANombre); }
  void ReadBuffer(void* AAdresse, int64_t ANombre) override { Lire(AAdresse, ANombre); }
  // Element markers are not encoded.
  void DebutEcritureElement(StringView) override {}
  void DebutLectureElement(StringView) override {}
  void FinEcritureElement() override {}
  void FinLectureElement() override {}

  void EcrireFlux(TStream& AFlux) override;
  void LireFlux(TStream& AFlux) override;
  bool TesterOctets(std::span<const uint8_t> AOctets) override;
  bool TesterChaine(StringView AChaine) override;
  bool TesterEntier(int32_t AValeur) override;

  // The operations of the base, restated for the IFormatter that comes with
  // IBinaryFormatter.
  ORV_METHODES_IFORMATTER(TCustomFormateur)

private:
  // One write or read of exactly ANombre bytes; straight into the memory
  // stream's inline operations when the stream is one.
  void Ecrire(const void* AAdresse, int64_t ANombre) {
    if ((FMemoire ? FMemoire->Write(AAdresse, ANombre) : FFlux->Write(AAdresse, ANombre)) != ANombre)
      ErreurEcriture();
  }
  void Lire(void* AAdresse, int64_t ANombre) {
    if ((FMemoire ? FMemoire->Read(AAdresse, ANombre) : FFlux->Read(AAdresse, ANombre)) != ANombre)
      ErreurLecture();
  }
  template <class T>
  void EcrireValeur(T AValeur) {
    Ecrire(&AValeur, sizeof AValeur);
  }
  template <class T>
  T LireValeur() {
    T valeur;
    Lire(&valeur, sizeof valeur);
    return valeur;
  }
  void EcrireTableauDynamique(const void* AValeur, TypeOptionsFormateur AOptions, PTypeInfo ATypeInfo);
  void LireTableauDynamique(void* AValeur, TypeOptionsFormateur AOptions, PTypeInfo ATypeInfo);
  // The string's bytes in the formatter's encoding.
  std::string OctetsChaine(StringView AChaine);

  std::string FTampon;
};

}  // namespace orv
