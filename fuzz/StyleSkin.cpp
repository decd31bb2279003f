// The style file the theme options name, as the skin manager loads it at start-up: whatever the
// bytes, the manager is either made (the style read, made active, the palettes whole) or refused
// with the style reader's or the file's error, never crashes nor leaks, and a refused style leaves
// the active one. The program starts Qt offscreen, as the drawing tests do.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/properties/OptionsLibrairies.h"
#include "fuzz/ApplicationFuzz.h"
#include "fuzz/Commun.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Themes.h"
#include "ui/skin/GestionSkin.h"

namespace {

std::filesystem::path& FichierStyle() {
  static std::filesystem::path chemin =
      std::filesystem::temp_directory_path() / ("orv-fuzz-style-skin-" + std::to_string(getpid()) + ".style");
  return chemin;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orv::fuzz::PreparerApplicationFuzz();
  auto& options = orv::OptionsLibrairies().GestionThemesVCL;
  options.themeactif = true;
  options.chargementdepuisfichier = true;
  options.fichier = orv::UTF8ToString(FichierStyle().string());
  std::atexit([] { std::filesystem::remove(FichierStyle()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  {
    std::ofstream fichier(FichierStyle(), std::ios::binary | std::ios::trunc);
    fichier.write(reinterpret_cast<const char*>(AOctets), static_cast<std::streamsize>(ATaille));
  }
  TStyleManager::DefinirActif(kNomStyleSysteme);
  try {
    Ref<TGestionSkin> gestion = Creer<TGestionSkin>(true, nullptr);
    ORV_FUZZ_VERIFIER(!TStyleManager::EstStyleSysteme());
    ORV_FUZZ_VERIFIER(gestion->NombreJeuxCouleurs() == 14 && gestion->GetSkinData(1) != nullptr);
  } catch (const EStyleNonValide&) {
    ORV_FUZZ_VERIFIER(TStyleManager::EstStyleSysteme());
  } catch (const EStreamError&) {
    ORV_FUZZ_VERIFIER(TStyleManager::EstStyleSysteme());
  }
  return 0;
}
