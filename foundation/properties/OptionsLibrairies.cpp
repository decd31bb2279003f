/*
 * Describes the shared libraries' options, holds their live record and decides whether a missing
 * login token may be accepted. Library code reads fields straight from the accessor, while generic
 * code finds them by path in the table. The login token option is the exception to direct reading:
 * JetonLoginFacultatif stands between the stored value and its effect, because the build type also
 * counts. The option is still loaded and saved like the others, so option files keep the same
 * content in both kinds of build.
 */
#include "foundation/properties/OptionsLibrairies.h"

#include "platform/rtl/InstanceGlobale.h"

namespace orv {

// Each entry yields a path, a type, an offset, a size and a default. For reseau.TaillePaquetsFlux
// that is a uint32_t of 4 bytes with default 64. Option<uint32_t> on that path, in any letter
// case, returns a pointer to the field, while Option<int32_t> returns null, because the type must
// match exactly. Entries with an empty description are found in the same way. The table is built
// on the first call and stays valid until the process ends.
ORV_OPTIONS(TypeOptionsLibrairies, u"Options Librairies",
            (debug, u"active le mode de debug (accès aux menus + infos détaillées)"),
            (trace.actif, u"activation des traces"),
            (trace.tracerblocs, u"tracer la vie des info-cours/blocs de ce cours (grilles v2)"),
            (xi.debugxi, u"debug des xi"),
            (xi.decalagenumeros, u"décalage numéros articles des xi (désactivez pour cacher les bugs)"),
            (xi.verifximodifie, u"vérification de non validation"),
            (xi.verifindexes, u"vérification des indexes"),
            (xi.IgnoreCheckCurrent, u"ignore interdiction usage article \"courant\""),
            (xi.autoriseZeroDansMasqueRecherche, u"autorise toujours la valeur zéro dans les champs de recherche"),
            (xi.SeuilSuppressionMultiple,
             u"seuil pour TListe_Transactionnelle.RemoveEnsemble pour suppression 1 à 1 ou en lots"),
            (xi.autoriseErreurGenreDansMasqueRecherche, u"autorise une erreur de genre dans les champs de recherche"),
            (assertions.OptionAssertThreadPrincipal,
             u"Point d'arrêt automatique sur assertion fausse (thread principal)"),
            (assertions.OptionAssertAutreThread, u"Point d'arrêt automatique sur assertion fausse (autre thread)"),
            (netbase.affichageTrace, u"Affichage du compte rendu de la lecture et écriture"),
            (netbase.verificationpostlecture, u"Déclenche une vérification postlecture"),
            (netbase.boitechecktransactionclient, u"Boite si création transaction pas en simulation côté client"),
            (netbase.NouvelleBaseCommeExemple, u"Nouvelle base considérée comme base exemple"),
            (netbase.VerifierDechiffrementALaLecture,
             u"Vérifier déchiffrement des chaines chiffrées lors de la lecture"),
            (database.coutVerificateurs, u""),
            (resultatbase.tracer, u""),
            (resultatbase.tracerpileappel, u""),
            (resultatbase.profondeurpileappels, u"Profondeur pile d'appels (-1 pour tracer la pile complète)"),
            (serveurhttp.ActiverKeepAlive, u"Activer le keep-alive"),
            (reseau.TaillePaquetsFlux, u"Taille des \"paquets\" lors de l'envoi de flux (en Ko)"),
            (reseau.TraceChargementBase, u"Trace des temps de transfert de flux"),
            (reseau.TraceFormatEchangeServeur, u"Niveau de trace du format des échanges du composant TKbServeur"),
            (reseau.TraceFormatEchangeClient, u"Niveau de trace du format des échanges du composant TKbClient"),
            (Interlocuteur.DelaiAttenteMax,
             u"Attente maximale par un TTimeoutInterlocuteur (milli-secondes). 0 pour une attente infinie"),
            (GestionTransfertFlux.CalculEmpreinteFluxComplet, u"Calcule une empreinte du flux complet côté serveur"),
            (GestionTransfertFlux.OptimisationCacheActivee, u"Active l'optimisation du cache pour certaines tables"),
            (GestionTransfertFlux.TraceCalculFluxMinimal, u"Activation trace de la fabrication du flux minimum"),
            (GuiKerbel.DelaiEditabiliteDoubleClicMultilignes,
             u"Pour que l'édition de cellule fonctionne avec élément multilignes"),
            (GuiKerbel.CheckCtrlOngletsEtAffichagesActivate,
             u"Déclencher l'assertion ds TKBControleOngletsEtAffichages (plsrs appel à AffichageActivate "
             u"consécutivement)."),
            (ServiceWeb.ValiderRequetes, u"Les requêtes du service web sont validées par rapport au schéma"),
            (ServiceWeb.ValiderReponses, u"Les réponses du service web sont validées par rapport au schéma"),
            (ComparaisonsParIcu,
             u"Passe par la dll ICU pour les comparaisons de chaînes (valeur prise en compte au démarrage "
             u"uniquement)"),
            (TolererInenxistenceJetonLogin, u"Tolérer l'inexistence du jeton login (pour tests unitaires C/S)"),
            (AffichagesToujoursVisibles, u"Force la visibilité des affichages"),
            (EspionStructureKerbel, u"Active l'espion structure KERBEL"),
            (TempsRalentissementArretServiceWindows, u"Ralentir temps arrêt du service Windows"),
            (GestionThemesVCL.themeactif, u"activer le thème"),
            (GestionThemesVCL.chargementdepuisfichier, u"charger depuis un fichier"),
            (GestionThemesVCL.fichier, u"fichier theme à charger"),
            (GestionThemesVCL.ModeSombre, u"Thème sombre"),
            (SuggestionSaisieFormatRNVP.Afficher,
             u"Suggérer la saisie au format RNVP La Poste pour pays de distribution FRANCE"),
            (AutoriserParseurListeAutomatique, u"Autoriser parseurAutomatique dans les listes"),
            (ForcerParseurListeAutomatique, u"Forcer parseurAutomatique dans les listes"),
            (GestionDeconnexions.ActiverTraces,
             u"activer les traces (option prise en compte au démarrage seulement)"),
            (DemarrerSurPlusPetitEcran, u"Démarrer app sur écran plus petit que le principal si même DPI"),
            (LimiteBlocsRangeurOnglets, u"Limite pour marquer \"trop de blocs\" dans un groupe d'onglets"));

namespace {
// The live record, distinct from the constant default record inside the description. Code that
// restores a default has to copy it from there, since the live value may have changed.
TInstanceGlobale<TypeOptionsLibrairies> GOptionsLibrairies;
}  // namespace

// Returns the live record, so a change shows at the next read. Code that copied a value earlier
// does not follow: InitialiserOptionsDebug takes debug once, and turning it on afterwards does not
// switch the debugging record.
TypeOptionsLibrairies& OptionsLibrairies() { return GOptionsLibrairies.Obtenir(); }

// Callers should ask this function and not read TolererInenxistenceJetonLogin themselves, since
// the field can be true in a build where it must have no effect. The choice is made by the
// preprocessor, so in an ordinary build the option is not even consulted.
bool JetonLoginFacultatif() {
#ifdef ORV_CONSTRUCTION_TEST
  // Read again on each call, so a test can change the option while running. It defaults to false,
  // so a test build also requires the token until the option is turned on.
  return OptionsLibrairies().TolererInenxistenceJetonLogin;
#else
  // Outside test builds a missing token is never tolerated, whatever the
  // options file says: the option only skips an authentication check.
  return false;
#endif
}

}  // namespace orv
