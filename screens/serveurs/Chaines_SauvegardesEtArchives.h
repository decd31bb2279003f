// The texts of a data server's backups: the list of its backups and archives (its window, its
// rows and the titles of its columns, which are the identity card's words) and the tab of its
// automatic backup and archive settings.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// ---- The list window
inline constexpr StringView RS_SA_TitreListe = u"Liste de sauvegardes et d'archives";
inline constexpr StringView RS_SA_Fermer = u"Fermer";
// Two separate actions on an entry: one opens it, the other is for consulting it.
inline constexpr StringView RS_SA_Ouvrir = u"Ouvrir";
inline constexpr StringView RS_SA_Consulter = u"Consulter";
// Tells the user to wait while the list is still being filled, so an empty list isn't taken for
// the absence of backups.
inline constexpr StringView RS_SA_ChargementEnCours = u"Chargement en cours...";
// This and the next two texts tell the kinds of rows apart: an archive, a backup, or the base as
// it stands now, which gives the others a point of comparison.
inline constexpr StringView RS_SA_Archive = u"Archive";
inline constexpr StringView RS_SA_Sauvegarde = u"Sauvegarde";
inline constexpr StringView RS_SA_BaseActuelle = u"Base actuelle";
inline constexpr StringView RS_SA_Donnees = u"Données";

// ---- The column titles, as the identity card names its counts
inline constexpr StringView RS_SA_ColType = u"Type";
// Date and type describe the row itself; the titles from here on name counts of its content.
inline constexpr StringView RS_SA_ColDate = u"Date";
// These titles repeat the words of the identity card through constants of their own. The compiler
// doesn't tie the two sets together, so a word changed in one must be changed in the other to keep
// the same name for the same count.
inline constexpr StringView RS_SA_ColMatieres = u"matières";
inline constexpr StringView RS_SA_ColModules = u"modules";
inline constexpr StringView RS_SA_ColCursus = u"cursus";
inline constexpr StringView RS_SA_ColEnseignants = u"enseignants";
inline constexpr StringView RS_SA_ColPromotions = u"promotions";
inline constexpr StringView RS_SA_ColTD = u"TD";
inline constexpr StringView RS_SA_ColOptions = u"options";
inline constexpr StringView RS_SA_ColRegroupements = u"regroupements";
inline constexpr StringView RS_SA_ColSalles = u"salles";
inline constexpr StringView RS_SA_ColSites = u"sites";
inline constexpr StringView RS_SA_ColEtudiants = u"étudiants";
inline constexpr StringView RS_SA_ColParents = u"parents";
inline constexpr StringView RS_SA_ColAppariteurs = u"appariteurs";
inline constexpr StringView RS_SA_ColCours = u"cours";
inline constexpr StringView RS_SA_ColDemandes = u"demandes de réservation";
inline constexpr StringView RS_SA_ColOraux = u"oraux";
// Shorter than "calendriers de notation" further down, which is a different count; shortening that
// one would make two columns look alike.
inline constexpr StringView RS_SA_ColCalendriers = u"calendriers";
inline constexpr StringView RS_SA_ColFamilles = u"familles";
inline constexpr StringView RS_SA_ColServicesEnseignement = u"services d'enseignement";
inline constexpr StringView RS_SA_ColProgressions = u"progressions";
inline constexpr StringView RS_SA_ColQCM = u"QCM";
inline constexpr StringView RS_SA_ColEvaluations = u"évaluations des cours";
inline constexpr StringView RS_SA_ColDevoirs = u"devoirs";
inline constexpr StringView RS_SA_ColNotes = u"notes";
inline constexpr StringView RS_SA_ColAppreciations = u"appréciations";
inline constexpr StringView RS_SA_ColCalendriersNotation = u"calendriers de notation";
inline constexpr StringView RS_SA_ColAbsences = u"absences";
inline constexpr StringView RS_SA_ColRetards = u"retards";
inline constexpr StringView RS_SA_ColDispenses = u"dispenses";
// Appears once here, while the identity card has it both as a section heading and as an item: the
// list has columns and no sections.
inline constexpr StringView RS_SA_ColStages = u"stages";
inline constexpr StringView RS_SA_ColEntreprises = u"entreprises";
inline constexpr StringView RS_SA_ColContacts = u"contacts";
// The capital follows the identity card's own spelling of this label and of the next one.
inline constexpr StringView RS_SA_ColModelesDocuments = u"Modèles de documents";
inline constexpr StringView RS_SA_ColModelesSMS = u"Modèles de SMS";
inline constexpr StringView RS_SA_ColPanneauxLumineux = u"panneaux lumineux";

// ---- The settings tab
inline constexpr StringView RS_PSA_ToutesLesHeures = u"Toutes les heures";
// The intervals offered are 1, 2, 4, 6, 12 and 24 hours. Each divides 24, so a whole number of
// them fits in a day, such as 12 for the 2-hour interval.
inline constexpr StringView RS_PSA_Toutes2Heures = u"Toutes les 2 heures";
inline constexpr StringView RS_PSA_Toutes4Heures = u"Toutes les 4 heures";
inline constexpr StringView RS_PSA_Toutes6Heures = u"Toutes les 6 heures";
inline constexpr StringView RS_PSA_Toutes12Heures = u"Toutes les 12 heures";
inline constexpr StringView RS_PSA_Toutes24Heures = u"Toutes les 24 heures";
// A second set with the same six numbers, in minutes instead of hours. An entry added to one set
// has to be considered for the other if the two are to keep matching.
inline constexpr StringView RS_PSA_1Min = u"1 min";
inline constexpr StringView RS_PSA_2Min = u"2 min";
inline constexpr StringView RS_PSA_4Min = u"4 min";
inline constexpr StringView RS_PSA_6Min = u"6 min";
inline constexpr StringView RS_PSA_12Min = u"12 min";
inline constexpr StringView RS_PSA_24Min = u"24 min";

// The choice of interval follows this label, and its texts are full phrases, so label and choice
// read as one line.
inline constexpr StringView RS_PSA_FrequenceSauvegardes = u"Fréquence des sauvegardes :";
inline constexpr StringView RS_PSA_RepertoireDestination = u"Répertoire de destination :";
// Concerns the destination folder named by the label above and says that it can't be reached; it
// doesn't say why.
inline constexpr StringView RS_PSA_RepertoireNonAccessible = u"Répertoire de destination non accessible";
// The short form, for a single setting or a narrow button; RS_PSA_ReinitialiserParametres spells
// out that the settings are meant.
inline constexpr StringView RS_PSA_Reinitialiser = u"Réinitialiser";
// A time of day completes the label, as in "Archivage chaque jour à : 02:00".
inline constexpr StringView RS_PSA_ArchivageChaqueJour = u"Archivage chaque jour à :";
inline constexpr StringView RS_PSA_NombreArchivesConservees = u"Nombre d'archives conservées :";
// Opens a list that the three texts after it complete: photos, letters sent and attachments.
inline constexpr StringView RS_PSA_ArchiverLes = u"Archiver les :";
inline constexpr StringView RS_PSA_Photos = u"Photos";
inline constexpr StringView RS_PSA_CourriersEnvoyes = u"Courriers envoyés";
inline constexpr StringView RS_PSA_DocumentsJoints = u"Documents joints";
inline constexpr StringView RS_PSA_ReinitialiserParametres = u"Réinitialiser les paramètres";
inline constexpr StringView RS_PSA_VoirSauvegardesEtArchives = u"Voir les sauvegardes et archives";
inline constexpr StringView RS_PSA_TitreParametres = u"Paramètres de sauvegarde et d'archivage";
// Worded as an action to switch on, while "Sauvegarde automatique" and "Sauvegarde de la base"
// further down are plain titles.
inline constexpr StringView RS_PSA_ActiverSauvegarde = u"Activer la sauvegarde automatique";
inline constexpr StringView RS_PSA_ActiverArchivage = u"Activer l'archivage de la base";
inline constexpr StringView RS_PSA_SauvegardeDeLaBase = u"Sauvegarde de la base";
inline constexpr StringView RS_PSA_SauvegardeAutomatique = u"Sauvegarde automatique";
inline constexpr StringView RS_PSA_ArchivageDeLaBase = u"Archivage de la base";
// Shown in place of the settings when no base is loaded. The next text gives the reason and begins
// with "En effet", so it has to come second.
inline constexpr StringView RS_PSA_PasDeBase =
    u"L'accès aux paramètres de sauvegarde et d'archivage n'est possible que si une base est chargée.";
inline constexpr StringView RS_PSA_PasDeBaseExplication =
    u"En effet, ces paramètres sont enregistrés avec ceux de la base.";
// Completes the chosen frequency with a number of backups. The %d takes a plural count, such as
// "(soit 12 sauvegardes)".
inline constexpr StringView RS_PSA_SoitNSauvegardes = u"(soit %d sauvegardes)";
// The singular has its own text with the 1 written out, so it takes no argument. The count has to
// be tested before choosing between the two.
inline constexpr StringView RS_PSA_Soit1Sauvegarde = u"(soit 1 sauvegarde)";
inline constexpr StringView RS_PSA_RechercherDossier = u"Rechercher un dossier";
// Four literals joined into one paragraph; each of the first three ends with a space that
// separates it from the next. The text distinguishes the values changed in memory from the
// client's initial ones, which go back into the file at each save, and that is why the settings
// are read-only in this context.
inline constexpr StringView RS_PSA_ParametresLectureSeule =
    u"Les paramètres de sauvegarde et d'archivage de cette base client en contexte SAV ont été modifiés en mémoire "
    u"(répertoire) et ne sont pas modifiables. Les valeurs initiales du client seront restaurées dans le fichier à "
    u"chaque enregistrement. Aucune sauvegarde et archivage ne seront réalisés dans ce contexte (voir Options "
    u"dynamiques pour cas particulier)";
// The refusal of a number of archives, in its pieces.
inline constexpr StringView RS_PSA_ValeurInvalide = u"Valeur invalide : vous devez saisir une valeur comprise entre";
// Joins the two bounds of the range: "... comprise entre 1 et 30", with 1 and 30 as sample bounds.
// The pieces hold no spaces at their ends, so the code that assembles them has to add those around
// the numbers.
inline constexpr StringView RS_PSA_Et = u"et";

}  // namespace orv
