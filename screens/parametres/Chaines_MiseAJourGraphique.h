// The texts of the console's update command and of the questions and messages its update client
// shows around a search, a download and an installation.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_CmdMiseAJour = u"Mise à jour ...";
inline constexpr StringView RS_TitreFicheConfigMaj = u"Mise à jour";

inline constexpr StringView RS_EnSaisie = u"Une saisie est en cours.";
// The escaped quotes name the button the user has to press, so this wording must match the caption
// on the message's cancel button, or the instruction points at nothing.
inline constexpr StringView RS_ArretPourMaj =
    u"Le service de mise à jour demande l'arrêt de l'application pour installer une version plus récente. Cliquez "
    u"sur \"Annuler\" si vous souhaitez annuler cette installation.";
inline constexpr StringView RS_AnnulationUtilisateur = u"L'installation a été annulée par l'utilisateur.";

// Two questions for two situations: this one offers only to install, the next one to download
// first and then install.
inline constexpr StringView RS_ConfirmationMiseAJour =
    u"Une version plus récente est disponible. Voulez-vous l'installer ?";
inline constexpr StringView RS_ConfirmationTelechargement =
    u"Voulez-vous télécharger et installer une version plus récente ?";
// The argument is the program's name; agreeing stops its other running processes, so the question
// has to come before they are touched.
inline constexpr StringView RS_ConfirmationArretAutresProcessus_S =
    u"%s est lancé plusieurs fois. Acceptez-vous l'arrêt des autres processus pour mise à jour ?";
inline constexpr StringView RS_PasDeMiseAJour = u"Vous disposez déjà de la dernière version.";
inline constexpr StringView RS_NonCompatible = u"Cette version ne vous permet pas de vous connecter.";
// Announces a start and asks nothing, because the compatible version is already installed; the
// text below asks first, since it would install one, and names that version.
inline constexpr StringView RS_VersionCompatibleDetectee =
    u"La version compatible étant déjà installée, elle va être lancée.";
inline constexpr StringView RS_PropositionInstallationVersionMajeure_S =
    u"Voulez-vous installer la version compatible %s ?";
// A compatible version's program that the console refuses to start.
inline constexpr StringView RS_ProgrammeVersionHorsInstallation_S =
    u"Le programme %s ne se trouve pas dans le dossier d'installation du produit : il ne sera pas lancé.";

inline constexpr StringView RS_AfficHtmlTitreFiche = u"Mise à jour impossible";
// Gives a proxy as the cause, so it fits only a failure put down to one.
inline constexpr StringView RS_AfficHtmlExplicationErreur =
    u"Un proxy empêche la mise à jour automatique de Kerbel de fonctionner correctement.";

}  // namespace orv
