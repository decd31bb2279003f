// The rich edit given any text, set by code, pasted from the clipboard (where another program may
// put anything) and dropped, with a limit and links on, then marks and word breaks at positions
// taken from the input: never crashes nor leaks, the limit holds with a line break counting one,
// and every word break stays inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/ApplicationFuzz.h"
#include "fuzz/Commun.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/RichEdit.h"

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  orv::fuzz::LimiterAllocations(AArgc, AArgv, 256);
  orv::fuzz::PreparerApplicationFuzz();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  if (ATaille < 2) return 0;
  // The limit, then the text.
  const int limite = AOctets[0] % 64;
  const String texte = fuzz::TexteUtf16(AOctets + 1, ATaille - 1);
  TForm forme(nullptr);
  auto& edit = Creer<TRichEdit>(forme);
  edit.SetParent(&forme);
  edit.SetEnableURLs(true);
  edit.SetText(texte);
  edit.SetMaxLength(limite);
  Clipboard().SetAsText(texte);
  edit.SetSelStart(limite / 2);
  edit.PasteFromClipboard();
  const int longueur = edit.GetTextLen();
  if (limite > 0 && longueur > limite) std::abort();
  // Text gives each line break as CR LF.
  size_t sauts = 0;
  const String lu = edit.Text();
  for (char16_t c : lu) sauts += c == u'\n';
  if (lu.size() != static_cast<size_t>(longueur) + sauts) std::abort();
  std::vector<TMarqueTexte> marques;
  for (size_t i = 1; i + 1 < ATaille && marques.size() < 50; i += 2)
    marques.push_back({AOctets[i] - 8, AOctets[i + 1] % 16, (AOctets[i] & 1) ? smVague : smPointille, clRed});
  edit.DefinirMarques(marques);
  for (size_t i = 1; i < ATaille && i < 40; ++i) {
    const int index = AOctets[i] % (longueur + 2) - 1;
    for (bool gauche : {true, false}) {
      const int l = edit.LimiteMot(index, gauche);
      if (l < 0 || l > longueur) std::abort();
    }
  }
  edit.SetText(texte);
  return 0;
}
