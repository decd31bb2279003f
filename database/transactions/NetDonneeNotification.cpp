/*
 * The unit is both the target of notification commands and the environment they run in, which is
 * why TraiterCommande passes itself to the command. The getters ask the service provider at each
 * call and keep nothing, so they follow a change of provider.
 */
#include "database/transactions/NetDonneeNotification.h"

#include "foundation/results/ServicesBaseDonnees.h"

namespace orv {

TNetDonneeNotification::TNetDonneeNotification(TObjetInterfacable* ANetBase)
    : TCustomNetDonnee(ANetBase, cNomNetDonneeNotification) {
  // Stays nil when the owner does not offer INetBase, or when the base it gives is not a TBaseXi.
  if (Ref<INetBase> netBase = Interroger<INetBase>(ANetBase)) FBaseXi = dynamic_cast<TBaseXi*>(netBase->GetBaseXi());
}

Ref<IErreur> TNetDonneeNotification::TraiterCommande(TCommandeModification& ACommande) {
  if (auto* notification = dynamic_cast<TCommandeNotification*>(&ACommande))
    notification->ExecuterNotification(static_cast<IEnvironnementCommandeNotification&>(*this));
  return nullptr;
}

Guid TNetDonneeNotification::GetGuidLocal() {
  // Two links can be missing, the base of tables and its provider; the base is tested first
  // because the provider is reached through it.
  if (FBaseXi == nullptr || !FBaseXi->FournisseurServices()) return Guid();
  return FBaseXi->FournisseurServices()->GetId();
}

TGestionnaireInvocateursMultiplesCS* TNetDonneeNotification::GetInvocateursCS() {
  if (FBaseXi == nullptr || !FBaseXi->FournisseurServices()) return nullptr;
  return FBaseXi->FournisseurServices()->GetGestionnaireInvocateursMultiples();
}

Ref<IGestionDonneesAnnexes> TNetDonneeNotification::GetGestionDonneesAnnexes() {
  if (FBaseXi == nullptr || !FBaseXi->FournisseurServices()) return nullptr;
  return FBaseXi->FournisseurServices()->GetGestionDonneesAnnexes();
}

Ref<IContexteSerialisation> TNetDonneeNotification::GetContexteSerialisation() {
  if (FBaseXi == nullptr || !FBaseXi->FournisseurServices()) return nullptr;
  return FBaseXi->FournisseurServices()->GetContexteSerialisation();
}

}  // namespace orv
