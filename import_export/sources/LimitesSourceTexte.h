// What a text source accepts of a file: its size (it is decoded whole into memory) and the length
// of a line. Both are machine settings under SOFTWARE\Kerbel\Systeme (REG_DWORD), read when a
// source is made, with their defaults; and the encoding of a file without byte-order mark.
#pragma once

#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

class TEncoding;
class TStream;

inline constexpr StringView kValeurTailleMaxFichierImport = u"TailleMaxFichierImport";
inline constexpr StringView kValeurLongueurMaxLigneImport = u"LongueurMaxLigneImport";

struct TLimitesSourceTexte {
  // In bytes: 512 MB by default.
  int64_t TailleMaxFichier = int64_t{512} * 1024 * 1024;
  // In UTF-16 units: 1 M by default.
  int32_t LongueurMaxLigne = 1024 * 1024;

  // The settings, each when present and not 0.
  static TLimitesSourceTexte Lire();
};

// The encoding of a file that has no byte-order mark: UTF-8 when its bytes are valid UTF-8 (files
// made on Linux), else Windows-1252 (files made on Windows). The stream is read by blocks from its
// start and left at its start.
const TEncoding& EncodageSansMarque(TStream& AFlux);

}  // namespace orv
