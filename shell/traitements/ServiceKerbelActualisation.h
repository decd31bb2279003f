// The refresh service of the views that show server data changing by itself (connected users, the
// event journal, profiles...): an idle application service that, at most once per interval and
// while it is active, asks every registered view to refresh. Each administered entity owns one, and
// so does the main window. It tells the loop its next due tick, so that an idle console wakes for
// it. GUI thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/object/ServicesApplication.h"
#include "platform/rtl/HorlogeMonotone.h"

namespace orv {

class IActualisable : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{4A9C3747-3532-4017-B1C4-A976183B9E78}");
  virtual void Actualiser() = 0;

protected:
  ~IActualisable() = default;
};

// Owned by its creator (no automatic freeing), which frees it or calls Arreter. The application
// services hold a relay of it, not the service itself: its owner may free it during an idle pass (an
// entity freed by a deferred treatment), and the relay, left with nothing to serve, goes later.
class TServiceKerbelActualisation : public TObjetInterfacable, public IServiceKerbel, public IServiceKerbelEcheance {
  ORV_CLASSE(TServiceKerbelActualisation, TObjetInterfacable, IServiceKerbel, IServiceKerbelEcheance)
public:
  // AIntervalle in seconds. Joins the idle services, inactive. AHorloge: the tick source (the
  // loop's clock; nullptr reads LireTickCount).
  explicit TServiceKerbelActualisation(int32_t AIntervalle, SourceTickCount AHorloge = nullptr);
  // Arreter.
  ~TServiceKerbelActualisation() override;

  bool GetActif() override { return FActif; }
  // A change makes the next idle call refresh at once.
  void SetActif(bool AActif) override;
  // The periodic pass: when due, moves the due tick one interval on and refreshes every view.
  // Always true: the service never keeps the loop from waiting.
  bool Executer() override;
  bool Entrer() override;
  void Sortir() override { --FCompteurExecution; }
  // While active: the due tick (now when a refresh is due at the next call); none while inactive.
  std::optional<uint64_t> ProchaineEcheanceMs() override;

  // ATous: among the views only full passes refresh (every periodic pass is one); else among those
  // every pass refreshes. A view already in that list is not added again.
  void Abonner(const Ref<IActualisable>& AVue, bool ATous);
  void Desabonner(const Ref<IActualisable>& AVue, bool ATous);
  // Nothing while a drop-down list is open (a refresh would close it). Else asks the views of the
  // full list (ATous), then those of the other, while the service is active: an EAbort stops the
  // walk of that list, any other exception of a view is ignored.
  void Rafraichir(bool ATous);
  // Empties both lists, deactivates the service and takes it out of the application services.
  void Arreter();

private:
  using TypeVues = std::vector<Ref<IActualisable>>;
  void RafraichirListe(const TypeVues& AVues);

  bool FActif = false;
  int32_t FCompteurExecution = 0;
  int32_t FIntervalle;        // ms
  uint64_t FProchainTop = 0;  // 0: at the next call
  TypeVues FVuesTous;
  TypeVues FVuesToujours;
  SourceTickCount FHorloge;
  Ref<IServiceKerbel> FRelais;  // nil once stopped
};

}  // namespace orv
