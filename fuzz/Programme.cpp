// The entry points libFuzzer calls, handed to the target the program was started as.
#include "fuzz/Programme.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Set once in LLVMFuzzerInitialize, which exits when no target matches, so the per-input entry
// point uses it without a null test.
const orv::fuzz::TCibleFuzz* Cible = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  using orv::fuzz::CiblesDuProgramme;
  std::string_view nom = (*AArgv)[0];
  // "out/fuzz_Abc" becomes "fuzz_Abc", then "Abc"; a name without the prefix is compared as it
  // stands.
  if (const size_t barre = nom.rfind('/'); barre != std::string_view::npos) nom.remove_prefix(barre + 1);
  if (nom.starts_with("fuzz_")) nom.remove_prefix(5);
  // The entry with a null Nom stops the loop; with duplicate names the last one wins.
  for (const orv::fuzz::TCibleFuzz* cible = CiblesDuProgramme; cible->Nom; ++cible) {
    if (nom == cible->Nom) Cible = cible;
  }
  if (!Cible) {
    std::fprintf(stderr, "%s: start this program as fuzz_<target>, one of:", (*AArgv)[0]);
    for (const orv::fuzz::TCibleFuzz* cible = CiblesDuProgramme; cible->Nom; ++cible) {
      std::fprintf(stderr, " %s", cible->Nom);
    }
    std::fprintf(stderr, "\n");
    std::exit(2);
  }
  // Initialiser may be null in the table, and start-up then returns 0.
  return Cible->Initialiser ? Cible->Initialiser(AArgc, AArgv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  return Cible->Tester(AOctets, ATaille);
}
