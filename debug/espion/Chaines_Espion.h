// Texts of the structure spy.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// These constants are views on UTF-16 literals, which live as long as the program, so a view may
// be kept without copying the characters. Where the tree and the overlay show one, they pass it
// through LoadResString.
inline constexpr StringView RS_TitreEspion = u"Emplacement contrôle sous le curseur";
// Takes the place of an empty Name in a node's caption, before the colon and the class.
inline constexpr StringView RS_PasDeNom = u"[PAS DE NOM]";
// The prefixes go in front of a node's caption and carry their own separator. This one is added
// before the next, so a control with both reads "DELEGATE - MASQUE - " and then its name.
inline constexpr StringView RS_PrefixeMasque = u"MASQUE - ";
inline constexpr StringView RS_PrefixeDelegate = u"DELEGATE - ";
// Never joined to the other two by the tree, which tests for those on displayed controls only.
inline constexpr StringView RS_PrefixeInvisible = u"INVISIBLE - ";
inline constexpr StringView RS_AucunConseil = u"Aucun conseil disponible dans cet arbre";
inline constexpr StringView RS_Suggestions = u"Suggestions";
// This and the next three title the rows of a node's hint table, in that order. They are inserted
// into HTML as they are, so a character such as < would be read as markup.
inline constexpr StringView RS_NombreFilsDirects = u"Nombre de fils directs";
inline constexpr StringView RS_NombreControlesTotal = u"Nombre de contrôles total sous ce père";
inline constexpr StringView RS_ProfondeurControle = u"Profondeur du contrôle dans sa branche";
inline constexpr StringView RS_ProfondeurMax = u"Profondeur max de la branche";
// Nine %s, filled by position: the caller's tag, the container, the child, the child, the
// container, the container, the child, the container, the child. A translation that reorders the
// sentence must change the arguments in TArbreControlesEspion::Hint as well.
inline constexpr StringView RS_ConseilSeulFilsAlClient =
    u"<div style=\"font-weight: bold;\">%s%s ne contient que %s aligné alClient</div><ul><li>Vérifier si un autre "
    u"contrôle est parfois parenté en plus de <b>%s</b> dans <b>%s</b></li><li>Si oui, ces 2 conteneurs sont "
    u"potentiellement utiles</li><li>Si non et que <b>%s</b> a un DFM, peut-être que celui-ci ne sert à rien et que "
    u"<b>%s</b> est utilisable directement</li></ul><ul style=\"list-style-type: arrow\"><li>Pour tous les autres "
    u"cas il devrait être possible de supprimer soit <b>%s</b>, soit <b>%s</b>, pour accélerer les "
    u"redimensionnements et la mise à l'échelle au DPI</li></ul>";
inline constexpr StringView RS_ModifierParent = u"Modifier le parent du contrôle ";

// The overlay's choices.
inline constexpr StringView RS_DessinControles = u"Ctrl + (Fils directs avec leur TabOrder)";
// LibelleDessin picks these captions by position in its own table, so moving a line here does not
// change which choice shows it.
inline constexpr StringView RS_DessinMarges = u"Ctrl + Margins/Padding";
inline constexpr StringView RS_DessinControle = u"Zone cliente et non cliente du Ctrl";
inline constexpr StringView RS_DessinFiche = u"Voir tous les ctrl identiques de la fiche/frame/scrollbox";
inline constexpr StringView RS_DessinArbre = u"Voir tous les ctrl identiques de la treeview";
inline constexpr StringView RS_DessinAucun = u"Sans surimpression";
// The count comes first, then the class name: Format receives an integer and a string in that
// order, giving for instance "3 TButton trouvé(s)".
inline constexpr StringView RS_NombreTrouves = u"%d %s trouvé(s)";

// The tree's buttons and menu.
inline constexpr StringView RS_AllerAuFocused =
    u"Aller au contrôle qui était focused au moment de l'apparition de cette fiche";
inline constexpr StringView RS_ReselectionnerCurseur =
    u"Cette fiche déploie et sélectionne automatiquement le contrôle placé sous le curseur lors de son "
    u"apparition.\r\nCliquer ici pour resélectionner ce contrôle.";
inline constexpr StringView RS_SelectionnerAnomalies =
    u"Sélectionner tous les noeuds représentant des contrôles avec de potentielles anomalies détectées";
// The %d expects an integer, so this text has to go through Format before it is shown.
inline constexpr StringView RS_NoeudLePlusProfond = u"Afficher le noeud le plus profond dans l'arbre [%d]";
inline constexpr StringView RS_AfficherInvisibles = u"Afficher/Masquer les invisibles";
inline constexpr StringView RS_MnuBringToFront = u"BringToFront";
inline constexpr StringView RS_MnuSendToBack = u"SendToBack";
inline constexpr StringView RS_MnuRemoveSizeConstraints = u"Remove size constraints";
inline constexpr StringView RS_MnuExpandChilds = u"Expand Childs";
inline constexpr StringView RS_MnuExportChilds = u"Export Childs";
inline constexpr StringView RS_MnuCommandesDebug = u"Commandes debug";

// The property panel.
inline constexpr StringView RS_AutosizeWinControl = u"Autosize non recommandé sur un TWinControl";
inline constexpr StringView RS_HintSansShowHint = u"Hint sans ShowHint :";
inline constexpr StringView RS_PlacerAvecDelegate = u"Il faut placer ce ctrl avec DelegateCtrlPos";
// Holds one %s, to be filled with a string between the brackets.
inline constexpr StringView RS_AnchorsIncompatibles = u"Anchors incompatible DPI ! [%s]";
inline constexpr StringView RS_CouleurFontArrierePlan = u"Couleur Font = Arrière-plan !!!";
inline constexpr StringView RS_Desynchronisation = u"Desynchronisation Vcl Enabled/Visible !";
inline constexpr StringView RS_ControleSeulAlClient = u"Contrôle seul AlClient";
inline constexpr StringView RS_PasDeCaption = u"<pas de caption défini>";
inline constexpr StringView RS_PasDeHint = u"<pas de hint défini>";
inline constexpr StringView RS_AppliquerTexte = u"▶ Appliquer Texte";
inline constexpr StringView RS_TitreOptions = u" Options";
inline constexpr StringView RS_TitreBoxModel = u" Box Model";
inline constexpr StringView RS_TitreSurimpression =
    u" Informations affichées en surimpression pour le ctrl sélectionné";

// The debug information page.
inline constexpr StringView RS_Images = u"Images";
inline constexpr StringView RS_Efficience = u"Efficience";
// A heading for an HTML page: the title replaces the %s inside the div, where any markup it
// contains takes effect.
inline constexpr StringView RS_TitreSection =
    u"<div style=\"text-decoration: underline; font-weight: bold;font-size: 12pt; margin-bottom: 6px;\">%s</div>";
inline constexpr StringView RS_AgrandirImage = u"Agrandir pour voir l'image";

}  // namespace orv
