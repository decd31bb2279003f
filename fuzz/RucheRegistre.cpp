// Fuzz target of the registry hive's text file, which an administrator may
// edit by hand. A hive that reads is written back; that text reads and is
// written identical.
#include "fuzz/Commun.h"
#include "platform/win/RucheRegistre.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  TRucheRegistre ruche;
  if (TRucheRegistre::DepuisTexte(Texte(AOctets, ATaille), ruche) != TRucheRegistre::ResultatLecture::Lue) {
    ORV_FUZZ_VERIFIER(ruche.Vide());
    return 0;
  }
  const std::string texte = ruche.EnTexte();
  TRucheRegistre relue;
  std::string erreur;
  ORV_FUZZ_VERIFIER(TRucheRegistre::DepuisTexte(texte, relue, &erreur) == TRucheRegistre::ResultatLecture::Lue);
  ORV_FUZZ_VERIFIER(relue.EnTexte() == texte);
  return 0;
}
