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

class TFauxInterlocuteur : public TObjetInterfacable, public IInterlocuteur {
  ORV_CLASSE(TFauxInterlocuteur, TObjetInterfacable, IIntermediaire, IInterlocuteur)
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

  explicit TFauxInterlocuteur(uint32_t ARoles = 0) : TObjetInterfacable(true), FId(CreateGUID()), FRoles(ARoles) {}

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

  Ref<IRefJsonObject> GetInfoProtection() override { return nullptr; }
  void Transmettre(const Ref<IIntermediaire>&, const Guid&, const Guid&, int32_t, uint32_t, const TBytes&) override {}
  uint32_t GetRoles() override { return FRoles; }
  TListeProxiesServicesInvocables* GetListeProxies() override { return ListeProxies; }
  TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursMultiples() override { return nullptr; }
  Ref<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override { return nullptr; }
  void SetGestionDonneesAnnexes(const Ref<IGestionDonneesAnnexes>&) override {}
  Ref<IContexteSerialisation> GetContexteSerialisationParent() override { return nullptr; }
  void SetContexteSerialisationParent(const Ref<IContexteSerialisation>&) override {}
  Ref<IContexteSerialisation> GetContexteSerialisation() override { return nullptr; }
  bool EstActif() override { return Actif; }
  void SetActif(bool AActif) override { Actif = AActif; }
  Ref<IConnecteurInterlocuteur> GetConnecteur() override { return nullptr; }
  bool ConnecteurActif() override { return false; }
  void ActiverConnecteur(bool) override {}
  Ref<IInterface> GetFabriqueInvocateurs() override { return nullptr; }
  bool EstImage() override { return false; }
  Guid GetId() override { return FId; }
  Guid GetIdCible() override { return FId; }
  Guid GetIdDeclarant() override { return Guid(); }
  Guid GetIdAppelant() override { return Guid(); }
  int32_t GetIdEchangeAppelant() override { return 0; }
  Guid GetIdCibleNotificationsExclusives() override { return Guid(); }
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
  TypeItineraire GetItineraire(const Guid&) override { return {}; }
  void RouterRequete(const Guid& AIdSource, const Guid& AIdCible, int32_t AIdEchange, uint32_t AAutorisations,
                     const Guid& AGuidService, int32_t AIndiceMethode, const TBytes& AParametres,
                     const TBytes& ADonneesAnnexes) override {
    Requetes.push_back(
        {AIdSource, AIdCible, AIdEchange, AAutorisations, AGuidService, AIndiceMethode, AParametres, ADonneesAnnexes});
    if (SurRequete) SurRequete(Requetes.back());
  }
  void RouterReponse(const Guid&, const Guid&, int32_t, uint32_t, uint8_t, const TBytes&) override {}
  void RouterCleChiffrement(const Guid&, const Guid&, const Guid&, const TBytes&) override {}
  void RouterFermetureCanal(const Guid&, const Guid&, const Guid&) override {}
  bool AutoriserEnvoiNotification(const Guid& AIdCible, uint32_t) override {
    return !NotificationsRefusees.contains(AIdCible);
  }
  TBytes SerialiserException(const std::exception&) override { return {}; }
  std::unique_ptr<Exception> DeserialiserException(const TBytes&) override { return nullptr; }
  void InterrompreAttenteReponse(const Guid&, const Guid&, int32_t AIdEchange, uint32_t,
                                 const String& AMessage) override {
    Interruptions.push_back({AIdEchange, AMessage});
    if (SurInterruption) SurInterruption(AIdEchange, AMessage);
  }
  void BloquerInterlocuteur(const Guid&, int32_t, const String&) override {}
  void PreparerProxies(TGestionnaireInvocateursMultiplesCS*) override {}
  void LibererProxies(TGestionnaireInvocateursMultiplesCS*) override {}
  bool ProxiesPrets() override { return true; }
  void ViderNotificationsEnAttente() override {}
  void VerifierContraintesApplicatives() override {}
  // The flags it was asked with, as the annex bytes.
  TBytes GetDonneesAnnexes(uint32_t AAutorisations) override { return DonneesAnnexes(AAutorisations); }
  static TBytes DonneesAnnexes(uint32_t AAutorisations) {
    return {static_cast<uint8_t>(AAutorisations), static_cast<uint8_t>(AAutorisations >> 8),
            static_cast<uint8_t>(AAutorisations >> 16), static_cast<uint8_t>(AAutorisations >> 24)};
  }
  void Fermer() override { Actif = false; }

private:
  Guid FId;
  uint32_t FRoles;
};

}  // namespace orv::essais
