// The host descriptions that both ends of the TCP link with the network controller send each
// other once the connection is ready (order CM_ENVOYER_HOST): product, application kind, version,
// distribution country and, for a client, its machine, session, buffers and process. The full
// server description is what the servers answer to the UDP discovery. Each is a small XML
// document under a root "Root", one element per value, enumerations by name.
//
// Descriptions read from a peer are parsed by the document model (no network, no DTD, no entity
// expansion); a document that does not load or lacks a required element reads as false, never
// raises, and keeps what was read before the failure.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "foundation/object/TypeInfo.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/serialisation/Version.h"
#include "foundation/text/XmlDom.h"
#include "platform/rtl/String.h"

namespace orv {

// Format versions of the descriptions; only VHC_HostClient, VHS_HostServeur4 and VHS_HostServeurDer
// are XML, the others are earlier forms neither written nor read.
ORV_ENUMERATION(TypeVersionHostClient, uint8_t, VHC_HostClientOldVAQ, VHC_HostClientAvant2012,
                VHC_HostClientAvant2013, VHC_HostClient);
ORV_ENUMERATION(TypeVersionHostServeur, uint8_t, VHS_HostServeurOldVAQ1, VHS_HostServeur1, VHS_HostServeurOldVAQ,
                VHS_HostServeur2, VHS_HostServeur3, VHS_HostServeur4, VHS_HostServeurDer);

// The kind of process, as older peers describe themselves.
ORV_ENUMERATION(TypeGenreProcess, uint8_t, GP_Inconnu, GP_Controleur, GP_Serveur, GP_Client, GP_ServeurHttp,
                GP_Relais, GP_ServiceWeb, GP_AdminClientControleur, GP_ClientEchangeData);

TypeGenreProcess GenreProcessDepuisGenreApplication(TypeGenreApplicationKerbel AGenre);
TypeGenreApplicationKerbel GenreApplicationDepuisGenreProcess(TypeGenreProcess AGenre);

// Whether bytes may be a description at all: more than 2 of them, beginning "<?".
bool EstDescriptionXml(std::span<const uint8_t> AOctets);

// What a client and a full server description share. The fields are the description.
class TEnvoiHost {
public:
  virtual ~TEnvoiHost() = default;

  // Appends the elements under ANoeudPere.
  virtual void EcrireXml(const Ref<IDOMNode>& ANoeudPere) const;
  // Reads the elements under ANoeud; false when a required one is missing or a version number is
  // not an integer.
  virtual bool LireXml(const Ref<IDOMNode>& ANoeud);

  TypeProduitKerbel FGenreProduit = PKB_NONASSIGNE;
  String FNomApplication;  // not transmitted
  TypeGenreApplicationKerbel FGenreApplication = GAI_Indefini;
  TypeVersion FVersion;
  String FStrVersion;
  TypePaysDistribution FPaysDeDistribution = FRANCE;
  String FVersionWindows;
};

class TEnvoiHostClient : public TEnvoiHost {
public:
  // The document for VHC_HostClient, empty for any other version.
  void Serialiser(TypeVersionHostClient AVersion, TBytes& ABuffer) const;
  bool Deserialiser(std::span<const uint8_t> ABuffer);

  void EcrireXml(const Ref<IDOMNode>& ANoeudPere) const override;
  bool LireXml(const Ref<IDOMNode>& ANoeud) override;

  TypeVersionHostClient FVersionDeserialisation = VHC_HostClient;
  String FIdSession;  // the user of the client process; a new GUID text when the peer gave none
  int32_t FTailleBufferReception = 65536;
  int32_t FTailleBufferEmission = 65536;
  String FHost;
  String FIdPoste;  // JSON text; "{}" is written for none
  String FAdresseServeurDistant;
  uint16_t FPortServeurDistant = 0;
  bool FViaRelais = false;  // set by the receiving server, not transmitted
  bool FConnexionInterne = true;
  uint32_t FProcessId = 0;
};

// The short description a server answers a client with.
class TEnvoiHostServeurMinimal {
public:
  // The document for VHS_HostServeur4 and VHS_HostServeurDer, empty for any other version.
  void Serialiser(TypeVersionHostServeur AVersion, TBytes& ABuffer) const;
  // Takes "GenreProduit" and the version numbers; the kind and the country stay as they were.
  bool Deserialiser(std::span<const uint8_t> ABuffer);
  // The server format that answers a client format.
  static TypeVersionHostServeur GetVersionDepuisClient(TypeVersionHostClient AVersionClient);

  TypeProduitKerbel FGenreProduit = PKB_NONASSIGNE;
  TypeGenreApplicationKerbel FGenreApplication = GAI_Indefini;
  TypeVersion FVersion;
  TypePaysDistribution FPaysDeDistribution = FRANCE;
  TypeVersionHostServeur FVersionDeserialisation = VHS_HostServeurDer;
};

// The full description of a data server, as its discovery answer carries it.
class TEnvoiHostServeurAncien : public TEnvoiHost {
public:
  bool Deserialiser(std::span<const uint8_t> ABuffer);

  void EcrireXml(const Ref<IDOMNode>& ANoeudPere) const override;
  bool LireXml(const Ref<IDOMNode>& ANoeud) override;

  TypeVersionHostServeur FVersionDeserialisation = VHS_HostServeur4;
  String FNomFichier;
  String FHost;
  uint16_t FPortTCP = 0;
  uint32_t FIdentServeurDonnees = 0;
  String FNomPlanning;
  String FIdentifiantBase;
  bool FEstUneBaseClient = false;
  std::vector<String> FUrlsEspaces;
};

// The document of a description: declaration, root "Root", AEcrire's elements, as UTF-8 bytes.
TBytes DocumentDescription(const std::function<void(const Ref<IDOMNode>&)>& AEcrire);

}  // namespace orv
