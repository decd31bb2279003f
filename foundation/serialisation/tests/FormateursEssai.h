// Test helpers of the formatters: the binary form of a string, and formatters
// over a memory stream for writing then reading back. Byte fixtures written as
// hexadecimal text come from test::Hex (tests/support/Fichiers.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/FormateurTexte.h"
#include "tests/support/Fichiers.h"

namespace orv {

// The binary form of a string: Int32 byte count, then its UTF-8 bytes.
inline TBytes OctetsChaine(std::string_view AUtf8) {
  const auto n = static_cast<uint32_t>(AUtf8.size());
  TBytes octets{static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                static_cast<uint8_t>(n >> 24)};
  octets.insert(octets.end(), AUtf8.begin(), AUtf8.end());
  return octets;
}

struct Binaire {
  explicit Binaire(const TBytes& AOctets = {}) : flux(AOctets) {}
  IBinaryFormatter& f() { return *formateur; }
  TBytes Octets() { return flux.Bytes(); }
  // Back to the start, to read what was written.
  IBinaryFormatter& Rembobiner() {
    flux.SetPosition(0);
    return *formateur;
  }

  TBytesStream flux;
  std::unique_ptr<TBinaryFormatter> formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
};

// The line form of traces (two spaces of indentation per element level).
struct Texte {
  IFormatter& f() { return *formateur; }
  std::string Lignes() { return std::string(reinterpret_cast<const char*>(flux.Memory()), flux.Size()); }

  TBytesStream flux;
  std::unique_ptr<TFormateurTexte> formateur =
      CreerPossede<TFormateurTexte>(&TEncoding::UTF8(), &flux, false, String(), String(u"  "));
};

}  // namespace orv
