// Interface texts of the text utilities: errors raised by the cutting,
// folding, entity, path and encoding routines, and the label pattern. They are
// resource strings: the translation dictionary replaces them at run time.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_TableauChainesMalForme = u"Chaîne de caractères tronquée";
inline constexpr StringView RS_Libelle_S = u"%s :";
inline constexpr StringView RS_ErreurInterne_DSS = u"Erreur interne (%2:s, 0x%0:.8x) : %1:s";

inline constexpr StringView RS_EntiteInconnue_S = u"L'entité '%s' est inconnue";
inline constexpr StringView RS_EntiteNonTerminee_S =
    u"Une entité n'est pas terminée dans la chaîne \"%0:s\".";
inline constexpr StringView RS_DifferenceNonTrouvee = u"Erreur de conversion UTF-16 vers UCS-4.";

inline constexpr StringView RS_ValeurHexaIncorrecte = u"Valeur héxadécimale incorrecte";
inline constexpr StringView RS_CaracteresInterdits_S = u"%0:s contient des caractères interdits.";
inline constexpr StringView RS_CorpusInsuffisantSansDoublons =
    u"Le nombre de caractères demandé sans doublons (%d) dépasse l'ensemble des caractères "
    u"disponibles (%d)";
inline constexpr StringView RS_NombreDeCaracteresInsuffisant =
    u"Le nombre de caractères demandé (%d) doit être supérieur ou égal aux nombres d'éléments "
    u"obligatoires à insérer (%d)";
inline constexpr StringView RS_ExceptionIcu_DS = u"Erreur dans le composant ICU (%1:s, code %0:d)";

// Texts of this system for cases the routines above also refuse.
inline constexpr StringView RS_NomFichierRefuse_S =
    u"Le nom de fichier \"%s\" est refusé : il doit désigner un fichier du dossier, sans chemin.";
inline constexpr StringView RS_CaracteresIndisponibles =
    u"Impossible de produire le nombre de caractères demandé avec les caractères autorisés";

}  // namespace orv
