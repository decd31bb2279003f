// Options common to the maker's products ("Options CommunProduits"): test
// endpoints, traces and switches of services that the console and the
// servers share. The console reads few of them, but carries them all: they
// travel with a server's options and are saved in its option files.
// Endpoints, addresses and keys have no default here; a test configuration
// gives them through the options file.
#pragma once

#include <cstdint>

#include "foundation/object/KbSet.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/properties/OptionsDynamiques.h"
#include "platform/rtl/String.h"

namespace orv {

// NiveauTrace and ApiEmargement use these levels. Both start at ont_Mini, the middle value,
// through an explicit initialiser, because the first value listed is ont_Tout.
ORV_ENUMERATION(typeNiveauTrace, uint8_t, ont_Tout, ont_Mini, ont_Aucun);
ORV_ENUMERATION(TypeURLCpro, uint8_t, urlcpro_Production, urlcpro_Validation, urlcpro_Dev);
// The incident the cloud client simulates.
ORV_ENUMERATION(TypeAccidentCloud, uint8_t, cAccidentCloudAucun, cAccidentCloudExceptionEchange,
                cAccidentCloudRefreshTokenNonTrouve, cAccidentCloudRefreshTokenForce,
                cAccidentCloudExceptionTraitementReponse);

using TypeProduitsKerbel = KbSet<TypeProduitKerbel, PKB_NONASSIGNE, PKB_BELVISSE>;
using TypeEnsemblePaysDistribution = KbSet<TypePaysDistribution, FRANCE, USA>;

// A test endpoint and its switch.
struct TypeOptionUrlTest {
  // The switch is separate from the address, so a record can keep an address filled in while the
  // switch is off. Both start unset: false and an empty string.
  bool urltestactive = false;
  String urltest;
};
// A service address and its switch.
struct TypeOptionUrl {
  // Same shape as TypeOptionUrlTest, under other field names. The names end up in option paths, as
  // in EspaceClientTest.urlactive, so merging the two types would change paths that option files
  // use.
  bool urlactive = false;
  String url;
};
// Two independent switches with opposite defaults: actif starts on, while urlactive starts off
// with an empty address.
struct TypeOptionAcces {
  bool actif = true;
  bool urlactive = false;
  String url;
};
// The main switch starts on and the address switch off, as in TypeOptionAcces, but the field names
// differ and so do the paths, for example RechercheAdressesServeurs.active.
struct TypeOptionAdressesServeurs {
  bool active = true;
  bool urltestactive = false;
  String urltest;
};

// Field names joined by dots are the option paths, such as SMS.PortServeurTest. Renaming a field,
// or moving it to another inner struct, makes a lookup under the old path return null, so values
// saved under that path no longer find their field. Reordering fields leaves the paths alone. Each
// default belongs in the member initialiser, because a default-built record is what supplies the
// defaults of a set.
struct TypeOptionsCommunProduits {
  bool debug = false;
  bool autoriserlancementserveursansservicent = false;
  bool VerifRegistreMenuKerbel = true;
  struct {
    bool compactagebase = false;
    int32_t niveauarchivagebase = 1;
    int32_t niveausauvegardebase = 1;
  } tracetacheauto;
  TypeOptionUrlTest demandeexportsts;
  TypeOptionUrlTest demandeexportent;
  TypeOptionUrlTest demandeAutorisationCommunication;
  TypeOptionUrlTest demandeactivationnotification;
  TypeOptionUrlTest infosdynserviceweb;
  TypeOptionUrl EspaceClientTest;
  TypeOptionUrl DemandeRappelTelephoniqueTest;
  TypeOptionUrl DemandeAccesSecurisePageProfil;
  TypeOptionUrl PropositionAmeliorationTest;
  TypeOptionUrl RapportErreurTest;
  struct {
    bool EnvoiServeur = true;
    bool Envoyer = true;
    bool TracerEnvoi = false;
    bool TracerReponse = false;
    bool ModeTest = false;
    String NomServeurTest;
    // 443 is the standard HTTPS port. The server name and root beside it start empty, so the port
    // alone designates no server.
    int32_t PortServeurTest = 443;
    String RacineServeurTest;
    int32_t NbSMSEnvoyesParPaquet = 100;
    int32_t NbSMSIDEnvoyesParPaquet = 50;
    bool RappelsParSMSSansVerifDate = false;
  } SMS;
  struct {
    bool TracesThreadEcoute = false;
    String SddlListeReservationsUrl;
  } serveurhttp;
  struct {
    bool autorisermodenormalcontextesavbaseclient = false;
    bool enminutes = false;
  } sauvegardeserveur;
  String UrlExportAutoHebergement;
  bool BackupAutoActif = true;
  bool MontrerErreurCalculMoyenne = false;
  struct {
    int32_t SeuilValidationME = 0;
  } TestsCharge;
  struct {
    bool serveurAPIMailevaTest = false;
    String urltest;
    bool Archivage = false;
    bool AfficherFonctionnalite = true;
    bool EnvoyerAMaileva = true;
    typeNiveauTrace NiveauTrace = ont_Mini;
  } ApiMaileva;
  struct {
    bool TraceCadre = false;
    bool TraceRectCanvas = false;
    bool ExportMdPDebug = false;
    bool ImportONDECorrection = false;
    bool ImportExportTest = false;
    int32_t NbMaxEMails = 50;
  } Impression;
  struct {
    bool ModeOTP = false;
    bool FastActu = false;
    bool ForcerDateExpiration = false;
    int32_t NbJourDateExpirationForcee = 1;
  } SignatureElec;
  struct {
    String url;
    String urlServiceClientCAS;
  } SiteWebStatistiquesHeberges;
  bool ModeDemoServeurHTTP = false;
  bool ActiverDelegationsAuthentificationItalien = false;
  struct {
    String RepertoirePersistanceXMLCatalogueClient;
  } KiosquesRessourcesNumeriques;
  struct {
    bool debugWidget = false;
    bool forcerSansConfig = false;
    // The doubled backslash is a C++ escape: the stored path contains a single one.
    String repertoireFichiers = u"C:\\TestDonneesExternesPartenaires";
  } Partenaires;
  bool CreerUneCopieDesParamsUsrAuFormatXML = false;
  struct {
    bool urltestactive = false;
    String urltest;
    String emaildestinataire;
  } CourrierAssistance;
  TypeOptionAcces DemandeAccesETS;
  TypeOptionAcces DemandeAccesForum;
  struct {
    int32_t DureeVieTicketService = 30;  // seconds
  } ServeurCAS;
  struct {
    bool declarationactive = false;
    String urlservice;
    // The partner name is preset but urlservice is not, so turning declarationactive on by itself
    // leaves the service address empty.
    String nompartenaire = u"ClientCASTest";
  } ClientCASTest;
  struct {
    bool urldevactive = false;
    String urldev;
  } GestionAppelAideEnLigne;
  TypeOptionAdressesServeurs NotifAdressesServeursConstatees;
  TypeOptionAdressesServeurs RechercheAdressesServeurs;
  struct {
    bool urlunsubtestactive = false;
    // Unlike the other address fields of this record, this one has a non-empty default. It names
    // localhost, so it designates the machine the process runs on until an option changes it.
    String urlunsubtest = u"http://localhost:2441/api/notification/v1/unsubscribe/";
  } ApiNotifMail;
  struct {
    bool envoiRapide = false;
    int32_t frequence = 1;  // minutes
  } NotifPushMobile;
  TypeOptionUrlTest WebServiceRGPD;
  bool PublicationPhotoNonAutorise_Forcer = false;
  struct {
    bool Activer = true;
    bool UtiliserPartenaireTest = false;
  } RecuperationDonneesARD;
  int32_t TemporisationCourrierSmtpARetenter = 15;
  struct {
    bool UtiliseHtmlViewerPourVisuEmailEnvoye = false;
    bool UtiliseFauxStatutsPourVisuEmailEnvoye = false;
    bool AfficheBoutonListeDestUniquementSiNecessaire = true;
    bool AfficheColonnePieceJointe = true;
  } ConsulationEmailEnvoye;
  bool SimulerMajDisponible = false;
  bool ActiverTraceBlacklistage = false;
  uint32_t IdentUtilisateurSimuleConsoleHebergement = 0;
  bool NotificationsTest = false;
  bool AideEnLigneTest = false;
  struct {
    bool TraceDetailleeApi = false;
    // The default simulates no incident. Being an enumeration and not a set, the field holds one
    // incident at a time.
    TypeAccidentCloud SimulerAccident = cAccidentCloudAucun;
  } Cloud;
  struct {
    String MesBasesExemples;
    bool IgnorerBasesOfficielles = false;
    String LRepertoireSaveAs;
  } PersonnalisationBasesExemples;
  bool TracesSessionsUtilisateurs = false;
  bool TracesJetonWsFed = false;
  struct {
    // Independent of urltestactive below: changing one does not change the other, so switching to
    // a test address means looking at both fields.
    bool serveurProduction = true;
    bool urltestactive = false;
    String urltestconfiance;
  } HubDelegationAuthentification;
  String UrlPasserelleNavigateur;
  struct {
    // The default is an explicit list of four products, not the full range of the set type. A
    // product added to the enumeration stays out of it until it is listed here.
    TypeProduitsKerbel ProduitsActifs{PKB_TABRIX, PKB_NORVANE, PKB_OV, PKB_SOLVIRE};
    // Seven countries are listed by name, so a new distribution country also has to be added here
    // to be active by default.
    TypeEnsemblePaysDistribution PaysDistributionActifs{FRANCE, ITALIE, BELGIQUE, SUISSE, PAYSBAS, CANADA, USA};
    bool urltestactive = false;
    String Url;
    String ApiKey;
  } AideContextuelleDyn;
  struct {
    bool Active = false;
    String UrlAPI;
    String Cle;
    bool TraceBasNiveauActive = false;
  } VisioBigBlueButton;
  struct {
    // Production is the default, so validation and development have to be chosen explicitly.
    TypeURLCpro urlApiCPRO = urlcpro_Production;
    bool TracerEchangeCPROJournauxRest = false;
  } ApiCPRO;
  bool ToujoursAutoriserSuppressionArchSauvPourVMFormation = false;
  struct {
    bool Active = false;
    String UrlAPI;
  } ApiDemandeAutorisationAssitanceTest;
  bool DesactiverCacheBase = false;
  // Despite its name, this holds a trace level and not a switch. A typed lookup has to ask for
  // typeNiveauTrace: Option<bool> on the path ApiEmargement returns null because the types differ.
  typeNiveauTrace ApiEmargement = ont_Mini;
  bool ActiverAffichagePourIframeENT = false;
  int32_t DelaiGraceMotDePasseExpire = 30;  // days
};

// The parameter only selects the overload for this record type. DescriptionOptions<R>() passes a
// null pointer, so an implementation must not dereference it.
const TDescriptionOptions& DescriptionOptionsDe(TypeOptionsCommunProduits*);

// Returns a modifiable reference. Bind it with & when changing options: a plain auto variable
// would hold a copy, and changes to that copy would not reach the record.
TypeOptionsCommunProduits& OptionsCommunProduits();

}  // namespace orv
