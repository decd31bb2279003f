// The texts of a stored base: opening refusals, progress texts and the headings of collected errors.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_FichierInvalide = u"Fichier invalide";
// One text for two causes, a base already open and insufficient rights on the file, so the user
// cannot tell from it which one applies.
inline constexpr StringView RS_BaseEnCoursUtilisation =
    u"La base est en cours d'utilisation ou vos droits sur le fichier sont insuffisants.";
inline constexpr StringView RS_FichierNExistePas = u"Le fichier n'existe pas !";
inline constexpr StringView RS_DateLimiteSAVDepassee =
    u"La date limite d'accès à cette base client en contexte SAV est dépassée.";
// The text takes no argument: neither the version of the base nor that of the program is shown.
inline constexpr StringView RS_VersionSuperieure =
    u"La base que vous souhaitez ouvrir a été enregistrée avec une version supérieure";
// The ending of the name gives the number of %s to fill: two for _SS, one for _S, none otherwise.
// The arguments follow the order of the sentence, here the starting version and then the one
// converted to.
inline constexpr StringView RS_ConversionBase_SS = u"Conversion de la base de %s en %s";
inline constexpr StringView RS_LectureBase_S = u"Lecture de la base %s";
inline constexpr StringView RS_ErreurLectureBase = u"Erreur lecture base";
// This heading and the two after it quote a method name inside the text, so renaming the method
// does not change what is displayed.
inline constexpr StringView RS_ErreursLireBaseDepuisFichiers = u"Erreurs LireBaseDepuisFichiers";
inline constexpr StringView RS_ErreursLireBaseDepuisStream = u"Erreurs LireBaseDepuisStream";
inline constexpr StringView RS_ErreursInitialiserInfosUtilisateur = u"Erreurs InitialiserInfosUtilisateur";
inline constexpr StringView RS_PatchsCorrectifs = u"PATCHS CORRECTIFS";
inline constexpr StringView RS_ChargementBaseEnCours = u"Chargement base en cours ...";
inline constexpr StringView RS_DetectionProblemes = u"Détection problèmes. Correction en cours ...";
inline constexpr StringView RS_EcritureBaseEnCours = u"Ecriture base en cours ...";
inline constexpr StringView RS_EnregistrementBaseEnCours = u"Enregistrement base en cours";
inline constexpr StringView RS_ErreurEcritureBase = u"Erreur écriture base";
inline constexpr StringView RS_CreationBase_S = u"Création de la base %s";
inline constexpr StringView RS_EchecVerifierValiditeFichiersOuverts = u"Echec VerifierValiditeFichiersOuverts";
// The argument is the name of the original base, not that of the copy being refused.
inline constexpr StringView RS_CopieSousNomOrigine_S =
    u"Il est impossible de créer une copie de la base courante sous le nom de la base d'origine (%s)";
inline constexpr StringView RS_SuppressionMemeNomImpossible =
    u"Impossible de supprimer les fichiers de même nom avant écriture";
inline constexpr StringView RS_ChargementParametresUtilisateur = u"Chargement des paramètres utilisateur";
inline constexpr StringView RS_EnregistrementParametresUtilisateurs = u"Enregistrement des paramètres utilisateurs";
// The source file comes first and the destination second; swapped arguments would still format
// without error.
inline constexpr StringView RS_ErreurCopieFichier_SS = u"Erreur de copie du fichier %s en %s";
inline constexpr StringView RS_ErreurEcritureFichierFlush = u"Erreur écriture fichier : Flush";

}  // namespace orv
