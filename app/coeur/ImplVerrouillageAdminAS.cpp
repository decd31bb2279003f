/*
 * Applies the lock to a current entity and to the servers of a registry. Registry switches and the
 * coming destruction of the current entity reach a separate subscriber object, which passes both
 * to SetEntiteCourante. That method moves the subscription along with the bare entity pointer,
 * which is how the pointer gets cleared before its entity disappears.
 */
#include "app/coeur/ImplVerrouillageAdminAS.h"

namespace orv {

// ---- TVerrouillageAdminAS

TVerrouillageAdminAS::TVerrouillageAdminAS(bool AAutoLiberation,
                                           const Ref<IGestionServeursAdministres>& AGestionServeurs,
                                           const Ref<IPersistanceParametresApplicatif>& APersistance,
                                           const Ref<IControleurActiviteUtilisateur>& AControleur,
                                           TypeFichePrincipaleVerrouillage AFichePrincipale)
    : TCustomVerrouillageAdmin(AAutoLiberation, APersistance, AControleur, std::move(AFichePrincipale)),
      FGestionServeurs(AGestionServeurs),
      FAbonne(Creer<TAbonneGestionServeursAdministres>(this)) {
  // Subscribing does not set a current entity: it stays nil until the registry announces a switch.
  if (FGestionServeurs)
    FGestionServeurs->GetInvocateurAbonnes()->Ajouter(Ref<IInterface>(FAbonne->CommeIInterface()), false);
}

// The subscriber is still needed to leave the current entity and the registry, so it is detached
// last. Being counted, it may outlive the lock; its pointer back is then nil and late events do
// nothing.
TVerrouillageAdminAS::~TVerrouillageAdminAS() {
  SetEntiteCourante(nullptr);
  if (FGestionServeurs) FGestionServeurs->GetInvocateurAbonnes()->Retirer(Ref<IInterface>(FAbonne->CommeIInterface()));
  FAbonne->Detacher();
}

void TVerrouillageAdminAS::SetEntiteCourante(TEntiteAdministrable* AEntite) {
  // Without this test, a repeated switch to the same entity would remove and add the subscription
  // for nothing.
  if (AEntite == FEntiteCourante) return;
  const Ref<IInterface> abonne(FAbonne->CommeIInterface());
  // When the entity is going, this runs from its notice before destruction, while its subscriber
  // list can still be reached.
  if (FEntiteCourante) FEntiteCourante->InvocateurAvantDestruction()->Retirer(abonne);
  FEntiteCourante = AEntite;
  if (FEntiteCourante) FEntiteCourante->InvocateurAvantDestruction()->Ajouter(abonne, false);
}

bool TVerrouillageAdminAS::GetVerrouille() { return FEntiteCourante && FEntiteCourante->EstVerrouille(); }

// AEntite must not be nil, but need not be the current entity. Subscribers are told only after its
// state has been set.
void TVerrouillageAdminAS::VerrouillerEntite(TEntiteAdministrable* AEntite, bool AVerrouille) {
  AEntite->SetVerrouille(AVerrouille);
  FNotifications.Diffuser(AVerrouille);
}

// With a registry, ATous reaches the current entity only as one of the servers or as the entity
// that adds them. Without one, it falls back to the current entity; with neither, nothing happens.
// Notification is left to the caller, so locking three servers brings one broadcast from
// VerrouillerTout.
void TVerrouillageAdminAS::SetEtatVerrouillage(bool AVerrouille, bool ATous) {
  if (ATous && FGestionServeurs) {
    for (TGestionServeurAdministreSignale* serveur : FGestionServeurs->GetServeurs())
      serveur->SetVerrouille(AVerrouille);
    if (TEntiteAdministrable* instanciateur = FGestionServeurs->GetEntiteInstanciateurServeurs())
      instanciateur->SetVerrouille(AVerrouille);
  } else if (FEntiteCourante) {
    FEntiteCourante->SetVerrouille(AVerrouille);
  }
}

// One unlocked entity is enough for false, which keeps the monitor active in
// AppliquerVerrouillage. With no entity at all the answer is true, and the monitor is stopped.
bool TVerrouillageAdminAS::EstToutVerrouille() {
  // The current entity counts too: without a registry it is the only one there is.
  if (FEntiteCourante && !FEntiteCourante->EstVerrouille()) return false;
  if (!FGestionServeurs) return true;
  for (const TGestionServeurAdministreSignale* serveur : FGestionServeurs->GetServeurs())
    if (!serveur->EstVerrouille()) return false;
  const TEntiteAdministrable* instanciateur = FGestionServeurs->GetEntiteInstanciateurServeurs();
  return !instanciateur || instanciateur->EstVerrouille();
}

// ---- TAbonneGestionServeursAdministres

void TAbonneGestionServeursAdministres::SurChangementServeurActif(TEntiteAdministrable*,
                                                                  TEntiteAdministrable* ANouvelleGestion, bool) {
  // The old entity is not taken from the event, since SetEntiteCourante knows which one it
  // subscribed to. A nil new entity simply clears the current one.
  if (FVerrouillage) FVerrouillage->SetEntiteCourante(ANouvelleGestion);
}

// The event names no entity and needs none: the subscriber is attached to one entity at a time,
// the current one.
void TAbonneGestionServeursAdministres::AvantDestruction() {
  if (FVerrouillage) FVerrouillage->SetEntiteCourante(nullptr);
}

}  // namespace orv
