#include "users/schema/TableUTI_IdSourceIdentifiant.h"

namespace orv {

TXiIdSourceIdentifiant_Base::TXiIdSourceIdentifiant_Base(TXiClientServeur_* AUtilisateurs, TRevelateurLogin ARevelateur)
    : FUtilisateurs(AUtilisateurs) {
  // The field's comparer and its keys' hook come before the indexes, which take the field
  // comparers as they are and compare in the hooks' order.
  TInfoChamp* champ = GetInfosChamps().GetInfoChamp(u"Identifiant");
  Ref<TComparateurIdentifiantSource> comparateur =
      Creer<TComparateurIdentifiantSource>(true, this, champ->GetOffset(), std::move(ARevelateur));
  // A plain pointer that owns nothing: it stays valid as long as the field keeps this comparer.
  FComparateurIdentifiant = comparateur.get();
  champ->SetComparateur(Ref<IComparateurNonType>(comparateur));
  AjouterHook(std::make_unique<THookCacheIdentifiantSource>(this, FComparateurIdentifiant, champ->GetOffset()));
  // Uniqueness covers the pair, so the same text "abc" may exist once under SI_Cas and once under
  // SI_Saml, even for different users.
  FIndexSourceIdentifiant = DeclarerIndex(true, {u"SourceIdentifiant", u"Identifiant"});
  FIndexUtilisateurSource = DeclarerIndex(true, {u"NumeroUtilisateur", u"SourceIdentifiant"});
}

void TXiIdSourceIdentifiant_Base::DeclarerReferencements() {
  TXiClientServeur<TypeIdSourceIdentifiant>::DeclarerReferencements();
  DeclarerReferencement(u"NumeroUtilisateur", FUtilisateurs, false);
}

uint32_t TXiIdSourceIdentifiant::NumeroIdSourceDIdentifiant(TypeSrcIdentifiant ASource,
                                                            const TypeLoginOffusque& AIdentifiant) {
  return FIndexSourceIdentifiant->ChercherValeurs(ASource, AIdentifiant);
}

uint32_t TXiIdSourceIdentifiant::NumeroIdSourceDUtilisateur(uint32_t ANumeroUtilisateur, TypeSrcIdentifiant ASource) {
  return FIndexUtilisateurSource->ChercherValeurs(ANumeroUtilisateur, ASource);
}

uint32_t TXiIdSourceIdentifiant::UtilisateurDIdentifiant(TypeSrcIdentifiant ASource,
                                                         const TypeLoginOffusque& AIdentifiant) {
  TypeIdSourceIdentifiant* article = nullptr;
  // A failed search gives number 0, which goes through TrouverArticle like any other; the nil
  // article then becomes the 0 returned.
  return TrouverArticle(NumeroIdSourceDIdentifiant(ASource, AIdentifiant), article) ? article->NumeroUtilisateur : 0;
}

uint32_t TXiIdSourceIdentifiant::UtilisateurDIdentifiantEnClair(TypeSrcIdentifiant ASource, StringView AIdentifiant) {
  // The probe is built on the table's own comparer and, as a named local, lives until the search
  // below has returned.
  const TComparateurIdentifiantSource::TSondeEnClair sonde(*GetComparateurIdentifiant(), AIdentifiant);
  return UtilisateurDIdentifiant(ASource, sonde.Valeur());
}

bool TXiIdSourceIdentifiant::TrouverArticle(uint32_t ANumero, TypeIdSourceIdentifiant*& AArticle) const {
  AArticle = static_cast<TypeIdSourceIdentifiant*>(ContenuOuNil(ANumero));
  return AArticle != nullptr;
}

bool TXiIdSourceIdentifiant::ChercherEtLireArticle(TypeIdSourceIdentifiant& AClef) {
  // AClef is both key and destination: on a match its Ident and NumeroUtilisateur are overwritten
  // along with the two key fields.
  return FIndexSourceIdentifiant->ChercherEtLire(AClef, AClef);
}

}  // namespace orv
