// Fuzz target of the network file, through which the base files are read from disk: the input's
// first bytes are a script (one read per byte), the rest the file's content. Whatever the file
// holds, the reads through the file's formatter fail cleanly or give values; a read never goes past
// the end of the file.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "comm/channels/FichierReseau.h"
#include "fuzz/Commun.h"

namespace orv::fuzz {
namespace {

constexpr size_t kTailleScript = 8;

const std::string& CheminFichierReseau() {
  static const std::string chemin =
      (std::filesystem::temp_directory_path() / ("fuzz_fichier_reseau_" + std::to_string(getpid()) + ".orv"))
          .string();
  return chemin;
}

void Lire(uint8_t AOperation, IFormatter& AF) {
  switch (AOperation % 9) {
    case 0: AF.ReadString(); break;
    case 1: AF.ReadBytes(); break;
    case 2: AF.LireTableauInteger(); break;
    case 3: AF.LireTableauCardinal(); break;
    case 4: AF.ReadInt64(); break;
    case 5: AF.ReadDateTime(false); break;
    case 6: AF.ReadGUID(); break;
    case 7: AF.ReadClass(); break;
    default: AF.LireObjet(TFSTout::Classe(), TObject::StaticClassType()); break;
  }
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser();
  const size_t script = std::min(ATaille, fuzz::kTailleScript);
  {
    std::ofstream sortie(fuzz::CheminFichierReseau(), std::ios::binary | std::ios::trunc);
    sortie.write(reinterpret_cast<const char*>(AOctets + script), static_cast<std::streamsize>(ATaille - script));
  }
  auto fichier = CreerPossede<TFichierReseau>(UTF8ToString(fuzz::CheminFichierReseau()), GOF_LectureSeule, false,
                                              false, false);
  Ref<IFormatter> formateur = Interroger<IFormatter>(fichier.get());
  ORV_FUZZ_VERIFIER(formateur);
  TStream& flux = *formateur->GetFlux();
  for (size_t i = 0; i < script; ++i) {
    try {
      fuzz::Lire(AOctets[i], *formateur);
    } catch (const std::exception&) {
      break;
    }
    ORV_FUZZ_VERIFIER(flux.Position() <= flux.Size());
  }
  std::error_code ec;
  std::filesystem::remove(fuzz::CheminFichierReseau(), ec);
  return 0;
}
