// The scheduled tasks of the process: a task is run again and again by the process-wide service,
// on the thread that runs the process's remote calls, every period once its first delay has
// passed. The service is registered in the application's extension dictionary by the host that
// runs one; without a service no task runs.
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"

namespace orv {

class ITacheProgrammee : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{2B8E64C1-7F0D-4A93-9C25-D41E0B7A8F36}");
  virtual void Executer() = 0;

protected:
  ~ITacheProgrammee() = default;
};

class IServiceTachesProgrammees : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C5A0F3E9-61B4-4D2E-8A7C-93F58E1D26B0}");
  // The task runs first ADelaiPremiereExecutionMs after this call, then every APeriodeMs; an
  // inactive task waits until it is switched on.
  virtual void AjouterTache(const Ref<ITacheProgrammee>& ATache, uint32_t APeriodeMs,
                            uint32_t ADelaiPremiereExecutionMs, bool AActive) = 0;
  // The task is not run again; an unknown task does nothing.
  virtual void RetirerTache(const Ref<ITacheProgrammee>& ATache) = 0;

protected:
  ~IServiceTachesProgrammees() = default;
};

// The service registered in the application's extension dictionary; nil when there is none.
Ref<IServiceTachesProgrammees> GetServiceTachesProgrammees();

}  // namespace orv
