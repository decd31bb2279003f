// Fuzz target of the update service's errors as they come back inside a result: whatever the bytes,
// reading raises or gives a result that, written and read again, has the same class and message.
#include "shell/miseajour/ErreursSvcMaj.h"
#include "fuzz/Commun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser(DeclarerErreursSvcMaj);
  Ref<IResultat> lu;
  try {
    lu = Interroger<IResultat>(fuzz::LireObjetBinaire(fuzz::Octets(AOctets, ATaille)));
  } catch (const Exception&) {
    return 0;
  }
  if (!lu) return 0;
  const Ref<IResultat> relu = Interroger<IResultat>(fuzz::LireObjetBinaire(fuzz::EcrireObjetBinaire(lu.get())));
  ORV_FUZZ_VERIFIER(relu);
  const TObject* objet = dynamic_cast<TObject*>(lu.get());
  const TObject* objetRelu = dynamic_cast<TObject*>(relu.get());
  ORV_FUZZ_VERIFIER(objet && objetRelu && objetRelu->ClassType() == objet->ClassType());
  ORV_FUZZ_VERIFIER(relu->GetMessage() == lu->GetMessage());
  ORV_FUZZ_VERIFIER(relu->EstErreur() == lu->EstErreur());
  return 0;
}
