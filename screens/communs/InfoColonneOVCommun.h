// The column base of the console's own small lists drawn cell by cell (the backups list): a
// named column of a width at 96 DPI whose short and long titles start as the title given, not
// editable. The lists derive it and draw their cells and titles after the inherited drawing.
#pragma once

#include <cstdint>

#include "lists/grid/InfoColonne.h"

namespace orv {

class TInfoColonneOVCommun : public TAbstractInfoColonne {
public:
  String NomClasse() const override { return u"TInfoColonneOVCommun"; }

protected:
  TInfoColonneOVCommun(StringView ANom, int32_t ALargeur, StringView ATitre);
};

}  // namespace orv
