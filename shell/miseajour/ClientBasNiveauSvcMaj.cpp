/*
 * Connects a program to the update service over a named pipe and carries calls both ways.
 * Construction loads the settings, describes the program in FInfoMaj and builds the interlocutor;
 * Demarrer then asks for the connection and leaves an idle service to renew the request. A
 * connection yields the proxies, but calls to the service are allowed only once it has also
 * announced itself ready. Its own calls arrive at small companion objects, which pass them to the
 * client's Traiter methods. Arreter detaches these companions, and the destructor calls it.
 */
#include "shell/miseajour/ClientBasNiveauSvcMaj.h"

#include <array>
#include <filesystem>

#include "comm/interlocutor/Connecteurs.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/interlocutor/TimeoutInterlocuteur.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "foundation/serialisation/FormatSerialisation.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/text/LigneDeCommande.h"
#include "platform/loop/BouclePrincipale.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "platform/win/Systeme.h"
#include "shell/miseajour/Chaines_MiseAJour.h"
#include "system/environnement/InformationApplication.h"
#include "system/windows/Fichiers.h"
#include "system/windows/LancementADistance.h"
#include "system/windows/LigneDeCommandeWindows.h"

namespace orv {

namespace {

// Indexed by the product kind's ordinal.
constexpr std::array<StringView, 18> kCodesProduitsSvcMaj = {
    u"",         u"VARDEX",  u"TABRIX",  u"VAQ",     u"ORV",      u"TELMORA", u"PRUSKET",  u"VELSKAR", u"BRINDO",
    u"DALQUINE", u"FERMIXO", u"SOLVIRE", u"KOLMIDE", u"TRAVESKO", u"MIRELDA", u"GLENDRIX", u"FARNOLE", u"BELVISSE"};
// Indexed by the application kind's ordinal.
constexpr std::array<StringView, 17> kCodesGenresApplicationSvcMaj = {
    u"monoposte",   u"client",     u"serveur",         u"relais",
    u"net",         u"controleur", u"serviceweb",      u"adminserveur",
    u"adminrelais", u"adminnet",   u"admincontroleur", u"adminserviceweb",
    u"quelvor",     u"",           u"surveillant",     u"admindata",
    u"data"};
// Indexed by the platform's ordinal. The first entry leaves the product's code bare; with the
// second, a code X becomes X_win64.
constexpr std::array<StringView, 3> kSuffixesPlateformesSvcMaj = {u"", u"_win64", u"_osx64"};

template <size_t N>
String CodeDeTable(const std::array<StringView, N>& ATable, size_t AIndice) {
  // An ordinal past the table gives an empty string, and so does a negative one, which the
  // callers' cast to size_t turns into a huge index. A kind added to an enumeration without its
  // entry here thus yields an empty code, not an error.
  return AIndice < N ? String(ATable[AIndice]) : String();
}

// The folder of an executable's path: up to and including its last path delimiter.
String DossierExecutable(const String& AChemin) {
  // Only '/' counts as a delimiter: "/opt/app/prog" gives "/opt/app/", and a bare "prog" gives an
  // empty string.
  const size_t position = AChemin.find_last_of(u'/');
  return position == String::npos ? String() : AChemin.substr(0, position + 1);
}

// The process's command line: each argument quoted as a command line of the original platform
// quotes it, so that the service can start the program again with the same arguments.
String LigneDeCommandeProcessus() {
  // The executable's path takes the first place, so the loop adds the arguments from 1 to
  // ParamCount() inclusive, each after a space.
  String ligne = CiterArgumentWindows(CheminExecutable());
  const int32_t n = TLigneDeCommande::ParamCount();
  for (int32_t i = 1; i <= n; ++i) ligne += u' ' + CiterArgumentWindows(TLigneDeCommande::ParamStr(i));
  return ligne;
}

String DossierCourant() {
  // The error_code form of current_path does not throw: a current folder that cannot be read gives
  // an empty string and does not stop the client's construction.
  std::error_code erreur;
  const std::filesystem::path dossier = std::filesystem::current_path(erreur);
  return erreur ? String() : UTF8ToString(dossier.string());
}

}  // namespace

String CodeProduitSvcMaj(TypeProduitKerbel AProduit) {
  return CodeDeTable(kCodesProduitsSvcMaj, static_cast<size_t>(AProduit));
}

// The entry of index 13 is empty, so that kind gives the same result as an ordinal outside the
// table.
String CodeGenreApplicationSvcMaj(TypeGenreApplicationKerbel AGenre) {
  return CodeDeTable(kCodesGenresApplicationSvcMaj, static_cast<size_t>(AGenre));
}

String SuffixePlateformeSvcMaj(TypePlateforme APlateforme) {
  return CodeDeTable(kSuffixesPlateformesSvcMaj, static_cast<size_t>(APlateforme));
}

// ---- Construction and stop

TClientBasNiveauSvcMaj::TClientBasNiveauSvcMaj(
    const Ref<IInformationApplication>& AInformationApplication, const Ref<IAttente>& AAttente,
    const Ref<IPersistanceParametresApplicatif>& APersistance, const Ref<ISessionsClientsHttp>& ASessionsHttp,
    const TypeParamClientSvcMaj& AParamDefaut, const Ref<IGestionAttenteMaxInterlocuteur>& AAttenteAppels,
    const Ref<ISourceNomServiceNT>& ASourceNomServiceNT, TEnvironnementClientSvcMaj AEnvironnement)
    : TObjetInterfacable(true),
      FInformationApplication(AInformationApplication),
      FAttente(AAttente),
      FPersistance(APersistance),
      FSessionsHttp(ASessionsHttp),
      FSourceNomServiceNT(ASourceNomServiceNT),
      FEnvironnement(std::move(AEnvironnement)),
      FHorloge(FEnvironnement.Horloge ? FEnvironnement.Horloge : &LireTickCount) {
  ChargerParam(AParamDefaut);
  // Must be set before ConstruireInfoMaj, which copies it into FInfoMaj; most calls to the service
  // pass it to say which client is speaking.
  FIdProcessus = IdentifiantProcessusCourant();
  // Read again in TraiterArretPourMaj: a program started with this parameter does not ask to be
  // started again.
  FLanceEnModeMaj = TLigneDeCommande::ParametrePresent(u"maj");
  ConstruireInfoMaj();

  // The objects are built from the inside out: the factory goes to the pipe's connector, and the
  // connector to the interlocutor. Nothing connects yet; that waits for DemanderConnexion.
  const Ref<TFabriqueInvocateursInterlocuteurs> fabrique =
      Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientInvocateursSvcMaj, FAttente, AAttenteAppels);
  const Ref<IInterface> iFabrique(static_cast<IFabriqueInvocateursInterlocuteurs*>(fabrique.get()));
  const Ref<TConnecteurClientTubeNomme> connecteur = Creer<TConnecteurClientTubeNomme>(
      FAttente, kTubeServiceMiseAJour, iFabrique, kVersionProtocoleServiceMiseAJour, kAccesClientServiceMiseAJour,
      kModeClientServiceMiseAJour, FEnvironnement.DossierTubes);
  const Ref<TInterlocuteurServiceCommunication> interlocuteur = Creer<TInterlocuteurServiceCommunication>(
      kRolesInterlocuteurClientSvcMaj, Ref<IConnecteurServiceCommunication>(connecteur.get()), nullptr, false,
      std::nullopt, TFSSerialisationGeneriqueV1::Classe());
  FInterlocuteur = Ref<IInterlocuteur>(interlocuteur.get());

  // The companions are in place before any connection is requested, so the first one cannot be
  // missed. The two created next need the interlocutor's list of proxies, hence their place after
  // it.
  FAbonneInterlocuteur = Creer<TAbonneSvcMaj>(*this);
  FInterlocuteur->GetAbonnes()->Ajouter(Ref<IAbonneInterlocuteur>(FAbonneInterlocuteur.get()), false);
  FNotif = Creer<TNotifClientSvcMaj>(*FInterlocuteur->GetListeProxies(), *this);
  FServiceClient = Creer<TServiceClientSvcMaj>(*FInterlocuteur->GetListeProxies(), *this);

  FAbonneConfigHttp = Creer<TAbonneChangementConfigHttpClientSvcMaj>(*this);
  // The HTTP sessions are optional; Arreter makes the same test before it unsubscribes.
  if (FSessionsHttp) FSessionsHttp->AjouterAbonne(Ref<IAbonneChangementConfigClientsHttp>(FAbonneConfigHttp.get()));

  FInvocateurAbonnes = Interroger<IInvocateurMultiple>(
      TInvocateurMultiple::CreerPour(InfoServiceInvocable<IAbonneClientSvcMaj>(), geiPoursuivre, nullptr));
  // Comes after FInvocateurAbonnes, which Diffuseur() queries to give the notifier its way to the
  // subscribers.
  FNotificateur = std::make_unique<TNotificateurMajProgrammee>(Diffuseur(), FEnvironnement.Horloge);
}

TClientBasNiveauSvcMaj::~TClientBasNiveauSvcMaj() {
  try {
    Arreter();
  } catch (...) {
    // A destructor does not throw; what failed to stop is dropped with the object.
  }
}

// Each block tests its member first, and a second call finds nothing left to stop, so the
// destructor can follow an explicit stop. The client cannot be started again afterwards, as
// Demarrer returns when there is no interlocutor.
void TClientBasNiveauSvcMaj::Arreter() {
  if (FInterlocuteur) {
    // Moved to a local so that the member is already empty while the rest runs: a call to
    // DemanderConnexion or Demarrer in the meantime returns at once. The local keeps the object
    // alive until Fermer has returned.
    const Ref<IInterlocuteur> interlocuteur = std::move(FInterlocuteur);
    FPret = false;
    FServiceSvcMaj = nullptr;
    FServiceSvcMajMajeure = nullptr;
    // Unsubscribed and detached before Fermer, so that the closing does not come back into the
    // client as a disconnection. That is why the ready flag and the proxies are reset by hand
    // above.
    interlocuteur->GetAbonnes()->Retirer(Ref<IAbonneInterlocuteur>(FAbonneInterlocuteur.get()));
    FAbonneInterlocuteur->Detacher();
    FNotif->Detacher();
    FServiceClient->Detacher();
    interlocuteur->Fermer();
  }
  if (FServiceReconnexion) {
    // Made inactive and taken off the application's services before it loses its client.
    FServiceReconnexion->SetActif(false);
    TServicesApplication::Enlever(Ref<IServiceKerbel>(FServiceReconnexion.get()));
    FServiceReconnexion->Detacher();
    FServiceReconnexion = nullptr;
  }
  if (FNotificateur) {
    // Must precede the reset: Replanifier cancels the scheduled update through the notifier and
    // does nothing once there is none.
    SetMajProgrammeeActive(false);
    FNotificateur.reset();
  }
  if (FAbonneConfigHttp) {
    if (FSessionsHttp) FSessionsHttp->EnleverAbonne(Ref<IAbonneChangementConfigClientsHttp>(FAbonneConfigHttp.get()));
    FAbonneConfigHttp->Detacher();
    FAbonneConfigHttp = nullptr;
  }
}

void TClientBasNiveauSvcMaj::ChargerParam(const TypeParamClientSvcMaj& AParamDefaut) {
  FParam = AParamDefaut;
  const Ref<IDOMNode> racine(FPersistance->GetNodeRoot());
  // Saved settings win over the defaults. What follows runs only when none could be read, and its
  // result is saved, so a later start that reads it does not repeat the folder test.
  if (FParam.DeserialiserDepuisXml(racine)) return;
  // A local copy of a program on a network folder it cannot write to cannot be replaced there:
  // it must not update itself.
  if (TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant() &&
      !TFile::DroitReelDEcrireDansRepertoire(DossierExecutable(TSingletonLancementADistance::ExeOriginalDistant()))) {
    // Both are turned off, the automatic updates and the one at start-up; the other defaults stay.
    FParam.OptionsMaj.Exclure(osmMajAutomatique);
    FParam.MajDemarrage = false;
  }
  FParam.SerialiserDansXml(racine);
  FPersistance->EcrireFichier();
}

// Describes the program once, at construction. The options and the hour are not filled in here but
// by CalculerOptionsEffectives, at the latest when the service asks for the whole in
// TraiterGetInfoMaj.
void TClientBasNiveauSvcMaj::ConstruireInfoMaj() {
  IInformationApplication& information = *FInformationApplication;
  const String codeProduit = CodeProduitSvcMaj(information.GetProduit());
  FInfoMaj.IdProcessus = FIdProcessus;
  // The suffix comes from PlateformeMiseAJour(), while FMeilleurIDProduit below takes that of
  // PlateformeExecutable(); the two must not be merged, since they answer different questions.
  FInfoMaj.NomProduit = codeProduit + SuffixePlateformeSvcMaj(PlateformeMiseAJour());
  FInfoMaj.NomComposant = CodeGenreApplicationSvcMaj(information.GetGenre());
  FInfoMaj.PaysDistrib = CodePays(information.GetPaysDistribution());
  FInfoMaj.NomCommercial = information.LibelleVersion(4, kLibelleVersionNomApplication);
  // A program started from a network disk runs as a local copy, so the service is given the
  // original's path and command line. InstallerVersion derives the folder to be written from this
  // same path.
  if (TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant()) {
    FInfoMaj.NomExecutable = TSingletonLancementADistance::ExeOriginalDistant();
    FInfoMaj.LigneDeCommande = TSingletonLancementADistance::LigneDeCommandeOriginale();
  } else {
    FInfoMaj.NomExecutable = CheminExecutable();
    FInfoMaj.LigneDeCommande = LigneDeCommandeProcessus();
  }
  FInfoMaj.CheminDemarrage = DossierCourant();
  if (FSourceNomServiceNT && FSourceNomServiceNT->EstLanceEnTantQueService())
    FInfoMaj.NomServiceNT = FSourceNomServiceNT->GetNomServiceNT();
  FInfoMaj.Version = information.GetVersion().EnOctets();

  // Holds the product's identifier on each of the three platforms, for the search of an installed
  // version.
  FIDsProduit.clear();
  for (const TypePlateforme plateforme : {win32, win64, osx64})
    FIDsProduit.push_back(codeProduit + SuffixePlateformeSvcMaj(plateforme));
  FMeilleurIDProduit = codeProduit + SuffixePlateformeSvcMaj(PlateformeExecutable());
}

// ---- Settings, best version, scheduled updates

bool TClientBasNiveauSvcMaj::CalculerOptionsEffectives() {
  // Without osmMajAutomatique the service is given no option and the hour 0, whatever the settings
  // hold: a saved hour of 3 stays in FParam but goes out as 0.
  TypeOptionsSvcMaj options;
  int32_t heure = 0;
  if (FParam.OptionsMaj.Contient(osmMajAutomatique)) {
    options = FParam.OptionsMaj;
    heure = FParam.HeureMaj;
  }
  // Compared before the two assignments below, which would otherwise make the result false every
  // time.
  const bool change = options != FInfoMaj.OptionsMaj || heure != FInfoMaj.HeureMaj;
  FInfoMaj.OptionsMaj = options;
  FInfoMaj.HeureMaj = heure;
  return change;
}

// The settings are saved first, connected or not. The service and the schedule are touched only if
// the effective values change: with automatic updates off, moving the hour from 3 to 5 gives 0
// both times and ends here.
void TClientBasNiveauSvcMaj::SetParam(const TypeParamClientSvcMaj& AParam) {
  FParam = AParam;
  FParam.SerialiserDansXml(Ref<IDOMNode>(FPersistance->GetNodeRoot()));
  FPersistance->EcrireFichier();
  if (!CalculerOptionsEffectives()) return;
  // When the service is not ready nothing is lost: FInfoMaj already holds the new values and is
  // what TraiterGetInfoMaj returns on request.
  if (FPret && FServiceSvcMaj) FServiceSvcMaj->ChangerOptionsMaj(FIdProcessus, FInfoMaj.OptionsMaj, FInfoMaj.HeureMaj);
  Replanifier();
}

// A different version starts as not ready until the service confirms it; setting the same one
// again keeps the flag already obtained.
void TClientBasNiveauSvcMaj::SetMeilleureVersion(const TypeVersion& AVersion) {
  if (AVersion == FMeilleureVersion) return;
  FMeilleureVersion = AVersion;
  FMeilleureVersionPrete = false;
}

void TClientBasNiveauSvcMaj::SetMajProgrammeeActive(bool AActive) {
  FMajProgrammeeActive = AActive;
  Replanifier();
}

void TClientBasNiveauSvcMaj::Replanifier() {
  // Once stopped there is no notifier: nothing is scheduled any more.
  if (!FNotificateur) return;
  // The simulation option replaces only the readiness of the version. The scheduling must still be
  // active, and the settings must hold both automatic updates and a fixed hour; if one is missing,
  // the update planned earlier is cancelled.
  const bool prete = FMeilleureVersionPrete || OptionsCommunProduits().SimulerMajDisponible;
  if (FMajProgrammeeActive && prete && FParam.OptionsMaj.Contient(osmMajAutomatique) &&
      FParam.OptionsMaj.Contient(osmMajHeureFixe))
    FNotificateur->SetProchaineMaj(FInformationApplication->GetProduit(), FInformationApplication->GetGenre(),
                                   FMeilleureVersion, FParam.HeureMaj);
  else
    FNotificateur->AnnulerMaj();
}

// With 12.1 as best version, the announcement of 12.1 makes it ready, 12.2 replaces it only under
// osmDerniereVersion, and 12.0 changes nothing. The schedule is worked out again in all three
// cases.
void TClientBasNiveauSvcMaj::SurNouvelleVersionDisponible(const TypeVersion& AVersion) {
  if (AVersion == FMeilleureVersion) {
    FMeilleureVersionPrete = true;
  } else if (AVersion > FMeilleureVersion && FParam.OptionsMaj.Contient(osmDerniereVersion)) {
    FMeilleureVersion = AVersion;
    FMeilleureVersionPrete = true;
  }
  Replanifier();
}

// The progress figures sent by the service end here, unused.
void TClientBasNiveauSvcMaj::SurProgressionTelechargement(int32_t, int32_t) {}

// Agrees to every stop and clears the reason, so that the caller does not read an old one. The
// flag is true when the service asks and false when the request comes through
// ArretPossiblePourDemandeMaj.
bool TClientBasNiveauSvcMaj::ArretPossiblePourMaj(bool, String& ARaisonRefus) {
  ARaisonRefus.clear();
  return true;
}

bool TClientBasNiveauSvcMaj::MajProgrammee(TypeProduitKerbel& AProduit, TypeGenreApplicationKerbel& AGenreApp,
                                           TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                                           TypeNatureDelaiAvantMaj& ANatureDelai) {
  if (!FNotificateur) {
    // After a stop only the version is reset; the other output parameters keep what the caller had
    // in them.
    AVersion = TypeVersion();
    return false;
  }
  return FNotificateur->MajProgrammee(AProduit, AGenreApp, AVersion, ANbSecondesAvantMaj, ANatureDelai);
}

void TClientBasNiveauSvcMaj::AjouterAbonne(const Ref<IAbonneClientSvcMaj>& AAbonne) {
  FInvocateurAbonnes->Ajouter(Ref<IInterface>(AAbonne), false);
}

void TClientBasNiveauSvcMaj::EnleverAbonne(const Ref<IAbonneClientSvcMaj>& AAbonne) {
  FInvocateurAbonnes->Retirer(Ref<IInterface>(AAbonne));
}

Ref<IAbonneClientSvcMaj> TClientBasNiveauSvcMaj::Diffuseur() {
  return Interroger<IAbonneClientSvcMaj>(FInvocateurAbonnes->GetDiffuseur());
}

// ---- Calls to the service

void TClientBasNiveauSvcMaj::VerifierPret() {
  // Ready without a proxy (a readiness announced on a connection whose proxies failed) is not ready.
  if (!FPret || !FServiceSvcMaj) throw EAbort(LoadResString(RS_SvcMajConnexionNonEtablie));
}

// Readiness is tested first, so that a missing connection is not reported as an obsolete service.
// The reference is for immediate use: TraiterDeconnexion drops the proxy behind it.
IServiceSvcMajMajeure& TClientBasNiveauSvcMaj::ServiceMajeur() {
  VerifierPret();
  if (!FServiceSvcMajMajeure) throw EAbort(LoadResString(RS_SvcMajObsoletePourMajeures));
  return *FServiceSvcMajMajeure;
}

// The service answers in the byte form of a version. AVersion is written only after the call has
// returned, so it is unchanged if the call throws.
void TClientBasNiveauSvcMaj::ChercherDerniereVersionEx(bool AForcerInterrogation, TypeVersion& AVersion) {
  VerifierPret();
  TypeVersionV1 version;
  FServiceSvcMaj->ChercherDerniereVersionEx(FIdProcessus, AForcerInterrogation, version);
  AVersion = TypeVersion::DepuisOctets(version);
}

bool TClientBasNiveauSvcMaj::VersionDisponible(const TypeVersion& AVersion) {
  VerifierPret();
  const bool disponible = FServiceSvcMaj->VersionDisponible(FIdProcessus, AVersion.EnOctets());
  // An answer about the best version also updates its ready flag, in both directions: a version
  // announced earlier and no longer available stops being ready.
  if (AVersion == FMeilleureVersion) FMeilleureVersionPrete = disponible;
  return disponible;
}

void TClientBasNiveauSvcMaj::TelechargerVersion(const TypeVersion& AVersion) {
  VerifierPret();
  FServiceSvcMaj->TelechargerVersion(FIdProcessus, AVersion.EnOctets());
}

int32_t TClientBasNiveauSvcMaj::NombreAutresClientsDeMemeExecutable() {
  VerifierPret();
  return FServiceSvcMaj->NombreAutresClientsDeMemeExecutable(FIdProcessus);
}

void TClientBasNiveauSvcMaj::InstallerVersion(const TypeVersion& AVersion) {
  VerifierPret();
  const String dossier = DossierExecutable(FInfoMaj.NomExecutable);
  // The service is asked, because it is the one that will write there; a test made by this process
  // would tell its own rights. Without the right, the installation is not requested at all.
  if (!FServiceSvcMaj->DroitDEcrireDans(dossier))
    throw Exception(Format(LoadResString(RS_SvcMajEcritureDossierImpossible_S), {dossier}));
  FServiceSvcMaj->InstallerVersion(FIdProcessus, AVersion.EnOctets());
}

bool TClientBasNiveauSvcMaj::ServiceTelechargementAccessible() {
  VerifierPret();
  return FServiceSvcMaj->ServiceTelechargementAccessible();
}

bool TClientBasNiveauSvcMaj::DroitDEcrireDans(const String& ACheminUnc) {
  VerifierPret();
  return FServiceSvcMaj->DroitDEcrireDans(ACheminUnc);
}

String TClientBasNiveauSvcMaj::GetJournal(std::span<const String> ACategories, int32_t AIndiceJournal) {
  VerifierPret();
  return FServiceSvcMaj->GetJournal(ACategories, AIndiceJournal);
}

bool TClientBasNiveauSvcMaj::InstallerVersionAEchoue(const TypeVersion& AVersion, int32_t AIntervalle) {
  VerifierPret();
  return FServiceSvcMaj->InstallerVersionAEchoue(FIdProcessus, AVersion.EnOctets(), AIntervalle);
}

// Gives the service the identifiers of the three platforms plus the preferred one. The calls for
// major versions take TypeVersion as it is, with no conversion to bytes.
String TClientBasNiveauSvcMaj::LaVersionEstInstallee(const TypeVersion& AVersion) {
  IServiceSvcMajMajeure& service = ServiceMajeur();
  return service.LaVersionEstInstallee(FIDsProduit, FMeilleurIDProduit, FInfoMaj.NomComposant, FInfoMaj.PaysDistrib,
                                       AVersion);
}

String TClientBasNiveauSvcMaj::InstallerVersionMajeure(const TypeVersion& AVersion) {
  IServiceSvcMajMajeure& service = ServiceMajeur();
  // The name is worked out for the version to install, not copied from FInfoMaj, which describes
  // the running one.
  const String nomCommercial = FInformationApplication->LibelleVersionDe(AVersion, 4, kLibelleVersionNomApplication);
  return service.InstallerVersionMajeure(FIdProcessus, FMeilleurIDProduit, nomCommercial, AVersion);
}

bool TClientBasNiveauSvcMaj::ArretPossiblePourDemandeMaj(String& ARaisonRefus) {
  return ArretPossiblePourMaj(false, ARaisonRefus);
}

// ---- Connection

void TClientBasNiveauSvcMaj::DemanderConnexion() {
  if (!FInterlocuteur) return;
  // A connector that does not offer this interface leaves the request without effect.
  if (const Ref<IConnecteurServiceCommunication> connecteur =
          Interroger<IConnecteurServiceCommunication>(FInterlocuteur->GetConnecteur()))
    connecteur->Demarrer();
}

void TClientBasNiveauSvcMaj::Demarrer() {
  // A second start does nothing, so only one reconnection service is ever registered at a time.
  if (FServiceReconnexion || !FInterlocuteur) return;
  FServiceReconnexion = Creer<TServiceReconnexionServeurSvcMaj>(*this);
  TServicesApplication::Ajouter(Ref<IServiceKerbel>(FServiceReconnexion.get()), dsiIdle, psiIndifferent, true);
  // Comes after the registration, so that attempts go on even if the service has not answered
  // within the delay.
  AttendreConnexionServiceMaj();
}

void TClientBasNiveauSvcMaj::AttendreConnexionServiceMaj() {
  if (FPret || !FInterlocuteur) return;
  // Keeps the interlocutor alive should the client be stopped during the wait; the guard below
  // needs it for unsubscribing.
  const Ref<IInterlocuteur> interlocuteur = FInterlocuteur;
  const Ref<TConditionAttenteSvcMajPretAServir> condition = Creer<TConditionAttenteSvcMajPretAServir>(*this);
  const Ref<IInterface> abonne(Ref<IAbonneInterlocuteur>(condition.get()));
  // Subscribed before the connection is requested, so that a quick one is not missed.
  interlocuteur->GetAbonnes()->Ajouter(abonne, false);
  // Unsubscribes on every way out, exceptions included. It refers to the two locals declared above
  // it, which are destroyed after it.
  struct Desabonner {
    const Ref<IInterlocuteur>& Interlocuteur;
    const Ref<IInterface>& Abonne;
    ~Desabonner() { Interlocuteur->GetAbonnes()->Retirer(Abonne); }
  } desabonner{interlocuteur, abonne};
  DemanderConnexion();
  // The end of the wait does not prove a connection, as the deadline ends it too. Callers learn
  // the outcome from the ready flag or from the exception of VerifierPret.
  FAttente->Attendre(Ref<IConditionFinDAttente>(condition.get()), kDelaiAttentePretAServirMs);
}

// Obtains the proxies but does not make the client ready: that takes the service's own call,
// handled by TraiterPretAServir.
void TClientBasNiveauSvcMaj::TraiterConnexion(const Ref<IInterlocuteur>& AInterlocuteur) {
  try {
    AInterlocuteur->PreparerProxies(nullptr);
    TListeProxiesServicesInvocables& proxies = *AInterlocuteur->GetListeProxies();
    FServiceSvcMaj = Interroger<IServiceSvcMaj>(proxies.GetServiceDeGuid(IServiceSvcMaj::IID));
    Ref<IInterface> majeure;
    // The major updates' interface is optional, hence the Try form: without it the client still
    // works and only ServiceMajeur refuses.
    FServiceSvcMajMajeure = proxies.TryGetServiceDeGuid(IServiceSvcMajMajeure::IID, majeure)
                                ? Interroger<IServiceSvcMajMajeure>(majeure)
                                : nullptr;
  } catch (const std::exception&) {
    // A service whose declarations cannot be had is one the client cannot use: it holds no proxy
    // on this connection and counts as not ready.
    FServiceSvcMaj = nullptr;
    FServiceSvcMajMajeure = nullptr;
  }
}

// The flag goes with the proxies, so a new connection has to pass through both steps again before
// calls are allowed.
void TClientBasNiveauSvcMaj::TraiterDeconnexion() {
  FPret = false;
  FServiceSvcMaj = nullptr;
  FServiceSvcMajMajeure = nullptr;
}

void TClientBasNiveauSvcMaj::TraiterChangementConfigHttp() {
  if (FPret && FServiceSvcMaj) FServiceSvcMaj->ValiderParametresWinhttp();
}

// ---- The service's calls

void TClientBasNiveauSvcMaj::TraiterPretAServir() {
  // Without the service's proxy the client could not call it: it stays not ready.
  if (FServiceSvcMaj) FPret = true;
}

void TClientBasNiveauSvcMaj::TraiterNouvelleVersionDisponible(const TypeVersionV1& AVersion) {
  SurNouvelleVersionDisponible(TypeVersion::DepuisOctets(AVersion));
}

void TClientBasNiveauSvcMaj::TraiterProgressionTelechargement(int32_t ATelecharge, int32_t ATailleTotale) {
  SurProgressionTelechargement(ATelecharge, ATailleTotale);
}

TypeInfoMajSvcMaj TClientBasNiveauSvcMaj::TraiterGetInfoMaj() {
  // Worked out at the time of the request, because nothing has filled the options before it unless
  // SetParam was called. The result does not matter here, as the whole is returned anyway.
  CalculerOptionsEffectives();
  return FInfoMaj;
}

bool TClientBasNiveauSvcMaj::TraiterArretPossiblePourMaj(String& ARaisonRefus) {
  const bool possible = ArretPossiblePourMaj(true, ARaisonRefus);
  // A refusal also cancels the planned update, so that the subscribers are not led to expect one
  // that will not take place.
  if (!possible && FNotificateur) FNotificateur->AnnulerMaj();
  return possible;
}

void TClientBasNiveauSvcMaj::TraiterArretPourMaj(bool& ARelancer) {
  ARelancer = !FLanceEnModeMaj;
  // From here on VerifierPret refuses calls to the service, although the proxies are still held.
  FPret = false;
  FArretePourMaj = true;
  // The main loop may be missing, and the subscribers are told of the stop in either case.
  if (TBoucleMessages* boucle = BouclePrincipale()) boucle->Terminer();
  Diffuseur()->SurArretPourMaj();
}

// ---- The non-graphical client

TClientBasNiveauSvcMajNonGraphique::TClientBasNiveauSvcMajNonGraphique(
    const Ref<IInformationApplication>& AInformationApplication, const Ref<IAttente>& AAttente,
    const Ref<IPersistanceParametresApplicatif>& APersistance, const Ref<ISessionsClientsHttp>& ASessionsHttp,
    const TypeParamClientSvcMaj& AParamDefaut, const Ref<ISourceNomServiceNT>& ASourceNomServiceNT,
    TEnvironnementClientSvcMaj AEnvironnement)
    : TClientBasNiveauSvcMaj(AInformationApplication, AAttente, APersistance, ASessionsHttp, AParamDefaut,
                             Ref<IGestionAttenteMaxInterlocuteur>(Creer<TTimeoutInterlocuteur>().get()),
                             ASourceNomServiceNT, std::move(AEnvironnement)) {}

// ---- Companions

void TAbonneSvcMaj::SurConnexion(const Ref<IInterlocuteur>& AInterlocuteur) {
  if (FClient) FClient->TraiterConnexion(AInterlocuteur);
}

void TAbonneSvcMaj::SurDeconnexion(const Ref<IInterlocuteur>&) {
  if (FClient) FClient->TraiterDeconnexion();
}

bool TConditionAttenteSvcMajPretAServir::EstAtteinte(bool AArretApplication, bool) {
  // The result is latched: once reached it stays so, even if the connection drops before the next
  // test. The application's stop and the deadline count as reached too, to end the wait.
  if (AArretApplication || FClient.EstConnecte() || FClient.Maintenant() > FEcheance) FAtteinte = true;
  return FAtteinte;
}

void TNotifClientSvcMaj::DeclarerProxies() {
  RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, DescriptionClienteSvcMaj<INotifClientSvcMaj>(),
                                                       kTypeClientProxiesClientSvcMaj,
                                                       kAsynchroneProxyNotifClientSvcMaj));
}

void TNotifClientSvcMaj::PretAServir() {
  // Without a client a notification is dropped silently, since nobody awaits an answer.
  if (FClient) FClient->TraiterPretAServir();
}

void TNotifClientSvcMaj::NouvelleVersionDisponible(const TypeVersionV1& AVersion) {
  if (FClient) FClient->TraiterNouvelleVersionDisponible(AVersion);
}

void TNotifClientSvcMaj::ProgressionTelechargement(int32_t ATelecharge, int32_t ATailleTotale) {
  if (FClient) FClient->TraiterProgressionTelechargement(ATelecharge, ATailleTotale);
}

void TServiceClientSvcMaj::DeclarerProxies() {
  RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, DescriptionClienteSvcMaj<IServiceClientSvcMaj>(),
                                                       kTypeClientProxiesClientSvcMaj,
                                                       kAsynchroneProxyServiceClientSvcMaj));
}

TypeInfoMajSvcMaj TServiceClientSvcMaj::GetInfoMaj() {
  // Here the service expects a value, so a call with no client left ends in an exception, not in
  // an invented answer. The two methods below follow the same rule.
  if (!FClient) throw EAbort(LoadResString(RS_SvcMajConnexionNonEtablie));
  return FClient->TraiterGetInfoMaj();
}

bool TServiceClientSvcMaj::ArretPossiblePourMaj(String& ARaisonRefus) {
  if (!FClient) throw EAbort(LoadResString(RS_SvcMajConnexionNonEtablie));
  return FClient->TraiterArretPossiblePourMaj(ARaisonRefus);
}

void TServiceClientSvcMaj::ArretPourMaj(bool& ARelancer) {
  if (!FClient) throw EAbort(LoadResString(RS_SvcMajConnexionNonEtablie));
  FClient->TraiterArretPourMaj(ARelancer);
}

bool TServiceReconnexionServeurSvcMaj::Executer() {
  if (!FClient) return true;
  const uint64_t maintenant = FClient->Maintenant();
  if (maintenant >= FEcheance) {
    // Counted from now, not from the missed deadline, so late idle passes do not pile up attempts:
    // due at 1000 and run at 1400 with an interval of 500, the next is at 1900. It is moved before
    // the request, so a failed one also waits its turn.
    FEcheance = maintenant + static_cast<uint64_t>(kIntervalleReconnexionSvcMajMs);
    if (const Ref<IInterlocuteur>& interlocuteur = FClient->Interlocuteur(); interlocuteur && interlocuteur->EstActif())
      FClient->DemanderConnexion();
  }
  return true;
}

// The time is on the same clock as Maintenant(), which Executer compares it with; with no client
// there is no deadline at all.
std::optional<uint64_t> TServiceReconnexionServeurSvcMaj::ProchaineEcheanceMs() {
  if (!FClient) return std::nullopt;
  return FEcheance;
}

void TAbonneChangementConfigHttpClientSvcMaj::SurChangementConfig() {
  if (FClient) FClient->TraiterChangementConfigHttp();
}

}  // namespace orv
