// Fuzz target of a request served by the proxy list: the method position, the option bits, the
// annex bytes and the parameters come from the peer. The service (ServiceFuzz.h) expects the
// caller's languages as annex data. Whatever comes, the call fails with an exception or answers
// a response that the calling side reads back whole.
#include "comm/DeclarerClassesComm.h"
#include "comm/services/DonneesAnnexesComposees.h"
#include "comm/services/ListeProxiesServicesInvocables.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "foundation/serialisation/AppelServiceInvocable.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/translation/GestionDonneesAnnexesPreferencesLinguistiques.h"
#include "fuzz/Commun.h"
#include "fuzz/ServiceFuzz.h"

namespace orv::fuzz {
namespace {

struct TServeurFuzz {
  TServeurFuzz() {
    Ref<TProxyGeneriqueServiceInvocable> proxy =
        Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceFuzz>(), 0xFFFFFFFFu, false);
    proxy->SetImplementation(Ref<IInterface>(Creer<TServiceFuzz>(true)->CommeIInterface()));
    Liste.AjouterProxy(proxy);
    Gestion = Creer<TGestionDonneesAnnexesComposee>(
        true, std::vector<Ref<IGestionDonneesAnnexes>>{Creer<TGestionDonneesAnnexesPreferencesLinguistiques>(true)});
  }
  TListeProxiesServicesInvocables Liste;
  Ref<IGestionDonneesAnnexes> Gestion;
};

// The calling side reads the response into values of its own.
void RelireReponse(int32_t AIndice, const TBytes& AReponse) {
  static const Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IServiceFuzz>();
  TInfoMethodeServiceInvocable& methode = MethodeAppelee(*info, AIndice);
  TBytesStream flux(AReponse);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  TAppelServiceInvocable valeurs(methode, true);
  TAppelServiceInvocable appelant(methode, false);
  appelant.LireReponse(valeurs.Pile(), static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
  ORV_FUZZ_VERIFIER(flux.Position() == flux.Size());
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  static TServeurFuzz* serveur = [] {
    DeclarerClassesComm();
    return new TServeurFuzz();
  }();
  if (ATaille < 3) return 0;
  // Positions around the service's methods, negative ones included.
  const auto indice = static_cast<int32_t>(static_cast<int8_t>(AOctets[0]));
  static constexpr uint32_t kAutorisations[] = {0, 0x1000, 0x80000, 0x181090, 0x100, 0x8000, 0x40000000};
  const uint32_t autorisations = kAutorisations[AOctets[1] % std::size(kAutorisations)];
  const size_t restant = ATaille - 3;
  const size_t tailleAnnexes = restant == 0 ? 0 : AOctets[2] % (restant + 1);
  const TBytes annexes = Octets(AOctets + 3, tailleAnnexes);
  const TBytes parametres = Octets(AOctets + 3 + tailleAnnexes, restant - tailleAnnexes);
  TBytes reponse;
  try {
    reponse = serveur->Liste.InvoquerService(IServiceFuzz::IID, indice, parametres, annexes, serveur->Gestion, nullptr,
                                             autorisations);
  } catch (const std::exception&) {
    return 0;
  }
  RelireReponse(indice, reponse);
  return 0;
}
