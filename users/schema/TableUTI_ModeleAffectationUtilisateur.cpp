/*
 * Reads the assignments prepared in a model and gathers the profiles or users found in them.
 * GroupesDuModele and UtilisateursDuModeleDansGroupe both start from AffectationsDuModele and
 * collect numbers in a set, which removes duplicates and gives the order. Nothing is kept between
 * calls, so each one walks the model's assignments again.
 */
#include "users/schema/TableUTI_ModeleAffectationUtilisateur.h"

namespace orv {

TXiModeleAffectationUtilisateur_Base::TXiModeleAffectationUtilisateur_Base(TXiGroupeUtilisateurs* AGroupes,
                                                                           TXiModeleServeurDonnees* AModeles,
                                                                           TXiUtilisateur* AUtilisateurs)
    : FGroupes(AGroupes), FModeles(AModeles), FUtilisateurs(AUtilisateurs) {
  // The model comes first so that it can be searched alone. User 7 may be in models 1 and 2, but
  // not twice in model 1.
  FIndexModeleUtilisateur = DeclarerIndex(true, {u"NumeroModeleServeurDonnees", u"NumeroUtilisateur"});
  FIndexGroupe = DeclarerIndex(false, {u"NumeroGroupeUtilisateurs"});
  FIndexUtilisateur = DeclarerIndex(false, {u"NumeroUtilisateur"});
}

void TXiModeleAffectationUtilisateur_Base::DeclarerReferencements() {
  TXiClientServeur<TypeModeleAffectationUtilisateur>::DeclarerReferencements();
  DeclarerReferencement(u"NumeroGroupeUtilisateurs", FGroupes, false);
  DeclarerReferencement(u"NumeroModeleServeurDonnees", FModeles, false);
  DeclarerReferencement(u"NumeroUtilisateur", FUtilisateurs, false);
}

TNumerosArticles TXiModeleAffectationUtilisateur::AffectationsDuModele(uint32_t ANumeroModele) {
  // The key holds the model only, and the 1 limits the comparison to that first field; the
  // assignments therefore come by user number.
  return FIndexModeleUtilisateur->ChercherTous(FIndexModeleUtilisateur->ClefDe(ANumeroModele), 1);
}

TNumerosArticles TXiModeleAffectationUtilisateur::GroupesDuModele(uint32_t ANumeroModele) {
  TypeEnsemble<uint32_t> groupes;
  for (uint32_t numero : AffectationsDuModele(ANumeroModele)) {
    // The unchecked read relies on numbers just taken from the index. Assignments with profiles 5,
    // 3 and 5 give 3 and 5.
    groupes.Ajouter(
        static_cast<const TypeModeleAffectationUtilisateur*>(ContenuSansControle(numero))->NumeroGroupeUtilisateurs);
  }
  return groupes.EnTableau();
}

TNumerosArticles TXiModeleAffectationUtilisateur::UtilisateursDuModeleDansGroupe(uint32_t ANumeroModele,
                                                                                 uint32_t ANumeroGroupe) {
  TypeEnsemble<uint32_t> utilisateurs;
  for (uint32_t numero : AffectationsDuModele(ANumeroModele)) {
    const auto* affectation = static_cast<const TypeModeleAffectationUtilisateur*>(ContenuSansControle(numero));
    if (affectation->NumeroGroupeUtilisateurs == ANumeroGroupe) utilisateurs.Ajouter(affectation->NumeroUtilisateur);
  }
  return utilisateurs.EnTableau();
}

}  // namespace orv
