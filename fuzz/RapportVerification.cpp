// A verification report as a peer sends it: the report's class, the name of its table's unit
// (resolved through the context), a count and the articles' Idents. Whatever the bytes, reading
// fails cleanly: no crash, nothing reserved from a count beyond the bytes, and every number read
// is that of an article of the table; a report read writes back to the same Idents.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Commun.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "database/base/NetXi.h"
#include "database/tables/RapportVerificationListeNumeros.h"
#include "database/tests/essai/BaseXiEssai.h"
#include "database/tests/essai/NetXiVillesMuetEssai.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/ContexteSerialisation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser(DeclarerClassesBaseDonnees);
  auto base = CreerPossede<test::TBaseXiEssai>();
  for (uint32_t ident : {3u, 5u, 7u}) {
    const test::TypeVilleEssai ville{ident, u"V"};
    base->FVilles->AjouterArticle(&ville);
  }
  test::TNetXiVillesMuetEssai unite(base.get());
  Ref<IContexteSerialisation> contexte = Creer<TContexteSerialisation>(nullptr);
  contexte->SetObjet(test::cUniteVillesEssai, &unite);

  TBytesStream flux(fuzz::Octets(AOctets, ATaille));
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IFormatter& f = static_cast<IBinaryFormatter&>(*formateur);
  f.SetContexteSerialisation(contexte);
  Ref<IInterface> lu;
  try {
    lu = f.LireInterface(TFSTout::Classe());
  } catch (const std::exception&) {
    return 0;
  }
  auto* rapport = dynamic_cast<TRapportVerificationListeNumeros*>(lu.get());
  if (rapport == nullptr) return 0;
  ORV_FUZZ_VERIFIER(rapport->Table() == base->FVilles);
  for (uint32_t numero : rapport->Numeros()) ORV_FUZZ_VERIFIER(numero == 0 || base->FVilles->ArticleExiste(numero));

  const TBytes ecrit = fuzz::EcrireObjetBinaire(rapport->CommeIInterface());
  TBytesStream relu(ecrit);
  auto formateurRelu = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &relu, false);
  IFormatter& r = static_cast<IBinaryFormatter&>(*formateurRelu);
  r.SetContexteSerialisation(contexte);
  Ref<IInterface> reluObjet = r.LireInterface(TFSTout::Classe());
  auto* copie = dynamic_cast<TRapportVerificationListeNumeros*>(reluObjet.get());
  ORV_FUZZ_VERIFIER(copie != nullptr && copie->Numeros() == rapport->Numeros());
  return 0;
}
