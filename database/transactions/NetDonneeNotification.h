// The notifications unit of a stored base ("NOTIFICATIONS"): a stored unit without content that
// receives the notification commands ("NO") carried by the command flow and runs them in this
// program, with the service provider of the base of tables as their environment: its own GUID
// names this program among the recipients, its multicast invokers serve the invoked services, with
// its annex-data manager and serialisation context.
#pragma once

#include "database/base/BaseXi.h"
#include "database/base/CustomNetDonnee.h"
#include "database/transactions/CommandesModification.h"

namespace orv {

inline constexpr StringView cNomNetDonneeNotification = u"NOTIFICATIONS";

class TNetDonneeNotification : public TCustomNetDonnee, public IEnvironnementCommandeNotification {
  ORV_CLASSE(TNetDonneeNotification, TCustomNetDonnee, IEnvironnementCommandeNotification)
public:
  // ANetBase: the owning stored base (not owned); its base of tables is kept (nil when it has none).
  explicit TNetDonneeNotification(TObjetInterfacable* ANetBase);

  TBaseXi* BaseXi() const { return FBaseXi; }
  // The handler of the notifications meant for it (flag 0x100000); nil drops them.
  void SetGestionnaireNotifications(const Ref<IGestionnaireNotificationsCommandes>& AGestionnaire) {
    FGestionnaire = AGestionnaire;
  }

  // No content.
  Ref<IErreur> LireEntete(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> LireDonnees(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> EcrireEntete(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> EcrireDonnees(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  // Runs a notification command (TCommandeNotification::ExecuterNotification); reports no error.
  // Any other command is ignored.
  Ref<IErreur> TraiterCommande(TCommandeModification& ACommande) override;

  // IEnvironnementCommandeNotification, from the service provider of the base of tables (a null
  // GUID and nil without provider).
  Guid GetGuidLocal() override;
  TGestionnaireInvocateursMultiplesCS* GetInvocateursCS() override;
  Ref<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override;
  Ref<IContexteSerialisation> GetContexteSerialisation() override;
  Ref<IGestionnaireNotificationsCommandes> GetGestionnaireNotifications() override { return FGestionnaire; }

private:
  TBaseXi* FBaseXi = nullptr;  // not owned
  Ref<IGestionnaireNotificationsCommandes> FGestionnaire;
};

}  // namespace orv
