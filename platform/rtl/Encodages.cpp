/*
 * Converts text between UTF-16 strings and bytes in UTF-8, UTF-16 of either byte order,
 * Windows-1252 or ASCII, and recognises byte-order marks. Each encoding is a constant entry of one
 * static table, reached through Get, so callers share references and pointers that stay valid.
 * GetBytes and GetString branch on the entry's type: the Unicode forms are converted without ICU
 * here, the two code pages through an ICU converter opened for that call. Marks are handled apart:
 * GetBytes adds none to UTF-16 or code page output, and DetecterBOM tells the caller how many
 * bytes to skip.
 */
#include "platform/rtl/Encodages.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <climits>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace orv {

namespace {

constexpr uint8_t kBomUtf8[] = {0xEF, 0xBB, 0xBF};
constexpr uint8_t kBomUtf16LE[] = {0xFF, 0xFE};
constexpr uint8_t kBomUtf16BE[] = {0xFE, 0xFF};

// ICU takes lengths as int32_t: 2147483647 passes, one more throws before the casts in GetBytes
// and GetString could wrap.
void VerifierTailleEncodage(size_t AN) {
  if (AN > static_cast<size_t>(INT32_MAX)) throw std::length_error("texte trop long");
}

struct FermerConvertisseur {
  void operator()(UConverter* AC) const { ucnv_close(AC); }
};
using Convertisseur = std::unique_ptr<UConverter, FermerConvertisseur>;

// Bytes the code page does not define are read as "?", as the code page
// conversions of the console always did.
void VersPointInterrogation(const void*, UConverterToUnicodeArgs* AArgs, const char*, int32_t,
                            UConverterCallbackReason ARaison, UErrorCode* AErr) {
  if (ARaison > UCNV_IRREGULAR) return;  // reset, close, clone
  *AErr = U_ZERO_ERROR;
  const UChar interrogation = u'?';
  ucnv_cbToUWriteUChars(AArgs, &interrogation, 1, 0, AErr);
}

// A converter for one single-byte code page, substituting "?" both ways.
// Converters are not shared between threads, so each call opens its own
// (ICU caches the tables; opening one is cheap).
Convertisseur OuvrirPageDeCodes(int ACodePage) {
  // Each step runs only if the one before succeeded, so a single test at the end covers all three;
  // on the throw the smart pointer closes whatever was opened.
  UErrorCode err = U_ZERO_ERROR;
  Convertisseur c(ucnv_open(ACodePage == 1252 ? "windows-1252" : "US-ASCII", &err));
  if (U_SUCCESS(err)) ucnv_setSubstChars(c.get(), "?", 1, &err);
  if (U_SUCCESS(err))
    ucnv_setToUCallBack(c.get(), VersPointInterrogation, nullptr, nullptr, nullptr, &err);
  if (U_FAILURE(err)) throw std::runtime_error("convertisseur de page de codes indisponible");
  return c;
}

// Surrogates are copied unit by unit, without checks. U+20AC gives 20 AC in big-endian order, AC
// 20 in little-endian.
TBytes Utf16VersOctets(StringView AText, bool AGrandBoutiste) {
  TBytes out(AText.size() * 2);
  for (size_t i = 0; i < AText.size(); ++i) {
    const uint8_t fort = uint8_t(AText[i] >> 8), faible = uint8_t(AText[i]);
    out[2 * i] = AGrandBoutiste ? fort : faible;
    out[2 * i + 1] = AGrandBoutiste ? faible : fort;
  }
  return out;
}

String OctetsVersUtf16(std::span<const uint8_t> ABytes, bool AGrandBoutiste) {
  // The halving drops an odd last byte: 5 bytes give 2 units.
  String out(ABytes.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t a = ABytes[2 * i], b = ABytes[2 * i + 1];
    out[i] = AGrandBoutiste ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
  }
  return out;
}

}  // namespace

const TEncoding& TEncoding::Get(Type AType) {
  // The enumerator's value is the index, so the rows must keep the order in which Type declares
  // them.
  static constexpr TEncoding kEncodages[] = {
      {Type::UTF8, 65001}, {Type::UTF16LE, 1200}, {Type::UTF16BE, 1201},
      {Type::Windows1252, 1252}, {Type::ASCII, 20127},
  };
  return kEncodages[static_cast<size_t>(AType)];
}

const TEncoding& TEncoding::UTF8() { return Get(Type::UTF8); }
const TEncoding& TEncoding::Unicode() { return Get(Type::UTF16LE); }
const TEncoding& TEncoding::BigEndianUnicode() { return Get(Type::UTF16BE); }
const TEncoding& TEncoding::ANSI() { return Get(Type::Windows1252); }
const TEncoding& TEncoding::ASCII() { return Get(Type::ASCII); }

const TEncoding* TEncoding::GetEncoding(int ACodePage) {
  for (Type t : {Type::UTF8, Type::UTF16LE, Type::UTF16BE, Type::Windows1252, Type::ASCII})
    if (Get(t).CodePage() == ACodePage) return &Get(t);
  // Null for a page outside the table, such as 850; the caller must test for it.
  return nullptr;
}

// Returns the length of the mark, 3 for EF BB BF. Without one it returns 0 and leaves AEncoding as
// it was, so the caller must have set its default beforehand.
int TEncoding::DetecterBOM(std::span<const uint8_t> ABytes, const TEncoding*& AEncoding) {
  // Only the types that have a mark are tried: an empty preamble would match any input.
  for (Type t : {Type::UTF8, Type::UTF16LE, Type::UTF16BE}) {
    const auto marque = Get(t).GetPreamble();
    if (ABytes.size() >= marque.size() && std::memcmp(ABytes.data(), marque.data(), marque.size()) == 0) {
      AEncoding = &Get(t);
      return static_cast<int>(marque.size());
    }
  }
  return 0;
}

std::span<const uint8_t> TEncoding::GetPreamble() const {
  switch (FType) {
    case Type::UTF8: return kBomUtf8;
    case Type::UTF16LE: return kBomUtf16LE;
    case Type::UTF16BE: return kBomUtf16BE;
    default: return {};
  }
}

TBytes TEncoding::GetBytes(StringView AText) const {
  switch (FType) {
    case Type::UTF8: {
      const std::string utf8 = UTF8Encode(AText);
      return TBytes(utf8.begin(), utf8.end());
    }
    case Type::UTF16LE:
    case Type::UTF16BE: return Utf16VersOctets(AText, FType == Type::UTF16BE);
    default: break;
  }
  if (AText.empty()) return {};
  VerifierTailleEncodage(AText.size());
  // A single-byte code page gives at most one byte per UTF-16 unit.
  TBytes out(AText.size());
  UErrorCode err = U_ZERO_ERROR;
  // The temporary converter lives until the whole call ends. A result that exactly fills the
  // buffer leaves no room for a terminator, which ICU reports as a warning, not a failure.
  const int32_t n = ucnv_fromUChars(OuvrirPageDeCodes(FCodePage).get(), reinterpret_cast<char*>(out.data()),
                                    static_cast<int32_t>(out.size()), reinterpret_cast<const UChar*>(AText.data()),
                                    static_cast<int32_t>(AText.size()), &err);
  if (U_FAILURE(err)) throw std::runtime_error("conversion vers la page de codes impossible");
  // The result can be shorter than the text: a surrogate pair is two units but becomes a single
  // "?".
  out.resize(static_cast<size_t>(n));
  return out;
}

String TEncoding::GetString(std::span<const uint8_t> ABytes) const {
  switch (FType) {
    case Type::UTF8: return UTF8ToString(std::string_view(reinterpret_cast<const char*>(ABytes.data()), ABytes.size()));
    case Type::UTF16LE:
    // A leading mark is not removed here: it comes out as the character U+FEFF unless the caller
    // skipped it.
    case Type::UTF16BE: return OctetsVersUtf16(ABytes, FType == Type::UTF16BE);
    default: break;
  }
  if (ABytes.empty()) return {};
  VerifierTailleEncodage(ABytes.size());
  // One unit per byte is enough: both pages are single-byte, and an undefined byte becomes one
  // "?".
  String out(ABytes.size(), u'\0');
  UErrorCode err = U_ZERO_ERROR;
  const int32_t n = ucnv_toUChars(OuvrirPageDeCodes(FCodePage).get(), reinterpret_cast<UChar*>(out.data()),
                                  static_cast<int32_t>(out.size()), reinterpret_cast<const char*>(ABytes.data()),
                                  static_cast<int32_t>(ABytes.size()), &err);
  if (U_FAILURE(err)) throw std::runtime_error("conversion depuis la page de codes impossible");
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace orv
