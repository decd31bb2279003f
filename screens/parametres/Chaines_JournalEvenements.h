// The texts of the event journal viewer.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_Historique = u"Historique";
inline constexpr StringView RS_Trace = u"Trace";
inline constexpr StringView RS_Cmd_RemplBaseCourante = u"Remplacement base courante";
// One caption for each category, from Antivirus to Snapshot, in alphabetical order; the order
// carries no meaning here, as each constant is reached by its name.
inline constexpr StringView RS_CategorieAntiVirus = u"Antivirus";
inline constexpr StringView RS_CategorieApplication = u"Application";
inline constexpr StringView RS_CategorieArchivage = u"Archivage";
inline constexpr StringView RS_CategorieBase = u"Base";
inline constexpr StringView RS_CategorieExport = u"Export";
inline constexpr StringView RS_CategorieImport = u"Import";
inline constexpr StringView RS_CategorieSauvegarde = u"Sauvegarde";
inline constexpr StringView RS_CategorieSecurite = u"Sécurité";
inline constexpr StringView RS_CategorieSnapshot = u"Snapshot";

inline constexpr StringView RS_DateEvenement = u"Date";
// Abbreviated heading, with the full word just below; a change of term has to be made in both.
inline constexpr StringView RS_Niveau = u"Niv.";
inline constexpr StringView RS_NiveauL = u"Niveau";
inline constexpr StringView RS_Categorie = u"Catégorie";
inline constexpr StringView RS_Message = u"Message";
inline constexpr StringView RS_HintNiveauInformation = u"Information";
inline constexpr StringView RS_HintNiveauAvertissement = u"Avertissement";
inline constexpr StringView RS_HintNiveauErreur = u"Erreur";

inline constexpr StringView RS_RafraichirJournal = u"Rafraîchir";
inline constexpr StringView RS_HintAssistance = u"Envoyer le journal d'évènements à l'assistance de Kerbel";
inline constexpr StringView RS_CumulParCat = u"Ordonner par catégorie";
inline constexpr StringView RS_Du = u"Du";
inline constexpr StringView RS_Au = u"Au";
inline constexpr StringView RS_Chargement = u"Chargement en cours ...";
// The argument is the choice of categories, shown between the parentheses: passing the RS_Toutes
// text below gives "Catégories (Toutes)".
inline constexpr StringView RS_Categories_S = u"Catégories (%s)";
inline constexpr StringView RS_Toutes = u"Toutes";
inline constexpr StringView RS_SelectionCategories = u"Sélection des catégories";
inline constexpr StringView RS_TitreFicheJournal = u"Journal des événements";
inline constexpr StringView RS_FermerJournal = u"Fermer";
// Both numbers are unindexed, so they are taken in reading order: the page first, then the limit
// on events. With 3 and 1000 the text says that page 3 holds more than 1000; such a page is left
// out whole, not cut short.
inline constexpr StringView RS_PageJournalTropLongue_DD =
    u"La page %d du journal des évènements contient trop d'évènements (plus de %d) : elle n'est pas lue.";

}  // namespace orv
