// The base instanciators: they build the two halves of a base (its base of tables and its stored
// base), answer what the stored base asks of its kind (serialisation context, default opening modes,
// work session, connection to the communication layer), and publish one base at a time to the
// remote services through their interlocutor. A base with a session (TBaseXiAvecSession) reads the
// current user session through a holder and tells the sessions when its loading ends.
//
// Used on the thread that owns the bases; no lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/tcp/InterfacesGestionSessions.h"
#include "comm/tcp/NotifieursSession.h"
#include "database/netbase/ContextesSerialisationNetBase.h"
#include "database/netbase/NetBase.h"
#include "foundation/logging/AfficheurTrace.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "system/crypto/SecretChiffrementSymetrique.h"

namespace orv {

// The remote service through which a client tells the server that it closes its copy of the base.
ORV_INTERFACE_INVOCABLE(IServiceSignalementNetBaseDistante, IInterface, "{2CC03ACB-DDB8-400C-A0C0-7D6ADC579E39}",
                        (void, SignalerFermeture));

// What a base with a session is built with; any of them may be nil.
struct TypeExtensionsBaseAvecSession {
  Ref<IDossierSpecial> FDossierSpecial;
  Ref<IInformationApplication> FInformationApplication;
  Ref<IGestionSessionsUtilisateurs> FGestionSessions;
  Ref<IAfficheurTrace> FAfficheurTrace;
  Ref<INotifieurEventImpactantSession> FNotifieurEventImpactantSession;
  Ref<IGestionChiffrementAsymSecretChiffrementSymetrique> FGestionChiffrementAsymSecretNetBase;

  TypeExtensionsBaseAvecSession() = default;
  TypeExtensionsBaseAvecSession(
      Ref<IInformationApplication> AInformationApplication, Ref<IDossierSpecial> ADossierSpecial,
      Ref<IAfficheurTrace> AAfficheurTrace, Ref<IGestionSessionsUtilisateurs> AGestionSessions,
      Ref<INotifieurEventImpactantSession> ANotifieurEventImpactantSession,
      Ref<IGestionChiffrementAsymSecretChiffrementSymetrique> AGestionChiffrementAsymSecretNetBase);
};

class IInstanciateurBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{306B57BD-4EEB-472F-A0ED-86CC50A73444}");
  // A new base of tables and its stored base (which keeps this instanciator), for that remote kind.
  virtual void InstancierBase(uint8_t AGenreDistant, std::unique_ptr<TBaseXi>& ABaseXi,
                              std::unique_ptr<TNetBase>& ANetBase) = 0;
  // The published base (not owned), nil when none.
  virtual TNetBase* GetBasePubliee() = 0;
  // Publishes ANetBase (nil: unpublishes) and, with AConnecter, connects its interlocutor to the
  // instanciator's. "Impossible de publier deux bases" when another base is published.
  virtual void PublierBase(TNetBase* ANetBase, bool AConnecter) = 0;
  virtual void SuspendreAffichageTrace() = 0;
  virtual void ReprendreAffichageTrace() = 0;

protected:
  ~IInstanciateurBase() = default;
};

// The common part. Subclasses give the bases (InstancierBase), the interlocutor the bases are
// published through (GetInterlocuteur) and the holder of the users' parameters; the base's file
// comes from IFabriqueObjetsNetBase when the subclass offers it.
class TCustomInstanciateurBase : public TObjetInterfacable, public IPersonnalisationNetBase, public IInstanciateurBase {
  ORV_CLASSE(TCustomInstanciateurBase, TObjetInterfacable, IPersonnalisationNetBase, IInstanciateurBase)
public:
  TCustomInstanciateurBase(bool AAutoLiberation, Ref<IInformationApplication> AInformationApplication,
                           Ref<IAfficheurTrace> AAfficheurTrace);

  // ---- Virtual operations, in order
  void InstancierBase(uint8_t AGenreDistant, std::unique_ptr<TBaseXi>& ABaseXi,
                      std::unique_ptr<TNetBase>& ANetBase) override = 0;
  // Switches the base's interlocutor on (off).
  void ActiverInterlocuteurBase(TNetBase& ANetBase, bool AActiver) override;
  // For the base the console works on (remote kind 0): the interlocutor of its roles connected to
  // the instanciator's gets its context, subscribes the proxies of its invokers and becomes its
  // notification target. "Interlocuteur non trouvé." when none plays its roles.
  void ConnecterBase(TNetBase& ANetBase) override;
  // Unpublishes the base, undoes what ConnecterBase did and switches the base's interlocutor off.
  void DeconnecterBase(TNetBase& ANetBase) override;
  void AvantDeconnexion(TNetBase&) override {}
  Ref<IListeNetFormatterClass> GetListeNetFormatterClass() override { return nullptr; }
  // The interlocutor the bases are published through (may be nil).
  virtual Ref<IInterlocuteur> GetInterlocuteur() = 0;
  bool AccepteBase(TNetBase&) override { return true; }
  // A TContexteSerialisationNetBase without sessions manager.
  Ref<IContexteSerialisation> CreerContexteSerialisation(TNetBase& ANetBase) override;
  Ref<IInterface> CreerFichierParametresUtilisateur(TNetBase& ANetBase) override = 0;
  // GOF_LectureEcriture.
  std::vector<TypeModeOuvertureFichier> GetModesOuvertureParDefaut() override;
  // A TNetSessionDeTravail over the base's base of tables.
  Ref<ISessionDeTravail> CreerSessionDeTravail(TNetBase& ANetBase) override;
  Ref<IPatchNetBase> CreerGestionCorrectifs(TNetBase&) override { return nullptr; }
  Ref<ITraitementPostLecture> CreerObjetComplementaire(TNetBase&) override { return nullptr; }
  void AvantPreparationOuverture(TNetBase&, int32_t) override {}
  Ref<IInterface> GetObjetParametresUtilisateur(TNetBase&) override { return nullptr; }
  // When the commands are locked, for a base of remote kind 0: the interlocutor of its roles gets
  // its context.
  void SurVerrouillageCommandes(TNetBase& ANetBase, bool AVerrouille) override;

  // ---- IInstanciateurBase
  TNetBase* GetBasePubliee() override { return FBasePubliee; }
  void PublierBase(TNetBase* ANetBase, bool AConnecter) override;
  void SuspendreAffichageTrace() override;
  void ReprendreAffichageTrace() override;

  const Ref<IInformationApplication>& InformationApplication() const { return FInformationApplication; }
  const Ref<IAfficheurTrace>& AfficheurTrace() const { return FAfficheurTrace; }

protected:
  // The interlocutor connected to the instanciator's that plays one of the roles of the base's own
  // interlocutor, another than the base's own when there is one (the base's own is connected to it
  // too once published, and the connected interlocutors come in no meaningful order); nil when the
  // base has none; raises "Interlocuteur non trouvé." when no interlocutor of those roles is connected.
  Ref<IInterlocuteur> InterlocuteurDesRoles(TNetBase& ANetBase);

private:
  // Fields, in order.
  TNetBase* FBasePubliee = nullptr;  // not owned
  Ref<IInformationApplication> FInformationApplication;
  Ref<IAfficheurTrace> FAfficheurTrace;
};

// The instanciator of the bases whose calls carry a user session.
class TInstanciateurBaseAvecSession : public TCustomInstanciateurBase {
  ORV_CLASSE(TInstanciateurBaseAvecSession, TCustomInstanciateurBase)
public:
  TInstanciateurBaseAvecSession(bool AAutoLiberation, const TypeExtensionsBaseAvecSession& AExtensions);

  // A TContexteSerialisationNetBase with the sessions manager.
  Ref<IContexteSerialisation> CreerContexteSerialisation(TNetBase& ANetBase) override;

  const Ref<IDossierSpecial>& DossierSpecial() const { return FDossierSpecial; }
  const Ref<INotifieurEventImpactantSession>& NotifieurEventImpactantSession() const {
    return FNotifieurEventImpactantSession;
  }
  const Ref<IGestionChiffrementAsymSecretChiffrementSymetrique>& GestionChiffrementAsymSecretNetBase() const {
    return FGestionChiffrementAsymSecretNetBase;
  }
  const Ref<IGestionSessionsUtilisateurs>& GestionSessions() const { return FGestionSessions; }

private:
  // Fields, in order.
  Ref<IDossierSpecial> FDossierSpecial;
  Ref<INotifieurEventImpactantSession> FNotifieurEventImpactantSession;
  Ref<IGestionChiffrementAsymSecretChiffrementSymetrique> FGestionChiffrementAsymSecretNetBase;
  Ref<IGestionSessionsUtilisateurs> FGestionSessions;
};

// A base of tables that knows the current user session.
class TBaseXiAvecSession : public TBaseXi {
  ORV_CLASSE(TBaseXiAvecSession, TBaseXi)
public:
  // Both may be nil.
  TBaseXiAvecSession(int32_t AOptions, Ref<INotifieurEventImpactantSession> ANotifieurEventImpactantSession,
                     Ref<IAccesseurLectureSessionCourante> AAccesseurSessionCourante);

  // A flag other than 0 tells the sessions that the base is loaded (EIS_ChargementBase).
  void SetChargee(int32_t AChargee) override;

  // The current session, nil when none.
  Ref<ISessionUtilisateur> GetSession();
  // Of the current session (which the holder keeps alive); an internal error without one.
  TQui* GetQui();
  TDictExtensionsParcourable* GetExtensionsSession();

private:
  ISessionUtilisateur& SessionObligatoire();

  // Fields, in order.
  Ref<INotifieurEventImpactantSession> FNotifieurEventImpactantSession;
  Ref<IAccesseurLectureSessionCourante> FAccesseurSessionCourante;
};

}  // namespace orv
