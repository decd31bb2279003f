// The texts of the time-grid window a data server's new or converted base is set up with: its
// panels, explanations, units, divisions, the refusals of its validation and the question on the
// lessons' length when a converted base changes its sequence duration.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The identifiers speak of a new base, though the window also serves a converted one; the text
// names neither.
inline constexpr StringView RS_ParamNouvelleBase_TitreFenetre = u"Paramétrage de la grille horaire";
inline constexpr StringView RS_ParamNouvelleBase_DureeEmploiDuTemps = u"Durée de votre emploi du temps";
inline constexpr StringView RS_ParamNouvelleBase_PremierLundi = u"Premier lundi";
inline constexpr StringView RS_ParamNouvelleBase_DernierDimanche = u"Dernier dimanche";
inline constexpr StringView RS_ParamNouvelleBase_ChoixJoursOuvre = u"Choisissez vos jours ouvrés (en blanc)";
// Two literals joined into one paragraph, with the space at the end of the first separating "ne"
// from "seront". The range of 1 to 7 days is part of the text and has to agree with what the
// window accepts.
inline constexpr StringView RS_ParamNouvelleBase_JoursOuvresInfo1 =
    u"Votre semaine peut comporter de 1 à 7 jours que vous enlevez ou remettez d'un clic. Les jours en gris ne "
    u"seront pas pris en compte dans la base.";
inline constexpr StringView RS_ParamNouvelleBase_DecoupageJournee = u"Découpage d'une journée";
inline constexpr StringView RS_ParamNouvelleBase_SequencesInfo1 =
    u"La durée d'une séquence sert au calcul des services des enseignants.";
// The example checks out: 10 sequences of 60 minutes make 600 minutes, which is 10 hours, from
// 8h00 to 18h00.
inline constexpr StringView RS_ParamNouvelleBase_SequencesInfo2 =
    u"10 séquences de 60 minutes correspondent à une journée se déroulant entre 8h00 et 18h00.";
inline constexpr StringView RS_ParamNouvelleBase_NombreSequence = u"Nombre de séquences :";
inline constexpr StringView RS_ParamNouvelleBase_DureeSequence = u"Durée d'une séquence :";
inline constexpr StringView RS_ParamNouvelleBase_DureeTotaleJournee = u"Durée totale d'une journée :";
inline constexpr StringView RS_ParamNouvelleBase_DecoupageSequence = u"Découpage d'une séquence";
// The divisions offered are 2, 3, 4, 6 and 12. A 60-minute sequence gives whole steps with each of
// them: 30, 20, 15, 10 and 5 minutes.
inline constexpr StringView RS_ParamNouvelleBase_en2 = u"en 2";
inline constexpr StringView RS_ParamNouvelleBase_en3 = u"en 3";
inline constexpr StringView RS_ParamNouvelleBase_en4 = u"en 4";
inline constexpr StringView RS_ParamNouvelleBase_en6 = u"en 6";
inline constexpr StringView RS_ParamNouvelleBase_en12 = u"en 12";
// Stands for no division, where one step lasts as long as the sequence.
inline constexpr StringView RS_ParamNouvelleBase_Aucun = u"Aucun";
inline constexpr StringView RS_ParamNouvelleBase_DureePasHoraire = u"Durée de chaque pas horaire :";
inline constexpr StringView RS_ParamNouvelleBase_DecoupageSequenceInfo1 =
    u"Le découpage des séquences permet de créer des cours en demi-heure, quart d'heure...";
inline constexpr StringView RS_ParamNouvelleBase_DecoupageSequenceInfo2 =
    u"Un découpage en 2 crée 2 pas de 30 min. permettant la création de cours  de 30 minutes, 1h, 1h30, 2h00, "
    u"2h30...";
inline constexpr StringView RS_HeuresMP = u"Heures";
inline constexpr StringView RS_ParamNouvelleBase_Minutes = u"minutes";
inline constexpr StringView RS_ParamNouvelleBase_Sequences = u"séquences";

inline constexpr StringView RS_ParamNouvelleBase_Erreur1 = u"La date de début est plus grande que la date de fin.";
// The arguments are numbered from 0: start date, end date, number of weeks. The numbering lets a
// reworded sentence change their order without changing the call, but their types must stay
// string, string, integer.
inline constexpr StringView RS_ParamNouvelleBase_RecapAnnee_ssd =
    u"Votre année scolaire définie du %0:s au %1:s, soit sur %2:d semaines.";
// The limit is written out in the text and in the constant's name, so a change of limit touches
// both as well as the check.
inline constexpr StringView RS_ParamNouvelleBase_Erreur2_62 = u"Vous ne pouvez pas dépasser les 62 semaines.";
// The day lasts the number of sequences times their length: 24 sequences of 60 minutes just reach
// the limit, 25 exceed it.
inline constexpr StringView RS_ParamNouvelleBase_Erreur3 = u"La durée maximale d'une journée est 24 heures.";
// A 45-minute sequence cut in 2 would give steps of 22.5 minutes and is refused; cut in 3 it gives
// 15 and is accepted.
inline constexpr StringView RS_ParamNouvelleBase_Erreur4 =
    u"Un pas horaire doit être un nombre de minutes pleines. La durée d'une séquence doit être divisible par le "
    u"nombre de découpage d'une séquence.";
// At 12 steps a sequence, 21 sequences make 252 steps a day, and a 22nd would bring them to 264.
inline constexpr StringView RS_ParamNouvelleBase_Erreur5 =
    u"Le découpage d'une séquence en 12 ne permet pas d'avoir plus de 21 séquences dans la journée.";

// The beginning of a sentence that either of the next two texts completes, hence the dots on both
// sides. Take a 2-hour lesson when sequences go from 60 to 30 minutes: keeping the sequences
// leaves 2 of them, or 1 hour, while keeping the hours makes 4.
inline constexpr StringView RS_ConfirmationConservationDuree = u"Conserver la durée des cours...";
inline constexpr StringView RS_GarderSequence = u"... en nombre de séquences.";
inline constexpr StringView RS_GarderDuree = u"... en nombre d'heures.";

}  // namespace orv
