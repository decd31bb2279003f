// A local interlocutor for the tests of the contracts and of the invokers: an identifier, roles,
// an active flag, the interlocutors linked to it, a table of routes by identifier, a record of the
// waits it was asked to interrupt and of the requests it was asked to route, image identifiers
// (some refusing notifications), a real pending-responses manager and, when given, its
// subscribers. Operations the tests do not use answer neutral values.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/interlocutor/tests/InterlocuteurNeutreEssai.h"

namespace orv::essais {

// The subscribers an interlocutor keeps, as a plain list in their order (no broadcaster).
class TAbonnesEnOrdreEssai : public TObjetInterfacable, public IInvocateurMultiple {
  ORV_CLASSE(TAbonnesEnOrdreEssai, TObjetInterfacable, IInvocateurMultiple)
public:
  TAbonnesEnOrdreEssai() : TObjetInterfacable(true) {}
  std::vector<Ref<IInterface>> Liste;
  Ref<IInterface> GetDiffuseur() override { return nullptr; }
  int32_t NombreAbonnes() override { return static_cast<int32_t>(Liste.size()); }
  bool Ajouter(const Ref<IInterface>& AAbonne, bool AEnTete) override {
    Liste.insert(AEnTete ? Liste.begin() : Liste.end(), AAbonne);
    return true;
  }
  bool Retirer(const Ref<IInterface>& AAbonne) override { return std::erase(Liste, AAbonne) != 0; }
  void Vider() override { Liste.clear(); }
  void Suspendre() override {}
  void Reprendre() override {}
};

class TFauxInterlocuteur : public test::TInterlocuteurNeutreEssai {
  ORV_CLASSE(TFauxInterlocuteur, test::TInterlocuteurNeutreEssai)
public:
  struct Interruption {
    int32_t IdEchange;
    String Message;
  };
  struct Requete {
    Guid Source;
    Guid Cible;
    int32_t IdEchange;
    uint32_t Autorisations;
    Guid Service;
    int32_t Indice;
    TBytes Parametres;
    TBytes Annexes;
  };

  explicit TFauxInterlocuteur(uint32_t ARoles = 0) : TInterlocuteurNeutreEssai(ARoles) {}

  bool Actif = true;
  bool RefuserRoutes = false;
  std::vector<Ref<IInterlocuteur>> Relies;
  std::map<Guid, TypeInfoInterlocuteurConnecte> Routes;
  std::vector<Interruption> Interruptions;
  std::function<void(int32_t, const String&)> SurInterruption;
  std::vector<Requete> Requetes;
  // Called after a request is recorded (to answer it, or to fail).
  std::function<void(const Requete&)> SurRequete;
  std::vector<Guid> IdentifiantsImage;
  std::set<Guid> NotificationsRefusees;
  std::vector<Guid> CiblesExclusives;  // every SetIdCibleNotificationsExclusives
  Ref<TGestionnaireReponsesServicesInvocables> Reponses = Creer<TGestionnaireReponsesServicesInvocables>(true);
  Ref<IInvocateurMultiple> Abonnes;
  TListeProxiesServicesInvocables* ListeProxies = nullptr;  // borrowed; nil: none

  Ref<IInterlocuteur> Moi() { return Ref<IInterlocuteur>(this); }

  TListeProxiesServicesInvocables* GetListeProxies() override { return ListeProxies; }
  bool EstActif() override { return Actif; }
  void SetActif(bool AActif) override { Actif = AActif; }
  void SetIdCibleNotificationsExclusives(const Guid& AId) override { CiblesExclusives.push_back(AId); }
  std::vector<Ref<IInterlocuteur>> GetInterlocuteursRelies() override { return Relies; }
  std::vector<Guid> GetIdentifiantsImage() override { return IdentifiantsImage; }
  Ref<IGestionnaireReponsesServicesInvocables> GetGestionnaireReponses() override {
    return Ref<IGestionnaireReponsesServicesInvocables>(Reponses.get());
  }
  Ref<IInvocateurMultiple> GetAbonnes() override { return Abonnes; }
  // Its own route, then those it learned; with an intermediary, each gets the step through it.
  TypeInfosInterlocuteursConnectes GetInterlocuteursConnectes(const Ref<IIntermediaire>& AIntermediaire,
                                                              bool AAjouterEtape) override {
    TypeInfosInterlocuteursConnectes resultat{{FId, Moi(), Guid(), {}, false}};
    for (const auto& [id, route] : Routes) resultat.push_back(route);
    if (AIntermediaire && AAjouterEtape)
      for (auto& route : resultat) route.InfoItineraire.push_back(TypeInfoEtapeItineraire::EtapeInterlocuteur(Moi()));
    return resultat;
  }
  void AjouterInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos, const Ref<IIntermediaire>&,
                                      bool) override {
    if (RefuserRoutes) throw Exception(u"routes refusées");
    for (const auto& info : AInfos) Routes[info.Identifiant] = info;
  }
  void RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                      const Ref<IIntermediaire>&) override {
    for (const auto& info : AInfos) Routes.erase(info.Identifiant);
  }
  void RouterRequete(const Guid& AIdSource, const Guid& AIdCible, int32_t AIdEchange, uint32_t AAutorisations,
                     const Guid& AGuidService, int32_t AIndiceMethode, const TBytes& AParametres,
                     const TBytes& ADonneesAnnexes) override {
    Requetes.push_back(
        {AIdSource, AIdCible, AIdEchange, AAutorisations, AGuidService, AIndiceMethode, AParametres, ADonneesAnnexes});
    if (SurRequete) SurRequete(Requetes.back());
  }
  bool AutoriserEnvoiNotification(const Guid& AIdCible, uint32_t) override {
    return !NotificationsRefusees.contains(AIdCible);
  }
  void InterrompreAttenteReponse(const Guid&, const Guid&, int32_t AIdEchange, uint32_t,
                                 const String& AMessage) override {
    Interruptions.push_back({AIdEchange, AMessage});
    if (SurInterruption) SurInterruption(AIdEchange, AMessage);
  }
  bool ProxiesPrets() override { return true; }
  // The flags it was asked with, as the annex bytes.
  TBytes GetDonneesAnnexes(uint32_t AAutorisations) override { return DonneesAnnexes(AAutorisations); }
  static TBytes DonneesAnnexes(uint32_t AAutorisations) {
    return {static_cast<uint8_t>(AAutorisations), static_cast<uint8_t>(AAutorisations >> 8),
            static_cast<uint8_t>(AAutorisations >> 16), static_cast<uint8_t>(AAutorisations >> 24)};
  }
  void Fermer() override { Actif = false; }
};

}  // namespace orv::essais
