// The texts of the operations of the users list's context menu on the selected users (postal data,
// dialling codes, status, passwords, PIN, outside identifiers, deletion) and of the PIN message.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Giving one value to the selection.
inline constexpr StringView RS_OpUtiAffecter = u"Affecter...";
// Same wording as RS_MenuCodePostal, but as a separate constant: a change of the menu's text does
// not reach this one.
inline constexpr StringView RS_OpUtiCodePostal = u"Code postal";
// The line break separates the label from its condition: a dialling code counts only where a
// number was entered. The list's cells follow the same rule, since EstLectureSeule locks a
// dialling code whose number is empty. Whatever shows this text needs room for two lines.
inline constexpr StringView RS_OpUtiIndicatifFixe =
    u"Indicatif de téléphone fixe\r\n(pris en compte si le numéro a été saisi)";
inline constexpr StringView RS_OpUtiIndicatifPortable =
    u"Indicatif de téléphone portable\r\n(pris en compte si le numéro a été saisi)";
// Two integers, the failures first and the total second: 3 failures out of 10 give "3/10
// utilisateurs n'ont pas pu être modifiés".
inline constexpr StringView RS_OpUtiEchecs = u"%d/%d utilisateurs n'ont pas pu être modifiés";
// One integer, the count of replaced codes, with a plural wording.
inline constexpr StringView RS_OpUtiIndicatifsRemplaces = u"%d indicatifs absents ou incohérents ont été remplacés";

// Status (the refusal and the question are the cell entry's).
inline constexpr StringView RS_OpUtiStatutImpossible =
    u"Impossible de modifier le statut des utilisateurs sélectionnés";
inline constexpr StringView RS_OpUtiQuestionStatut = u"Voulez vous vraiment modifier le statut de la sélection ?";

// Passwords.
inline constexpr StringView RS_OpUtiQuestionGenererMotsDePasse =
    u"Confirmez-vous la génération de nouveaux mots de passe pour les éléments sélectionnés (%d)?\r\n\r\n"
    u"Il vous est possible de Publiposter les mots de passe.";
inline constexpr StringView RS_OpUtiQuestionForcerChangement =
    u"Voulez vous vraiment forcer le changement du mot de passe de la sélection ?";

// PIN.
inline constexpr StringView RS_OpUtiPINMultiselection =
    u"La génération d'un nouveau code PIN n'est pas disponible en multisélection.";
// The refusal for lack of rights is distinct from RS_PINStrategieAbsente, where it is the user's
// own choice of strategy that prevents the reset.
inline constexpr StringView RS_PINSeulSPR = u"Seul un superadministrateur peut réinitialiser un code PIN";
// The cut falls between "un" and "code PIN"; the space ending the first literal has to stay there.
inline constexpr StringView RS_PINStrategieAbsente =
    u"La réinitialisation du code PIN est impossible car cet utilisateur n'a pas choisi la stratégie de saisie d'un "
    u"code PIN.";
inline constexpr StringView RS_PINQuestionGeneration =
    u"Confirmez-vous la génération d'un nouveau code PIN pour l'utilisateur sélectionné ?";
inline constexpr StringView RS_PINReinitialise = u"Le code PIN a bien été réinitialisé";
// The %s receives the PIN as text, not as a number, so leading zeros can be kept: "0042" gives
// "Code PIN : 0042".
inline constexpr StringView RS_PINLibelle = u"Code PIN : %s";
inline constexpr StringView RS_PINCopier = u"Copier";
// Refers to commands placed below the text, so its position relative to the mail, PDF and SMS
// commands matters.
inline constexpr StringView RS_PINConseilCopie =
    u"Copiez ce code pour le partager avec l'utilisateur concerné ou utilisez une des commandes ci-dessous afin de le "
    u"communiquer.";
// First paragraph of the letter. The %s takes what the user connects to. The letter is cut into
// paragraphs without any line break of their own, which leaves the layout to the code that joins
// them.
inline constexpr StringView RS_PINLettreEtablissement =
    u"Votre établissement a réinitialisé le code PIN requis lors des connexions à %s depuis un appareil non "
    u"enregistré.";
// The %s receives the new PIN, so once formatted this paragraph carries the code in clear.
inline constexpr StringView RS_PINLettreNouveau = u"Votre nouveau code PIN est %s.";
// Depends on the preceding paragraph: "ce code PIN" refers to the code given there.
inline constexpr StringView RS_PINLettreModifier =
    u"Veuillez modifier ce code PIN au plus tôt afin de renseigner une valeur seulement connue par vous.";
inline constexpr StringView RS_PINLettreCordialement = u"Cordialement,";
inline constexpr StringView RS_PINLettreAdministrateur = u"Votre administrateur.";
// The three ways of passing on the PIN, besides copying it.
inline constexpr StringView RS_PINEnvoyerMail = u"Envoyer par e-mail";
inline constexpr StringView RS_PINGenererPdf = u"Générer un PDF pour l'imprimer";
inline constexpr StringView RS_PINEnvoyerSMS = u"Envoyer par SMS";
inline constexpr StringView RS_PINTitreEnvoiEmails = u"Envoi d'e-mails";
inline constexpr StringView RS_PINTitreImpressionImpossible = u"Impression impossible !";

// Outside identifiers.
inline constexpr StringView RS_OpUtiQuestionEffacerCAS =
    u"Voulez-vous vraiment effacer les identifiants CAS de la sélection ?";
inline constexpr StringView RS_OpUtiQuestionEffacerWsFed =
    u"Voulez-vous vraiment effacer les identifiants Ws-Federation de la sélection ?";
inline constexpr StringView RS_OpUtiQuestionEffacerSaml =
    u"Voulez-vous vraiment effacer les identifiants Saml de la sélection ?";
// Text and title go together: the message says that some users were left unchanged, the title
// below that the rest went through.
inline constexpr StringView RS_OpUtiModificationPartielleTexte =
    u"Certains utilisateurs n'ont pas pu pas être modifiés.";
inline constexpr StringView RS_OpUtiModificationPartielle = u"Modification partielle !";

// Deletion.
inline constexpr StringView RS_OpUtiNonSupprimables = u"Ces utilisateurs sélectionnés ne peuvent pas être supprimés :";
// From here to RS_OpUtiListeSPR, the reasons are written as list items, without capital or closing
// mark, to be placed under a heading ending in a colon such as RS_OpUtiNonSupprimables.
inline constexpr StringView RS_OpUtiListeSuperviseur = u"l'utilisateur Superviseur";
inline constexpr StringView RS_OpUtiListeConnecte = u"l'utilisateur connecté";
inline constexpr StringView RS_OpUtiListeAffectes =
    u"les utilisateurs affectés à un profil d'utilisation pour au moins un planning";
inline constexpr StringView RS_OpUtiListeSPR = u"vos droits sont insuffisants pour supprimer les superadministrateurs";
// From here to RS_OpUtiSeulSPR, the same four reasons as above become full sentences, able to
// stand alone in a message. A new reason for refusing a deletion needs both forms.
inline constexpr StringView RS_OpUtiSeulSuperviseur = u"Il est impossible de supprimer l'utilisateur Superviseur !";
inline constexpr StringView RS_OpUtiSeulConnecte = u"Il est impossible de supprimer l'utilisateur connecté !";
inline constexpr StringView RS_OpUtiSeulAffecte =
    u"L'utilisateur est affecté à un profil d'utilisation pour au moins un planning !";
inline constexpr StringView RS_OpUtiSeulSPR = u"Vos droits sont insuffisants pour supprimer un superadministrateur !";
inline constexpr StringView RS_OpUtiQuestionSupprimer = u"Voulez-vous vraiment supprimer la sélection ?";
// Ends with a colon and expects the users or the reasons after it.
inline constexpr StringView RS_OpUtiCertainsNonSupprimables = u"Certains utilisateurs ne peuvent pas être supprimés :";
// Partial and impossible are two titles: the first supposes that at least one user was deleted.
inline constexpr StringView RS_OpUtiSuppressionPartielle = u"Suppression partielle !";
inline constexpr StringView RS_OpUtiSuppressionImpossible = u"Suppression impossible !";

}  // namespace orv
