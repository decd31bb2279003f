// The client-server layer: a TCP module of the link with the network controller seen as a channel
// carrier for the communication stack. A channel is a connection ident: opened when the ident
// exchange gives it, fed with the bytes of network orders, closed when the connection ends.
// TKbClientServeur is the layer's base; TKbClient the console's client of the controller: it fills
// the client's host description, refuses a controller of an older year, delivers the received
// channel bytes to the communication subscriber and turns socket errors into French messages.
//
// Everything runs on the thread of the message loop that owns the socket component.
#pragma once

#include <cstdint>
#include <memory>

#include "comm/channels/AbonneCommunication.h"
#include "comm/tcp/CommunicationTcpClient.h"
#include "comm/tcp/GestionIncompatibiliteAvecVieuxServeur.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/I_InformationApplication.h"

namespace orv {

// What the communication service holds of a network link: its activity, its subscriber, its
// server address, sending a channel's bytes and reporting an error.
class ICommuniquantReseau : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{4F0C2B71-93A6-4E58-B1D2-7A60C5E9F813}");
  virtual bool EstActif() = 0;
  // Nothing when already in that state.
  virtual void SetActif(bool AActif) = 0;
  virtual Ref<IAbonneCommunication> GetAbonne() = 0;
  virtual void SetAbonne(const Ref<IAbonneCommunication>& AAbonne) = 0;
  virtual sockaddr_storage GetAdresseServeur() = 0;
  // Refused while active.
  virtual void SetAdresseServeur(const sockaddr_storage& AAdresse) = 0;
  // Channels 0 and kCanalPointDAttache send nothing and report nothing.
  virtual void EnvoyerDonnees(THandleCanal ACanal, TBytes& ADonnees, int32_t AIdEchange) = 0;
  virtual void SignalerErreur(THandleCanal ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) = 0;

protected:
  ~ICommuniquantReseau() = default;
};

// The read watchdog of a link: the owner runs it periodically; false when it had to read data
// left waiting.
class IAvecPatchDonneesRecuesNonLues : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{B83E5D29-04C7-4A1F-9E6B-2D15F8A07C64}");
  virtual bool PatcherDonneesRecuesNonLues() = 0;

protected:
  ~IAvecPatchDonneesRecuesNonLues() = default;
};

// Asks the idents of relayed connections again after a reconnection.
class IGestionIdentSurReconnexion : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{1D7A94C3-6B20-4F85-A3E9-C05B82F6D417}");
  virtual void ReidentifierSurReconnexion() = 0;

protected:
  ~IGestionIdentSurReconnexion() = default;
};

// The description of the workstation sent with the client's host description (a JSON text).
class IFournisseurIdPoste : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E25C07A8-3F91-4D6B-8A04-97B1D3C6E250}");
  virtual String GetIdPoste() = 0;

protected:
  ~IFournisseurIdPoste() = default;
};

class TKbClientServeur : public TObjetInterfacable, public ICommuniquantReseau {
  ORV_CLASSE(TKbClientServeur, TObjetInterfacable, ICommuniquantReseau)
public:
  // Deactivates and frees the module.
  ~TKbClientServeur() override;

  TCommunicationTcp& GetModule() const { return *FModule; }

  virtual bool EstClient() { return false; }

  // ICommuniquantReseau
  bool EstActif() override { return FModule->Actif(); }
  void SetActif(bool AActif) override;
  Ref<IAbonneCommunication> GetAbonne() override { return FAbonne; }
  void SetAbonne(const Ref<IAbonneCommunication>& AAbonne) override;
  sockaddr_storage GetAdresseServeur() override { return FModule->AdresseServeur(); }
  void SetAdresseServeur(const sockaddr_storage& AAdresse) override { FModule->SetAdresseServeur(AAdresse); }
  void EnvoyerDonnees(THandleCanal ACanal, TBytes& ADonnees, int32_t AIdEchange) override;
  void SignalerErreur(THandleCanal ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) override;

protected:
  TKbClientServeur(std::unique_ptr<TCommunicationTcp> AModule, const Ref<IInformationApplication>& AInfoApplication);

  // The ident and description of the link's channel; false when there is none.
  virtual bool GetIdentEtNomCanal(TypeIdentConnexion& AIdent, String& ANomCanal) = 0;
  virtual void BrancherEvenements();
  virtual void SurConnexionModule() {}
  virtual void SurDeconnexionModule(TypeIdentConnexion AIdentConnexion);
  virtual void SurCommunicationPreteModule() {}
  virtual bool GererOrdreReseau(const sockaddr_in& AAdresse, THandleCanal ACanal, TBytes& ADonnees);
  virtual void ExecuterOrdreReseauModule(TCommunicationTcp& ASender, const sockaddr_in& AAdresse,
                                         TypeIdentConnexion AIdentConnexion, TBytes& ADonnees) = 0;
  virtual TypeIdentConnexion TrouverIdentRelaye(TypeIdentConnexion AIdentConnexionServeur) = 0;

  void ActiverLien();
  void DesactiverLien();
  // The module's socket error notification.
  void RelaisErreurSocket(TConnexionSocket& ASocket, TypeErreurSocket AGenre, int& ACodeErreur);

  std::unique_ptr<TCommunicationTcp> FModule;
  Ref<IAbonneCommunication> FAbonne;
  Ref<IInformationApplication> FInfoApplication;
  TypeGenreApplicationKerbel FGenreApplication = GAI_Client;
  TypeProduitKerbel FGenreProduit = PKB_NONASSIGNE;
  String FNomApplication;
};

// The text and gravity of a socket error of kind AGenre and code ACode (an errno value).
void DescriptionErreurSocket(TypeErreurSocket AGenre, int ACode, String& ATexte,
                             TypeGraviteErreurCommunication& AGravite);

// Whether a controller of product AProduit and version AVersion is of a year older than the one
// the console speaks with.
bool EstVieuxServeur(TypeProduitKerbel AProduit, const TypeVersion& AVersion);

class TKbClient : public TKbClientServeur, public IAvecPatchDonneesRecuesNonLues, public IGestionIdentSurReconnexion {
  ORV_CLASSE(TKbClient, TKbClientServeur, IAvecPatchDonneesRecuesNonLues, IGestionIdentSurReconnexion)
public:
  // ABoucle: the loop of the thread that owns the socket component. AFournisseurIdPoste and
  // AGestionIncompatibilite may be nil. AHorloge: the read watchdog's clock (nullptr: the console's).
  TKbClient(TBoucleMessages& ABoucle, const Ref<IInformationApplication>& AInfoApplication,
            const Ref<IFournisseurIdPoste>& AFournisseurIdPoste,
            const Ref<IGestionIncompatibiliteAvecVieuxServeur>& AGestionIncompatibilite,
            SourceTickCount AHorloge = nullptr);

  TCommunicationTcpClient& GetModuleClient() const { return static_cast<TCommunicationTcpClient&>(*FModule); }
  bool EstClient() override { return true; }
  bool EstConnecte() const { return GetModuleClient().Connecte(); }
  TypeIdentConnexion IdentConnexionDirecte() const { return GetModuleClient().IdentConnexionDirecte(); }
  void DemanderIdentConnexion(TypeIdentConnexion AIdentLocal, const String& ANomCanal,
                              const sockaddr_in& AAdresseLocale);

  void SignalerErreur(THandleCanal ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) override;

  // IAvecPatchDonneesRecuesNonLues
  bool PatcherDonneesRecuesNonLues() override { return GetModuleClient().SurveillerDerniereLectureSocket(); }
  // IGestionIdentSurReconnexion: the console's client carries no relayed connection.
  void ReidentifierSurReconnexion() override {}

protected:
  bool GetIdentEtNomCanal(TypeIdentConnexion& AIdent, String& ANomCanal) override;
  void BrancherEvenements() override;
  bool GererOrdreReseau(const sockaddr_in& AAdresse, THandleCanal ACanal, TBytes& ADonnees) override;
  void ExecuterOrdreReseauModule(TCommunicationTcp& ASender, const sockaddr_in& AAdresse,
                                 TypeIdentConnexion AIdentConnexion, TBytes& ADonnees) override;
  TypeIdentConnexion TrouverIdentRelaye(TypeIdentConnexion) override { return 0; }
  virtual void SurAffectationIdentModule(TypeIdentConnexion, TypeIdentConnexion) {}
  void RemplirHostClient(TCommunicationTcp& ASender, TypeIdentConnexion AIdentConnexion, TEnvoiHostClient& AHostClient);
  bool VerifierHostServeur(TypeIdentConnexion AIdentConnexion, const sockaddr_in& AAdresse,
                           TEnvoiHostServeurMinimal& AHostServeur);

private:
  Ref<IFournisseurIdPoste> FFournisseurIdPoste;
  Ref<IGestionIncompatibiliteAvecVieuxServeur> FGestionIncompatibilite;
};

}  // namespace orv
