/*
 * Builds the invocation descriptions of the test services and hands them to the invocation layer.
 * Each description function takes the description of an interface, looks up methods by name and
 * adds flags to them with |=, so flags already present survive.
 * DeclarerServicesServeurDonneesEssai declares the interfaces and the exception class, then passes
 * these same descriptions on as options, which keeps the flags used for checking equal to those a
 * caller gets from the description functions.
 */
#include "database/tests/essai/ServicesServeurDonneesEssai.h"

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/SerialisateursParametresInterlocuteur.h"
#include "database/netbase/ContextesSerialisationNetBase.h"
#include "foundation/serialisation/ObjetSerialisable.h"

namespace orv::test {

namespace {

// A call outside any session and base transaction: the serving side reads no annex data, and the
// calling side's session manager writes none.
constexpr uint32_t kSansAnnexesEssai = kAutSansDonneesAnnexes | kAppelSansSession;

// The end of the fetch is told outside any session.
Ref<IInfoServiceInvocable> DescriptionCallbackFinFabricationEssai() {
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<ICallbackFinFabricationFlux>();
  // The name must match a method of the interface exactly, since the result is dereferenced at
  // once.
  info->ChercherMethode(u"SurFinTraitementServeur")->AutorisationsSpeciales |= kSansAnnexesEssai;
  return info;
}

}  // namespace

void DeclarerServicesServeurDonneesEssai() {
  DeclarerInterfaceInvocable<IServiceBaseServeurEssai>();
  DeclarerInterfaceInvocable<IServiceEditionServeurEssai>();
  DeclarerInterfaceInvocable<INotifServeurDonneesEssai>();
  DeclarerClasseSerialisable<ERefusServeurDonneesEssai>();
  // The notification proxies a server sends are checked against these options.
  DeclarerOptionsServiceInvocable(*DescriptionNotificationCommandesEssai());
  DeclarerOptionsServiceInvocable(*DescriptionServiceBaseServeurEssai());
  DeclarerOptionsServiceInvocable(*DescriptionCallbackFinFabricationEssai());
  DeclarerOptionsServiceInvocable(*DescriptionServiceEditionServeurEssai());
}

Ref<IInfoServiceInvocable> DescriptionServiceBaseServeurEssai() {
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IServiceBaseServeurEssai>();
  TInfoMethodeServiceInvocable* methode = info->ChercherMethode(u"ChargerBase");
  // The callback parameter gets the description that is also registered as options, so both carry
  // the same flags for SurFinTraitementServeur.
  methode->ParametreNomme(u"ACallback")
      .SetSerialisateur(Creer<TSerialisateurParametreCallback>(true, DescriptionCallbackFinFabricationEssai()));
  methode->AutorisationsSpeciales |= kSansAnnexesEssai;
  return info;
}

Ref<IInfoServiceInvocable> DescriptionServiceEditionServeurEssai() {
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IServiceEditionServeurEssai>();
  // Opening a session has to work before the caller has one. The town edits are left out of this
  // list and keep their session and annex handling.
  for (const StringView methode : {u"Enregistrer", u"OuvrirSession"})
    info->ChercherMethode(methode)->AutorisationsSpeciales |= kSansAnnexesEssai;
  // Without this flag, the call that switches the exclusive use off could be refused while it is
  // on.
  info->ChercherMethode(u"ModeExclusif")->AutorisationsSpeciales |= kAppelPermisModeExclusifServeur;
  return info;
}

Ref<IInfoServiceInvocable> DescriptionNotificationCommandesEssai() {
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<INotifieurCSCommandesModifications>();
  info->ChercherMethode(u"SurNotificationCommandes")->AutorisationsSpeciales |= kAutCibleCommandesEssai;
  return info;
}

}  // namespace orv::test
