// The mask edit given any mask and any text, set by code and pasted from the clipboard (where
// another program may put anything): never crashes nor leaks, and the field keeps one character a
// mask position whatever was set or pasted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/ApplicationFuzz.h"
#include "fuzz/Commun.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Mask.h"

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  orv::fuzz::LimiterAllocations(AArgc, AArgv, 256);
  orv::fuzz::PreparerApplicationFuzz();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  // The mask, then after a zero byte the text.
  size_t coupure = 0;
  while (coupure < ATaille && AOctets[coupure] != 0) ++coupure;
  const String masque = fuzz::TexteUtf16(AOctets, coupure);
  const String texte = coupure < ATaille ? fuzz::TexteUtf16(AOctets + coupure + 1, ATaille - coupure - 1) : String();
  if (masque.size() > 200) return 0;
  TForm forme(nullptr);
  auto& edit = Creer<TMaskEdit>(forme);
  edit.SetParent(&forme);
  edit.SetEditMask(masque);
  edit.SetText(texte);
  const size_t taille = edit.EditText().size();
  Clipboard().SetAsText(texte);
  edit.SetSelStart(0);
  edit.PasteFromClipboard();
  if (edit.IsMasked() && edit.EditText().size() != taille) std::abort();
  edit.SetEditText(texte);
  if (edit.IsMasked() && edit.EditText().size() != taille) std::abort();
  (void)edit.Text();
  return 0;
}
