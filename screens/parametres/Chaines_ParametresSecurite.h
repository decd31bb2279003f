// The texts of a server's client/server security settings.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_Desactive = u"Désactivé";
inline constexpr StringView RS_NiveauFaible = u"Niveau faible";
inline constexpr StringView RS_NiveauMoyen = u"Niveau moyen";
inline constexpr StringView RS_NiveauEleve = u"Niveau élevé";
// This text and the next two are for a protection or a log that is switched off: they say what is
// missing, so the administrator reads the consequence and not just the state.
inline constexpr StringView RS_SRVAucuneProtectionIdentifiantsMotsPasse =
    u"Aucune protection des identifiants et mots de passe";
inline constexpr StringView RS_SRVAucuneJournalisationSaturationServeur =
    u"Aucune journalisation de la saturation UDP du serveur";
inline constexpr StringView RS_SRVAucuneProtectionContreTentativesSaturationServeur =
    u"Aucune protection contre les tentatives de saturation UDP du serveur (dénis de service)";
inline constexpr StringView RS_ProtectionIdentifiantsMotPasseUtilisateurs =
    u"Protection des identifiants et mots de passe des utilisateurs";
// The three blocking texts grow stricter in turn: first fewer attempts, 5 then 3, then a longer
// block, 1 minute then 5. The figures are plain words here, so a limit changed in the code has to
// be changed in the text as well.
inline constexpr StringView RS_1MinuteBlocage5essais = u"(1 minute de blocage après 5 essais)";
inline constexpr StringView RS_1MinuteBlocage3essais = u"(1 minute de blocage après 3 essais)";
inline constexpr StringView RS_5MinuteBlocage3essais = u"(5 minutes de blocage après 3 essais)";
// Differs from the next text only by the period, 30 minutes here and 10 there, which means three
// times as many entries for the shorter one.
inline constexpr StringView RS_JournalisationSaturationServeur30 =
    u"Journalisation de la saturation UDP du serveur et de la liste des dernières connexions TCP toutes les 30 "
    u"minutes";
inline constexpr StringView RS_JournalisationSaturationServeur10 =
    u"Journalisation de la saturation UDP du serveur et de la liste des dernières connexions TCP toutes les 10 "
    u"minutes";
// The limit is counted per second and on UDP attempts only; its value is not part of the text.
inline constexpr StringView RS_LimitationNombreTentatives =
    u"Limitation du nombre de tentatives de connexion UDP par seconde";
// For settings that may each be acceptable alone but together let no client in.
inline constexpr StringView RS_ParametresInconsistants =
    u"Attention ! Aucun client ne pourra se connecter avec ces paramètres.";

inline constexpr StringView RS_ParametreDeSecurite = u"Paramètres de sécurité";
inline constexpr StringView RS_ControleAdresseIPNonPrivilegiees =
    u"Niveau de contrôle des adresses IP non privilégiées";
// These bare level words repeat the longer forms at the top, so renaming a level means changing
// both sets.
inline constexpr StringView RS_Faible = u"Faible";
inline constexpr StringView RS_Moyen = u"Moyen";
inline constexpr StringView RS_Eleve = u"Élevé";
inline constexpr StringView RS_GestionAdresse = u"Gestion des adresses";
inline constexpr StringView RS_VoirLesConnexions = u"Voir les connexions";
inline constexpr StringView RS_JournalDEvenements = u"Journal des évènements de sécurité";
// Two opposite starting rules. Here an address is refused unless it is listed as privileged or
// controlled; in the next one it is controlled unless listed as privileged or forbidden. With
// empty lists the first shuts everyone out, while the second puts everyone under the chosen level.
inline constexpr StringView RS_InterdireToutesAdresses = u"Interdire toutes les adresses";
inline constexpr StringView RS_ControlerToutesAdresses = u"Contrôler toutes les adresses";
inline constexpr StringView RS_AdressesPrivilegiees = u"Adresses privilégiées";
// Privileged means exempt from the level, even when that level is the highest.
inline constexpr StringView RS_InfoAdressesPrivilegiees = u"Elles ne sont soumises à aucun contrôle";
inline constexpr StringView RS_FiltragesDesApplications = u"Filtrage des applications";
inline constexpr StringView RS_ConnecterOVnetUniquementDepuis = u"Connecter Orvalis.net uniquement depuis :";
inline constexpr StringView RS_ConnecterNorvanenetUniquementDepuis = u"Connecter Norvane.net uniquement depuis :";
inline constexpr StringView RS_ConnecterOVServiceWebUniquement = u"Connecter Service web Orvalis uniquement depuis :";
inline constexpr StringView RS_ConnecterOVDataUniquement = u"Connecter Orvalis.data uniquement depuis :";
// Unlike its neighbours this label holds a %s, so the relay's name has to be filled in before it
// is shown.
inline constexpr StringView RS_ConnecterRelaisUniquement = u"Connecter le relais %s uniquement :";
inline constexpr StringView RS_ConnecterOVServeurUniquementDepuis = u"Connecter Serveur Orvalis uniquement depuis :";
inline constexpr StringView RS_InterdireAdressesPour = u"Interdire ces adresses pour";
inline constexpr StringView RS_OVClient = u"Client Orvalis";
inline constexpr StringView RS_OVnet = u"Orvalis.net";
inline constexpr StringView RS_OVServiceWeb = u"Service web Orvalis";
inline constexpr StringView RS_OVData = u"Orvalis.Data";
inline constexpr StringView RS_InterdireAdressesPourLeClient = u"Interdire ces adresses pour le client";
inline constexpr StringView RS_InfoModeInterdiction =
    u"Toutes les adresses sont interdites sauf les adresses suivantes qui sont privilégiées ou contrôlées par le "
    u"niveau défini :";
inline constexpr StringView RS_AdressesControlees = u"Adresses contrôlées";
inline constexpr StringView RS_InfoAdressesControlees = u"Elles sont contrôlées par le niveau défini";
inline constexpr StringView RS_InfoModeControle =
    u"Toutes les adresses sont soumises au niveau de sécurité défini sauf les adresses suivantes qui sont "
    u"privilégiées ou interdites :";
inline constexpr StringView RS_AdressesInterdites = u"Adresses interdites";
// The opposite end from the privileged addresses: the level plays no part here either, since these
// are refused outright.
inline constexpr StringView RS_InfoAdressesInterdites = u"Elles ne peuvent jamais se connecter";

}  // namespace orv
