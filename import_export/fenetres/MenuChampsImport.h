// The pop-up of fields that the field mapping frame opens over a column's header: "A associer"
// (no field), a line, then each field of the table's view in the view's order under the sub-menus
// of its categories, with "Ajouter <category>" atop a sub-menu whose category may be duplicated
// (a responsible person more, for instance). The frame rebuilds it at each refresh and after a
// duplication. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace orv {

class TMenuItem;
class TViewImportExportTable;

// The Tag of the "A associer" item; a field's item has the field's position in the view.
inline constexpr intptr_t kTagSansChamp = -1;

// Empties ARacine and fills it. AChoisir receives the chosen field's position (kTagSansChamp for
// "A associer"); ADupliquer the position of the duplicable category to copy.
void ConstruireMenuChamps(TMenuItem& ARacine, const TViewImportExportTable& AVue,
                          std::function<void(intptr_t APosition)> AChoisir,
                          std::function<void(int32_t APositionCategorie)> ADupliquer);

}  // namespace orv
