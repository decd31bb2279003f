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
  // Back to the first line of the text already decoded (a stream that does not change).
  void RevenirAuDebut() { FCurseur = 0; }
  // The next line; past the last one, an empty string.
  String ReadLine();
  // True once the lines are loaded and all have been read (EOF is a C macro).
  bool Eof() const;
  int32_t GetNbLignes();
  // The number of lines read so far (the next line's index).
  int32_t NumeroLigneCourante() const { return FCurseur; }
  // A line of the loaded text by its index, without moving; nil outside the lines or before
  // the text is loaded.
  const String* LigneChargee(int32_t AIndex) const;
  // Moves past the next line without copying it.
  void SauterLigne();

private:
  void Charger();

  std::unique_ptr<std::vector<String>> FStrs;
  int32_t FCurseur = 0;
  TStream& FStream;
  const TEncoding& FDefaultEncoding;
};

}  // namespace orv
