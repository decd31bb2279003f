// The console object's windows, behind one interface: the skin manager's options and colour sets,
// the window placements, the help sheets, the e-mail settings editor, the HTTP sessions and the
// update client that ask the user, the error-report window, the main window, the network-event
// messages and the remote servers' list with its banner. The windows' program supplies its
// implementation; without it the console runs without windows on TPartieSansFenetre, which makes
// the non-graphical services and shows its messages as text. Owned by the console object; GUI
// thread only.
#pragma once

#include <memory>

#include "administration/controleur/MessagesEvenementsReseau.h"
#include "app/coeur/PersonnalisationConsole.h"
#include "foundation/logging/GestionRapportErreur.h"
#include "mail/settings/StockageParametresInternet.h"
#include "shell/miseajour/ClientsSvcMaj.h"
#include "shell/noyau/ApplicationKerbel.h"
#include "shell/traitements/I_GestionTraitementDiffere.h"
#include "system/http/SessionsClientsHttp.h"

namespace orv {

class IListeServeursAdministresADistance;
class TApplicationKerbelVcl;

// The HTTP client configuration file of the console's sessions (the shared parameter file).
Ref<IPersistanceParametresApplicatifPartages> OuvrirParametresConfigClientsHttp(const String& AFichier);

class IPersistanceParametresApplicatif;
class IVerrouillageAdministrationAuthentification;

class IPartieGraphiqueConsole {
public:
  virtual ~IPartieGraphiqueConsole() = default;

  // The message service, first of all (the initialisation's errors are shown through it), removed
  // last.
  virtual void InstallerServiceMessages() = 0;
  virtual void RetirerServiceMessages() = 0;
  // What every graphical screen needs, set up right after the common base's initialisation
  // (AApplication: the console object, whose services are registered) and taken down right before
  // its finalisation. A failed check raises and stops the start.
  virtual void InitialiserBaseGraphique(TApplicationKerbel& AApplication) = 0;
  virtual void FinaliserBaseGraphique() = 0;
  // The sending strategy of the assistance mails.
  virtual void InstallerStrategieEnvoiAssistance() = 0;
  // The skin manager's per-skin option of every skin set to 0.
  virtual void PreparerOptionsSkins() = 0;
  virtual Ref<ISessionsClientsHttp> CreerSessionsHttp(IInformationApplication& AInformation,
                                                      IDossierSpecial& ADossiers) = 0;
  // Nil: the internet settings store keeps no editor.
  virtual Ref<IEditeurParametresEMails> CreerEditeurParametresEmails(const Ref<ISessionsClientsHttp>& ASessions,
                                                                     const Ref<IInformationApplication>& AInformation,
                                                                     const Ref<IAttente>& AAttente) = 0;
  // The help-sheet service, registered in and removed from the application's dictionary.
  virtual void EnregistrerFichesAide(TApplicationKerbel& AApplication) = 0;
  virtual void RetirerFichesAide(TApplicationKerbel& AApplication) = 0;
  // The update client of remote administration (its secondary side is the same object).
  virtual Ref<IClientSvcMajSecondaire> CreerClientSvcMaj(const Ref<IInformationApplication>& AInformation,
                                                         const Ref<IAttente>& AAttente,
                                                         const Ref<IPersistanceParametresApplicatif>& AFichierVersionne,
                                                         const Ref<ISessionsClientsHttp>& ASessions) = 0;
  // Nil: no error-report manager is registered. AApplication: the console object, whose exception
  // event the manager may take.
  virtual Ref<IGestionRapportErreur> CreerGestionRapportErreur(TApplicationKerbelVcl& AApplication,
                                                               const Ref<IInformationApplication>& AInformation,
                                                               const Ref<ISessionsClientsHttp>& ASessions) = 0;
  virtual void DefinirJeuCouleurs(int32_t AIndice, const TJeuxCouleurs& AJeu) = 0;
  virtual void DefinirJeuCouleursCourant(const TJeuxCouleurs& AJeu) = 0;
  // The window-placement store's registry root for this application and version.
  virtual void DefinirRacinePlacementsFenetres(IInformationApplication& AInformation) = 0;
  // The screen's resolution (96 without screen) and the theme's background colour.
  virtual int32_t PixelsParPouce() = 0;
  virtual TColor CouleurFondTheme() = 0;
  // The GUI application's title.
  virtual void DefinirTitreApplication(StringView ATitre) = 0;

  // The main window, created before the first entity and handed its display settings after it.
  virtual void CreerFenetrePrincipale() = 0;
  virtual void ConfigurerFenetrePrincipale(bool AADistance, const TypePersonnalisationAffichage& AAffichage,
                                           const Ref<IInterface>& AInstanciateurFrameBandeauServeurs,
                                           const Ref<IInterface>& AInstanciateurFrameBandeauPremiere) = 0;
  virtual void LibererFenetrePrincipale() = 0;
  virtual Ref<IGestionMessagesEvenementsReseau> CreerAfficheurMessagesEvenementsReseau(
      const Ref<IGestionTraitementDiffere>& ATraitements, const Ref<ISessionsClientsHttp>& ASessions,
      const Ref<IAttente>& AAttente) = 0;
  // The banner maker of the network controller's client, the first entity of local administration;
  // nil without windows.
  virtual Ref<IInterface> CreerInstanciateurFrameBandeauClientControleur(const Ref<ISessionsClientsHttp>& ASessions,
                                                                         const Ref<IAttente>& AAttente) = 0;
  // The banner maker of the data servers; nil without windows.
  virtual Ref<IInterface> CreerInstanciateurFrameBandeauServeurOV(const Ref<ISessionsClientsHttp>& ASessions,
                                                                  const Ref<IAttente>& AAttente) = 0;
  // The first entity of remote administration: the list of remote servers, named ANom in the server
  // bar with the pictures AIcone and AIcone64, proposing APortDefaut for a new server, and its
  // banner. Without windows there is none (empty record).
  virtual TypePersonnalisationInstanciateurServeurs CreerEntiteListeServeursADistance(
      const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
      const Ref<IGestionTraitementDiffere>& ATraitements, const Ref<IListeServeursAdministresADistance>& AListe,
      const Ref<IAttente>& AAttente, const Ref<IInformationApplication>& AInformation, StringView ANom,
      StringView AIcone, StringView AIcone64, uint16_t APortDefaut) = 0;
};

// The console without windows.
class TPartieSansFenetre : public IPartieGraphiqueConsole {
public:
  // A stack of the text handler (the error output), unless a message service is registered
  // already; only the one installed here is removed.
  void InstallerServiceMessages() override;
  void RetirerServiceMessages() override;
  void InitialiserBaseGraphique(TApplicationKerbel&) override {}
  void FinaliserBaseGraphique() override {}
  void InstallerStrategieEnvoiAssistance() override {}
  void PreparerOptionsSkins() override {}
  // The HTTP sessions of the non-graphical applications, their settings in the shared file.
  Ref<ISessionsClientsHttp> CreerSessionsHttp(IInformationApplication& AInformation,
                                              IDossierSpecial& ADossiers) override;
  Ref<IEditeurParametresEMails> CreerEditeurParametresEmails(const Ref<ISessionsClientsHttp>&,
                                                             const Ref<IInformationApplication>&,
                                                             const Ref<IAttente>&) override {
    return nullptr;
  }
  void EnregistrerFichesAide(TApplicationKerbel&) override {}
  void RetirerFichesAide(TApplicationKerbel&) override {}
  // The update client that decides without asking.
  Ref<IClientSvcMajSecondaire> CreerClientSvcMaj(const Ref<IInformationApplication>& AInformation,
                                                 const Ref<IAttente>& AAttente,
                                                 const Ref<IPersistanceParametresApplicatif>& AFichierVersionne,
                                                 const Ref<ISessionsClientsHttp>& ASessions) override;
  Ref<IGestionRapportErreur> CreerGestionRapportErreur(TApplicationKerbelVcl&, const Ref<IInformationApplication>&,
                                                       const Ref<ISessionsClientsHttp>&) override {
    return nullptr;
  }
  void DefinirJeuCouleurs(int32_t, const TJeuxCouleurs&) override {}
  void DefinirJeuCouleursCourant(const TJeuxCouleurs&) override {}
  void DefinirRacinePlacementsFenetres(IInformationApplication&) override {}
  int32_t PixelsParPouce() override { return 96; }
  TColor CouleurFondTheme() override { return clBtnFace; }
  void DefinirTitreApplication(StringView) override {}
  void CreerFenetrePrincipale() override {}
  void ConfigurerFenetrePrincipale(bool, const TypePersonnalisationAffichage&, const Ref<IInterface>&,
                                   const Ref<IInterface>&) override {}
  void LibererFenetrePrincipale() override {}
  // Each message shown as text through the simple-message service.
  Ref<IGestionMessagesEvenementsReseau> CreerAfficheurMessagesEvenementsReseau(const Ref<IGestionTraitementDiffere>&,
                                                                               const Ref<ISessionsClientsHttp>&,
                                                                               const Ref<IAttente>&) override;
  Ref<IInterface> CreerInstanciateurFrameBandeauClientControleur(const Ref<ISessionsClientsHttp>&,
                                                                 const Ref<IAttente>&) override {
    return nullptr;
  }
  Ref<IInterface> CreerInstanciateurFrameBandeauServeurOV(const Ref<ISessionsClientsHttp>&,
                                                          const Ref<IAttente>&) override {
    return nullptr;
  }
  TypePersonnalisationInstanciateurServeurs CreerEntiteListeServeursADistance(
      const Ref<IVerrouillageAdministrationAuthentification>&, const Ref<IGestionTraitementDiffere>&,
      const Ref<IListeServeursAdministresADistance>&, const Ref<IAttente>&, const Ref<IInformationApplication>&,
      StringView, StringView, StringView, uint16_t) override {
    return {};
  }

private:
  bool FServiceMessagesInstalle = false;
};

}  // namespace orv
