// Texts of the developer tools' dialogs and messages.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The break-point dialog.
inline constexpr StringView RS_ArreterInt3 = u"Arrêter (INT3)";
inline constexpr StringView RS_Continuer = u"Continuer";
// Caption of the Cancel button; this answer takes effect only after a confirmation.
inline constexpr StringView RS_ToujoursIgnorer = u"Tjs ignorer";
inline constexpr StringView RS_Confirmation = u"Confirmation";
// Ends the confirmation question: answering No there brings the break-point dialog back.
inline constexpr StringView RS_RevenirEcranPrecedent = u"(Cliquez sur \"Non\" pour revenir à l'écran précédent)";
inline constexpr StringView RS_OperationImpossible = u"Opération impossible";
// The program's path and process number are appended, hence the blank line at the end.
inline constexpr StringView RS_AucunDebogueur =
    u"Aucun débugger n'a été détecté.\r\nVeuiller attacher un debugger au processus actuel.\r\n\r\n";

// Failed assertions.
inline constexpr StringView RS_AssertionNonValide = u"Assertion non valide : ";
// Compared with the failure's message: when they are equal, the title is the message alone,
// without RS_AssertionNonValide in front.
inline constexpr StringView RS_EchecAssertion = u"Echec de l'assertion";
inline constexpr StringView RS_AucunMessage = u"(Aucun message)";
// The caller adds the number and closes the parenthesis, as in "(ligne 12)".
inline constexpr StringView RS_Ligne = u" (ligne ";
inline constexpr StringView RS_ConfirmerDesactivationAssertion =
    u"Etes vous certains de vouloir désactiver cette assertion ?\r\n\r\n";
inline constexpr StringView RS_LigneDeux = u"Ligne : ";

// The evaluation buffer.
inline constexpr StringView RS_TamponEvaluationsDetruit = u"Le tampon d'évaluations a déjà été détruit.";

// The source locator.
inline constexpr StringView RS_UniteNonReferencee = u"Cette unité n'est pas référencée dans le dpr de cet exécutable";
// Shown when neither the program's folder nor one above it holds the index.
inline constexpr StringView RS_IndexAbsent = u"Le dpr n'est pas à l'endroit attendu";
// Heads the files listed before a clause's first comment.
inline constexpr StringView RS_PasDeCommentaires = u"// Pas de commentaires";
inline constexpr StringView RS_UsesInterface = u"Uses Interface";
inline constexpr StringView RS_UsesImplementation = u"Uses Implementation";

}  // namespace orv
