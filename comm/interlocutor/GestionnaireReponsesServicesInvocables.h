// The pending responses of an interlocutor: whoever waits for the answer of a call, or receives
// the callback calls of an exchange, registers a subscriber and gets a response id; the id goes
// out with the request and comes back with the response or callback, and the manager hands what
// arrives to the subscriber, forgetting the id when the exchange is over. Used on the thread of
// the interlocutor and its callers, without locks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"

namespace orv {

class IAbonneReponseServiceInvocable : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0F66AA33-B5A6-48C8-8564-EF2C9076DC5E}");
  // AIndice: -1 for the final response of a request, else the method index of a callback call;
  // AContexte: the interlocutor's serialisation context.
  virtual void SurReponse(int32_t AIndice, const Ref<IInterface>& AContexte, const TBytes& ADonnees,
                          uint32_t AAutorisations) = 0;
  // The exchange failed remotely; the subscriber takes the exception.
  virtual void SurException(std::unique_ptr<Exception> AException) = 0;
  // The exchange is over; AEchec with a message when it ended without an answer.
  virtual void Terminer(bool AEchec, const String& AMessage) = 0;
};

class IGestionnaireReponsesServicesInvocables : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{CBBD55CE-59C9-4428-91BA-9E91A48FB110}");
  // Registers the subscriber under a new id: 1, 2, ... 2147483647, then 1 again, never 0.
  virtual int32_t Ajouter(const Ref<IAbonneReponseServiceInvocable>& AAbonne) = 0;
  // Forgets which ids were registered since the last call.
  virtual void OublierNouveauxIds() = 0;
  // Ends every exchange registered since the last OublierNouveauxIds with Terminer(true, AMessage).
  virtual void AbandonnerNouveauxIds(const String& AMessage) = 0;
  virtual void Repondre(int32_t AId, int32_t AIndice, const Ref<IInterface>& AContexte, const TBytes& ADonnees,
                        uint32_t AAutorisations) = 0;
  // Frees the exception when the id is not pending.
  virtual void RepondreException(int32_t AId, std::unique_ptr<Exception> AException) = 0;
  // Ends one exchange, or all of them for AId 0.
  virtual void Terminer(int32_t AId, bool AEchec, const String& AMessage) = 0;
  virtual bool EstVide() = 0;
};

class TGestionnaireReponsesServicesInvocables : public TObjetInterfacable,
                                                public IGestionnaireReponsesServicesInvocables {
  ORV_CLASSE(TGestionnaireReponsesServicesInvocables, TObjetInterfacable, IGestionnaireReponsesServicesInvocables)
public:
  explicit TGestionnaireReponsesServicesInvocables(bool AAutoLiberation = true);

  int32_t Ajouter(const Ref<IAbonneReponseServiceInvocable>& AAbonne) override;
  void OublierNouveauxIds() override { FNouveauxIds.clear(); }
  void AbandonnerNouveauxIds(const String& AMessage) override;
  void Repondre(int32_t AId, int32_t AIndice, const Ref<IInterface>& AContexte, const TBytes& ADonnees,
                uint32_t AAutorisations) override;
  void RepondreException(int32_t AId, std::unique_ptr<Exception> AException) override;
  void Terminer(int32_t AId, bool AEchec, const String& AMessage) override;
  bool EstVide() override { return FAbonnes.empty(); }

protected:
  // The id after which numbering resumes.
  void SetDernierId(int32_t ADernierId) { FDernierId = ADernierId; }

private:
  // Removes a pending id; nil when it was not pending.
  Ref<IAbonneReponseServiceInvocable> Retirer(int32_t AId);

  std::map<int32_t, Ref<IAbonneReponseServiceInvocable>> FAbonnes;
  int32_t FDernierId = 0;
  std::vector<int32_t> FNouveauxIds;
};

}  // namespace orv
