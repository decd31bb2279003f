// The two services every active interlocutor serves to the peers that connect to it: the proxies
// service, which hands a calling side the proxies of the services offered to its client type
// (with their descriptions), the annex-data manager this side expects and the notification
// proxies; and the application-constraints service, through which the calling side asks this
// side whether it accepts it. RemplirListeProxies is the calling side's half: it fills a
// connection's proxy list from the peer's proxies service.
#pragma once

#include <cstdint>
#include <vector>

#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/services/AvecGestionDonneesAnnexes.h"
#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "comm/services/ListeProxiesServicesInvocables.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv {

using TypeTableauProxies = std::vector<Ref<IProxyServiceInvocable>>;

ORV_INTERFACE_INVOCABLE(IServiceGestionProxies, IInterface, "{0EC02013-FAA4-4916-BCD2-556B43D6F34E}",
  (void, RecupererProxies, (valeur, uint32_t, ATypeDeClient), (out, TypeTableauProxies, ATableauProxies),
   (out, Ref<IGestionDonneesAnnexes>, AGestion), (out, TypeTableauProxies, ATableauProxiesNotif)));

ORV_INTERFACE_INVOCABLE(IServiceVerificationContraintesApplicatives, IInterface,
                        "{2B4A0BFE-B59B-4C21-BDD7-CF45DED5021E}",
  (void, VerifierContraintesApplicatives));

// The options of the proxies service: no annex data, key 2.
inline constexpr uint32_t kAutServiceGestionProxies = kAutSansDonneesAnnexes | kAutCle2;
// The options of the constraints check: key 2.
inline constexpr uint32_t kAutVerificationContraintes = kAutCle2;

// The descriptions both sides build of the two services, with their options.
Ref<IInfoServiceInvocable> InfoServiceGestionProxies();
Ref<IInfoServiceInvocable> InfoServiceVerificationContraintesApplicatives();

// Declares both interfaces and the options expected of them, so that the proxies a peer sends
// for them are recognised. Called by the layer's start-up declarations.
void DeclarerServicesGestionProxies();

// Served by every active interlocutor that is not an image. Built auto-free; lives as long as the
// proxy it registers in the interlocutor's list.
class TServiceGestionProxies : public TServiceInvocable, public IServiceGestionProxies {
  ORV_CLASSE(TServiceGestionProxies, TServiceInvocable, IServiceGestionProxies)
public:
  // AGestInvocateursCS may be nil. AInterlocuteur is borrowed: it owns the list, hence this; only
  // its annex-data manager is read.
  TServiceGestionProxies(bool AAutoLiberation, TListeProxiesServicesInvocables& AListe,
                         TGestionnaireInvocateursMultiplesCS* AGestInvocateursCS,
                         IAvecGestionDonneesAnnexes* AInterlocuteur, TypeClasseFormatSerialisation AFormat = nullptr);

  // The proxies of the list offered to ATypeDeClient, the interlocutor's annex-data manager (nil
  // when none), and the multicast manager's notification proxies for that client (none without
  // a manager).
  void RecupererProxies(uint32_t ATypeDeClient, TypeTableauProxies& ATableauProxies,
                        Ref<IGestionDonneesAnnexes>& AGestion, TypeTableauProxies& ATableauProxiesNotif) override;

protected:
  void DeclarerProxies() override;

private:
  TGestionnaireInvocateursMultiplesCS* FGestInvocateursCS;
  IAvecGestionDonneesAnnexes* FInterlocuteur;
  TypeClasseFormatSerialisation FFormat;
};

// Built auto-free, beside the proxies service.
class TServiceVerificationContraintesApplicatives : public TServiceInvocable,
                                                    public IServiceVerificationContraintesApplicatives {
  ORV_CLASSE(TServiceVerificationContraintesApplicatives, TServiceInvocable,
             IServiceVerificationContraintesApplicatives)
public:
  // AInterlocuteur is borrowed, as for the proxies service.
  TServiceVerificationContraintesApplicatives(bool AAutoLiberation, TListeProxiesServicesInvocables& AListe,
                                              IInterlocuteur* AInterlocuteur)
      : TServiceInvocable(AAutoLiberation, AListe), FInterlocuteur(AInterlocuteur) {}

  // The interlocutor's own check: a refusal raised there travels back to the caller.
  void VerifierContraintesApplicatives() override { FInterlocuteur->VerifierContraintesApplicatives(); }

protected:
  void DeclarerProxies() override;

private:
  IInterlocuteur* FInterlocuteur;
};

// Fills AListe from the proxies service of the peer that AInvocateur reaches: one synchronous
// call for the proxies offered to the invoker's client type; each received service proxy gets
// AInvocateur and enters AListe (replacing one of the same service); the notification proxies
// enter AGestInvocateursCS, when given, so that the peer's notifications reach the local
// subscribers; then, when the peer serves the constraints check, it is asked (its refusal
// propagates, the proxies already added staying). AGestion gets the peer's annex-data manager.
void RemplirListeProxies(TListeProxiesServicesInvocables& AListe, const Ref<IInvocateurService>& AInvocateur,
                         TGestionnaireInvocateursMultiplesCS* AGestInvocateursCS, TypeClasseFormatSerialisation AFormat,
                         Ref<IGestionDonneesAnnexes>& AGestion);

}  // namespace orv
