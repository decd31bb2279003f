// The console's controller client as the product makes it at start in local mode: the controller's
// saved address and port (the console's parameter file, default port 21200), the connection
// manager that the connection tab and the entity's action drive, the display settings of its
// lists, the service parameters of the data servers it can install, and its three tabs (the
// connection to the controller, the list of plannings, the users of the network). The tabs' frames
// are the windows': their makers come from a factory the windows register, keyed by tab
// identifier; without it a tab has no frame and shows its caption. GUI thread only.
#pragma once

#include <cstdint>

#include "administration/controleur/ClientControleur.h"
#include "administration/controleur/GestionImportUtilisateurs.h"
#include "administration/entites/MoteurAffichageAS.h"
#include "administration/serveurs/GestionConnexionServeur.h"
#include "administration/serveurs/ParametresConnexionServiceNTClient.h"

namespace orv {

inline constexpr uint16_t kPortControleurParDefaut = 21200;

inline constexpr StringView kOngletConnexionControleur = u"CONNEXIONCONTROLEUR";
inline constexpr StringView kOngletListePlannings = u"LISTEPLANNINGS";
inline constexpr StringView kOngletUtilisateursReseau = u"UTILISATEURS";

class TGestionServeurAdministreClientControleurServeurOV;

// What the planning list's frame works with.
struct TypeParametresFrameASListeServeurDonneesOV {
  Ref<IGestionNetBaseUtilisateurs> BaseUtilisateurs;
  Ref<IInstanciateurParametresServiceNT> InstanciateurParametresServiceNT;
  Ref<IParametresConnexionServiceNTClient> ParametresConnexion;
  Ref<IGestionClient> LienControleur;
  Ref<IInformationsMachineAEtats> Informations;
  String CheminServeurCompatible;
  Ref<IInvocateurMultiple> InvocateurDemandesAction;
};

// What the users list's frame works with (its kind of list is always 7).
struct TypeParametresFrameOVUtilisateurs {
  TGestionServeurAdministreClientControleurServeurOV* Entite = nullptr;
  Ref<IGestionNetBaseUtilisateurs> BaseUtilisateurs;
  Ref<IGestionDroitsFonctionnelsAdmin> Droits;
  uint8_t GenreListe = 7;
  // The users import; nil: the users screens hide their import buttons.
  Ref<IGestionImportUtilisateurs> Import;
};

// Makes the frame makers of the controller client's tabs; registered by the windows in the
// application's extension dictionary.
class IFabriqueInstanciateursFramesClientControleur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C2F0B7A4-58E1-4D3C-9A6B-7E14D2C85F09}");
  // The maker of the frame of tab AIdentifiantOnglet (one of the three identifiers above); nil: the
  // tab has no frame.
  virtual Ref<IInstanciateurFrameAS> CreerInstanciateur(StringView AIdentifiantOnglet,
                                                        TGestionServeurAdministreClientControleurServeurOV& AEntite,
                                                        const TypeParametresFrameASListeServeurDonneesOV& APlannings,
                                                        const TypeParametresFrameOVUtilisateurs& AUtilisateurs) = 0;

protected:
  ~IFabriqueInstanciateursFramesClientControleur() = default;
};

// Connects and disconnects the console from the controller, over the machine, and keeps the
// controller's address and port (saved at once in the parameter file). Built auto-free.
class TGestionConnexionClientControleur : public TObjetInterfacable, public IGestionConnexionControleur {
  ORV_CLASSE(TGestionConnexionClientControleur, TObjetInterfacable, IGestionConnexionServeur,
             IGestionConnexionControleur)
public:
  // Copies the saved address and port into the information object. AHorloge: the tick source of
  // the blacklisting's end (nullptr reads LireTickCount).
  TGestionConnexionClientControleur(const Ref<IInformationsMachineAEtats>& AInformations,
                                    const Ref<IMachineAEtatsClientControleurOV>& AMachine,
                                    const Ref<IGestionClient>& AClient,
                                    TGestionServeurAdministreClientControleurServeurOV* AEntite,
                                    const Ref<IParametresConnexionServiceNTClient>& AParametres,
                                    SourceTickCount AHorloge = nullptr);

  // 1 from ECC_DeconnecteDuControleur to ECC_ConnecteAuControleur, 2 from ECC_InterlocuteurPret
  // to ECC_EnEdition, 0 in the two suspended states.
  uint8_t GetEtatConnexion() override;
  uint16_t GetPort() override { return FParametres->GetPortTCP(); }
  void SetPort(uint16_t APort) override { FParametres->SetPortTCP(APort); }
  String GetAdresse() override { return FParametres->GetAdresseIP(); }
  void SetAdresse(const String& AAdresse) override { FParametres->SetAdresseIP(AAdresse); }
  // An empty address and the port 21200.
  void Reinitialiser() override;
  // Stops the attempts when the link is on or the machine waits for its next attempt; refuses
  // while the controller still refuses this console's address; else starts the attempts towards
  // the saved address and port.
  void BasculerConnexion() override;
  bool EstActif() override { return FClient->ConnecteurActif(); }

private:
  // Fields, in order.
  Ref<IInformationsMachineAEtats> FInformations;
  Ref<IMachineAEtatsClientControleurOV> FMachine;
  Ref<IGestionClient> FClient;
  TGestionServeurAdministreClientControleurServeurOV* FEntite;
  Ref<IParametresConnexionServiceNTClient> FParametres;
  SourceTickCount FHorloge;
};

class TGestionServeurAdministreClientControleurServeurOV : public TGestionServeurAdministreClientControleur {
  ORV_CLASSE(TGestionServeurAdministreClientControleurServeurOV, TGestionServeurAdministreClientControleur)
public:
  // The arguments of the controller client, passed on.
  TGestionServeurAdministreClientControleurServeurOV(
      const Ref<IPersistanceParametresApplicatif>& AParametresApplicatif,
      const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
      const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
      const Ref<IInformationApplication>& AInformationApplicationConsole,
      const Ref<IGestionGlobaleEvenements>& AGestionGlobaleEvenements, StringView ACheminServeurCompatible,
      const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente,
      const Ref<IRefJsonObject>& ADescription, const Ref<IGestionMessagesEvenementsReseau>& AGestionMessages,
      SourceTickCount AHorloge = nullptr, TFabriqueInstanciateurBaseUTI AFabriqueInstanciateurBase = nullptr);
  ~TGestionServeurAdministreClientControleurServeurOV() override;

  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override;
  std::unique_ptr<TGestionOptionsDynamiques> CreerGestionOptionsDynamiques() override;
  void CreerParametresConnexion() override;
  void LibererParametresConnexion() override;
  void BasculerConnexion() override { FGestionConnexion->BasculerConnexion(); }

  const Ref<IParametresConnexionServiceNTClient>& ParametresConnexion() const { return FParametresConnexion; }
  const Ref<IGestionConnexionControleur>& GestionConnexion() const { return FGestionConnexion; }
  TypeParametresFrameASListeServeurDonneesOV ParametresListePlannings();

private:
  // Fields, in order.
  Ref<IParametresConnexionServiceNTClient> FParametresConnexion;
  Ref<IGestionConnexionControleur> FGestionConnexion;
};

}  // namespace orv
