/*
 * Declares the indexes and references of two linked tables and assembles them into a base, noting
 * build steps when a journal is given. CreerTables has to run first, since the association and the
 * request object take the table pointers it sets.
 */
#include "database/tests/essai/BaseXiEssai.h"

namespace orv::test {

TXiVillesEssai::TXiVillesEssai(TJournalBaseXiEssai* AJournal) : TXiClientServeurEssai<TypeVilleEssai>(AJournal) {
  FIndexNom = DeclarerIndex(true, {u"Nom"});
}

TXiPersonnesEssai::TXiPersonnesEssai(TXiVillesEssai* AVilles, TJournalBaseXiEssai* AJournal)
    : TXiClientServeurEssai<TypePersonneEssai>(AJournal), FVilles(AVilles) {
  FIndexNomPrenom = DeclarerIndex(false, {u"Nom", u"Prenom"});
  FIndexActifs = DeclarerIndex(false, {u"Ville"}, u"Actif");
}

void TXiPersonnesEssai::DeclarerReferencements() {
  Noter(u"références PERSONNES");
  DeclarerReferencement(u"Ville", FVilles, true);
  DeclarerReferencement(u"Parent", this, true);
}

TRequetesEssai::TRequetesEssai(TXiPersonnesEssai* APersonnes)
    : FCompteur(nullptr), FPersonnes(APersonnes), FCompteurAvantEnregistrement(CreerPossede<TCompteurEssai>()) {
  // The plain pointer is taken while the object is still held here, so FCompteur stays usable
  // after GetObjetsTransactionnels moves the ownership out.
  FCompteur = FCompteurAvantEnregistrement.get();
}

std::vector<std::unique_ptr<TObjetTransactionnel>> TRequetesEssai::GetObjetsTransactionnels() {
  std::vector<std::unique_ptr<TObjetTransactionnel>> objets;
  // A second call finds the pointer already moved and returns an empty list instead of a null
  // entry.
  if (FCompteurAvantEnregistrement) objets.push_back(std::move(FCompteurAvantEnregistrement));
  return objets;
}

TNumerosArticles TRequetesEssai::PersonnesActivesDeVille(uint32_t AVille) const {
  // The index holds only persons whose Actif is true, so that field needs no test here.
  return FPersonnes->FIndexActifs->ChercherTous(FPersonnes->FIndexActifs->ClefDe(AVille), 1);
}

void TBaseXiEssai::CreerTables() {
  Noter(u"CreerTables");
  // Towns come first because the persons' table keeps this pointer as the target of its Ville
  // reference.
  FVilles = AjouterTable(CreerPossede<TXiVillesEssai>(FJournal));
  FPersonnes = AjouterTable(CreerPossede<TXiPersonnesEssai>(FVilles, FJournal));
}

void TBaseXiEssai::CreerAssociations() {
  Noter(u"CreerAssociations");
  AssocGenres().FAssoc[TypeInfo<TypeGenreBaseXiEssai>()] = {FVilles, FPersonnes};
}

void TBaseXiEssai::CreerRequetes() {
  Noter(u"CreerRequetes");
  FRequetes = AjouterRequetes(CreerPossede<TRequetesEssai>(FPersonnes));
}

}  // namespace orv::test
