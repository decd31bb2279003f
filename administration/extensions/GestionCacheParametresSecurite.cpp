/*
 * Keeps a local copy of a server's TCP security settings, seen workstations and saturation dates,
 * so that readers need no remote call. Each service is looked up anew through the interlocutor a
 * subclass supplies, then its proxy list. Actualiser fills the copy, the getters read it, and
 * clearing the blacklist goes to the server first and refreshes afterwards.
 */
#include "administration/extensions/GestionCacheParametresSecurite.h"

#include <memory>
#include <utility>

#include "comm/services/ListeProxiesServicesInvocables.h"
#include "foundation/affichage/GestionMessageSimple.h"

namespace orv {

bool TGestionCacheParametresSecurite::GetServiceSecurite(Ref<IServiceSecuriteServeurTCP>& AService) {
  // Cleared first so that an early false does not leave the caller holding the service it passed
  // in.
  AService = nullptr;
  Ref<IInterlocuteur> interlocuteur;
  if (!GetInterlocuteur(interlocuteur) || !interlocuteur) return false;
  TListeProxiesServicesInvocables* proxies = interlocuteur->GetListeProxies();
  Ref<IInterface> service;
  if (proxies == nullptr || !proxies->TryGetServiceDeGuid(IServiceSecuriteServeurTCP::IID, service) || !service)
    return false;
  // The proxy found by GUID must also answer the interface; if the query gives nil, the result is
  // false.
  AService = Interroger<IServiceSecuriteServeurTCP>(service);
  return static_cast<bool>(AService);
}

// Follows the same path as GetServiceSecurite, with the journal's identifier, and keeps nothing
// between calls.
bool TGestionCacheParametresSecurite::GetServiceJournal(Ref<IServiceFournisseurJournalEvenements>& AService) {
  AService = nullptr;
  Ref<IInterlocuteur> interlocuteur;
  if (!GetInterlocuteur(interlocuteur) || !interlocuteur) return false;
  TListeProxiesServicesInvocables* proxies = interlocuteur->GetListeProxies();
  Ref<IInterface> service;
  if (proxies == nullptr || !proxies->TryGetServiceDeGuid(IServiceFournisseurJournalEvenements::IID, service) ||
      !service)
    return false;
  AService = Interroger<IServiceFournisseurJournalEvenements>(service);
  return static_cast<bool>(AService);
}

void TGestionCacheParametresSecurite::Actualiser() {
  Ref<IServiceSecuriteServeurTCP> service;
  if (!GetServiceSecurite(service)) return;
  // Read whole before anything is kept, so that a failure leaves the copy as it was.
  int32_t niveau = 0;
  bool filtrage = false;
  bool parInterdiction = false;
  TypeParametreInterdictionApplication interdiction;
  TypeBlocsIpBlacklistage blocs;
  bool consistant = false;
  // Three separate remote calls fill locals; an exception from one of them leaves before the first
  // field is assigned. A new remote read belongs above the assignments too.
  service->GetParametres(niveau, filtrage, parInterdiction, interdiction, blocs, consistant);
  TArrayIPsPosteConnecte postes = service->GetListePostesConnectes();
  TArrayDatesSaturation dates = service->GetDatesSaturation();
  FNiveauSecurite = niveau;
  FFiltrageDesApplications = filtrage;
  FGererParInterdiction = parInterdiction;
  FInterdictionApplication = interdiction;
  FBlocsIpBlacklistage = std::move(blocs);
  FConsistant = consistant;
  FListePostesConnectes = std::move(postes);
  FDatesSaturation = std::move(dates);
}

void TGestionCacheParametresSecurite::GetParametres(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications,
                                                    bool& AGererParInterdiction,
                                                    TypeParametreInterdictionApplication& AInterdictionApplication,
                                                    TypeBlocsIpBlacklistage& ABlocsIpBlacklistage,
                                                    bool& AConsistant) const {
  ANiveauSecurite = FNiveauSecurite;
  AFiltrageDesApplications = FFiltrageDesApplications;
  AGererParInterdiction = FGererParInterdiction;
  AInterdictionApplication = FInterdictionApplication;
  // Copied, not moved: the cache must keep its blocks for the next reader.
  ABlocsIpBlacklistage = FBlocsIpBlacklistage;
  AConsistant = FConsistant;
}

void TGestionCacheParametresSecurite::EffacerListeNoire() {
  Ref<IServiceSecuriteServeurTCP> service;
  if (!GetServiceSecurite(service)) return;
  try {
    service->EffacerBlackList();
    // Inside the same try, so a failed refresh is shown as an error even though the blacklist was
    // already cleared; the copy then keeps its earlier values.
    Actualiser();
  } catch (const EAbort&) {
    // An abort carries no text to show.
  } catch (const Exception& e) {
    AfficherErreur(e.Message());
  }
}

TGestionASCacheParametresSecurite* TGestionASCacheParametresSecurite::Creer(TGestionServeurAdministre& AGestion,
                                                                            int32_t ARole) {
  // Built with new because the constructor is protected, out of reach of std::make_unique. The
  // plain pointer is taken before release() empties the holder, and stays usable because the
  // entity then owns the object.
  std::unique_ptr<TGestionASCacheParametresSecurite> objet(new TGestionASCacheParametresSecurite(AGestion, ARole));
  TGestionASCacheParametresSecurite* resultat = objet.get();
  // Under the base class: the security panels look it up by that class whatever the kind of server.
  AGestion.AjouterExtension(TGestionCacheParametresSecurite::StaticClassType(), objet.release(), true, true, true);
  return resultat;
}

bool TGestionASCacheParametresSecurite::GetInterlocuteur(Ref<IInterlocuteur>& AInterlocuteur) {
  // Asked of the entity at each call, so a replaced interlocutor is picked up and none is held
  // here; nil for the role gives false, which makes Actualiser and EffacerListeNoire do nothing.
  AInterlocuteur = FGestionServeurAdministre->GetInterlocuteurDeRole(FRole);
  return static_cast<bool>(AInterlocuteur);
}

}  // namespace orv
