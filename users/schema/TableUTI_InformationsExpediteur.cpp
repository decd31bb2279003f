/*
 * Sets up the sender settings table: its indexes, its links to other tables and the starting
 * values of a new record. A user is designated throughout by a number and a kind together, because
 * user 12 of the users base and user 12 of a data server are different users. Code that searches
 * or writes one of these fields must therefore supply the other.
 */
#include "users/schema/TableUTI_InformationsExpediteur.h"

namespace orv {

TXiInformationsExpediteur_Base::TXiInformationsExpediteur_Base(TXiClientServeur_* AComptesExpediteurs,
                                                               TXiClientServeur_* AServeursDonnees,
                                                               TXiClientServeur_* AUtilisateurs,
                                                               TXiClientServeur_* AUtilisateursServeursDonnees)
    : FComptesExpediteurs(AComptesExpediteurs),
      FServeursDonnees(AServeursDonnees),
      FUtilisateurs(AUtilisateurs),
      FUtilisateursServeursDonnees(AUtilisateursServeursDonnees) {
  // With the data server in the unique key, one user may hold several settings under the same
  // account, one per server; the next index finds them together.
  FIndexCompteUtilisateurServeur = DeclarerIndex(
      true, {u"NumeroCompteExpediteur", u"NumeroUtilisateur", u"GenreUtilisateur", u"NumeroServeurDonnees"});
  FIndexCompteUtilisateur =
      DeclarerIndex(false, {u"NumeroCompteExpediteur", u"NumeroUtilisateur", u"GenreUtilisateur"});
  FIndexUtilisateur = DeclarerIndex(false, {u"NumeroUtilisateur", u"GenreUtilisateur"});
  FIndexServeurDonnees = DeclarerIndex(false, {u"NumeroServeurDonnees"});
}

void TXiInformationsExpediteur_Base::DeclarerReferencements() {
  TXiClientServeur<TypeInformationsExpediteur>::DeclarerReferencements();
  DeclarerReferencement(u"NumeroCompteExpediteur", FComptesExpediteurs, false);
  DeclarerReferencement(u"NumeroServeurDonnees", FServeursDonnees, false);
  // The destination follows GenreUtilisateur in each record, so changing the kind alone makes the
  // same number point to another user.
  DeclarerReferencementParGenre(TypeInfo<TypeGenreUtilisateur>(), false, u"NumeroUtilisateur", u"GenreUtilisateur",
                                true);
}

void TXiInformationsExpediteur_Base::ReinitialiserReferencements() {
  TXiClientServeur<TypeInformationsExpediteur>::ReinitialiserReferencements();
  DefinirGenresAutorises(u"NumeroUtilisateur", {GU_BaseUti, GU_ServeurDonnees});
}

void TXiInformationsExpediteur_Base::InitialiserArticle(TypeInformationsExpediteur& AArticle) {
  TXiClientServeur<TypeInformationsExpediteur>::InitialiserArticle(AArticle);
  // Both fields are false in the record's own defaults, hence these assignments after the
  // inherited initialisation.
  AArticle.TousEnCopieCachee = true;
  AArticle.EnvoyerSurLeServeur = true;
}

}  // namespace orv
