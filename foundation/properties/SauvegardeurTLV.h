// The byte-stream saver of property trees, in which the lists keep their
// column layouts: a block is the magic "TLVtlv", the Int32 count of the names
// of one level, then one tag-length-value record per name in the tree's
// order; a nested tree is written in place as a complete block of its own.
// Reading is tolerant, so that an older program opens a newer file: a value
// whose length does not fit its kind is skipped, and a value of an unknown
// kind is skipped and counted. Every length read is checked against what the
// stream still holds before anything is allocated.
#pragma once

#include <cstdint>

#include "foundation/properties/Proprietes.h"
#include "platform/rtl/Stream.h"

namespace orv {

ORV_EXCEPTION(EExceptionSauvegardeurTLV, EExceptionSauvegardeur);

class TSauvegardeurTLV : public TSauvegardeur {
  ORV_CLASSE(TSauvegardeurTLV, TSauvegardeur)
public:
  // Nested blocks deeper than this are refused as a damaged stream.
  static constexpr int32_t ProfondeurMax = 256;

  // The stream is positioned where the block begins or is to be written; the
  // saver does not own it.
  explicit TSauvegardeurTLV(TStream& AStream) : FSTream(&AStream) {}

  // Empties AProps, reads one block from the current position and returns the
  // number of records of unknown kind, nested blocks included. A stream that
  // ends inside the block raises the stream's read error; what was read
  // before an error stays in AProps.
  int32_t Lire(TProprietes& AProps) override;
  // Writes the block of AProps at the current position; nothing when nil.
  void Ecrire(const TProprietes* AProps) override;
  void Rewind() override;

  static void EcrireTLV(const TProprietes* AProps, TStream& AStream);
  static int32_t LireTLV(TProprietes& AProps, TStream& AStream);

private:
  int32_t LireBloc(TProprietes& AProps, int32_t AProfondeur);

  TStream* FSTream;
};

}  // namespace orv
