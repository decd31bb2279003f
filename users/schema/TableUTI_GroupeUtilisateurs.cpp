/*
 * Answers profile lookups from the three indexes built by the base constructor, and withholds the
 * right to change or delete protected profiles. The administrators profile comes from one of two
 * places, settled at construction: a number stored in the table, or the authorisation index. The
 * stored number follows the transaction state through SauverEtat and RecopierEtat, whereas the
 * protected set is not part of that state.
 */
#include "users/schema/TableUTI_GroupeUtilisateurs.h"

#include "users/schema/Chaines_Schema.h"

namespace orv {

TXiGroupeUtilisateurs_Base::TXiGroupeUtilisateurs_Base() {
  FIndexNom = DeclarerIndex(true, {u"Nom"});
  // Autorisations leads so that a search on it alone gives profiles already sorted by name;
  // NumerosGroupesDAutorisation and NumeroGroupeAdministrateurs depend on this field order.
  FIndexAutorisationsNom = DeclarerIndex(false, {u"Autorisations", u"Nom"});
  // The method is virtual: the index asks it through the table at each article.
  FIndexOrigineCreation = DeclarerIndexAvecMode({u"OrigineCreation"}, [this](const TypeGroupeUtilisateurs& AGroupe) {
    return ModeIndexOrigineCreation(AGroupe);
  });
}

// Leaves out user-made profiles only. A value beyond the enumeration, such as 12, would be indexed
// as unique here but is left out by the derived class.
TypeModeIndexation TXiGroupeUtilisateurs_Base::ModeIndexOrigineCreation(const TypeGroupeUtilisateurs& AGroupe) {
  return AGroupe.OrigineCreation == OCGU_Utilisateur ? modeNonIndexe : modeUnique;
}

TXiGroupeUtilisateurs::TXiGroupeUtilisateurs(bool AGroupeAdministrateursFixe)
    : FGroupeAdministrateursFixe(AGroupeAdministrateursFixe) {}

TypeModeIndexation TXiGroupeUtilisateurs::ModeIndexOrigineCreation(const TypeGroupeUtilisateurs& AGroupe) {
  const auto origine = static_cast<uint32_t>(AGroupe.OrigineCreation);
  return origine >= 1 && origine <= 9 ? modeUnique : modeNonIndexe;
}

void TXiGroupeUtilisateurs::InitialiserArticle(TypeGroupeUtilisateurs& AArticle) {
  TXiGroupeUtilisateurs_Base::InitialiserArticle(AArticle);
  // The record's own default level is GA_Admin, so this line is what makes a new profile start
  // lower.
  AArticle.Autorisations = GA_Modif;
  AArticle.DeconnexionAuto = false;
  AArticle.DelaiDeconnexion = cDelaiDeconnexionGroupeDefaut;
  AArticle.Synchronise = true;
  AArticle.OrigineCreation = OCGU_Utilisateur;
}

void TXiGroupeUtilisateurs::RecopierEtat(const TEtatTransactionXi& AEtat) {
  TXiGroupeUtilisateurs_Base::RecopierEtat(AEtat);
  // A state of another type leaves the current administrators number as it is.
  if (const auto* etat = dynamic_cast<const TEtatTransactionXiGroupeUtilisateurs*>(&AEtat))
    FGroupeAdministrateurs = etat->FGroupeAdministrateurs;
}

std::unique_ptr<TEtatTransactionXi> TXiGroupeUtilisateurs::SauverEtat() const {
  // This exact type is needed, since RecopierEtat recognises it by dynamic_cast before taking the
  // administrators number back.
  auto etat = std::make_unique<TEtatTransactionXiGroupeUtilisateurs>();
  RemplirEtat(*etat);
  etat->FDernierIdent = GetDernierIdent();
  etat->FGroupeAdministrateurs = FGroupeAdministrateurs;
  return etat;
}

void TXiGroupeUtilisateurs::Vider() {
  TXiGroupeUtilisateurs_Base::Vider();
  FGroupeAdministrateurs = 0;
}

bool TXiGroupeUtilisateurs::ModificationAutorisee(uint32_t ANumero) {
  return TXiGroupeUtilisateurs_Base::ModificationAutorisee(ANumero) && !FGroupesProteges.Contient(ANumero);
}

bool TXiGroupeUtilisateurs::SuppressionAutorisee(uint32_t ANumero) {
  return TXiGroupeUtilisateurs_Base::SuppressionAutorisee(ANumero) && !FGroupesProteges.Contient(ANumero);
}

TypeGroupeUtilisateurs TXiGroupeUtilisateurs::GetGroupe(uint32_t ANumero) const { return GetEnregistrement(ANumero); }

bool TXiGroupeUtilisateurs::LireGroupe(uint32_t ANumero, TypeGroupeUtilisateurs& AGroupe) const {
  return LireEnregistrement(ANumero, AGroupe);
}

uint32_t TXiGroupeUtilisateurs::NumeroGroupeDeNom(StringView ANom) { return FIndexNom->ChercherValeurs(String(ANom)); }

uint32_t TXiGroupeUtilisateurs::NumeroGroupeDOrigine(TypeOrigineCreationGroupeUtilisateur AOrigine) {
  const auto origine = static_cast<uint32_t>(AOrigine);
  // These bounds must match ModeIndexOrigineCreation, which keeps other origins out of the index:
  // 0 returns at once, 9 is searched.
  if (origine < 1 || origine > 9) return 0;
  return FIndexOrigineCreation->ChercherValeurs(AOrigine);
}

TNumerosArticles TXiGroupeUtilisateurs::NumerosGroupesDAutorisation(TypeGenreAutorisation AAutorisation) {
  return FIndexAutorisationsNom->ChercherTous(FIndexAutorisationsNom->ClefDe(AAutorisation), 1);
}

bool TXiGroupeUtilisateurs::EstGroupeAdministrateurs(uint32_t ANumero) const {
  // Tests the level and not the stored number, so several profiles can answer true while
  // NumeroGroupeAdministrateurs names one.
  return GetEnregistrement(ANumero).Autorisations == GA_Admin;
}

uint32_t TXiGroupeUtilisateurs::NumeroGroupeAdministrateurs() {
  if (FGroupeAdministrateursFixe) return FGroupeAdministrateurs;
  // Only the first field of the key is given: with "Direction" and "Bureau" both at GA_Admin,
  // "Bureau" is returned.
  return FIndexAutorisationsNom->ChercherValeurs(GA_Admin);
}

void TXiGroupeUtilisateurs::DefinirGroupeAdministrateurs(uint32_t ANumero) {
  // Checked before anything is stored, so a refused call changes neither the number nor the
  // protected set.
  if (!FGroupeAdministrateursFixe) throw Exception(String(RS_AppelFonctionInterditeContexte));
  FGroupeAdministrateurs = ANumero;
  // Protection accumulates while the number is replaced: after calls with 5 then 8, the number is
  // 8 and both profiles are protected.
  ProtegerGroupe(ANumero);
}

}  // namespace orv
