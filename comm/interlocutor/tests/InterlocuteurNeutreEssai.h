// A local interlocutor of the tests that does nothing: an identifier, roles, and a neutral answer
// to every operation (nil, empty, false, active). Test doubles derive from it and override only
// what their tests look at.
#pragma once

#include <memory>
#include <vector>

#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/services/AvecGestionDonneesAnnexes.h"

namespace orv::test {

// Base for test doubles: since each operation of the interfaces has a body here, a double compiles
// with only the overrides its test needs. The setters and routing calls drop their arguments, so
// nothing set through them can be read back, and a test that must observe a call has to override
// it.
class TInterlocuteurNeutreEssai : public TObjetInterfacable, public IInterlocuteur, public IAvecGestionDonneesAnnexes {
  ORV_CLASSE(TInterlocuteurNeutreEssai, TObjetInterfacable, IIntermediaire, IInterlocuteur, IAvecGestionDonneesAnnexes)
public:
  // Each instance draws a fresh identifier, so several doubles in one test stay distinct. With the
  // default of 0, no role mask ever matches in ItineraireAvecRole.
  explicit TInterlocuteurNeutreEssai(uint32_t ARoles = 0)
      : TObjetInterfacable(true), FId(CreateGUID()), FRoles(ARoles) {}

  Ref<IRefJsonObject> GetInfoProtection() override { return nullptr; }
  void Transmettre(const Ref<IIntermediaire>&, const Guid&, const Guid&, int32_t, uint32_t, const TBytes&) override {}
  uint32_t GetRoles() override { return FRoles; }
  TListeProxiesServicesInvocables* GetListeProxies() override { return nullptr; }
  TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursMultiples() override { return nullptr; }
  // The interface is answered but gives no manager, even after a call to the setter below; a
  // double that needs annex data overrides both.
  Ref<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override { return nullptr; }
  void SetGestionDonneesAnnexes(const Ref<IGestionDonneesAnnexes>&) override {}
  Ref<IContexteSerialisation> GetContexteSerialisationParent() override { return nullptr; }
  void SetContexteSerialisationParent(const Ref<IContexteSerialisation>&) override {}
  Ref<IContexteSerialisation> GetContexteSerialisation() override { return nullptr; }
  // Stays true even after SetActif(false), and although ConnecteurActif is false and there is no
  // connector.
  bool EstActif() override { return true; }
  void SetActif(bool) override {}
  Ref<IConnecteurInterlocuteur> GetConnecteur() override { return nullptr; }
  bool ConnecteurActif() override { return false; }
  void ActiverConnecteur(bool) override {}
  Ref<IInterface> GetFabriqueInvocateurs() override { return nullptr; }
  bool EstImage() override { return false; }
  Guid GetId() override { return FId; }
  // The same identifier as GetId, so the double is its own target; override it where a test must
  // tell sender from target.
  Guid GetIdCible() override { return FId; }
  Guid GetIdDeclarant() override { return Guid(); }
  Guid GetIdAppelant() override { return Guid(); }
  int32_t GetIdEchangeAppelant() override { return 0; }
  Guid GetIdCibleNotificationsExclusives() override { return Guid(); }
  void SetIdCibleNotificationsExclusives(const Guid&) override {}
  std::vector<Ref<IInterlocuteur>> GetInterlocuteursRelies() override { return {}; }
  std::vector<Guid> GetIdentifiantsImage() override { return {}; }
  Ref<IGestionnaireReponsesServicesInvocables> GetGestionnaireReponses() override { return nullptr; }
  Ref<IInvocateurMultiple> GetAbonnes() override { return nullptr; }
  TypeInfosInterlocuteursConnectes GetInterlocuteursConnectes(const Ref<IIntermediaire>&, bool) override { return {}; }
  void AjouterInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes&, const Ref<IIntermediaire>&,
                                      bool) override {}
  void RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes&, const Ref<IIntermediaire>&) override {}
  // An empty route makes EtapeCanalAChiffrer return false: with this default, TransmettreCleCanal
  // gives false, ChiffrerCanal raises and RouterCleChiffrement is not reached. A test of key
  // routing must therefore supply a route as well as capture the key.
  TypeItineraire GetItineraire(const Guid&) override { return {}; }
  void RouterRequete(const Guid&, const Guid&, int32_t, uint32_t, const Guid&, int32_t, const TBytes&,
                     const TBytes&) override {}
  void RouterReponse(const Guid&, const Guid&, int32_t, uint32_t, uint8_t, const TBytes&) override {}
  void RouterCleChiffrement(const Guid&, const Guid&, const Guid&, const TBytes&) override {}
  void RouterFermetureCanal(const Guid&, const Guid&, const Guid&) override {}
  // Permissive, unlike the other boolean answers about state below and above, so that
  // notifications are not held back by default.
  bool AutoriserEnvoiNotification(const Guid&, uint32_t) override { return true; }
  TBytes SerialiserException(const std::exception&) override { return {}; }
  // Together with the empty result of SerialiserException, this loses any exception passed through
  // the pair; a test of failures carried between peers overrides both.
  std::unique_ptr<Exception> DeserialiserException(const TBytes&) override { return nullptr; }
  void InterrompreAttenteReponse(const Guid&, const Guid&, int32_t, uint32_t, const String&) override {}
  void BloquerInterlocuteur(const Guid&, int32_t, const String&) override {}
  void PreparerProxies(TGestionnaireInvocateursMultiplesCS*) override {}
  void LibererProxies(TGestionnaireInvocateursMultiplesCS*) override {}
  bool ProxiesPrets() override { return false; }
  void ViderNotificationsEnAttente() override {}
  void VerifierContraintesApplicatives() override {}
  TBytes GetDonneesAnnexes(uint32_t) override { return {}; }
  void Fermer() override {}

  // Public, so a test can read or replace the identifier and the roles directly after
  // construction.
  Guid FId;
  uint32_t FRoles;
};

}  // namespace orv::test
