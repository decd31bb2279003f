// The texts of the statistics pages of a list in its spreadsheet mode: the functions page and the
// cloud and histogram page.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_StatsCaptionGraphique = u"Graphique";
inline constexpr StringView RS_StatsDetaillerParNiveau = u"Détailler par niveau";
inline constexpr StringView RS_StatsCalculsGroupes = u"Calculs groupés";

inline constexpr StringView RS_StatsTitreFonctions = u"Fonctions";
inline constexpr StringView RS_StatsTitreNombre = u"Nombre";
inline constexpr StringView RS_StatsTitreDate = u"Date";
inline constexpr StringView RS_StatsTitreHeures = u"Heures";
inline constexpr StringView RS_StatsTitreVolumeHoraire = u"Volume horaire";
inline constexpr StringView RS_StatsTitreValeur = u"Valeur";

inline constexpr StringView RS_StatsMin = u"Min";
inline constexpr StringView RS_StatsMax = u"Max";
inline constexpr StringView RS_StatsSomme = u"Somme";
inline constexpr StringView RS_StatsMoyenne = u"Moyenne";
// Written so in the product.
inline constexpr StringView RS_StatsOccurence = u"Occurence";

inline constexpr StringView RS_StatsColonneOrdonnees = u"Colonne des ordonnées";
inline constexpr StringView RS_StatsColonneAbscisses = u"Colonne des abscisses";
inline constexpr StringView RS_StatsSelectionPersonnalisee = u"Sélection personnalisée";
inline constexpr StringView RS_StatsChoisirOrdonnee =
    u"Sélectionner une colonne en ordonnée contenant des valeurs numériques";
inline constexpr StringView RS_StatsTitreNuage = u"Nuage des valeurs de points de \"%s\"";
inline constexpr StringView RS_StatsTitreRepartition = u"Répartition de \"%s\"";
inline constexpr StringView RS_StatsTitreRepartitionValeurs = u"Répartition des valeurs de \"%s\" par \"%s\"";
inline constexpr StringView RS_StatsTitreRepartitionPar = u"Répartition de \"%s\" par \"%s\"";
inline constexpr StringView RS_StatsLibelleCouple = u"%s - %s";
inline constexpr StringView RS_StatsSymboleEuro = u"€";

}  // namespace orv
