/*
 * Answers which usage profile a user has on a data server, and whether that makes the user its
 * administrator. Questions about one user on one server test the reserved user first, then look up
 * the unique server and user index, and read the profile number from the assignment found.
 * Questions about a profile go through the profile index instead. Number 0 stands for no
 * assignment throughout.
 */
#include "users/schema/TableUTI_AffectationUtilisateur.h"

namespace orv {

// The three tables are kept as plain pointers and used by the lookups below, so they must stay
// alive as long as this table is in use.
TXiAffectationUtilisateur_Base::TXiAffectationUtilisateur_Base(TXiGroupeUtilisateurs* AGroupes,
                                                               TXiServeurDonnees* AServeursDonnees,
                                                               TXiUtilisateur* AUtilisateurs)
    : FGroupes(AGroupes), FServeursDonnees(AServeursDonnees), FUtilisateurs(AUtilisateurs) {
  // The order of the fields is the order in which NumeroAffectation passes its values.
  FIndexServeurUtilisateur = DeclarerIndex(true, {u"NumeroServeurDonnees", u"NumeroUtilisateur"});
  FIndexGroupe = DeclarerIndex(false, {u"NumeroGroupeUtilisateurs"});
  FIndexUtilisateur = DeclarerIndex(false, {u"NumeroUtilisateur"});
}

void TXiAffectationUtilisateur_Base::DeclarerReferencements() {
  TXiClientServeur<TypeAffectationUtilisateur>::DeclarerReferencements();
  DeclarerReferencement(u"NumeroGroupeUtilisateurs", FGroupes, false);
  DeclarerReferencement(u"NumeroServeurDonnees", FServeursDonnees, false);
  DeclarerReferencement(u"NumeroUtilisateur", FUtilisateurs, false);
}

// The inherited initialisation runs first, so that it cannot overwrite the value set here.
void TXiAffectationUtilisateur::InitialiserArticle(TypeAffectationUtilisateur& AArticle) {
  TXiAffectationUtilisateur_Base::InitialiserArticle(AArticle);
  AArticle.Synchronise = true;
}

uint32_t TXiAffectationUtilisateur::NumeroAffectation(uint32_t ANumeroServeurDonnees, uint32_t ANumeroUtilisateur) {
  return FIndexServeurUtilisateur->ChercherValeurs(ANumeroServeurDonnees, ANumeroUtilisateur);
}

// Takes the user before the data server, the reverse of NumeroAffectation. Both are uint32_t, so a
// swapped call still compiles.
uint32_t TXiAffectationUtilisateur::ChercherAffectation(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees,
                                                        TypeAffectationUtilisateur& AAffectation) {
  const uint32_t numero = NumeroAffectation(ANumeroServeurDonnees, ANumeroUtilisateur);
  // When nothing is found AAffectation is left as the caller passed it, so test the result before
  // using it.
  if (numero != 0) LireEnregistrement(numero, AAffectation);
  return numero;
}

bool TXiAffectationUtilisateur::EstReserve(uint32_t ANumeroUtilisateur) const {
  // Without a reserved user its number is 0, which names no user: 0 gets no right from it.
  return ANumeroUtilisateur != 0 && FUtilisateurs->EstUtilisateurReserve(ANumeroUtilisateur);
}

uint32_t TXiAffectationUtilisateur::GroupeDeUtilisateur(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees) {
  // Answered before the index is searched, so an assignment the reserved user may have does not
  // change its profile.
  if (EstReserve(ANumeroUtilisateur)) return FGroupes->NumeroGroupeAdministrateurs();
  const uint32_t numero = NumeroAffectation(ANumeroServeurDonnees, ANumeroUtilisateur);
  if (numero == 0) return 0;
  return static_cast<const TypeAffectationUtilisateur*>(ContenuSansControle(numero))->NumeroGroupeUtilisateurs;
}

bool TXiAffectationUtilisateur::EstAdministrateurServeurDonnees(uint32_t ANumeroUtilisateur,
                                                                uint32_t ANumeroServeurDonnees) {
  if (EstReserve(ANumeroUtilisateur)) return true;
  const uint32_t numero = NumeroAffectation(ANumeroServeurDonnees, ANumeroUtilisateur);
  if (numero == 0) return false;
  TypeGroupeUtilisateurs groupe;
  const uint32_t numeroGroupe =
      static_cast<const TypeAffectationUtilisateur*>(ContenuSansControle(numero))->NumeroGroupeUtilisateurs;
  // A profile that cannot be read gives false, and its rights are then not looked at.
  return FGroupes->LireGroupe(numeroGroupe, groupe) && groupe.Autorisations == GA_Admin;
}

bool TXiAffectationUtilisateur::UtilisateurAffecte(uint32_t ANumeroUtilisateur) {
  // Existence comes first, so a number without an article gives false even if assignments or the
  // reserved user test would match it.
  if (!FUtilisateurs->ArticleExiste(ANumeroUtilisateur)) return false;
  return EstReserve(ANumeroUtilisateur) || FIndexUtilisateur->ChercherValeurs(ANumeroUtilisateur) != 0;
}

bool TXiAffectationUtilisateur::GroupeSansAffectation(uint32_t ANumeroGroupe) {
  return FIndexGroupe->ChercherValeurs(ANumeroGroupe) == 0;
}

TNumerosArticles TXiAffectationUtilisateur::AffectationsDuGroupe(uint32_t ANumeroGroupe) {
  return FIndexGroupe->ChercherTous(FIndexGroupe->ClefDe(ANumeroGroupe), 1);
}

TNumerosArticles TXiAffectationUtilisateur::UtilisateursDuGroupeSurServeur(uint32_t ANumeroGroupe,
                                                                           uint32_t ANumeroServeurDonnees) {
  TNumerosArticles utilisateurs;
  // The index covers the profile on all data servers, hence the filter. If profile 5 is given to
  // user 7 on server 1 and to user 8 on server 2, asking for server 1 returns only 7. The reserved
  // user is listed only if it has a real assignment.
  for (uint32_t numero : AffectationsDuGroupe(ANumeroGroupe)) {
    const auto* affectation = static_cast<const TypeAffectationUtilisateur*>(ContenuSansControle(numero));
    if (affectation->NumeroServeurDonnees == ANumeroServeurDonnees)
      utilisateurs.push_back(affectation->NumeroUtilisateur);
  }
  return utilisateurs;
}

}  // namespace orv
