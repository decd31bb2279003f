// The edit of the list panel's incremental search: the smart-search edit
// whose results only filter the rows (it fills no drop-down list of its own).
// GUI thread only.
#pragma once

#include "lists/panel/KBSkinListe.h"
#include "ui/inputs/KBSmartSearch.h"

namespace orv {

class TKBCustomSkinListe::TListeSmartSearch : public TKBSmartSearch {
public:
  explicit TListeSmartSearch(TComponent* AOwner);
};

// The placeholder of the search box.
inline constexpr char16_t RS_RechercherLignesAffichees[] = u"Rechercher dans les lignes affichées (Ctrl + F)";

}  // namespace orv
