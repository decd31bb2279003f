// Fuzz target of the route messages a channel brings: declarations, withdrawals and probes. For
// each input a fresh interlocutor (isolated or not, linked to a local neighbour, already reaching
// one distant interlocutor through the first of two channels) receives a sequence of messages
// cut from the input: raw payloads, or declarations and withdrawals built from the input over a
// small set of identifiers (the interlocutor's own, the keys of its table, a few fixed ones), so
// that entries meet known routes, echoes and shared images. Whatever comes, Transmettre fails
// with an exception or returns; the interlocutor stays active with its own route; every message
// it hands to a channel reads back, and no declaration names a route that goes through the
// channel it is sent on; once the interlocutor is closed, every image it made has gone too.
#include <vector>

#include "comm/DeclarerClassesComm.h"
#include "comm/interlocutor/Interlocuteur.h"
#include "fuzz/Commun.h"

namespace orv::fuzz {
namespace {

constexpr Guid kRoutesDistant = Guid::Litteral("{6C1F2A3B-4D5E-4F60-8172-93A4B5C6D7E8}");
constexpr Guid kRoutesFixes[] = {Guid(), kRoutesDistant, Guid::Litteral("{7D2A3B4C-5E6F-4071-9283-A4B5C6D7E8F9}"),
                                 Guid::Litteral("{8E3B4C5D-6F70-4182-A394-B5C6D7E8F90A}"),
                                 Guid::Litteral("{9F4C5D6E-7081-4293-B4A5-C6D7E8F90A1B}")};

// Checks what the interlocutor hands to the channel.
class TRoutesCanalFuzz : public TObjetInterfacable, public IIntermediaireCommunication {
  ORV_CLASSE(TRoutesCanalFuzz, TObjetInterfacable, IIntermediaire, IIntermediaireCommunication)
public:
  TRoutesCanalFuzz(bool AAutoLiberation, TInterlocuteur* AProprietaire)
      : TObjetInterfacable(AAutoLiberation), FProprietaire(AProprietaire) {}
  Ref<IRefJsonObject> GetInfoProtection() override { return nullptr; }
  void Transmettre(const Ref<IIntermediaire>&, const Guid&, const Guid&, int32_t, uint32_t AAutorisations,
                   const TBytes& ADonnees) override {
    if (AAutorisations == kAutMessageSondeRoute) {
      ORV_FUZZ_VERIFIER(ADonnees.empty());
      return;
    }
    ORV_FUZZ_VERIFIER(AAutorisations == kAutMessageDeclaration || AAutorisations == kAutMessageRetrait);
    TypeInfoInterlocuteursConnectesPortableEtDeclarant lue;
    try {
      lue = LireDeclaration(ADonnees);
    } catch (const std::exception&) {
      ORV_FUZZ_VERIFIER(!"a route message handed to the channel does not read back");
    }
    if (AAutorisations != kAutMessageDeclaration) return;
    for (const TypeInfoInterlocuteurConnectePortable& entree : lue.Infos) {
      auto route = FProprietaire->Table().find(entree.Identifiant);
      ORV_FUZZ_VERIFIER(route == FProprietaire->Table().end() || route->second.Intermediaire.get() != this);
    }
  }
  void DefinirCleChiffrement(const TBytes&) override {}
  void FermerCanal() override {}

private:
  TInterlocuteur* FProprietaire;
};

// Reads the input from its start; zeros once it is used up.
class TLecteurRoutes {
public:
  TLecteurRoutes(const uint8_t* AOctets, size_t ATaille) : FOctets(AOctets), FTaille(ATaille) {}
  bool Fini() const { return FPosition >= FTaille; }
  uint8_t Octet() { return FPosition < FTaille ? FOctets[FPosition++] : 0; }
  TBytes Octets(size_t ANombre) {
    const size_t n = std::min(ANombre, FTaille - std::min(FPosition, FTaille));
    TBytes resultat(FOctets + FPosition, FOctets + FPosition + n);
    FPosition += n;
    return resultat;
  }

private:
  const uint8_t* FOctets;
  size_t FTaille;
  size_t FPosition = 0;
};

// An identifier the input chooses: a fixed one, the interlocutor's own, or a key of its table.
Guid IdentifiantRoutes(TLecteurRoutes& ALecteur, TInterlocuteur& AInterlocuteur) {
  const uint8_t choix = ALecteur.Octet();
  if (choix < std::size(kRoutesFixes)) return kRoutesFixes[choix];
  if (choix == std::size(kRoutesFixes)) return AInterlocuteur.GetId();
  const auto& table = AInterlocuteur.Table();
  auto route = table.begin();
  std::advance(route, choix % table.size());
  return route->first;
}

TBytes DeclarationRoutes(TLecteurRoutes& ALecteur, TInterlocuteur& AInterlocuteur) {
  TypeInfoInterlocuteursConnectesPortableEtDeclarant declaration;
  declaration.IdInterlocuteurDeclarant = IdentifiantRoutes(ALecteur, AInterlocuteur);
  for (uint8_t n = ALecteur.Octet() % 5; n > 0; --n) {
    TypeInfoInterlocuteurConnectePortable entree;
    entree.Identifiant = IdentifiantRoutes(ALecteur, AInterlocuteur);
    entree.IdCible = IdentifiantRoutes(ALecteur, AInterlocuteur);
    entree.IdInterlocuteurOrig = IdentifiantRoutes(ALecteur, AInterlocuteur);
    entree.IdInterlocuteurDeclarant = IdentifiantRoutes(ALecteur, AInterlocuteur);
    entree.IdIsolation = IdentifiantRoutes(ALecteur, AInterlocuteur);
    entree.Roles = ALecteur.Octet();
    for (uint8_t m = ALecteur.Octet() % 3; m > 0; --m) {
      TypeInfoEtapeItineraire etape;
      etape.EstInterlocuteur = true;
      etape.IDInterlocuteur = IdentifiantRoutes(ALecteur, AInterlocuteur);
      entree.InfoItineraire.push_back(etape);
    }
    declaration.Infos.push_back(std::move(entree));
  }
  return EcrireDeclaration(declaration);
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  static const bool declare = [] {
    DeclarerClassesComm();
    return true;
  }();
  (void)declare;
  TLecteurRoutes lecteur(AOctets, ATaille);
  const uint8_t options = lecteur.Octet();
  Ref<TInterlocuteur> interlocuteur =
      Creer<TInterlocuteur>(true, 1u, nullptr, nullptr, (options & 1) != 0, (options & 2) ? kRoutesFixes[2] : Guid());
  Ref<TInterlocuteur> voisin = Creer<TInterlocuteur>(true, 2u, nullptr, nullptr, false);
  RelierInterlocuteurs(interlocuteur->Moi(), voisin->Moi());
  const Ref<TRoutesCanalFuzz> canaux[] = {Creer<TRoutesCanalFuzz>(true, interlocuteur.get()),
                                          Creer<TRoutesCanalFuzz>(true, interlocuteur.get())};
  interlocuteur->AjouterInterlocuteursConnectes({{kRoutesDistant, voisin->Moi(), kRoutesFixes[3], {}, false}},
                                                Ref<IIntermediaire>(canaux[0].get()), false);

  std::vector<Ref<IInterlocuteur>> images;
  for (int messages = 0; messages < 16 && !lecteur.Fini(); ++messages) {
    const uint8_t genre = lecteur.Octet();
    const Ref<IIntermediaire> canal(canaux[(genre >> 2) & 1].get());
    TBytes donnees;
    uint32_t autorisations = kAutMessageSondeRoute;
    Guid cible = VoisinDirect;
    switch (genre & 3) {
      case 0:
      case 1:
        autorisations = (genre & 1) ? kAutMessageRetrait : kAutMessageDeclaration;
        donnees = (genre & 8) ? lecteur.Octets(lecteur.Octet()) : DeclarationRoutes(lecteur, *interlocuteur);
        break;
      default: cible = IdentifiantRoutes(lecteur, *interlocuteur); break;
    }
    try {
      interlocuteur->Transmettre(canal, kRoutesFixes[4], cible, 0, autorisations, donnees);
    } catch (const std::exception&) {
    }
    ORV_FUZZ_VERIFIER(interlocuteur->EstActif());
    const auto propre = interlocuteur->Table().find(interlocuteur->GetId());
    ORV_FUZZ_VERIFIER(propre != interlocuteur->Table().end() && !propre->second.Intermediaire &&
                      propre->second.Cible.get() == static_cast<IInterlocuteur*>(interlocuteur.get()));
    for (const Ref<IInterlocuteur>& relie : interlocuteur->GetInterlocuteursRelies())
      if (relie->EstImage()) images.push_back(relie);
  }
  interlocuteur->Fermer();
  voisin->Fermer();
  for (const Ref<IInterlocuteur>& image : images) ORV_FUZZ_VERIFIER(!image->EstActif());
  return 0;
}
