// The texts of the window about a data server's base: its caption, the header's labels, the title
// of the operations list with the hints of its cells, and the identity card's title, section
// headings and item labels.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The %s receives the name the caption is about, so the text has to pass through formatting before
// it is shown.
inline constexpr StringView RS_APB_InformationsSur = u"Informations sur %s";
// The colon belongs to the text, here and in the header labels below; code that shows them needn't
// add one.
inline constexpr StringView RS_APB_OperationsBase = u"Dernières opérations réalisées :";
inline constexpr StringView RS_APB_Base = u"Base :";
inline constexpr StringView RS_APB_DerniereModification = u"Dernière modification :";
inline constexpr StringView RS_APB_Taille = u"Taille :";
// The unit is kept apart from the label "Taille :", so the number goes between the two, as in
// "Taille : 2048 Ko".
inline constexpr StringView RS_APB_Ko = u"Ko";
// A full sentence, unlike the two hints that follow, which name how an operation was started and
// say nothing of its outcome.
inline constexpr StringView RS_APB_OperationEnEchec = u"L'opération a échoué.";
inline constexpr StringView RS_APB_OperationManuelle = u"Opération manuelle";
inline constexpr StringView RS_APB_OperationAutomatique = u"Opération automatique";
inline constexpr StringView RS_APB_Recapitulatif = u"Récapitulatif des principales données :";

// The section headings start with a capital, while most item labels further down are in lower
// case.
inline constexpr StringView RS_APB_Ressources = u"Ressources";
inline constexpr StringView RS_APB_EmploiDuTemps = u"Emploi du temps";
inline constexpr StringView RS_APB_Enseignements = u"Enseignements";
inline constexpr StringView RS_APB_Notation = u"Notation";
inline constexpr StringView RS_APB_Assiduite = u"Assisuité";
// The heading has the same word as the item RS_APB_Stages but its own constant, so either can be
// reworded without touching the other. It is in lower case, unlike the other headings.
inline constexpr StringView RS_APB_SectionStages = u"stages";
inline constexpr StringView RS_APB_Communication = u"Communication";

// The items are plural, lower-case words that read well beside a count, as in "12 matières". The
// words themselves hold no %d, so the number has to be supplied separately.
inline constexpr StringView RS_APB_Matieres = u"matières";
inline constexpr StringView RS_APB_Modules = u"modules";
inline constexpr StringView RS_APB_Cursus = u"cursus";
inline constexpr StringView RS_APB_Enseignants = u"enseignants";
inline constexpr StringView RS_APB_Promotions = u"promotions";
inline constexpr StringView RS_APB_TD = u"TD";
inline constexpr StringView RS_APB_Options = u"options";
inline constexpr StringView RS_APB_Regroupements = u"regroupements";
inline constexpr StringView RS_APB_Salles = u"salles";
inline constexpr StringView RS_APB_Sites = u"sites";
inline constexpr StringView RS_APB_Etudiants = u"étudiants";
inline constexpr StringView RS_APB_Parents = u"parents";
inline constexpr StringView RS_APB_Appariteurs = u"appariteurs";
inline constexpr StringView RS_APB_Cours = u"cours";
// Longer than its neighbours: the widest labels, such as this one and "services d'enseignement",
// decide how much room a column of labels needs.
inline constexpr StringView RS_APB_Demandes = u"demandes de réservation";
inline constexpr StringView RS_APB_Oraux = u"oraux";
inline constexpr StringView RS_APB_Calendriers = u"calendriers";
inline constexpr StringView RS_APB_Familles = u"familles";
inline constexpr StringView RS_APB_ServicesEnseignement = u"services d'enseignement";
inline constexpr StringView RS_APB_Progressions = u"progressions";
inline constexpr StringView RS_APB_QCM = u"QCM";
inline constexpr StringView RS_APB_EvaluationsCours = u"évaluations des cours";
inline constexpr StringView RS_APB_Devoirs = u"devoirs";
inline constexpr StringView RS_APB_Notes = u"notes";
inline constexpr StringView RS_APB_Appreciations = u"appréciations";
// Distinct from RS_APB_Calendriers, whose text is the bare word "calendriers"; the added words
// keep the two items apart on the card.
inline constexpr StringView RS_APB_CalendriersNotation = u"calendriers de notation";
inline constexpr StringView RS_APB_Absences = u"absences";
inline constexpr StringView RS_APB_Retards = u"retards";
inline constexpr StringView RS_APB_Dispenses = u"dispenses";
inline constexpr StringView RS_APB_Stages = u"stages";
inline constexpr StringView RS_APB_Entreprises = u"entreprises";
inline constexpr StringView RS_APB_Contacts = u"contacts";
// This label and the next start with a capital, unlike the items around them.
// RS_SA_ColModelesDocuments and RS_SA_ColModelesSMS carry the same spelling, so a change here
// should be made there too.
inline constexpr StringView RS_APB_ModelesDocuments = u"Modèles de documents";
inline constexpr StringView RS_APB_ModelesSMS = u"Modèles de SMS";
inline constexpr StringView RS_APB_PanneauxLumineux = u"panneaux lumineux";

}  // namespace orv
