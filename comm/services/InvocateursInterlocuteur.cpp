/*
 * Turns a proxy's request bytes into routed requests and, for a synchronous service call, waits
 * for the answer. The service invoker registers a subscriber with the response manager, routes the
 * request under the id it gets, then waits with that subscriber as the end condition. Response,
 * exception and end reach the subscriber as separate calls, and what it has stored by then decides
 * what the caller gets. Notifications and callbacks use the same routing step but return at once
 * with an empty response. A callback invoker also listens for the removal of its target, after
 * which it sends nothing more.
 */
#include "comm/services/InvocateursInterlocuteur.h"

#include "comm/services/Chaines_Services.h"
#include "comm/services/ProxyServiceInvocable.h"
#include "foundation/serialisation/ExceptionSerialisable.h"

namespace orv {

namespace {
// The period of the re-checks while the maximum-wait manager watches the exchange.
constexpr int32_t kDelaiVerificationAttenteMax = 500;
// Added to every notification: a notification, whose routing failures stay silent.
constexpr uint32_t kAutInvocationNotification = kAutNotification | kAutArriveeParMessage;
// Added to every callback call: no response, routing failures silent.
constexpr uint32_t kAutInvocationCallback = kAutSansReponse | kAutArriveeParMessage;
}  // namespace

TInvocateurInterlocuteur::TInvocateurInterlocuteur(bool AAutoLiberation, Ref<IInterlocuteur> AInterlocuteur,
                                                   uint32_t ATypeDeClient, bool AEstSansReponse)
    : TObjetInterfacable(AAutoLiberation),
      FInterlocuteur(std::move(AInterlocuteur)),
      FTypeDeClient(ATypeDeClient),
      FEstSansReponse(AEstSansReponse) {}

// ---- Service invoker

TInvocateurServiceInterlocuteur::TInvocateurServiceInterlocuteur(
    bool AAutoLiberation, Ref<IInterlocuteur> AInterlocuteur, uint32_t ATypeDeClient, const Guid& AIdCible,
    Ref<IAttente> AAttente, Ref<IGestionAttenteMaxInterlocuteur> AGestionAttenteMax)
    : TInvocateurInterlocuteur(AAutoLiberation, std::move(AInterlocuteur), ATypeDeClient, false),
      FIdCible(AIdCible),
      FAttente(std::move(AAttente)),
      FGestionAttenteMax(std::move(AGestionAttenteMax)) {}

// The response id ties the steps together: the manager gives it out, the request carries it and
// the maximum-wait exchange is opened under it. If Ajouter returns 12, the subscriber is
// registered under 12 before the request leaves with 12.
void TInvocateurServiceInterlocuteur::Invoquer(TBytes& AReponse, const Guid& AGuidService, int32_t AIndiceMethode,
                                               TBytes& ARequete, uint32_t AAutorisations, bool AAsynchrone) {
  const Ref<IInterlocuteur>& interlocuteur = Interlocuteur();
  const Guid source = interlocuteur->GetId();
  // Fetched before a subscriber is registered, so a failure here leaves no exchange pending.
  const TBytes annexes = interlocuteur->GetDonneesAnnexes(AAutorisations);
  AReponse.clear();
  if (AAsynchrone) {
    interlocuteur->RouterRequete(source, FIdCible, 0, AAutorisations, AGuidService, AIndiceMethode, ARequete, annexes);
    return;
  }
  // The flag forbids interruption, hence the inverted test: bit clear gives an interruptible
  // subscriber.
  Ref<TAbonneReponseServiceInvocableSynchrone> abonne =
      Creer<TAbonneReponseServiceInvocableSynchrone>(true, (AAutorisations & kAutAttenteNonInterruptible) == 0);
  const Ref<IGestionnaireReponsesServicesInvocables> reponses = interlocuteur->GetGestionnaireReponses();
  // Registration has to come before routing: the request carries the id, and a response to an
  // unregistered id would find no subscriber.
  const int32_t id = reponses->Ajouter(Ref<IAbonneReponseServiceInvocable>(abonne.get()));
  try {
    interlocuteur->RouterRequete(source, FIdCible, id, AAutorisations, AGuidService, AIndiceMethode, ARequete,
                                 annexes);
  } catch (...) {
    // The request never left: no response will end the exchange, so it is not left pending.
    reponses->Terminer(id, true, String());
    // The caller gets the routing failure itself; the subscriber is never waited on, so what it
    // recorded is not seen.
    throw;
  }
  ARequete = TBytes();
  if (!FGestionAttenteMax) {
    abonne->Attendre(AReponse, FAttente, 0);
    return;
  }
  // Once opened, the exchange is closed on both ways out of the wait. Attendre throws for a remote
  // failure or an interruption too, so the catch below is an ordinary path.
  FGestionAttenteMax->DebuterEchange(interlocuteur, source, FIdCible, id, AAutorisations);
  try {
    abonne->Attendre(AReponse, FAttente, kDelaiVerificationAttenteMax);
  } catch (...) {
    FGestionAttenteMax->TerminerEchange(interlocuteur, id);
    throw;
  }
  FGestionAttenteMax->TerminerEchange(interlocuteur, id);
}

// ---- Synchronous subscriber

TAbonneReponseServiceInvocableSynchrone::TAbonneReponseServiceInvocableSynchrone(bool AAutoLiberation,
                                                                                 bool AInterruptible)
    : TObjetInterfacable(AAutoLiberation), FInterruptible(AInterruptible) {}

// Stores the payload without ending the wait: the caller goes on waiting until Terminer sets
// FTermine. One subscriber serves one call, so the index and context are not needed.
void TAbonneReponseServiceInvocableSynchrone::SurReponse(int32_t, const Ref<IInterface>&, const TBytes& ADonnees,
                                                         uint32_t) {
  FReponse = ADonnees;
}

// Takes ownership of the exception but leaves FTermine alone. It has to arrive before Terminer,
// which would otherwise build a plain exception from its message.
void TAbonneReponseServiceInvocableSynchrone::SurException(std::unique_ptr<Exception> AException) {
  FException = std::move(AException);
}

void TAbonneReponseServiceInvocableSynchrone::Terminer(bool AEchec, const String& AMessage) {
  // An interruption sets FTermine as well, so an end that comes late adds no exception and the
  // caller still gets EAbort.
  if (FTermine) return;
  FTermine = true;
  if (AEchec && !FException) FException = std::make_unique<Exception>(AMessage);
}

// More than a test, since it can end the call itself. On a stop request, a pending interruptible
// call sets both flags and returns true; a pending non-interruptible one returns false and the
// wait goes on; a finished one keeps its result because FInterrompu stays false.
bool TAbonneReponseServiceInvocableSynchrone::EstAtteinte(bool AArretApplication, bool) {
  if (AArretApplication && FInterruptible && !FTermine) {
    FInterrompu = true;
    FTermine = true;
  }
  return FTermine;
}

// The outcome is picked in a fixed order: exception, then interruption, then response. AReponse is
// assigned only in the last case. Exception and response are moved out, so a subscriber serves a
// single wait.
void TAbonneReponseServiceInvocableSynchrone::Attendre(TBytes& AReponse, const Ref<IAttente>& AAttente,
                                                       int32_t ADelaiMax) {
  AAttente->Attendre(Ref<IConditionFinDAttente>(this), ADelaiMax);
  if (FException) {
    // Held by a local, the exception is freed when the throw below leaves this frame, and the
    // subscriber no longer owns it.
    const std::unique_ptr<Exception> exception = std::move(FException);
    // The remote exception reaches the caller as the class it was sent as.
    if (auto* serialisable = dynamic_cast<EExceptionSerialisable*>(exception.get())) serialisable->Relancer();
    // Reached for an exception that is not an EExceptionSerialisable: what is thrown is a plain
    // Exception copied from its base part.
    throw Exception(*exception);
  }
  if (FInterrompu) throw EAbort(String(RS_AttenteInterrompue));
  AReponse = std::move(FReponse);
}

// ---- Notification invoker

TInvocateurNotificationInterlocuteur::TInvocateurNotificationInterlocuteur(bool AAutoLiberation,
                                                                           Ref<IInterlocuteur> AInterlocuteur,
                                                                           uint32_t ATypeDeClient)
    : TInvocateurInterlocuteur(AAutoLiberation, std::move(AInterlocuteur), ATypeDeClient, true) {}

// The source and annexes are computed once and shared by the targets, with AAutorisations 0 giving
// flags 0x1010. The asynchronous argument is ignored, as there is never a wait. A throw ends the
// loop, so the identifiers after it get nothing.
void TInvocateurNotificationInterlocuteur::Invoquer(TBytes& AReponse, const Guid& AGuidService,
                                                    int32_t AIndiceMethode, TBytes& ARequete, uint32_t AAutorisations,
                                                    bool) {
  const Ref<IInterlocuteur>& interlocuteur = Interlocuteur();
  AReponse.clear();
  const uint32_t drapeaux = AAutorisations | kAutInvocationNotification;
  try {
    const TBytes annexes = interlocuteur->GetDonneesAnnexes(drapeaux);
    const Guid source = interlocuteur->GetId();
    // Each target is asked for separately: with three identifiers and one refused, two requests
    // leave. Id 0 means that no response is expected.
    for (const Guid& cible : interlocuteur->GetIdentifiantsImage())
      if (interlocuteur->AutoriserEnvoiNotification(cible, drapeaux))
        interlocuteur->RouterRequete(source, cible, 0, drapeaux, AGuidService, AIndiceMethode, ARequete, annexes);
  } catch (...) {
    // Reset on both exits, so that the exclusive target does not outlast the notification it was
    // set for.
    if (AAutorisations & kAutNotificationExclusive) interlocuteur->SetIdCibleNotificationsExclusives(Guid());
    throw;
  }
  if (AAutorisations & kAutNotificationExclusive) interlocuteur->SetIdCibleNotificationsExclusives(Guid());
}

// Separate from the factory below because a notification invoker has no target identifier to be
// given: it finds its targets at each call.
Ref<IInvocateurService> CreerInvocateurNotification(const Ref<IInterlocuteur>& AInterlocuteur,
                                                    uint32_t ATypeDeClient) {
  return Creer<TInvocateurNotificationInterlocuteur>(true, AInterlocuteur, ATypeDeClient);
}

// ---- Callback invoker

void TAbonneInterlocuteurPourCallback::SurSuppressionIdentifiantImage(const Guid& AIdentifiant) {
  // The pointer is null once the invoker has called Detacher, and a late removal notice is then
  // ignored.
  if (FInvocateur) FInvocateur->SurSuppressionIdentifiantImage(AIdentifiant);
}

TInvocateurCallbackInterlocuteur::TInvocateurCallbackInterlocuteur(bool AAutoLiberation,
                                                                   Ref<IInterlocuteur> AInterlocuteur,
                                                                   uint32_t ATypeDeClient, const Guid& AIdCible,
                                                                   int32_t AIdCallback, uint32_t AAutorisations)
    : TInvocateurInterlocuteur(AAutoLiberation, std::move(AInterlocuteur), ATypeDeClient, true),
      FIdCible(AIdCible),
      FIdCallback(AIdCallback),
      FAutorisations(AAutorisations | kAutInvocationCallback),
      FAbonne(Creer<TAbonneInterlocuteurPourCallback>(true, this)) {
  // Comes after FAbonne is built, as it is the object registered. An interlocutor may have no
  // subscriber list, so the result is tested.
  if (Ref<IInvocateurMultiple> abonnes = Interlocuteur()->GetAbonnes())
    abonnes->Ajouter(Ref<IInterface>(FAbonne->CommeIInterface()), true);
}

TInvocateurCallbackInterlocuteur::~TInvocateurCallbackInterlocuteur() {
  // Must come first: the list may still hold a reference to the subscriber, which would otherwise
  // call into an invoker being destroyed.
  FAbonne->Detacher();
  // An exception must not leave a destructor, so a failed removal is reported and the end message
  // below is still tried.
  try {
    if (Ref<IInvocateurMultiple> abonnes = Interlocuteur()->GetAbonnes())
      abonnes->Retirer(Ref<IInterface>(FAbonne->CommeIInterface()));
  } catch (...) {
    SignalerErreurInterne(u"TInvocateurCallbackInterlocuteur : désabonnement impossible");
  }
  if (FCibleDisparue) return;
  // The end of the callback on the caller's side; the caller may be gone already.
  try {
    const Ref<IInterlocuteur>& interlocuteur = Interlocuteur();
    // An empty service Guid, method index -1 and no payload mark the end of the callback;
    // FIdCallback tells the target which one.
    interlocuteur->RouterRequete(interlocuteur->GetId(), FIdCible, FIdCallback, FAutorisations, Guid(), -1, TBytes(),
                                 interlocuteur->GetDonneesAnnexes(FAutorisations));
  } catch (...) {
  }
}

// Calls made after the target has gone are dropped silently, with no exception for the proxy. The
// callback's id travels in the place of the response id.
void TInvocateurCallbackInterlocuteur::Invoquer(TBytes& AReponse, const Guid& AGuidService, int32_t AIndiceMethode,
                                                TBytes& ARequete, uint32_t AAutorisations, bool) {
  AReponse.clear();
  if (FCibleDisparue) return;
  const Ref<IInterlocuteur>& interlocuteur = Interlocuteur();
  // The flags fixed at construction are added to those of the call, so a caller cannot lose the
  // 0x81000 bits by passing 0.
  const uint32_t drapeaux = AAutorisations | FAutorisations;
  interlocuteur->RouterRequete(interlocuteur->GetId(), FIdCible, FIdCallback, drapeaux, AGuidService, AIndiceMethode,
                               ARequete, interlocuteur->GetDonneesAnnexes(drapeaux));
}

// The notice concerns identifiers in general, so it is compared with the target's own. The flag is
// never cleared: an identifier that comes back does not revive this invoker.
void TInvocateurCallbackInterlocuteur::SurSuppressionIdentifiantImage(const Guid& AIdentifiant) {
  if (AIdentifiant == FIdCible) FCibleDisparue = true;
}

// ---- Factory

TFabriqueInvocateursInterlocuteurs::TFabriqueInvocateursInterlocuteurs(
    bool AAutoLiberation, uint32_t ATypeDeClient, Ref<IAttente> AAttente,
    Ref<IGestionAttenteMaxInterlocuteur> AGestionAttenteMax)
    : TObjetInterfacable(AAutoLiberation),
      FTypeDeClient(ATypeDeClient),
      FAttente(std::move(AAttente)),
      FGestionAttenteMax(std::move(AGestionAttenteMax)) {}

Ref<IInvocateurService> TFabriqueInvocateursInterlocuteurs::CreerInvocateur(const Ref<IInterlocuteur>& AInterlocuteur,
                                                                           const Guid& AIdCible, int32_t AIdCallback,
                                                                           uint32_t AAutorisations) {
  // AAutorisations matters for callbacks only; a service invoker receives its authorisations with
  // each call.
  if (AIdCallback != 0)
    return Creer<TInvocateurCallbackInterlocuteur>(true, AInterlocuteur, FTypeDeClient, AIdCible, AIdCallback,
                                                   AAutorisations);
  return Creer<TInvocateurServiceInterlocuteur>(true, AInterlocuteur, FTypeDeClient, AIdCible, FAttente,
                                                FGestionAttenteMax);
}

}  // namespace orv
