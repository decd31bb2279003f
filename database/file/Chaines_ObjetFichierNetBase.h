// The texts of the file object of a stored base and of its read-stream providers.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_FichierNExistePas_S = u"Le fichier %s n'existe pas";
// Ouvrir reports it together with the message of the exception it caught, so the user gets both
// the path and the cause.
inline constexpr StringView RS_ImpossibleOuvrirFichierNetBase_S = u"Impossible d'ouvrir le fichier %s";
inline constexpr StringView RS_ErreurFlush = u"Erreur Flush";
// Reouvrir raises this one when it is not allowed to reopen, and the next one when it tried and
// Ouvrir failed.
inline constexpr StringView RS_FichierOuvertInvalide = u"Fichier ouvert invalide";
inline constexpr StringView RS_ReouvertureFichierImpossible = u"RéOuverture fichier impossible";
// The source path comes first, then the destination.
inline constexpr StringView RS_ImpossibleCopierFichier_SS = u"Impossible de copier le fichier %s en %s";
inline constexpr StringView RS_NetFichierLireErreurLecture_S = u"TNetFichier.Lire : Erreur de lecture %s";
inline constexpr StringView RS_NetFichierLireFormatInconnu = u"TNetFichier.Lire : Format de fichier inconnu";
inline constexpr StringView RS_ErreurLectureDonnees = u"Erreur de lecture donnees";
inline constexpr StringView RS_ErreurDeLecture_S = u"%s : Erreur de lecture";
inline constexpr StringView RS_NetFichierEcrireErreurEcriture_S = u"TNetFichier.Ecrire : Erreur sur écriture %s";
inline constexpr StringView RS_NetFichierEcrireAucuneClasse = u"TNetFichier.Ecrire : Aucune classe d'écriture trouvée";
inline constexpr StringView RS_ErreurDEcriture_S = u"%s : Erreur d'écriture";
inline constexpr StringView RS_NetFichierEcrireCommandesErreur_S =
    u"TNetFichier.EcrireCommandes : Erreur sur écriture commandes %s";
inline constexpr StringView RS_FichierNonVerrouille_S = u"Fichier %s non verrouillé";
inline constexpr StringView RS_EcritureRefuseeLectureSeule_S =
    u"Le fichier %s est ouvert en lecture seule ou sans son verrou : écriture impossible";
inline constexpr StringView RS_FinDeFichierIgnoree_SDD =
    u"%s : fin de fichier illisible ignorée à la position %d (%d octets), reste d'un ajout interrompu";
// Arguments: the path, the offset where the valid sections end, and the number of bytes removed
// after it. A file of 1000 bytes whose sections end at 940 is reported with position 940 and 60
// bytes.
inline constexpr StringView RS_FinDeFichierCoupee_SDD =
    u"%s : fin de fichier illisible coupée à la position %d (%d octets)";
// Traced once for each leftover file really deleted; a failed deletion leaves no trace.
inline constexpr StringView RS_SauvegardeInterrompueSupprimee_S = u"Sauvegarde interrompue supprimée : %s";

}  // namespace orv
