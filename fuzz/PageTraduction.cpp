// A help page of the interface-text module (a data file beside the program, which anyone may
// replace): any text is read as a page or refused, never crashes, and a page read keeps its type,
// width and buttons within what a box can be built from.
#include <cstddef>
#include <cstdint>

#include "fuzz/Commun.h"
#include "ui/dialogs/KBTraductionEditeur.h"

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  orv::fuzz::LimiterAllocations(AArgc, AArgv, 256);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser();
  const std::optional<TypePageTraduction> page = LirePageTraduction(UTF8ToString(fuzz::Texte(AOctets, ATaille)));
  if (!page) return 0;
  ORV_FUZZ_VERIFIER(page->Largeur >= 1 && page->Largeur <= kLargeurMaxPageTraduction);
  for (int b = kNombreBoutonsDialogue; b < 32; ++b)
    ORV_FUZZ_VERIFIER(!page->Boutons.Contient(static_cast<TKBBDBouton>(b)));
  return 0;
}
