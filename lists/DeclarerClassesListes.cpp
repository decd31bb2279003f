#include "lists/DeclarerClassesListes.h"

#include "lists/cells/ParseurListe.h"
#include "lists/colonnes/FicheCPChoixColonne.h"
#include "lists/colonnes/RessourcesColonnes.h"
#include "lists/panel/FicheStatistiquesListe.h"
#include "lists/stats/FormGenerationStatistiquesListe.h"

namespace orv {

void DeclarerClassesListes() {
  InstallerParseurListe(&TParseurListeKerbel::ParserListe);
  DeclarerRessourcesColonnes();
  // Every list's personalisation opens the column chooser.
  if (!InstanciateurFicheChoixColonne())
    InstanciateurFicheChoixColonne() =
        Ref<IInstanciateurFicheChoixColonne>(Creer<TInstanciateurFicheCPColonne>().get());
  // Every list's menu offers the spreadsheet mode with its statistics window.
  if (!InstanciateurStatistiquesListe())
    DefinirInstanciateurStatistiquesListe(
        Ref<IInstanciateurStatistiquesListe>(Creer<TInstanciateurStatistiquesListe>().get()));
}

}  // namespace orv
