// A remembered window placement as the user's hive file may hold it (the file can be edited by
// hand or damaged): any text is read as a placement or refused, never crashes, and a placement
// read is written back by the same format to the same text's values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/Commun.h"
#include "platform/rtl/Format.h"
#include "ui/forms/RegistreFiches.h"

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  orv::fuzz::LimiterAllocations(AArgc, AArgv, 256);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  // The registry hands at most 16383 characters over.
  if (ATaille > 2 * 16383) return 0;
  const String texte = fuzz::TexteUtf16(AOctets, ATaille);
  TRect rect;
  bool maximisee = false;
  if (!DecoderPlacementFenetre(texte, rect, maximisee)) return 0;
  const String ecrit = Format(u"%d;%d;%d;%d;%d", {maximisee ? 1 : 0, rect.Top, rect.Left, rect.Bottom, rect.Right});
  TRect relu;
  bool remaximisee = false;
  if (!DecoderPlacementFenetre(ecrit, relu, remaximisee) || relu != rect || remaximisee != maximisee) std::abort();
  return 0;
}
