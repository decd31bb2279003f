// The texts of the spell checking: the message of a language whose checker cannot be loaded,
// the inert engine's refusal, the memo field's status band and length bubble, its context and
// spelling menus, and the custom dictionaries editor.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// A name ending in _S holds one %s and one ending in _D holds one %d. A reworded text must keep
// its placeholder, since the formatting call supplies the matching argument.
inline constexpr StringView RS_ChargementCorrecteurEchoue_S =
    u"Le chargement du correcteur pour la langue « %s » a échoué.";
// The two literals are joined by the language; the space that ends the first keeps "en" and
// "attente" apart.
inline constexpr StringView RS_CorrecteurSansModule =
    u"Soit la langue a été installée sans son module de correcteur orthographique soit des mises à jour sont en "
    u"attente.";
// The argument lands inside the quoted href, so it is the link's target and must not contain a
// double quote. The text is markup and needs a display that understands anchors.
inline constexpr StringView RS_ParametresLangues_S =
    u"Rendez-vous dans les <a href=\"%s\">Paramètres des langues</a> du système pour régler le problème.";
inline constexpr StringView RS_CorrecteurNonActivable =
    u"Le correcteur orthographique n'est pas activable sur votre système.";
// With 250 as the argument it reads "Le nombre de caractères est limité à 250".
inline constexpr StringView RS_NombreCaracteresLimite_D = u"Le nombre de caractères est limité à %d";
// Only the wording of the shortcut (Shift+Enter) is here; it has to agree with the keys the field
// handles.
inline constexpr StringView RS_SautDeLigne = u"Saut de ligne : Maj+Entrée";
inline constexpr StringView RS_Remplacement = u"Remplacement";

// The memo field's context menu.
inline constexpr StringView RS_AjouterAuDictionnaire = u"Ajouter au dictionnaire";
inline constexpr StringView RS_EffacerMotDuplique = u"Effacer mot dupliqué";
inline constexpr StringView RS_ParametresDictionnaires = u"Paramètres des dictionnaires";
// These captions carry no "&", the sign VCL menus read as the mark of an access key.
inline constexpr StringView RS_MenuAnnuler = u"Annuler";
inline constexpr StringView RS_MenuCouper = u"Couper";
inline constexpr StringView RS_MenuCopier = u"Copier";
inline constexpr StringView RS_MenuColler = u"Coller";
inline constexpr StringView RS_MenuSupprimer = u"Supprimer";
inline constexpr StringView RS_MenuSelectionnerTout = u"Sélectionner tout";
inline constexpr StringView RS_AfficherCorrecteurAvance = u"Afficher le correcteur avancé";

// The spelling menu.
inline constexpr StringView RS_DictionnairesPersonnalises = u"Dictionnaires personnalisés";
inline constexpr StringView RS_ParametresDeSaisie = u"Paramètres de Saisie";
inline constexpr StringView RS_AjoutSuppressionLangues = u"Ajout/Suppression de Langues";
inline constexpr StringView RS_DictionnaireActif = u"Dictionnaire actif";
// There is no leading space, so code that appends this to a name must add the separator itself.
inline constexpr StringView RS_ParDefaut = u"(par défaut)";
// This statement and the question after it are separate texts with no space or line break at their
// ends; whoever joins them supplies it.
inline constexpr StringView RS_CorrecteurDesactive = u"Le correcteur orthographique a été désactivé.";
inline constexpr StringView RS_SouhaitezVousReactiver = u"Souhaitez-vous le réactiver ?";

// The custom dictionaries editor.
inline constexpr StringView RS_CaptionEditionDictionnaires = u"Edition des dictionnaires personnalisés du système";
inline constexpr StringView RS_ListeDictionnairesInstalles = u"Liste des dictionnaires installés";
inline constexpr StringView RS_BoutonAjouterMot = u"Ajouter...";
inline constexpr StringView RS_BoutonModifierMot = u"Modifier";
// Same wording as RS_MenuSupprimer but a separate constant, so the button and the menu item can be
// reworded independently.
inline constexpr StringView RS_BoutonSupprimerMot = u"Supprimer";
// This and the next text tell two empty cases apart: no dictionary listed, and no checker loaded.
inline constexpr StringView RS_AucunDictionnaireRecense = u"Il n'y a pas de dictionnaires recensés";
inline constexpr StringView RS_AucunCorrecteurCharge = u"Il n'y a pas de correcteur orthographique chargé";
inline constexpr StringView RS_AjouterMotDictionnaire = u"Ajouter un mot dans le dictionnaire personnalisé";
inline constexpr StringView RS_ModifierMotDictionnaire = u"Modifier le mot du dictionnaire personnalisé";
inline constexpr StringView RS_InviteMot = u"Mot";

// The correction dialog.
inline constexpr StringView RS_CaptionCorrecteur = u"Correcteur orthographique";
inline constexpr StringView RS_BoutonFermerCorrecteur = u"Fermer";
inline constexpr StringView RS_TexteContientErreurs = u"Le texte ci-dessous contient potentiellement des erreurs";
inline constexpr StringView RS_DoubleCliquerPourAppliquer = u"Double cliquer pour appliquer la correction";
inline constexpr StringView RS_AppliquerCorrection = u"Appliquer la correction";
inline constexpr StringView RS_IgnorerTout = u"Ignorer tout";
inline constexpr StringView RS_SupprimerMotEnDoublon = u"Supprimer le mot en doublon";
// The wording announces a cut still to come, so it reads correctly only when shown before the text
// is shortened. It has no placeholder and does not state the limit.
inline constexpr StringView RS_TexteCorrigeTropLong =
    u"Le texte corrigé est plus long que le maximum autorisé, il va être tronqué";

}  // namespace orv
