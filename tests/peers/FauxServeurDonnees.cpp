// A stand-in for a data server, run by the engine's end-to-end tests as a separate process. It
// keeps a stored base of the test schema with transactions in the folder given (created with the
// towns of --ville when missing, else opened read-write and its appended command sections
// replayed), publishes it through an interlocutor over the TCP link or a local channel (the
// shared transport of the peers), and serves the fetch of the base, the closing signal of a
// client's copy and the test edit service. Every change of the base is appended to its file as
// command sections and broadcast to the registered command targets. Each edit runs in the base
// transaction and the user session its annex data bring (one session a connection, opened by the
// edit service). With --comptes, it also serves the console's login (ServiceASAuthentificationFaux.h):
// --cle-auto grants the automatic login under that key, --hebergement gives the special-hosting
// mode, and each key 1 set on the console's channel is announced as "cle canal <bytes>" (the
// number of bytes only). With --fichier-base 1, it also serves the console's base-file service over
// its stored base (ServiceASFichierBaseFaux.h), --taille-base N the size it gives of that base,
// --nom-base NOM the name of its file in the base folder (serveur.essai by default); with
// --connexion-controleur 1, its own connection to the network controller as a console drives it
// (ServiceASConnexionServeurFaux.h; 2: connected from the start); with
// --publication 1, the putting in service of its planning (ServiceASPublicationServeurFaux.h), --clients N
// the clients it counts; with
// --archivage 1, its backups and archives (ServiceASArchivageEtSauvegardeFaux.h, whose modes
// --archivage-modes lists); with
// --administration-distance 1 (2: it refuses to listen), its settings for remote consoles
// (ServiceASAdministrationDistanceFaux.h); with --config-maj 1, its update client (ServiceASConfigMajFaux.h);
// with --applicatif 1, its application administration (ServiceAdministrationApplicatifServeurFaux.h);
// with --securite 1, its client/server security settings (ServiceSecuriteServeurTCPFaux.h), which the
// consoles reach through the interlocutor of role 2 (give --roles with that bit). With
// --systeme-fichiers DOSSIER, its file system seen by the remote explorer, over that folder
// (ServiceSystemeFichiersADistanceFaux.h); with --generation-hebergement 1, its hosting files
// (ServiceASGestionHebergementFaux.h); with --infos-serveur 1, its connected sessions
// (ServiceInfosServeurFaux.h); with --envoi-emails 1 (or 2: the hosting provider's sending offered),
// its e-mail sending service (ServiceConfigurationSMTPServeurFaux.h), --autre-administrateur FICHIER
// standing for another administrator's change of its SMTP configuration, --test-smtp-muet 1 a test
// sending that never answers, --adresses-incorrectes 1 two invalid addresses met, --bee-vide 1 a
// mail store that holds no mail yet; with --profils 1,
// its mail profiles (ServiceProfilsMessagerieFaux.h), --profils-echecs ID,... the profiles whose
// changes and deletions fail.
// --base-prete gives the answers about its users base's readiness, and --base-utilisateurs the
// transfer stream of the users base it hands the consoles (printed as "auth
// RecupererBaseUtilisateurs <target>"). With --signaler BASE, once it listens, it signals its start
// to the consoles on the pipe "BASE\Declaration" of --dossier (SignaleurDemarrageFaux.h). Prints
// "pret" once it listens; stops on SIGTERM.
//
//   orv_faux_serveur_donnees (--port N | --port-socket N | --canal NOM --dossier DOSSIER) --base DOSSIER
//                            [--ville NOM]...
//                            [--cle1 HEX] [--roles N] [--roles-console N] [--produit N] [--version A.B.C.D]
//                            [--genre NOM] [--pays NOM] [--suspendre-chargement 1] [--administration 1]
//                            [--comptes FICHIER [--cle-auto HEX] [--hebergement N] [--base-prete N[,M]]]
//                            [--fichier-base 1 [--taille-base N]] [--nom-base NOM] [--connexion-controleur 1|2]
//                            [--publication 1 [--clients N]]
//                            [--base-utilisateurs FICHIER] [--signaler BASE]
//                            [--archivage 1] [--archivage-modes M,...] [--administration-distance 1|2]
//                            [--config-maj 1] [--securite 1]
//                            [--securite-interdiction N] [--securite-incoherente 1]
//                            [--securite-refus-niveau N] [--journal DOSSIER]
//                            [--infos-serveur 1]
//                            [--envoi-emails 1|2 [--autre-administrateur FICHIER] [--test-smtp-muet 1]
//                             [--adresses-incorrectes 1]] [--profils 1 [--profils-echecs ID,...]]
//                            [--systeme-fichiers DOSSIER] [--generation-hebergement 1]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "comm/DeclarerClassesComm.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "comm/services/DonneesAnnexesComposees.h"
#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "database/netbase/ContextesSerialisationNetBase.h"
#include "database/netbase/InstanciateursBase.h"
#include "database/tests/essai/NetBaseTransEssai.h"
#include "database/tests/essai/ServicesServeurDonneesEssai.h"
#include "database/tests/essai/SessionsEssai.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/text/Hexa.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "system/threads/AttenteApplication.h"
#include "tests/peers/PairReseau.h"
#include "tests/peers/ServiceASAdministrationDistanceFaux.h"
#include "tests/peers/ServiceASArchivageEtSauvegardeFaux.h"
#include "tests/peers/ServiceASAuthentificationFaux.h"
#include "tests/peers/ServiceASConfigMajFaux.h"
#include "tests/peers/ServiceASConnexionServeurFaux.h"
#include "tests/peers/ServiceASFichierBaseFaux.h"
#include "tests/peers/ServiceASGestionHebergementFaux.h"
#include "tests/peers/ServiceASPublicationServeurFaux.h"
#include "tests/peers/ServiceAdministrationApplicatifServeurFaux.h"
#include "tests/peers/ServiceBaseUtilisateursFaux.h"
#include "tests/peers/ServiceConfigurationSMTPServeurFaux.h"
#include "tests/peers/ServiceFournisseurJournalEvenementsFaux.h"
#include "tests/peers/ServiceInfosServeurFaux.h"
#include "tests/peers/ServiceProfilsMessagerieFaux.h"
#include "tests/peers/ServiceSecuriteServeurTCPFaux.h"
#include "tests/peers/ServiceSystemeFichiersADistanceFaux.h"
#include "tests/peers/SignaleurDemarrageFaux.h"

namespace orv {
namespace {

struct TOptionsServeurDonnees {
  TOptionsPairReseau Reseau;
  std::string Base;
  std::vector<std::string> Villes;
  bool SuspendreChargement = false;
  // The consoles it serves administer it: its calls carry the session's annex data only (those of
  // the base are a base client's, which such a console does not hold).
  bool Administration = false;
  // The console's login (no authentication service without an account file).
  TOptionsAuthentificationFaux Authentification;
  // The console's base-file service, and the size it gives of its base (-1: the file's own).
  bool FichierBase = false;
  int64_t TailleBase = -1;
  // The name of the base file in the base folder.
  std::string NomBase = "serveur.essai";
  // The server's own connection to the controller, driven by the console: 1 disconnected at the
  // start, 2 connected.
  int ConnexionControleur = 0;
  // The putting in service of its planning, and the clients it counts.
  bool Publication = false;
  int Clients = 0;
  // The transfer stream of the users base the consoles download (none without it).
  std::string BaseUtilisateurs;
  // The base name of the consoles' start-signal pipes: signalled once it listens (none without it).
  std::string Signaler;
  // Its backups and archives, and their modes.
  bool Archivage = false;
  std::string ModesArchivage;
  // Its settings for remote consoles.
  int AdministrationDistance = 0;
  bool ConfigMaj = false;
  bool Applicatif = false;
  // Its client/server security settings.
  bool Securite = false;
  TOptionsSecuriteFaux OptionsSecurite;
  std::string DossierJournal;
  bool InfosServeur = false;
  // Its e-mail sending service (none without it).
  bool EnvoiEmails = false;
  TOptionsConfigurationSMTPFaux ConfigurationSMTP;
  // Its mail profiles, and those whose changes fail.
  bool Profils = false;
  std::vector<std::string> ProfilsEchecs;
  // The folder its file system is seen over (no file-system service without it).
  std::string SystemeFichiers;
  // Its hosting files.
  bool GenerationHebergement = false;
};

// "N" or "N,M", each a state of the users base (0 to 2).
bool LireEtatsBasePrete(const std::string& AValeur, std::vector<uint8_t>& AEtats) {
  AEtats.clear();
  size_t debut = 0;
  while (debut <= AValeur.size()) {
    const size_t fin = std::min(AValeur.find(',', debut), AValeur.size());
    const std::string element = AValeur.substr(debut, fin - debut);
    if (element.size() != 1 || element[0] < '0' || element[0] > '2') return false;
    AEtats.push_back(static_cast<uint8_t>(element[0] - '0'));
    debut = fin + 1;
  }
  return !AEtats.empty() && AEtats.size() <= 2;
}

bool LireOptionsServeurDonnees(int AArgc, char** AArgv, TOptionsServeurDonnees& AOptions) {
  AOptions.Reseau.RolesConsoles = 8192;
  const bool lues =
      LireOptionsPair(AArgc, AArgv, AOptions.Reseau, [&](const std::string& ANom, const std::string& AValeur) {
        if (ANom == "--base")
          AOptions.Base = AValeur;
        else if (ANom == "--suspendre-chargement")
          AOptions.SuspendreChargement = AValeur == "1";
        else if (ANom == "--administration")
          AOptions.Administration = AValeur == "1";
        else if (ANom == "--fichier-base")
          AOptions.FichierBase = AValeur == "1";
        else if (ANom == "--taille-base")
          AOptions.TailleBase = std::stoll(AValeur);
        else if (ANom == "--nom-base") {
          // A name, never a path: the file stays in the base folder.
          if (AValeur.empty() || AValeur.find('/') != std::string::npos || AValeur == "." || AValeur == "..")
            return false;
          AOptions.NomBase = AValeur;
        } else if (ANom == "--connexion-controleur")
          AOptions.ConnexionControleur = AValeur == "1" ? 1 : AValeur == "2" ? 2 : 0;
        else if (ANom == "--publication")
          AOptions.Publication = AValeur == "1";
        else if (ANom == "--clients")
          AOptions.Clients = std::max(0, std::atoi(AValeur.c_str()));
        else if (ANom == "--archivage")
          AOptions.Archivage = AValeur == "1";
        else if (ANom == "--archivage-modes")
          AOptions.ModesArchivage = AValeur;
        else if (ANom == "--administration-distance")
          AOptions.AdministrationDistance = AValeur == "1" ? 1 : AValeur == "2" ? 2 : 0;
        else if (ANom == "--config-maj")
          AOptions.ConfigMaj = AValeur == "1";
        else if (ANom == "--applicatif")
          AOptions.Applicatif = AValeur == "1";
        else if (ANom == "--securite")
          AOptions.Securite = AValeur == "1";
        else if (ANom == "--securite-interdiction")
          AOptions.OptionsSecurite.Interdiction = static_cast<uint32_t>(std::stoul(AValeur, nullptr, 0));
        else if (ANom == "--journal")
          AOptions.DossierJournal = AValeur;
        else if (ANom == "--securite-incoherente")
          AOptions.OptionsSecurite.Consistant = AValeur != "1";
        else if (ANom == "--securite-refus-niveau")
          AOptions.OptionsSecurite.NiveauRefuse = std::stoi(AValeur);
        else if (ANom == "--infos-serveur")
          AOptions.InfosServeur = AValeur == "1";
        else if (ANom == "--envoi-emails") {
          AOptions.EnvoiEmails = AValeur == "1" || AValeur == "2";
          AOptions.ConfigurationSMTP.ParApiPossible = AValeur == "2";
        } else if (ANom == "--autre-administrateur")
          AOptions.ConfigurationSMTP.FichierAutreAdministrateur = AValeur;
        else if (ANom == "--test-smtp-muet")
          AOptions.ConfigurationSMTP.TestSansReponse = AValeur == "1";
        else if (ANom == "--adresses-incorrectes")
          AOptions.ConfigurationSMTP.AdressesIncorrectes = AValeur == "1";
        else if (ANom == "--bee-vide")
          AOptions.ConfigurationSMTP.BEEVide = AValeur == "1";
        else if (ANom == "--profils")
          AOptions.Profils = AValeur == "1";
        else if (ANom == "--profils-echecs") {
          size_t debut = 0;
          while (debut <= AValeur.size()) {
            const size_t fin = std::min(AValeur.find(',', debut), AValeur.size());
            if (fin > debut) AOptions.ProfilsEchecs.push_back(AValeur.substr(debut, fin - debut));
            debut = fin + 1;
          }
        } else if (ANom == "--systeme-fichiers")
          AOptions.SystemeFichiers = AValeur;
        else if (ANom == "--generation-hebergement")
          AOptions.GenerationHebergement = AValeur == "1";
        else if (ANom == "--ville")
          AOptions.Villes.push_back(AValeur);
        else if (ANom == "--comptes")
          AOptions.Authentification.Comptes = AValeur;
        else if (ANom == "--cle-auto")
          return HexaEnTableauOctets(UTF8ToString(AValeur), AOptions.Authentification.CleAuto) &&
                 AOptions.Authentification.CleAuto.size() == 32;
        else if (ANom == "--hebergement")
          AOptions.Authentification.Hebergement = static_cast<uint8_t>(std::atoi(AValeur.c_str()));
        else if (ANom == "--signaler")
          AOptions.Signaler = AValeur;
        else if (ANom == "--base-utilisateurs")
          AOptions.BaseUtilisateurs = AValeur;
        else if (ANom == "--base-prete")
          return LireEtatsBasePrete(AValeur, AOptions.Authentification.BasePrete);
        else
          return false;
        return true;
      });
  return lues && !AOptions.Base.empty();
}

// The units of the base are found by name through the base itself, also while its file's command
// sections are replayed (before any unit could be named to a plain context).
class TPersonnalisationServeurDonnees : public test::TPersonnalisationNetBaseEssai {
  ORV_CLASSE(TPersonnalisationServeurDonnees, test::TPersonnalisationNetBaseEssai)
public:
  using test::TPersonnalisationNetBaseEssai::TPersonnalisationNetBaseEssai;
  Ref<IContexteSerialisation> CreerContexteSerialisation(TNetBase& ANetBase) override {
    return Ref<IContexteSerialisation>(Creer<TContexteSerialisationNetBase>(nullptr, &ANetBase));
  }
};

// The NetBase annex data of the server. The consoles' check of the application constraints
// (flag 0x100) is made while their proxies are being built, before they hold the server's
// manager: it comes without annex data and takes no base transaction. Every other call reads the
// simulation flag as sent. It travels to the consoles as the NetBase manager they know (the class
// is never registered under that name here).
class TGestionDonneesAnnexesServeurDonnees : public TGestionDonneesAnnexesNetBase {
  ORV_CLASSE_NOMMEE(TGestionDonneesAnnexesServeurDonnees, u"TGestionDonneesAnnexesNetBase",
                    TGestionDonneesAnnexesNetBase)
public:
  using TGestionDonneesAnnexesNetBase::TGestionDonneesAnnexesNetBase;
  Ref<ITransactionBackendServices> LireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) override {
    TStream* flux = AFormateur.GetFlux();
    const bool vide = flux == nullptr || flux->Position() >= flux->Size();
    if (vide && (AAutorisations & kAppelSansControleModeExclusif) != 0) AAutorisations |= kAppelSansTransaction;
    return TGestionDonneesAnnexesNetBase::LireDonneesAnnexes(AFormateur, AAutorisations);
  }
};

// The stored base the server keeps: the test schema with transactions, over its file.
class TBaseServeurDonnees {
public:
  TBaseServeurDonnees()
      : FBaseXi(CreerPossede<test::TBaseXiEssai>()),
        FInformation(Creer<test::TInformationApplicationNetBaseEssai>(true)),
        FInstanciateur(Creer<TPersonnalisationServeurDonnees>(true)) {
    FNetBase = CreerPossede<test::TNetBaseTransEssai>(false, uint8_t{0}, FBaseXi.get(), 0,
                                                      Ref<IPersonnalisationNetBase>(FInstanciateur),
                                                      Ref<IInformationApplication>(FInformation));
    FNetBase->FAccepterFichiers = true;
  }
  ~TBaseServeurDonnees() {
    FNetBase->SetLienDistant(nullptr);
    FNetBase->SetInterlocuteur(nullptr);
    FNetBase->Fermer();
    FNetBase.reset();
  }

  // Opens the base file of AChemin, or creates it with the towns.
  void Ouvrir(const String& AChemin, const std::vector<std::string>& AVilles) {
    Ref<IErreur> resultat;
    if (std::filesystem::exists(std::filesystem::path(UTF8Encode(AChemin)))) {
      FNetBase->LireBaseDepuisFichiers(AChemin, {GOF_LectureEcriture}, nullptr, false, nullptr, nullptr);
      return;
    }
    FNetBase->NouvelleBaseFichier(resultat, AChemin, nullptr, true, false, {GOF_LectureEcriture}, nullptr);
    for (const std::string& ville : AVilles) {
      test::TypeVilleEssai article{0, UTF8ToString(ville)};
      FNetBase->FVilles->Creer(&article);
    }
    FNetBase->Enregistrer(resultat, nullptr, 0, 0);
  }

  std::unique_ptr<test::TBaseXiEssai> FBaseXi;
  Ref<test::TInformationApplicationNetBaseEssai> FInformation;
  Ref<TPersonnalisationServeurDonnees> FInstanciateur;
  std::unique_ptr<test::TNetBaseTransEssai> FNetBase;
};

// The command sink of the base: each change is appended to the base file as its command sections
// and flushed; the notifier broadcasts the commands to the base's registered targets.
class TPuitsServeurDonnees : public TObjetInterfacable,
                             public IPuitsCommandesModifications,
                             public INotifieurCommandesEnvoyees {
  ORV_CLASSE(TPuitsServeurDonnees, TObjetInterfacable, IPuitsCommandesModifications, INotifieurCommandesEnvoyees)
public:
  TPuitsServeurDonnees(TNetBase& ANetBase, const Ref<IInterlocuteur>& AInterlocuteur)
      : TObjetInterfacable(true), FNetBase(ANetBase), FInterlocuteur(AInterlocuteur) {}

  void RecevoirCommandes(const std::vector<TypeCommandeSerialisee>& ACommandes) override {
    FNetBase.Fichier()->EcrireCommandes(ACommandes);
    FNetBase.Fichier()->Vider();
  }
  void SurCommandesEnvoyees(const std::vector<TypeCommandeSerialisee>& ACommandes, const Guid& ASource) override {
    TBytes flux;
    for (const TypeCommandeSerialisee& commande : ACommandes)
      if (commande.Actions.Contient(ACS_DiffusionClient))
        flux.insert(flux.end(), commande.Flux.begin(), commande.Flux.end());
    if (flux.empty()) return;
    // The echo is recognised by the client whose call made the change.
    const Guid appelant = FInterlocuteur->GetIdAppelant();
    const Ref<IInvocateurMultiple> invocateur =
        FInterlocuteur->GetGestionnaireInvocateursMultiples()->GetInvocateur(INotifieurCSCommandesModifications::IID);
    Interroger<INotifieurCSCommandesModifications>(invocateur->GetDiffuseur())
        ->SurNotificationCommandes(flux, appelant.IsNull() ? ASource : appelant);
  }

private:
  TNetBase& FNetBase;
  Ref<IInterlocuteur> FInterlocuteur;
};

// The services of the server over its base.
class TServiceServeurDonnees : public TServiceInvocable,
                               public test::IServiceBaseServeurEssai,
                               public test::IServiceEditionServeurEssai,
                               public IServiceSignalementNetBaseDistante {
  ORV_CLASSE(TServiceServeurDonnees, TServiceInvocable, test::IServiceBaseServeurEssai,
             test::IServiceEditionServeurEssai, IServiceSignalementNetBaseDistante)
public:
  TServiceServeurDonnees(bool AAutoLiberation, TListeProxiesServicesInvocables& AListe, TBaseServeurDonnees& ABase,
                         const Ref<IInterlocuteur>& AInterlocuteur, const Ref<test::TGestionSessionsEssai>& ASessions,
                         const Ref<test::TEtatModeExclusifEssai>& AEtatExclusif)
      : TServiceInvocable(AAutoLiberation, AListe),
        FBase(ABase),
        FInterlocuteur(AInterlocuteur),
        FSessions(ASessions),
        FEtatExclusif(AEtatExclusif) {}

  // The base as a length-prefixed block (write flag 1, and 2 for a client copy); the caller's
  // target receives the base's command notifications from now on.
  TBytes ChargerBase(const Guid& ACibleCommandes, const Ref<ICallbackFinFabricationFlux>& ACallback,
                     bool ACopieClient) override {
    if (!ACibleCommandes.IsNull()) {
      FBase.FNetBase->AjouterCible(ACibleCommandes);
      FCibles[FInterlocuteur->GetIdAppelant()] = ACibleCommandes;
    }
    TBytesStream flux;
    {
      TBinaryFormatter cible(&TEncoding::UTF8(), &flux, false);
      Ref<IErreur> resultat;
      FBase.FNetBase->EcrireBase(resultat, &static_cast<IBinaryFormatter&>(cible),
                                 TNetBase::cEcritureEnBloc | (ACopieClient ? TNetBase::cEcritureCopieClient : 0), 0, 0,
                                 nullptr);
    }
    if (SurChargement) SurChargement();
    if (ACallback) ACallback->SurFinTraitementServeur();
    return flux.Bytes();
  }

  // The target the caller registered with its fetch leaves the base's targets.
  void SignalerFermeture() override {
    const auto cible = FCibles.find(FInterlocuteur->GetIdAppelant());
    if (cible == FCibles.end()) return;
    FBase.FNetBase->RetirerCible(cible->second);
    FCibles.erase(cible);
  }

  // The edits run in the base transaction the annex data of the call opened.
  uint32_t CreerVille(const String& ANom) override {
    test::TypeVilleEssai ville{0, ANom};
    return FBase.FBaseXi->FVilles->Lire(FBase.FNetBase->FVilles->Creer(&ville)).Ident;
  }
  void RenommerVille(uint32_t AIdent, const String& ANom) override {
    const uint32_t numero = NumeroVille(AIdent);
    test::TypeVilleEssai ville = FBase.FBaseXi->FVilles->Lire(numero);
    ville.Nom = ANom;
    FBase.FNetBase->FVilles->Modifier(numero, &ville);
  }
  void SupprimerVille(uint32_t AIdent) override {
    FBase.FNetBase->FVilles->Supprimer(TNumerosArticles{NumeroVille(AIdent)});
  }
  void CreerVillePuisRefuser(const String& ANom, const String& AMotif) override {
    test::TypeVilleEssai ville{0, ANom};
    FBase.FNetBase->FVilles->Creer(&ville);
    throw test::ERefusServeurDonneesEssai(AMotif);
  }
  void Enregistrer() override {
    Ref<IErreur> resultat;
    FBase.FNetBase->Enregistrer(resultat, nullptr, 0, 0);
  }
  // A new session of the calling connection.
  Guid OuvrirSession() override { return FSessions->Ouvrir(FInterlocuteur->GetIdAppelant())->GetId(); }
  void ModeExclusif(bool AActif) override { FEtatExclusif->FServeur = AActif; }
  // A notification command (service call flag) for the recipient's local test service, recorded
  // in the call's base transaction.
  void Notifier(const Guid& ADestinataire, const String& ATexte) override {
    TCommandeNotification commande(false, FBase.FNetBase->FNotifications.get());
    commande.FGuidService = test::INotifServeurDonneesEssai::IID;
    commande.FIndiceMethode = 3;
    commande.FFlags = TCommandeNotification::cFlagInvoquerService;
    commande.FDestinataires = {ADestinataire};
    TBytesStream parametres;
    {
      TBinaryFormatter formateur(&TEncoding::UTF8(), &parametres, false);
      formateur.WriteString(ATexte);
    }
    commande.FParametres = parametres.Bytes();
    FBase.FNetBase->EmettreCommande(commande, false);
  }

  // Run once the base is written, before it is answered (with --suspendre-chargement 1, the
  // server announces it and waits until it is stopped).
  std::function<void()> SurChargement;

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, test::DescriptionServiceBaseServeurEssai(),
                                                         kTypeClientTous, false));
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, test::DescriptionServiceEditionServeurEssai(),
                                                         kTypeClientTous, false));
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(
        true, InfoServiceInvocable<IServiceSignalementNetBaseDistante>(), kTypeClientTous, false));
  }

private:
  uint32_t NumeroVille(uint32_t AIdent) {
    for (const uint32_t numero : FBase.FBaseXi->FVilles->GetNumeros())
      if (FBase.FBaseXi->FVilles->Lire(numero).Ident == AIdent) return numero;
    throw Exception(u"ville inconnue");
  }

  TBaseServeurDonnees& FBase;
  Ref<IInterlocuteur> FInterlocuteur;
  Ref<test::TGestionSessionsEssai> FSessions;
  Ref<test::TEtatModeExclusifEssai> FEtatExclusif;
  // The command target each caller registered, by caller.
  std::map<Guid, Guid> FCibles;
};

int ExecuterServeurDonnees(const TOptionsServeurDonnees& AOptions) {
  DeclarerClassesFondation();
  DeclarerClassesComm();
  DeclarerClassesBaseDonnees();
  test::DeclarerServicesServeurDonneesEssai();
  DeclarerSignalementDemarrageFaux();
  TBoucleMessages boucle(&HorlogeMonotoneMs);
  Ref<IAttente> attente(Creer<TAttenteApplicationVcl>(true, boucle).get());
  const Ref<TFabriqueInvocateursInterlocuteurs> fabriqueConcrete =
      Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientServicesCommunication, attente, nullptr);
  const Ref<IInterface> fabrique(static_cast<IFabriqueInvocateursInterlocuteurs*>(fabriqueConcrete.get()));
  const TTransportPair transport(AOptions.Reseau, boucle, attente, fabrique, GAI_ServeurDonnees);
  const Ref<TInterlocuteurServiceCommunication> interlocuteur = Creer<TInterlocuteurServiceCommunication>(
      AOptions.Reseau.Roles, Ref<IConnecteurServiceCommunication>(transport.Connecteur().get()),
      DescriptionPair(AOptions.Reseau, GAI_ServeurDonnees), false);
  // The sessions of the process: one a connection, opened by the edit service.
  const Ref<test::TGestionSessionsEssai> sessions = Creer<test::TGestionSessionsEssai>();
  TSingletonDictionnaireExtensions::AjouterExtensions({IGestionSessionsUtilisateurs::IID},
                                                      Ref<IInterface>(sessions->CommeIInterface()));
  const Ref<test::TEtatModeExclusifEssai> etatExclusif = Creer<test::TEtatModeExclusifEssai>();
  TBaseServeurDonnees base;
  const String fichierBase = UTF8ToString((std::filesystem::path(AOptions.Base) / AOptions.NomBase).string());
  try {
    base.Ouvrir(fichierBase, AOptions.Villes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "base non ouverte : %s\n", e.what());
    return 3;
  }
  const Ref<IInterlocuteur> moi(interlocuteur->Moi());
  base.FNetBase->SetInterlocuteur(moi);
  const Ref<TPuitsServeurDonnees> puits = Creer<TPuitsServeurDonnees>(*base.FNetBase, moi);
  base.FNetBase->SetLienDistant(Ref<IInterface>(static_cast<IPuitsCommandesModifications*>(puits.get())));
  base.FNetBase->SetNotifier(true);
  // The command notifications go to every registered target, through a proxy the sink drives.
  TGestionnaireInvocateursMultiplesCS& gestionnaire = *interlocuteur->GetGestionnaireInvocateursMultiples();
  TDeclProxyNotification(gestionnaire, CreerInvocateurNotification(moi, kTypeClientTous),
                         [](const TypeDeclarationProxy& ADeclarer) {
                           ADeclarer(Creer<TProxyGeneriqueServiceInvocable>(
                               true, test::DescriptionNotificationCommandesEssai(), kTypeClientTous, false));
                         });
  // Each edit runs in one base transaction (checked against the exclusive use, rolled back on
  // failure or simulation) and in the session of its connection.
  base.FBaseXi->Extensions().AjouterExtension(IConsultationEtatModeExclusif::IID,
                                              Ref<IInterface>(etatExclusif->CommeIInterface()));
  const Ref<TGestionDonneesAnnexesSession> annexesSession = Creer<TGestionDonneesAnnexesSession>(
      true, Ref<IGestionSessionsUtilisateurs>(static_cast<IGestionSessionsUtilisateurs*>(sessions.get())));
  annexesSession->SetInterlocuteurServeur(moi.get());
  std::vector<Ref<IGestionDonneesAnnexes>> annexes{Ref<IGestionDonneesAnnexes>(annexesSession)};
  if (!AOptions.Administration)
    annexes.insert(annexes.begin(),
                   Ref<IGestionDonneesAnnexes>(Creer<TGestionDonneesAnnexesServeurDonnees>(true, base.FNetBase.get())));
  interlocuteur->SetGestionDonneesAnnexes(
      Ref<IGestionDonneesAnnexes>(Creer<TGestionDonneesAnnexesComposee>(true, std::move(annexes))));
  const Ref<TServiceServeurDonnees> service =
      Creer<TServiceServeurDonnees>(true, *interlocuteur->GetListeProxies(), base, moi, sessions, etatExclusif);
  if (!AOptions.Authentification.Comptes.empty()) {
    // Key 1 of the consoles' channels changes once the answer under way has left.
    const uint32_t rolesConsoles = AOptions.Reseau.RolesConsoles;
    try {
      PublierServiceASAuthentificationFaux(
          *interlocuteur->GetListeProxies(), AOptions.Authentification,
          [&boucle, moi, rolesConsoles](const TBytes& ACle) {
            boucle.Poster([moi, rolesConsoles, ACle] {
              for (const Ref<IInterlocuteur>& console : moi->GetInterlocuteursRelies())
                if (console && (console->GetRoles() & rolesConsoles) != 0) ChiffrerCanal(console, ACle);
              std::printf("cle canal %zu\n", ACle.size());
              std::fflush(stdout);
            });
          },
          // The console's session here: its calls carry its id.
          [sessions, moi] { return sessions->Ouvrir(moi->GetIdAppelant())->FId; });
    } catch (const std::exception& e) {
      std::fprintf(stderr, "comptes illisibles : %s\n", e.what());
      return 3;
    }
  }
  if (AOptions.FichierBase)
    PublierServiceASFichierBaseFaux(*interlocuteur->GetListeProxies(), fichierBase, AOptions.TailleBase);
  if (AOptions.ConnexionControleur)
    PublierServiceASConnexionServeurFaux(*interlocuteur->GetListeProxies(), gestionnaire, moi,
                                         AOptions.ConnexionControleur == 2);
  if (AOptions.Publication)
    PublierServiceASPublicationServeurFaux(*interlocuteur->GetListeProxies(), gestionnaire, moi, AOptions.Clients);
  if (AOptions.Archivage)
    PublierServiceASArchivageEtSauvegardeFaux(*interlocuteur->GetListeProxies(), fichierBase, AOptions.ModesArchivage);
  if (AOptions.AdministrationDistance)
    PublierServiceASAdministrationDistanceFaux(*interlocuteur->GetListeProxies(), AOptions.AdministrationDistance == 2);
  if (AOptions.ConfigMaj) PublierServiceASConfigMajFaux(*interlocuteur->GetListeProxies());
  if (AOptions.Applicatif) PublierServiceAdministrationApplicatifServeurFaux(*interlocuteur->GetListeProxies());
  if (AOptions.Securite)
    PublierServiceSecuriteServeurTCPFaux(*interlocuteur->GetListeProxies(), AOptions.OptionsSecurite);
  if (!AOptions.DossierJournal.empty())
    PublierServiceFournisseurJournalEvenementsFaux(*interlocuteur->GetListeProxies(), AOptions.DossierJournal);
  if (AOptions.InfosServeur) PublierServiceInfosServeurFaux(*interlocuteur->GetListeProxies());
  if (AOptions.EnvoiEmails)
    PublierServiceConfigurationSMTPServeurFaux(*interlocuteur->GetListeProxies(), AOptions.ConfigurationSMTP);
  if (AOptions.Profils) PublierServiceProfilsMessagerieFaux(*interlocuteur->GetListeProxies(), AOptions.ProfilsEchecs);
  if (!AOptions.SystemeFichiers.empty())
    PublierServiceSystemeFichiersADistanceFaux(*interlocuteur->GetListeProxies(), AOptions.SystemeFichiers);
  if (AOptions.GenerationHebergement) PublierServiceASGestionHebergementFaux(*interlocuteur->GetListeProxies());
  if (!AOptions.BaseUtilisateurs.empty()) {
    try {
      PublierServiceBaseUtilisateursFaux(*interlocuteur->GetListeProxies(), AOptions.BaseUtilisateurs, "auth");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "base des utilisateurs illisible : %s\n", e.what());
      return 3;
    }
  }
  if (AOptions.SuspendreChargement)
    service->SurChargement = [&boucle] {
      std::printf("chargement\n");
      std::fflush(stdout);
      boucle.ExecuterJusqua([] { return ArretPairDemande(); });
    };
  interlocuteur->ActiverConnecteur(true);
  if (!transport.Connecteur()->EstActif()) {
    std::fprintf(stderr, "le faux serveur de données n'écoute pas\n");
    return 2;
  }
  Ref<TSignaleurDemarrageFaux> signaleur;
  if (!AOptions.Signaler.empty()) {
    signaleur = Creer<TSignaleurDemarrageFaux>(boucle, attente);
    boucle.Poster([&] {
      signaleur->Demarrer(AOptions.Signaler, AOptions.Reseau.Dossier,
                          DescriptionPair(AOptions.Reseau, GAI_ServeurDonnees));
    });
  }
  ServirPair(boucle, moi, AOptions.Reseau.Cle1, AOptions.Reseau.RolesConsoles);
  if (signaleur) signaleur->Fermer();
  interlocuteur->Fermer();
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSessionsUtilisateurs::IID);
  return 0;
}

}  // namespace
}  // namespace orv

int main(int AArgc, char** AArgv) {
  orv::TOptionsServeurDonnees options;
  if (!orv::LireOptionsServeurDonnees(AArgc, AArgv, options)) {
    std::fprintf(
        stderr,
        "usage : orv_faux_serveur_donnees (--port N | --port-socket N | --canal NOM --dossier DOSSIER) --base DOSSIER "
        "[--ville NOM]... [--cle1 HEX] [--roles N] [--roles-console N] [--produit N] [--version A.B.C.D] "
        "[--genre NOM] [--pays NOM] [--suspendre-chargement 1] [--administration 1] "
        "[--comptes FICHIER [--cle-auto HEX] [--hebergement N] [--base-prete N[,M]]] [--fichier-base 1] "
        "[--nom-base NOM] [--connexion-controleur 1|2] [--publication 1 [--clients N]] "
        "[--base-utilisateurs FICHIER] [--signaler BASE] "
        "[--archivage 1] [--archivage-modes M,...] [--administration-distance 1|2] [--config-maj 1] [--securite 1] "
        "[--securite-interdiction N] [--securite-incoherente 1] [--securite-refus-niveau N] [--journal DOSSIER] "
        "[--infos-serveur 1] [--systeme-fichiers DOSSIER] "
        "[--generation-hebergement 1]\n");
    return 1;
  }
  orv::InstallerArretPair();
  return orv::ExecuterServeurDonnees(options);
}
