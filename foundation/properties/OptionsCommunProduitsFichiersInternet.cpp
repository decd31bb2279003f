/*
 * Gives the web file options their description table and the one live record of the process. The
 * table, built by ORV_OPTIONS, maps each dotted path to a type, an offset and a default, so
 * generic code can reach a field by name. Code that knows the field reads it directly through the
 * accessor at the end. The defaults sit in a separate constant record, so changing the live
 * options leaves them intact.
 */
#include "foundation/properties/OptionsCommunProduitsFichiersInternet.h"

#include "platform/rtl/InstanceGlobale.h"

namespace orv {

// Each path is used both as text and as a member expression, so a misspelt field fails to compile.
// A field left out of the list would still work in C++ but could not be found by path. The 120
// quoted in the first description is typed by hand and has to follow the field's initialiser.
ORV_OPTIONS(TypeOptionsCommunProduitsFichiersInternet, u"Options CommunProduits Fichiers Internet",
            (DureeVieMaxPolling, u"Duree de vie max du long polling en secondes (entre 10 et 240, 120 par defaut)"),
            (ActiverRegroupementJS, u"Activer le regroupement des fichiers internet"),
            (ActiverRegroupementCss, u"Activer le regroupement des fichiers css"),
            (ActiverLectureRessource, u"Activer la lecture des fichiers internet dans un fichier ressource"),
            (InclureFichiersDebug, u"Inclure les fichiers de debug"),
            (ActualisationProjetSurRechargement,
             u"Actualisation du projet sur chaque rechargement (hors lecture ressource)"),
            (GenererCodeProtege, u"Génération de code javascript protégé sur le démarrage de l'application"),
            (CompilationTSDemarrage,
             u"Compilation TS des projets sur le démarrage de l'application (hors lecture ressource)"),
            (AvecNumeroRepertoireUrlJS, u"Ajouter numero repertoire dans l'url des js (pour debugger VsCode)"),
            (DebugMappingTS, u"Debug avec le mapping Typescript (uniquement en dev)"),
            (DesactiverDeconnexionSurFermetureNav,
             u"Desactiver la déconnexion sur fermeture du navigateur (utile pour simuler bcp de sessions)"),
            (Offuscateur.ActiverOffuscateurJs, u"Activer offuscateur Javascript"),
            (Offuscateur.ActiverOffuscateurCss, u"Activer offuscateur Css"),
            (Offuscateur.SupprimerCommentaires, u"Supprimer les commentaires"),
            (Offuscateur.SupprimerCaracteresInutile, u"Supprimer les caracteres inutiles (fichiers Js)"),
            (Offuscateur.SupprimerAssert, u"Supprimer les assert (fichiers Js)"),
            (Offuscateur.SupprimerZonesDebug, u"Supprimer les zones DEBUG \"/*[IFDEBUG]*/\""),
            (TelechargementRessources.ConfigurationTestLocal, u"Configuration test local"),
            (TelechargementRessources.UrlTelechargementServeurLocal,
             u"Url locale de téléchargement fonds écran (.data et images)"),
            (TelechargementRessources.RepertoireImagesServeurLocal, u"Répertoire images serveur local"),
            (TelechargementRessources.FichierDeclaratifDev,
             u"Utilisation Fichier déclaration de développement (C_NomFileDev)"),
            (ChiffrementAESCompressionJSONEnHttps, u"Chiffrement AES + compression requetes JSON en Https"),
            (ActiverDemoGraphique, u"Activer les urls demo.graphique en prod"));

namespace {
// Local to this file, so other code reaches the record through the accessor below.
TInstanceGlobale<TypeOptionsCommunProduitsFichiersInternet> GOptionsCommunProduitsFichiersInternet;
}  // namespace

// Hands out the live record itself, so a write through the reference is seen by later readers.
TypeOptionsCommunProduitsFichiersInternet& OptionsCommunProduitsFichiersInternet() { return GOptionsCommunProduitsFichiersInternet.Obtenir(); }

}  // namespace orv
