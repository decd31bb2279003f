/*
 * Decodes a whole stream into a vector of lines and hands them out through a cursor. Charger does
 * this once, on the first read, skip or count, and Rembobiner drops the vector so that the next
 * such call decodes again. Eof and LigneChargee do not load anything themselves.
 */
#include "foundation/text/StreamReader.h"

#include "foundation/text/FluxTexte.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Stream.h"

namespace orv {

TTextStreamReader::TTextStreamReader(TStream& AStream, const TEncoding* AEncodingSiPasBOM)
    : FStream(AStream), FDefaultEncoding(AEncodingSiPasBOM ? *AEncodingSiPasBOM : TEncoding::ANSI()) {
  Rembobiner();
}

TTextStreamReader::~TTextStreamReader() = default;

void TTextStreamReader::Rembobiner() {
  FStream.SetPosition(0);
  FStrs.reset();
  FCurseur = 0;
}

void TTextStreamReader::Charger() {
  if (FStrs) return;
  String texte;
  LireContenuTexte(FStream, texte, FDefaultEncoding);
  auto lignes = std::make_unique<std::vector<String>>();
  size_t debut = 0;
  for (size_t i = 0; i < texte.size(); ++i) {
    const char16_t c = texte[i];
    if (c != u'\r' && c != u'\n') continue;
    lignes->emplace_back(texte, debut, i - debut);
    // CR LF is one break: "a\r\n\r\nb" gives "a", an empty line and "b". Without this skip each
    // pair would add an empty line.
    if (c == u'\r' && i + 1 < texte.size() && texte[i + 1] == u'\n') ++i;
    debut = i + 1;
  }
  // A line break at the very end adds no empty line.
  if (debut < texte.size()) lignes->emplace_back(texte, debut);
  FStrs = std::move(lignes);
}

String TTextStreamReader::ReadLine() {
  Charger();
  if (FCurseur >= static_cast<int32_t>(FStrs->size())) return {};
  return (*FStrs)[static_cast<size_t>(FCurseur++)];
}

const String* TTextStreamReader::LigneChargee(int32_t AIndex) const {
  if (!FStrs || AIndex < 0 || AIndex >= static_cast<int32_t>(FStrs->size())) return nullptr;
  return &(*FStrs)[static_cast<size_t>(AIndex)];
}

void TTextStreamReader::SauterLigne() {
  Charger();
  if (FCurseur < static_cast<int32_t>(FStrs->size())) ++FCurseur;
}

// False until something has loaded the lines, even for an empty stream; GetNbLignes loads them
// without moving the cursor.
bool TTextStreamReader::Eof() const {
  return FStrs && FCurseur >= static_cast<int32_t>(FStrs->size());
}

int32_t TTextStreamReader::GetNbLignes() {
  Charger();
  return static_cast<int32_t>(FStrs->size());
}

}  // namespace orv
