// Texts of the developers' table overview.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The copy of a table.
inline constexpr StringView RS_SerialisationTable = u"Sérialisation table...";
// Sent by TTableXiData::ChargerTable with a count of 0 and then after each row copied, whereas the
// text above is sent once, before the fields are read.
inline constexpr StringView RS_DecoupageDonnees = u"Découpage des données...";

// The window.
inline constexpr StringView RS_TitreApercuXi = u"Contenu de la table xi";
// These constants are views on literals, which live as long as the program, so a view may be kept
// without copying its text.
inline constexpr StringView RS_AnnulerFiltrage = u"Annuler filtrage";
inline constexpr StringView RS_GroupBy = u"GroupBy";
inline constexpr StringView RS_Contient = u"Contains";
inline constexpr StringView RS_NeContientPas = u"NOT Contains";
// Same words as the pair above; the ending in brackets is all that tells the user which pair minds
// the case.
inline constexpr StringView RS_ContientStrict = u"Contains (Case sensitive)";
inline constexpr StringView RS_NeContientPasStrict = u"NOT Contains (Case sensitive)";
inline constexpr StringView RS_RechercherDansListeAppelante = u"Rechercher et trouver dans liste appelante";
inline constexpr StringView RS_ArticleNonVisible = u"L'article n'est pas visible dans la liste";
// Quotes SetChamps and SetIndexAffichage by name, as does the next text: renaming either method
// means changing both.
inline constexpr StringView RS_DeclarerIndexAffichage =
    u"Il faut déclarer un index affichage (SetChamps ou SetIndexAffichage) pour bénéficier de la résolution "
    u"numéro/rang";
// Adjacent literals join into one string, so a piece cut inside a sentence needs its final space;
// the line breaks are the explicit \r\n.
inline constexpr StringView RS_PasDIndexAffichage =
    u"Il n'y a aucun index affichage défini dans la TXiTableAffListe : utiliser SetChamps ou SetIndexAffichage "
    u"depuis la table pour en déclarer un.\r\n"
    u"\r\n"
    u"La liste se sert de l'index affichage pour\r\n"
    u"- résoudre les rangs/numéros\r\n"
    u"- translater la sélection sur changement de tri\r\n"
    u"- fiabiliser la sélection sur des opérations de stats/export/recherche\r\n"
    u"- proposer des commandes de clavier plus précises";

// The opener's refusals.
inline constexpr StringView RS_SansIInterfaceurListe =
    u"La table d'affichage de cette liste n'implémente pas IInterfaceurListe";
// Names its own interface, so that the message tells which of the two is absent.
inline constexpr StringView RS_SansIGetCustomXi = u"La table d'affichage de cette liste n'implemente pas IGetCustomXi";
inline constexpr StringView RS_FXiNonAssigne = u"Attention ! FXi de l'interfaceur n'est pas assigné !";

}  // namespace orv
