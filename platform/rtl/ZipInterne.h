// What the zip engine's sources share (Zip.cpp, ZipFormat.cpp, ZipLecture.cpp,
// ZipEcriture.cpp, ZipExtraction.cpp): the layout's fixed sizes and
// signatures, the read error, the buffers and the name encodings. Not for
// other units: Zip.h is the engine's interface.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/rtl/Zip.h"

namespace orv::zip_interne {

inline constexpr uint32_t kMax32 = 0xFFFFFFFF;
inline constexpr uint32_t kSignatureEnteteCentrale = 0x02014B50;
inline constexpr uint32_t kSignatureFinRepertoire = 0x06054B50;
inline constexpr uint32_t kSignatureFinRepertoire64 = 0x06064B50;
inline constexpr uint32_t kSignatureLocalisateur64 = 0x07064B50;
inline constexpr int64_t kTailleEnteteLocale = 30;
inline constexpr int64_t kTailleEnteteCentrale = 46;
inline constexpr int64_t kTailleFinRepertoire = 22;
inline constexpr int64_t kTailleFinRepertoire64 = 56;
inline constexpr int64_t kTailleLocalisateur64 = 20;
inline constexpr int64_t kTampon = 1 << 20;
inline constexpr uint16_t kVersionStandard = 20;
// Deflate cannot expand data more than about 1032 times.
inline constexpr uint64_t kRapportDeflateMax = 1032;

[[noreturn]] inline void ErreurLecture() { throw EZipException(RS_ZipErreurLecture); }

inline std::unique_ptr<uint8_t[]> Tampon(int64_t ATaille) {
  return std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(std::max<int64_t>(ATaille, 1)));
}

inline std::string_view CommeTexte(std::span<const uint8_t> AO) {
  return {reinterpret_cast<const char*>(AO.data()), AO.size()};
}

// Names without the UTF-8 flag: code page 437, the format's default
// (characters it lacks become '?').
String DepuisCp437(std::span<const uint8_t> AOctets);
TBytes VersCp437(StringView AS);
// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool EstUtf8Valide(std::span<const uint8_t> AO);

}  // namespace orv::zip_interne
