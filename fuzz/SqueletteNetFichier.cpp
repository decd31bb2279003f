// The skeleton of a NetBase file read from disk or received from a peer: whatever the bytes,
// reading it never crashes and never allocates from a size read; the elements it lists lie in the
// file, one after the other, and a splitter is handed exactly their bytes. A file of the current
// header written back from its skeleton, whole or without its first unit, reads again into the
// same elements.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Commun.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "database/tests/essai/FichierNetBaseEssai.h"

namespace orv {

namespace {

// Checks that the bytes handed are those of the element in the file.
class TDecoupeurFuzzSquelette : public TObjetInterfacable, public IDecoupeurDonneesBrutes {
  ORV_CLASSE(TDecoupeurFuzzSquelette, TObjetInterfacable, IDecoupeurDonneesBrutes)
public:
  TDecoupeurFuzzSquelette(bool AAutoLiberation, const TBytes* AFichier)
      : TObjetInterfacable(AAutoLiberation), FFichier(AFichier) {}
  TypeModeDecoupage GetModeDecoupage(TypeGenreElementSquelette, StringView) override { return MD_FonctionInfosClient; }
  int32_t GetTailleEmpreinte() override { return 4; }
  TableauInfosDonneesBrute Decouper(TypeGenreElementSquelette, StringView, int64_t ADebut,
                                    const TBytes& AOctets) override {
    ORV_FUZZ_VERIFIER(ADebut >= 0 &&
                      ADebut + static_cast<int64_t>(AOctets.size()) <= static_cast<int64_t>(FFichier->size()));
    ORV_FUZZ_VERIFIER(std::equal(AOctets.begin(), AOctets.end(), FFichier->begin() + ADebut));
    return {TypeInfosDonneesBrute{0, ADebut, static_cast<int64_t>(AOctets.size()), 0, 0, {}}};
  }
  void RecevoirInfosDonneesBrutes(TypeGenreElementSquelette, StringView, const TableauInfosDonneesBrute&) override {}

private:
  const TBytes* FFichier;
};

// The skeleton of the bytes (nil when reading failed).
std::unique_ptr<TSqueletteNetFichier> LireFuzzSquelette(test::TFichierNetBaseEssai& AFichier, const TBytes& AOctets,
                                                        Ref<IDecoupeurDonneesBrutes> ADecoupeur) {
  AFichier.SetOctets(AOctets);
  Ref<test::TFabriqueSecretEssai> fabrique = Creer<test::TFabriqueSecretEssai>(true);
  try {
    auto f = AFichier.Formateur(Ref<IInterface>(fabrique->CommeIInterface()));
    return dynamic_cast<TNetDatabaseFormatter&>(*f).LireSquelette(ADecoupeur);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The kinds, names and lengths of the elements.
std::vector<std::tuple<int, String, int64_t>> DescriptionFuzzSquelette(const TSqueletteNetFichier& ASquelette) {
  std::vector<std::tuple<int, String, int64_t>> description;
  for (int32_t i = 0; i < ASquelette.NombreElements(); ++i) {
    const TElementSquelette& e = ASquelette.GetElement(i);
    description.emplace_back(e.GetGenre(), e.GetNom(), e.GetTaille());
  }
  return description;
}

}  // namespace

}  // namespace orv

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser(DeclarerClassesBaseDonnees);
  const TBytes octets = fuzz::Octets(AOctets, ATaille);

  test::TFichierNetBaseEssai fichier;
  std::unique_ptr<TSqueletteNetFichier> squelette =
      LireFuzzSquelette(fichier, octets, Creer<TDecoupeurFuzzSquelette>(true, &octets));
  if (!squelette) return 0;
  int64_t fin = -1;
  for (int32_t i = 0; i < squelette->NombreElements(); ++i) {
    const TElementSquelette& e = squelette->GetElement(i);
    ORV_FUZZ_VERIFIER(e.GetDebut() >= 0 && e.GetTaille() >= 0);
    ORV_FUZZ_VERIFIER(e.GetDebut() + e.GetTaille() <= static_cast<int64_t>(ATaille));
    if (fin >= 0) ORV_FUZZ_VERIFIER(e.GetDebut() == fin);
    fin = e.GetDebut() + e.GetTaille();
  }
  if (squelette->FEnteteNetFichier.SousVersionFichier != kSousVersionFichierNetBase) return 0;

  std::vector<String> exclus;
  for (int32_t i = 0; i < squelette->NombreElements() && exclus.empty(); ++i)
    if (squelette->GetElement(i).GetGenre() == GES_NetDonnee) exclus.push_back(squelette->GetElement(i).GetNom());
  for (const std::vector<String>& noms : {std::vector<String>{}, exclus}) {
    test::TFichierNetBaseEssai source;
    source.SetOctets(octets);
    test::TFichierNetBaseEssai cible;
    {
      auto f = source.Formateur();
      auto c = cible.Formateur();
      dynamic_cast<TNetDatabaseFormatter&>(*f).EcrireDepuisSquelette(*squelette, c->Formateur(), noms, {});
    }
    test::TFichierNetBaseEssai relu;
    std::unique_ptr<TSqueletteNetFichier> reecrit = LireFuzzSquelette(relu, cible.Octets(), nullptr);
    ORV_FUZZ_VERIFIER(reecrit);
    auto attendu = DescriptionFuzzSquelette(*squelette);
    std::erase_if(attendu, [&](const auto& AElement) {
      return std::get<0>(AElement) == GES_NetDonnee && !noms.empty() && std::get<1>(AElement) == noms[0];
    });
    ORV_FUZZ_VERIFIER(DescriptionFuzzSquelette(*reecrit) == attendu);
  }
  return 0;
}
