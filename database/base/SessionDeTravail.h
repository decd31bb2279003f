// The work session of a stored base: open while the base holds changes not yet written. The first
// change of the base opens it, writing the base closes it, and the subscribers of
// TSessionDeTravailChangeEvent hear of every switch and of nothing else.
#pragma once

#include "comm/services/InvocateursMultiples.h"
#include "database/base/InterfacesNetBase.h"
#include "foundation/object/ObjetInterfacable.h"

namespace orv {

class TBaseXi;

class ISessionDeTravail : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{ABDCEADC-0EEF-4706-AD17-CE837023DE36}");
  virtual void Fermer() = 0;
  virtual void Ouvrir() = 0;
  virtual bool EstOuverte() = 0;

protected:
  ~ISessionDeTravail() = default;
};

using TSessionDeTravailChangeEvent = TypePtrMethode<ISessionDeTravail*>;

// Reference counted.
class TNetSessionDeTravail : public TObjetInterfacable, public ISessionDeTravail {
  ORV_CLASSE(TNetSessionDeTravail, TObjetInterfacable, ISessionDeTravail)
public:
  // ABase and AInvocateurs (not owned) outlive the session; AControleBase is kept for its
  // lifetime.
  TNetSessionDeTravail(bool AAutoLiberation, TBaseXi* ABase, TGestionnaireInvocateursMultiples* AInvocateurs,
                       Ref<IControleBase> AControleBase);

  // Opens a closed session when PeutOuvrir, then tells the subscribers.
  void Ouvrir() override;
  // Closes an open session, then tells the subscribers.
  void Fermer() override;
  bool EstOuverte() override { return FOuverte; }

  // False while the base of tables holds its events back.
  virtual bool PeutOuvrir();

  const Ref<IControleBase>& ControleBase() const { return FControleBase; }

private:
  void Notifier();

  TGestionnaireInvocateursMultiples* FInvocateurs;  // not owned
  bool FOuverte = false;
  TBaseXi* FBase;  // not owned
  Ref<IControleBase> FControleBase;
};

}  // namespace orv
