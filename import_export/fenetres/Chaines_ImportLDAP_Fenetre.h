// The texts of the directory import window (the texts it shares with the text import window are
// in Chaines_ImportTexteUtilisateurs.h).
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_SelectionMultipleClasses = u"-- Sélection multiple --";
inline constexpr StringView RS_TitreImportLDAP = u"Import de données depuis un LDAP";
inline constexpr StringView RS_LDAPTitreConnexion = u"Connexion au serveur LDAP :";
inline constexpr StringView RS_LDAPUrl = u"URL du serveur LDAP :";
inline constexpr StringView RS_LDAPRacine = u"Racine :";
inline constexpr StringView RS_LDAPLogin = u"Login :";
inline constexpr StringView RS_LDAPMotDePasse = u"Mot de passe :";
inline constexpr StringView RS_LDAPSeConnecter = u"Se connecter";
inline constexpr StringView RS_LDAPConnexionAnonyme = u"Connexion anonyme";
inline constexpr StringView RS_LDAPMemoriserMotDePasse = u"Mémoriser le mot de passe";
inline constexpr StringView RS_LDAPDefinitionRubriques = u"Définition des rubriques à importer";
inline constexpr StringView RS_LDAPObjet = u"Objet :";
inline constexpr StringView RS_LDAPFiltre = u"Filtre (facultatif) :";
inline constexpr StringView RS_LDAPAppliquer = u"Appliquer";
inline constexpr StringView RS_LDAPConnexionEnCours = u"Connexion au LDAP...";
inline constexpr StringView RS_LDAPLectureDonnees = u"Lecture des données du LDAP...";
inline constexpr StringView RS_LDAPSelectionClasses = u"Sélection des Classes";
// Asked before a password goes to a directory that enciphers nothing.
inline constexpr StringView RS_LDAPMotDePasseEnClair =
    u"Le serveur LDAP ne propose pas de connexion chiffrée : le mot de passe serait transmis en clair sur le "
    u"réseau.\r\nVoulez-vous vous connecter quand même ?";

}  // namespace orv
