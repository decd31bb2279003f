/*
 * Connects the application to its graphical side: it declares the console's resources and classes,
 * forwards the start and stop steps to a common graphical base, and builds the graphical versions
 * of several services behind their interfaces. The main window goes through three steps:
 * CreerFenetrePrincipale registers what the window needs and creates it,
 * ConfigurerFenetrePrincipale applies the product's look and shows it, and
 * LibererFenetrePrincipale frees it and withdraws the registrations. Flags record which shared
 * services were registered here, so that those found already in the dictionary stay there. The
 * factories for banner frames return plain IInterface references, which the configuring step
 * queries for the real interface.
 */
#include "app/fenetres/PartieGraphiqueFenetres.h"

#include <span>

#include "administration/serveurs/I_GestionServeursAdministres.h"
#include "administration/serveurs/ListeServeursAdministresADistance.h"
#include "app/fenetres/ApplicationCommuneGraphique.h"
#include "app/fenetres/CreerFiche.h"
#include "app/fenetres/EntiteAdministrableListeServeursADistance.h"
#include "app/fenetres/FichePrincipaleAdminServeur.h"
#include "app/fenetres/FournisseurImagesOngletsAS.h"
#include "app/fenetres/FrameASChoixControleur.h"
#include "app/fenetres/FrameBandeauAdminServeurOV.h"
#include "app/fenetres/FrameBandeauClientControleurOV.h"
#include "app/fenetres/FrameBandeauListeServeursADistance.h"
#include "app/fenetres/GestionRapportErreurAppGraphique.h"
#include "assistance/DeclarerClassesAssistance.h"
#include "assistance/courrier/StrategieMethodeEnvoiCA.h"
#include "assistance/service/ServiceRapportErreur.h"
#include "comm/services/InvocateursMultiples.h"
#include "debug/DeclarerClassesDebug.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "import_export/DeclarerClassesImportExport.h"
#include "import_export/fenetres/GestionImportUtilisateursAS.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NomApplicationAffiche.h"
#include "platform/win/Ressources.h"
#include "printing/DeclarerClassesImpression.h"
#include "screens/DeclarerClassesEcrans.h"
#include "screens/communs/FicheAProposDe.h"
#include "screens/parametres/ImplAncienEditeurParametresEmails.h"
#include "screens/parametres/ImplClientBasNiveauSvcMajGraphique.h"
#include "screens/parametres/ImplClientSvcMajGraphique.h"
#include "screens/parametres/SessionsClientsHttpAppGraphique.h"
#include "screens/serveurs/AfficheurMessagesEvenementsReseau.h"
#include "shell/noyau/GestionGlobaleEvenements.h"
#include "ui/controls/CurseursNommes.h"
#include "ui/controls/DeclarerControles.h"
#include "ui/dialogs/DeclarerDialogues.h"
#include "ui/dialogs/DialoguesCertificatsConsole.h"
#include "ui/dialogs/FicheTrace.h"
#include "ui/dialogs/ImplMonsieurFiche.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/forms/RegistreFiches.h"
#include "ui/forms/ServicesFichesConsole.h"
#include "ui/html/DeclarerHtml.h"
#include "ui/inputs/DeclarerSaisies.h"
#include "ui/menus/DeclarerMenus.h"
#include "ui/messages/DeclarerMessages.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"
#include "ui/skin/DeclarerSkin.h"
#include "ui/skin/GestionSkin.h"
#include "ui/skin/InterfacesFiches.h"
#include "ui/spelling/DeclarerOrthographe.h"
#include "ui/wait/DeclarerPatience.h"

namespace orv {

// Generated at build time (orv_ressources_integrees in app/CMakeLists.txt).
std::span<const TRessourceIntegree> RessourcesFenetres();

namespace {

// The tabs' pictures of the console: a picture the program's resources lack takes the image
// services' stand-in, as every other picture does, instead of keeping the entity from being built.
class TFournisseurImagesOngletsConsole : public TFournisseurImagesOngletsAS {
public:
  Ref<IImageOngletAS> ChargerImage(StringView ANom) override {
    try {
      return TFournisseurImagesOngletsAS::ChargerImage(ANom);
    } catch (const std::exception&) {
      return Creer<TImageOngletAS>(ChargerPngDepuisRessource(ANom));
    }
  }
};

}  // namespace

// Makes the declarations that windows and drawing rely on, so it has to run before the first
// window is created. The pictograms are declared before their font is installed, and the module's
// own resources are added after those of the control, drawing and wait libraries.
void DeclarerFenetresConsole() {
  DeclarerClassesSkin();
  DeclarerPictogrammes();
  // Before any window: every pictogram drawn from here on finds its font.
  InstallerPolicePikt();
  DeclarerChainesDessin();
  DeclarerRessourcesDessin();
  DeclarerChainesControles();
  DeclarerRessourcesControles();
  DeclarerChainesHtml();
  DeclarerChainesSaisies();
  DeclarerChainesMenus();
  DeclarerChainesDialogues();
  DeclarerChainesOrthographe();
  DeclarerChainesMessages();
  DeclarerChainesPatience();
  DeclarerRessourcesPatience();
  // Attaches the table generated at build time to this module's instance handle.
  DeclarerRessourcesModule(HInstance(), RessourcesFenetres());
  // The print windows' texts and pictures (page orientations).
  DeclarerClassesImpression();
  DeclarerClassesEcrans();
  DeclarerClassesImportExport();
  // The controller client's users tab makes its users import through it.
  EnregistrerFabriqueGestionImportUtilisateurs();
  DeclarerClassesAssistance();
  DeclarerClassesDebug();
  EnregistrerCurseursNommes();
}

// The graphical base is created with the object and not replaced in this code, which is why the
// methods below use it without a null test. Its skin service, in contrast, is tested before each
// use.
TPartieGraphiqueFenetres::TPartieGraphiqueFenetres()
    : FBaseGraphique(std::make_unique<TApplicationCommuneGraphique>()) {}

// Defined here, where the includes give the complete types that the unique_ptr members need in
// order to delete what they hold.
TPartieGraphiqueFenetres::~TPartieGraphiqueFenetres() = default;

// Runs the base's step that precedes initialisation; RetirerServiceMessages is its counterpart,
// running the step that follows finalisation.
void TPartieGraphiqueFenetres::InstallerServiceMessages() { FBaseGraphique->AvantInitialisation(); }

void TPartieGraphiqueFenetres::RetirerServiceMessages() { FBaseGraphique->ApresFinalisation(); }

void TPartieGraphiqueFenetres::InitialiserBaseGraphique(TApplicationKerbel& AApplication) {
  FBaseGraphique->Initialiser(AApplication);
}

void TPartieGraphiqueFenetres::FinaliserBaseGraphique() { FBaseGraphique->Finaliser(); }

void TPartieGraphiqueFenetres::InstallerStrategieEnvoiAssistance() {
  // The calculator gets its strategy, SME_ForcerEnvoiHttp, at construction. The temporary returned
  // by Creer lasts until the end of the statement, so the interface reference takes its own count
  // before the first one is dropped.
  DefinirCalculateurStrategieMethodeEnvoiCA(Ref<ICalculateurStrategieApplicativeMethodeEnvoiCA>(
      Creer<TCalculateurStrategieApplicativeMethodeEnvoiCAStatique>(true, SME_ForcerEnvoiHttp).get()));
}

void TPartieGraphiqueFenetres::PreparerOptionsSkins() {
  // Without a skin service the animation type is simply not set.
  if (const Ref<IGestionSkin>& skin = FBaseGraphique->GestionSkin()) skin->SetTypeAnimation(at3CarresAdmin);
}

void TPartieGraphiqueFenetres::EnregistrerFichesAide(TApplicationKerbel& AApplication) {
  // Registered under the interface's identifier, the same key RetirerFichesAide uses to remove it.
  // CreerFenetrePrincipale looks the service up by that key, so this has to run first for the
  // window to receive it.
  AApplication.AjouterExtension(IMonsieurFiche::IID, Ref<IInterface>(Creer<TMonsieurFiche>()->CommeIInterface()));
}

void TPartieGraphiqueFenetres::RetirerFichesAide(TApplicationKerbel& AApplication) {
  AApplication.SupprimerExtension(IMonsieurFiche::IID);
}

void TPartieGraphiqueFenetres::DefinirJeuCouleurs(int32_t AIndice, const TJeuxCouleurs& AJeu) {
  // Does nothing when the base has no skin service; the index is passed on unchecked, so its valid
  // range is the skin service's affair.
  if (const Ref<IGestionSkin>& skin = FBaseGraphique->GestionSkin()) skin->AffecterJeuCouleurs(AIndice, AJeu);
}

void TPartieGraphiqueFenetres::DefinirJeuCouleursCourant(const TJeuxCouleurs& AJeu) {
  // The colour set is broadcast as an event rather than stored here, so this object keeps no copy
  // to hand to a window created later. Without the global event service nothing is sent.
  if (const auto evenements =
          TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IGestionGlobaleEvenements>(true))
    evenements->GetGestionnaireInvocateurs().GetInvocateurEvenement<TJeuCouleursFenetreChangeEvent>().Diffuser(AJeu);
}

void TPartieGraphiqueFenetres::DefinirRacinePlacementsFenetres(IInformationApplication& AInformation) {
  InitialiserRegistre(AInformation);
}

int32_t TPartieGraphiqueFenetres::PixelsParPouce() { return Screen().PixelsPerInch(); }

TColor TPartieGraphiqueFenetres::CouleurFondTheme() { return GetCouleurFond(); }

void TPartieGraphiqueFenetres::DefinirTitreApplication(StringView ATitre) { DefinirNomApplicationAffiche(ATitre); }

void TPartieGraphiqueFenetres::CreerFenetrePrincipale() {
  // The tabs find their pictures here when the entities build them.
  TSingletonDictionnaireExtensions::SupprimerExtension(IFournisseurImagesOngletsAS::IID);
  // The earlier provider was removed just above, so creating the window again replaces it instead
  // of adding a second one under the same identifier.
  TSingletonDictionnaireExtensions::AjouterExtensions(
      {IFournisseurImagesOngletsAS::IID},
      Ref<IInterface>(Creer<TFournisseurImagesOngletsConsole>()->CommeIInterface()));
  TDictionnaireExtensions& dictionnaire = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  // This reference is kept in a member as well as given to the window; LibererFenetrePrincipale
  // drops it once the window is gone.
  FGestionSkin = dictionnaire.Get<IGestionSkin>(false);
  // Registers the form services only when nobody else has. The flag lets LibererFenetrePrincipale
  // withdraw them in that case alone; the certificate dialogues and the trace window factory below
  // follow the same rule.
  if (!TSingletonDictionnaireExtensions::Connait(IServicesFiches::IID)) {
    EnregistrerServicesFiches();
    FServicesFichesEnregistres = true;
  }
  // The certificate screens call their windows through the dictionary.
  if (!TSingletonDictionnaireExtensions::Connait(IDialoguesCertificats::IID)) {
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IDialoguesCertificats::IID}, Ref<IInterface>(Creer<TDialoguesCertificats>()->CommeIInterface()));
    FDialoguesCertificatsEnregistres = true;
  }
  // The base-file client of a data server shows the server's traces in the trace window.
  if (!TSingletonDictionnaireExtensions::Connait(IFabriqueAfficheurTrace::IID)) {
    EnregistrerFabriqueAfficheurTrace();
    FFabriqueTracesEnregistree = true;
  }
  // Built before the window and reset after the window is freed, so the screens' registration
  // covers the window's whole life. It also receives the function that adds the controller
  // connection tabs.
  FFenetresEcrans = std::make_unique<TEnregistrementFenetresEcrans>(&AjouterOngletsConnexionControleur);

  // Held as a plain pointer: this object frees the window explicitly in LibererFenetrePrincipale,
  // and no smart pointer does it.
  FFenetre = &CreerFiche<TFormePrincipaleAdminServeur>();
  // The services are looked up once, at this moment. One registered in the dictionary later does
  // not reach the window through this call, so registrations such as EnregistrerFichesAide have to
  // come earlier.
  FFenetre->InitialiserServices(
      dictionnaire.Get<ISessionsClientsHttp>(true), dictionnaire.Get<IAttente>(true),
      dictionnaire.Get<IGestionTraitementDiffere>(true), dictionnaire.Get<IListeServeursAdministresADistance>(true),
      dictionnaire.Get<IVerrouillageAdministrationAuthentification>(true),
      dictionnaire.Get<IGestionServeursAdministres>(true), FGestionSkin,
      dictionnaire.Get<IInformationApplication>(true), dictionnaire.Get<IMonsieurFiche>(true));
}

void TPartieGraphiqueFenetres::ConfigurerFenetrePrincipale(bool AADistance,
                                                           const TypePersonnalisationAffichage& AAffichage,
                                                           const Ref<IInterface>& AInstanciateurFrameBandeauServeurs,
                                                           const Ref<IInterface>& AInstanciateurFrameBandeauPremiere) {
  // Before CreerFenetrePrincipale, or after LibererFenetrePrincipale, there is no window and the
  // call has no effect.
  if (!FFenetre) return;
  // The two banner factories arrive as plain IInterface and are queried here for
  // IInstanciateurFrameAdminServeur, the interface the window works with.
  FFenetre->AppliquerPersonnalisation(
      AADistance, AAffichage.NomImageProduit, AAffichage.NomImageVerrouillage, AAffichage.LogoEnteteFicheAssistance,
      AAffichage.StrechImageVerrouillage, AAffichage.NomImageBoutonDemarrer, AAffichage.IdentifiantMFicheDemarrer,
      AAffichage.JeuxCouleursAffichage, AAffichage.CouleurFond, AAffichage.OcculterModificationLibelles,
      Interroger<IInstanciateurFrameAdminServeur>(AInstanciateurFrameBandeauServeurs),
      Interroger<IInstanciateurFrameAdminServeur>(AInstanciateurFrameBandeauPremiere),
      AAffichage.OptionsAdminConfigSuppl, AAffichage.MinHeight, AAffichage.MinWidth);
  // Shown last, so the window first appears with its pictures, colours and minimum size already
  // applied.
  FFenetre->Show();
}

void TPartieGraphiqueFenetres::LibererFenetrePrincipale() {
  // The window goes first, while the services and screen registrations it was built on still
  // exist; reversing the order would leave it to be destroyed without them.
  Liberer(FFenetre);
  // Cleared so that a later ConfigurerFenetrePrincipale finds no window instead of a freed one.
  FFenetre = nullptr;
  FFenetresEcrans.reset();
  // Each flag is reset after its test, so a second call does not withdraw a service that someone
  // else has registered in the meantime.
  if (FServicesFichesEnregistres) RetirerServicesFiches();
  FServicesFichesEnregistres = false;
  if (FDialoguesCertificatsEnregistres)
    TSingletonDictionnaireExtensions::SupprimerExtension(IDialoguesCertificats::IID);
  FDialoguesCertificatsEnregistres = false;
  if (FFabriqueTracesEnregistree) TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueAfficheurTrace::IID);
  FFabriqueTracesEnregistree = false;
  FGestionSkin = nullptr;
  // No flag is needed here, because CreerFenetrePrincipale installs its own picture provider in
  // every case.
  TSingletonDictionnaireExtensions::SupprimerExtension(IFournisseurImagesOngletsAS::IID);
}

Ref<IEditeurParametresEMails> TPartieGraphiqueFenetres::CreerEditeurParametresEmails(
    const Ref<ISessionsClientsHttp>& ASessions, const Ref<IInformationApplication>& AInformation,
    const Ref<IAttente>& AAttente) {
  return Ref<IEditeurParametresEMails>(
      Creer<TAncienEditeurParametresEmails>(true, ASessions, AInformation, AAttente).get());
}

Ref<IGestionMessagesEvenementsReseau> TPartieGraphiqueFenetres::CreerAfficheurMessagesEvenementsReseau(
    const Ref<IGestionTraitementDiffere>&, const Ref<ISessionsClientsHttp>&, const Ref<IAttente>&) {
  // The parameters are unnamed because the displayer is built without the services the caller
  // offers.
  return Ref<IGestionMessagesEvenementsReseau>(
      Creer<TAfficheurMessagesEvenementsReseau>(false, nullptr, nullptr, nullptr).get());
}

Ref<IClientSvcMajSecondaire> TPartieGraphiqueFenetres::CreerClientSvcMaj(
    const Ref<IInformationApplication>& AInformation, const Ref<IAttente>& AAttente,
    const Ref<IPersistanceParametresApplicatif>& AFichierVersionne, const Ref<ISessionsClientsHttp>& ASessions) {
  // The client is made in two layers: this low-level one takes the services and the default
  // parameters, and the secondary client returned below is given only this layer.
  const Ref<IClientBasNiveauSvcMaj> basNiveau(Creer<TClientBasNiveauSvcMajGraphique>(AInformation, AAttente,
                                                                                     AFichierVersionne, ASessions,
                                                                                     TypeParamClientSvcMaj::ParDefaut())
                                                  .get());
  return Ref<IClientSvcMajSecondaire>(Creer<TClientSvcMajGraphiqueSecondaire>(basNiveau).get());
}

Ref<IInterface> TPartieGraphiqueFenetres::CreerInstanciateurFrameBandeauClientControleur(
    const Ref<ISessionsClientsHttp>& ASessions, const Ref<IAttente>& AAttente) {
  // Both services are passed as plain IInterface references, unlike in
  // CreerInstanciateurFrameBandeauServeurOV, which hands over the typed ones.
  return Ref<IInterface>(
      Creer<TInstanciateurFrameBandeauClientControleurOV>(Ref<IInterface>(ASessions), Ref<IInterface>(AAttente))
          ->CommeIInterface());
}

Ref<IInterface> TPartieGraphiqueFenetres::CreerInstanciateurFrameBandeauServeurOV(
    const Ref<ISessionsClientsHttp>& ASessions, const Ref<IAttente>& AAttente) {
  return Ref<IInterface>(Creer<TInstanciateurFrameBandeauServeurOV>(ASessions, AAttente)->CommeIInterface());
}

// Returns two matching parts: the entity that stands for the list of remote servers, and the
// factory of its banner frame. The about-box callback captures the information service by value,
// so it holds its own reference and does not depend on the caller's variable still existing when
// the command is chosen.
TypePersonnalisationInstanciateurServeurs TPartieGraphiqueFenetres::CreerEntiteListeServeursADistance(
    const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
    const Ref<IGestionTraitementDiffere>& ATraitements, const Ref<IListeServeursAdministresADistance>& AListe,
    const Ref<IAttente>&, const Ref<IInformationApplication>& AInformationApplication, StringView ANom,
    StringView AIcone, StringView AIcone64, uint16_t APortDefaut) {
  TypePersonnalisationInstanciateurServeurs resultat;
  resultat.EntiteInstanciateurServeurs = CreerPossede<TEntiteAdministrableListeServeursADistance>(
      AVerrouillage, ATraitements, ANom, u"", AIcone, AIcone64, AListe, APortDefaut, u"", u"");
  // "A propos ..." shows the console's own about box.
  resultat.InstanciateurFrameBandeau =
      Ref<IInterface>(Creer<TInstanciateurFrameBandeauListeServeursADistance>(
                          [AInformationApplication] { AfficherAProposDe(AInformationApplication); }, u"")
                          ->CommeIInterface());
  return resultat;
}

Ref<IGestionRapportErreur> TPartieGraphiqueFenetres::CreerGestionRapportErreur(
    TApplicationKerbelVcl& AApplication, const Ref<IInformationApplication>& AInformation,
    const Ref<ISessionsClientsHttp>& ASessions) {
  // The application information is dereferenced below to describe the program in the report, so
  // without it the caller gets a null reference and must be ready for that.
  if (!AInformation) return nullptr;
  // Created before the report manager, whose constructor takes it by reference.
  const Ref<TGestionnaireInvocateursMultiples> invocateurs =
      Creer<TGestionnaireInvocateursMultiples>(true, geiPoursuivre);
  // The session service is narrowed to IInterface from its raw pointer, and the two class lists
  // are passed empty.
  const Ref<TGestionRapportErreurAppGraphique> gestion = Creer<TGestionRapportErreurAppGraphique>(
      AApplication, true, ApplicationRapportErreur(*AInformation), nullptr, nullptr,
      Ref<IInterface>(static_cast<IInterface*>(ASessions.get())), std::vector<const ClassInfo*>{},
      std::vector<const ClassInfo*>{}, *invocateurs);
  return Ref<IGestionRapportErreur>(gestion.get());
}

Ref<ISessionsClientsHttp> TPartieGraphiqueFenetres::CreerSessionsHttp(IInformationApplication& AInformation,
                                                                      IDossierSpecial& ADossiers) {
  // The function that opens the HTTP client settings is passed in, not called, so creating the
  // sessions opens no window by itself.
  return Ref<ISessionsClientsHttp>(
      Creer<TSessionsClientsHttpAppGraphique>(true, AInformation, ADossiers, false, OuvrirParametresConfigClientsHttp)
          .get());
}

}  // namespace orv
