// Text formatters: the typed operations of the formatters as text tokens.
// TCustomFormateurTexte turns every value into a token and back (numbers in
// decimal with "." whatever the user's settings, dates in ISO 8601, GUIDs in
// braces, bytes in Base64 lines of 76 characters); its subclasses place the
// tokens in the stream. TFormateurTexte writes one token per line, indented
// by the depth of the elements: the form in which objects are shown in
// traces and inspection windows. It only writes.
#pragma once

#include "foundation/serialisation/Formateur.h"
#include "platform/rtl/FormatSettings.h"

namespace orv {

// Reads an ISO 8601 (XML Schema) date as the text formatters write it: YYYY-MM-DD, optionally
// THH:MM[:SS[.fff]], then Z or an offset (no zone is universal time); the instant in universal
// or (AEnUTC false) local time. False for any other text, never raises.
bool EssayerLireDateIso8601(StringView ATexte, TDateTime& AValeur, bool AEnUTC);

class TCustomFormateurTexte : public TCustomFormateur {
  ORV_CLASSE(TCustomFormateurTexte, TCustomFormateur)
public:
  // APreambule is written before the first token when writing starts at the
  // beginning of the stream (a file's header line).
  TCustomFormateurTexte(const TEncoding* AEncodage, TStream* AFlux, bool APossedeFlux, String APreambule);

  // Puts a token into the stream; an empty token writes nothing.
  virtual void EcrireTexte(StringView ATexte);
  // The next token; always empty here (no reader of tokens).
  virtual String LireTexte();

  void WriteBoolean(bool AValeur) override;
  bool ReadBoolean() override;
  void WriteShortInt(int8_t AValeur) override { WriteInt64(AValeur); }
  int8_t ReadShortInt() override;
  void WriteSmallInt(int16_t AValeur) override { WriteInt64(AValeur); }
  int16_t ReadSmallInt() override;
  void WriteLongInt(int32_t AValeur) override { WriteInt64(AValeur); }
  int32_t ReadLongInt() override;
  void WriteInt64(int64_t AValeur) override;
  int64_t ReadInt64() override;
  void WriteByte(uint8_t AValeur) override { WriteUInt64(AValeur); }
  uint8_t ReadByte() override;
  void WriteWord(uint16_t AValeur) override { WriteUInt64(AValeur); }
  uint16_t ReadWord() override;
  void WriteLongWord(uint32_t AValeur) override { WriteUInt64(AValeur); }
  uint32_t ReadLongWord() override;
  void WriteUInt64(uint64_t AValeur) override;
  uint64_t ReadUInt64() override;
  void WriteSingle(float AValeur) override { WriteDouble(AValeur); }
  float ReadSingle() override { return static_cast<float>(ReadDouble()); }
  void WriteDouble(double AValeur) override;
  double ReadDouble() override;
  // "0" for the null date; otherwise ISO 8601 to the millisecond, with "Z"
  // for a universal time and the local offset ("+01:00") for a local one.
  void WriteDateTime(TDateTime AValeur, bool AEnUTC) override;
  TDateTime ReadDateTime(bool AEnUTC) override;
  void WriteChar(char16_t AValeur) override;
  char16_t ReadChar() override;
  void WriteString(StringView AValeur) override { EcrireTexte(AValeur); }
  String ReadString() override { return LireTexte(); }
  void WriteGUID(const Guid& AValeur) override;
  Guid ReadGUID() override;
  void WriteBytes(std::span<const uint8_t> AValeur) override;
  TBytes ReadBytes() override;
  void WriteBuffer(const void* AAdresse, int64_t ANombre) override;
  void ReadBuffer(void* AAdresse, int64_t ANombre) override;

protected:
  // Floating-point values: "." as decimal separator, nothing else.
  TFormatSettings FFormatNombres;
  String FPreambule;
};

class TFormateurTexte : public TCustomFormateurTexte {
  ORV_CLASSE(TFormateurTexte, TCustomFormateurTexte)
public:
  // AIndentation: the step added by each element (two spaces in practice).
  TFormateurTexte(const TEncoding* AEncodage, TStream* AFlux, bool APossedeFlux, String APreambule,
                  String AIndentation);

  // The token on a line of its own: indentation, token, CR LF.
  void EcrireTexte(StringView ATexte) override;
  // An element: its name as a line, then one step deeper.
  void DebutEcritureElement(StringView ANom) override;
  void DebutLectureElement(StringView ANom) override;
  void FinEcritureElement() override;
  void FinLectureElement() override;

private:
  void Desindenter();

  String FIndentation;
  String FIndentationCourante;
};

}  // namespace orv
