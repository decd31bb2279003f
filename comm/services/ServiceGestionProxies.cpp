/*
 * Lets a connecting side learn which services its peer offers, and answers the same question for
 * peers. On the serving side each service registers a generic proxy in the connection's list
 * through DeclarerProxies, and RecupererProxies later answers from that list. On the calling side
 * RemplirListeProxies builds its first proxy locally, calls the peer through it and files what
 * comes back. The two Info functions feed the declarations and the proxies alike, so the
 * descriptions stay identical everywhere.
 */
#include "comm/services/ServiceGestionProxies.h"

#include "comm/services/ProxyGeneriqueServiceInvocable.h"

namespace orv {

Ref<IInfoServiceInvocable> InfoServiceGestionProxies() {
  return InfoServiceInvocable<IServiceGestionProxies>(kAutServiceGestionProxies);
}

Ref<IInfoServiceInvocable> InfoServiceVerificationContraintesApplicatives() {
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IServiceVerificationContraintesApplicatives>();
  // Unlike the proxies service, the options go on this one method. The name is looked up as text
  // and the result is used directly, so it must match the method declared in the interface.
  info->ChercherMethode(u"VerifierContraintesApplicatives")->AutorisationsSpeciales = kAutVerificationContraintes;
  return info;
}

void DeclarerServicesGestionProxies() {
  DeclarerInterfaceInvocable<IServiceGestionProxies>();
  DeclarerInterfaceInvocable<IServiceVerificationContraintesApplicatives>();
  DeclarerOptionsServiceInvocable(*InfoServiceGestionProxies());
  DeclarerOptionsServiceInvocable(*InfoServiceVerificationContraintesApplicatives());
}

// ---- Proxies service

TServiceGestionProxies::TServiceGestionProxies(bool AAutoLiberation, TListeProxiesServicesInvocables& AListe,
                                               TGestionnaireInvocateursMultiplesCS* AGestInvocateursCS,
                                               IAvecGestionDonneesAnnexes* AInterlocuteur,
                                               TypeClasseFormatSerialisation AFormat)
    : TServiceInvocable(AAutoLiberation, AListe),
      FGestInvocateursCS(AGestInvocateursCS),
      FInterlocuteur(AInterlocuteur),
      FFormat(AFormat) {}

void TServiceGestionProxies::DeclarerProxies() {
  RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceGestionProxies(),
                                                       kTypeClientServicesCommunication, false, FFormat));
}

void TServiceGestionProxies::RecupererProxies(uint32_t ATypeDeClient, TypeTableauProxies& ATableauProxies,
                                              Ref<IGestionDonneesAnnexes>& AGestion,
                                              TypeTableauProxies& ATableauProxiesNotif) {
  ATableauProxies = ListeProxies().TableauProxies(ATypeDeClient);
  AGestion = FInterlocuteur ? FInterlocuteur->GetGestionDonneesAnnexes() : nullptr;
  // Without a manager the output is emptied, so nothing the caller left in it passes for an
  // answer.
  if (FGestInvocateursCS) ATableauProxiesNotif = FGestInvocateursCS->TableauProxies(ATypeDeClient);
  else ATableauProxiesNotif.clear();
}

// ---- Constraints check

void TServiceVerificationContraintesApplicatives::DeclarerProxies() {
  RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceVerificationContraintesApplicatives(),
                                                       kTypeClientTous, false));
}

// ---- Calling side

void RemplirListeProxies(TListeProxiesServicesInvocables& AListe, const Ref<IInvocateurService>& AInvocateur,
                         TGestionnaireInvocateursMultiplesCS* AGestInvocateursCS, TypeClasseFormatSerialisation AFormat,
                         Ref<IGestionDonneesAnnexes>& AGestion) {
  // This proxy cannot come from the list being filled, so it is built here with the same
  // description, client type and format role as the one DeclarerProxies registers on the serving
  // side. It is not added to AListe.
  Ref<TProxyGeneriqueServiceInvocable> proxy = Creer<TProxyGeneriqueServiceInvocable>(
      true, InfoServiceGestionProxies(), kTypeClientServicesCommunication, false, AFormat);
  proxy->SetInvocateur(AInvocateur);
  const Ref<IServiceGestionProxies> service = Interroger<IServiceGestionProxies>(proxy);

  TypeTableauProxies proxies;
  TypeTableauProxies proxiesNotif;
  Ref<IGestionDonneesAnnexes> gestion;
  service->RecupererProxies(AInvocateur->GetTypeDeClient(), proxies, gestion, proxiesNotif);

  // Entries the peer sent as nil, or as objects that are no proxies, are nil here: skipped.
  for (const Ref<IProxyServiceInvocable>& recu : proxies) {
    if (!recu) continue;
    // The invoker is set before the proxy enters the list, so a proxy found there can already
    // reach the peer.
    recu->SetInvocateur(AInvocateur);
    AListe.AjouterProxy(recu);
  }
  if (AGestInvocateursCS)
    for (const Ref<IProxyServiceInvocable>& recu : proxiesNotif)
      if (recu) AGestInvocateursCS->AjouterProxy(recu, apiProxyDelencheInvocateur);

  Ref<IInterface> contraintes;
  // The lookup goes through AListe, so it must follow the loop that adds the received proxies.
  if (AListe.TryGetServiceDeGuid(IServiceVerificationContraintesApplicatives::IID, contraintes))
    Interroger<IServiceVerificationContraintesApplicatives>(contraintes)->VerifierContraintesApplicatives();
  // Assigned last: if a call above throws, the caller's AGestion is left as it was.
  AGestion = gestion;
}

}  // namespace orv
