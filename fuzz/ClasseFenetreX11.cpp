// The WM_CLASS value of another program's window: whatever the bytes, reading its class never
// crashes nor leaks, and gives a text without NUL no longer than the value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/ApplicationFuzz.h"
#include "fuzz/Commun.h"
#include "platform/vcl/FenetresEtrangeres.h"

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  orv::fuzz::LimiterAllocations(AArgc, AArgv, 256);
  orv::fuzz::PreparerApplicationFuzz();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  const String classe = ClasseDeWmClass(std::span<const uint8_t>(AOctets, ATaille));
  if (classe.size() > ATaille || classe.find(u'\0') != String::npos) std::abort();
  return 0;
}
