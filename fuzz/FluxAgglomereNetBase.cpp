// A base received inside another stream as a length-prefixed block (the users base a server
// sends): whatever the bytes, filling the read stream never allocates from a size that the bytes
// left cannot hold, reading the base through it never crashes, and the file gets its own open
// file back afterwards.
#include <cstddef>
#include <cstdint>

#include "Commun.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "database/file/FournisseurFluxLecture.h"
#include "database/tests/essai/BaseFichierNetBaseEssai.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser(DeclarerClassesBaseDonnees);
  TBytesStream flux(fuzz::Octets(AOctets, ATaille));
  TBinaryFormatter binaire(&TEncoding::UTF8(), &flux, false);

  test::TBaseFichierNetBaseEssai base;
  base.AjouterNetDonnee(u"VILLES", u"");
  base.AjouterNetDonnee(u"NOTES", u"");
  auto fichier = base.CreerFichier();
  auto fournisseur = Creer<TFournisseurFluxLectureFluxAgglomere>(true, &static_cast<IBinaryFormatter&>(binaire));
  try {
    fournisseur->Installer(*fichier);
  } catch (const std::exception&) {
    ORV_FUZZ_VERIFIER(!fichier->GetFichierOuvert());
    return 0;
  }
  // The block was taken whole: the stream is past it.
  ORV_FUZZ_VERIFIER(flux.Position() == 4 + fichier->GetTaille());
  try {
    fichier->Lire(0, nullptr, nullptr);
  } catch (const std::exception&) {
  }
  fournisseur->Retirer(*fichier);
  ORV_FUZZ_VERIFIER(!fichier->GetFichierOuvert());
  return 0;
}
