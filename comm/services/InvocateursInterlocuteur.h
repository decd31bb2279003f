// The invokers that send the requests of calling-side proxies through an interlocutor: the
// service invoker sends to one target interlocutor and, unless the call is asynchronous, waits
// for the response (the waiting thread keeps working through its wait object); the notification
// invoker sends one request to every identifier that routes to its interlocutor and never waits;
// the callback invoker sends the calls of a callback interface back to the interlocutor that
// passed the callback. The factory gives the connection code service and callback invokers.
// Used on the thread of the interlocutor, without locks.
#pragma once

#include <cstdint>
#include <memory>

#include "comm/interlocutor/GestionAttenteMaxInterlocuteur.h"
#include "comm/interlocutor/GestionnaireReponsesServicesInvocables.h"
#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/services/InvocateurService.h"
#include "foundation/object/Attente.h"
#include "foundation/object/ObjetInterfacable.h"

namespace orv {

class TInvocateurInterlocuteur : public TObjetInterfacable, public IInvocateurService {
  ORV_CLASSE(TInvocateurInterlocuteur, TObjetInterfacable, IInvocateurService)
public:
  TInvocateurInterlocuteur(bool AAutoLiberation, Ref<IInterlocuteur> AInterlocuteur, uint32_t ATypeDeClient,
                           bool AEstSansReponse);

  uint32_t GetTypeDeClient() override { return FTypeDeClient; }
  bool EstSansReponse() override { return FEstSansReponse; }
  Ref<IContexteSerialisation> GetContexteSerialisation() override { return FInterlocuteur->GetContexteSerialisation(); }

  const Ref<IInterlocuteur>& Interlocuteur() const { return FInterlocuteur; }

private:
  Ref<IInterlocuteur> FInterlocuteur;
  uint32_t FTypeDeClient;
  bool FEstSansReponse;
};

// Sends to one target and waits for the response, unless the call is asynchronous. Built
// auto-free.
class TInvocateurServiceInterlocuteur : public TInvocateurInterlocuteur {
  ORV_CLASSE(TInvocateurServiceInterlocuteur, TInvocateurInterlocuteur)
public:
  // AGestionAttenteMax: may be nil.
  TInvocateurServiceInterlocuteur(bool AAutoLiberation, Ref<IInterlocuteur> AInterlocuteur, uint32_t ATypeDeClient,
                                  const Guid& AIdCible, Ref<IAttente> AAttente,
                                  Ref<IGestionAttenteMaxInterlocuteur> AGestionAttenteMax);

  // Asynchronous: routed with response id 0, AReponse empty. Otherwise a synchronous subscriber
  // is registered (interruptible unless kAutAttenteNonInterruptible), the request routed with its
  // id and released, and the response awaited: re-checked every 500 ms within the exchange of
  // the maximum-wait manager when there is one.
  void Invoquer(TBytes& AReponse, const Guid& AGuidService, int32_t AIndiceMethode, TBytes& ARequete,
                uint32_t AAutorisations, bool AAsynchrone) override;

private:
  Guid FIdCible;
  Ref<IAttente> FAttente;
  Ref<IGestionAttenteMaxInterlocuteur> FGestionAttenteMax;
};

class IAbonneReponseServiceInvocableSynchrone : public IAbonneReponseServiceInvocable {
public:
  static constexpr Guid IID = Guid::Litteral("{909BE5E6-03B4-4C0C-BE28-87D1EF647399}");
  // Waits through AAttente until the exchange is over (re-checked every ADelaiMax ms, 0: no
  // period); then raises the exception received, as its own class, or EAbort
  // RS_AttenteInterrompue when the wait was interrupted, or gives the response.
  virtual void Attendre(TBytes& AReponse, const Ref<IAttente>& AAttente, int32_t ADelaiMax) = 0;
};

// The waiting side of one synchronous call. Built auto-free.
class TAbonneReponseServiceInvocableSynchrone : public TObjetInterfacable,
                                                public IConditionFinDAttente,
                                                public IAbonneReponseServiceInvocableSynchrone {
  ORV_CLASSE(TAbonneReponseServiceInvocableSynchrone, TObjetInterfacable, IConditionFinDAttente,
             IAbonneReponseServiceInvocable, IAbonneReponseServiceInvocableSynchrone)
public:
  TAbonneReponseServiceInvocableSynchrone(bool AAutoLiberation, bool AInterruptible);

  void SurReponse(int32_t AIndice, const Ref<IInterface>& AContexte, const TBytes& ADonnees,
                  uint32_t AAutorisations) override;
  void SurException(std::unique_ptr<Exception> AException) override;
  // Only the first call counts.
  void Terminer(bool AEchec, const String& AMessage) override;
  // AArretApplication is the waiting context's interruption: an interruptible call not yet over
  // ends interrupted.
  bool EstAtteinte(bool AArretApplication, bool ATraitementAutorise) override;
  void Attendre(TBytes& AReponse, const Ref<IAttente>& AAttente, int32_t ADelaiMax) override;

  bool EstTerminee() const { return FTermine; }

private:
  bool FInterruptible;
  bool FInterrompu = false;
  bool FTermine = false;
  TBytes FReponse;
  std::unique_ptr<Exception> FException;
};

// Sends every call to each image identifier of its interlocutor that accepts notifications;
// never waits. Built auto-free.
class TInvocateurNotificationInterlocuteur : public TInvocateurInterlocuteur {
  ORV_CLASSE(TInvocateurNotificationInterlocuteur, TInvocateurInterlocuteur)
public:
  TInvocateurNotificationInterlocuteur(bool AAutoLiberation, Ref<IInterlocuteur> AInterlocuteur,
                                       uint32_t ATypeDeClient);

  // Authorisations OR 0x1010; the same payload to every accepted target. With
  // kAutNotificationExclusive, the exclusive target is reset afterwards, also on failure.
  void Invoquer(TBytes& AReponse, const Guid& AGuidService, int32_t AIndiceMethode, TBytes& ARequete,
                uint32_t AAutorisations, bool AAsynchrone) override;
};

Ref<IInvocateurService> CreerInvocateurNotification(const Ref<IInterlocuteur>& AInterlocuteur, uint32_t ATypeDeClient);

class TInvocateurCallbackInterlocuteur;

// Tells its callback invoker that the target went away. Built auto-free.
class TAbonneInterlocuteurPourCallback : public TObjetInterfacable, public IAbonneInterlocuteur {
  ORV_CLASSE(TAbonneInterlocuteurPourCallback, TObjetInterfacable, IAbonneInterlocuteur)
public:
  TAbonneInterlocuteurPourCallback(bool AAutoLiberation, TInvocateurCallbackInterlocuteur* AInvocateur)
      : TObjetInterfacable(AAutoLiberation), FInvocateur(AInvocateur) {}

  void Detacher() { FInvocateur = nullptr; }

  void SurSuppressionIdentifiantImage(const Guid& AIdentifiant) override;
  void SurConnexion(const Ref<IInterlocuteur>&) override {}
  void SurDeconnexion(const Ref<IInterlocuteur>&) override {}
  void SurVerificationContraintesApplicatives(const Guid&, std::unique_ptr<Exception>&) override {}
  void SurAjoutIdentifiantImage(const Guid&) override {}
  void SurTrace(const String&) override {}
  void SurErreur(const Ref<IInterlocuteur>&, const String&, bool) override {}
  void SurEnvoiNotification(const Ref<IInterlocuteur>&, const Guid&, uint32_t, bool&) override {}
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}

private:
  TInvocateurCallbackInterlocuteur* FInvocateur;  // not counted: the invoker detaches it when it goes
};

// Sends the calls of a callback interface back to the interlocutor that passed the callback;
// its destruction ends the callback there (method index -1). Built auto-free.
class TInvocateurCallbackInterlocuteur : public TInvocateurInterlocuteur {
  ORV_CLASSE(TInvocateurCallbackInterlocuteur, TInvocateurInterlocuteur)
public:
  // Its own authorisations are AAutorisations OR 0x81000 (no response, routing failures silent).
  TInvocateurCallbackInterlocuteur(bool AAutoLiberation, Ref<IInterlocuteur> AInterlocuteur, uint32_t ATypeDeClient,
                                   const Guid& AIdCible, int32_t AIdCallback, uint32_t AAutorisations);
  ~TInvocateurCallbackInterlocuteur() override;

  // Nothing once the target is gone; AReponse is always empty.
  void Invoquer(TBytes& AReponse, const Guid& AGuidService, int32_t AIndiceMethode, TBytes& ARequete,
                uint32_t AAutorisations, bool AAsynchrone) override;

  void SurSuppressionIdentifiantImage(const Guid& AIdentifiant);
  bool CibleDisparue() const { return FCibleDisparue; }
  uint32_t Autorisations() const { return FAutorisations; }

private:
  Guid FIdCible;
  int32_t FIdCallback;
  uint32_t FAutorisations;
  bool FCibleDisparue = false;
  Ref<TAbonneInterlocuteurPourCallback> FAbonne;
};

class IFabriqueInvocateursInterlocuteurs : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{D1558057-22F9-4E24-86F7-BAFECF3197DF}");
  // A callback invoker when AIdCallback is not 0, otherwise a service invoker.
  virtual Ref<IInvocateurService> CreerInvocateur(const Ref<IInterlocuteur>& AInterlocuteur, const Guid& AIdCible,
                                                  int32_t AIdCallback, uint32_t AAutorisations) = 0;
};

// Built auto-free.
class TFabriqueInvocateursInterlocuteurs : public TObjetInterfacable, public IFabriqueInvocateursInterlocuteurs {
  ORV_CLASSE(TFabriqueInvocateursInterlocuteurs, TObjetInterfacable, IFabriqueInvocateursInterlocuteurs)
public:
  TFabriqueInvocateursInterlocuteurs(bool AAutoLiberation, uint32_t ATypeDeClient, Ref<IAttente> AAttente,
                                     Ref<IGestionAttenteMaxInterlocuteur> AGestionAttenteMax);

  Ref<IInvocateurService> CreerInvocateur(const Ref<IInterlocuteur>& AInterlocuteur, const Guid& AIdCible,
                                          int32_t AIdCallback, uint32_t AAutorisations) override;

private:
  uint32_t FTypeDeClient;
  Ref<IAttente> FAttente;
  Ref<IGestionAttenteMaxInterlocuteur> FGestionAttenteMax;
};

}  // namespace orv
