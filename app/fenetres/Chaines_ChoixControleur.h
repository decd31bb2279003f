// The texts of the controller choice frame.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_RechercherControleurReseau = u"Rechercher un contrôleur sur le réseau";
// UDP is about finding the controllers on the network; the port typed for the connection is the
// TCP one of RS_PortTCPControleur.
inline constexpr StringView RS_ControleursReseauAccessibles = u"Contrôleurs du réseau accessibles de port UDP";
inline constexpr StringView RS_ValeursParDefaut = u"Valeurs par défaut";
inline constexpr StringView RS_AdresseIPOuNomDeDomaine = u"Adresse IP ou nom de domaine";
inline constexpr StringView RS_PortTCPControleur = u"Port TCP";
// Names the search in progress, where RS_RechercherControleurReseau is the command, in the
// infinitive.
inline constexpr StringView RS_RechercheControleurEtablissement =
    u"Recherche du contrôleur sur le réseau de l'établissement";
inline constexpr StringView RS_ConnexionAuControleur = u"Connexion au contrôleur";

}  // namespace orv
