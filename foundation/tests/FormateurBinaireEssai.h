// Test helper: a binary formatter over a byte stream of its own, to write
// objects and read them back or compare their bytes with a fixture.
#pragma once

#include <memory>

#include "foundation/serialisation/BinaryFormatter.h"

namespace orv {

struct TFormateurBinaireEssai {
  IBinaryFormatter& f() { return *formateur; }
  TBytes Octets() { return flux.Bytes(); }
  // Back to the start, to read what was written.
  IBinaryFormatter& Relire() {
    flux.SetPosition(0);
    return *formateur;
  }
  // A stream holding exactly these bytes, to read them.
  void Charger(const TBytes& AOctets) {
    flux.Clear();
    flux.WriteBuffer(AOctets.data(), static_cast<int64_t>(AOctets.size()));
    flux.SetPosition(0);
  }

  TBytesStream flux;
  std::unique_ptr<TBinaryFormatter> formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
};

// The binary form of a string: Int32 byte count, then its UTF-8 bytes.
inline TBytes OctetsChaine(std::string_view AUtf8) {
  const auto n = static_cast<uint32_t>(AUtf8.size());
  TBytes octets{static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                static_cast<uint8_t>(n >> 24)};
  octets.insert(octets.end(), AUtf8.begin(), AUtf8.end());
  return octets;
}

}  // namespace orv
