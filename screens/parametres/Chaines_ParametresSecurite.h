// The texts of a server's client/server security settings.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_Desactive = u"Désactivé";
inline constexpr StringView RS_NiveauFaible = u"Niveau faible";
inline constexpr StringView RS_NiveauMoyen = u"Niveau moyen";
inline constexpr StringView RS_NiveauEleve = u"Niveau élevé";
inline constexpr StringView RS_SRVAucuneProtectionIdentifiantsMotsPasse =
    u"Aucune protection des identifiants et mots de passe";
inline constexpr StringView RS_SRVAucuneJournalisationSaturationServeur =
    u"Aucune journalisation de la saturation UDP du serveur";
inline constexpr StringView RS_SRVAucuneProtectionContreTentativesSaturationServeur =
    u"Aucune protection contre les tentatives de saturation UDP du serveur (dénis de service)";
inline constexpr StringView RS_ProtectionIdentifiantsMotPasseUtilisateurs =
    u"Protection des identifiants et mots de passe des utilisateurs";
inline constexpr StringView RS_1MinuteBlocage5essais = u"(1 minute de blocage après 5 essais)";
inline constexpr StringView RS_1MinuteBlocage3essais = u"(1 minute de blocage après 3 essais)";
inline constexpr StringView RS_5MinuteBlocage3essais = u"(5 minutes de blocage après 3 essais)";
inline constexpr StringView RS_JournalisationSaturationServeur30 =
    u"Journalisation de la saturation UDP du serveur et de la liste des dernières connexions TCP toutes les 30 "
    u"minutes";
inline constexpr StringView RS_JournalisationSaturationServeur10 =
    u"Journalisation de la saturation UDP du serveur et de la liste des dernières connexions TCP toutes les 10 "
    u"minutes";
inline constexpr StringView RS_LimitationNombreTentatives =
    u"Limitation du nombre de tentatives de connexion UDP par seconde";
inline constexpr StringView RS_ParametresInconsistants =
    u"Attention ! Aucun client ne pourra se connecter avec ces paramètres.";

}  // namespace orv
