// The texts of a data server's banner: its state and base lines, the hints of its base buttons and
// the captions of its base commands and menus.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// ---- State and base lines
inline constexpr StringView RS_BandeauOVIndisponible = u"indisponible";
// The state texts are whole phrases without a final full stop, to be shown as they stand on a line
// of the banner.
inline constexpr StringView RS_BandeauOVEnService = u"en service";
inline constexpr StringView RS_BandeauOVDeconnecteControleur = u"Déconnecté du contrôleur";
inline constexpr StringView RS_BandeauOVAMettreEnService = u"À mettre en service";
inline constexpr StringView RS_BandeauOVAucunServiceWindows = u"Aucun service windows associé";
inline constexpr StringView RS_BandeauOVConnexionServiceWindows = u"Connexion au service windows en cours";
inline constexpr StringView RS_BandeauOVServiceWindowsArrete = u"Le service windows est arrêté";
// Three n, as the product has always written it.
inline constexpr StringView RS_BandeauOVPlanningInconnu = u"Ce plannning est inconnu du contrôleur";
inline constexpr StringView RS_BandeauOVAucuneBaseAssociee = u"Aucune base associée";
// Ends with a colon and a space, so that a value can be put directly behind it.
inline constexpr StringView RS_BandeauOVClientsConnectes = u"Clients connectés : ";

// ---- Base buttons
inline constexpr StringView RS_BandeauOVHintCreerBase = u"Créer une nouvelle base vide";
// The hint has the words of the command RS_BandeauOVOuvrirBase without its dots.
inline constexpr StringView RS_BandeauOVHintOuvrirBase = u"Ouvrir une base";
inline constexpr StringView RS_BandeauOVHintRouvrirBase = u"Rouvrir une base";
// Same text as the command RS_BandeauOVFermerBase, under a name of its own: a change to one does
// not reach the other.
inline constexpr StringView RS_BandeauOVHintFermerBase = u"Fermer la base";

// ---- Base commands
inline constexpr StringView RS_BandeauOVOuvrirBase = u"Ouvrir une base ...";
inline constexpr StringView RS_BandeauOVRouvrirBase = u"Rouvrir une base";
inline constexpr StringView RS_BandeauOVNouvelleBase = u"Nouvelle base ...";
inline constexpr StringView RS_BandeauOVFermerBase = u"Fermer la base";
inline constexpr StringView RS_BandeauOVEnregistrer = u"Enregistrer";
inline constexpr StringView RS_BandeauOVEnregistrerSous = u"Enregistrer sous ...";
inline constexpr StringView RS_BandeauOVCreerCopie = u"Créer une copie de la base ...";
inline constexpr StringView RS_BandeauOVPreparerAnneeSuivante = u"Préparer l'année suivante...";
inline constexpr StringView RS_BandeauOVOuvrirBaseExemple = u"Ouvrir la base exemple ...";
// Takes one text: with "*.abc" it reads "chiffrée (*.abc) ...". The lower-case start makes it the
// end of a longer phrase.
inline constexpr StringView RS_BandeauOVChiffree = u"chiffrée (%s) ...";
// The stars are in the pattern and the dots are not, so each argument brings its own dot: ".abc"
// and ".abd" give "*.abc, *.abd".
inline constexpr StringView RS_BandeauOVDeuxExtensions = u"*%s, *%s";
// The extension is fixed here, so this text takes no argument, unlike RS_BandeauOVChiffree.
inline constexpr StringView RS_BandeauOVCompressee = u"compressée (*.zip) ...";
inline constexpr StringView RS_BandeauOVDechiffrerSeulement = u"en la déchiffrant seulement ...";
inline constexpr StringView RS_BandeauOVConvertirBase = u"Convertir la base...";
inline constexpr StringView RS_BandeauOVRechercherBase = u"Rechercher une base ...";
inline constexpr StringView RS_BandeauOVAssocierBase = u"Associer une base";
// The %s stands in the middle of the sentence and must stay in a translation.
inline constexpr StringView RS_BandeauOVGenererHebergement = u"Générer le fichier %s pour l'hébergement ...";
// Takes one argument, the name that ends the caption.
inline constexpr StringView RS_BandeauOVAProposDe = u"A propos de %s";

// ---- Menus
inline constexpr StringView RS_BandeauOVRecupererArchive = u"Récupérer une archive";
inline constexpr StringView RS_BandeauOVFabriquerArchive = u"Fabriquer une archive";
inline constexpr StringView RS_BandeauOVHebergement = u"HEBERGEMENT DE Orvalis";

}  // namespace orv
