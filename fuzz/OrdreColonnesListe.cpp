// Fuzz target of a list's column order: the order and visibility a saved layout gives (read from
// the user's files, possibly damaged), then the user's moves, shows, hides and removals. Whatever
// the numbers (absent, repeated, negative, far too large), the grid's tables stay consistent after
// each step: every displayed column is in the user's order and in the same relative order, the
// column count is the number displayed, the columns are numbered 1..n in creation order. Input:
// the number of columns (1 to 8), the number of saved entries, that many (number, shown) byte
// pairs, then operations of three bytes. The program starts Qt offscreen, as the drawing tests do.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz/ApplicationFuzz.h"
#include "lists/grid/KerbelListe.h"

namespace {

void VerifierTables(const orv::TKerbelListe& AListe) {
  int32_t precedente = -1;
  for (const orv::TAbstractInfoColonne* colonne : AListe.ColonnesAffichees()) {
    const int32_t position = AListe.ColonnesOrdonnees().IndexOf(colonne);
    if (position <= precedente) std::abort();
    precedente = position;
  }
  if (AListe.ColCount() != AListe.ColonnesAffichees().Count()) std::abort();
  for (int32_t i = 0; i < AListe.ColonnesOrdreCreation().Count(); ++i)
    if (AListe.ColonnesOrdreCreation()[static_cast<size_t>(i)]->Numero != i + 1) std::abort();
}

// A column without anything to measure: its width is the one it was made with.
class ColonneFuzz : public orv::TInfoColonne {
public:
  using orv::TInfoColonne::TInfoColonne;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orv::fuzz::PreparerApplicationFuzz();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  size_t p = 0;
  auto octet = [&]() -> uint8_t { return p < ASize ? AData[p++] : 0; };
  std::unique_ptr<orv::TKerbelListe> liste(orv::CreerListe<orv::TKerbelListe>(nullptr, nullptr));
  const int32_t nombre = octet() % 8 + 1;
  for (int32_t i = 0; i < nombre; ++i)
    liste->AjouterColonne(orv::CreerColonne<ColonneFuzz>(orv::String(1, static_cast<char16_t>(u'A' + i)), 40));
  const size_t entrees = octet() % 16;
  std::vector<int32_t> numeros;
  std::vector<bool> visibles;
  for (size_t i = 0; i < entrees; ++i) {
    numeros.push_back(static_cast<int8_t>(octet()));
    visibles.push_back(octet() & 1);
  }
  if (octet() & 1) visibles.push_back(true);  // arrays of different lengths now and then
  liste->RestaurerOrdreColonnes(numeros, visibles);
  VerifierTables(*liste);
  while (p < ASize) {
    const uint8_t operation = octet();
    const int32_t a = static_cast<int8_t>(octet());
    const int32_t b = static_cast<int8_t>(octet());
    switch (operation % 5) {
      case 0: liste->SetColonneVisibleNumero(a, b & 1); break;
      case 1: liste->DeplacerColonneNumero(a, b); break;
      case 2: liste->ColonneDeplacee(a, b); break;
      case 3: liste->SupprimerColonne(a); break;
      case 4: liste->AppliquerColonnes(); break;
    }
    VerifierTables(*liste);
  }
  liste->Terminer();
  return 0;
}
