#include "lists/DeclarerClassesListes.h"

#include "lists/cells/ParseurListe.h"

namespace orv {

void DeclarerClassesListes() { InstallerParseurListe(&TParseurListeKerbel::ParserListe); }

}  // namespace orv
