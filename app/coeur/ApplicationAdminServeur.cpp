/*
 * Carries the console application through its life. Initialiser builds the services and registers
 * them as extensions, AvantBouclePrincipale checks for another instance and starts the server
 * registry, ApresBouclePrincipale stops what was running, and Finaliser removes the extensions,
 * users before what they use. The later phases fetch most services back from the extension
 * dictionary, so they depend on Initialiser having registered them. FADistance, set once in
 * Initialiser, decides whether the update client is created, started and stopped. Window work goes
 * to FPartieGraphique, which lets the same sequence run without windows.
 */
#include "app/coeur/ApplicationAdminServeur.h"

#include <algorithm>

#include "administration/entites/VerrouillageAdministrationAuthentification.h"
#include "administration/serveurs/ListeServeursAdministresADistance.h"
#include "app/coeur/Chaines_Coeur.h"
#include "app/coeur/ImplVerrouillageAdminAS.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/affichage/GestionMessageSimpleTexte.h"
#include "foundation/object/MetaInfo.h"
#include "foundation/text/LigneDeCommande.h"
#include "mail/ConvertisseurEMail.h"
#include "mail/GestionnaireMethodeEnvoiEMail.h"
#include "mail/ProtectionEnvoi.h"
#include "mail/smtp/MethodeSmtp.h"
#include "platform/rtl/Format.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "system/environnement/PersistanceParametresApplicatif.h"

namespace orv {

namespace {

// What the entities of the registry ask of the application: it ends the loop on their request.
// Holds the application uncounted: removed from the dictionary before the application goes.
class TServiceApplicationConsole : public TObjetInterfacable, public IApplicationConsoleAS {
  ORV_CLASSE(TServiceApplicationConsole, TObjetInterfacable, IApplicationConsoleAS)
public:
  explicit TServiceApplicationConsole(TApplicationKerbelVcl& AApplication)
      : TObjetInterfacable(true), FApplication(AApplication) {}
  bool FenetrePrincipaleMinimisee() override { return false; }
  void TerminerApplication() override { FApplication.Terminer(); }

private:
  TApplicationKerbelVcl& FApplication;
};

// The case-by-case guard of the e-mail sending asks through the simple-message service: only an
// explicit OK sends to outside addresses (without anybody to answer, nothing goes out).
bool ConfirmerEnvoi(const String& ATexte, const String& ATitre) {
  return AfficherMessageSimple(true, ATexte, ATitre, GM_Confirmation, BM_OK | BM_Annuler, nullptr, false, true, 0,
                               false) == mrOk;
}

// AjouterExtension is given an IInterface reference, so the typed reference is converted here. The
// cast is resolved at compile time and asks the object nothing.
template <Interface I>
Ref<IInterface> CommeInterface(const Ref<I>& AObjet) {
  return Ref<IInterface>(static_cast<IInterface*>(AObjet.get()));
}

}  // namespace

// All or nothing: the switch, the address and the port must all be there and not empty, otherwise
// the default value comes back and the caller goes by the stored list alone. An empty port never
// reaches StrToInt.
TypeInfosAdministrationADistance LireInfosAdministrationADistance() {
  TypeInfosAdministrationADistance infos;
  String adresse;
  String port;
  if (TLigneDeCommande::ParametrePresent(u"AdminDistance") &&
      TLigneDeCommande::ValeurParam(u"AdresseServeur", adresse) &&
      TLigneDeCommande::ValeurParam(u"PortServeur", port) && !adresse.empty() && !port.empty()) {
    const int32_t valeur = StrToInt(port);
    // A port outside the 16 bits would silently name another one.
    if (valeur < 0 || valeur > 65535) throw EConvertError(u"'" + port + u"' n'est pas une valeur entière correcte");
    infos.Active_MonoServeur = true;
    infos.AdresseServeur = adresse;
    // The range check makes this cast lossless. Without it 70000 would become 4464 and -1 would
    // become 65535. The fields are filled only after the check, so a refused port leaves by
    // exception with nothing half set.
    infos.PortServeur = static_cast<uint16_t>(valeur);
  }
  return infos;
}

// Names of the classes Initialiser requires to be instantiable. The list is built on the first
// call and lives until the program ends, so the returned reference stays valid, as do the views,
// which point at string literals. A name added here must also be declared at start-up, or
// Initialiser throws.
const std::vector<StringView>& ClassesSerialisablesConsole() {
  static const std::vector<StringView> kClasses = {u"TGestionDonneesAnnexesComposee",
                                                   u"TGestionDonneesAnnexesPreferencesLinguistiques",
                                                   u"TGestionDonneesAnnexesSession",
                                                   u"TResultatEnvoiMailServeur",
                                                   u"TResultatEnvoiCourrier",
                                                   u"TParametresDelegationWsFed",
                                                   u"TParametresDelegationSaml",
                                                   u"TParametresDelegationEduConnect",
                                                   u"TParametresDelegationCas",
                                                   u"EExceptionDeconnexionClient",
                                                   u"TDelegationCASAS",
                                                   u"TParametresASDelegationCAS",
                                                   u"TDelegationEduConnectAS",
                                                   u"TParametresASDelegationEduConnect",
                                                   u"TDelegationWsFedAS",
                                                   u"TParametresASDelegationWsFed",
                                                   u"TDelegationSamlAS",
                                                   u"TParametresASDelegationSaml",
                                                   u"TChiffreurAESSerialisable"};
  return kClasses;
}

// A name passes when its meta-information answers to IInstanciateur. The loop gathers the failures
// instead of stopping at the first, so a single exception names them all, separated by commas;
// with none missing, nothing is thrown.
void VerifierClassesInstanciables(const std::vector<StringView>& ANoms) {
  String manquantes;
  // Lives until the function returns or throws, so it covers all the lookups of the loop.
  TVerrouMetaInfo verrou;
  for (StringView nom : ANoms) {
    if (Interroger<IInstanciateur>(TSingletonMetaInfo::GetMetaInfoParNom(nom))) continue;
    if (!manquantes.empty()) manquantes += u", ";
    manquantes += nom;
  }
  if (!manquantes.empty()) throw Exception(Format(RS_ClassesNonDeclarees_S, {manquantes}));
}

// A null graphical part is replaced by TPartieSansFenetre, which is why the methods below call
// FPartieGraphique without testing it.
TApplicationAdminServeur::TApplicationAdminServeur(const Ref<IInformationApplication>& AInformationApplication,
                                                   const Ref<IContexteExecution>& AContexteExecution,
                                                   std::vector<uint16_t> APortInterdits,
                                                   std::unique_ptr<IPartieGraphiqueConsole> APartieGraphique,
                                                   TBoucleMessages* ABoucle)
    : TApplicationCommuneKerbel(AInformationApplication, AContexteExecution, false, ABoucle),
      FPortInterdits(std::move(APortInterdits)),
      FPartieGraphique(APartieGraphique ? std::move(APartieGraphique) : std::make_unique<TPartieSansFenetre>()) {}

TApplicationAdminServeur::~TApplicationAdminServeur() = default;

// Must be called before Initialiser, which hands the first folder to the server registry and the
// second to the instance management when it builds them.
void TApplicationAdminServeur::DefinirDossiersEssai(std::string ADossierTubes, String ADossierInstances) {
  FDossierTubes = std::move(ADossierTubes);
  FDossierInstances = std::move(ADossierInstances);
}

// The type of the receiving reference picks the overload, and so the interface looked up.
// AAutoriserNil goes to the dictionary unchanged; the callers in this class pass false for the
// services they cannot do without.
void TApplicationAdminServeur::GetExtension(Ref<IGestionInstancesApplication>& AExtension, bool AAutoriserNil) {
  AExtension = DictionnaireExtensions().Get<IGestionInstancesApplication>(AAutoriserNil);
}
void TApplicationAdminServeur::GetExtension(Ref<IGestionServeursAdministres>& AExtension, bool AAutoriserNil) {
  AExtension = DictionnaireExtensions().Get<IGestionServeursAdministres>(AAutoriserNil);
}
void TApplicationAdminServeur::GetExtension(Ref<IStockageParametresInternet>& AExtension, bool AAutoriserNil) {
  AExtension = DictionnaireExtensions().Get<IStockageParametresInternet>(AAutoriserNil);
}
void TApplicationAdminServeur::GetExtension(Ref<IVerrouillageAdministrationAuthentification>& AExtension,
                                            bool AAutoriserNil) {
  AExtension = DictionnaireExtensions().Get<IVerrouillageAdministrationAuthentification>(AAutoriserNil);
}

// The order follows the dependencies: a service is built once those it receives exist, and several
// are passed on directly to the next ones. Moving a block up can hand a null reference to a
// constructor.
void TApplicationAdminServeur::Initialiser() {
  // Installed before the base class initialises and removed in Finaliser after the base class has
  // finished, so the message service spans both.
  FPartieGraphique->InstallerServiceMessages();
  TApplicationCommuneKerbel::Initialiser();
  FPartieGraphique->InitialiserBaseGraphique(*this);
  FServiceApplication = CommeInterface(Ref<IApplicationConsoleAS>(Creer<TServiceApplicationConsole>(*this).get()));
  AjouterExtension(IApplicationConsoleAS::IID, FServiceApplication);

  // These four are not made in this method: the calls above must have left them in the dictionary.
  Ref<IAttente> attente;
  GetExtension(attente, false);
  Ref<IDossierSpecial> dossiers;
  GetExtension(dossiers, false);
  Ref<IInformationApplication> information;
  GetExtension(information, false);
  Ref<IListePersistanceParametresApplicatif> fichiers;
  GetExtension(fichiers, false);

  FPartieGraphique->InstallerStrategieEnvoiAssistance();

  // Kept in a field because the remote server list and the administration lock below share this
  // same object with the file list.
  FFichierApplication = Ref<IPersistanceParametresApplicatif>(
      TPersistanceParametresApplicatif::CreatePourApplication(*information, *dossiers, nullptr).get());
  FPartieGraphique->PreparerOptionsSkins();
  fichiers->Ajouter(FFichierApplication);
  const Ref<IPersistanceParametresApplicatif> fichierVersionne(
      TPersistanceParametresApplicatif::CreatePourNiveau(*information, *dossiers, NDS_AppliVersionnee, nullptr).get());
  fichiers->Ajouter(fichierVersionne);

  const Ref<IGestionTraitementDiffere> traitements(Creer<TGestionTraitementDiffere>(true).get());
  AjouterExtension(IGestionTraitementDiffere::IID, CommeInterface(traitements));

  const Ref<ISessionsClientsHttp> sessions = FPartieGraphique->CreerSessionsHttp(*information, *dossiers);
  AjouterExtension(ISessionsClientsHttp::IID, CommeInterface(sessions));

  const Ref<IEditeurParametresEMails> editeur =
      FPartieGraphique->CreerEditeurParametresEmails(sessions, information, attente);
  // Receives the file list after both settings files have been added to it.
  const Ref<IStockageParametresInternet> stockage(
      Creer<TStockageParametresInternet>(true, kGenreStrategieFichierParametres, kOptionStockageJamaisEnvoiSurServeur,
                                         information, dossiers, sessions, attente, fichiers, nullptr)
          .get());
  stockage->SetEditeurParametres(editeur);
  AjouterExtension(IStockageParametresInternet::IID, CommeInterface(stockage));

  const Ref<IListeServeursAdministresADistance> liste(
      Creer<TListeServeursAdministresADistance>(true, FFichierApplication, traitements, FPortInterdits).get());
  AjouterExtension(IListeServeursAdministresADistance::IID, CommeInterface(liste));

  FInfosADistance = LireInfosAdministrationADistance();
  // Two sources lead to remote mode: a server named on the command line or an active stored list.
  // Either one is enough to create the update client below.
  FADistance = FInfosADistance.Active_MonoServeur || liste->GetActive();

  FPartieGraphique->EnregistrerFichesAide(*this);

  Ref<IClientSvcMajSecondaire> clientSecondaire;
  // One object is registered under two interfaces, so a lookup by either finds the same client.
  // Outside remote mode neither is registered, which is why the later phases test FADistance
  // before asking for it.
  if (FADistance) {
    clientSecondaire = FPartieGraphique->CreerClientSvcMaj(information, attente, fichierVersionne, sessions);
    AjouterExtensions({IClientSvcMaj::IID, IClientSvcMajSecondaire::IID}, CommeInterface(clientSecondaire));
  }

  // Both structures are reset, then handed to the product's personalisation, then read: the
  // registry below takes its instantiator, its maximum number of servers and its menu texts from
  // them. PersonnaliserProduit must therefore run before the registry is built.
  FPersonnalisationAffichage.Init();
  FPersonnalisationInstanciationServeursAdministres = {};
  FDescription = DescriptionApplicationConsole(*information);
  PersonnaliserProduit(sessions, attente, liste->GetActive(), FDescription, FPersonnalisationAffichage,
                       FPersonnalisationInstanciationServeursAdministres);
  FPartieGraphique->DefinirJeuCouleurs(0, FPersonnalisationAffichage.JeuxCouleursAffichage);

  // The pipe base name comes from the product, kind, country and version, for instance
  // \\.\pipe\Kerbel\ORVALIS\ADMINSERVEUR\FR\2026.4.6 for version 2026.4.6.0, so consoles of
  // different versions do not share start signals. The registry is only built here;
  // AvantBouclePrincipale starts it.
  const Ref<IGestionServeursAdministres> gestionServeurs(
      Creer<TGestionServeursAdministres>(
          FPersonnalisationInstanciationServeursAdministres.Instanciateur, NomBaseTubesSignalement(*information),
          FPersonnalisationInstanciationServeursAdministres.NombreMaximumServeurs,
          FPersonnalisationAffichage.TitreMenuAjoutServeur, FPersonnalisationAffichage.MessageConfirmationAjoutServeur,
          FPersonnalisationAffichage.MessageConfirmationSuppressionServeurSansSWin,
          FPersonnalisationAffichage.MessageConfirmationSuppressionServeurAvecSWin, FInfosADistance, liste, traitements,
          information, attente, dossiers, FDescription, FDossierTubes)
          .get());
  AjouterExtension(IGestionServeursAdministres::IID, CommeInterface(gestionServeurs));

  // The mode is part of what identifies the instance, so the check in AvantBouclePrincipale is
  // made per mode. It follows the stored list alone: a console sent to one server by the command
  // line, with an inactive list, is LOCAL although FADistance is true.
  const Ref<IGestionInstancesApplication> instances(
      Creer<TGestionInstancesApplication>(true, *information, false, 4,
                                          liste->GetActive() ? StringView(u"DISTANT") : StringView(u"LOCAL"),
                                          FDossierInstances)
          .get());
  AjouterExtension(IGestionInstancesApplication::IID, CommeInterface(instances));

  const Ref<IVerrouillageAdministrationAuthentification> verrouillage(
      Creer<TVerrouillageAdminAS>(true, gestionServeurs, FFichierApplication).get());
  AjouterExtension(IVerrouillageAdministrationAuthentification::IID, CommeInterface(verrouillage));

  // The error report is optional: when the graphical part gives none, no extension is registered.
  if (const Ref<IGestionRapportErreur> rapport =
          FPartieGraphique->CreerGestionRapportErreur(*this, information, sessions))
    AjouterExtension(IGestionRapportErreur::IID, CommeInterface(rapport));

  // A class left undeclared stops the start here, before the main loop, instead of showing up
  // later when an object of that class has to be created.
  VerifierClassesInstanciables(ClassesSerialisablesConsole());
}

// Fetches the services it needs first, then goes from the instance check to the window, the
// registry and the e-mail sending. The window is created before the registry starts but configured
// after, once the first entity is known.
void TApplicationAdminServeur::AvantBouclePrincipale() {
  Ref<IAttente> attente;
  GetExtension(attente, false);
  Ref<IGestionInstancesApplication> instances;
  GetExtension(instances, false);
  Ref<IGestionServeursAdministres> gestionServeurs;
  GetExtension(gestionServeurs, false);
  const auto traitements = DictionnaireExtensions().Get<IGestionTraitementDiffere>(false);
  Ref<IInformationApplication> information;
  GetExtension(information, false);
  const auto liste = DictionnaireExtensions().Get<IListeServeursAdministresADistance>(false);
  const auto sessions = DictionnaireExtensions().Get<ISessionsClientsHttp>(false);
  Ref<IStockageParametresInternet> stockage;
  GetExtension(stockage, false);

  if (FADistance) DictionnaireExtensions().Get<IClientSvcMaj>(false)->Demarrer();

  // A second console of this mode wakes the first one and leaves without a word.
  String message;
  // Leaving here skips the window, the start of the registry and the e-mail methods. The
  // extensions registered by Initialiser stay until Finaliser.
  if (!instances->VerifierInstanceUnique(1, message, true)) {
    Terminer();
    return;
  }
  FPartieGraphique->DefinirTitreApplication(information->GetNomApplication());
  FPartieGraphique->CreerFenetrePrincipale();

  const Ref<IGestionMessagesEvenementsReseau> messages =
      FPartieGraphique->CreerAfficheurMessagesEvenementsReseau(traitements, sessions, attente);
  AjouterExtension(IGestionMessagesEvenementsReseau::IID, CommeInterface(messages));

  TypePersonnalisationInstanciateurServeurs premiere =
      InstancierPremiereEntite(sessions, attente, liste->GetActive(), FDescription);
  // Kept beyond this method's local value for the window's configuration below;
  // ApresBouclePrincipale releases it.
  FInstanciateurFrameBandeauPremiere = premiere.InstanciateurFrameBandeau;
  gestionServeurs->DemarrerGestionServeurs(std::move(premiere.EntiteInstanciateurServeurs));

  FPartieGraphique->ConfigurerFenetrePrincipale(
      FADistance, FPersonnalisationAffichage,
      FPersonnalisationInstanciationServeursAdministres.InstanciateurFrameBandeau, FInstanciateurFrameBandeauPremiere);

  // SMTP is the only sending method added here, and ConfirmerEnvoi is the question the
  // case-by-case protection asks. The storage receives the manager last, once it is complete.
  const Ref<IGestionnaireMethodeEnvoiEMail> methodes(
      Creer<TGestionnaireMethodeEnvoiEMail>(
          Ref<IInstanciateurConvertisseurEMail>(Creer<TInstanciateurConvertisseurStandard>(true).get()),
          Ref<IInstanciateurProtectionEnvoi>(
              Creer<TInstanciateurProtectionEnvoiCasParCas>(TDomainesInternes(), &ConfirmerEnvoi).get()))
          .get());
  methodes->AjouterConstructeur(
      Ref<IConstructeurMethodeEnvoiEMail>(Creer<TConstructeurMethodeSmtpAsync>(attente).get()));
  stockage->SetGestionnaireMethodeEnvoiEMail(methodes);
}

// This version makes no first entity: it ignores its arguments and returns an empty value, with
// which the registry then starts.
TypePersonnalisationInstanciateurServeurs TApplicationAdminServeur::InstancierPremiereEntite(
    const Ref<ISessionsClientsHttp>&, const Ref<IAttente>&, bool, const Ref<IRefJsonObject>&) {
  return {};
}

// Stops things while their extensions are still registered; Finaliser removes those afterwards.
// The window goes before the registry stops, and the base class comes last.
void TApplicationAdminServeur::ApresBouclePrincipale() {
  Ref<IGestionServeursAdministres> gestionServeurs;
  GetExtension(gestionServeurs, false);
  const auto traitements = DictionnaireExtensions().Get<IGestionTraitementDiffere>(false);
  Ref<IStockageParametresInternet> stockage;
  GetExtension(stockage, false);

  if (FADistance) DictionnaireExtensions().Get<IClientSvcMaj>(false)->Arreter();
  stockage->SetGestionnaireMethodeEnvoiEMail(nullptr);
  FPartieGraphique->LibererFenetrePrincipale();
  gestionServeurs->ArreterGestionServeurs();
  // The personalisation and the banner instantiator are released only once the window that was
  // configured with them is gone and the registry has stopped.
  FPersonnalisationAffichage = {};
  FPersonnalisationInstanciationServeursAdministres = {};
  FInstanciateurFrameBandeauPremiere = nullptr;
  // The registry and the remote list were built on this queue, so it ends after the registry has
  // stopped.
  traitements->Terminer();
  SupprimerExtension(IGestionMessagesEvenementsReseau::IID);
  TApplicationCommuneKerbel::ApresBouclePrincipale();
}

// Users leave before what they use: the lock before the registry, the registry before the remote
// list, the list before the deferred treatments, and the storage and update client before the HTTP
// sessions. Keep this order when adding an extension.
void TApplicationAdminServeur::Finaliser() {
  Retirer(IGestionRapportErreur::IID);
  Retirer(IVerrouillageAdministrationAuthentification::IID);
  Retirer(IGestionInstancesApplication::IID);
  Retirer(IPersistanceParametresApplicatif::IID);
  Retirer(IGestionServeursAdministres::IID);
  Retirer(IClientSvcMaj::IID);
  FPartieGraphique->RetirerFichesAide(*this);
  Retirer(IListeServeursAdministresADistance::IID);
  Retirer(IStockageParametresInternet::IID);
  Retirer(ISessionsClientsHttp::IID);
  Retirer(IGestionTraitementDiffere::IID);
  Retirer(IApplicationConsoleAS::IID);
  // The dictionary's reference is gone, and this drops the field's own. The object refers to the
  // application without counting it, so neither reference may outlast the application.
  FServiceApplication = nullptr;
  FFichierApplication = nullptr;
  FDescription = nullptr;
  FPartieGraphique->FinaliserBaseGraphique();
  TApplicationCommuneKerbel::Finaliser();
  FPartieGraphique->RetirerServiceMessages();
}

}  // namespace orv
