#include "lists/DeclarerClassesListes.h"

#include "lists/cells/ParseurListe.h"
#include "lists/colonnes/FicheCPChoixColonne.h"
#include "lists/colonnes/RessourcesColonnes.h"

namespace orv {

void DeclarerClassesListes() {
  InstallerParseurListe(&TParseurListeKerbel::ParserListe);
  DeclarerRessourcesColonnes();
  // Every list's personalisation opens the column chooser.
  if (!InstanciateurFicheChoixColonne())
    InstanciateurFicheChoixColonne() =
        Ref<IInstanciateurFicheChoixColonne>(Creer<TInstanciateurFicheCPColonne>().get());
}

}  // namespace orv
