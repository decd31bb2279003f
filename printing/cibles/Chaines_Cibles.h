// The texts of the targets: progress titles, the failure of a PDF file, the page-count alert.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_GenerationPDFSansLancer = u"TCibleRapportGenerationPDF ne gère pas Lancer";
inline constexpr StringView RS_GenerationEnCours = u"Génération en cours...";
inline constexpr StringView RS_CreationFichiersPDF = u"Création des fichiers PDF";
inline constexpr StringView RS_VerifierFichierOuvert = u"Vérifiez qu'il n'est pas déjà ouvert par un autre programme.";
inline constexpr StringView RS_ErreurPendantGeneration = u"Une erreur est survenue pendant la génération";
inline constexpr StringView RS_CreationDe = u"Création de";
inline constexpr StringView RS_Impossible = u"impossible";
inline constexpr StringView RS_ErreurGenerationPDF = u"Erreur lors de la génération PDF : ";
inline constexpr StringView RS_AlerteNombrePages =
    u"Vous avez lancé une impression de %d pages. Confirmez-vous cette impression ?";
inline constexpr StringView RS_Attention = u"Attention !";
inline constexpr StringView RS_Impression = u"Impression";
inline constexpr StringView RS_EnCours = u"en cours...";

}  // namespace orv
