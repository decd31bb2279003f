// Fuzz target of the service descriptions a server sends to the console, in
// the complete form or (built with ORV_FORME_GENERIQUE) the older generic
// form. A description that reads is written back, read again and written
// identical; it is compared with this program's own descriptions, and no
// call can be prepared from it.
#include "foundation/serialisation/AppelServiceInvocable.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "fuzz/Commun.h"
#include "fuzz/ServiceFuzz.h"

namespace orv::fuzz {
namespace {

TypeClasseFormatSerialisation Forme() {
#ifdef ORV_FORME_GENERIQUE
  return TFSSerialisationGeneriqueV1::Classe();
#else
  return TFSTout::Classe();
#endif
}

Ref<TInfoServiceInvocable> Lire(const TBytes& AOctets, bool& AToutLu) {
  TBytesStream flux(AOctets);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  Ref<TInfoServiceInvocable> lue = Creer<TInfoServiceInvocable>(0u);
  Forme()->Deserialiser(static_cast<IInfoServiceInvocable*>(lue.get()), static_cast<IBinaryFormatter&>(*formateur));
  AToutLu = flux.Position() == flux.Size();
  return lue;
}

TBytes Ecrire(TInfoServiceInvocable& AInfo) {
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  Forme()->Serialiser(static_cast<IInfoServiceInvocable*>(&AInfo), static_cast<IBinaryFormatter&>(*formateur));
  return flux.Bytes();
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  Ref<TInfoServiceInvocable> lue;
  bool toutLu = false;
  try {
    lue = Lire(Octets(AOctets, ATaille), toutLu);
  } catch (const std::exception&) {
    return 0;
  }
  for (int32_t i = 0; i < lue->GetNombreMethodes(); ++i) {
    try {
      TAppelServiceInvocable appel(*lue->GetMethode(i), true);
      ORV_FUZZ_VERIFIER(!"a call prepared from a peer's description");
    } catch (const EInvalidOperation&) {
    }
  }

  // The written form carries each parameter's computed modes, which the reader takes as the a-priori
  // modes: a peer's "by reference under the 32-bit rules" is written "by reference" and read back as
  // the 64-bit rules decide (by value when the size allows). So the first rewrite may change modes;
  // from then on a description is written, read and written again unchanged.
  const TBytes ecrits = Ecrire(*lue);
  bool relu = false;
  Ref<TInfoServiceInvocable> relue = Lire(ecrits, relu);
  ORV_FUZZ_VERIFIER(relu);
  const TBytes recrits = Ecrire(*relue);
  ORV_FUZZ_VERIFIER(recrits.size() == ecrits.size());
  bool relu2 = false;
  Ref<TInfoServiceInvocable> relue2 = Lire(recrits, relu2);
  ORV_FUZZ_VERIFIER(relu2);
  ORV_FUZZ_VERIFIER(Ecrire(*relue2) == recrits);

  // Compared with this program's own description of the service it names.
  try {
    Ref<TConcentrateurDInterface> concentrateur = Creer<TConcentrateurDInterface>(true);
    concentrateur->DefinirInfoService(Ref<IInfoServiceInvocable>(lue.get()));
    ORV_FUZZ_VERIFIER(concentrateur->InfoService()->GetDeclaration() != nullptr);
  } catch (const Exception&) {
  }
  try {
    VerifierDescriptionRecue(*lue, *InfoServiceInvocable<IServiceFuzz>());
  } catch (const Exception&) {
  }
  return 0;
}
