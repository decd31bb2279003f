// Fuzz target of the exceptions a server's administration services send back (putting a base into
// service or out of it, remote administration, authentication), read as the console reads them:
// a serialised exception rebuilt through the class registry as its own class. Whatever the bytes,
// reading raises a serialisable exception or refuses them; what is read, written and read again,
// has the same class, message and fields.
#include <memory>

#include "administration/DeclarerClassesAdministration.h"
#include "administration/entites/ErreursActivationDesactivationServeur.h"
#include "comm/DeclarerClassesComm.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "fuzz/Commun.h"
#include "system/DeclarerClassesSysteme.h"

namespace orv::fuzz {
namespace {

void DeclarerClassesExceptionsActivation() {
  DeclarerClassesSysteme();
  DeclarerClassesComm();
  DeclarerClassesAdministration();
}

[[noreturn]] void LireEtRelancer(const TBytes& AOctets) {
  TBytesStream flux(AOctets);
  auto lecteur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  LireEtRelancerException(static_cast<IBinaryFormatter&>(*lecteur));
}

TBytes Ecrire(const EExceptionSerialisable& AException) {
  TBytesStream flux;
  auto ecrivain = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  EcrireException(static_cast<IBinaryFormatter&>(*ecrivain), AException);
  return flux.Bytes();
}

// The fields of the activation errors, read again from what the first reading wrote.
void VerifierChamps(const EExceptionSerialisable& ALue, const EExceptionSerialisable& ARelue) {
  const auto* erreur = dynamic_cast<const EErreurActivationDesactivationServeur*>(&ALue);
  if (erreur == nullptr) return;
  const auto* relue = dynamic_cast<const EErreurActivationDesactivationServeur*>(&ARelue);
  ORV_FUZZ_VERIFIER(relue && relue->Titre() == erreur->Titre());
  ORV_FUZZ_VERIFIER(relue->EstRecuperable() == erreur->EstRecuperable());
  if (const auto* clients = dynamic_cast<const EErreurArretMiseEnServiceClientsConnectes*>(&ALue)) {
    const auto* clientsRelus = dynamic_cast<const EErreurArretMiseEnServiceClientsConnectes*>(&ARelue);
    ORV_FUZZ_VERIFIER(clientsRelus && clientsRelus->NomServeurDonnees() == clients->NomServeurDonnees());
    ORV_FUZZ_VERIFIER(clientsRelus->DecompteSessions() == clients->DecompteSessions());
    ORV_FUZZ_VERIFIER(clients->DecompteSessions().NbClientsEchangeData == 0);
  }
  if (const auto* emplacement = dynamic_cast<const EErreurMiseEnServiceEmplacementBaseInaproprie*>(&ALue)) {
    const auto* relu = dynamic_cast<const EErreurMiseEnServiceEmplacementBaseInaproprie*>(&ARelue);
    ORV_FUZZ_VERIFIER(relu && relu->NomBase() == emplacement->NomBase());
    ORV_FUZZ_VERIFIER(relu->DisqueReseau() == emplacement->DisqueReseau());
  }
}

void ExceptionActivation(const TBytes& AOctets) {
  try {
    LireEtRelancer(AOctets);
  } catch (const EExceptionSerialisable& lue) {
    try {
      LireEtRelancer(Ecrire(lue));
    } catch (const EExceptionSerialisable& relue) {
      ORV_FUZZ_VERIFIER(relue.ClassType() == lue.ClassType());
      ORV_FUZZ_VERIFIER(relue.Message() == lue.Message());
      VerifierChamps(lue, relue);
    }
  } catch (const Exception&) {
    // Refused.
  }
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv::fuzz;
  Initialiser(DeclarerClassesExceptionsActivation);
  ExceptionActivation(Octets(AOctets, ATaille));
  return 0;
}
