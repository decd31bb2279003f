// The article parameters and their serialisers as a peer sends them: a serialiser's description
// (unit names resolved through the context), then values read by each serialiser. Whatever the
// bytes, reading fails cleanly: no crash, no allocation sized by a count read, and a number read
// is 0 or the number of an article of the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "database/base/NetXi.h"
#include "database/base/SerialisateurArticle.h"
#include "database/tests/essai/BaseXiEssai.h"
#include "foundation/serialisation/ContexteSerialisation.h"

namespace orv {

// The stored form of a city, kept apart from test::TypeVilleEssai so that the two Convertir
// methods below have a real conversion to do between stored data and article.
struct TypeVilleStockeeFuzzSerialisateur {
  uint32_t Ident;
  String Nom;
};
ORV_ENREGISTREMENT(TypeVilleStockeeFuzzSerialisateur, Ident, Nom);

namespace {

// Built over the FVilles table of the test base, to which it keeps no ownership through this
// constructor's raw pointer: the base must outlive it.
class TNetXiFuzzSerialisateur : public TNetXi {
  ORV_CLASSE(TNetXiFuzzSerialisateur, TNetXi)
public:
  explicit TNetXiFuzzSerialisateur(test::TBaseXiEssai* ABase)
      : TNetXi(nullptr, ABase, ABase->FVilles, test::cUniteVillesEssai, nullptr, TypeVersion({1}), 20, false, nullptr,
               false, SD_Normale) {}
  // This choice fixes the stored type: both conversions cast their untyped ADonnees to the same
  // structure without a check, so the three must change together.
  Ref<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override {
    return CreerSerialisateurType<TypeVilleStockeeFuzzSerialisateur>();
  }
  // The null reference returned means no error; both conversions copy the two fields and have no
  // failing case.
  Ref<IErreur> ConvertirLecture(void* ADonnees, void* AArticle, bool) override {
    const auto& stockee = *static_cast<TypeVilleStockeeFuzzSerialisateur*>(ADonnees);
    *static_cast<test::TypeVilleEssai*>(AArticle) = {stockee.Ident, stockee.Nom};
    return nullptr;
  }
  Ref<IErreur> ConvertirEcriture(const void* AArticle, void* ADonnees, bool, int32_t) override {
    const auto& ville = *static_cast<const test::TypeVilleEssai*>(AArticle);
    *static_cast<TypeVilleStockeeFuzzSerialisateur*>(ADonnees) = {ville.Ident, ville.Nom};
    return nullptr;
  }
  void EnregistrerCreation(uint32_t) override {}
  void EnregistrerModification(uint32_t) override {}
  void EnregistrerSuppression(const TNumerosArticles&) override {}
};

// Reads one value with the serialiser; the value read when reading succeeded.
template <class V>
bool LireValeurFuzzSerialisateur(ISerialisateurParametre& ASerialisateur, IFormatter& AFormateur, V& AValeur) {
  // The container is created outside the try so that it can be released whether or not reading
  // throws. V must be the type the container really holds, since its address is cast unchecked.
  TConteneurParametre* conteneur = ASerialisateur.CreerConteneur(u"P");
  bool lu = false;
  try {
    ASerialisateur.LireValeur(*conteneur, AFormateur, TFSTout::Classe(), false);
    // Reached only when LireValeur did not throw, so after a failed read AValeur keeps what the
    // caller had put in it.
    AValeur = *static_cast<V*>(conteneur->AdresseValeur());
    lu = true;
  } catch (const std::exception&) {
  }
  ASerialisateur.LibererConteneur(conteneur, true);
  return lu;
}

}  // namespace

}  // namespace orv

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  // Without a first byte there is no choice to make, and AOctets + 1 below would pass the end.
  if (ATaille == 0) return 0;
  auto base = CreerPossede<test::TBaseXiEssai>();
  // Gives the table three cities, V3, V5 and V7, with gaps between their identifiers.
  for (uint32_t ident : {3u, 5u, 7u}) {
    const test::TypeVilleEssai ville{ident, u"V" + IntToStr(static_cast<int32_t>(ident))};
    base->FVilles->AjouterArticle(&ville);
  }
  TNetXiFuzzSerialisateur unite(base.get());
  Ref<IContexteSerialisation> contexte = Creer<TContexteSerialisation>(nullptr);
  // Registers the unit and the base under the names a description read from the stream can refer
  // to.
  contexte->SetObjet(test::cUniteVillesEssai, &unite);
  contexte->SetObjet(u"BASE", base.get());

  TBytesStream flux(TBytes(AOctets + 1, AOctets + ATaille));
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  formateur->SetContexteSerialisation(contexte);
  IFormatter& f = static_cast<IBinaryFormatter&>(*formateur);
  try {
    // A remainder of 3, as with first byte 7, reads no description and leaves the whole stream to
    // the values; otherwise they start where the description ended.
    switch (AOctets[0] % 4) {
      case 0: Creer<TSerialisateurArticle>(true)->Deserialiser(f, TFSTout::Classe()); break;
      case 1: Creer<TSerialisateurNumeroArticle>(true)->Deserialiser(f, TFSTout::Classe()); break;
      case 2: Creer<TSerialisateurNumeroEtGenreArticle>(true)->Deserialiser(f, TFSTout::Classe()); break;
      default: break;
    }
  } catch (const std::exception&) {
    return 0;
  }
  // Values.
  Ref<TSerialisateurArticle> article = Creer<TSerialisateurArticle>(true, base->FVilles);
  Ref<TSerialisateurNumeroArticle> numero = Creer<TSerialisateurNumeroArticle>(true, base->FVilles);
  // The null second entry stands for a kind that has no table.
  Ref<TSerialisateurNumeroEtGenreArticle> genre =
      Creer<TSerialisateurNumeroEtGenreArticle>(true, std::vector<TXiClientServeur_*>{base->FVilles, nullptr});
  test::TypeVilleEssai ville;
  LireValeurFuzzSerialisateur(*article, f, ville);
  uint32_t n = 0;
  // The number is examined only after a successful read, and 0 is accepted without a lookup.
  if (LireValeurFuzzSerialisateur(*numero, f, n) && n != 0 && !base->FVilles->ArticleExiste(n)) std::abort();
  LireValeurFuzzSerialisateur(*genre, f, n);
  return 0;
}
