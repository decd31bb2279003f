// A user dictionary file of any bytes read by the spell checking (a file the user's folder may hold
// whatever wrote it), then a text of any characters checked by the engine over the French
// dictionary: never crashes nor leaks, and every error lies inside the checked text, in text order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "fuzz/ApplicationFuzz.h"
#include "fuzz/Commun.h"
#include "ui/spelling/KBMSKerbelSpellChecker.h"

namespace {

std::filesystem::path GDossier;
orv::Ref<orv::TMSKerbelSpellChecker>* GMoteur = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  orv::fuzz::LimiterAllocations(AArgc, AArgv, 512);
  orv::fuzz::PreparerApplicationFuzz();
  GDossier = std::filesystem::temp_directory_path() / ("orv-fuzz-orthographe-" + std::to_string(::getpid()));
  std::filesystem::create_directories(GDossier / "fr-FR");
  // Made once: loading a dictionary takes longer than a run.
  GMoteur = new orv::Ref<orv::TMSKerbelSpellChecker>(
      orv::Creer<orv::TMSKerbelSpellChecker>(orv::UTF8ToString(GDossier.string())));
  (*GMoteur)->SetLanguage(u"fr-FR");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  // The dictionary file, then after a zero byte the text.
  size_t coupure = 0;
  while (coupure < ATaille && AOctets[coupure] != 0) ++coupure;
  const std::filesystem::path fichier = GDossier / "fr-FR" / "default.dic";
  std::ofstream(fichier, std::ios::binary)
      .write(reinterpret_cast<const char*>(AOctets), static_cast<std::streamsize>(coupure));
  TFileDicObj dico;
  dico.FilePath = UTF8ToString(fichier.string());
  dico.LoadDic();
  if (!dico.DicFileHeaderLangID.empty() && dico.DicFileHeaderLangID.find(u"#LID") == String::npos) std::abort();
  const String texte = coupure < ATaille ? fuzz::TexteUtf16(AOctets + coupure + 1, ATaille - coupure - 1) : String();
  TListeErreursOrthographe erreurs;
  (*GMoteur)->Check(texte, erreurs);
  uint32_t fin = 0;
  for (const TSpellingErrorRec& e : erreurs) {
    if (e.Start < fin || e.Length == 0 || e.Start + e.Length > texte.size()) std::abort();
    fin = e.Start + e.Length;
  }
  return 0;
}
