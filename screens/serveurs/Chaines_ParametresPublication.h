// The texts of a data server's publication tab: where its clients reach it on the internal network
// and from outside, the list of the machine's addresses, and the refusals of each change.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The label ends with its colon, as do most of those placed before a value in this tab.
inline constexpr StringView RS_PPS_NomPublication = u"Nom de publication du planning :";
inline constexpr StringView RS_PPS_ReseauInterne =
    u"Pour une connexion directe à ce serveur de planning depuis le réseau interne";
inline constexpr StringView RS_PPS_AdresseIP = u"Adresse IP :";
inline constexpr StringView RS_PPS_Nom = u"Nom";
inline constexpr StringView RS_PPS_PortEcoute = u"Port d'écoute :";
// Ends with a space after the colon, unlike "Port d'écoute :", so a name can be appended directly.
inline constexpr StringView RS_PPS_NomPoste = u"Nom : ";
inline constexpr StringView RS_PPS_EcouterSur = u"Écouter sur :";
// This and the next text are the two answers to "Écouter sur :". The second ends with a colon
// because an address follows it.
inline constexpr StringView RS_PPS_ToutesLesAdresses = u"Toutes les adresses";
inline constexpr StringView RS_PPS_UniquementAdresse = u"Uniquement l'adresse :";
inline constexpr StringView RS_PPS_AccesExterieur =
    u"Pour une connexion directe à ce serveur de planning depuis l'extérieur";
inline constexpr StringView RS_PPS_ConnexionControleurRequise =
    u"Vous devez être connecté au contrôleur pour accéder à ces informations.";
// The milder of two locks: a server in use keeps its address and name fixed. The next text, for a
// server in service, rules out every change.
inline constexpr StringView RS_PPS_ServeurUtilise =
    u"Ce serveur est utilisé, l'adresse IP et le nom ne sont plus modifiables.";
inline constexpr StringView RS_PPS_ServeurEnService = u"Ce serveur est en service, il n'est plus modifiable.";
// The quotation marks around %s are escaped and belong to the text; the argument is the bare name.
// The plural form has its own constant, so the choice depends on the number of cards.
inline constexpr StringView RS_PPS_UneCarteReseau = u"Une seule carte réseau sur le poste abritant \"%s\"";
inline constexpr StringView RS_PPS_PlusieursCartesReseau = u"Plusieurs cartes réseaux sur le poste abritant \"%s\"";
inline constexpr StringView RS_PPS_AdressePublique = u"Adresse publique (IP ou nom) du poste abritant";

// A short headline for a refusal; the texts after it give the detail for each setting. The
// deletion and the creation have headlines of their own further down.
inline constexpr StringView RS_PPS_ModificationImpossible = u"Modification impossible !";
inline constexpr StringView RS_PPS_NomPublicationObligatoire = u"Le nom de publication doit être renseigné";
inline constexpr StringView RS_PPS_NomPublicationNonModifie = u"Le nom de publication n'a pas pu être modifié";
inline constexpr StringView RS_PPS_NomPosteNonModifie = u"Impossible de modifier le nom du poste";
inline constexpr StringView RS_PPS_AdresseIPInvalide = u"Cette adresse IP n'est pas valide !";
inline constexpr StringView RS_PPS_AdresseNonModifiee = u"Impossible de modifier l'adresse du serveur.";
inline constexpr StringView RS_PPS_PortNonModifie = u"Impossible de modifier le port d'écoute TCP du serveur.";

// The column title carries no colon, which is why it isn't shared with RS_PPS_AdresseIP.
inline constexpr StringView RS_PPS_ColonneAdresseIP = u"Adresse IP";
inline constexpr StringView RS_PPS_SuppressionImpossible = u"Suppression impossible !";
inline constexpr StringView RS_PPS_AdresseNonSupprimee = u"Impossible de supprimer cette adresse IP";
inline constexpr StringView RS_PPS_CreationImpossible = u"Création impossible !";
// Refuses a duplicate: an address can stand in the list once.
inline constexpr StringView RS_PPS_AdresseDejaPresente = u"L'adresse IP est déjà dans la liste";
inline constexpr StringView RS_PPS_ServeurSecondaireNonModifiable =
    u"Les adresses IP d'un serveur secondaire ne peuvent pas être modifiées ici.";

}  // namespace orv
