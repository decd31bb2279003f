// Fuzz target of the language file beside the program ("<program>.lng", an
// INI file in UTF-8): the input is written there and read as at start-up,
// which chooses the resource module and the languages it lists.
#include <fstream>

#include "foundation/translation/ChangementDeLangue.h"
#include "fuzz/Commun.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  static const std::string fichier = UTF8Encode(TChangementDeLangue::CheminFichierLangue());
  {
    std::ofstream sortie(fichier, std::ios::binary | std::ios::trunc);
    sortie.write(reinterpret_cast<const char*>(AOctets), static_cast<std::streamsize>(ATaille));
  }
  try {
    TChangementDeLangue changement;
  } catch (const Exception&) {
  }

  const TMemIniFile ini = TMemIniFile::DepuisTexte(TexteUtf16(AOctets, ATaille));
  for (const String& section : ini.ReadSections()) {
    ORV_FUZZ_VERIFIER(ini.SectionExists(section));
    ini.ReadString(section, u"Fichier", u"");
  }
  return 0;
}
