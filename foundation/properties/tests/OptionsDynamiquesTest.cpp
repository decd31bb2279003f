/*
 * Prints option sets through their run-time descriptors and compares the text with full expected
 * listings, so a changed order, path spelling, type or default shows up as a differing line.
 * Lister walks a description's options and Decrire turns one into text, reading the value at the
 * option's offset in a default record. Later tests check the descriptors against the memory
 * layout, then look options up by path in local records, which keeps the process-wide ones
 * untouched. The last test changes the live library options and has to put its value back, because
 * another test reads the same record.
 */
#include "foundation/properties/OptionsDynamiques.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "foundation/properties/OptionsAdminServeur.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "foundation/properties/OptionsCommunProduitsFichiersInternet.h"
#include "foundation/properties/OptionsDebug.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "platform/rtl/Casse.h"

namespace orv {
namespace {

// "path Type default" for one option, the default read from the set's default
// record through the option's descriptor.
std::string Decrire(const TInfoOption& AOption, const void* ADefaut) {
  // Decalage counts bytes from the start of the record, hence the char pointer. ADefaut must point
  // to the record type the option belongs to: nothing here can detect another one, and the read
  // would land on unrelated bytes.
  const void* valeur = static_cast<const char*>(ADefaut) + AOption.Decalage;
  const PTypeInfo type = AOption.Type;
  String texte = String(AOption.Chemin) + u" ";
  // Sets and texts have to be picked out first, because the last branch reads whatever remains as
  // an ordinal: Boolean, Integer, Cardinal or an enumeration.
  if (type->Kind == tkSet) {
    texte += u"set of " + String(type->Element->Nom) + u" [";
    const auto* octets = static_cast<const uint8_t*>(valeur);
    bool premier = true;
    // The 64-bit counter lets v go one past Max and end the loop, whatever the width of the
    // element type.
    for (int64_t v = type->Min; v <= type->Max; ++v) {
      // The first stored byte holds the values from Min rounded down to a multiple of 8, so Min /
      // 8 is subtracted from the byte index while the bit stays v % 8. With Min 0, value 10 is bit
      // 2 of byte 1; with Min 10, value 17 is bit 1 of byte 1, since 2 - 1 = 1.
      if (!(octets[v / 8 - type->Min / 8] & (1u << (v % 8)))) continue;
      texte += (premier ? u"" : u",") + GetEnumName(type->Element, v);
      // Cleared only once a member has been written, so the first one printed gets no comma even
      // when lower values are absent, and an empty set prints as [].
      premier = false;
    }
    texte += u"]";
  } else if (type == TypeInfo<String>()) {
    // The quotes make an empty default visible as '' instead of a line that ends in a space.
    texte += String(type->Nom) + u" '" + *static_cast<const String*>(valeur) + u"'";
  } else {
    // Plain numbers take this path too: GetEnumName gives their decimal digits, as in "Integer 20"
    // or "Integer -1", and the constant's name for an enumeration.
    texte += String(type->Nom) + u" " + GetEnumName(type, LireOrdinal(type, valeur));
  }
  return UTF8Encode(texte);
}

std::string Lister(const TDescriptionOptions& ADescription, const void* ADefaut = nullptr) {
  std::string liste;
  // A null ADefaut selects the description's own default record. A record passed explicitly must
  // be of the type described, as its address is used for each option in turn. Every entry ends
  // with a line feed, which is why the expected listings end with one as well.
  for (const TInfoOption& o : ADescription.Options) liste += Decrire(o, ADefaut ? ADefaut : ADescription.Defaut) + "\n";
  return liste;
}

TEST(OptionsDynamiquesTest, OptionsLibrairies) {
  const TDescriptionOptions& d = DescriptionOptions<TypeOptionsLibrairies>();
  EXPECT_EQ(d.Nom.FDescription, u"Options Librairies");
  // The expected text is a raw string, so its lines start at the margin: any indentation would
  // become part of the comparison. A dotted path names a field of a nested record, and one without
  // a dot a field of the set itself. Adding, moving or renaming an option means changing the
  // matching line here.
  EXPECT_EQ(Lister(d), R"(debug Boolean False
trace.actif Boolean False
trace.tracerblocs Cardinal 0
xi.debugxi Boolean False
xi.decalagenumeros TypeOptionDecalage cDecalageAucun
xi.verifximodifie Boolean False
xi.verifindexes Boolean False
xi.IgnoreCheckCurrent Boolean True
xi.autoriseZeroDansMasqueRecherche Boolean True
xi.SeuilSuppressionMultiple Integer 20
xi.autoriseErreurGenreDansMasqueRecherche Boolean False
assertions.OptionAssertThreadPrincipal TypeOptionAssert cAssertStd
assertions.OptionAssertAutreThread TypeOptionAssert cAssertStd
netbase.affichageTrace Boolean False
netbase.verificationpostlecture Boolean False
netbase.boitechecktransactionclient Boolean False
netbase.NouvelleBaseCommeExemple Boolean False
netbase.VerifierDechiffrementALaLecture Boolean False
database.coutVerificateurs Boolean False
resultatbase.tracer Boolean False
resultatbase.tracerpileappel Boolean False
resultatbase.profondeurpileappels Integer -1
serveurhttp.ActiverKeepAlive Boolean True
reseau.TaillePaquetsFlux Cardinal 64
reseau.TraceChargementBase Cardinal 0
reseau.TraceFormatEchangeServeur Cardinal 0
reseau.TraceFormatEchangeClient Cardinal 0
Interlocuteur.DelaiAttenteMax Integer 300000
GestionTransfertFlux.CalculEmpreinteFluxComplet Boolean False
GestionTransfertFlux.OptimisationCacheActivee Boolean True
GestionTransfertFlux.TraceCalculFluxMinimal Boolean False
GuiKerbel.DelaiEditabiliteDoubleClicMultilignes Cardinal 160
GuiKerbel.CheckCtrlOngletsEtAffichagesActivate Boolean False
ServiceWeb.ValiderRequetes Boolean False
ServiceWeb.ValiderReponses Boolean False
ComparaisonsParIcu Boolean True
TolererInenxistenceJetonLogin Boolean False
AffichagesToujoursVisibles Boolean False
EspionStructureKerbel Boolean False
TempsRalentissementArretServiceWindows Integer 0
GestionThemesVCL.themeactif Boolean True
GestionThemesVCL.chargementdepuisfichier Boolean False
GestionThemesVCL.fichier string ''
GestionThemesVCL.ModeSombre Boolean False
SuggestionSaisieFormatRNVP.Afficher Boolean True
AutoriserParseurListeAutomatique Boolean True
ForcerParseurListeAutomatique Boolean False
GestionDeconnexions.ActiverTraces Boolean False
DemarrerSurPlusPetitEcran Boolean False
LimiteBlocsRangeurOnglets Integer 3000
)");
  const TInfoOption* o = d.Trouver(u"reseau.TaillePaquetsFlux");
  // Stops the test on a failed lookup, since the next line dereferences the result.
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->Declaration.FDescription, u"Taille des \"paquets\" lors de l'envoi de flux (en Ko)");
}

TEST(OptionsDynamiquesTest, OptionsAdminServeurEtFichiersInternet) {
  const TDescriptionOptions& admin = DescriptionOptions<TypeOptionsAdminServeur>();
  EXPECT_EQ(admin.Nom.FDescription, u"Options Admin Serveur");
  EXPECT_EQ(Lister(admin), "debug Boolean False\nForcerVisibiliteBarre Boolean False\n");
  // Taken by position: index 1 is the second line of the listing just compared,
  // ForcerVisibiliteBarre.
  EXPECT_EQ(admin.Options[1].Declaration.FDescription, u"Force la visibilité de la barre de contrôle");

  const TDescriptionOptions& internet = DescriptionOptions<TypeOptionsCommunProduitsFichiersInternet>();
  EXPECT_EQ(internet.Nom.FDescription, u"Options CommunProduits Fichiers Internet");
  // Of the two text options in this set, only the image directory has a default that is not empty.
  EXPECT_EQ(Lister(internet), R"(DureeVieMaxPolling Integer 120
ActiverRegroupementJS Boolean True
ActiverRegroupementCss Boolean True
ActiverLectureRessource Boolean True
InclureFichiersDebug Boolean False
ActualisationProjetSurRechargement Boolean False
GenererCodeProtege Boolean False
CompilationTSDemarrage Boolean False
AvecNumeroRepertoireUrlJS Boolean False
DebugMappingTS Boolean False
DesactiverDeconnexionSurFermetureNav Boolean False
Offuscateur.ActiverOffuscateurJs Boolean False
Offuscateur.ActiverOffuscateurCss Boolean False
Offuscateur.SupprimerCommentaires Boolean False
Offuscateur.SupprimerCaracteresInutile Boolean False
Offuscateur.SupprimerAssert Boolean False
Offuscateur.SupprimerZonesDebug Boolean False
TelechargementRessources.ConfigurationTestLocal Boolean False
TelechargementRessources.UrlTelechargementServeurLocal string ''
TelechargementRessources.RepertoireImagesServeurLocal string 'images'
TelechargementRessources.FichierDeclaratifDev Boolean False
ChiffrementAESCompressionJSONEnHttps Boolean False
ActiverDemoGraphique Boolean False
)");
}

TEST(OptionsDynamiquesTest, OptionsCommunProduits) {
  const TDescriptionOptions& d = DescriptionOptions<TypeOptionsCommunProduits>();
  // Set options appear in this listing with their members in ascending ordinal order, because
  // Decrire walks from Min to Max, and not in the order the default was written.
  EXPECT_EQ(d.Nom.FDescription, u"Options CommunProduits");
  // Endpoints, addresses and the video service's key have empty defaults.
  EXPECT_EQ(Lister(d), R"(debug Boolean False
autoriserlancementserveursansservicent Boolean False
VerifRegistreMenuKerbel Boolean True
tracetacheauto.compactagebase Boolean False
tracetacheauto.niveauarchivagebase Integer 1
tracetacheauto.niveausauvegardebase Integer 1
demandeexportsts.urltestactive Boolean False
demandeexportsts.urltest string ''
demandeexportent.urltestactive Boolean False
demandeexportent.urltest string ''
demandeAutorisationCommunication.urltestactive Boolean False
demandeAutorisationCommunication.urltest string ''
demandeactivationnotification.urltestactive Boolean False
demandeactivationnotification.urltest string ''
infosdynserviceweb.urltestactive Boolean False
infosdynserviceweb.urltest string ''
EspaceClientTest.urlactive Boolean False
EspaceClientTest.url string ''
DemandeRappelTelephoniqueTest.urlactive Boolean False
DemandeRappelTelephoniqueTest.url string ''
DemandeAccesSecurisePageProfil.urlactive Boolean False
DemandeAccesSecurisePageProfil.url string ''
PropositionAmeliorationTest.urlactive Boolean False
PropositionAmeliorationTest.url string ''
RapportErreurTest.urlactive Boolean False
RapportErreurTest.url string ''
SMS.EnvoiServeur Boolean True
SMS.Envoyer Boolean True
SMS.TracerEnvoi Boolean False
SMS.TracerReponse Boolean False
SMS.ModeTest Boolean False
SMS.NomServeurTest string ''
SMS.PortServeurTest Integer 443
SMS.RacineServeurTest string ''
SMS.NbSMSEnvoyesParPaquet Integer 100
SMS.NbSMSIDEnvoyesParPaquet Integer 50
SMS.RappelsParSMSSansVerifDate Boolean False
serveurhttp.TracesThreadEcoute Boolean False
serveurhttp.SddlListeReservationsUrl string ''
sauvegardeserveur.autorisermodenormalcontextesavbaseclient Boolean False
sauvegardeserveur.enminutes Boolean False
UrlExportAutoHebergement string ''
BackupAutoActif Boolean True
MontrerErreurCalculMoyenne Boolean False
TestsCharge.SeuilValidationME Integer 0
ApiMaileva.serveurAPIMailevaTest Boolean False
ApiMaileva.urltest string ''
ApiMaileva.Archivage Boolean False
ApiMaileva.AfficherFonctionnalite Boolean True
ApiMaileva.EnvoyerAMaileva Boolean True
ApiMaileva.NiveauTrace typeNiveauTrace ont_Mini
Impression.TraceCadre Boolean False
Impression.TraceRectCanvas Boolean False
Impression.ExportMdPDebug Boolean False
Impression.ImportONDECorrection Boolean False
Impression.ImportExportTest Boolean False
Impression.NbMaxEMails Integer 50
SignatureElec.ModeOTP Boolean False
SignatureElec.FastActu Boolean False
SignatureElec.ForcerDateExpiration Boolean False
SignatureElec.NbJourDateExpirationForcee Integer 1
SiteWebStatistiquesHeberges.url string ''
SiteWebStatistiquesHeberges.urlServiceClientCAS string ''
ModeDemoServeurHTTP Boolean False
ActiverDelegationsAuthentificationItalien Boolean False
KiosquesRessourcesNumeriques.RepertoirePersistanceXMLCatalogueClient string ''
Partenaires.debugWidget Boolean False
Partenaires.forcerSansConfig Boolean False
Partenaires.repertoireFichiers string 'C:\TestDonneesExternesPartenaires'
CreerUneCopieDesParamsUsrAuFormatXML Boolean False
CourrierAssistance.urltestactive Boolean False
CourrierAssistance.urltest string ''
CourrierAssistance.emaildestinataire string ''
DemandeAccesETS.actif Boolean True
DemandeAccesETS.urlactive Boolean False
DemandeAccesETS.url string ''
DemandeAccesForum.actif Boolean True
DemandeAccesForum.urlactive Boolean False
DemandeAccesForum.url string ''
ServeurCAS.DureeVieTicketService Integer 30
ClientCASTest.declarationactive Boolean False
ClientCASTest.urlservice string ''
ClientCASTest.nompartenaire string 'ClientCASTest'
GestionAppelAideEnLigne.urldevactive Boolean False
GestionAppelAideEnLigne.urldev string ''
NotifAdressesServeursConstatees.active Boolean True
NotifAdressesServeursConstatees.urltestactive Boolean False
NotifAdressesServeursConstatees.urltest string ''
RechercheAdressesServeurs.active Boolean True
RechercheAdressesServeurs.urltestactive Boolean False
RechercheAdressesServeurs.urltest string ''
ApiNotifMail.urlunsubtestactive Boolean False
ApiNotifMail.urlunsubtest string 'http://localhost:2441/api/notification/v1/unsubscribe/'
NotifPushMobile.envoiRapide Boolean False
NotifPushMobile.frequence Integer 1
WebServiceRGPD.urltestactive Boolean False
WebServiceRGPD.urltest string ''
PublicationPhotoNonAutorise_Forcer Boolean False
RecuperationDonneesARD.Activer Boolean True
RecuperationDonneesARD.UtiliserPartenaireTest Boolean False
TemporisationCourrierSmtpARetenter Integer 15
ConsulationEmailEnvoye.UtiliseHtmlViewerPourVisuEmailEnvoye Boolean False
ConsulationEmailEnvoye.UtiliseFauxStatutsPourVisuEmailEnvoye Boolean False
ConsulationEmailEnvoye.AfficheBoutonListeDestUniquementSiNecessaire Boolean True
ConsulationEmailEnvoye.AfficheColonnePieceJointe Boolean True
SimulerMajDisponible Boolean False
ActiverTraceBlacklistage Boolean False
IdentUtilisateurSimuleConsoleHebergement Cardinal 0
NotificationsTest Boolean False
AideEnLigneTest Boolean False
Cloud.TraceDetailleeApi Boolean False
Cloud.SimulerAccident TypeAccidentCloud cAccidentCloudAucun
PersonnalisationBasesExemples.MesBasesExemples string ''
PersonnalisationBasesExemples.IgnorerBasesOfficielles Boolean False
PersonnalisationBasesExemples.LRepertoireSaveAs string ''
TracesSessionsUtilisateurs Boolean False
TracesJetonWsFed Boolean False
HubDelegationAuthentification.serveurProduction Boolean True
HubDelegationAuthentification.urltestactive Boolean False
HubDelegationAuthentification.urltestconfiance string ''
UrlPasserelleNavigateur string ''
AideContextuelleDyn.ProduitsActifs set of TypeProduitKerbel [PKB_TABRIX,PKB_NORVANE,PKB_OV,PKB_SOLVIRE]
AideContextuelleDyn.PaysDistributionActifs set of TypePaysDistribution [FRANCE,ITALIE,BELGIQUE,SUISSE,PAYSBAS,CANADA,USA]
AideContextuelleDyn.urltestactive Boolean False
AideContextuelleDyn.Url string ''
AideContextuelleDyn.ApiKey string ''
VisioBigBlueButton.Active Boolean False
VisioBigBlueButton.UrlAPI string ''
VisioBigBlueButton.Cle string ''
VisioBigBlueButton.TraceBasNiveauActive Boolean False
ApiCPRO.urlApiCPRO TypeURLCpro urlcpro_Production
ApiCPRO.TracerEchangeCPROJournauxRest Boolean False
ToujoursAutoriserSuppressionArchSauvPourVMFormation Boolean False
ApiDemandeAutorisationAssitanceTest.Active Boolean False
ApiDemandeAutorisationAssitanceTest.UrlAPI string ''
DesactiverCacheBase Boolean False
ApiEmargement typeNiveauTrace ont_Mini
ActiverAffichagePourIframeENT Boolean False
DelaiGraceMotDePasseExpire Integer 30
)");
}

TEST(OptionsDynamiquesTest, OptionsDebugAndItsTwoDefaultRecords) {
  const TDescriptionOptions& d = DescriptionOptions<TypeOptionsDebug>();
  EXPECT_EQ(d.Nom.FDescription, u"Options OV Debug");
  // The description's own default is the ordinary record, so a caller of Lister that names no
  // record gets the ordinary values and never those of debug mode.
  EXPECT_EQ(Lister(d, &OptionsDebugParDefaut()), Lister(d));
  // Both records, option by option: "path Type ordinary / in debug mode".
  std::string lignes;
  // Both listings come from the same description, so line n of one and line n of the other are the
  // same option, and only the values can differ.
  std::istringstream ordinaire(Lister(d, &OptionsDebugParDefaut())),
      debug(Lister(d, &OptionsDebugParDefautModeDebug()));
  // The ordinary line is kept whole and only the value is taken from the other, as the text after
  // its last space: "TimeoutResoluteurIntegre Integer 180" yields "180", giving "... Integer 180 /
  // 180". That works as long as no debug default contains a space, since only its last word would
  // be kept.
  for (std::string a, b; std::getline(ordinaire, a) && std::getline(debug, b);)
    lignes += a + " / " + b.substr(b.rfind(' ') + 1) + "\n";
  EXPECT_EQ(lignes, R"(NumeroCoursDansColonne Boolean False / True
NumeroCoursDansBloc Boolean False / True
NumeroCoursDansBlocImpression Boolean False / False
NumeroCoursDansFicheCours Boolean False / True
DomainePresenceRessourceDansCoursDansBlocImpression Boolean False / False
AvecColonnesNbLiensEtNbTD Boolean False / False
PageDebogageServiceWeb Boolean False / True
NumeroOrdrePeriodeVisible Boolean False / True
AvecEspaceMobileAppariteur Boolean False / True
TracerPoseCours Boolean False / False
DebugPlacesDontTracerValeurs string '' / ''
GenrationPourHebergementAvecMessage Boolean False / True
GrillesHebdoSynchronisentGabarit Boolean False / False
TimeoutResoluteurIntegre Integer 180 / 180
MaxSemaineResoluteurExpress_Cumulables Integer 1 / 1
MaxSemaineResoluteurExpress_Variables Integer 3 / 3
NombreMaxEvaluationsFenetreSelectionCours Integer 500000 / 500000
DebugOngletNotation Boolean False / True
DebugNotationMultiAnnees Boolean False / False
InhiberChiffrementQCM Boolean False / True
StopperMajMenus Boolean False / False
DebugOptimisationRepartitionSalle Boolean False / False
DebugAffichageSelectionCoursHint Boolean False / True
repartiteur_salles.LimiteBacktrackingRepartitionSalles Integer 1000 / 1000
repartiteur_salles.LimiteCombinatoireReaffectation Integer 2000 / 2000
repartiteur_salles.MaxDeposeOptimiseur string '4,3,2' / '4,3,2'
DebugOngletEvaluationsEtudiants Boolean False / True
DesactiverVerificationSurChangementSousRelease Boolean False / False
PenaliteSemaineContrainteOrdonnancement Integer 10 / 10
TraceImportBaseAuxiliaire Boolean False / False
LogImportBaseAuxiliaire Boolean False / False
DebugAbsencesRetardsDispenses Boolean False / True
ActiverVerificateurBaseAuDemarrage Boolean True / True
ActiverImportRNCP Boolean True / True
ActiverExportSIUF Boolean True / True
)");
  // A count for the large set, so that an option added or dropped there is noticed apart from the
  // text comparison.
  EXPECT_EQ(DescriptionOptions<TypeOptionsCommunProduits>().Options.size(), 139u);
}

TEST(OptionsDynamiquesTest, FieldsAreWhereTheTableSays) {
  // Each option lies inside its record, and no two overlap.
  for (const TDescriptionOptions* d :
       {&DescriptionOptions<TypeOptionsLibrairies>(), &DescriptionOptions<TypeOptionsAdminServeur>(),
        &DescriptionOptions<TypeOptionsCommunProduitsFichiersInternet>(),
        &DescriptionOptions<TypeOptionsCommunProduits>(), &DescriptionOptions<TypeOptionsDebug>()}) {
    // First byte after the previous option. Padding is allowed, overlap is not: a one-byte Boolean
    // at offset 0 moves this to 1, and a Cardinal at offset 4 still passes. The check also
    // requires the table to list options by ascending offset.
    int32_t fin = 0;
    // Rebuilt for each description, because paths need to be unique only within one set: "debug"
    // exists in the library options and in the server administration ones.
    std::set<String> chemins;
    for (const TInfoOption& o : d->Options) {
      EXPECT_GE(o.Decalage, fin) << UTF8Encode(o.Chemin);
      // The end computed below relies on Taille, so it has to agree with the size held by the
      // type's own descriptor.
      EXPECT_EQ(o.Taille, o.Type->Taille) << UTF8Encode(o.Chemin);
      fin = o.Decalage + o.Taille;
      // Lookup ignores case, so two paths equal once upper-cased could not be told apart. The
      // insertion reports false for the second of them.
      EXPECT_TRUE(chemins.insert(MajusculesInvariant(o.Chemin)).second)
          << "two options differ only by case: " << UTF8Encode(o.Chemin);
    }
  }
  TypeOptionsLibrairies options;
  // Comparing addresses, not values, shows that Option returns a pointer into the record it was
  // given, so writing through it changes that record's field.
  EXPECT_EQ(Option<int32_t>(options, u"Interlocuteur.DelaiAttenteMax"), &options.Interlocuteur.DelaiAttenteMax);
  EXPECT_EQ(Option<String>(options, u"GestionThemesVCL.fichier"), &options.GestionThemesVCL.fichier);
}

TEST(OptionsDynamiquesTest, ReadAndChangedByNameWhateverTheCase) {
  // A server's options, held apart from the console's own.
  TypeOptionsLibrairies serveur;
  const TDescriptionOptions& d = DescriptionOptions<TypeOptionsLibrairies>();
  // Both spellings must lead to the same descriptor, not just to equal ones.
  EXPECT_EQ(d.Trouver(u"XI.DECALAGENUMEROS"), d.Trouver(u"xi.decalagenumeros"));
  // A group name is not an option in itself, and the next line shows that a path one letter short
  // is not completed either.
  EXPECT_EQ(d.Trouver(u"xi"), nullptr);
  EXPECT_EQ(d.Trouver(u"xi.decalagenumero"), nullptr);

  *Option<uint32_t>(serveur, u"RESEAU.taillepaquetsflux") = 128;
  // Read back through the field itself, to prove that the write by name reached this record.
  EXPECT_EQ(serveur.reseau.TaillePaquetsFlux, 128u);
  *Option<TypeOptionDecalage>(serveur, u"xi.DecalageNumeros") = cDecalageFixe;
  EXPECT_EQ(serveur.xi.decalagenumeros, cDecalageFixe);
  *Option<String>(serveur, u"gestionthemesvcl.FICHIER") = u"theme.qss";
  EXPECT_EQ(serveur.GestionThemesVCL.fichier, u"theme.qss");
  // Expects the default 64, so it also depends on no other test leaving this option changed in the
  // process-wide record.
  EXPECT_EQ(OptionsLibrairies().reseau.TaillePaquetsFlux, 64u) << "the live options are another record";

  // Both types are 32 bits wide, so comparing sizes would let this through. The requested type has
  // to match the declared one, otherwise the answer is null.
  EXPECT_EQ(Option<int32_t>(serveur, u"reseau.TaillePaquetsFlux"), nullptr) << "a Cardinal is not an Integer";
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments. Equal pointers mean that both spellings reach the same default.
  EXPECT_EQ((DefautOption<uint32_t, TypeOptionsLibrairies>(u"reseau.taillepaquetsflux")),
            (DefautOption<uint32_t, TypeOptionsLibrairies>(u"reseau.TaillePaquetsFlux")));
  EXPECT_EQ(*(DefautOption<uint32_t, TypeOptionsLibrairies>(u"reseau.TaillePaquetsFlux")), 64u);

  // A set is replaced as a whole: the default holds four products, and only PKB_OV is left after
  // the assignment.
  TypeOptionsCommunProduits produits;
  *Option<TypeProduitsKerbel>(produits, u"AideContextuelleDyn.ProduitsActifs") = TypeProduitsKerbel{PKB_OV};
  EXPECT_EQ(produits.AideContextuelleDyn.ProduitsActifs, TypeProduitsKerbel{PKB_OV});
  EXPECT_NE(Option<bool>(produits, u"consulationemailenvoye.affichecolonnepiecejointe"), nullptr)
      << "misspelt names are the names";
}

TEST(OptionsDynamiquesTest, MissingLoginTokenToleratedOnlyInTestBuilds) {
  // A reference to the process-wide record, not a copy: JetonLoginFacultatif takes no argument, so
  // the option has to be changed there to influence it.
  TypeOptionsLibrairies& options = OptionsLibrairies();
  *Option<bool>(options, u"TolererInenxistenceJetonLogin") = true;
  EXPECT_TRUE(options.TolererInenxistenceJetonLogin) << "the option is read and kept";
#ifdef ORV_CONSTRUCTION_TEST
  EXPECT_TRUE(JetonLoginFacultatif());
#else
  // Outside test builds the option has no effect: the token stays mandatory although the field was
  // just read back as true.
  EXPECT_FALSE(JetonLoginFacultatif());
#endif
  // Puts the default back for the tests that follow. The checks above are EXPECT ones, so a
  // failure among them does not skip this line.
  options.TolererInenxistenceJetonLogin = false;
  EXPECT_FALSE(JetonLoginFacultatif());
}

}  // namespace
}  // namespace orv
