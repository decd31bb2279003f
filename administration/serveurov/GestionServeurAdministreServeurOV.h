// The entity of one data server of the product, the one the console shows for every data server:
// local servers that signal their start, saved remote servers and the server of the command line.
// It attaches the data server's extensions, builds its ten tabs, computes its banner state (0 to
// 7) from what its connection and publication extensions last read of the server, turns that into
// the server bar's state, diode and texts, and carries its actions: put the planning in service or
// out of it, remove the server from the planning, connect the server to the controller.
//
// The tabs' frames are the windows': their makers come from IFabriqueInstanciateursFramesServeurOV,
// which the windows register in the application's extension dictionary, keyed by tab identifier;
// without it a tab has no frame and shows its caption. Made by
// TInstanciateurGestionServeurAdministreServeurOV for the registry of administered servers, which
// owns it. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "administration/entites/MoteurAffichageAS.h"
#include "administration/extensions/GestionASParametresAffichage.h"
#include "administration/extensions/GestionASPublicationServeur.h"
#include "administration/extensions/GestionServeurAdministreSignaleOV.h"
#include "administration/serveurs/GestionConnexionServeur.h"
#include "system/http/SessionsClientsHttp.h"

namespace orv {

class TGestionServeurAdministreServeurOV;

// The tabs of a data server, in their order.
inline constexpr StringView kOngletServeurConnexionControleur = u"CONNEXIONCONTROLEUR";
inline constexpr StringView kOngletParametresConnexion = u"PARAMETRESCONNEXION";
inline constexpr StringView kOngletUtilisateurs = u"UTILISATEURS";
inline constexpr StringView kOngletUtilisateursConnectes = u"UTILISATEURSCONNECTES";
inline constexpr StringView kOngletSauvegardeEtArchivage = u"SAUVEGARDEETARCHIVAGE";
inline constexpr StringView kOngletParametresSecurite = u"PARAMETRESSECURITE";
inline constexpr StringView kOngletEmailsServeur = u"EMAILSSERVEUR";
inline constexpr StringView kOngletMiseAJour = u"MISEAJOUR";
inline constexpr StringView kOngletJournalAdmin = u"JOURNALADMIN";
inline constexpr StringView kOngletAdministrationDistance = u"ADMINISTRATIONDISTANCE";

// What the banner state is computed from: the connection extension's last reading of the server's
// link to the controller, and the publication extension's of its planning.
struct TypeEntreesEtatBandeau {
  // Both extensions are there (else nothing is known).
  bool ExtensionsPresentes = false;
  bool EnRecherche = false;
  bool Connecte = false;
  bool GUIDNonValide = false;
  bool PublicationActive = false;
  bool BaseChargee = false;
};

// The banner state: 0 when the entity does not reach its server or an extension is missing; 6 in
// service and connected to the controller; 7 in service only; 5 connected with its base loaded; 4
// connected; 3 looking for the controller; 1 the controller no longer knows the planning; else 2.
uint8_t CalculerEtatBandeau(bool AConnecteAuServeur, const TypeEntreesEtatBandeau& AEntrees);
// Whether the tab AIdentifiant is active in banner state AEtat (ABaseChargee: the publication
// extension reports a loaded base).
bool OngletServeurOVActif(StringView AIdentifiant, uint8_t AEtat, bool ABaseChargee);

// What the frames of the tabs work with.
struct TypeParametresFramesServeurOV {
  Ref<ISessionsClientsHttp> SessionsHttp;
  Ref<IAttente> Attente;
  // The security tab's value and help name, passed as they are.
  uint32_t ValeurParametresSecurite = 65616;
  String AideParametresSecurite = u"MFicheParametresSecurite";
  // The assignment tab's users base (nil while none is made), the console's application
  // information and the server's GUID.
  Ref<IGestionBaseUtilisateurs> BaseUtilisateurs;
  Ref<IInformationApplication> InformationApplication;
  String IdentifiantServeur;
  // The journal tab's kind.
  uint8_t GenreJournal = 2;
};

// Makes the frame makers of a data server's tabs; registered by the windows in the application's
// extension dictionary. The connected users' tab gets a new column manager of its own from it.
class IFabriqueInstanciateursFramesServeurOV : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5E8C2B17-A3D4-4F96-B0E1-7C29D64F8A31}");
  // The maker of the frame of tab AIdentifiantOnglet; nil: the tab has no frame.
  virtual Ref<IInstanciateurFrameAS> CreerInstanciateur(StringView AIdentifiantOnglet,
                                                        TGestionServeurAdministreServeurOV& AEntite,
                                                        const TypeParametresFramesServeurOV& AParametres) = 0;

protected:
  ~IFabriqueInstanciateursFramesServeurOV() = default;
};

// What the instanciator holds and hands every entity it makes; the last fields are the tests'
// seams (nil: the real ones).
struct TypeContexteServeurOV {
  Ref<ISessionsClientsHttp> SessionsHttp;
  Ref<IAttente> Attente;
  Ref<IRefJsonObject> Description;
  Ref<IGestionTraitementDiffere> GestionTraitementDiffere;
  Ref<IInformationApplication> InformationApplication;
  Ref<IGestionGlobaleEvenements> GestionGlobaleEvenements;
  Ref<IClientSvcMaj> ClientSvcMajSecondaire;
  // The screen's DPI for the lists' column widths (96 when nil).
  TSourceDPI SourceDPI;
  TFabriqueInstanciateurASBaseUTI FabriqueInstanciateurBaseUTI;
  SourceTickCount Horloge = nullptr;
  SourceTickCount HorlogeEtatBaseUTI = nullptr;
  IGestionnaireServices* GestionnaireServices = nullptr;
};

class TGestionServeurAdministreServeurOV : public TGestionServeurAdministreSignaleOV, public IGUIDServeurDonneesAS {
  ORV_CLASSE(TGestionServeurAdministreServeurOV, TGestionServeurAdministreSignaleOV, IGUIDServeurDonneesAS)
public:
  // AContexte.GestionGlobaleEvenements must be given. APersistance: the console's parameter file
  // of level 2 (nil: the display settings are neither read nor saved).
  TGestionServeurAdministreServeurOV(const TypeContexteServeurOV& AContexte,
                                     const Ref<IFabriqueConnecteursServicesCommunication>& AFabriqueConnecteurs,
                                     StringView AIdentifiantServeur,
                                     const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
                                     const Ref<IPersistanceParametresApplicatif>& APersistance);
  // The two actions go, then the signalled entity.
  ~TGestionServeurAdministreServeurOV() override;

  // Computes the banner state; a change is stored and told to the subscribers (SurChangementEtat)
  // at this read.
  uint8_t EtatBandeau();

  // ---- Overrides, in the entity's order
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override;
  bool EstAccessible() override { return !EstEteint(); }
  String GetTitre() override;
  String GetMessageInaccessible() override;
  std::unique_ptr<TGestionOptionsDynamiques> CreerGestionOptionsDynamiques() override;
  void MettreAJourAction() override;
  void ExecuterAction() override;
  TypeEtatServeurAdministre GetEtatEnLigne() override;
  void GetOptionsLibelleVersion(bool& AFormatComplet, bool& AAutre) override;
  void GetDiodeEtLibelle(String& ADiode, String& ALibelle) override;
  String GetLibelleActionServiceWindows(uint8_t AEtape) override;
  Ref<IParametresServicesNT> GetParametresServiceWindows() override;

  // The GUID of the server's row in the users base, which the publication extension learns once.
  String GetGUIDServeurDonnees() override { return FGUIDServeurDonnees; }
  void SetGUIDServeurDonnees(const String& AGUID) override { FGUIDServeurDonnees = AGUID; }

  TAction& ActionService() const { return *FActionService; }
  TAction& ActionSupprimer() const { return *FActionSupprimer; }
  const Ref<ISessionsClientsHttp>& SessionsHttp() const { return FSessionsHttp; }
  // What the tabs' frames are given.
  TypeParametresFramesServeurOV ParametresFrames();

protected:
  // ---- What the entity asks of its connection and publication extensions.
  // Fills AEntrees from their last readings; ExtensionsPresentes false when either is missing.
  virtual void LireEntreesEtatBandeau(TypeEntreesEtatBandeau& AEntrees);
  // The connection extension as the connection tab and the main action drive it; nil when absent.
  virtual IGestionConnexionControleur* GestionConnexionControleur();
  // Puts the planning in service (AArreter: takes it out); false when there is no publication
  // extension.
  virtual bool BasculerMiseEnService(bool AArreter);

private:
  void MettreAJourActionService();
  void ExecuterActionService();
  void ExecuterActionSupprimer();
  void EstOngletActif(TObjetAffichage& AOnglet, bool& AActif);

  // Fields, in order.
  Ref<ISessionsClientsHttp> FSessionsHttp;
  std::unique_ptr<TAction> FActionService;
  std::unique_ptr<TAction> FActionSupprimer;
  uint8_t FEtatBandeau = 0;
  String FGUIDServeurDonnees;
  // The inputs of the last computation (the backup tab reads the loaded base from it).
  TypeEntreesEtatBandeau FEntreesBandeau;
};

}  // namespace orv
