// The texts of the statistics window of a list in its spreadsheet mode and of its pages (functions,
// pie, cloud and histogram).
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Like the other constants here, a view on a literal that lives as long as the program, so a kept
// view stays valid.
inline constexpr StringView RS_StatsCaptionGraphique = u"Graphique";
inline constexpr StringView RS_StatsDetaillerParNiveau = u"Détailler par niveau";
// Title of the column that TFormFonctionsStats adds when one data type spans several source
// columns.
inline constexpr StringView RS_StatsCalculsGroupes = u"Calculs groupés";

// TInfoColStat::TitreType chooses among these six by data type. They serve as default column
// titles and as titles of column groups.
inline constexpr StringView RS_StatsTitreFonctions = u"Fonctions";
inline constexpr StringView RS_StatsTitreNombre = u"Nombre";
inline constexpr StringView RS_StatsTitreDate = u"Date";
inline constexpr StringView RS_StatsTitreHeures = u"Heures";
inline constexpr StringView RS_StatsTitreVolumeHoraire = u"Volume horaire";
inline constexpr StringView RS_StatsTitreValeur = u"Valeur";

// Row labels of the functions page, chosen by NomFonction from the function of the row.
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
// Each %s takes one text, and the escaped quotes around it belong to the result.
inline constexpr StringView RS_StatsTitreNuage = u"Nuage des valeurs de points de \"%s\"";
inline constexpr StringView RS_StatsTitreRepartition = u"Répartition de \"%s\"";
// The order of the arguments matters: first the column whose values are spread, then the one they
// are spread by.
inline constexpr StringView RS_StatsTitreRepartitionValeurs = u"Répartition des valeurs de \"%s\" par \"%s\"";
inline constexpr StringView RS_StatsTitreRepartitionPar = u"Répartition de \"%s\" par \"%s\"";
// "A" and "B" give "A - B".
inline constexpr StringView RS_StatsLibelleCouple = u"%s - %s";
inline constexpr StringView RS_StatsSymboleEuro = u"€";

inline constexpr StringView RS_StatsAfficherLibelles = u"Afficher les libellés de";
inline constexpr StringView RS_StatsDonneesSource = u"Données source à répartir";
// The angle brackets are part of the displayed text, not a format mark.
inline constexpr StringView RS_StatsDonneesSources = u"<Données sources>";
inline constexpr StringView RS_StatsLibelle = u"Libellé";
// Takes an integer, unlike the %s texts: 3 gives "3 séries".
inline constexpr StringView RS_StatsNombreSeries = u"%d séries";
inline constexpr StringView RS_StatsValeursDe = u"Valeurs de %s";

inline constexpr StringView RS_StatsSelectionnerCellules = u"Sélectionner des cellules";
// The start of the range is the first argument, its end the second.
inline constexpr StringView RS_StatsPlageSelection = u"Plage de sélection de %s à %s";
inline constexpr StringView RS_StatsSelectionEnCours = u"En cours de sélection";
inline constexpr StringView RS_StatsOngletFonctions = u"Statistiques numériques";
inline constexpr StringView RS_StatsOngletCamembert = u"Statistiques Camembert";
inline constexpr StringView RS_StatsOngletPointHisto = u"Statistique point / histogramme";

}  // namespace orv
