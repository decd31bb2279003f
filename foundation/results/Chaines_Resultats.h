// Interface texts of the results: the messages of the fixed results of the
// base operations and the errors of the batch results.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// These constants are inline, so each source file including the header shares one object, and the
// views point at literals that last as long as the program. This text and the next form a pair:
// they differ only in whether the failed operation was counted among the failures or among the
// successes.
inline constexpr StringView RS_ErreurAnnulationTraitementAvecErreur =
    u"Erreur sur traitement comptabilisée dans les Echecs";
inline constexpr StringView RS_ErreurAnnulationTraitementSansErreur =
    u"Erreur sur traitement comptabilisée dans les Succes";
inline constexpr StringView RS_ErreurDroitsInsuffisants = u"Droits insuffisants";
// Concerns a single article; the wording for a whole array of them is
// RS_ErreurSuppressionPartielle.
inline constexpr StringView RS_ErreurSuppressionElementImpossible = u"Erreur(s) lors de la suppression d'un article";
inline constexpr StringView RS_ErreurModificationElementImpossible = u"Modification impossible";
inline constexpr StringView RS_ErreurModificationElementParDefautImpossible = u"C'est un article par défaut !!";
inline constexpr StringView RS_ErreurModeleDocumentOriginalInexistant =
    u"Le modèle de document original est introuvable sur le disque.";
inline constexpr StringView RS_ErreurLoginDejaUtilise = u"Cet identifiant est déjà utilisé !";
inline constexpr StringView RS_ErreurFichierPhoto = u"Erreur lors de la manipulation d'un fichier photo";
// Same refusal as the next text, here for a class and there for a mef.
inline constexpr StringView RS_ClasseNon1ereChaire = u"La classe n'est pas soumise à la pondération de 1ère chaire";
inline constexpr StringView RS_MEFNon1ereChaire = u"Le mef n'est pas soumis à la pondération de 1ère chaire";
inline constexpr StringView RS_ErreurLectureModeleDocument = u"Erreur lors de la lecture du modèle de document";
// First of the three texts for operations on an array of articles: deletion, modification and
// creation. The plural in brackets fits one failure as well as several.
inline constexpr StringView RS_ErreurSuppressionPartielle = u"Erreur(s) lors de la suppression d'un tableau d'articles";
inline constexpr StringView RS_ErreurModificationPartielle =
    u"Erreur(s) lors de la modification d'un tableau d'articles";
inline constexpr StringView RS_ErreurCreationPartielle = u"Erreur(s) lors de la création d'un tableau d'articles";
inline constexpr StringView RS_ErreurAJoutModifIndispoRencontrePartielle =
    u"Erreur lors de la modification des indisponibilités rencontres";
inline constexpr StringView RS_ErreurCreationConseilPourLesClasses = u"Problème de construction de conseil pour classe";
inline constexpr StringView RS_ErreurCreationPartielleAPartirEleve = u"Erreur à l'affectation des options des élèves";
// Counterpart of the next text: one is for adding unavailabilities to council participants, the
// other for removing them.
inline constexpr StringView RS_ErreurAjouterAuParticipantConseilPartielle =
    u"Erreur lors de l'ajout des indisponibilités participants conseil";
inline constexpr StringView RS_ErreurEnleverAuParticipantConseilPartielle =
    u"Erreur lors de la suppression des indisponibilités participants conseil";

// A batch result written without the table its article numbers belong to.
inline constexpr StringView RS_ResultatOperationSansTable =
    u"Le résultat de l'opération ne connaît pas la table de ses articles";

}  // namespace orv
