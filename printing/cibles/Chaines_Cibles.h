// The texts of the targets: progress titles, the failure of a PDF file, the page-count alert.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Holds the French texts that the print targets show to the user or put in their messages. Several
// are patterns for Format, so the number, order and type of their placeholders must agree with the
// arguments at the call. Several others carry HTML tags and belong in messages displayed as
// markup.
inline constexpr StringView RS_GenerationPDFSansLancer = u"TCibleRapportGenerationPDF ne gère pas Lancer";
inline constexpr StringView RS_GenerationEnCours = u"Génération en cours...";
inline constexpr StringView RS_CreationFichiersPDF = u"Création des fichiers PDF";
inline constexpr StringView RS_VerifierFichierOuvert = u"Vérifiez qu'il n'est pas déjà ouvert par un autre programme.";
inline constexpr StringView RS_ErreurPendantGeneration = u"Une erreur est survenue pendant la génération";
inline constexpr StringView RS_CreationDe = u"Création de";
inline constexpr StringView RS_Impossible = u"impossible";
inline constexpr StringView RS_ErreurGenerationPDF = u"Erreur lors de la génération PDF : ";
// %d receives the number of pages about to be printed, after the page limits have been applied.
inline constexpr StringView RS_AlerteNombrePages =
    u"Vous avez lancé une impression de %d pages. Confirmez-vous cette impression ?";
inline constexpr StringView RS_Attention = u"Attention !";
inline constexpr StringView RS_Impression = u"Impression";
inline constexpr StringView RS_EnCours = u"en cours...";

inline constexpr StringView RS_CreationFichiersEnCours = u"Création des fichiers en cours";
// Shown as plain text, hence without tags, when the letters cannot be archived.
inline constexpr StringView RS_EchecMaileva =
    u"Veuillez vérifier que tous les destinataires ont une adresse postale complète et que l'archivage des "
    u"courriers et impressions est activé (Paramètres > Communication).";
inline constexpr StringView RS_TitreEchecMaileva = u"L'envoi via Maileva a échoué.";
inline constexpr StringView RS_AucunCourrier = u"Aucun courrier à envoyer";
inline constexpr StringView RS_AucunDestinataireMaileva =
    u"Il n'y a pas de destinataires pouvant être contactés par Maileva.";
// Used below two pages: the 1 is part of the text, so the postage is the single argument.
inline constexpr StringView RS_EnvoiUnePage =
    u"Vous allez envoyer <strong>1</strong> page par Maileva. Cet envoi sera facturé sur la base de "
    u"l'affranchissement %s.";
// The page count comes first and the postage second; swapping them in a translation would need
// indexed placeholders.
inline constexpr StringView RS_EnvoiPages =
    u"Vous allez envoyer <strong>%d</strong> pages par Maileva. Cet envoi sera facturé sur la base de "
    u"l'affranchissement %s.";
inline constexpr StringView RS_AvertissementPaysage =
    u"Certains documents sont au format paysage, Maileva ajoutera des pages porte adresses "
    u"<strong>facturées</strong> pour chaque document au format paysage.";
// Starts with its own line break, so the caller adds none before it.
inline constexpr StringView RS_ConfirmerEnvoi = u"<br />Confirmez-vous l'envoi ?";
inline constexpr StringView RS_TitreEnvoiMaileva = u"Envoi par Maileva";
inline constexpr StringView RS_RefusUnDestinataire =
    u"<strong>Le courrier de 1 destinataire ne sera pas envoyé :</strong>";
// %d is the total of the refusals for all reasons together.
inline constexpr StringView RS_RefusDestinataires =
    u"<strong>Les courriers de %d destinataires ne seront pas envoyés :</strong>";
inline constexpr StringView RS_PaysHorsAffranchissement = u"Pays hors affranchissements disponibles :";
inline constexpr StringView RS_DejaEnvoyeUn =
    u"<strong>Attention un des courriers a déjà été envoyé récemment à Maileva :</strong>";
// %0:d names the first argument by its index, which reads the same value as a plain %d here.
inline constexpr StringView RS_DejaEnvoyes =
    u"<strong>Attention certains courriers (%0:d) ont déjà été envoyés récemment à Maileva :</strong>";

}  // namespace orv
