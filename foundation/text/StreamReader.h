// Line-by-line reading of a text stream for the text imports: the whole
// stream is decoded on first need (its byte-order mark honoured, else the
// reader's default encoding) and cut into lines at CR LF, CR or LF.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

class TEncoding;
class TStream;

class TTextStreamReader {
public:
  // The stream stays with its owner. Without an encoding, the ANSI code page.
  explicit TTextStreamReader(TStream& AStream, const TEncoding* AEncodingSiPasBOM = nullptr);
  ~TTextStreamReader();
  TTextStreamReader(const TTextStreamReader&) = delete;
  TTextStreamReader& operator=(const TTextStreamReader&) = delete;

  // Back to the start; the stream is decoded again on the next read.
  void Rembobiner();
  // The next line; past the last one, an empty string.
  String ReadLine();
  // True once the lines are loaded and all have been read (EOF is a C macro).
  bool Eof() const;
  int32_t GetNbLignes();

private:
  void Charger();

  std::unique_ptr<std::vector<String>> FStrs;
  int32_t FCurseur = 0;
  TStream& FStream;
  const TEncoding& FDefaultEncoding;
};

}  // namespace orv
