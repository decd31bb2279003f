// The console's windows as the console object uses them: the skinned message boxes, the skin
// manager, the form services and the hint window, then the main window, made before the first
// entity and shown once it is given its display settings, and the network-event messages in skinned
// boxes, the HTTP sessions and the update client that ask the user. What the windows do not change
// stays the windowless console's. Owned by the console object; GUI thread only, while the windows' application exists.
#pragma once

#include <memory>

#include "app/coeur/PartieGraphiqueConsole.h"

namespace orv {

class IGestionSkin;
class IPileGestionMessageSimple;
class TFormePrincipaleAdminServeur;
class THintManager;
class TEnregistrementFenetresEcrans;

// The start-up declarations of the windows (classes, texts, pictures, the pictogram font, cursors),
// once, before the console object is made.
void DeclarerFenetresConsole();

class TPartieGraphiqueFenetres : public TPartieSansFenetre {
public:
  TPartieGraphiqueFenetres();
  ~TPartieGraphiqueFenetres() override;

  // The skinned message boxes, unless a message service is registered already.
  void InstallerServiceMessages() override;
  void RetirerServiceMessages() override;
  // The screen's.
  int32_t PixelsParPouce() override;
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

private:
  TFormePrincipaleAdminServeur* FFenetre = nullptr;
  Ref<IPileGestionMessageSimple> FPileMessages;
  Ref<IGestionSkin> FGestionSkin;
  bool FGestionSkinEnregistree = false;
  bool FServicesFichesEnregistres = false;
  bool FCacheImagesEnregistre = false;
  bool FDialoguesCertificatsEnregistres = false;
  bool FFabriqueTracesEnregistree = false;
  std::unique_ptr<THintManager> FHints;
  // The screens' windows the layers below look up (login prompts, tab makers).
  std::unique_ptr<TEnregistrementFenetresEcrans> FFenetresEcrans;
};

}  // namespace orv
