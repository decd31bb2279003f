// The side data of remote calls: beside its parameters, a call carries data written by managers
// the two ends agree on (the caller's languages, the session, the base...). The caller's manager
// writes them into the request; the callee's manager reads them back into a bracket around the
// execution of the call.
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/String.h"

namespace orv {

class IFormatter;

// The journal of the calls a process serves: told of each call and of each failure.
class IJournalInvocationsServices : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6B330EE8-FDC3-4D2E-A656-43677B80D5E1}");

  // A call of method aMethode of service aService is about to run.
  virtual void TracerInvocation(StringView AService, StringView AMethode) = 0;
  // The call of method aIndiceMethode of service aGuidService, made with aAutorisations, failed
  // with aException.
  virtual void TracerEchec(const Exception& AException, const Guid& AGuidService, int32_t AIndiceMethode,
                           int32_t AAutorisations) = 0;
  // A line of its own (the session a call runs in, ...).
  virtual void TracerTexte(StringView ATexte) = 0;

protected:
  ~IJournalInvocationsServices() = default;
};

// Side-data flags: this side data is not sent.
inline constexpr int32_t kDonneesAnnexesNonTransmises = 0x10;

// Around the execution of one received call.
class ITransactionBackendServices : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{64581BE2-A6FB-4FC4-ADB0-9FC845844877}");

  // When the call begins (aJournal may be null).
  virtual void Debuter(IJournalInvocationsServices* AJournal) = 0;
  // When it ends.
  virtual void Terminer(bool ASucces) = 0;

protected:
  ~ITransactionBackendServices() = default;
};

class IGestionDonneesAnnexes : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6BCB0488-D8C5-492C-B87E-7A12727F5601}");

  // Writes the side data of an outgoing call.
  virtual void EcrireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) = 0;
  // Reads those of an incoming call: the bracket of its execution, or nil.
  virtual Ref<ITransactionBackendServices> LireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) = 0;

protected:
  ~IGestionDonneesAnnexes() = default;
};

}  // namespace orv
