// Fuzz target of what a peer sends about the parameters that need an interlocutor and about its
// proxies service: the serialisers of callbacks, progress factories and tick counts inside its
// service descriptions (read by name, written again, read back and written identical), a tick
// count value with the genre and precision its description announces, and the response of the
// proxies service as the calling side reads it (proxies, annex-data manager, notification
// proxies). The first byte chooses the reader.
#include <cstring>

#include "comm/DeclarerClassesComm.h"
#include "comm/services/SerialisateursParametresInterlocuteur.h"
#include "comm/services/ServiceGestionProxies.h"
#include "foundation/serialisation/AppelServiceInvocable.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "fuzz/Commun.h"

namespace orv::fuzz {
namespace {

void LireSerialisateur(const TBytes& AOctets) {
  Ref<ISerialisateurParametre> lu;
  try {
    lu = Interroger<ISerialisateurParametre>(LireObjetBinaire(AOctets));
  } catch (const std::exception&) {
    return;
  }
  if (!lu) return;
  // A serialiser read from a peer handles no value.
  ORV_FUZZ_VERIFIER(lu->FormeMemoire() == nullptr);
  const TBytes ecrits = EcrireObjetBinaire(lu.get());
  const Ref<ISerialisateurParametre> relu = Interroger<ISerialisateurParametre>(LireObjetBinaire(ecrits));
  ORV_FUZZ_VERIFIER(relu);
  ORV_FUZZ_VERIFIER(EcrireObjetBinaire(relu.get()) == ecrits);
}

// 8 bytes of value, 8 of precision, then the genre.
void LireTickCount(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille < 17) return;
  int64_t valeur = 0;
  int64_t precision = 0;
  std::memcpy(&valeur, AOctets, 8);
  std::memcpy(&precision, AOctets + 8, 8);
  const auto genre = static_cast<TypeGenreConversionTickCountRel>(AOctets[16] % 3);
  const int64_t tick = ValeurRecueVersTickCount(valeur, genre, precision, 1'000'000, 13'400'000'000'000);
  if (precision > 0) ORV_FUZZ_VERIFIER(tick % precision == 0);
}

void LireReponseProxies(const TBytes& AOctets) {
  static const Ref<IInfoServiceInvocable> info = InfoServiceGestionProxies();
  TInfoMethodeServiceInvocable& methode = *info->ChercherMethode(u"RecupererProxies");
  TBytesStream flux(AOctets);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  TAppelServiceInvocable valeurs(methode, true);
  TAppelServiceInvocable appelant(methode, false);
  try {
    appelant.LireReponse(valeurs.Pile(), static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
  } catch (const std::exception&) {
  }
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser(DeclarerClassesComm);
  if (ATaille == 0) return 0;
  switch (AOctets[0] % 3) {
    case 0:
      LireSerialisateur(Octets(AOctets + 1, ATaille - 1));
      break;
    case 1:
      LireTickCount(AOctets + 1, ATaille - 1);
      break;
    default:
      LireReponseProxies(Octets(AOctets + 1, ATaille - 1));
      break;
  }
  return 0;
}
