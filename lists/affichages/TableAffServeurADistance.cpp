/*
 * Copies the saved remote servers into display rows and gives their texts, order and lookup by
 * shown line. Remplir rebuilds the whole table, so a change in the list service shows only after
 * another call. Ligne goes from the shown line to an article number, then to the record.
 */
#include "lists/affichages/TableAffServeurADistance.h"

#include "foundation/text/TypesUtiles.h"
#include "platform/rtl/Format.h"

namespace orv {

TTableAffServeurADistance::TTableAffServeurADistance(const Ref<IListeServeursAdministresADistance>& AListe)
    : TTableAff<TypeAffServeurADistance>(u"FValeurTri", u"", u"", u"", u"", {u"IdentifiantUnique"}), FListe(AListe) {}

void TTableAffServeurADistance::Remplir() {
  Table().Vider();
  // Without a list service the table is still emptied and its index refreshed, which leaves no
  // row.
  if (FListe) {
    for (const TypeServeurAdministreADistance& serveur : FListe->GetServeurs()) {
      TypeAffServeurADistance ligne;
      ligne.Nom = serveur.Nom;
      ligne.NomDomaine = serveur.AdresseServeur;
      ligne.Port = serveur.PortServeur;
      ligne.Description = serveur.Description;
      ligne.IdentifiantUnique = serveur.Identifiant;
      Table().AjouterArticle(ligne);
    }
  }
  Table().ActualiserIndex();
}

const TypeAffServeurADistance& TTableAffServeurADistance::Ligne(int32_t ALigne) const {
  const TypeAffServeurADistance* contenu = Table().Contenu(NumeroArticleDeLigne(ALigne));
  // The reference returned below is to the table's own record, so do not keep it across a Remplir,
  // which empties the table.
  if (contenu == nullptr) throw ERangeError(String(SRangeError));
  return *contenu;
}

String TTableAffServeurADistance::GetTexteColonne(const TypeAffServeurADistance& ALigne, int32_t AColonne) {
  switch (AColonne) {
    case 1: return ALigne.Nom;
    case 2: return ALigne.NomDomaine;
    case 3: return IntToStr(ALigne.Port);
    case 4: return ALigne.Description;
    default: return String();
  }
}

int32_t TTableAffServeurADistance::ComparerContenus(const TypeAffServeurADistance& AA,
                                                    const TypeAffServeurADistance& AB) {
  int32_t resultat = 0;
  ComparerTextesSansCasse(AA.Nom, AB.Nom, resultat);
  return resultat;
}

}  // namespace orv
