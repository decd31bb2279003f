// A local interlocutor that records what a base and its instanciator ask of it ("Contexte 1",
// "Contexte 0", "PreparerProxies", "LibererProxies", "Actif 0", "Routes +{id}", "Routes -{id}"), with
// roles, the interlocutors connected to it and the caller of the call it serves, all set by the test.
// Operations nobody calls here answer neutral values.
#pragma once

#include <vector>

#include "comm/interlocutor/InterfacesInterlocuteur.h"

namespace orv::test {

class TInterlocuteurEnregistreurEssai : public TObjetInterfacable, public IInterlocuteur {
  ORV_CLASSE(TInterlocuteurEnregistreurEssai, TObjetInterfacable, IIntermediaire, IInterlocuteur)
public:
  explicit TInterlocuteurEnregistreurEssai(uint32_t ARoles = 0)
      : TObjetInterfacable(true), FId(CreateGUID()), FRoles(ARoles) {}

  Ref<IRefJsonObject> GetInfoProtection() override { return nullptr; }
  void Transmettre(const Ref<IIntermediaire>&, const Guid&, const Guid&, int32_t, uint32_t, const TBytes&) override {}
  uint32_t GetRoles() override { return FRoles; }
  TListeProxiesServicesInvocables* GetListeProxies() override { return nullptr; }
  TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursMultiples() override { return nullptr; }
  Ref<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override { return nullptr; }
  void SetGestionDonneesAnnexes(const Ref<IGestionDonneesAnnexes>&) override {}
  Ref<IContexteSerialisation> GetContexteSerialisationParent() override { return FContexte; }
  void SetContexteSerialisationParent(const Ref<IContexteSerialisation>& AContexte) override {
    FContexte = AContexte;
    FJournal.push_back(AContexte ? u"Contexte 1" : u"Contexte 0");
  }
  Ref<IContexteSerialisation> GetContexteSerialisation() override { return FContexte; }
  bool EstActif() override { return FActif; }
  void SetActif(bool AActif) override {
    FActif = AActif;
    FJournal.push_back(AActif ? u"Actif 1" : u"Actif 0");
  }
  Ref<IConnecteurInterlocuteur> GetConnecteur() override { return nullptr; }
  bool ConnecteurActif() override { return false; }
  void ActiverConnecteur(bool) override {}
  Ref<IInterface> GetFabriqueInvocateurs() override { return nullptr; }
  bool EstImage() override { return false; }
  Guid GetId() override { return FId; }
  Guid GetIdCible() override { return FId; }
  Guid GetIdDeclarant() override { return Guid(); }
  Guid GetIdAppelant() override { return FIdAppelant; }
  int32_t GetIdEchangeAppelant() override { return 0; }
  Guid GetIdCibleNotificationsExclusives() override { return Guid(); }
  void SetIdCibleNotificationsExclusives(const Guid&) override {}
  std::vector<Ref<IInterlocuteur>> GetInterlocuteursRelies() override { return FRelies; }
  std::vector<Guid> GetIdentifiantsImage() override { return {}; }
  Ref<IGestionnaireReponsesServicesInvocables> GetGestionnaireReponses() override { return nullptr; }
  Ref<IInvocateurMultiple> GetAbonnes() override { return nullptr; }
  TypeInfosInterlocuteursConnectes GetInterlocuteursConnectes(const Ref<IIntermediaire>&, bool) override {
    return {TypeInfoInterlocuteurConnecte{FId, nullptr, Guid(), {}, false}};
  }
  void AjouterInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos, const Ref<IIntermediaire>&,
                                      bool) override {
    for (const auto& info : AInfos) FJournal.push_back(u"Routes +" + info.Identifiant.ToString());
  }
  void RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                      const Ref<IIntermediaire>&) override {
    for (const auto& info : AInfos) FJournal.push_back(u"Routes -" + info.Identifiant.ToString());
  }
  TypeItineraire GetItineraire(const Guid&) override { return {}; }
  void RouterRequete(const Guid&, const Guid&, int32_t, uint32_t, const Guid&, int32_t, const TBytes&,
                     const TBytes&) override {}
  void RouterReponse(const Guid&, const Guid&, int32_t, uint32_t, uint8_t, const TBytes&) override {}
  void RouterCleChiffrement(const Guid&, const Guid&, const Guid&, const TBytes&) override {}
  void RouterFermetureCanal(const Guid&, const Guid&, const Guid&) override {}
  bool AutoriserEnvoiNotification(const Guid&, uint32_t) override { return true; }
  TBytes SerialiserException(const std::exception&) override { return {}; }
  std::unique_ptr<Exception> DeserialiserException(const TBytes&) override { return nullptr; }
  void InterrompreAttenteReponse(const Guid&, const Guid&, int32_t, uint32_t, const String&) override {}
  void BloquerInterlocuteur(const Guid&, int32_t, const String&) override {}
  void PreparerProxies(TGestionnaireInvocateursMultiplesCS*) override { FJournal.push_back(u"PreparerProxies"); }
  void LibererProxies(TGestionnaireInvocateursMultiplesCS*) override { FJournal.push_back(u"LibererProxies"); }
  bool ProxiesPrets() override { return false; }
  void ViderNotificationsEnAttente() override {}
  void VerifierContraintesApplicatives() override {}
  TBytes GetDonneesAnnexes(uint32_t) override { return {}; }
  void Fermer() override {}

  Guid FId;
  uint32_t FRoles;
  bool FActif = true;
  Guid FIdAppelant;
  Ref<IContexteSerialisation> FContexte;
  std::vector<Ref<IInterlocuteur>> FRelies;
  std::vector<String> FJournal;
};

}  // namespace orv::test
