// The "text/uri-list" of files dropped from the desktop: whatever the bytes, reading never crashes
// nor leaks, keeps at most the bounded number of names, each shorter than the bounded length and
// an absolute local path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/ApplicationFuzz.h"
#include "fuzz/Commun.h"
#include "platform/vcl/ServicesApplication.h"

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  orv::fuzz::LimiterAllocations(AArgc, AArgv, 256);
  orv::fuzz::PreparerApplicationFuzz();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  const auto fichiers = FichiersDeListeUri(std::span<const uint8_t>(AOctets, ATaille));
  if (fichiers.size() > kMaxFichiersDeposes) std::abort();
  for (const String& f : fichiers)
    if (f.empty() || f.size() >= kMaxLongueurNomDepose || f[0] != u'/') std::abort();
  return 0;
}
