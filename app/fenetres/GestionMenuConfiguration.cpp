/*
 * Creates the commands of the configuration menu, places them in named sectors and renders them
 * into a menu item. The constructor creates the actions, binds their handlers and fills the
 * structure; nothing is rendered until Attacher supplies the item. AjouterAction then lets a
 * banner insert its own command and renders again. Visibility is mostly decided in the update
 * handlers, from the services and flags given at construction, and the execute handlers pass the
 * work to those services or to dedicated windows.
 */
#include "app/fenetres/GestionMenuConfiguration.h"

#include "administration/extensions/ServiceProfilsMessagerie.h"
#include "app/fenetres/Chaines_MenuConfiguration.h"
#include "app/fenetres/UtilAffichageListeActions.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/Attente.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/translation/DictionnaireTraductions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/AffichageConfigAdminWindows.h"
#include "screens/parametres/FicheGestionProfilsMessagerie.h"
#include "screens/parametres/SessionsClientsHttpAppGraphique.h"
#include "system/http/SessionsClientsHttp.h"
#include "system/windows/OutilsSysteme.h"
#include "system/windows/ProcessusExternes.h"
#include "ui/dialogs/FicheChoixLangue.h"
#include "ui/drawing/DessinTexte.h"

namespace orv {

namespace {

// The action is owned by AProprietaire, so the returned reference is valid only as long as that
// component keeps it.
TAction& ActionConfiguration(TComponent& AProprietaire, TActionList& AListe, StringView ANom, StringView ALibelle) {
  auto& action = Creer<TAction>(AProprietaire);
  action.SetName(ANom);
  action.SetCaption(ALibelle);
  action.SetCategory(RS_CategorieAssistance);
  action.SetActionList(&AListe);
  return action;
}

}  // namespace

// Members are initialised in the order of their declaration in the class, not in the order of this
// list. ActionsMenuConfiguration must stay declared before the actions, because each of them is
// put into that list as it is created.
TGestionMenuConfiguration::TGestionMenuConfiguration(
    TComponent* AOwner, bool AAvecMessagerie, bool AAvecAProposDeLaBase, Ref<IServiceMenuProduit> AServiceVacances,
    Ref<IServiceMenuProduit> AServicesMessagerie, Ref<IDossierSpecial> ADossiersSpeciaux,
    Ref<IInformationApplication> AInformationApplication, Ref<IServiceMenuProduit> ATesteurPerformances,
    Ref<IInterface> AInterlocuteur, Ref<ISessionsClientsHttp> ASessionsClientsHttp, Ref<IAttente> AAttente,
    TypeAffichagesConfigAdminWindows APagesConfigAdminWindows, std::optional<bool> AAdministrateur)
    : TComponent(AOwner),
      ActionsMenuConfiguration(Creer<TActionList>(*this)),
      Action_GestionProfilMessagerie(ActionConfiguration(
          *this, ActionsMenuConfiguration, u"Action_GestionProfilMessagerie", RS_GestionProfilMessagerie)),
      Action_ConfigClientsHttp(
          ActionConfiguration(*this, ActionsMenuConfiguration, u"Action_ConfigClientsHttp", RS_ConfigClientsHttp)),
      Action_TesterPerformancesConnexion(ActionConfiguration(
          *this, ActionsMenuConfiguration, u"Action_TesterPerformancesConnexion", RS_TesterPerformancesConnexion)),
      Action_MettreAJourFichierVacances(ActionConfiguration(
          *this, ActionsMenuConfiguration, u"Action_MettreAJourFichierVacances", RS_MettreAJourFichierVacances)),
      Action_AdministrerParametresWindows(ActionConfiguration(
          *this, ActionsMenuConfiguration, u"Action_AdministrerParametresWindows", RS_AdministrerParametresWindows)),
      Action_AccederFichiersConfiguration(ActionConfiguration(
          *this, ActionsMenuConfiguration, u"Action_AccederFichiersConfiguration", RS_AccederFichiersConfiguration)),
      Action_APropos(ActionConfiguration(*this, ActionsMenuConfiguration, u"Action_APropos", RS_APropos)),
      Action_AProposDeLaBase(
          ActionConfiguration(*this, ActionsMenuConfiguration, u"Action_AProposDeLaBase", RS_AProposDeLaBase)),
      Action_ChoixLangues(
          ActionConfiguration(*this, ActionsMenuConfiguration, u"Action_ChoixLangues", RS_ChoixLangues)),
      FPagesConfigAdminWindows(APagesConfigAdminWindows),
      FStructure(std::make_unique<TStructureMenu>()),
      FAvecAProposDeLaBase(AAvecAProposDeLaBase),
      FAvecMessagerie(AAvecMessagerie),
      FServiceVacances(std::move(AServiceVacances)),
      FServicesMessagerie(std::move(AServicesMessagerie)),
      FDossiersSpeciaux(std::move(ADossiersSpeciaux)),
      FInformationApplication(std::move(AInformationApplication)),
      FSessionsClientsHttp(std::move(ASessionsClientsHttp)),
      FAttente(std::move(AAttente)),
      FTesteurPerformances(std::move(ATesteurPerformances)),
      FInterlocuteur(std::move(AInterlocuteur)),
      FImages(Creer<TImageList>(*this)) {
  // Binds an action to member functions through pointers, so a virtual handler overridden in a
  // derived class is the one called. A null pointer leaves that event unset.
  auto lier = [this](TAction& AAction, void (TGestionMenuConfiguration::*AMiseAJour)(),
                     void (TGestionMenuConfiguration::*AExecution)()) {
    if (AMiseAJour) AAction.OnUpdate = [this, AMiseAJour](TComponent&) { (this->*AMiseAJour)(); };
    if (AExecution) AAction.OnExecute = [this, AExecution](TComponent&) { (this->*AExecution)(); };
  };
  using G = TGestionMenuConfiguration;
  lier(Action_GestionProfilMessagerie, &G::Action_GestionProfilMessagerieUpdate,
       &G::Action_GestionProfilMessagerieExecute);
  lier(Action_ConfigClientsHttp, nullptr, &G::Action_ConfigClientsHttpExecute);
  lier(Action_TesterPerformancesConnexion, &G::Action_TesterPerformancesConnexionUpdate,
       &G::Action_TesterPerformancesConnexionExecute);
  lier(Action_MettreAJourFichierVacances, &G::Action_MettreAJourFichierVacancesUpdate,
       &G::Action_MettreAJourFichierVacancesExecute);
  lier(Action_AdministrerParametresWindows, &G::Action_AdministrerParametresWindowsUpdate,
       &G::Action_AdministrerParametresWindowsExecute);
  lier(Action_AccederFichiersConfiguration, &G::Action_AccederFichiersConfigurationUpdate,
       &G::Action_AccederFichiersConfigurationExecute);
  // No execute handler is bound here: each banner assigns its own OnExecute to this action.
  lier(Action_APropos, &G::Action_AProposUpdate, nullptr);
  lier(Action_AProposDeLaBase, &G::Action_AProposDeLaBaseUpdate, &G::Action_AProposDeLaBaseExecute);
  lier(Action_ChoixLangues, &G::Action_ChoixLanguesUpdate, &G::Action_ChoixLanguesExecute);

  // The sectors are declared before the actions that name them. The two Kerbel sectors and the
  // Tuto sector receive no action here and stay available as places for AjouterAction.
  FStructure->AjouterSecteurs(kSecteurMenuConfiguration,
                              {kSecteurConfigurationKerbel1, kSecteurConfigurationKerbel2, kSecteurConfigurationTuto,
                               kSecteurConfigurationConfig, kSecteurConfigurationAdmin, kSecteurAPropos});
  FStructure->AjouterActionMenu(kSecteurConfigurationConfig, Action_GestionProfilMessagerie, auDebut);
  FStructure->AjouterActionMenu(kSecteurConfigurationConfig, Action_ConfigClientsHttp, aLaFin);
  FStructure->AjouterActionMenu(kSecteurConfigurationConfig, Action_TesterPerformancesConnexion, aLaFin);
  FStructure->AjouterActionMenu(kSecteurConfigurationConfig, Action_MettreAJourFichierVacances, aLaFin);
  FStructure->AjouterActionMenu(kSecteurConfigurationAdmin, Action_AdministrerParametresWindows, aLaSuite);
  FStructure->AjouterActionMenu(kSecteurConfigurationAdmin, Action_AccederFichiersConfiguration, aLaSuite);
  FStructure->AjouterActionMenu(kSecteurAPropos, Action_ChoixLangues, aLaFin);
  FStructure->AjouterActionMenu(kSecteurAPropos, Action_APropos, aLaFin);
  FStructure->AjouterActionMenu(kSecteurAPropos, Action_AProposDeLaBase, aLaFin);

  ActionsMenuConfiguration.SetImages(&FImages);
  // Without administrator rights, the Windows settings command carries the elevation shield. If
  // the shield cannot be loaded, the command simply has no image.
  if (!AAdministrateur.value_or(UtilisateurEstAdministrateur())) {
    TBitmap bouclier;
    if (ChargerBouclierUAC(bouclier)) {
      // The list takes the bitmap's size before the image is added, as a VCL image list holds
      // images of a single size: a 32 by 32 shield needs a 32 by 32 list.
      FImages.SetWidth(bouclier.Width());
      FImages.SetHeight(bouclier.Height());
      FImages.Add(bouclier, nullptr);
      // A count of 1 shows that the addition succeeded, and the index is then 0.
      if (FImages.Count() == 1) Action_AdministrerParametresWindows.SetImageIndex(FImages.Count() - 1);
    }
  }
  // Decided once, since the update handler of this class is empty: with no page to show, the
  // command stays hidden.
  Action_AdministrerParametresWindows.SetVisible(!FPagesConfigAdminWindows.EstVide());
}

// FStructure is a member, so it would normally be destroyed before the TComponent base frees the
// actions it owns. Destroying the components explicitly reverses that order.
TGestionMenuConfiguration::~TGestionMenuConfiguration() {
  // The actions go before the structure that places them.
  DestroyComponents();
}

// The item is not owned, so its life token is kept beside the pointer. The images are attached
// before the first rendering.
void TGestionMenuConfiguration::Attacher(TMenuItem& AMenu) {
  FMenu = &AMenu;
  FMenuVivant = AMenu.JetonVie();
  TUtilAffichageListeActions::AjouterListeImage(&FImages, AMenu);
  MettreAJour();
}

// Does nothing before Attacher, or once the menu item has been destroyed; the structure keeps its
// content either way.
void TGestionMenuConfiguration::MettreAJour() {
  if (FMenu && !FMenuVivant.expired()) FStructure->MettreAJourMenu(*FMenu, u"");
}

// May be called before Attacher: the action is then only recorded, and appears at the first
// rendering. Ownership does not change, so the action still goes with the component that created
// it.
void TGestionMenuConfiguration::AjouterAction(StringView AConteneur, TAction& AAction,
                                              TypePositionDansSecteur APosition) {
  AAction.SetActionList(&ActionsMenuConfiguration);
  FStructure->AjouterActionMenu(AConteneur, AAction, APosition);
  MettreAJour();
}

// The flag, the presence of the service and its availability must all hold; the order keeps a null
// service from being called.
void TGestionMenuConfiguration::Action_GestionProfilMessagerieUpdate() {
  Action_GestionProfilMessagerie.SetVisible(FAvecMessagerie && FServicesMessagerie &&
                                            FServicesMessagerie->Disponible());
}

void TGestionMenuConfiguration::Action_GestionProfilMessagerieExecute() {
  try {
    TFicheGestionProfilsMessagerie::Executer(FInformationApplication, FSessionsClientsHttp, FAttente,
                                             Interroger<IServiceProfilsMessagerie>(FInterlocuteur));
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception&) {
    AfficherErreur(LoadResString(RS_ActionMenuNonRealisable));
  }
}

void TGestionMenuConfiguration::Action_MettreAJourFichierVacancesUpdate() {
  Action_MettreAJourFichierVacances.SetVisible(FServiceVacances && FServiceVacances->Disponible());
}

void TGestionMenuConfiguration::Action_MettreAJourFichierVacancesExecute() {
  if (FServiceVacances) FServiceVacances->Executer();
}

void TGestionMenuConfiguration::Action_AProposDeLaBaseUpdate() {
  Action_AProposDeLaBase.SetVisible(FAvecAProposDeLaBase);
}

// A choice needs at least two languages: with 0 or 1 the command is hidden, with 2 it shows.
void TGestionMenuConfiguration::Action_ChoixLanguesUpdate() {
  Action_ChoixLangues.SetVisible(NombreLanguesInterface() > 1);
}

void TGestionMenuConfiguration::Action_TesterPerformancesConnexionUpdate() {
  if (FTesteurPerformances) {
    // Availability is asked once, so that the enabled and visible states cannot disagree within
    // one update.
    const bool disponible = FTesteurPerformances->Disponible();
    Action_TesterPerformancesConnexion.SetEnabled(disponible);
    Action_TesterPerformancesConnexion.SetVisible(disponible);
  } else {
    Action_TesterPerformancesConnexion.SetEnabled(false);
    Action_TesterPerformancesConnexion.SetVisible(false);
  }
}

void TGestionMenuConfiguration::Action_TesterPerformancesConnexionExecute() {
  if (FTesteurPerformances) FTesteurPerformances->Executer();
}

String TGestionMenuConfiguration::DossierConfiguration() const {
  // Without the folder service the result is empty, which the caller takes as nothing to open.
  if (!FDossiersSpeciaux) return {};
  return FDossiersSpeciaux->GetDossier(kRacineDonneesCommunes, NDS_Application, 0);
}

void TGestionMenuConfiguration::Action_AdministrerParametresWindowsExecute() {
  TypeParamConfigAdminWindows param;
  param.Affichages = FPagesConfigAdminWindows;
  param.Titre = LoadResString(RS_TitreConfigAdminWindows);
  // The owner serves as parent window only if it is a windowed control; otherwise the cast passes
  // null. The pages are copied at each call, so a change to the public field counts for the next
  // opening.
  LancerConfigAdminWindows(dynamic_cast<TWinControl*>(Owner()), param, FSessionsClientsHttp);
}

void TGestionMenuConfiguration::Action_AccederFichiersConfigurationExecute() {
  const String dossier = DossierConfiguration();
  if (!dossier.empty()) OuvrirDansExplorateur(dossier);
}

void TGestionMenuConfiguration::Action_ChoixLanguesExecute() { ChoisirLangue(); }

int32_t TGestionMenuConfiguration::NombreLanguesInterface() const {
  Ref<IDictionnaireTraductions> dictionnaire = TSingletonDictionnaireTraductions::GetDictionnaire();
  // No dictionary counts as 0 languages, which hides the language command.
  return dictionnaire ? static_cast<int32_t>(dictionnaire->GetLangues().size()) : 0;
}

// The window opens only if the HTTP sessions also offer the graphical interface; otherwise the
// command has no effect. Without an application object, the window gets no owner form.
void TGestionMenuConfiguration::Action_ConfigClientsHttpExecute() {
  if (const Ref<ISessionsClientsHttpAppGraphique> graphique =
          Interroger<ISessionsClientsHttpAppGraphique>(FSessionsClientsHttp))
    graphique->AfficherConfiguration(Application() != nullptr ? Application()->MainForm() : nullptr, FAttente, false);
}

}  // namespace orv
