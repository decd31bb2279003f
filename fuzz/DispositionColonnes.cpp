// Fuzz target of a list's stored column layout: the bytes as the layout's TLV form, read by the
// user customisation that holds it, then every read of the layout and both of its lists. A stream
// that does not read is refused by the tree's reader and leaves the layout empty; a layout that
// reads answers every read, or refuses a value of the wrong kind with the tree's type error, never
// anything else.
#include "foundation/properties/PUSerialisationColonnes.h"
#include "fuzz/Commun.h"

namespace orv::fuzz {
namespace {

class TFluxFuzz : public TObjetInterfacable, public IFournisseurFluxPU {
  ORV_CLASSE(TFluxFuzz, TObjetInterfacable, IFournisseurFluxPU)
public:
  explicit TFluxFuzz(TBytes AOctets) : TObjetInterfacable(true), FFlux(std::move(AOctets)) {}
  TStream& Flux() override { return FFlux; }

private:
  TBytesStream FFlux;
};

// Runs one read; a type error is an answer, any other exception escapes to the fuzzer.
template <class F>
void Lire(F&& ALecture) {
  try {
    ALecture();
  } catch (const EExceptionProprieteTypeMismatch&) {
  }
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  auto disposition = CreerPossede<TPUSerialisationColonnes>(u"Liste");
  try {
    disposition->LireFlux(Ref<IFournisseurFluxPU>(Creer<TFluxFuzz>(Octets(AOctets, ATaille)).get()));
  } catch (const std::exception&) {
    ORV_FUZZ_VERIFIER(disposition->Colonnes().EstVide());
    return 0;
  }
  IPersistanceColonnes& p = *disposition->Persistance();
  std::vector<String> noms;
  Lire([&] { noms = p.ListeColonnesParRang(); });
  Lire([&] { p.ListeColonnesVisibles(); });
  noms.push_back(u"Absente");
  for (const String& nom : noms) {
    int32_t entier = 0;
    bool booleen = false, avecSens = false;
    int8_t sens = 0;
    p.ColonneExiste(nom);
    Lire([&] { p.GetTailleEnPX(nom, entier, 144); });
    Lire([&] { p.GetTailleEnMM(nom, entier); });
    Lire([&] { p.GetDisponible(nom, booleen); });
    Lire([&] { p.GetEditable(nom, booleen); });
    Lire([&] { p.GetRang(nom, entier); });
    Lire([&] { p.GetVisible(nom, booleen); });
    Lire([&] { p.GetVisibiliteMemorisee(nom, booleen); });
    Lire([&] { p.GetTri(nom, entier, avecSens, sens); });
  }
  int32_t a = 0, b = 0;
  int8_t sens = 0;
  Lire([&] { p.GetCumul(a); });
  Lire([&] { p.GetNiveaux(a, b); });
  for (int32_t rang : {1, 2}) {
    Lire([&] { p.GetColonneDeTri(rang); });
    Lire([&] { p.GetSensDeTri(rang, sens); });
  }
  return 0;
}
