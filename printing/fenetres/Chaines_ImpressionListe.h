// The texts of the list print settings: the rows, the outputs and their settings, the page set-up,
// the columns and the buttons, and the band of the column layout panel.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Rows to print.
inline constexpr StringView RS_DonneesAImprimer = u"Données à imprimer";
// This text and the two after it are alternatives for the same choice, so they should stay short
// and parallel: the selected rows, the extracted rows, or all of them.
inline constexpr StringView RS_Selection = u"Sélection";
inline constexpr StringView RS_Extraction = u"Extraction";
inline constexpr StringView RS_Tout = u"Tout";
// The colon and the space before it, usual in French, belong to the text. Code that shows it must
// not add RS_DeuxPoints.
inline constexpr StringView RS_DetailDonnees = u"Détail :";

// Outputs.
inline constexpr StringView RS_TypeDeSortie = u"Type de sortie :";
inline constexpr StringView RS_Imprimante = u"Imprimante";
inline constexpr StringView RS_EMail = u"E-mail";
inline constexpr StringView RS_PDF = u"PDF";
inline constexpr StringView RS_ICal = u"iCal";
inline constexpr StringView RS_Maileva = u"Maileva";

// Printer.
inline constexpr StringView RS_NomImprimante = u"Nom :";
// A feminine form: it agrees with a noun such as imprimante and would read wrong for a masculine
// one such as format.
inline constexpr StringView RS_Aucune = u"Aucune";
inline constexpr StringView RS_Format = u"Format :";
// The preview's pages dialog writes its own label, without a colon, so a change of wording here
// does not reach it.
inline constexpr StringView RS_NbDeCopies = u"Nb. de copies :";
inline constexpr StringView RS_CopiesTriees = u"Copies triées";
inline constexpr StringView RS_ImpressionNoirEtBlanc = u"Impression en noir et blanc";
inline constexpr StringView RS_AmeliorerLisibilite = u"Améliorer la lisibilité";
inline constexpr StringView RS_UnDocumentParRessource = u"Un document par ressource";
inline constexpr StringView RS_Configuration = u"Configuration";

// E-mail and PDF.
inline constexpr StringView RS_Joindre = u"Joindre";
inline constexpr StringView RS_ExtensionPdf = u"*.pdf";
inline constexpr StringView RS_Protege = u"Protégé";
inline constexpr StringView RS_HintProtege = u"Empêche toutes modifications du *.pdf";
inline constexpr StringView RS_Imprimable = u"Imprimable";
inline constexpr StringView RS_HintImprimable = u"Empêche l'impression du *.pdf";
inline constexpr StringView RS_ExtensionMhtml = u"*.mhtml";
inline constexpr StringView RS_ApercuDansLeCorpsDuMail = u"Aperçu (*.png) dans le corps du mail";
inline constexpr StringView RS_AjusterDansEditeur = u"Ajuster dans l'éditeur de mail du destinataire s'il le permet";
inline constexpr StringView RS_ImprimerUnExemplaire = u"Imprimer un exemplaire";
// Read after RS_ImprimerUnExemplaire: a paper copy for all the recipients or, with the next text,
// only for those who get no e-mail. A new wording must keep both endings readable after that
// beginning.
inline constexpr StringView RS_ATousLesDestinataires = u"A tous les destinataires";
inline constexpr StringView RS_UniquementSansEmail = u"Uniquement à ceux qui ne reçoivent pas d'e-mail";
inline constexpr StringView RS_A5 = u"A5";
inline constexpr StringView RS_A4 = u"A4";
inline constexpr StringView RS_A3 = u"A3";
inline constexpr StringView RS_Personnalise = u"Personnalisé";
// The unit is not part of the label, so the same two labels serve sizes in RS_UniteMm and in
// RS_UnitePx.
inline constexpr StringView RS_LargeurL = u"L :";
inline constexpr StringView RS_HauteurH = u"H :";
// Unlike RS_ExtensionPdf and RS_ExtensionMhtml, this text holds more than a pattern: with the
// words in brackets it can be shown but not used as a file mask.
inline constexpr StringView RS_ExtensionIcs = u"*.ics (iCal)";
inline constexpr StringView RS_AvecFuseauHoraire = u"Utiliser le fuseau horaire des paramètres système";
inline constexpr StringView RS_SansFuseauHoraire = u"Ne pas se référer au fuseau horaire";
// Says for *.pdf what RS_UnDocumentParRessource says for paper. They are separate constants, so a
// change of wording has to be made in both.
inline constexpr StringView RS_UnDocumentPdfParRessource = u"Un document *.pdf par ressource";
inline constexpr StringView RS_OuvrirDossier = u"Ouvrir le dossier à l'issue de la génération";
inline constexpr StringView RS_DateDansNomFichier = u"Ajouter la date au nom du fichier";
inline constexpr StringView RS_UniteMm = u"mm";
inline constexpr StringView RS_UnitePx = u"px";

// Tabs and page set-up.
inline constexpr StringView RS_MiseEnPage = u"Mise en page";
inline constexpr StringView RS_Contenu = u"Contenu";
inline constexpr StringView RS_OptionsImpression = u"Options";
inline constexpr StringView RS_AutresOptions = u"Autres options";
inline constexpr StringView RS_ParametresEmail = u"Paramètres e-mail";
inline constexpr StringView RS_Police = u"Police";
inline constexpr StringView RS_TailleStandard = u"Taille standard";
inline constexpr StringView RS_Orientation = u"Orientation";
inline constexpr StringView RS_Portrait = u"Portrait";
inline constexpr StringView RS_Paysage = u"Paysage";
// The unit stands in the caption, so the values shown with it must be centimetres: a margin of 15
// mm is 1.5 here, whereas column widths are given in mm.
inline constexpr StringView RS_MargesCm = u"Marges (cm)";
inline constexpr StringView RS_Haut = u"Haut :";
inline constexpr StringView RS_Bas = u"Bas :";
inline constexpr StringView RS_Gauche = u"Gauche :";
inline constexpr StringView RS_Droite = u"Droite :";
inline constexpr StringView RS_EnteteEtPiedDePage = u"En-tête et pied de page";
inline constexpr StringView RS_Entete = u"En-tête";
// Starts with a space so that it can follow a bare label directly: RS_Entete and this text give
// "En-tête :". RS_TitreDePage and RS_PiedDePage already hold their colon.
inline constexpr StringView RS_DeuxPoints = u" :";
inline constexpr StringView RS_DateEtHeure = u"Date et heure";
inline constexpr StringView RS_NumeroDePage = u"Numéro de page";
inline constexpr StringView RS_NomDeBase = u"Nom de base";
inline constexpr StringView RS_NomEtablissement = u"Nom de l'établissement";
inline constexpr StringView RS_TitreDePage = u"Titre de page :";
inline constexpr StringView RS_ChoixEntete = u"Choix en-tête";
inline constexpr StringView RS_PiedDePage = u"Pied de page :";
inline constexpr StringView RS_ChoixPiedDePage = u"Choix pied de page";
inline constexpr StringView RS_PersonnalisationColonnes = u"Personnalisation des colonnes";

// Buttons.
inline constexpr StringView RS_Imprimer = u"Imprimer";
inline constexpr StringView RS_Apercu = u"Aperçu";
inline constexpr StringView RS_FermerImpression = u"Fermer";
inline constexpr StringView RS_GestionParametresImpression = u"Gestion des paramètres d'impression";

// Column layout panel.
inline constexpr StringView RS_OrganisationColonnes = u"Organisation des colonnes";
inline constexpr StringView RS_ZoneImprimee = u"Zone imprimée :";
inline constexpr StringView RS_ConseilOrdreColonnes = u"Modifiez l'ordre des colonnes en les déplaçant à la souris.";
// The text promises millimetres, so the typed value has to be read in that unit; change the two
// together.
inline constexpr StringView RS_ConseilLargeurColonnes =
    u"Modifiez la largeur des colonnes à la souris ou en saisissant une nouvelle valeur en mm.";

}  // namespace orv
