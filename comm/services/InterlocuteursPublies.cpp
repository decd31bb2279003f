/*
 * Keeps a registry of interlocutors searched by role bits, and relays connection events to
 * subscribers grouped by role. A lookup tries the registry first, then the interlocutors linked to
 * the one published under a default role. Events go from the interlocutor to TAbonneInterlocuteur,
 * on to TAbonneurInterlocuteur::Notifier, and from there to the records whose role matches. Lists
 * are moved or copied before outside code is called, because that code may come back and change
 * them. A further part ties an object to a reconnection notifier from its construction until
 * Desabonner.
 */
#include "comm/services/InterlocuteursPublies.h"

#include <algorithm>

#include "comm/interlocutor/Chaines_Interlocuteur.h"
#include "comm/services/Chaines_ServicesInterlocuteur.h"
#include "foundation/object/InterfaceExtensible.h"

namespace orv {

// ---- Published interlocutors

TGestionnaireInterlocuteurs::~TGestionnaireInterlocuteurs() {
  // Closing can raise, and an exception must not leave a destructor.
  try {
    DepublierTout();
  } catch (...) {
    SignalerErreurInterne(u"TGestionnaireInterlocuteurs : fermeture des interlocuteurs impossible");
  }
}

void TGestionnaireInterlocuteurs::Publier(const Ref<IInterlocuteur>& AInterlocuteur) {
  if (!AInterlocuteur) return;
  const uint32_t roles = AInterlocuteur->GetRoles();
  // One common bit is enough to refuse: with roles 6 published, 12 is rejected because 6 & 12 = 4,
  // while 8 is accepted. The check precedes push_back, so a refusal leaves the registry as it was.
  for (const Ref<IInterlocuteur>& publie : FInterlocuteurs)
    if ((publie->GetRoles() & roles) != 0) throw Exception(String(RS_InterlocuteursMemeRole));
  FInterlocuteurs.push_back(AInterlocuteur);
}

// Any shared bit matches, so asking for 6 can return an interlocutor that has only bit 2; asking
// for 0 finds nothing.
Ref<IInterlocuteur> TGestionnaireInterlocuteurs::GetInterlocuteur(uint32_t ARole) {
  for (const Ref<IInterlocuteur>& publie : FInterlocuteurs)
    if ((publie->GetRoles() & ARole) != 0) return publie;
  return nullptr;
}

void TGestionnaireInterlocuteurs::DepublierTout() {
  // The registry is emptied before the first Fermer, so code run by a closing no longer finds
  // these interlocutors; the local vector keeps them alive meanwhile.
  const std::vector<Ref<IInterlocuteur>> publies = std::move(FInterlocuteurs);
  FInterlocuteurs.clear();
  for (const Ref<IInterlocuteur>& publie : publies) publie->Fermer();
}

Ref<IInterlocuteur> TrouverInterlocuteurPublie(uint32_t ARole) {
  Ref<IGestionnaireInterlocuteurs> gestionnaire;
  if (!TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(gestionnaire)) return nullptr;
  return gestionnaire->GetInterlocuteur(ARole);
}

Ref<IInterlocuteur> TrouverInterlocuteurPublicParRole(uint32_t ARole, uint32_t ARoleParDefaut) {
  // A direct match wins; the default role serves only as a starting point for the search among
  // linked interlocutors.
  if (Ref<IInterlocuteur> publie = TrouverInterlocuteurPublie(ARole)) return publie;
  const Ref<IInterlocuteur> parDefaut = TrouverInterlocuteurPublie(ARoleParDefaut);
  return parDefaut ? TrouverInterlocuteurParRole(parDefaut, ARole) : nullptr;
}

Ref<IInterlocuteur> GetInterlocuteurPublicParRole(uint32_t ARole, uint32_t ARoleParDefaut) {
  Ref<IInterlocuteur> interlocuteur = TrouverInterlocuteurPublicParRole(ARole, ARoleParDefaut);
  if (!interlocuteur) throw Exception(String(RS_InterlocuteurNonTrouve));
  return interlocuteur;
}

// ---- Connection subscribers by role

void TAbonneNotifCS::SurChangementConnexion(bool AConnecte, const Ref<IInterlocuteur>& AInterlocuteur) {
  if (AConnecte) {
    SurConnexionInterlocuteur(true, AInterlocuteur);
    FInterlocuteur = AInterlocuteur;
    return;
  }
  // This counted copy keeps the interlocutor alive through the callback and the reset below. After
  // that reset, a second disconnection without an interlocutor does nothing.
  const Ref<IInterlocuteur> interlocuteur = AInterlocuteur ? AInterlocuteur : FInterlocuteur;
  if (!interlocuteur) return;
  SurConnexionInterlocuteur(false, interlocuteur);
  FInterlocuteur = nullptr;
}

void TAbonneInterlocuteur::SurConnexion(const Ref<IInterlocuteur>& AInterlocuteur) {
  if (FAbonneur) FAbonneur->Notifier(true, AInterlocuteur);
}

void TAbonneInterlocuteur::SurDeconnexion(const Ref<IInterlocuteur>& AInterlocuteur) {
  if (FAbonneur) FAbonneur->Notifier(false, AInterlocuteur);
}

// The relay gets a raw pointer to this object, which is why the destructor has to cut it. With a
// null interlocutor no events arrive, but Abonner still works.
TAbonneurInterlocuteur::TAbonneurInterlocuteur(bool AAutoLiberation, Ref<IInterlocuteur> AInterlocuteur)
    : TObjetInterfacable(AAutoLiberation),
      FInterlocuteur(std::move(AInterlocuteur)),
      FAbonneInterlocuteur(Creer<TAbonneInterlocuteur>(true, this)) {
  if (FInterlocuteur)
    if (const Ref<IInvocateurMultiple> abonnes = FInterlocuteur->GetAbonnes())
      abonnes->Ajouter(Ref<IInterface>(FAbonneInterlocuteur->CommeIInterface()), false);
}

TAbonneurInterlocuteur::~TAbonneurInterlocuteur() {
  // Cut first: the interlocutor may still hold the relay, and a late event must not reach an
  // object being destroyed.
  FAbonneInterlocuteur->Detacher();
  if (!FInterlocuteur) return;
  try {
    Detacher();
  } catch (...) {
    SignalerErreurInterne(u"TAbonneurInterlocuteur : détachement impossible");
  }
}

void TAbonneurInterlocuteur::Abonner(uint32_t ARole, uint32_t ARoleParDefaut, const Ref<IAbonneNotifCS>& AAbonne) {
  if (!AAbonne) return;
  // Records are matched by equal role value, not by shared bits, so roles 2 and 6 have separate
  // records.
  auto abonnement = std::find_if(FAbonnements.begin(), FAbonnements.end(),
                                 [&](const TypeAbonnesParRole& AAbonnement) { return AAbonnement.Role == ARole; });
  if (abonnement == FAbonnements.end()) {
    FAbonnements.push_back({ARole, {}});
    abonnement = std::prev(FAbonnements.end());
  }
  // Duplicates are kept: a subscriber added twice is told twice and needs two Desabonner calls.
  // ARoleParDefaut serves only the immediate lookup below and is not stored.
  abonnement->Abonnes.push_back(AAbonne);
  if (const Ref<IInterlocuteur> interlocuteur = TrouverInterlocuteurPublicParRole(ARole, ARoleParDefaut))
    AAbonne->SurChangementConnexion(true, interlocuteur);
}

void TAbonneurInterlocuteur::Desabonner(uint32_t ARole, const Ref<IAbonneNotifCS>& AAbonne) {
  auto abonnement = std::find_if(FAbonnements.begin(), FAbonnements.end(),
                                 [&](const TypeAbonnesParRole& AAbonnement) { return AAbonnement.Role == ARole; });
  if (abonnement == FAbonnements.end()) return;
  auto& abonnes = abonnement->Abonnes;
  if (auto i = std::find(abonnes.begin(), abonnes.end(), AAbonne); i != abonnes.end()) abonnes.erase(i);
}

void TAbonneurInterlocuteur::Detacher() {
  // The relay leaves the interlocutor before the subscribers are told, so no new event mixes with
  // these last notifications.
  if (FInterlocuteur)
    if (const Ref<IInvocateurMultiple> abonnes = FInterlocuteur->GetAbonnes())
      abonnes->Retirer(Ref<IInterface>(FAbonneInterlocuteur->CommeIInterface()));
  FInterlocuteur = nullptr;
  // Emptied first: a subscriber told may subscribe again.
  const std::vector<TypeAbonnesParRole> abonnements = std::move(FAbonnements);
  FAbonnements.clear();
  // The null interlocutor makes a TAbonneNotifCS report the one it remembers; one that was never
  // told of a connection stays silent.
  for (const TypeAbonnesParRole& abonnement : abonnements)
    for (const Ref<IAbonneNotifCS>& abonne : abonnement.Abonnes) abonne->SurChangementConnexion(false, nullptr);
}

void TAbonneurInterlocuteur::Notifier(bool AConnecte, const Ref<IInterlocuteur>& AInterlocuteur) {
  const uint32_t roles = AInterlocuteur ? AInterlocuteur->GetRoles() : 0;
  // Over a copy: a subscriber told may change the subscriptions.
  const std::vector<TypeAbonnesParRole> abonnements = FAbonnements;
  for (const TypeAbonnesParRole& abonnement : abonnements) {
    // All bits of the record are required, unlike in the registry lookup: a record for 6 is
    // skipped with roles 4 (6 & 4 = 4) and told with roles 14 (6 & 14 = 6).
    if ((abonnement.Role & roles) != abonnement.Role) continue;
    // Because of the copy, a subscriber removed during this round can still be told once more.
    for (const Ref<IAbonneNotifCS>& abonne : abonnement.Abonnes) abonne->SurChangementConnexion(AConnecte, AInterlocuteur);
  }
}

// ---- Re-establishment of a connection

void TAbonneGestionRetablissementConnexion::AfterConstruction() {
  // Joining waits for this step because, in the base constructor, the subclass that implements the
  // notifications would not exist yet.
  TObjetInterfacable::AfterConstruction();
  if (FNotifieur)
    FNotifieur->Ajouter(Ref<IInterface>(CommeIInterface()), false);
}

void TAbonneGestionRetablissementConnexion::Desabonner() {
  if (!FNotifieur) return;
  // The notifier may hold the last reference.
  const Ref<IInterface> moi(CommeIInterface());
  // The local reference lasts until the method returns, so the object is not destroyed while
  // Retirer is still running.
  FNotifieur->Retirer(moi);
}

// IAbonneGestionRetablissementConnexion is not declared: it only adds Desabonner, a local call
// outside the invocable description.
void DeclarerInterlocuteursPublies() {
  DeclarerInterfaceInvocable<IAbonneGestionRetablissementConnexion_>();
  DeclarerInterfaceInvocable<ICallbackFinFabricationFlux>();
}

}  // namespace orv
