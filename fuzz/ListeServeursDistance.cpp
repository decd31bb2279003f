// Fuzz target of the saved remote-servers list: the bytes as the console's parameter file. Whatever
// it holds, reading gives entries whose port is 1 to 65535 and whose retained
// address is IPv4, IPv6 or none; an entry that did not read was written out at once, so reading
// the file again gives the same entries (new identifiers) and the same switch, and writes nothing.
#include "administration/DeclarerClassesAdministration.h"
#include "administration/serveurs/ListeServeursAdministresADistance.h"
#include "foundation/text/Chaine.h"
#include "fuzz/Commun.h"
#include "fuzz/DossierServeursFuzz.h"
#include "shell/DeclarerClassesApplication.h"

namespace orv::fuzz {
namespace {

void DeclarerClassesListeDistance() {
  DeclarerClassesApplication();
  DeclarerClassesAdministration();
}

Ref<TListeServeursAdministresADistance> OuvrirListeDistance(const String& AFichier) {
  auto persistance = TPersistanceParametresApplicatif::Create(AFichier, nullptr, u"2026.0.1");
  return Creer<TListeServeursAdministresADistance>(true, Ref<IPersistanceParametresApplicatif>(persistance), nullptr,
                                                   std::vector<uint16_t>{});
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser(fuzz::DeclarerClassesListeDistance);
  const String fichier = fuzz::EcrireFichierServeursFuzz("console.xcfg", AOctets, ATaille);
  auto liste = fuzz::OuvrirListeDistance(fichier);
  const auto serveurs = liste->GetServeurs();
  for (const TypeServeurAdministreADistance& serveur : serveurs) {
    const auto famille = serveur.AdresseIPRetenue.ss_family;
    ORV_FUZZ_VERIFIER(famille == kFamilleNonPrecisee || famille == kFamilleIPv4 || famille == kFamilleIPv6);
    ORV_FUZZ_VERIFIER(!serveur.Identifiant.empty());
    ORV_FUZZ_VERIFIER(serveur.PortServeur != 0);
  }
  const std::string apres = fuzz::LireFichierServeursFuzz(fichier);
  auto relue = fuzz::OuvrirListeDistance(fichier);
  ORV_FUZZ_VERIFIER(fuzz::LireFichierServeursFuzz(fichier) == apres);
  ORV_FUZZ_VERIFIER(relue->GetActive() == liste->GetActive());
  const auto seconds = relue->GetServeurs();
  ORV_FUZZ_VERIFIER(seconds.size() == serveurs.size());
  for (size_t i = 0; i < serveurs.size(); ++i) {
    ORV_FUZZ_VERIFIER(seconds[i].PortServeur == serveurs[i].PortServeur);
    ORV_FUZZ_VERIFIER(seconds[i].AdresseIPRetenue.ss_family == serveurs[i].AdresseIPRetenue.ss_family);
    // Blanks around a text are layout to the reader: a text of blanks only (a CDATA section) comes back
    // empty, and the blanks a text ends with before a child element in mixed content ("a\n\t<b/>") go
    // once the text is written alone. What is between them is kept.
    ORV_FUZZ_VERIFIER(Rogner(seconds[i].Nom) == Rogner(serveurs[i].Nom));
    ORV_FUZZ_VERIFIER(Rogner(seconds[i].AdresseServeur) == Rogner(serveurs[i].AdresseServeur));
    ORV_FUZZ_VERIFIER(seconds[i].Identifiant != serveurs[i].Identifiant);
  }
  return 0;
}
