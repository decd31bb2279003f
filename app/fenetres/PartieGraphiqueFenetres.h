// The console's windows as the console object uses them: what every screen needs (the skinned
// message boxes, the skin manager, the image cache, the hints, the spell checker, F11), the form
// services, then the main window, made before the first
// entity and shown once it is given its display settings, and the network-event messages in skinned
// boxes, the HTTP sessions and the update client that ask the user. What the windows do not change
// stays the windowless console's. Owned by the console object; GUI thread only, while the windows' application exists.
#pragma once

#include <memory>

#include "app/coeur/PartieGraphiqueConsole.h"

namespace orv {

class IGestionSkin;
class TApplicationCommuneGraphique;
class TFormePrincipaleAdminServeur;
class TEnregistrementFenetresEcrans;

// The start-up declarations of the windows (classes, texts, pictures, the pictogram font, cursors),
// once, before the console object is made.
void DeclarerFenetresConsole();

class TPartieGraphiqueFenetres : public TPartieSansFenetre {
public:
  TPartieGraphiqueFenetres();
  ~TPartieGraphiqueFenetres() override;

  // The pictogram font, the spy's settings and the skinned message boxes (unless a message service
  // is registered already); at the end the boxes and the assertion handler go.
  void InstallerServiceMessages() override;
  void RetirerServiceMessages() override;
  // TApplicationCommuneGraphique's steps around the common base.
  void InitialiserBaseGraphique(TApplicationKerbel& AApplication) override;
  void FinaliserBaseGraphique() override;
  // The assistance mails go through the maker's web service.
  void InstallerStrategieEnvoiAssistance() override;
  // The busy animation of every skin back to the first style.
  void PreparerOptionsSkins() override;
  // TMonsieurFiche under IMonsieurFiche.
  void EnregistrerFichesAide(TApplicationKerbel& AApplication) override;
  void RetirerFichesAide(TApplicationKerbel& AApplication) override;
  // The skin manager's colour set of that number; the current one follows the windows' colour-set
  // event (skin 1).
  void DefinirJeuCouleurs(int32_t AIndice, const TJeuxCouleurs& AJeu) override;
  void DefinirJeuCouleursCourant(const TJeuxCouleurs& AJeu) override;
  // The user's key of this application and short version.
  void DefinirRacinePlacementsFenetres(IInformationApplication& AInformation) override;
  // The screen's.
  int32_t PixelsParPouce() override;
  TColor CouleurFondTheme() override;
  // The windows' application name (the title of windows without one of their own).
  void DefinirTitreApplication(StringView ATitre) override;
  // The sessions that ask the user for a proxy's credentials and show the HTTP configuration.
  Ref<ISessionsClientsHttp> CreerSessionsHttp(IInformationApplication& AInformation,
                                              IDossierSpecial& ADossiers) override;
  // The skin manager and the image cache (registered in the application's dictionary when none
  // is), the form services, the hint window and the tabs' pictures; then the main window, handed the
  // application's services.
  void CreerFenetrePrincipale() override;
  // The display settings, then the window is shown.
  void ConfigurerFenetrePrincipale(bool AADistance, const TypePersonnalisationAffichage& AAffichage,
                                   const Ref<IInterface>& AInstanciateurFrameBandeauServeurs,
                                   const Ref<IInterface>& AInstanciateurFrameBandeauPremiere) override;
  // The window goes, then what CreerFenetrePrincipale registered.
  void LibererFenetrePrincipale() override;
  // The update client that shows its waits and asks the user.
  Ref<IClientSvcMajSecondaire> CreerClientSvcMaj(const Ref<IInformationApplication>& AInformation,
                                                 const Ref<IAttente>& AAttente,
                                                 const Ref<IPersistanceParametresApplicatif>& AFichierVersionne,
                                                 const Ref<ISessionsClientsHttp>& ASessions) override;
  // The editor of the workstation's e-mail parameters.
  Ref<IEditeurParametresEMails> CreerEditeurParametresEmails(const Ref<ISessionsClientsHttp>& ASessions,
                                                             const Ref<IInformationApplication>& AInformation,
                                                             const Ref<IAttente>& AAttente) override;
  // The network-event messages in skinned boxes, without diagnostician.
  Ref<IGestionMessagesEvenementsReseau> CreerAfficheurMessagesEvenementsReseau(const Ref<IGestionTraitementDiffere>&,
                                                                               const Ref<ISessionsClientsHttp>&,
                                                                               const Ref<IAttente>&) override;
  // The error-report window's manager, which takes the application's exception event, posting its
  // reports over HTTP.
  Ref<IGestionRapportErreur> CreerGestionRapportErreur(TApplicationKerbelVcl& AApplication,
                                                       const Ref<IInformationApplication>& AInformation,
                                                       const Ref<ISessionsClientsHttp>& ASessions) override;
  // The controller client's banner.
  Ref<IInterface> CreerInstanciateurFrameBandeauClientControleur(const Ref<ISessionsClientsHttp>& ASessions,
                                                                 const Ref<IAttente>& AAttente) override;
  // The data servers' banner.
  Ref<IInterface> CreerInstanciateurFrameBandeauServeurOV(const Ref<ISessionsClientsHttp>& ASessions,
                                                          const Ref<IAttente>& AAttente) override;
  // The remote-servers entity with its banner; "A propos ..." does nothing while it is shown.
  TypePersonnalisationInstanciateurServeurs CreerEntiteListeServeursADistance(
      const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
      const Ref<IGestionTraitementDiffere>& ATraitements, const Ref<IListeServeursAdministresADistance>& AListe,
      const Ref<IAttente>& AAttente, const Ref<IInformationApplication>& AInformation, StringView ANom,
      StringView AIcone, StringView AIcone64, uint16_t APortDefaut) override;

  TFormePrincipaleAdminServeur* FenetrePrincipale() const { return FFenetre; }
  TApplicationCommuneGraphique& BaseGraphique() { return *FBaseGraphique; }

private:
  std::unique_ptr<TApplicationCommuneGraphique> FBaseGraphique;
  TFormePrincipaleAdminServeur* FFenetre = nullptr;
  Ref<IGestionSkin> FGestionSkin;
  bool FServicesFichesEnregistres = false;
  bool FDialoguesCertificatsEnregistres = false;
  bool FFabriqueTracesEnregistree = false;
  // The screens' windows the layers below look up (login prompts, tab makers).
  std::unique_ptr<TEnregistrementFenetresEcrans> FFenetresEcrans;
};

}  // namespace orv
