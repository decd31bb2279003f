// The texts of the users text import window.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Holds the French captions and messages that the text import window loads through LoadResString
// while it builds its controls and when it asks or reports something. Being inline constants, they
// can be included by several sources without a duplicate definition.
inline constexpr StringView RS_TitreImportDonnees = u"Import de données";
inline constexpr StringView RS_ChoixFichierAImporter = u"Choix du fichier à importer :";
inline constexpr StringView RS_ImportParcourir = u"Parcourir ...";
inline constexpr StringView RS_TypeDonneesAImporter = u"Type de données à importer :";
inline constexpr StringView RS_FormatImport = u"Format d'import :";
inline constexpr StringView RS_BoutonOuvrirFormat = u"Ouvrir";
inline constexpr StringView RS_BoutonEnregistrerFormat = u"Enregistrer";
inline constexpr StringView RS_SeparateurChamps = u"Séparateur de champs :";
inline constexpr StringView RS_ImportTabulation = u"Tabulation";
inline constexpr StringView RS_ImportPointVirgule = u"Point virgule";
inline constexpr StringView RS_ImportEspace = u"Espace";
inline constexpr StringView RS_ImportVirgule = u"Virgule";
// The window adds " :" after this caption alone, because an edit for the character follows it.
inline constexpr StringView RS_ImportAutre = u"Autre";
inline constexpr StringView RS_ImportOptions = u"Options";
// First half of one sentence: the window puts the combo of line counts between this and the next
// text, as in "Ne pas importer les 2 premières lignes".
inline constexpr StringView RS_NePasImporterLes = u"Ne pas importer les";
inline constexpr StringView RS_PremieresLignes = u"premières lignes";
inline constexpr StringView RS_DefinitionsRubriques = u"Définitions des rubriques à importer :";
inline constexpr StringView RS_VisualiserToutesDonnees = u"Visualiser toutes les données";
inline constexpr StringView RS_ImportImporter = u"Importer";
inline constexpr StringView RS_ImportFermer = u"Fermer";
inline constexpr StringView RS_FermerApresImport = u"Fermer automatiquement cette fenêtre une fois l'import terminé";
inline constexpr StringView RS_ChoisissezFichier = u"Choisissez le fichier à importer";
inline constexpr StringView RS_AucuneDonneeAImporter = u"Aucune donnée à importer.";
inline constexpr StringView RS_RapportImport = u"Rapport d'import";
// Asked while the window hides, and only for a changed format when the window was not cancelled.
inline constexpr StringView RS_EnregistrerFormatAvantDeQuitter =
    u"Avant de quitter, voulez-vous enregistrer ce format d'import ?";

}  // namespace orv
