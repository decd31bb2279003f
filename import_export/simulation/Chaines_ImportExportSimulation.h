// The texts of the import simulation: what each cell and each line of the simulation grid says.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_PremiereLigneIgnoree = u"Première ligne ignorée";
// The number of header lines.
inline constexpr StringView RS_PremieresLignesIgnorees = u"%d premières lignes ignorées";
// The missing fields, each between double quotes, joined by ", ".
inline constexpr StringView RS_ChampObligatoireNonSpecifie = u"Le champ obligatoire %s n'est pas spécifié";
inline constexpr StringView RS_ChampsObligatoiresNonSpecifies = u"Les champs obligatoires %s ne sont pas spécifiés";
// A field's label.
inline constexpr StringView RS_SimulChampObligatoireVide = u"Le champ obligatoire \"%s\" est vide";
inline constexpr StringView RS_AuMoinsUnDesChamps = u"Au moins un des champs \"%s\" ne doit pas être vide";
inline constexpr StringView RS_ChampsComplementairesManquants =
    u"Champ(s) complémentaire(s) \"%s\" manquant(s) ou vide(s)";
inline constexpr StringView RS_ProblemeCorrespondance = u"Problème de correspondance";
inline constexpr StringView RS_ErreurNonRepertoriee = u"Erreur non répertoriée. La ligne sera ignorée";
inline constexpr StringView RS_ClasseNecessaireGroupes = u"Une classe est nécessaire pour importer les groupes";
inline constexpr StringView RS_SimulChampVide = u"Le champ est vide et sera remplacé par la valeur par défaut";
inline constexpr StringView RS_ValeurDansListe = u"La valeur doit appartenir à la liste de valeurs suivantes :";
// The time step.
inline constexpr StringView RS_DureeMultiplePas = u"La durée doit être un multiple du pas horaire %s";
inline constexpr StringView RS_FormatHeureIncorrect = u"Le format d'heure est incorrect.";
// The current time.
inline constexpr StringView RS_ExempleHeure = u"Exemple correct : %s";
inline constexpr StringView RS_SimulValeurPasEntier = u"La valeur \"%s\" n'est pas un nombre entier valide.";
inline constexpr StringView RS_SimulValeurPasReel = u"La valeur \"%s\" n'est pas un nombre réel valide.";
inline constexpr StringView RS_EspacesSeront = u"Les espaces présents au début ou à la fin seront supprimés.";
inline constexpr StringView RS_Devient = u" devient ";
// The value, the lower bound, the upper bound.
inline constexpr StringView RS_SimulHorsBornes = u"La valeur \"%s\" est hors bornes.";
inline constexpr StringView RS_SimulBornes = u"Elle doit être supérieure ou égale à %s et inférieure ou égale à %s.";
inline constexpr StringView RS_FormatTexteSimulation = u"Texte";

}  // namespace orv
