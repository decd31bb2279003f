// Fuzz target of what travels in a remote call: the request body the called
// side reads into its containers, the response body the calling side reads
// back into the caller's frame, and the serialised exception that replaces a
// response when the call failed. The first byte chooses the method of the
// fuzzed service, the second what is read. What was read is written again;
// those bytes read back and are written identical.
#include "foundation/serialisation/AppelServiceInvocable.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/ExceptionSerialisable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "fuzz/Commun.h"
#include "fuzz/ServiceFuzz.h"

namespace orv::fuzz {
namespace {

std::unique_ptr<TBinaryFormatter> Formateur(TStream& AFlux) {
  return CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &AFlux, false);
}

IBinaryFormatter& F(const std::unique_ptr<TBinaryFormatter>& AFormateur) { return *AFormateur; }

// The called side reads the request, then the calling side writes the same
// arguments from the frame the called side offers.
TBytes RelireRequete(TInfoMethodeServiceInvocable& AMethode, const TBytes& AOctets, bool& AToutLu) {
  TBytesStream requete(AOctets);
  auto lecteur = Formateur(requete);
  TAppelServiceInvocable appele(AMethode, true);
  appele.LireRequete(F(lecteur), TFSTout::Classe());
  AToutLu = requete.Position() == requete.Size();
  TBytesStream ecrite;
  auto ecrivain = Formateur(ecrite);
  TAppelServiceInvocable appelant(AMethode, false);
  appelant.EcrireRequete(appele.Pile(), F(ecrivain), TFSTout::Classe());
  return ecrite.Bytes();
}

// The calling side reads the response into a frame over values of their own
// (the containers of a called side), from which the response is written again.
TBytes RelireReponse(TInfoMethodeServiceInvocable& AMethode, const TBytes& AOctets, bool& AToutLu) {
  TBytesStream reponse(AOctets);
  auto lecteur = Formateur(reponse);
  TAppelServiceInvocable valeurs(AMethode, true);
  {
    TAppelServiceInvocable appelant(AMethode, false);
    appelant.LireReponse(valeurs.Pile(), F(lecteur), TFSTout::Classe());
  }
  AToutLu = reponse.Position() == reponse.Size();
  TBytesStream ecrite;
  auto ecrivain = Formateur(ecrite);
  valeurs.EcrireReponse(F(ecrivain), TFSTout::Classe());
  return ecrite.Bytes();
}

// The exception read is written again, as the communication layer would.
TBytes RelireException(TInfoMethodeServiceInvocable&, const TBytes& AOctets, bool& AToutLu) {
  TBytesStream flux(AOctets);
  auto lecteur = Formateur(flux);
  TBytesStream ecrite;
  auto ecrivain = Formateur(ecrite);
  try {
    LireEtRelancerException(F(lecteur));
  } catch (const std::exception& e) {
    AToutLu = flux.Position() == flux.Size();
    EcrireException(F(ecrivain), e);
  }
  return ecrite.Bytes();
}

using Relecture = TBytes (*)(TInfoMethodeServiceInvocable&, const TBytes&, bool&);

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  if (ATaille < 2) return 0;
  static const Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IServiceFuzz>();
  TInfoMethodeServiceInvocable& methode = *info->GetMethode(3 + AOctets[0] % (info->GetNombreMethodes() - 3));
  const Relecture relectures[] = {RelireRequete, RelireReponse, RelireException};
  const Relecture relire = relectures[AOctets[1] % 3];
  TBytes ecrits;
  bool toutLu = false;
  try {
    ecrits = relire(methode, Octets(AOctets + 2, ATaille - 2), toutLu);
  } catch (const std::exception&) {
    return 0;
  }
  bool relu = false;
  ORV_FUZZ_VERIFIER(relire(methode, ecrits, relu) == ecrits);
  ORV_FUZZ_VERIFIER(relu);
  return 0;
}
