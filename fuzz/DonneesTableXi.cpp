// The content of a table unit read from a base file: whatever the bytes, reading never crashes,
// never allocates from the count read, and a content read without failure writes back to bytes
// that read again into the same towns.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "database/base/ExceptionsNet.h"
#include "database/base/NetXi.h"
#include "database/tests/essai/BaseXiEssai.h"
#include "database/tests/essai/ChiffreurBaseEssai.h"

namespace orv {

// Stored shape of a town. The serialiser reads and writes this record, and the two conversions
// below copy it to and from the article type field by field, so a field added here must be added
// to both.
struct TypeVilleStockeeFuzzNetXi {
  uint32_t Ident;
  String Nom;
};
ORV_ENREGISTREMENT(TypeVilleStockeeFuzzNetXi, Ident, Nom);

namespace {

class TNetXiVillesFuzz : public TNetXi {
  ORV_CLASSE(TNetXiVillesFuzz, TNetXi)
public:
  // The unit works directly on the towns of ABase, which must therefore outlive it; a cipher is
  // created only when AChiffree is true.
  TNetXiVillesFuzz(test::TBaseXiEssai* ABase, bool AChiffree)
      : TNetXi(nullptr, ABase, ABase->FVilles, test::cUniteVillesEssai, nullptr, TypeVersion({1}), 20, false,
               AChiffree ? Ref<IChiffreurBase>(::orv::Creer<test::TChiffreurBaseEssai>()) : nullptr, AChiffree,
               SD_Normale) {}
  Ref<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override {
    // This type must stay the one ConvertirLecture and ConvertirEcriture cast ADonnees to, because
    // those casts from void* are unchecked.
    return CreerSerialisateurType<TypeVilleStockeeFuzzNetXi>();
  }
  Ref<IErreur> ConvertirLecture(void* ADonnees, void* AArticle, bool) override {
    const auto& stockee = *static_cast<TypeVilleStockeeFuzzNetXi*>(ADonnees);
    auto& ville = *static_cast<test::TypeVilleEssai*>(AArticle);
    ville.Ident = stockee.Ident;
    ville.Nom = stockee.Nom;
    return nullptr;
  }
  Ref<IErreur> ConvertirEcriture(const void* AArticle, void* ADonnees, bool, int32_t) override {
    const auto& ville = *static_cast<const test::TypeVilleEssai*>(AArticle);
    auto& stockee = *static_cast<TypeVilleStockeeFuzzNetXi*>(ADonnees);
    stockee.Ident = ville.Ident;
    stockee.Nom = ville.Nom;
    return nullptr;
  }
  void EnregistrerCreation(uint32_t) override {}
  void EnregistrerModification(uint32_t) override {}
  void EnregistrerSuppression(const TNumerosArticles&) override {}
};

// Reads AOctets into the towns of ABase; false when reading failed.
bool LireFuzzNetXi(test::TBaseXiEssai& ABase, bool AChiffree, const TBytes& AOctets) {
  TNetXiVillesFuzz unite(&ABase, AChiffree);
  // Declared before the formatter that holds its address, so it is destroyed after it.
  TBytesStream flux(AOctets);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  try {
    unite.Deserialiser(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Flattens the towns to "ident:name" strings for comparison. The order of GetNumeros counts, but
// the article numbers themselves are not compared. Idents pass through a signed conversion, so
// 4294967295 appears as -1, still distinct from every other ident.
std::vector<String> VillesFuzzNetXi(test::TBaseXiEssai& ABase) {
  std::vector<String> villes;
  for (uint32_t numero : ABase.FVilles->GetNumeros()) {
    const test::TypeVilleEssai v = ABase.FVilles->Lire(numero);
    villes.push_back(IntToStr(static_cast<int32_t>(v.Ident)) + u":" + v.Nom);
  }
  return villes;
}

}  // namespace

}  // namespace orv

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  if (ATaille == 0) return 0;
  // Bit 0 of the first byte selects the encrypted form: 0x02 reads plain, 0x03 encrypted. That
  // byte is not part of the content, so a one-byte input gives an empty stream.
  const bool chiffree = (AOctets[0] & 1) != 0;
  const TBytes octets(AOctets + 1, AOctets + ATaille);
  auto base = CreerPossede<test::TBaseXiEssai>();
  if (!LireFuzzNetXi(*base, chiffree, octets)) return 0;
  TBytes ecrits;
  {
    // The unit that read the input is already gone; what is written comes from the towns it left
    // in the base.
    TNetXiVillesFuzz unite(base.get(), chiffree);
    TBytesStream flux;
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    // Only this exception type ends the run quietly; any other escapes to the fuzzer.
    try {
      unite.Serialiser(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
    } catch (const EExceptionNet&) {
      return 0;  // a local ident read cannot be written back
    }
    ecrits = flux.Bytes();
  }
  // A fresh base, so towns from the first read cannot mask a loss. The same encryption flag must
  // be used, since the bytes were written with it.
  auto relue = CreerPossede<test::TBaseXiEssai>();
  if (!LireFuzzNetXi(*relue, chiffree, ecrits)) std::abort();
  if (VillesFuzzNetXi(*relue) != VillesFuzzNetXi(*base)) std::abort();
  return 0;
}
