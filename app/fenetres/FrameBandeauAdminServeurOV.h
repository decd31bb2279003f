// The banner the main window shows above the tabs while a data server (a planning) is the current
// entity: the server's label and state diode, its link with the controller, the one button that
// moves the server to its next state, the base file it holds with the four base buttons, and the
// clients connected. It owns the commands on the server's base file (open, reopen, create, close,
// save, copy, archives, conversion, next year, password, hosting files, association), gives the
// main window their menu entries and takes over the two about commands of the configuration menu.
// Every command unlocks the server first, then calls the server's base-file client, which runs its
// own dialogs and reports its own errors. It follows the entity through its refreshes and state
// notices and leaves both when it goes. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "administration/entites/ServeurAdministre.h"
#include "administration/extensions/ServiceASFichierBase.h"
#include "app/fenetres/UtilitairesAffichageAdminServeur.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class IAttente;
class ISessionsClientsHttp;
class TActionList;
class TGestionASFichierBase;
class TGestionMenuDernieresBasesOuvertes;
class TGestionServeurAdministreServeurOV;
class TImage;
class TKBButton;
class TKBFlatBoutonImage;
class TKBLabel;
class TKBPopupMenu;
class TKBSkinPanel;

// The pictures of the state diode.
inline constexpr StringView kDiodeRouge24 = u"DiodeRouge24";
inline constexpr StringView kDiodeVerte24 = u"DiodeVerte24";
inline constexpr StringView kDiodeGris24 = u"DiodeGris24";

// What the banner shows, read from the entity and its extensions.
struct TypeLectureBandeauServeurOV {
  // The banner state, 0 to 7 (the entity's).
  uint8_t Etat = 0;
  TypeEtatServeurAdministre EtatEntite = ESA_EteintSansService;
  String Libelle;
  // The server runs on this machine (reached through its local channel).
  bool Local = false;
  // The entity's channel to the server is up.
  bool CanalConnecte = false;
  bool ServiceWindowsInstalle = false;
  // The base-file client is there, and what it last read.
  bool AvecFichierBase = false;
  TypeInfosBaseChargee Base;
};

class TFrameBandeauServeurDonneesOV : public TKBSkinFrame {
public:
  TFrameBandeauServeurDonneesOV(TComponent* AOwner, TKBSkinData* ASkinData, TColor ACouleur,
                                Ref<ISessionsClientsHttp> ASessions, Ref<IAttente> AAttente);
  // Leaves the entity's refreshes and subscribers, then frees the recent-bases menus.
  ~TFrameBandeauServeurDonneesOV() override;

  // ---- Components
  TKBSkinPanel* PanelEtat;
  TKBLabel* LabelEtat;
  TImage* ImageDiode;
  TKBLabel* LabelEtatConnexionControleur;
  TKBButton* BtnAction;
  TKBSkinPanel* PanelBase;
  TKBLabel* LabelNomBase;
  TKBSkinPanel* PanelBouton;
  TKBFlatBoutonImage* BtnFermerBase;
  TKBFlatBoutonImage* BtnOuvrirBase;
  TKBFlatBoutonImage* ReouvreBtn;
  TKBFlatBoutonImage* BtnCreerBase;
  TKBButton* BtnActnServiceWindows;
  TKBSkinPanel* PanelClients;
  TKBLabel* LabelClientsConnectes;
  TKBLabel* LabelClientsConnectesV;
  TKBSkinPanel* PanelSeparation;
  TActionList* ActionListServeurDonnees;
  TKBPopupMenu* PopupReouvrir;

  // ---- The base commands (their captions and group indexes are set at creation)
  TAction* ActionOuvrirBase;
  TAction* ActionReouvrirBase;
  TAction* ActionNouvelleBase;
  TAction* ActionFermerBase;
  TAction* ActionEnregistrer;
  TAction* ActionEnregistrerSous;
  TAction* ActionCreerUneCopieDeLaBase;
  TAction* ActionPreparerAnneeSuivante;
  TAction* ActionOuvrirBaseExemple;
  TAction* ActionRecupererBaseChiffree;
  TAction* ActionRecupererBaseCompactee;
  TAction* ActionDechiffrerSeulement;
  TAction* ActionFabriquerArchiveBaseCompressee;
  TAction* ActionFabriquerArchiveBaseChiffree;
  TAction* ActionConvertirUneBase;
  TAction* ActionRechercherBase;
  TAction* ActionModifierMotDePasse;
  // Placed in no menu and on no control.
  TAction* ActionFabriquerArchiveChiffree;
  TAction& ActionAssocier() const { return *FActionAssocier; }
  TAction& ActionHebergement() const { return *FActionHebergement; }
  TKBPopupMenu& PopupAssocier() const { return *FPopupAssocier; }

  // Follows AEntite (borrowed; it outlives the banner): its subscribers and refreshes, then the
  // state button.
  void AttacherEntite(TGestionServeurAdministreServeurOV* AEntite);
  TGestionServeurAdministreServeurOV* Entite() const { return FEntite; }
  // The menus of the main window, where the reopen item is looked for when the banner is placed.
  void SetMenuPrincipal(TMainMenu* AMenu) { FMenuPrincipal = AMenu; }
  TGestionMenuDernieresBasesOuvertes* GestionMenuDernieresBases() const { return FGestionDBO.get(); }
  TMenuItem* MenuReouvrirPrincipal() const { return FMenuReouvrirPrincipal; }
  // The picture the diode shows (empty before the first one).
  const String& NomDiode() const { return FNomDiode; }

  // The nine menu entries (5, 6 and 8 empty).
  virtual std::vector<TypeInfosMenus> GetInfosMenus();
  // Takes over the configuration menu's about and about-the-base commands.
  virtual void BrancherActionsAPropos(TGestionMenuConfiguration* AGestion);
  // After the inherited step, the main menu's reopen item and, when there is one, the recent-bases
  // menus.
  void SetParent(TWinControl* AParent) override;

  // The state button's command, then a refresh.
  void ActualiserBoutonAction();
  // The display: base name and buttons, texts, diode, clients.
  void Actualiser();
  void SurChangementEtat();
  // Updates every command (what the console's idle pass does).
  void MettreAJourActions();

  // ---- Handlers
  void PanelEtatResize();
  void LabelNomBaseClicDroit();
  void ReouvreBtnClick();
  void BtnFermerBaseClick();
  void ActionAssocierExecute();
  void RouvrirBaseDuMenu(TComponent& ASender);
  void AfficherAProposDeConsole();
  void ActionEnvoiCourrierAssistanceExecute();

protected:
  void ApresCreation() override;

  // ---- What the banner reads and calls of its entity (the tests' seams)
  virtual void Lire(TypeLectureBandeauServeurOV& ALecture);
  // The server's text of its connected clients (a server call).
  virtual String TexteClientsConnectes();
  virtual bool Deverrouiller();
  virtual TGestionASFichierBase* FichierBase();
  // Asks the entity for a forced refresh after a change of its base.
  virtual void DemanderActualisationForcee();
  // The console runs with the system administrator's rights (the service commands need them).
  virtual bool ConsoleAdministrateur();

private:
  class TAbonne;

  TAction& CreerAction(StringView ACaption, int AGroupIndex, TNotifyEvent AExecute);
  void Placer();
  // Runs AOperation on the base-file client once unlocked; AForcee: then a forced refresh.
  void OperationFichierBase(const std::function<void(TGestionASFichierBase&)>& AOperation, bool AForcee);
  void GestionFichierBaseUpdate(const TypeLectureBandeauServeurOV& ALecture);
  void RechercherBase();
  void GenererFichiersHebergement();
  void AfficherDiode(StringView ANom);
  void AjusterLargeurBouton(TKBButton& ABouton);
  void SelectionnerOngletInitial();

  Ref<ISessionsClientsHttp> FSessions;
  Ref<IAttente> FAttente;
  TGestionServeurAdministreServeurOV* FEntite = nullptr;
  Ref<TAbonne> FAbonne;
  std::unique_ptr<TAction> FActionAssocier;
  TAction* FActionHebergement = nullptr;
  TKBPopupMenu* FPopupAssocier = nullptr;
  TMenuItem* FMenuAssocierReouvrir = nullptr;
  TMainMenu* FMenuPrincipal = nullptr;
  TMenuItem* FMenuReouvrirPrincipal = nullptr;
  std::unique_ptr<TGestionMenuDernieresBasesOuvertes> FGestionDBO;
  String FNomDiode;
  std::optional<bool> FConsoleAdministrateur;
};

// Makes a data server's banner for the main window; the product's personalisation gives it the
// console's HTTP sessions and wait service.
class TInstanciateurFrameBandeauServeurOV : public TObjetInterfacable, public IInstanciateurFrameAdminServeur {
  ORV_CLASSE(TInstanciateurFrameBandeauServeurOV, TObjetInterfacable, IInstanciateurFrameAdminServeur)
public:
  // Auto-free.
  TInstanciateurFrameBandeauServeurOV(Ref<ISessionsClientsHttp> ASessions, Ref<IAttente> AAttente);

  // AEntite must be a data server; the assistance provider comes from the assistance service of
  // the extension dictionary (none without it).
  TControl* CreerFrameBandeau(TComponent* AOwner, TMainMenu& AMenu, TEntiteAdministrable* AEntite,
                              TKBSkinData* ASkinData, TColor ACouleurFond, const String& ALogoEnteteFicheAssistance,
                              TGestionMenuConfiguration* AGestionMenuConfiguration,
                              std::vector<TypeInfosMenus>& AInfosMenus,
                              Ref<IFournisseurActionsAssistance>& AFournisseurAssistance) override;

private:
  Ref<ISessionsClientsHttp> FSessions;
  Ref<IAttente> FAttente;
};

}  // namespace orv
