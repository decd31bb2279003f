/*
 * Refreshes the subscribed views from the application's idle passes, at most once per interval.
 * The application services hold only the relay, which forwards their calls through a plain
 * pointer; the constructor registers it, and Arreter withdraws it and then clears the pointer.
 * Executer compares the clock with FProchainTop and, when due, hands over to Rafraichir, which
 * walks copies of the two view lists. A change of SetActif puts FProchainTop back to 0, so the
 * next pass is due whatever the interval.
 */
#include "shell/traitements/ServiceKerbelActualisation.h"

#include <algorithm>

#include "foundation/affichage/ServicesFiches.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

namespace {

// What the application services hold: forwards to the refresh service until it stops.
class TRelaisActualisation : public TObjetInterfacable, public IServiceKerbel, public IServiceKerbelEcheance {
  ORV_CLASSE(TRelaisActualisation, TObjetInterfacable, IServiceKerbel, IServiceKerbelEcheance)
public:
  explicit TRelaisActualisation(TServiceKerbelActualisation* AService) : TObjetInterfacable(true), FService(AService) {}

  bool GetActif() override { return FService && FService->GetActif(); }
  void SetActif(bool AActif) override {
    if (FService) FService->SetActif(AActif);
  }
  // Once detached it answers true, as the service itself does, so a stopped relay does not ask the
  // loop for more passes.
  bool Executer() override { return !FService || FService->Executer(); }
  bool Entrer() override { return FService && FService->Entrer(); }
  void Sortir() override {
    if (FService) FService->Sortir();
  }
  std::optional<uint64_t> ProchaineEcheanceMs() override {
    return FService ? FService->ProchaineEcheanceMs() : std::nullopt;
  }

  void Detacher() { FService = nullptr; }

private:
  TServiceKerbelActualisation* FService;
};

}  // namespace

TServiceKerbelActualisation::TServiceKerbelActualisation(int32_t AIntervalle, SourceTickCount AHorloge)
    : TObjetInterfacable(false), FIntervalle(AIntervalle * 1000), FHorloge(AHorloge ? AHorloge : LireTickCount) {
  FRelais = Creer<TRelaisActualisation>(this);
  TServicesApplication::Ajouter(FRelais, dsiIdle, psiIndifferent, false);
}

TServiceKerbelActualisation::~TServiceKerbelActualisation() { Arreter(); }

void TServiceKerbelActualisation::SetActif(bool AActif) {
  if (AActif == FActif) return;
  FActif = AActif;
  FProchainTop = 0;
}

bool TServiceKerbelActualisation::Executer() {
  const uint64_t maintenant = FHorloge();
  if (FProchainTop == 0 || maintenant >= FProchainTop) {
    // Counted from now, not from the tick that was due, so a late pass is not made up for: with 5
    // s, due at 10000 and called at 12300, the next is 17300. Set before the walk, so that a view
    // that toggles SetActif keeps its reset to 0. A negative interval counts as 0.
    FProchainTop = maintenant + static_cast<uint64_t>(std::max(FIntervalle, 0));
    Rafraichir(true);
  }
  return true;
}

bool TServiceKerbelActualisation::Entrer() {
  // Refuses a second entry until Sortir brings the counter back to 0. A caller refused here must
  // not call Sortir, which would release the entry of the first one.
  if (FCompteurExecution != 0) return false;
  FCompteurExecution = 1;
  return true;
}

std::optional<uint64_t> TServiceKerbelActualisation::ProchaineEcheanceMs() {
  if (!FActif) return std::nullopt;
  return FProchainTop == 0 ? FHorloge() : FProchainTop;
}

void TServiceKerbelActualisation::Abonner(const Ref<IActualisable>& AVue, bool ATous) {
  TypeVues& vues = ATous ? FVuesTous : FVuesToujours;
  if (AVue && std::find(vues.begin(), vues.end(), AVue) == vues.end()) vues.push_back(AVue);
}

void TServiceKerbelActualisation::Desabonner(const Ref<IActualisable>& AVue, bool ATous) {
  TypeVues& vues = ATous ? FVuesTous : FVuesToujours;
  const auto trouve = std::find(vues.begin(), vues.end(), AVue);
  if (trouve != vues.end()) vues.erase(trouve);
}

void TServiceKerbelActualisation::Rafraichir(bool ATous) {
  if (ListeDeroulanteOuverte()) return;
  // Over copies: a view may subscribe or unsubscribe views while it refreshes.
  if (ATous) RafraichirListe(TypeVues(FVuesTous));
  RafraichirListe(TypeVues(FVuesToujours));
}

void TServiceKerbelActualisation::RafraichirListe(const TypeVues& AVues) {
  for (const auto& vue : AVues) {
    // Tested again for each view, since one of them may deactivate or stop the service during the
    // walk.
    if (!FActif) continue;
    try {
      vue->Actualiser();
    } catch (const EAbort&) {
      return;
    } catch (const Exception&) {
      // A view that fails to refresh does not keep the others from it.
    }
  }
}

void TServiceKerbelActualisation::Arreter() {
  TypeVues tous = std::move(FVuesTous);  // released once the lists are consistent
  TypeVues toujours = std::move(FVuesToujours);
  FVuesTous.clear();
  FVuesToujours.clear();
  SetActif(false);
  // A second call, such as the destructor's after an explicit Arreter, ends here.
  if (!FRelais) return;
  const Ref<IServiceKerbel> relais = std::move(FRelais);
  TServicesApplication::Enlever(relais);
  // A pass under way may still reach the relay: it finds nothing to serve.
  static_cast<TRelaisActualisation*>(relais.get())->Detacher();
}

}  // namespace orv
