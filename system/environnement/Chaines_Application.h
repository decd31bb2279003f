// The texts of the application's identity and environment: the words of the application names,
// the message of a program started without its execution parameters and the captions of the
// connected-users columns.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// NomApplication joins these words to the product name, some before it and some after, so the word
// order is decided there and not in this list.
inline constexpr StringView RS_Monoposte = u"Monoposte";
inline constexpr StringView RS_Client = u"Client";
inline constexpr StringView RS_ServeurApplication = u"Serveur";
inline constexpr StringView RS_Relais = u"Relais";
// The dot is part of the text and no space comes before it, because NomApplication appends it
// straight to the product name.
inline constexpr StringView RS_PointNet = u".net";
inline constexpr StringView RS_ControleurApplication = u"Contrôleur";
inline constexpr StringView RS_ServiceWeb = u"Service web";
inline constexpr StringView RS_AdministrationServeur = u"Administration Serveur";
inline constexpr StringView RS_AdministrationRelais = u"Administration Relais";
// The product fills the first %s and RS_PointNet or RS_PointData the second; they touch, so a
// product X gives "Administration X.net".
inline constexpr StringView RS_AdministrationSuffixe_SS = u"Administration %s%s";
inline constexpr StringView RS_AdministrationControleur = u"Administration Contrôleur";
// The space matters here: RS_ServiceWeb goes first and the product second, giving "Administration
// Service web X".
inline constexpr StringView RS_AdministrationEspace_SS = u"Administration %s %s";
inline constexpr StringView RS_Application = u"Application";
inline constexpr StringView RS_Surveillant = u"Surveillant";
inline constexpr StringView RS_PointData = u".data";

inline constexpr StringView RS_LanceeSansParametresExecution =
    u"ATTENTION !!! L'application a été lancée sans les paramètres d'éxécution !";

inline constexpr StringView RS_ColonnePoste = u"Poste";
inline constexpr StringView RS_ColonneUtilisateur = u"Utilisateur";
inline constexpr StringView RS_ColonneBase = u"Base";
inline constexpr StringView RS_ColonneMode = u"Mode";
inline constexpr StringView RS_ColonneEtat = u"État";
inline constexpr StringView RS_ColonneDuree = u"Durée";
// Only this column has a long caption that differs from its short one.
inline constexpr StringView RS_ColonneAppliCourt = u"Appli.";
inline constexpr StringView RS_ColonneAppliLong = u"Application connectée";

}  // namespace orv
