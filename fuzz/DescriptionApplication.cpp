// Fuzz target of the description a peer gives of itself when its interlocutor meets the console's:
// the bytes as the JSON object the peer sent, read into an application's information. Whatever the
// bytes, reading gives nothing or an application whose description, written by the console and
// read again, names the same product, kind, version, platform and country.
#include "comm/interlocutor/DescriptionApplication.h"
#include "administration/DeclarerClassesAdministration.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "fuzz/Commun.h"
#include "shell/DeclarerClassesApplication.h"

namespace orv::fuzz {
namespace {

void DeclarerClassesDescriptionApplication() {
  DeclarerClassesApplication();
  DeclarerClassesAdministration();
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser(fuzz::DeclarerClassesDescriptionApplication);
  Ref<IRefJsonObject> objet;
  try {
    objet = RefJsonObjectDepuisOctets(std::span<const uint8_t>(AOctets, ATaille));
  } catch (const EInvalidCast&) {
    return 0;  // a value that is no object
  }
  TypeDescriptionApplication lue;
  const bool lisible = LireDescriptionApplication(objet, lue);
  const Ref<IInformationApplication> information = InformationApplicationDeDescription(objet);
  ORV_FUZZ_VERIFIER(lisible == static_cast<bool>(information));
  if (!information) return 0;
  ORV_FUZZ_VERIFIER(information->GetVersion() == lue.Version && information->GetProduit() == lue.Produit &&
                    information->GetGenre() == lue.Genre && information->GetPaysDistribution() == lue.Pays);
  TypeDescriptionApplication relue;
  ORV_FUZZ_VERIFIER(LireDescriptionApplication(DescriptionApplicationConsole(*information), relue));
  ORV_FUZZ_VERIFIER(relue.Produit == lue.Produit && relue.Genre == lue.Genre && relue.Version == lue.Version &&
                    relue.Plateforme == lue.Plateforme && relue.Pays == lue.Pays);
  return 0;
}
