// Numeric helpers shared by the durations, the list cells and the archive and
// settings code: rounding of doubles to integers with a small tolerance, the
// CRC-16 and CRC-32 checksums, and the member count of a set stored as bytes.
#pragma once

#include <cstdint>

#include "foundation/object/ClasseFinalisable.h"
#include "platform/rtl/String.h"

namespace orv {

// The rounding modes of the floating-point unit, in their usual order.
enum TRoundingMode : uint8_t { rmNearest, rmDown, rmUp, rmTruncate };

class TMethodesMathematique : public TClasseNonInstanciable {
public:
  // Values beyond +-2147483647 give +-2147483647 (never -2147483648);
  // otherwise ArrondirDouble.
  static int32_t DoubleEnEntier(double AValeur, TRoundingMode AMode);

  // CRC-16/ARC (reflected 0xA001, initial 0, no final inversion).
  static uint16_t Crc16(const void* ABuffer, uint32_t ATaille);
  // zlib's CRC-32 continued from ACrcInitial (0 starts a new checksum).
  static uint32_t Crc32(const void* ABuffer, int32_t ATaille, uint32_t ACrcInitial);
  static uint32_t Crc32(const TBytes& ADonnees, uint32_t ACrcInitial);
  // The checksum of texts kept from earlier versions: the complement of the
  // CRC-32 continued from 0xFFFFFFFF over the UTF-16LE bytes of the text.
  static uint32_t Crc32_Old(StringView AChaine);

  // Number of bits set in ATaille bytes from AEnsemble.
  static int32_t CompterElements(const void* AEnsemble, int32_t ATaille);

  // Rounding in the given mode, nearest breaking ties to even. A value that is
  // not a number or does not fit in 64 bits gives INT64_MIN, the processor's
  // "indefinite integer".
  static int64_t ArrondirAvecMode(double AValeur, TRoundingMode AMode);
  // The same after moving the value by 1e-12 so that a value missing an
  // integer by less than that counts as the integer.
  static int64_t ArrondirAvecTolerance(double AValeur, TRoundingMode AMode);
  // Nearest rounds halves up (floor(x + 0.5 + 1e-12), also below zero); down
  // is floor(x + 1e-12), up ceil(x - 1e-12), toward zero trunc(x +- 1e-12).
  static int64_t ArrondirDouble(double AValeur, TRoundingMode AMode);
};

}  // namespace orv
