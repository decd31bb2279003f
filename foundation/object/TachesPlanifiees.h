// Scheduled tasks: small tasks run at every invocation of a trigger of the
// application services (the process-wide scheduler owns one service per
// trigger). The scheduler has no clock: timing belongs to the tasks.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "foundation/object/ServicesApplication.h"

namespace orv {

class ITachePlanifieeMin : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{A2E56D21-0192-4793-B357-58230ADDFFC4}");
  virtual void ExecuterTache() = 0;
};

class IServiceTachesPlanifiees : public IServiceKerbel {
public:
  static constexpr Guid IID = Guid::Litteral("{B3FFF876-E5D9-4C67-AA59-A0776049C605}");
  virtual void AjouterTache(const Ref<ITachePlanifieeMin>& ATache) = 0;
  virtual void EnleverTache(const Ref<ITachePlanifieeMin>& ATache) = 0;
};

// Runs its tasks in order at each invocation; a failing task does not stop
// the others, and the service never keeps the loop from blocking.
class TServiceTachesPlanifiees : public TServiceKerbelNonReentrant, public IServiceTachesPlanifiees {
  ORV_CLASSE(TServiceTachesPlanifiees, TServiceKerbelNonReentrant, IServiceTachesPlanifiees)
public:
  explicit TServiceTachesPlanifiees(bool AAutoLiberation) : TServiceKerbelNonReentrant(AAutoLiberation) {}

  // Duplicates allowed; EnleverTache removes the first occurrence.
  void AjouterTache(const Ref<ITachePlanifieeMin>& ATache) override;
  void EnleverTache(const Ref<ITachePlanifieeMin>& ATache) override;
  bool Executer() override;

  bool GetActif() override { return TServiceKerbelNonReentrant::GetActif(); }
  void SetActif(bool AActif) override { TServiceKerbelNonReentrant::SetActif(AActif); }
  bool Entrer() override { return TServiceKerbelNonReentrant::Entrer(); }
  void Sortir() override { TServiceKerbelNonReentrant::Sortir(); }

private:
  std::vector<Ref<ITachePlanifieeMin>> FTaches;
};

// One scheduling service per trigger, registered with the application services.
class TServicesTachesPlanifiees : public TObject {
  ORV_CLASSE(TServicesTachesPlanifiees, TObject)
public:
  TServicesTachesPlanifiees();
  ~TServicesTachesPlanifiees() override;

  void Ajouter(const Ref<ITachePlanifieeMin>& ATache, TypeDeclenchementServiceKerbel ADeclenchement);
  void Enlever(const Ref<ITachePlanifieeMin>& ATache, TypeDeclenchementServiceKerbel ADeclenchement);

private:
  std::array<Ref<IServiceTachesPlanifiees>, 2> FServices;
};

// The process-wide scheduler, created on first Ajouter.
class TSingletonTachesPlanifiees : public TClasseFinalisable {
public:
  static void Ajouter(const Ref<ITachePlanifieeMin>& ATache, TypeDeclenchementServiceKerbel ADeclenchement);
  static void Enlever(const Ref<ITachePlanifieeMin>& ATache, TypeDeclenchementServiceKerbel ADeclenchement);
  static void Finaliser();
};

}  // namespace orv
