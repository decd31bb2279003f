/*
 * Ties a subscriber to the lifetime of an in-memory base. Creer builds it, gives it to the base
 * and then adds it to the invoker of modification commands; from there each broadcast arrives in
 * SurNotificationCommandes, and the destructor takes the subscriber off the invoker again.
 */
#include "foundation/results/GestionNotificationsCommandesModifications.h"

#include <memory>

namespace orv {

TGestionNotificationsCommandesModifications* TGestionNotificationsCommandesModifications::Creer(
    INetBase& ANetBase) {
  auto gestion = CreerPossede<TGestionNotificationsCommandesModifications>(ANetBase);
  // Registration comes before the release: if it throws, the local owner still frees the object.
  // Once released, a failing subscription leaves the object with the base.
  gestion->FBaseXi.EnregistrerObjet(StaticClassType(), gestion.get(), true);
  TGestionNotificationsCommandesModifications* resultat = gestion.release();  // the base owns it now
  // A base without invoker manager yet has no broadcast to follow.
  if (Ref<IInvocateurMultiple> invocateur = resultat->Invocateur())
    invocateur->Ajouter(Ref<IInterface>(resultat->CommeIInterface()), false);
  return resultat;
}

// GetBaseXi is dereferenced at once, so the net base must already have its in-memory base. Both
// are kept as references and have to outlive this object.
TGestionNotificationsCommandesModifications::TGestionNotificationsCommandesModifications(INetBase& ANetBase)
    : TObjetInterfacable(false), FNetBase(ANetBase), FBaseXi(*ANetBase.GetBaseXi()) {}

TGestionNotificationsCommandesModifications::~TGestionNotificationsCommandesModifications() {
  // An exception that left a destructor would end the program, so a failed unsubscription is
  // reported and goes no further.
  try {
    if (Ref<IInvocateurMultiple> invocateur = Invocateur()) invocateur->Retirer(Ref<IInterface>(CommeIInterface()));
  } catch (...) {
    SignalerErreurInterne(u"TGestionNotificationsCommandesModifications : désabonnement impossible");
  }
}

// Looked up afresh at each call and nil while the base has no invoker manager, which is why both
// callers test the answer.
Ref<IInvocateurMultiple> TGestionNotificationsCommandesModifications::Invocateur() {
  IGestionnaireInvocateursMultiples* gestionnaire = FBaseXi.GetGestionnaireInvocateursMultiples();
  return gestionnaire ? gestionnaire->GetInvocateur(INotifieurCSCommandesModifications::IID) : nullptr;
}

void TGestionNotificationsCommandesModifications::SurNotificationCommandes(const TBytes& AFluxCommandes,
                                                                           const Guid& AIdProxiesSource) {
  ILectureEcritureCommandesModifications* lecture = FNetBase.GetLectureEcritureCommandes();
  if (!lecture || AFluxCommandes.empty()) return;
  ISourceIdProxies* source = FNetBase.GetSourceIdProxies();
  // Without a source of identifiers the change counts as made by another client.
  const bool estEmetteur = source && source->GetIdProxies() == AIdProxiesSource;
  lecture->LireCommandes(AFluxCommandes, FBaseXi.GetGestionnaireInvocateursMultiples(), estEmetteur);
}

}  // namespace orv
