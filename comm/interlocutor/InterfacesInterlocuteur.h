// The contracts of the interlocutors: the partners (each with its own GUID and roles) that route
// requests, responses, notifications and route declarations between the console's objects and
// its servers, and the intermediaries (another local interlocutor, or one channel) that carry
// their messages. Here: the flags word every message carries, the interfaces in slot order, the
// records of routes and itinerary steps, the role search and the linking of two local
// interlocutors. Everything here is used on the GUI thread, without locks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "comm/interlocutor/GestionnaireReponsesServicesInvocables.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/results/RefJsonObject.h"
#include "foundation/results/ServicesCommunication.h"
#include "foundation/serialisation/ContexteSerialisation.h"
#include "foundation/translation/I_DonneesAnnexes.h"
#include "foundation/serialisation/ExceptionSerialisable.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/String.h"

namespace orv {

class TListeProxiesServicesInvocables;
class TGestionnaireInvocateursMultiplesCS;

// ---- The Autorisations word of a message

inline constexpr uint32_t kAutDeclaration = 0x1;           // declaration of connected interlocutors
inline constexpr uint32_t kAutRetrait = 0x2;               // withdrawal; also "may be lost" when the channel is closed
inline constexpr uint32_t kAutPeutEtrePerdu = 0x2;
inline constexpr uint32_t kAutRequete = 0x4;
inline constexpr uint32_t kAutReponse = 0x8;
inline constexpr uint32_t kAutNotification = 0x10;
inline constexpr uint32_t kAutGroupe = 0x20;               // waits for the channel's next flush
inline constexpr uint32_t kAutReflechir = 0x40;            // turned back to its source where it would leave
inline constexpr uint32_t kAutCle2 = 0x100;                // enciphered with key 2 instead of key 1
inline constexpr uint32_t kAutCompresser = 0x400;
inline constexpr uint32_t kAutArriveeParMessage = 0x1000;  // routing failures raise the silent routing error
inline constexpr uint32_t kAutNotificationExclusive = 0x2000;
inline constexpr uint32_t kAutSondeRoute = 0x4000;
inline constexpr uint32_t kAutSansReponse = 0x80000;
inline constexpr uint32_t kAutCallback = 0x100000;
inline constexpr uint32_t kAutCleCanal = 0x200000;
inline constexpr uint32_t kAutFermetureCanal = 0x400000;
inline constexpr uint32_t kAutIgnorerSansCle1 = 0x1000000;  // with 0x10: dropped while key 1 is not set

// The fixed words of the messages the interlocutor makes itself.
inline constexpr uint32_t kAutMessageDeclaration = 0x521;
inline constexpr uint32_t kAutMessageRetrait = 0x122;
inline constexpr uint32_t kAutMessageSondeRoute = 0x4100;
inline constexpr uint32_t kAutMessageCleCanal = 0x200000;
inline constexpr uint32_t kAutMessageFermetureCanal = 0x400000;

// Bits that only the interlocutor sets: the kinds of message (0x2 included, which a request would
// otherwise be read as a withdrawal with) and the arrival mark. The options of a service or of a
// method never hold them.
inline constexpr uint32_t kAutReserveesInterlocuteur = kAutDeclaration | kAutRetrait | kAutRequete | kAutReponse |
                                                       kAutArriveeParMessage | kAutSondeRoute | kAutCleCanal |
                                                       kAutFermetureCanal;

// ---- Interfaces

class IInterlocuteur;

// Anything a message can be handed to: a local interlocutor or one channel.
class IIntermediaire : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C91D8A55-BF28-4AC5-8AE4-4A2B245791EE}");
  // The descriptor of the intermediary (endpoint JSON of an interlocutor, channel descriptor).
  virtual Ref<IRefJsonObject> GetInfoProtection() = 0;
  // Hands one message over; ASource is the intermediary it came from (the caller itself when
  // the message originates there).
  virtual void Transmettre(const Ref<IIntermediaire>& ASource, const Guid& AIdSource, const Guid& AIdCible,
                           int32_t AIdEchange, uint32_t AAutorisations, const TBytes& ADonnees) = 0;
};

class IIntermediaireCommunication : public IIntermediaire {
public:
  static constexpr Guid IID = Guid::Litteral("{A354E7D7-A951-487F-9FCE-17BB7B666C35}");
  // Key 1 of the channel from the key material; empty clears it.
  virtual void DefinirCleChiffrement(const TBytes& AMateriau) = 0;
  // Closes the channel with an empty message; nothing when already closed.
  virtual void FermerCanal() = 0;
};

class IConnecteurInterlocuteur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0481516F-EE93-4486-9FBB-4D8C77DC26AC}");
  virtual bool EstActif() = 0;
  virtual void Activer(bool AActiver) = 0;
  // The invoker factory given to the connector.
  virtual Ref<IInterface> GetFabriqueInvocateurs() = 0;
};

struct TypeInfoEtapeItineraire;
struct TypeInfoInterlocuteurConnecte;
using TypeItineraire = std::vector<TypeInfoEtapeItineraire>;
using TypeInfosInterlocuteursConnectes = std::vector<TypeInfoInterlocuteurConnecte>;

class IInterlocuteur : public IIntermediaire {
public:
  static constexpr Guid IID = Guid::Litteral("{C28CE685-A288-4C93-80B1-952E4DBBE41D}");
  virtual uint32_t GetRoles() = 0;
  // Owned by the interlocutor.
  virtual TListeProxiesServicesInvocables* GetListeProxies() = 0;
  virtual TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursMultiples() = 0;
  virtual Ref<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() = 0;
  virtual void SetGestionDonneesAnnexes(const Ref<IGestionDonneesAnnexes>& AGestion) = 0;
  virtual Ref<IContexteSerialisation> GetContexteSerialisationParent() = 0;
  virtual void SetContexteSerialisationParent(const Ref<IContexteSerialisation>& AContexte) = 0;
  virtual Ref<IContexteSerialisation> GetContexteSerialisation() = 0;
  virtual bool EstActif() = 0;
  virtual void SetActif(bool AActif) = 0;
  virtual Ref<IConnecteurInterlocuteur> GetConnecteur() = 0;
  virtual bool ConnecteurActif() = 0;
  virtual void ActiverConnecteur(bool AActiver) = 0;
  virtual Ref<IInterface> GetFabriqueInvocateurs() = 0;
  virtual bool EstImage() = 0;
  virtual Guid GetId() = 0;
  virtual Guid GetIdCible() = 0;
  virtual Guid GetIdDeclarant() = 0;
  virtual Guid GetIdAppelant() = 0;
  virtual int32_t GetIdEchangeAppelant() = 0;
  virtual Guid GetIdCibleNotificationsExclusives() = 0;
  virtual void SetIdCibleNotificationsExclusives(const Guid& AId) = 0;
  virtual std::vector<Ref<IInterlocuteur>> GetInterlocuteursRelies() = 0;
  virtual std::vector<Guid> GetIdentifiantsImage() = 0;
  virtual Ref<IGestionnaireReponsesServicesInvocables> GetGestionnaireReponses() = 0;
  virtual Ref<IInvocateurMultiple> GetAbonnes() = 0;
  virtual TypeInfosInterlocuteursConnectes GetInterlocuteursConnectes(const Ref<IIntermediaire>& AIntermediaire,
                                                                      bool AAjouterEtape) = 0;
  virtual void AjouterInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                              const Ref<IIntermediaire>& ASource, bool AVerifierCanal) = 0;
  virtual void RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                              const Ref<IIntermediaire>& ASource) = 0;
  virtual TypeItineraire GetItineraire(const Guid& AIdentifiant) = 0;
  virtual void RouterRequete(const Guid& AIdSource, const Guid& AIdCible, int32_t AIdEchange,
                             uint32_t AAutorisations, const Guid& AGuidService, int32_t AIndiceMethode,
                             const TBytes& AParametres, const TBytes& ADonneesAnnexes) = 0;
  virtual void RouterReponse(const Guid& AIdSource, const Guid& AIdCible, int32_t AIdEchange,
                             uint32_t AAutorisations, uint8_t AStatut, const TBytes& ADonnees) = 0;
  virtual void RouterCleChiffrement(const Guid& AIdSource, const Guid& AIdCible, const Guid& AIdDetenteur,
                                    const TBytes& AMateriau) = 0;
  virtual void RouterFermetureCanal(const Guid& AIdSource, const Guid& AIdCible, const Guid& AIdDetenteur) = 0;
  virtual bool AutoriserEnvoiNotification(const Guid& AIdCible, uint32_t AAutorisations) = 0;
  virtual TBytes SerialiserException(const std::exception& AException) = 0;
  // A new exception, the caller's.
  virtual std::unique_ptr<Exception> DeserialiserException(const TBytes& ADonnees) = 0;
  virtual void InterrompreAttenteReponse(const Guid& AIdSource, const Guid& AIdCible, int32_t AIdEchange,
                                         uint32_t AAutorisations, const String& AMessage) = 0;
  virtual void BloquerInterlocuteur(const Guid& AIdSource, int32_t AMinutes, const String& ARaison) = 0;
  virtual void PreparerProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaire) = 0;
  virtual void LibererProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaire) = 0;
  virtual bool ProxiesPrets() = 0;
  virtual void ViderNotificationsEnAttente() = 0;
  virtual void VerifierContraintesApplicatives() = 0;
  virtual TBytes GetDonneesAnnexes(uint32_t AAutorisations) = 0;
  virtual void Fermer() = 0;
};

// Subscriber of an interlocutor, reached through its multicast invoker (GetAbonnes).
class IAbonneInterlocuteur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{9E81C8CE-FD73-4EB6-B124-7D4A04DD4EAD}");
  virtual void SurConnexion(const Ref<IInterlocuteur>& AInterlocuteur) = 0;
  virtual void SurDeconnexion(const Ref<IInterlocuteur>& AInterlocuteur) = 0;
  // AException: nil, or the failure the subscriber hands back (the caller's then).
  virtual void SurVerificationContraintesApplicatives(const Guid& AIdInterlocuteurImage,
                                                      std::unique_ptr<Exception>& AException) = 0;
  virtual void SurAjoutIdentifiantImage(const Guid& AIdentifiant) = 0;
  virtual void SurSuppressionIdentifiantImage(const Guid& AIdentifiant) = 0;
  virtual void SurTrace(const String& AMessage) = 0;
  virtual void SurErreur(const Ref<IInterlocuteur>& AInterlocuteur, const String& AMessage, bool AFatale) = 0;
  virtual void SurEnvoiNotification(const Ref<IInterlocuteur>& AInterlocuteur, const Guid& AIdCible,
                                    uint32_t AAutorisations, bool& AAutoriserEnvoi) = 0;
  virtual void SurActivationConnecteur() = 0;
  virtual void SurDesactivationConnecteur() = 0;
};

class IFournisseurInterlocuteur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{DDE5A166-768B-4C8D-BD32-E1C247D9630F}");
  // Raises "Interlocuteur non trouvé." when none plays one of the roles.
  virtual Ref<IInterlocuteur> GetInterlocuteur(uint32_t ARoles) = 0;
  // Nil when none.
  virtual Ref<IInterlocuteur> TrouverInterlocuteur(uint32_t ARoles) = 0;
};

// ---- Records

// One step of the path along which a route was learned.
struct TypeInfoEtapeItineraire {
  Ref<IRefJsonObject> InfoProtection_;  // descriptor of an intermediary step, nil for an interlocutor
  bool EstInterlocuteur = false;
  Guid IDInterlocuteur;                 // interlocutor steps only
  Ref<IInterlocuteur> Interlocuteur;    // the local object when known; never serialised

  static TypeInfoEtapeItineraire EtapeInterlocuteur(const Ref<IInterlocuteur>& AInterlocuteur);
  static TypeInfoEtapeItineraire EtapeIntermediaire(const Ref<IIntermediaire>& AIntermediaire);
};

// The value of one routing-table entry (keyed by the target identifier).
struct TypeInfoRoutageInterlocuteur {
  Ref<IInterlocuteur> Cible;
  Guid IdIsolation;
  Ref<IIntermediaire> Intermediaire;  // nil when the target is the interlocutor itself
  TypeItineraire InfoItineraire;
  bool InfoItineraireProvisoire = false;
};

// One route as exchanged between local interlocutors.
struct TypeInfoInterlocuteurConnecte {
  Guid Identifiant;
  Ref<IInterlocuteur> Cible;
  Guid IdIsolation;
  TypeItineraire InfoItineraire;
  bool InfoItineraireProvisoire = false;
};

// Ends the wait for a response: the error response of an interrupted exchange.
class EInterruptionAttenteReponse : public EExceptionSerialisable {
  ORV_EXCEPTION_SERIALISABLE(EInterruptionAttenteReponse, EExceptionSerialisable)
};

// ---- Role search and linking

class TFournisseurInterlocuteur : public TObjetInterfacable, public IFournisseurInterlocuteur {
  ORV_CLASSE(TFournisseurInterlocuteur, TObjetInterfacable, IFournisseurInterlocuteur)
public:
  explicit TFournisseurInterlocuteur(Ref<IInterlocuteur> AInterlocuteur, bool AAutoLiberation = true);

  Ref<IInterlocuteur> GetInterlocuteur(uint32_t ARoles) override;
  Ref<IInterlocuteur> TrouverInterlocuteur(uint32_t ARoles) override;

private:
  Ref<IInterlocuteur> FInterlocuteur;
};

// The first interlocutor linked to AInterlocuteur whose roles meet ARoles; nil when none.
Ref<IInterlocuteur> TrouverInterlocuteurParRole(const Ref<IInterlocuteur>& AInterlocuteur, uint32_t ARoles);
// The same, raising "Interlocuteur non trouvé." when none.
Ref<IInterlocuteur> GetInterlocuteurParRole(const Ref<IInterlocuteur>& AInterlocuteur, uint32_t ARoles);

// Gives each of two active local interlocutors the routes of the other; when B refuses A's
// routes, A withdraws B's again and the failure goes on. Nothing when either is inactive.
void RelierInterlocuteurs(const Ref<IInterlocuteur>& AA, const Ref<IInterlocuteur>& AB);
// Each withdraws the routes of the other.
void DelierInterlocuteurs(const Ref<IInterlocuteur>& AA, const Ref<IInterlocuteur>& AB);

}  // namespace orv
