// The texts of the usage profiles page of the users screen: the profiles list and its commands, the
// rights of the selected profiles section by section, their automatic disconnection.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The profiles list.
inline constexpr StringView RS_TitreListeProfils = u"Profils d'utilisation";
inline constexpr StringView RS_ColonneNomProfil = u"Nom";
// The three abbreviations head narrow columns. Each kind of profile thus has three wordings: the
// abbreviation here, the noun for the profile below, and the name of the activity among the
// choices.
inline constexpr StringView RS_ColonneAdmProfil = u"Adm.";
inline constexpr StringView RS_ColonneModProfil = u"Mod.";
inline constexpr StringView RS_ColonneConsProfil = u"Cons.";
// Names the profile itself ("Administrateur"), whereas RS_ChoixGenreAdministration names the kind
// to choose ("Administration").
inline constexpr StringView RS_GenreProfilAdministrateur = u"Administrateur";
inline constexpr StringView RS_GenreProfilModifiant = u"Modifiant";
inline constexpr StringView RS_GenreProfilConsultant = u"Consultant";
// The refusals further down quote "Administration" in this exact wording, so renaming the choice
// means changing them too.
inline constexpr StringView RS_ChoixGenreAdministration = u"Administration";
inline constexpr StringView RS_ChoixGenreModification = u"Modification";
inline constexpr StringView RS_ChoixGenreConsultation = u"Consultation";
// Title with "en", to be completed by the chosen kind; the menu command RS_TransformerProfils is a
// shorter text of its own.
inline constexpr StringView RS_TitreTransformerEn = u"Transformer en ...";
inline constexpr StringView RS_CreationNouveauProfil = u"Nouveau";
// Long form of RS_CreationNouveauProfil, which says only "Nouveau" and leaves the context to tell
// what is created.
inline constexpr StringView RS_CreationProfilLongue = u"Créer un profil";
inline constexpr StringView RS_ColonneCategorieProfil = u"Catégorie";

// The rights side.
inline constexpr StringView RS_AutorisationsProfilModification = u"Autorisations de profil de modification";
inline constexpr StringView RS_AutorisationsDuProfil = u"Autorisations du profil";
// Starts in lower case and without a count: the number goes in front, with a space, as in "3
// profils d'utilisation sélectionnés".
inline constexpr StringView RS_ProfilsSelectionnes = u"profils d'utilisation sélectionnés";
inline constexpr StringView RS_TypeProfil = u"Type";
// Explains why the rights cannot be edited: several profiles are changed together only when they
// are of one type.
inline constexpr StringView RS_ProfilsPasMemeType =
    u"Les profils d'utilisation n'étant pas du même type, ils ne peuvent pas être modifiés en multisélection";
inline constexpr StringView RS_DeconnexionAutomatique = u"Déconnexion automatique";
// The integer is a delay in minutes; the unit is fixed in the text, so a value held in another
// unit must be converted first. 30 gives "...supérieure à 30 mn.".
inline constexpr StringView RS_DeconnecterUtilisateursInactivite =
    u"Déconnecter les utilisateurs de ce profil en cas d'inactivité supérieure à %d mn.";
// Text shown instead of a number. The delay in the sentence above is a %d, so this value cannot be
// passed as its argument.
inline constexpr StringView RS_DelaisDifferents = u"xxx";

// The sections: their titles over the rights list, then their labels in the sections list.
inline constexpr StringView RS_RubriqueAccesGroupesTravail = u"Accès aux groupes de travail";
// Title form of the section; its shorter label is RS_CategorieGroupesTravail.
inline constexpr StringView RS_RubriqueAdministration = u"Administration";
inline constexpr StringView RS_RubriqueImportExport = u"Import / Export";
inline constexpr StringView RS_RubriqueMatieres = u"Matières";
// Two titles exist for the teachers, with and without the staff, so a change of wording concerns
// both.
inline constexpr StringView RS_RubriqueEnseignantsPersonnels = u"Enseignants / Personnels";
inline constexpr StringView RS_RubriqueEnseignants = u"Enseignants";
inline constexpr StringView RS_RubriquePromotions = u"Promotions / TD / Options";
// The title covers students and parents, while the label RS_CategorieEtudiants keeps only the
// students.
inline constexpr StringView RS_RubriqueEtudiantsParents = u"Étudiants / Parents";
inline constexpr StringView RS_RubriqueSalles = u"Salles";
inline constexpr StringView RS_RubriqueCoursSalles = u"Cours et gestion des salles";
inline constexpr StringView RS_RubriqueAutresDonnees = u"Autres données";
inline constexpr StringView RS_RubriqueDecomptes = u"Décomptes et coûts horaires";
inline constexpr StringView RS_RubriqueNotation = u"Notation";
inline constexpr StringView RS_RubriqueCompetences = u"Compétences";
inline constexpr StringView RS_RubriqueAssiduite = u"Assiduité";
inline constexpr StringView RS_RubriqueCommunication = u"Communication";
// Only labels that differ from a title are declared in this group, such as "Groupes de travail"
// for "Accès aux groupes de travail".
inline constexpr StringView RS_CategorieGroupesTravail = u"Groupes de travail";
inline constexpr StringView RS_CategorieEtudiants = u"Étudiants";
inline constexpr StringView RS_CategorieCoursServices = u"Cours et services";
inline constexpr StringView RS_CategorieCours = u"Cours";
inline constexpr StringView RS_CategorieGestionHoraire = u"Gestion horaire";

// Refusals and questions.
inline constexpr StringView RS_CreationProfilImpossible = u"Création impossible";
// Without the exclamation mark found in the other titles of refusal, such as the one two lines
// below.
inline constexpr StringView RS_ProfilExisteDeja = u"Ce profil d'autorisation existe déjà";
inline constexpr StringView RS_TitreModificationProfilImpossible = u"Modification impossible !";
// The rule of the last administration profile has three wordings: this one,
// RS_DernierProfilAdministration about a deletion, and RS_ToujoursUnProfilAdministration. A change
// of the rule concerns all three.
inline constexpr StringView RS_AuMoinsUnProfilAdministration =
    u"Il est obligatoire d'avoir au moins un profil \"Administration\".";
// Gives the order to follow: the users are taken out of the profile first, then it can be
// transformed.
inline constexpr StringView RS_EnleverUtilisateursAvantAdministration =
    u"Vous devez enlever les utilisateurs du profil avant de le transformer en \"Administration\"";
// One text for two refusals, changing and deleting, which is why it names both actions.
inline constexpr StringView RS_ProfilAvecUtilisateursAffectes =
    u"Impossible de modifier ou de supprimer un profil d'utilisation dans lequel sont affectés des utilisateurs pour "
    u"au moins un planning !";
inline constexpr StringView RS_DernierProfilAdministration =
    u"Il est impossible de supprimer le dernier profil d'utilisation \"Administration\".";
inline constexpr StringView RS_ConfirmezSuppressionProfils = u"Confirmez-vous cette suppression ?";
// For a single selected profile; RS_UtilisateursDansProfilsSelectionnes_DD is the form with
// counts.
inline constexpr StringView RS_UtilisateursDansProfilSelectionne =
    u"Des utilisateurs sont affectés dans le profil d'utilisation sélectionné.";
// Two integers, the profiles having users and then the selected ones: 2 and 5 give "dans 2/5
// profils d'utilisation sélectionnés".
inline constexpr StringView RS_UtilisateursDansProfilsSelectionnes_DD =
    u"Des utilisateurs sont affectés dans %d/%d profils d'utilisation sélectionnés.";
inline constexpr StringView RS_TouteSelectionProfils = u"Tout sélectionner";
inline constexpr StringView RS_DupliquerProfils = u"Dupliquer";
inline constexpr StringView RS_TransformerProfils = u"Transformer ...";
inline constexpr StringView RS_SupprimerSelectionProfils = u"Supprimer la sélection";
// Question preceding RS_DupliquerProfils' action, worded for a selection and therefore without a
// profile name.
inline constexpr StringView RS_ConfirmezDuplicationSelection = u"Confirmez-vous la duplication de la sélection ?";
inline constexpr StringView RS_ToujoursUnProfilAdministration =
    u"Il doit toujours y avoir au moins un profil d'utilisation \"Administration\".";

// The rights list's hints.
inline constexpr StringView RS_HintConsultationEnseignantsRequise =
    u"Vous ne pouvez autoriser ce droit sans autoriser la consultation des enseignants dans la catégorie Enseignants";
// Quotes the section "Enseignants" by name; if RS_RubriqueEnseignants is reworded, this hint has
// to follow.
inline constexpr StringView RS_HintEspaceSecretariat =
    u"Cette autorisation est aussi valable pour une connexion à l'Espace Secrétariat";
// Two rights are involved, creating and modifying: granting only the first is not enough for
// placing new courses from the grid.
inline constexpr StringView RS_HintCreerCours =
    u"Pour créer les cours placés à partir de la grille, il faut les droits de créer et de modifier les cours";
inline constexpr StringView RS_HintSallesCours =
    u"Un utilisateur ayant accès à une salle pourra toujours l'affecter à un cours dont l'accès n'est pas limité";
// Says that some rights were not saved, without a count or a list: it does not tell which ones.
inline constexpr StringView RS_DroitsNonEnregistres =
    u"Des autorisations n'ont pas pu être enregistrées sur le serveur.";
inline constexpr StringView RS_HintSansMonoposte = u"Ce droit ne s'applique pas sur Orvalis Monoposte";

}  // namespace orv
