// The texts of the network search for servers, its settings window, the address-and-port frame
// and the direct-connection window.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_TitreRechercheServeurUDP = u"Rechercher un serveur sur le réseau";
// Has no placeholder: the port's number is not part of the text.
inline constexpr StringView RS_ConsigneRechercheServeurUDP = u"Serveurs du réseau accessible au numéro de port UDP";
inline constexpr StringView RS_FermerRechercheServeurUDP = u"Fermer";
inline constexpr StringView RS_TitreColonnePoste = u"Poste";
inline constexpr StringView RS_TitreColonneNomBase = u"Nom de la base";
inline constexpr StringView RS_TitreColonneVersion = u"Version";
// The suffix of the name gives the arguments in order: _SD takes a string then an integer, so
// "poste" and 4000 give "poste : 4000". A changed text must keep both placeholders in that order.
inline constexpr StringView RS_HotePort_SD = u"%s : %d";
inline constexpr StringView RS_ServeurIndetermine = u"Serveur indéterminé ...";
inline constexpr StringView RS_Selectionner = u"Sélectionner";

inline constexpr StringView RS_TitreParametrageRechercheUDP = u"Paramétrage avancé recherche UDP";
// Unlike RS_LibellePortTCP, this label does not name the protocol; the window's title does.
inline constexpr StringView RS_LibellePortUDP = u"Port :";
inline constexpr StringView RS_LibelleGroupeMulticast = u"Adresse groupe multicast :";
inline constexpr StringView RS_Reinitialiser = u"Réinitialiser";
// One string argument, the address refused: "abc" gives "Adresse de type IPV4 invalide : abc".
inline constexpr StringView RS_AdresseIPV4Invalide_S = u"Adresse de type IPV4 invalide : %s";

inline constexpr StringView RS_ExplicationsConnexionDirecte =
    u"Saisissez les paramètres de connexion directe au serveur :";
inline constexpr StringView RS_LibelleAdresseMachine = u"Adresse de la machine (Nom ou IP) :";
inline constexpr StringView RS_LibellePortTCP = u"Port TCP :";
inline constexpr StringView RS_LibelleDesignationServeur = u"Désignation du serveur :";
inline constexpr StringView RS_LibelleRechercheServeurUDP =
    u"Recherchez un serveur si vous êtes sur le réseau d'un établissement";
inline constexpr StringView RS_TitreModifierServeur = u"Modifier le serveur";

}  // namespace orv
