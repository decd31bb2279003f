#include "ui/drawing/Liens.h"

#include "foundation/properties/CommandeShell.h"

namespace orv {

void OuvrirLien(StringView ATexte) {
  // Trimmed of the characters up to the blank at both ends.
  size_t debut = 0, fin = ATexte.size();
  while (debut < fin && ATexte[debut] <= u' ') ++debut;
  while (fin > debut && ATexte[fin - 1] <= u' ') --fin;
  if (debut == fin) return;
  if (ATexte[debut] == u'-') return;
  if (ExecuterCommandeShell(ATexte)) return;
  String adresse(u"http://");
  adresse += ATexte;
  ExecuterCommandeShell(adresse);
}

}  // namespace orv
