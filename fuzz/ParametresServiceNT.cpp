// Fuzz target of a data server's controller connection: the bytes as the server's parameter file.
// Whatever it holds, reading gives a port from 1 to 65535, a login method from 0 to 2 and a login
// and password that reveal; written back and read again, every value is the same.
#include "administration/serveurs/ParametresConnexionServiceNTClient.h"
#include "fuzz/Commun.h"
#include "fuzz/DossierServeursFuzz.h"
#include "shell/DeclarerClassesApplication.h"

namespace orv::fuzz {
namespace {

Ref<TParametresConnexionServiceNTClient> OuvrirParametresServiceNT(const String& AFichier) {
  auto persistance = TPersistanceParametresApplicatif::Create(AFichier, nullptr, u"2026.0.1");
  return Creer<TParametresConnexionServiceNTClient>(true, Ref<IPersistanceParametresApplicatif>(persistance), nullptr,
                                                    21200);
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser(DeclarerClassesApplication);
  const String fichier = fuzz::EcrireFichierServeursFuzz("serveur.xcfg", AOctets, ATaille);
  auto parametres = fuzz::OuvrirParametresServiceNT(fichier);
  ORV_FUZZ_VERIFIER(parametres->GetPortTCP() != 0);
  ORV_FUZZ_VERIFIER(parametres->GetMethodeLogin() <= 2);
  const String login = parametres->GetLogin().ValeurEnClair();
  const String motDePasse = parametres->GetMotDePasse().ValeurEnClair();
  parametres->SansIdentification();
  parametres->ParametresComplets();

  parametres->SetPortTCP(parametres->GetPortTCP());
  auto relu = fuzz::OuvrirParametresServiceNT(fichier);
  ORV_FUZZ_VERIFIER(relu->GetAdresseIP() == parametres->GetAdresseIP());
  ORV_FUZZ_VERIFIER(relu->GetPortTCP() == parametres->GetPortTCP());
  ORV_FUZZ_VERIFIER(relu->GetMethodeLogin() == parametres->GetMethodeLogin());
  ORV_FUZZ_VERIFIER(relu->GetIdentServeurDonnees() == parametres->GetIdentServeurDonnees());
  ORV_FUZZ_VERIFIER(relu->GetIdentServeurSecondaire() == parametres->GetIdentServeurSecondaire());
  ORV_FUZZ_VERIFIER(relu->GetLogin().ValeurEnClair() == login);
  ORV_FUZZ_VERIFIER(relu->GetMotDePasse().ValeurEnClair() == motDePasse);
  return 0;
}
