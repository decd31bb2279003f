/*
 * Runs one configuration request in a process of its own, from its text to the exit code.
 * Initialiser decodes the text into FParam, fills FMachine, has the request checked, then builds
 * the HTTP sessions and the update client if the request asks for them. AvantBouclePrincipale
 * either does the work at once without windows or opens the configuration window and leaves the
 * rest to the message loop. The outcome gathers in FSucces, which ApresBouclePrincipale turns into
 * the exit code. Finaliser then gives back what Initialiser registered.
 */
#include "app/fenetres/ApplicationConfigAdminWindows.h"

#include "app/coeur/PartieGraphiqueConsole.h"
#include "foundation/affichage/GestionMessageSimpleTexte.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ProcessusSysteme.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/Chaines_ConfigAdminWindows.h"
#include "screens/parametres/FicheConfigAdminWindowsSkinnee.h"
#include "screens/parametres/ImplClientBasNiveauSvcMajGraphique.h"
#include "screens/parametres/ImplClientSvcMajGraphique.h"
#include "screens/parametres/SessionsClientsHttpAppGraphique.h"
#include "system/windows/OutilsSysteme.h"
#include "ui/messages/GestionMessageSimpleSkin.h"

namespace orv {

namespace {

// The single failure code: a failed service action and an error at start or while running end with
// it.
constexpr int32_t kSortieEchec = 1;

}  // namespace

TApplicationConfigAdminWindows::TApplicationConfigAdminWindows(
    const Ref<IInformationApplication>& AInformationApplication, String AParam, TypeOptions AOptions,
    TBoucleMessages* ABoucle)
    : TApplicationKerbelVcl(AInformationApplication, nullptr, false, ABoucle),
      FParamStr(std::move(AParam)),
      FOptions(std::move(AOptions)) {}

TApplicationConfigAdminWindows::~TApplicationConfigAdminWindows() = default;

// The manager given in the options wins. Otherwise the system's one is opened at the first call
// and kept in FServicesSysteme, which owns it. A failed opening returns nil and keeps nothing, so
// the next call tries again.
IGestionnaireServices* TApplicationConfigAdminWindows::Gestionnaire() {
  if (FOptions.Services != nullptr) return FOptions.Services;
  if (!FServicesSysteme) {
    int erreur = 0;
    FServicesSysteme = OuvrirGestionnaireServicesSystemd(erreur);
  }
  return FServicesSysteme.get();
}

void TApplicationConfigAdminWindows::Initialiser() {
  TApplicationKerbelVcl::Initialiser();
  // A message display that is already registered stays in use. FPileMessages is then left empty,
  // which tells Finaliser that there is no stack of this role to remove.
  if (!TSingletonDictionnaireExtensions::Connait(IAfficheurInformation::IID)) {
    if (FOptions.AvecFenetres) {
      FPileMessages = InstallerGestionMessageSimpleSkin();
    } else {
      FPileMessages = Ref<IPileGestionMessageSimple>(
          Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(Creer<TGestionMessageSimpleTexte>().get()))
              .get());
      EnregistrerPileGestionMessageSimple(FPileMessages);
    }
  }
  // Without a request text, the screen shows the HTTP server and the services, under the file name
  // of the running program.
  if (FParamStr.empty()) {
    FParam = {};
    FParam.Affichages = TypeAffichagesConfigAdminWindows{cawServeurHttp, cawServices};
    FParam.Titre = NomDuChemin(UTF8ToString(CheminExecutableProcessusCourant()));
  } else {
    FParam = ParamConfigAdminWindowsDepuisTexte(FParamStr);
  }
  // Both values can be imposed by the options. FMachine.Services may still be nil here:
  // AvantBouclePrincipale fills it before the window gets it.
  FMachine.Administrateur = FOptions.Administrateur ? *FOptions.Administrateur : UtilisateurEstAdministrateur();
  FMachine.Services = FOptions.Services;
  // The request comes from an unprivileged process: checked before anything is done with it.
  if (IGestionnaireServices* gestionnaire = Gestionnaire())
    VerifierRequeteConfigAdminWindows(
        FParam, FOptions.Limites ? *FOptions.Limites : TypeLimitesConfigAdminWindows::DuSysteme(), *gestionnaire);
  else if (FParam.ServiceWindows.Action != GASW_Aucune)
    throw Exception(Format(LoadResString(RS_OperationServiceImpossible_S), {FParam.ServiceWindows.Identifiant}));
  // Built before the update client, which receives FSessions, nil when no HTTP change is asked.
  if (FParam.ChangerConfigHttpSysteme) {
    Ref<IInformationApplication> information;
    GetExtension(information, false);
    Ref<IDossierSpecial> dossiers;
    GetExtension(dossiers, false);
    FSessions = Ref<ISessionsClientsHttp>(
        Creer<TSessionsClientsHttpAppGraphique>(true, *information, *dossiers, false, OuvrirParametresConfigClientsHttp)
            .get());
  }
  // The wait service is optional: TryGet may leave attente empty, and the client is created all
  // the same.
  if (FParam.SignalementSvcMiseAJour) {
    Ref<IInformationApplication> information;
    GetExtension(information, false);
    Ref<IAttente> attente;
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(attente);
    const Ref<IPersistanceParametresApplicatif> persistance(
        TPersistanceParametresApplicatif::CreatePourVersion(*information, FOptions.FichierParametresMaj, nullptr)
            .get());
    // Without windows, the clients that ask nothing and show nothing.
    Ref<IClientBasNiveauSvcMaj> basNiveau;
    Ref<TClientSvcMaj> client;
    if (FOptions.AvecFenetres) {
      basNiveau = Ref<IClientBasNiveauSvcMaj>(
          Creer<TClientBasNiveauSvcMajGraphique>(information, attente, persistance, FSessions,
                                                 TypeParamClientSvcMaj::ParDefaut(), nullptr, FOptions.EnvironnementMaj)
              .get());
      client = Ref<TClientSvcMaj>(Creer<TClientSvcMajGraphique>(basNiveau).get());
    } else {
      basNiveau =
          Ref<IClientBasNiveauSvcMaj>(Creer<TClientBasNiveauSvcMajNonGraphique>(
                                          information, attente, persistance, FSessions,
                                          TypeParamClientSvcMaj::ParDefaut(), nullptr, FOptions.EnvironnementMaj)
                                          .get());
      client = Ref<TClientSvcMaj>(Creer<TClientSvcMajNonGraphique>(basNiveau).get());
    }
    // The same client is kept twice: here to start and stop it, and in the extension dictionary,
    // where other code finds it by its interface.
    FClientSvcMaj = Ref<IClientSvcMaj>(client.get());
    AjouterExtension(IClientSvcMaj::IID, Ref<IInterface>(client->CommeIInterface()));
  }
}

void TApplicationConfigAdminWindows::AvantBouclePrincipale() {
  Ref<IAttente> attente;
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(attente);
  // Started before the work, so that the client is already running during a service action, with
  // or without windows.
  if (FClientSvcMaj) FClientSvcMaj->Demarrer();
  if (!FOptions.AvecFenetres) {
    ExecuterSansFenetre();
    Terminer();
    return;
  }
  // The window borrows this pointer; FServicesSysteme keeps a system manager alive behind it. It
  // can still be nil, but Initialiser has then refused a request that holds a service action.
  if (FMachine.Services == nullptr) FMachine.Services = Gestionnaire();
  FFicheConfig = &Creer<TFicheConfigAdminWindows>(ComposantApplication(), FMachine, FOptions.DossierCanal);
  FFicheConfig->OnTerminer = [this] { Terminer(); };
  // On false the window is never shown: the waiting messages are handled, the result of the
  // service action is taken and the application is asked to end.
  if (!FFicheConfig->Initialiser(FParam, FSessions, attente)) {
    if (TApplication* application = Application()) application->ProcessMessages();
    FSucces = FFicheConfig->Frame().ResultatActionService();
    Terminer();
    return;
  }
  if (TApplication* application = Application()) application->SetMainForm(FFicheConfig);
  FFicheConfig->Show();
}

// Works in a fixed order: refuse a request that has a screen to show, require administrator
// rights, prepare the configuration folder, copy the HTTP settings, and run the service action
// last.
void TApplicationConfigAdminWindows::ExecuterSansFenetre() {
  if (!FParam.Affichages.EstVide()) throw Exception(LoadResString(RS_AucunEcranDisponible));
  if (!FMachine.Administrateur) {
    if (FParam.ServiceWindows.Action != GASW_Aucune) FSucces = false;
    SignalerMessageImmediat(LoadResString(RS_AdministrateurPourModifier), GM_Erreur);
    return;
  }
  if (!FParam.DossierConfig.empty()) PreparerDossierConfig(FParam.DossierConfig);
  if (FParam.ChangerConfigHttpSysteme && FSessions) FSessions->CopierConfigKerbelVersConfigSysteme();
  if (FParam.ServiceWindows.Action != GASW_Aucune) {
    Ref<IAttente> attente;
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(attente);
    // Gestionnaire cannot be nil at this point: Initialiser throws when an action is asked and no
    // manager opens, and an opened one is kept.
    FSucces = ExecuterActionServiceWindows(*Gestionnaire(), FParam, attente, &SignalerMessageImmediat);
  }
}

void TApplicationConfigAdminWindows::ApresBouclePrincipale() {
  // The client stops before the window is freed and before the exit code is set.
  if (FClientSvcMaj) FClientSvcMaj->Arreter();
  if (FFicheConfig != nullptr) {
    // The window's result is read only while no failure is recorded, so it cannot turn an earlier
    // failure into a success.
    if (FSucces) FSucces = FFicheConfig->Frame().ResultatActionService();
    // The main form is cleared before the window is freed; otherwise the application would keep a
    // pointer to a destroyed form.
    if (TApplication* application = Application())
      if (application->MainForm() == FFicheConfig) application->SetMainForm(nullptr);
    Liberer(FFicheConfig);
    FFicheConfig = nullptr;
  }
  if (!FSucces) SetCodeSortie(kSortieEchec);
  TApplicationKerbelVcl::ApresBouclePrincipale();
}

void TApplicationConfigAdminWindows::Finaliser() {
  if (FClientSvcMaj) {
    // The extension is withdrawn before the reference is dropped, so that nobody can look up a
    // client that is going away. The sessions follow, since the client received them.
    SupprimerExtension(IClientSvcMaj::IID);
    FClientSvcMaj = nullptr;
  }
  FSessions = nullptr;
  if (FPileMessages) {
    RetirerPileGestionMessageSimple();
    FPileMessages = nullptr;
  }
  TApplicationKerbelVcl::Finaliser();
}

// A start that fails does not go through FSucces: the code is set here, after the base class has
// dealt with the error.
void TApplicationConfigAdminWindows::ErreurInitialisation(StringView AClasse, StringView AMessage) {
  TApplicationKerbelVcl::ErreurInitialisation(AClasse, AMessage);
  SetCodeSortie(kSortieEchec);
}

// Same rule for an error raised while the role runs: the base class first, then the failure code.
void TApplicationConfigAdminWindows::ErreurExecution(StringView AClasse, StringView AMessage) {
  TApplicationKerbelVcl::ErreurExecution(AClasse, AMessage);
  SetCodeSortie(kSortieEchec);
}

}  // namespace orv
