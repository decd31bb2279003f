// The per-user customisation files of a base, whatever their bytes: the first input byte splits the
// rest into the customisation file and the imported file; the stream read back is the first file,
// then "FimP", the length and the second file, and a save leaves the saved bytes alone.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "Commun.h"
#include "database/transactions/GestionnaireFluxPersonnalisationsUtilisateur.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  if (ATaille == 0) return 0;
  static const std::filesystem::path dossier =
      std::filesystem::temp_directory_path() / ("fuzz_perso_" + std::to_string(getpid()));
  const size_t coupure = std::min<size_t>(AOctets[0], ATaille - 1);
  const TBytes util(AOctets + 1, AOctets + 1 + coupure);
  const TBytes imp(AOctets + 1 + coupure, AOctets + ATaille);
  const String base = UTF8ToString((dossier / "Base.profils").string());
  using TPerso = TGestionnaireFluxPersonnalisationsUtilisateur;
  std::filesystem::create_directories(TPerso::DossierUtilisateurs(base));
  auto ecrire = [](const std::filesystem::path& AFichier, const TBytes& AOctetsFichier) {
    std::ofstream(AFichier, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(AOctetsFichier.data()),
               static_cast<std::streamsize>(AOctetsFichier.size()));
  };
  ecrire(TPerso::NomFichier(base, 1, 2, 3, false), util);
  ecrire(TPerso::NomFichier(base, 1, 2, 3, true), imp);
  TPerso gestionnaire;
  const TBytes flux = gestionnaire.RecupererFlux(base, 1, 2, 3);
  ORV_FUZZ_VERIFIER(flux.size() == util.size() + 8 + imp.size());
  ORV_FUZZ_VERIFIER(std::equal(util.begin(), util.end(), flux.begin()));
  ORV_FUZZ_VERIFIER(std::equal(imp.begin(), imp.end(), flux.begin() + static_cast<ptrdiff_t>(util.size() + 8)));
  gestionnaire.SauverFlux(util, base, 1, 2, 3);
  ORV_FUZZ_VERIFIER(gestionnaire.RecupererFlux(base, 1, 2, 3) == util);
  return 0;
}
