#include "lists/affichages/TableAffServeurDonnees.h"

#include "administration/serveurs/I_GestionServeursAdministres.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/text/TypesUtiles.h"

namespace orv {

TTableAffServeurDonnees::TTableAffServeurDonnees()
    : TTableAff<TypeAffServeurDonnees>(u"FValeurTri", u"FVisible", u"FParente", u"", u"", {u"NumeroServeurDonnees"}) {}

int32_t TTableAffServeurDonnees::ComparerColonne(const TypeAffServeurDonnees& AA, const TypeAffServeurDonnees& AB,
                                                 int32_t /*ACol*/) {
  if (AA.FNiveau == LigneCumul)
    return AA.EtatLocalisation < AB.EtatLocalisation ? -1 : AA.EtatLocalisation > AB.EtatLocalisation ? 1 : 0;
  int32_t resultat;
  ComparerTextesSansCasse(AA.Nom, AB.Nom, resultat);
  return resultat;
}

std::vector<uint32_t> TTableAffServeurDonnees::ArticlesDeNumeros(const std::vector<uint32_t>& ANumeros) {
  std::vector<uint32_t> articles;
  TypeAffServeurDonnees clef;
  for (const uint32_t numero : ANumeros) {
    clef.NumeroServeurDonnees = numero;
    for (const uint32_t article : FRechercheCle->ChercherTous(clef))
      if (Table().Contenu(article)->FNiveau != LigneCumul) articles.push_back(article);
  }
  return articles;
}

void TTableAffServeurDonnees::SelectionnerNumeros(TContenuSelecAff<TypeAffServeurDonnees>& AContenu,
                                                  TListeSelec& AListe, const std::vector<uint32_t>& ANumeros) {
  if (AListe.AvecOption(cSelecAvecCheck)) return;
  std::vector<uint32_t> articles;
  for (const uint32_t article : ArticlesDeNumeros(ANumeros))
    if (LigneDeNumeroArticle(article) >= 0) articles.push_back(article);
  AContenu.SelectionnerArticles(AListe, articles);
}

Ref<IGestionServeursAdministres> TTableAffServeurDonnees::GetServeursAdministres() {
  Ref<IGestionServeursAdministres> registre;
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(registre);
  return registre;
}

}  // namespace orv
