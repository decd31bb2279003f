// The console's main window: from left to right the server bar, then the banner of the selected
// entity with the menu bar and the title buttons, the entity's tab strip and the working area,
// which shows the frame of the selected tab or an HTML message saying why the entity cannot be
// worked on. It administers nothing itself: it follows the registry of administered servers and
// the selected entity, and queues as deferred treatments every reaction that a notice or a click
// asks for. The console object creates it, hands it its services (InitialiserServices), then the
// display settings (AppliquerPersonnalisation). GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "administration/entites/GestionServeurAdministre.h"
#include "administration/entites/ServeurAdministre.h"
#include "administration/serveurs/I_GestionServeursAdministres.h"
#include "administration/serveurs/ListeServeursAdministresADistance.h"
#include "app/fenetres/KBFenetrePrincipaleCommune.h"
#include "app/fenetres/UtilitairesAffichageAdminServeur.h"
#include "foundation/object/Attente.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/properties/JeuxCouleurs.h"
#include "shell/traitements/I_GestionTraitementDiffere.h"
#include "shell/traitements/ServiceKerbelActualisation.h"
#include "shell/traitements/TraitementDiffereApresSortieSaisieEtFermetureFiches.h"
#include "system/http/SessionsClientsHttp.h"
#include "system/windows/ParamConfigAdminWindows.h"

namespace orv {

class IGestionSkin;
class IListeServeursAdministresADistance;
class IMonsieurFiche;
class TBarreServeursAdministrables;
class TBorderPanel;
class TCanvas;
class TGestionMenuConfigurationAdminServeur;
class TImage;
class TKBControleCollectionAffichageAS;
class TKBFlatBoutonImage;
class TKBHTMLViewer;
class TKBLabel;
class TKBPanelTitre;
class TKBScrollBox;
class TKBSkinPanel;
class TKBToolBar;
class TModeleBoutonVerrouFenetre;
class THtmlContent;
class TObjetAffichage;
class TPopupMenu;
class TTrayIcon;

// The window's texts.
inline constexpr char16_t RS_CmdFichier[] = u"Fichier";
inline constexpr char16_t RS_CmdConfiguration[] = u"Configuration";
inline constexpr char16_t RS_CmdOuvrir[] = u"Ouvrir ...";
inline constexpr char16_t RS_CmdQuitter[] = u"Quitter";
inline constexpr char16_t RS_AucunMessageDisponible[] = u"Aucun message n'est actuellement disponible";
inline constexpr char16_t RS_TitreAjouterServeur[] = u"Ajouter un serveur";
inline constexpr char16_t RS_TitreOptionsDynamiques[] = u"Options dynamiques";
inline constexpr char16_t RS_ExceptionTestRapportErreurMenuKerbel[] =
    u"Exception de test du rapport d'erreur (MenuKerbel)";
inline constexpr char16_t RS_ProblemeInstallation_S[] =
    u"Un problème est survenu lors de l'installation.\r\n Veuillez arrêter tous les services windows %s avant de "
    u"relancer l'installation.";
// The identifier of the block of the unreachable server's message that names the server (in its title).
inline constexpr char16_t kIdErreurConnexionMessage[] = u"IDErreurConnexion";
// The identifier of the deferred refresh of one control of the server bar: one at a time.
inline constexpr char16_t kIdTraitementDiffActualisationBarre[] = u"IdTraitementDiffActualisationBarre";

class TFormePrincipaleAdminServeur : public TKBFenetrePrincipaleCommune,
                                     public IActualisable,
                                     public IAbonneDemandeActionSurEntiteAdministrable,
                                     public IAbonneGestionServeurAdministre,
                                     public IAbonneGestionServeursAdministres {
public:
  // The components, laid out at 96 pixels per inch. AHorloge: the clock of the periodic work and
  // of the window's refresh service (nullptr: the console's). AAdministrateur: whether the process
  // runs as an administrator (the system's answer when not given).
  explicit TFormePrincipaleAdminServeur(TComponent* AOwner, SourceTickCount AHorloge = nullptr,
                                        std::optional<bool> AAdministrateur = std::nullopt);
  ~TFormePrincipaleAdminServeur() override;

  // --- What the console object calls, in this order, once ---
  void InitialiserServices(const Ref<ISessionsClientsHttp>& ASessionsClientsHttp, const Ref<IAttente>& AAttente,
                           const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                           const Ref<IListeServeursAdministresADistance>& AListeServeursADistance,
                           const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
                           const Ref<IGestionServeursAdministres>& AGestionServeursAdministres,
                           const Ref<IGestionSkin>& AGestionSkin,
                           const Ref<IInformationApplication>& AInformationApplication,
                           const Ref<IMonsieurFiche>& AMonsieurFiche);
  void AppliquerPersonnalisation(
      bool ADistance, StringView ANomImageProduit, StringView ANomImageVerrouillage,
      StringView ALogoEnteteFicheAssistance, bool AStrechImageVerrouillage, StringView ANomImageBoutonDemarrer,
      StringView AIdentifiantMFicheDemarrer, const TJeuxCouleurs& AJeuxCouleurs, TColor ACouleurFond,
      bool AOcculterModificationLibelles, const Ref<IInstanciateurFrameAdminServeur>& AInstanciateurFrameBandeau,
      const Ref<IInstanciateurFrameAdminServeur>& AInstanciateurFrameBandeauEntiteInstanciateur,
      TypeAffichagesConfigAdminWindows AOptionsAdminConfigSuppl, int32_t AMinHeight, int32_t AMinWidth);

  // --- IAbonneGestionServeursAdministres ---
  void SurAjoutServeur(TGestionServeurAdministre* AGestion) override;
  void SurSuppressionServeur(TGestionServeurAdministre* AGestion) override;
  // Tears the old entity's display down completely, then builds the new one's (nil: none).
  void SurChangementServeurActif(TEntiteAdministrable* AAncienneGestion, TEntiteAdministrable* ANouvelleGestion,
                                 bool ADeverrouiller) override;
  // --- IAbonneGestionServeurAdministre ---
  void SurSignalement(TGestionServeurAdministre*) override {}
  void SurChangementEtat(TGestionServeurAdministre* AGestion) override;
  void SurModificationLibelles(TGestionServeurAdministre* AGestion) override;
  // --- IAbonneDemandeActionSurEntiteAdministrable: the servers found by identifier ignoring case ---
  void BasculerVers(const String& AIdentifiantUnique) override;
  void Actualiser(const String& AIdentifiantUnique) override;
  // --- IActualisable: every 10 s ---
  void Actualiser() override;

  // --- The window's operations ---
  // Shows the bar when asked by the option ForcerVisibiliteBarre, when an entity adds servers, or
  // when more than one server stays once ANombreRetires are discounted; the client width follows
  // the bar unless a minimum width is imposed.
  void MettreAJourVisibiliteBarre(int32_t ANombreRetires);
  // The frame of the display object's tab, its caption, or the entity's message when the strip is
  // disabled. A frame that fails to be made or placed is freed and the failure swallowed.
  void AfficherFrame(TObjetAffichage* AObjetAffichage);
  void MettreAJourEtatEntite(TEntiteAdministrable* AEntite);
  void MettreAJourTitre();
  // Sets the window to its minimum height and width (each when one is imposed) and makes them its
  // minimum: before every showing and when the window comes back from the tray.
  void AppliquerTailleMinimale();
  // Shows or hides the picture over the working area while the console is locked, with the start
  // button when a help page is set; nothing when the picture already shows as asked.
  void MettreAJourAffichageVerrouillage(bool AForcerMasquage);
  // The lock button: locked, the selected entity is asked to unlock; else the console locks.
  void BtnVerrouClick();
  // The tray icon goes and the window comes back at its minimum size.
  void TrayIconDblClick();
  // The dark frame around the working area, thicker on screens of more pixels per inch.
  void DessinerCadrePilotage(TCanvas& ACanvas, int APixelsParPouce);
  // Hidden when the registry allows no more server, with the separator above it.
  void ActionAjoutServeurUpdate();
  // The strip asks for a display: queued in the main-loop queue.
  void CollectionAffichageChange(TComponent& ASender, TObjetAffichage& AObjetAffichage);
  // Every half second: the current entity's tabs brought up to date, rebuilt when that changed them.
  void ExecuterTachePeriodique() override;
  // The start button over the lock picture: its help page.
  void BoutonDemarrerClick();
  // A frame on show keeps at least its own size inside the working area; always allowed.
  bool ScrollBoxContainerCanResize(int& ANewWidth, int& ANewHeight);
  // A link of the unreachable server's message never navigates: when it names a saved remote server
  // (never the command line's, nor an unknown identifier), that server is edited in the connection
  // window and saved under the same identifier on confirmation.
  void KBHtmlViewerBeforeBrowse(THtmlContent* AHC, bool& AExecute);
  // Over the message's error line: the last connection error of the server it names, or "Aucun
  // message n'est actuellement disponible"; unchanged elsewhere.
  void KBHtmlViewerHint(const std::vector<THtmlContent*>& AHCs, String& AHint);
  // The internal menu.
  void CmdOptionsdebugClick();
  void CmdOptionsDebugServeurClick();
  void ExplorerOptionsdebugServeurClick();
  void CmdDeclenchementExceptionServeurUpdate();
  void CmdDeclenchementExceptionServeurExecute();

  // The window is owned by its owner, not by a count.
  HRESULT QueryInterface(const Guid& AIid, void** AObj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // --- Components (the window owns them) ---
  TKBSkinPanel* PanelListeServeurs;
  TKBSkinPanel* PanelServeurActif;
  TKBSkinPanel* PanelBandeauServeur;
  TImage* ImageBandeau;
  TKBToolBar* MainToolBar;
  TKBPanelTitre* PanelBoutons;
  TImage* ImageDrapeau;
  TKBFlatBoutonImage* BtnVerrou;
  TKBSkinPanel* PanelPilotageServeur;
  TKBSkinPanel* PanelBarreNavigation;
  TImage* ImageProduit;
  TKBScrollBox* ScrollBoxContainer;
  TKBSkinPanel* SkinPanelArrondi;
  TKBLabel* LabelErreur;
  TKBHTMLViewer* KBHtmlViewer;
  TMainMenu* MainMenu;
  TMenuItem* CmdFichier;
  TMenuItem* N3;
  TMenuItem* Ajouterunserveur;
  TMenuItem* N2;
  TMenuItem* CmdQuitter;
  TMenuItem* CmdConfiguration;
  TMenuItem* MenuKerbel1;
  TMenuItem* CmdOptionsdebug;
  TMenuItem* CmdOptionsDebugServeur;
  TMenuItem* ExplorerOptionsdebugServeur;
  TMenuItem* N1;
  TMenuItem* CmdDeclencherException;
  TMenuItem* CmdDeclencherExceptionServeur;
  TActionList* ActionsMainMenu;
  TAction* ActionQuitter;
  TAction* ActionAjoutServeur;
  TAction* CmdDeclenchementExceptionServeur;
  TTrayIcon* TrayIcon;
  TPopupMenu* PopupMenuTrayIcon;
  TMenuItem* CmdOuvrir;

  // --- State, for whoever inspects the window (the tests) ---
  TEntiteAdministrable* EntiteCourante() const { return FEntiteCourante; }
  TBarreServeursAdministrables* BarreServeurs() const { return FBarreServeurs; }
  TKBControleCollectionAffichageAS* ControleCollectionAffichage() const { return FControleCollectionAffichage; }
  TGestionMenuConfigurationAdminServeur* GestionMenuConfiguration() const { return FGestionMenuConfiguration; }
  TControl* FrameBandeau() const { return FFrameBandeau; }
  TControl* FrameCourante() const { return FFrameCourante; }
  TServiceKerbelActualisation& ServiceActualisation() const { return *FServiceActualisation; }
  TImage* ImageVerrouillage() const { return FImageVerrouillage; }
  TKBFlatBoutonImage* BoutonDemarrer() const { return FBoutonDemarrer; }
  bool ChangementAffichageEnCours() const { return FChangementAffichageEnCours; }
  int32_t RangImageElevation() const { return FRangImageElevation; }
  TypeAffichagesConfigAdminWindows OptionsConfigAdminWindows() const { return FOptionsConfigAdminWindows; }
  const TypeMenusAjoutes& MenusAjoutes() const { return FMenusAjoutes; }
  IGestionServeursAdministres* GestionServeursAdministres() const { return FGestionServeursAdministres.get(); }
  const Ref<IGestionTraitementDiffere>& GestionTraitementDiffere() const { return FGestionTraitementDiffere; }

protected:
  // FormCreate.
  void DoCreate() override;
  // FormShow.
  void DoShow() override;
  // FormDestroy.
  void DoDestroy() override;
  // From the tray when the tray icon shows.
  void AmenerAuPremierPlan() override;

private:
  void CreerComposants();
  void InitialiserBarreOutils();
  // The lock's notice: at once, or from the idle queue once the edit, menus and windows above are done.
  void SurNotificationVerrouillage(bool AEtat);
  // The picture follows the lock; locked, the frame goes; unlocked, the current tab shows again.
  void SurChangementVerrouillage();
  // The signalled server of that identifier, ignoring case, first in the registry's order.
  TGestionServeurAdministreSignale* TrouverServeur(StringView AIdentifiantUnique) const;
  void ArrangerPanelBoutons();
  // The connection window "Ajouter un serveur" on the saved server's address, port and name.
  bool SaisirServeurADistance(TypeServeurAdministreADistance& AServeur, const std::vector<uint16_t>& APortsInterdits);
  // The assistance window on the provider of the entity on show, modal; nothing without one.
  void AfficherAssistance();
  void SetLargeurClient(int32_t ALargeur);
  Ref<IInterface> CommeAbonne(const Guid& AIid);

  int32_t FLargeurMinimale = 0;
  int32_t FHauteurMinimale = 0;
  Ref<ISessionsClientsHttp> FSessionsClientsHttp;
  Ref<IAttente> FAttente;
  Ref<IFournisseurActionsAssistance> FFournisseurAssistance;
  Ref<IGestionServeursAdministres> FGestionServeursAdministres;
  Ref<IGestionSkin> FGestionSkin;
  Ref<IInformationApplication> FInformationApplication;
  Ref<IMonsieurFiche> FMonsieurFiche;
  Ref<IListeServeursAdministresADistance> FListeServeursADistance;
  TEntiteAdministrable* FEntiteCourante = nullptr;
  TGestionMenuConfigurationAdminServeur* FGestionMenuConfiguration = nullptr;
  std::unique_ptr<TServiceKerbelActualisation> FServiceActualisation;
  TBarreServeursAdministrables* FBarreServeurs = nullptr;
  Ref<IInvocateurMultiple> FAbonnesDemandeAction;
  TJeuxCouleurs FJeuxCouleurs{};
  TColor FCouleurFond = clNone;
  TControl* FFrameBandeau = nullptr;
  Ref<IInstanciateurFrameAdminServeur> FInstanciateurFrameBandeau;
  Ref<IInstanciateurFrameAdminServeur> FInstanciateurFrameBandeauEntiteInstanciateur;
  TKBControleCollectionAffichageAS* FControleCollectionAffichage = nullptr;
  TControl* FFrameCourante = nullptr;
  Ref<IVerrouillageAdministrationAuthentification> FVerrouillage;
  TImage* FImageVerrouillage = nullptr;
  TKBFlatBoutonImage* FBoutonDemarrer = nullptr;
  TKBFlatBoutonImage* FBoutonAssistance = nullptr;
  String FIdentifiantMFicheDemarrer;
  bool FChangementAffichageEnCours = false;
  Ref<IGestionTraitementDiffere> FGestionTraitementDiffere;
  bool FOcculterModificationLibelles = false;
  int32_t FLargeurFrame = 0;
  int32_t FHauteurFrame = 0;
  int32_t FRangImageElevation = -1;
  String FLogoEnteteFicheAssistance;
  TypeMenusAjoutes FMenusAjoutes;
  TypeAffichagesConfigAdminWindows FOptionsConfigAdminWindows;

  bool FAdministrateur;
  SourceTickCount FHorloge;
  TImageList* FImagesMenu = nullptr;
  TBorderPanel* FBordure = nullptr;
  Ref<TModeleBoutonVerrouFenetre> FModeleBoutonVerrou;
  // The window's life token: its deferred treatments hold the weak side and do nothing once it
  // expired.
  std::shared_ptr<const bool> FVivant = std::make_shared<const bool>(true);

  friend class TTraitementDiffereFenetre;
};

// What the window's treatments share: the window, until it goes.
class TTraitementDiffereFenetre {
public:
  explicit TTraitementDiffereFenetre(TFormePrincipaleAdminServeur& AFenetre)
      : FFenetre(&AFenetre), FFenetreVivante(AFenetre.FVivant) {}
  // Nil once the window is gone.
  TFormePrincipaleAdminServeur* Fenetre() const { return FFenetreVivante.expired() ? nullptr : FFenetre; }

private:
  TFormePrincipaleAdminServeur* FFenetre;
  std::weak_ptr<const bool> FFenetreVivante;
};

// The frame of a tab, shown after the current input and windows are done.
class TTraitementDiffereChangementAffichage : public TTraitementDiffereAbonneEntiteAdministrable,
                                              private TTraitementDiffereFenetre {
  ORV_CLASSE(TTraitementDiffereChangementAffichage, TTraitementDiffereAbonneEntiteAdministrable)
public:
  // AObjetAffichage may be nil (the message); its entity is the one watched.
  TTraitementDiffereChangementAffichage(TObjetAffichage* AObjetAffichage, TFormePrincipaleAdminServeur& AFenetre);
  // Dropped once the application terminates; waiting while an edit is left or AfficherFrame runs.
  TypeEtatTraitementDiffere GetEtatExecution(bool AApplicationTerminee) override;
  bool Executer() override;

private:
  TObjetAffichage* FObjetAffichage;
  // The display object belongs to an entity, whose destruction the base watches.
  bool FAvecEntite;
};

// The switch to another administered server.
class TTraitementDiffereChangementServeurAdministre : public TTraitementDiffere, private TTraitementDiffereFenetre {
  ORV_CLASSE(TTraitementDiffereChangementServeurAdministre, TTraitementDiffere)
public:
  TTraitementDiffereChangementServeurAdministre(TGestionServeurAdministreSignale* AEntite,
                                                TFormePrincipaleAdminServeur& AFenetre,
                                                const Ref<IGestionServeursAdministres>& AGestionServeursAdministres);
  TypeEtatTraitementDiffere GetEtatExecution(bool AApplicationTerminee) override;
  // Every subscriber of the registry hears of the switch, then the unlock of the entity is queued;
  // nothing when the registry no longer holds the entity.
  bool Executer() override;

private:
  TGestionServeurAdministreSignale* FEntite;
  Ref<IGestionServeursAdministres> FGestionServeursAdministres;
};

// A server went off: once input and secondary windows are done, the window follows its state.
class TTraitementDifferePassageALEtatEteint : public TTraitementDiffereApresSortieSaisieEtFermetureFiches,
                                              private TTraitementDiffereFenetre {
  ORV_CLASSE(TTraitementDifferePassageALEtatEteint, TTraitementDiffereApresSortieSaisieEtFermetureFiches)
public:
  TTraitementDifferePassageALEtatEteint(TGestionServeurAdministre* AEntite, TFormePrincipaleAdminServeur& AFenetre);
  TypeEtatTraitementDiffere GetEtatExecution(bool AApplicationTerminee) override;
  // Nothing when the registry no longer holds the server.
  bool Executer() override;

private:
  TGestionServeurAdministre* FEntite;
  bool FApplicationTerminee = false;
};

// The refresh of one control of the server bar.
class TTraitementDiffereActualisationBarre : public TTraitementDiffere, private TTraitementDiffereFenetre {
  ORV_CLASSE(TTraitementDiffereActualisationBarre, TTraitementDiffere)
public:
  // ABarre: AFenetre's bar, valid while the window stands.
  TTraitementDiffereActualisationBarre(TEntiteAdministrable* AEntite, TBarreServeursAdministrables* ABarre,
                                       TFormePrincipaleAdminServeur& AFenetre);
  // Dropped once the application terminates or the window is gone.
  TypeEtatTraitementDiffere GetEtatExecution(bool AApplicationTerminee) override;
  bool Executer() override;

private:
  TEntiteAdministrable* FEntite;
  TBarreServeursAdministrables* FBarre;
  String FIdentifiantUnique;
};

}  // namespace orv
