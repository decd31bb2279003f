// The user-session notifications of an administered entity: the notifiers hold the multicast
// invokers on which subscribers register and through which the entity broadcasts them.
#pragma once

#include <cstdint>

#include "comm/services/InvocateursMultiples.h"
#include "comm/tcp/SessionUtilisateur.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/object/TypeInfo.h"
#include "foundation/serialisation/InterfaceInvocable.h"

namespace orv {

// Stored on one byte and passed by value to SurEvenementImpactantSessions.
ORV_ENUMERATION(TypeEventImpactantSession, uint8_t, EIS_ChargementBase);

// What an impersonation section leaves for its end: the level reached.
struct TypeContexteImpersonnalisation {
  // Starts at 0. The entry calls take the structure as var and can write the level; the exit call
  // takes it as const and reads it back. Each section therefore needs its own context, kept
  // unchanged until its end.
  int32_t NiveauImpersonnalisation = 0;
};
// The field is named explicitly: one added to the structure is absent from this list until it is
// written here too.
ORV_ENREGISTREMENT(TypeContexteImpersonnalisation, NiveauImpersonnalisation);

// Each parameter is given as mode, type and name. The change of current session is the one
// notification here that carries an impersonation level beside the session.
ORV_INTERFACE_INVOCABLE(INotifSession, IInterface, "{7C2E4A19-D6B8-4F03-95E1-3B8A0F6C2D47}",
                        (void, NouvelleSession, (const, Ref<ISessionUtilisateur>, ASession)),
                        (void, ChangementSessionCourante, (const, Ref<ISessionUtilisateur>, ASession),
                         (valeur, int32_t, ANiveauImpersonnalisation)),
                        (void, FermetureSession, (const, Ref<ISessionUtilisateur>, ASession)),
                        (void, SuppressionSession, (const, Ref<ISessionUtilisateur>, ASession)));

// A context filled by either entry call is meant for SortirSectionImpersonnalisation.
// BasculerSurLaSessionApplicative takes no context, so it leaves nothing to hand back.
ORV_INTERFACE_INVOCABLE(INotifImpactSessionsUtilisateur, IInterface, "{A4F18C63-2B7D-4E95-8C0A-61D3E9B27F50}",
                        (void, SurEvenementImpactantSessions, (valeur, TypeEventImpactantSession, AEvenement)),
                        (void, EntrerSectionImpersonnalisationEnTantQueApp,
                         (var, TypeContexteImpersonnalisation, AContexte)),
                        (void, EntrerSectionImpersonnalisationEnTantQueClientLocale,
                         (var, TypeContexteImpersonnalisation, AContexte), (valeur, bool, ATolererAbsenceSession)),
                        (void, SortirSectionImpersonnalisation, (const, TypeContexteImpersonnalisation, AContexte)),
                        (void, BasculerSurLaSessionApplicative));

class INotifieurChangementSession : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5B93D07E-1A4C-4F68-B2E5-C87F3016A9D2}");
  // The multicast invoker of INotifSession.
  virtual Ref<IInvocateurMultiple> GetInvocateurNotifSession() = 0;

protected:
  // Protected and not virtual: a holder cannot delete the object through this interface and has to
  // release its reference instead.
  ~INotifieurChangementSession() = default;
};

class INotifieurEventImpactantSession : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E0C7625A-94F1-4B3D-A86E-2D51B8F04C93}");
  // The multicast invoker of INotifImpactSessionsUtilisateur.
  virtual Ref<IInvocateurMultiple> GetInvocateurNotifImpactSessions() = 0;

protected:
  ~INotifieurEventImpactantSession() = default;
};

class TNotifieurChangementSession : public TObjetInterfacable, public INotifieurChangementSession {
  ORV_CLASSE(TNotifieurChangementSession, TObjetInterfacable, INotifieurChangementSession)
public:
  TNotifieurChangementSession();
  Ref<IInvocateurMultiple> GetInvocateurNotifSession() override { return FInvocateur; }

private:
  // Set in the constructor and not replaced afterwards; each call of the getter gives another
  // reference to this same invoker, so registrations made through one are seen through the others.
  Ref<IInvocateurMultiple> FInvocateur;
};

class TNotifieurEventImpactantSession : public TObjetInterfacable, public INotifieurEventImpactantSession {
  ORV_CLASSE(TNotifieurEventImpactantSession, TObjetInterfacable, INotifieurEventImpactantSession)
public:
  TNotifieurEventImpactantSession();
  Ref<IInvocateurMultiple> GetInvocateurNotifImpactSessions() override { return FInvocateur; }

private:
  // Separate from the invoker of INotifSession: a subscriber to both families of notifications
  // registers once on each.
  Ref<IInvocateurMultiple> FInvocateur;
};

}  // namespace orv
