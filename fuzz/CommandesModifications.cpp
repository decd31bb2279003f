// A command list read from a base file or received from the server: whatever the bytes, playing it
// never crashes and never allocates from a count read, and fails only with the client's stop
// (EExceptionArretClientNecessaire); and each command read writes back to bytes that read again
// into a command writing the same bytes.
#include <cstddef>
#include <cstdint>

#include "Commun.h"
#include "comm/DeclarerClassesComm.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "database/tests/essai/CommandesEssai.h"

namespace orv {

namespace {

void DeclarerClassesFuzzCommandes() {
  DeclarerClassesComm();
  DeclarerClassesBaseDonnees();
}

std::unique_ptr<test::TBaseCommandesEssai> BaseFuzzCommandes() {
  auto base = std::make_unique<test::TBaseCommandesEssai>();
  for (uint32_t ident : {3u, 5u, 7u}) base->AjouterVille(ident, String(1, static_cast<char16_t>(u'@' + ident)));
  return base;
}

// The commands of the list, read over the base's context; stops at the first failure.
std::vector<Ref<IInterface>> LireFuzzCommandes(test::TBaseCommandesEssai& ABase, const TBytes& AOctets) {
  std::vector<Ref<IInterface>> commandes;
  TBytesStream flux(AOctets);
  auto binaire = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  auto formateur = test::TClasseNetFormatterEssai::Instance().Creer(static_cast<IBinaryFormatter&>(*binaire), nullptr);
  formateur->Formateur().SetContexteSerialisation(ABase.FContexte);
  try {
    while (formateur->CommandesSuivantes()) {
      Ref<IInterface> lue;
      formateur->LireCommandes(lue);
      commandes.push_back(lue);
    }
  } catch (const std::exception&) {
  }
  return commandes;
}

}  // namespace

}  // namespace orv

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser(DeclarerClassesFuzzCommandes);
  const TBytes octets = fuzz::Octets(AOctets, ATaille);

  {
    auto base = BaseFuzzCommandes();
    try {
      base->FLecteur->LireCommandes(octets, nullptr, false);
    } catch (const EExceptionArretClientNecessaire&) {
    }
  }

  auto base = BaseFuzzCommandes();
  for (const Ref<IInterface>& lue : LireFuzzCommandes(*base, octets)) {
    auto* commande = dynamic_cast<TCommandeModification*>(lue.get());
    if (commande == nullptr) continue;
    TBytes ecrits;
    try {
      ecrits = base->FLecteur->SerialiserCommande(*commande).Flux;
    } catch (const std::exception&) {
      // An article command whose record does not parse, a parameter that does not write.
      continue;
    }
    const std::vector<Ref<IInterface>> relues = LireFuzzCommandes(*base, ecrits);
    ORV_FUZZ_VERIFIER(relues.size() == 1);
    auto* relue = dynamic_cast<TCommandeModification*>(relues[0].get());
    ORV_FUZZ_VERIFIER(relue != nullptr);
    ORV_FUZZ_VERIFIER(base->FLecteur->SerialiserCommande(*relue).Flux == ecrits);
  }
  return 0;
}
