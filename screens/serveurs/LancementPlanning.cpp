/*
 * Decides whether a planning may start on this workstation, and has its Windows service installed,
 * started, stopped or removed. The launch check compares the recorded host and listening address
 * with a TypePosteLocal given by the caller, then clears what the user agrees to drop. The service
 * functions hand their requests to one shared configuration object and get no result back, so an
 * outcome is learned by reading the service state again. Order matters: parameters are written
 * before the service is created, and credentials are erased only once it is gone. Executer chains
 * the state reading, the installation, the start and the switch of the console.
 */
#include "screens/serveurs/LancementPlanning.h"

#include <algorithm>

#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "administration/serveurs/StockageInfosAdministrationADistance.h"
#include "comm/channels/IdentiteMachine.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_ServeursDonnees.h"
#include "system/environnement/ContexteExecution.h"
#include "system/environnement/DossiersApplication.h"
#include "system/environnement/InformationApplication.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/windows/ServicesNT.h"
#include "users/schema/ServiceServeurDonnees.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

namespace {

// In milliseconds, so 10000 gives the ten seconds; the in-use notice and both questions share it.
constexpr int32_t kDelaiQuestionsLancement = 10000;

String Joindre(const std::vector<String>& ATextes) {
  String texte;
  for (const String& element : ATextes) {
    if (!texte.empty()) texte += u", ";
    texte += element;
  }
  return texte;
}

// Exact text comparison: the same address spelled in two ways counts as two addresses.
bool EstAdresseDuPoste(const TypePosteLocal& APoste, const String& AAdresse) {
  return std::find(APoste.Adresses.begin(), APoste.Adresses.end(), AAdresse) != APoste.Adresses.end();
}

// The controller's data-servers service of the loaded base; nil without one.
Ref<IServiceServeurDonnees> ServiceServeurDonneesDe(IGestionBaseUtilisateurs& AGestionBase) {
  TBaseXiUTI* base = AGestionBase.GetBaseXiUTI();
  Ref<IInterface> service;
  if (base == nullptr || !base->TryGetServiceDeGuid(IServiceServeurDonnees::IID, service)) return nullptr;
  return Interroger<IServiceServeurDonnees>(service);
}

// Yes or No, closing by itself after ten seconds.
bool ConfirmerAvecDelai(const String& ATexte) {
  // Only an explicit Yes is consent; every other result of the message is taken as a refusal.
  return AfficherMessageAvecDelai(ATexte, u"", kDelaiQuestionsLancement, GM_Confirmation, BM_Oui | BM_Non, true,
                                  EM_ParDefaut, false) == mrYes;
}

String QuestionAutrePoste(const String& ATexte) {
  return LoadResString(RS_AssocieAUnAutrePoste) + u"\r\n" + ATexte + u"\r\n" +
         LoadResString(RS_ConfirmezLancementPlanning);
}

// Stays null when the dictionary holds no such extension, which is why the callers test the result
// before using it.
Ref<IConfigurationServicesWindows> ConfigurationServices() {
  Ref<IConfigurationServicesWindows> configuration;
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(configuration);
  return configuration;
}

// Builds the parameters from the planning's own fields, so it works before the service exists;
// IdentifiantServicePlanning asks the Instanciateur by GUID instead.
Ref<IParametresServicesNT> ParametresService(const TypePlanningALancer& APlanning) {
  return Ref<IParametresServicesNT>(CreerParametresServiceNTServeurOV(APlanning.InformationApplication, nullptr,
                                                                      APlanning.GestionBase, APlanning.GUID,
                                                                      APlanning.CheminExecutableServeur, APlanning.Nom)
                                        .get());
}

// The secrets of the service connection section, as its writer names them.
constexpr StringView kLoginConnexionService = u"LOGIN";
constexpr StringView kMotDePasseConnexionService = u"EMPREINTENUMERIQUE";

Ref<IPersistanceParametresApplicatif> OuvrirParametresServeur(IInformationApplication& AInformation,
                                                              StringView AFichier) {
  return Ref<IPersistanceParametresApplicatif>(
      TPersistanceParametresApplicatif::CreatePourVersion(AInformation, AFichier, nullptr).get());
}

}  // namespace

// Without a console the information falls back to the PKB_OV product, FRANCE and environment 0;
// the application kind is GAI_ServeurDonnees in both cases.
Ref<IInformationApplication> InformationApplicationServeurDonnees(const Ref<IInformationApplication>& AConsole) {
  return Ref<IInformationApplication>(Creer<TInformationApplicationCommuneKerbel>(
                                          true, AConsole ? AConsole->GetProduit() : PKB_OV, GAI_ServeurDonnees, true,
                                          AConsole ? AConsole->GetPaysDistribution() : TypePaysDistribution::FRANCE,
                                          AConsole ? AConsole->GetEnvironnement() : uint8_t{0})
                                          .get());
}

String FichierParametresServeurPlanning(const Ref<IInformationApplication>& AInformationApplication,
                                        StringView ACheminExecutableServeur, StringView AGUID) {
  // The GUID comes from the controller's base: it names one folder (the folders refuse any other
  // name), never the servers' folder itself.
  if (AGUID.empty()) throw EArgumentException(Format(RS_NomDossierIncorrect_S, {AGUID}));
  // The GUID is the context's name, and the same context object serves both to build the special
  // folders and to ask for its folder.
  const Ref<IContexteExecution> contexte(Creer<TContexteExecution>(true, kGenreContexteServeur, AGUID).get());
  const Ref<TDossierSpecial> dossiers = Creer<TDossierSpecial>(true, AInformationApplication, contexte, nullptr);
  const String dossier = dossiers->GetDossierContexte(contexte);
  CreerDossierApplication(dossier);
  // Only the program's base name is kept: a server program named "Serveur.exe" gives
  // "Serveur.xcfg". Nothing is inserted between the two parts, so the folder must already end with
  // its separator.
  return dossier + CheminSansExtension(NomDuChemin(ACheminExecutableServeur)) + u".xcfg";
}

void EcrireParametresServeurPlanning(const Ref<IInformationApplication>& AInformationApplication,
                                     const Ref<IParametresConnexionServiceNTClient>& AParametresConnexion,
                                     IGestionBaseUtilisateurs& AGestionBase, StringView ACheminExecutableServeur,
                                     StringView AGUID, StringView ANom, StringView ANomPublie) {
  const Ref<IPersistanceParametresApplicatif> fichier = OuvrirParametresServeur(
      *AInformationApplication,
      FichierParametresServeurPlanning(AInformationApplication, ACheminExecutableServeur, AGUID));
  // Done before the branch below, so the administration section is in the file whether or not a
  // login follows.
  TStockageInfosAdministrationADistance::Ecrire(fichier, ANom, ANomPublie, false, u"", 0, {});
  TBaseXiUTI* base = AGestionBase.GetBaseXiUTI();
  // The user is asked for only when the base has a session; a missing base or session leaves qui
  // null and leads to the file without a login.
  TQui* qui = base != nullptr && base->GetSession() ? base->GetQui() : nullptr;
  if (!AParametresConnexion || qui == nullptr) {
    // This branch has to write the file itself, since EcrireParametres, which receives the file in
    // the other case, is not called.
    fichier->EcrireFichier();
    return;
  }
  AParametresConnexion->EcrireParametres(fichier, qui->GetLogin(), qui->GetMotDePasse(),
                                         AParametresConnexion->GetMethodeLogin());
}

void EffacerIdentifiantsServeurPlanning(const Ref<IInformationApplication>& AInformationApplication,
                                        StringView ACheminExecutableServeur, StringView AGUID) {
  const String chemin = FichierParametresServeurPlanning(AInformationApplication, ACheminExecutableServeur, AGUID);
  // Leaves early so that no parameter file is created merely to have its secrets removed. The
  // folder, however, has already been created by the path computation above.
  if (!FichierExiste(chemin)) return;
  const Ref<IPersistanceParametresApplicatif> fichier = OuvrirParametresServeur(*AInformationApplication, chemin);
  const Ref<IDOMElement> racine = fichier->GetNodeRoot();
  const Ref<IDOMNode> section = racine ? racine->selectNode(kSectionParametresServiceNT) : nullptr;
  if (!section) return;
  bool retire = false;
  // Each name is searched again after a removal until none is left, so a section holding the same
  // secret twice loses both copies. Stopping at the first match would leave a usable credential
  // behind.
  for (const StringView nom : {kLoginConnexionService, kMotDePasseConnexionService})
    while (const Ref<IDOMNode> secret = section->selectNode(nom)) {
      section->removeChild(secret);
      retire = true;
    }
  // The file is rewritten only when a node was really removed; otherwise it stays untouched on
  // disk.
  if (retire) fichier->EcrireFichier();
}

TypePosteLocal PosteLocalDuSysteme() {
  TypePosteLocal poste;
  poste.NomDns = NomCompletMachine();
  AdressesMachine(poste.Adresses);
  return poste;
}

// Every refusal returns at once, so a No to the first question clears nothing, while a No to the
// second leaves the first clearing in place.
bool ConfirmerLancementSurCePoste(IGestionBaseUtilisateurs& AGestionBase, uint32_t ANumero,
                                  const TypePosteLocal& APoste) {
  TBaseXiUTI* base = AGestionBase.GetBaseXiUTI();
  TypeServeurDonnees planning;
  // A missing base or an unreadable record refuses the launch without any message.
  if (base == nullptr || !base->GetTable<TXiServeurDonnees>()->LireServeurDonnees(ANumero, planning)) return false;
  // Any state other than stopped counts as in use, transitional ones included.
  if (planning.Etat != ES_Arrete) {
    AfficherMessageAvecDelai(LoadResString(RS_PublicationEnCoursUtilisation), u"", kDelaiQuestionsLancement,
                             GM_Information, BM_Annuler, true, EM_ParDefaut, false);
    return false;
  }
  const TypeParametresPublication& publication = planning.ParametresPublication;
  // An empty recorded name means no workstation is associated yet, so a first launch raises no
  // question.
  const bool posteChange = !publication.NomMachineLocal.empty() && publication.NomMachineLocal != APoste.NomDns;
  const bool adressesChangees =
      !publication.AdressesIPLocale.empty() &&
      !std::all_of(publication.AdressesIPLocale.begin(), publication.AdressesIPLocale.end(),
                   [&APoste](const String& AAdresse) { return EstAdresseDuPoste(APoste, AAdresse); });
  if (posteChange || adressesChangees) {
    String texte;
    // The combined text comes first because both single cases would also hold here and would hide
    // half of the change from the user.
    if (posteChange && adressesChangees)
      texte = Format(LoadResString(RS_ReinitialiserNomEtIP),
                     {publication.NomMachineLocal, APoste.NomDns, Joindre(publication.AdressesIPLocale),
                      Joindre(APoste.Adresses)});
    else if (posteChange)
      texte = Format(LoadResString(RS_ReinitialiserNom), {publication.NomMachineLocal, APoste.NomDns});
    else
      texte =
          Format(LoadResString(RS_ReinitialiserIP), {Joindre(publication.AdressesIPLocale), Joindre(APoste.Adresses)});
    if (!ConfirmerAvecDelai(QuestionAutrePoste(texte))) return false;
    try {
      // Without the controller's service the association stays as it is and the launch continues,
      // just as after an exception.
      if (const Ref<IServiceServeurDonnees> service = ServiceServeurDonneesDe(AGestionBase))
        service->SupprimerAssociationPosteHote(ANumero);
    } catch (const Exception&) {
      // The launch goes on: the association is cleared again at the next launch.
    }
  }
  // Independent of the first question, so a user may have to answer both. It tests the address
  // read at the start, since the record is not read again after the clearing above.
  if (!publication.AdresseIPEcoute.empty() && !EstAdresseDuPoste(APoste, publication.AdresseIPEcoute)) {
    String texte = Format(LoadResString(RS_EcouteImpossible), {publication.AdresseIPEcoute}) + u"\r\n" +
                   LoadResString(RS_ConfirmezReinitialisationEcoute);
    // The hint about choosing a listening address is added only when the workstation has several
    // to choose from.
    if (APoste.Adresses.size() > 1) texte += LoadResString(RS_ConfigurerAdresseEcoute);
    if (!ConfirmerAvecDelai(QuestionAutrePoste(texte))) return false;
    try {
      // The empty address replaces the recorded one that this workstation cannot listen on.
      if (const Ref<IServiceServeurDonnees> service = ServiceServeurDonneesDe(AGestionBase))
        service->ModifierAdresseIpEcoute(ANumero, u"");
    } catch (const Exception&) {
      // As above: the server then listens on every address.
    }
  }
  return true;
}

// Empty when there is no Instanciateur or when it knows no parameters for the GUID;
// EtatServicePlanning then reports the unknown state.
String IdentifiantServicePlanning(const TypePlanningALancer& APlanning) {
  if (!APlanning.Instanciateur) return {};
  const Ref<IParametresServicesNT> parametres = APlanning.Instanciateur->GetParametresServiceNT(APlanning.GUID);
  return parametres ? parametres->Identifiant() : String();
}

// An empty identifier never reaches the system. The planning's own reader takes precedence when
// set, which lets a caller supply the state without the service manager.
uint32_t EtatServicePlanning(const TypePlanningALancer& APlanning, const String& AIdentifiant) {
  if (AIdentifiant.empty()) return kEtatServiceNTInconnu;
  return APlanning.EtatService ? APlanning.EtatService(AIdentifiant)
                               : TServiceControlManager::EtatDuServiceNT(AIdentifiant);
}

void InstallerOuSupprimerServiceWindows(const TypePlanningALancer& APlanning, bool AInstaller) {
  const Ref<IConfigurationServicesWindows> configuration = ConfigurationServices();
  if (!configuration) return;
  const Ref<IParametresServicesNT> parametres = ParametresService(APlanning);
  const String identifiant = parametres->Identifiant();
  // The request below creates and starts the service in one go, so the parameter file must be
  // complete before it. Without a user base no file is written, but the request is still made.
  if (AInstaller) {
    if (APlanning.GestionBase)
      EcrireParametresServeurPlanning(APlanning.InformationApplication, APlanning.ParametresConnexion,
                                      *APlanning.GestionBase, APlanning.CheminExecutableServeur, APlanning.GUID,
                                      APlanning.Nom, APlanning.NomPublie);
    configuration->GererServiceWindows(GASW_CreationDemarrage, identifiant, parametres, true, true);
    return;
  }
  configuration->GererServiceWindows(GASW_Suppression, identifiant, parametres, false, false);
  // A removal refused or cancelled leaves the service able to log in.
  if (EtatServicePlanning(APlanning, identifiant) == kEtatServiceNTInconnu)
    EffacerIdentifiantsServeurPlanning(APlanning.InformationApplication, APlanning.CheminExecutableServeur,
                                       APlanning.GUID);
}

void DemarrerServiceWindowsPlanning(const TypePlanningALancer& APlanning) {
  // Only the identifier is passed, with null parameters, because the service is expected to exist
  // already.
  if (const Ref<IConfigurationServicesWindows> configuration = ConfigurationServices())
    configuration->GererServiceWindows(GASW_Demarrage, IdentifiantServicePlanning(APlanning), nullptr, false, false);
}

void ArreterServiceWindowsPlanning(TEntiteAdministrable& AEntite, const TypePlanningALancer& APlanning) {
  if (const Ref<IConfigurationServicesWindows> configuration = ConfigurationServices())
    configuration->GererServiceWindows(GASW_Arret, IdentifiantServicePlanning(APlanning), nullptr, false, false);
  // Asked for even when no configuration exists and thus no stop was requested.
  AEntite.DemanderActualisation(true, 0, 0);
}

TTraitementDiffereInstallerServiceServeurDonnees::TTraitementDiffereInstallerServiceServeurDonnees(
    TypePlanningALancer APlanning)
    : TTraitementDiffere(true), FPlanning(std::move(APlanning)) {}

// Returns false only when the service is still unknown after an installation attempt; true means
// that the steps were requested, not that the service is running.
bool TTraitementDiffereInstallerServiceServeurDonnees::Executer() {
  const String identifiant = IdentifiantServicePlanning(FPlanning);
  // Reading the state first avoids reinstalling an existing service. The identifier is computed
  // once, so the second reading relies on the installation using that same identifier.
  uint32_t etat = EtatServicePlanning(FPlanning, identifiant);
  if (etat == kEtatServiceNTInconnu) {
    InstallerOuSupprimerServiceWindows(FPlanning, true);
    // A refused or failed installation was told by the configuration: there is nothing to switch to.
    etat = EtatServicePlanning(FPlanning, identifiant);
    if (etat == kEtatServiceNTInconnu) return false;
  }
  // A fresh installation already asks for a start, so this mainly serves a service that was
  // installed but stopped; any other known state is left alone.
  if (etat == kEtatServiceNTArrete) DemarrerServiceWindowsPlanning(FPlanning);
  // Without an Invocateur the console is not switched, yet the service work above still counts as
  // done.
  if (FPlanning.Invocateur)
    Interroger<IAbonneDemandeActionSurEntiteAdministrable>(FPlanning.Invocateur->GetDiffuseur())
        ->BasculerVers(identifiant);
  return true;
}

}  // namespace orv
