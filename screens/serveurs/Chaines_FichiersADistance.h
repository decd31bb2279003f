// The texts of the remote file explorer, the remote file and folder choosers and the hosting files
// form.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The explorer.
inline constexpr StringView RS_NomDuFichier = u"Nom du fichier :";
// The %s stands in brackets after the description and receives a name. With "SRV1" the line ends
// in "(SRV1)".
inline constexpr StringView RS_DisquesLocauxServeur = u"Disques locaux du poste hébergeant le serveur (%s)";
// Same pattern as the local disks, but seen from the user's own machine; the two lines need
// separate names when formatted.
inline constexpr StringView RS_PartagesVusDeMonPoste = u"Partages vus de mon poste (%s)";
inline constexpr StringView RS_AutresPartages = u"Autres partages";
inline constexpr StringView RS_ColonneNom = u"Nom";
inline constexpr StringView RS_ColonneDateModification = u"Date de modification";
inline constexpr StringView RS_ColonneType = u"Type";
inline constexpr StringView RS_ColonneTaille = u"Taille";
inline constexpr StringView RS_DossierDeFichiers = u"Dossier de fichiers";
// The three dots tell the user that a further input follows before anything is done. "Rafraîchir"
// and the removal of a share have none.
inline constexpr StringView RS_CreerNouveauDossierMenu = u"Créer un nouveau dossier ...";
inline constexpr StringView RS_RenommerMenu = u"Renommer ...";
inline constexpr StringView RS_RafraichirMenu = u"Rafraîchir";
inline constexpr StringView RS_SupprimerDeclarationPartage = u"Supprimer déclaration du partage";
inline constexpr StringView RS_DeclarerNouveauPartageMenu = u"Déclarer un nouveau partage ...";
// The title form of the menu text above, without the dots. The two are separate constants, so a
// new wording has to be made in both.
inline constexpr StringView RS_CreerNouveauDossier = u"Créer un nouveau dossier";
inline constexpr StringView RS_RenommerDossier = u"Renommer un dossier";
inline constexpr StringView RS_SaisirNomDossier = u"Veuillez saisir un nom de dossier";
inline constexpr StringView RS_AjouterPartage = u"Ajouter un partage";
// Each backslash is doubled for the compiler. The user reads \\serveur\partage, the usual form of
// a network share path.
inline constexpr StringView RS_SaisirPartage = u"Veuillez saisir un partage (\\\\serveur\\partage)";
// The %s receives the list of refused characters, which keeps the list out of the text.
// RS_CaracteresInvalides_S is the same sentence for file names.
inline constexpr StringView RS_NomDossierCaracteresInvalides_S =
    u"Un nom de dossier ne peut pas contenir les caractères suivants : %s";
inline constexpr StringView RS_NomPartageInvalide = u"Nom de partage invalide";

// The choosers.
inline constexpr StringView RS_SelectionnerADistance = u"&Sélectionner";
// A noun phrase used as a title, where the two texts after it are requests addressed to the user.
inline constexpr StringView RS_TitreChoixRepertoireADistance = u"Choix d'un répertoire";
inline constexpr StringView RS_TitreSelectionRepertoire = u"Veuillez sélectionner un répertoire";
inline constexpr StringView RS_TitreSelectionFichier = u"Veuillez sélectionner un fichier";
inline constexpr StringView RS_TitreExplorateur = u"Explorateur de fichiers";
// The path comes first on a line of its own, then the reason, then the advice. The \r\n pairs make
// the line breaks, so a long path doesn't push the explanation along.
inline constexpr StringView RS_FichierInexistant =
    u"%s\r\nFichier inaccessible par le serveur\r\nVérifiez le nom du fichier et réessayez";
inline constexpr StringView RS_CaracteresInvalides_S =
    u"Un nom de fichier ne peut pas contenir les caractères suivants : %s";
// Differs from the file refusal in its advice: the folder must already exist, while the file text
// asks to check the name.
inline constexpr StringView RS_RepertoireInexistant =
    u"%s\r\nRépertoire inaccessible par le serveur\r\nVous devez sélectionner un répertoire existant";
inline constexpr StringView RS_SaisirNomDuFichier = u"Vous devez fournir un nom de fichier";
// Phrased as a question, so it calls for a yes or no answer. The refusal after it leaves no such
// choice and asks for another name.
inline constexpr StringView RS_VoulezvousRemplacer = u"%s\r\nVoulez-vous remplacer ce fichier ?";
inline constexpr StringView RS_FichierNonModifiable =
    u"%s\r\nLe serveur ne peut pas modifier ce fichier\r\nChoisissez un autre nom";

// The hosting files.
inline constexpr StringView RS_BoutonValiderHebergement = u"Valider";
inline constexpr StringView RS_BoutonAnnulerHebergement = u"Annuler";
inline constexpr StringView RS_TitreGenerationHebergement = u"Générer le fichier %s pour l'hébergement";
inline constexpr StringView RS_NumeroHebergement = u"Veuillez spécifier votre n° d'hébergement :";
// The two literals are joined by the compiler into one sentence, so the space at the end of the
// first one is needed. Without it the text would read "de laconsole".
inline constexpr StringView RS_ExplicationsHebergement =
    u"Ce dernier vous a été communiqué par e-mail, il est aussi accessible dans la rubrique \"Mon compte\" de la "
    u"console de supervision de l'hébergement.";
inline constexpr StringView RS_OuvrirDossierApresGeneration = u"Ouvrir le dossier à l'issue de la génération";
inline constexpr StringView RS_DossierHebergement_S = u"Hébergement de %s";
inline constexpr StringView RS_ChoisirDestinationHebergement = u"Choisir l'emplacement du répertoire de destination";
// Speaks of the files as a group: one answer covers the replacement of them all.
inline constexpr StringView RS_FichiersHebergementExistants =
    u"Des fichiers générés pour la base existent déjà. Voulez-vous les remplacer ?";
inline constexpr StringView RS_GenerationTerminee = u"La génération est terminée";
// The count comes first and the file name second, and the arguments must be given in that order.
// With 12 and "photos.zip" the line reads "12 photos générées (fichier photos.zip)".
inline constexpr StringView RS_PhotosGenerees = u"%d photos générées (fichier %s)";
inline constexpr StringView RS_CourriersGeneres = u"%d courriers archivés générés (fichier %s)";
inline constexpr StringView RS_DocumentsJointsGeneres = u"%d documents joints générés (fichier %s)";
// Same order of arguments as the lines around it. The wording differs from the plain attachments
// only by "établissement", which tells the user which file holds which documents.
inline constexpr StringView RS_DocumentsEtablissementGeneres =
    u"%d documents joints établissement générés (fichier %s)";
inline constexpr StringView RS_DocumentsEleveGeneres = u"%d documents joints élève générés (fichier %s)";
// Reports what fitted none of the kinds above, with its count and file in the same pattern.
inline constexpr StringView RS_ElementsInconnus = u"%d éléments inconnus (fichier %s)";

}  // namespace orv
