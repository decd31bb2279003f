// Fuzz target of what a peer sends about the annex data and proxies of its services: the
// annex-data manager it hands its clients (a composite read by name), the annex bytes of a
// request read back into a transaction by the managers, and the proxies it offers (each with its
// service description, compared with the local declaration). The first byte chooses the reader.
// What was read is written again; those bytes read back and are written identical.
#include "comm/DeclarerClassesComm.h"
#include "comm/services/DonneesAnnexesComposees.h"
#include "comm/services/ListeProxiesServicesInvocables.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/translation/GestionDonneesAnnexesPreferencesLinguistiques.h"
#include "fuzz/Commun.h"

namespace orv::fuzz {
namespace {

// An object read, written again, read back and written identical.
template <Interface I>
Ref<I> AllerRetour(const TBytes& AOctets) {
  Ref<I> lu;
  try {
    lu = Interroger<I>(LireObjetBinaire(AOctets));
  } catch (const std::exception&) {
    return nullptr;
  }
  if (!lu) return nullptr;
  const TBytes ecrits = EcrireObjetBinaire(lu.get());
  Ref<I> relu = Interroger<I>(LireObjetBinaire(ecrits));
  ORV_FUZZ_VERIFIER(relu);
  ORV_FUZZ_VERIFIER(EcrireObjetBinaire(relu.get()) == ecrits);
  return lu;
}

void LireGestion(const TBytes& AOctets) { AllerRetour<IGestionDonneesAnnexes>(AOctets); }

// The annex bytes of a request, read by the managers of a server that expects the caller's
// languages twice; the transaction brackets an empty call.
void LireAnnexes(const TBytes& AOctets) {
  static const Ref<IGestionDonneesAnnexes> gestion = Creer<TGestionDonneesAnnexesComposee>(
      true, std::vector<Ref<IGestionDonneesAnnexes>>{Creer<TGestionDonneesAnnexesPreferencesLinguistiques>(true),
                                                     Creer<TGestionDonneesAnnexesPreferencesLinguistiques>(true)});
  Ref<ITransactionBackendServices> transaction;
  try {
    TBytesStream flux(AOctets);
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    transaction = gestion->LireDonneesAnnexes(static_cast<IBinaryFormatter&>(*formateur), 0);
  } catch (const std::exception&) {
    return;
  }
  if (!transaction) return;
  transaction->Debuter(nullptr);
  transaction->Terminer(true);
}

// A proxy offered by a peer, as the proxy list takes it.
void LireProxy(const TBytes& AOctets) {
  Ref<IProxyServiceInvocable> proxy = AllerRetour<IProxyServiceInvocable>(AOctets);
  if (!proxy) return;
  TListeProxiesServicesInvocables liste;
  liste.AjouterProxy(proxy);
  Ref<IInterface> service;
  if (liste.TryGetServiceDeGuid(proxy->GetGuidService(), service)) ORV_FUZZ_VERIFIER(service);
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser(DeclarerClassesComm);
  if (ATaille == 0) return 0;
  const TBytes donnees = Octets(AOctets + 1, ATaille - 1);
  switch (AOctets[0] % 3) {
    case 0:
      LireGestion(donnees);
      break;
    case 1:
      LireAnnexes(donnees);
      break;
    default:
      LireProxy(donnees);
      break;
  }
  return 0;
}
