/*
 * Converts typed values to text tokens and parses them back. The write methods end in the virtual
 * EcrireTexte and the read methods start from the virtual LireTexte, so a subclass changes how
 * tokens sit in the stream by overriding these two. The base EcrireTexte adds the preamble at
 * position 0, encodes the token and writes it; the base LireTexte gives an empty string, so
 * reading back needs a subclass that overrides it. Dates go through a small cursor-based parser
 * that answers false instead of raising, and ReadDateTime turns that false into an exception.
 * TFormateurTexte keeps a running indentation, so element starts and ends must be called in pairs.
 */
#include "foundation/serialisation/FormateurTexte.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/text/Base64Ansi.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatFloat.h"

namespace orv {

namespace {

constexpr size_t kColonnes64 = 76;

// ---- ISO 8601

class TLecteurIso {
public:
  explicit TLecteurIso(StringView ATexte) : FTexte(ATexte) {}

  // The instant, in universal time or (AEnUTC false) in local time; false
  // when the text is not ISO 8601: YYYY-MM-DD, then optionally
  // THH:MM[:SS[.fff...]], then Z or an offset +HH:MM, +HHMM or +HH (a text
  // without zone is in universal time), or when the instant falls outside
  // the years 1 to 9999.
  bool Lire(TDateTime& AValeur, bool AEnUTC) {
    int annee, mois, jour, heure = 0, minute = 0, seconde = 0, milli = 0;
    if (!Nombre(4, annee) || !Car(u'-') || !Nombre(2, mois) || !Car(u'-') || !Nombre(2, jour)) return false;
    if (Car(u'T') || Car(u't') || Car(u' ')) {
      if (!Nombre(2, heure) || !Car(u':') || !Nombre(2, minute)) return false;
      if (Car(u':')) {
        if (!Nombre(2, seconde)) return false;
        if (Car(u'.') || Car(u',')) {
          int chiffres = 0;
          // Digits after the third are consumed but dropped, so the fraction is truncated, not
          // rounded: ".1239" gives 123. A short fraction is scaled up below: ".5" reads as 5, then
          // becomes 50 and 500.
          for (; FPos < FTexte.size() && EstChiffre(FTexte[FPos]); ++FPos, ++chiffres)
            if (chiffres < 3) milli = milli * 10 + (FTexte[FPos] - u'0');
          // A separator with no digit behind it, as in "12:00:00.", is refused.
          if (chiffres == 0) return false;
          for (; chiffres < 3; ++chiffres) milli *= 10;
        }
      }
    }
    int64_t decalage = 0;
    if (Car(u'Z') || Car(u'z')) {
    } else if (FPos < FTexte.size() && (FTexte[FPos] == u'+' || FTexte[FPos] == u'-')) {
      const int signe = FTexte[FPos++] == u'-' ? -1 : 1;
      int h, m = 0;
      if (!Nombre(2, h)) return false;
      if (Car(u':')) {
        if (!Nombre(2, m)) return false;
      } else if (FPos < FTexte.size()) {
        // Whatever follows the two hour digits must be two minute digits: "+01" and "+0130" pass,
        // "+01x" is refused.
        if (!Nombre(2, m)) return false;
      }
      // "+01:30" gives 5400 and "-01:30" gives -5400. The text holds universal time plus the
      // offset, hence the subtraction further down.
      decalage = signe * (h * 3600 + m * 60);
    }
    if (FPos != FTexte.size()) return false;
    TDateTime date, temps;
    // Refuses fields out of range, such as month 13, before any arithmetic; the two encoded values
    // are not used afterwards.
    if (!TryEncodeDate(annee, mois, jour, date) || !TryEncodeTime(heure, minute, seconde, milli, temps))
      return false;
    // The offset is applied on the timeline (in seconds), not by adding days:
    // before 1899-12-30 a date-time is negative and its fraction still counts
    // forward from midnight.
    try {
      // Works in whole seconds: 2024-01-01T00:30:00+01:00 less 3600 seconds is 2023-12-31 23:30:00
      // universal. The milliseconds are left out here and put back by the last EncodeDateTime,
      // which an offset in whole seconds cannot disturb.
      const int64_t secondes = DateTimeToUnix(EncodeDateTime(annee, mois, jour, heure, minute, seconde, 0), true);
      int a, m, j, h, mi, s, ms;
      DecodeDateTime(UnixToDateTime(secondes - decalage, AEnUTC), a, m, j, h, mi, s, ms);
      AValeur = EncodeDateTime(a, m, j, h, mi, s, milli);
    } catch (const EConvertError&) {
      // An offset can push a valid date out of the range of years, as with
      // 0001-01-01T00:00:00+01:00; the caller gets false, not the exception.
      return false;
    }
    return true;
  }

private:
  static bool EstChiffre(char16_t ACaractere) { return ACaractere >= u'0' && ACaractere <= u'9'; }
  // Leaves FPos alone on a mismatch, which lets Lire try several separators in turn at the same
  // place.
  bool Car(char16_t ACaractere) {
    if (FPos < FTexte.size() && FTexte[FPos] == ACaractere) {
      ++FPos;
      return true;
    }
    return false;
  }
  // Needs exactly AChiffres digits, so "7" fails where two are expected. A failure may leave FPos
  // and AValeur partly advanced; Lire therefore gives up at the first false.
  bool Nombre(int AChiffres, int& AValeur) {
    AValeur = 0;
    for (int i = 0; i < AChiffres; ++i, ++FPos) {
      if (FPos >= FTexte.size() || !EstChiffre(FTexte[FPos])) return false;
      AValeur = AValeur * 10 + (FTexte[FPos] - u'0');
    }
    return true;
  }

  StringView FTexte;
  size_t FPos = 0;
};

// Narrows to T with an EConvertError where a plain cast would wrap: for int8_t, 127 passes and 128
// raises.
template <class T>
T VerifierBornes(int64_t AValeur) {
  if (AValeur < std::numeric_limits<T>::min() || AValeur > std::numeric_limits<T>::max())
    throw EConvertError(String(RS_DebordementEntier));
  return static_cast<T>(AValeur);
}

// Chosen when the argument comes from ReadUInt64. An unsigned value has no lower bound to test:
// for uint8_t, 255 passes and 256 raises.
template <class T>
T VerifierBornes(uint64_t AValeur) {
  if (AValeur > std::numeric_limits<T>::max()) throw EConvertError(String(RS_DebordementEntier));
  return static_cast<T>(AValeur);
}

}  // namespace

bool EssayerLireDateIso8601(StringView ATexte, TDateTime& AValeur, bool AEnUTC) {
  return TLecteurIso(ATexte).Lire(AValeur, AEnUTC);
}

// ---- TCustomFormateurTexte

TCustomFormateurTexte::TCustomFormateurTexte(const TEncoding* AEncodage, TStream* AFlux, bool APossedeFlux,
                                             String APreambule)
    : TCustomFormateur(AEncodage, AFlux, APossedeFlux), FPreambule(std::move(APreambule)) {
  FFormatNombres.DecimalSeparator = u'.';
  FFormatNombres.ThousandSeparator = 0;
}

void TCustomFormateurTexte::EcrireTexte(StringView ATexte) {
  if (ATexte.empty()) return;
  String texte;
  // The test is on the stream's position, so a formatter given a stream already advanced writes no
  // preamble. The joined text lives in texte, outside this block, because ATexte becomes a view of
  // it and is still read by the encoding below.
  if (FFlux->Position() == 0) {
    texte = FPreambule;
    texte += ATexte;
    ATexte = texte;
  }
  // Both buffers are declared outside the branches because donnees points into one of them until
  // the write is done.
  std::string utf8;
  TBytes octets;
  const void* donnees;
  int64_t taille;
  if (FEncodageUtf8) {
    utf8 = UTF8Encode(ATexte);
    donnees = utf8.data();
    taille = static_cast<int64_t>(utf8.size());
  } else {
    octets = FEncodage->GetBytes(ATexte);
    donnees = octets.data();
    taille = static_cast<int64_t>(octets.size());
  }
  if (FFlux->Write(donnees, taille) != taille) ErreurEcriture();
}

String TCustomFormateurTexte::LireTexte() { return String(); }

void TCustomFormateurTexte::WriteBoolean(bool AValeur) { EcrireTexte(AValeur ? u"true" : u"false"); }

bool TCustomFormateurTexte::ReadBoolean() {
  // The comparison is exact: "True" or "1" raises.
  const String texte = LireTexte();
  if (texte == u"true") return true;
  if (texte == u"false") return false;
  throw EConvertError(Format(RS_PasUneValeurBooleenne_S, {texte}));
}

int8_t TCustomFormateurTexte::ReadShortInt() { return VerifierBornes<int8_t>(ReadInt64()); }
int16_t TCustomFormateurTexte::ReadSmallInt() { return VerifierBornes<int16_t>(ReadInt64()); }
int32_t TCustomFormateurTexte::ReadLongInt() { return VerifierBornes<int32_t>(ReadInt64()); }
uint8_t TCustomFormateurTexte::ReadByte() { return VerifierBornes<uint8_t>(ReadUInt64()); }
uint16_t TCustomFormateurTexte::ReadWord() { return VerifierBornes<uint16_t>(ReadUInt64()); }
uint32_t TCustomFormateurTexte::ReadLongWord() { return VerifierBornes<uint32_t>(ReadUInt64()); }

void TCustomFormateurTexte::WriteInt64(int64_t AValeur) { EcrireTexte(IntToStr(AValeur)); }
int64_t TCustomFormateurTexte::ReadInt64() { return StrToInt64(LireTexte()); }
void TCustomFormateurTexte::WriteUInt64(uint64_t AValeur) { EcrireTexte(UIntToStr(AValeur)); }

uint64_t TCustomFormateurTexte::ReadUInt64() {
  const String texte = LireTexte();
  uint64_t valeur = 0;
  for (char16_t c : texte) {
    const uint64_t chiffre = static_cast<uint64_t>(c - u'0');
    // The limit is tested before multiplying, since the product itself would wrap. With
    // 1844674407370955161 read so far, a next digit 5 gives the largest value and passes, while 6
    // is refused.
    if (c < u'0' || c > u'9' || valeur > (std::numeric_limits<uint64_t>::max() - chiffre) / 10)
      throw EConvertError(Format(RS_PasUneValeurEntiere_S, {texte}));
    valeur = valeur * 10 + chiffre;
  }
  // An empty token skips the loop and would otherwise come out as 0.
  if (texte.empty()) throw EConvertError(Format(RS_PasUneValeurEntiere_S, {texte}));
  return valeur;
}

void TCustomFormateurTexte::WriteDouble(double AValeur) {
  // Fifteen significant digits: 0.1 + 0.2 is written as 0.3.
  EcrireTexte(FloatToStrF(AValeur, ffGeneral, 15, 0, FFormatNombres));
}

double TCustomFormateurTexte::ReadDouble() { return StrToFloat(LireTexte(), FFormatNombres); }

void TCustomFormateurTexte::WriteDateTime(TDateTime AValeur, bool AEnUTC) {
  if (std::fabs(AValeur) <= 1e-12) return EcrireTexte(u"0");
  EcrireTexte(DateHeureIso8601(AValeur, !AEnUTC));
}

TDateTime TCustomFormateurTexte::ReadDateTime(bool AEnUTC) {
  const String texte = LireTexte();
  // "0" is the null date's token and not ISO 8601, so it is tested before the parser sees it.
  if (texte == u"0") return 0;
  TDateTime valeur;
  if (!TLecteurIso(texte).Lire(valeur, AEnUTC)) throw EConvertError(Format(RS_PasUneDateIso8601_S, {texte}));
  return valeur;
}

void TCustomFormateurTexte::WriteChar(char16_t AValeur) { EcrireTexte(StringView(&AValeur, 1)); }

char16_t TCustomFormateurTexte::ReadChar() {
  const String texte = LireTexte();
  // Counts UTF-16 units: a character held as a surrogate pair has size 2 and is refused.
  if (texte.size() != 1) throw EConvertError(Format(RS_PasLeBonNombreDeCaracteres_S, {texte}));
  return texte[0];
}

void TCustomFormateurTexte::WriteGUID(const Guid& AValeur) { EcrireTexte(AValeur.ToString()); }
Guid TCustomFormateurTexte::ReadGUID() { return Guid::Parse(LireTexte()); }

void TCustomFormateurTexte::WriteBytes(std::span<const uint8_t> AValeur) { EcrireTexte(EncoderBase64(AValeur, kColonnes64)); }
TBytes TCustomFormateurTexte::ReadBytes() {
  TBytes octets;
  if (!DecoderBase64(LireTexte(), octets)) throw EConvertError(String(RS_Base64Incorrect));
  return octets;
}

void TCustomFormateurTexte::WriteBuffer(const void* AAdresse, int64_t ANombre) {
  // A negative count cast to size_t would become an enormous length.
  if (ANombre < 0) ErreurEcriture();
  WriteBytes(std::span(static_cast<const uint8_t*>(AAdresse), static_cast<size_t>(ANombre)));
}

void TCustomFormateurTexte::ReadBuffer(void* AAdresse, int64_t ANombre) {
  const TBytes octets = ReadBytes();
  // The decoded size must equal ANombre exactly; the test comes before the copy so that the
  // caller's buffer is neither overrun nor half filled.
  if (static_cast<int64_t>(octets.size()) != ANombre) ErreurLecture();
  if (!octets.empty()) std::memcpy(AAdresse, octets.data(), octets.size());
}

// ---- TFormateurTexte

TFormateurTexte::TFormateurTexte(const TEncoding* AEncodage, TStream* AFlux, bool APossedeFlux, String APreambule,
                                 String AIndentation)
    : TCustomFormateurTexte(AEncodage, AFlux, APossedeFlux, std::move(APreambule)),
      FIndentation(std::move(AIndentation)) {}

// The line is never empty because of its CR LF, so an empty token still produces a line. The
// preamble, added by the inherited method, lands before the indentation.
void TFormateurTexte::EcrireTexte(StringView ATexte) {
  String ligne = FIndentationCourante;
  ligne += ATexte;
  ligne += u"\r\n";
  TCustomFormateurTexte::EcrireTexte(ligne);
}

void TFormateurTexte::DebutEcritureElement(StringView ANom) {
  EcrireTexte(ANom);
  FIndentationCourante += FIndentation;
}

void TFormateurTexte::DebutLectureElement(StringView) { FIndentationCourante += FIndentation; }
void TFormateurTexte::FinEcritureElement() { Desindenter(); }
void TFormateurTexte::FinLectureElement() { Desindenter(); }

void TFormateurTexte::Desindenter() {
  // The smaller of the two lengths is removed, so one closing too many stops at an empty
  // indentation instead of wrapping the size.
  FIndentationCourante.resize(FIndentationCourante.size() - std::min(FIndentation.size(), FIndentationCourante.size()));
}

}  // namespace orv
