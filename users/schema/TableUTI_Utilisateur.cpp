/*
 * Maintains the users table: its indexes, its links to countries, regions and cities, and the
 * rules on who may be changed or deleted. Besides the records, it holds a set of protected users
 * and the number of a reserved user, which are saved, restored and cleared with the table. Most
 * questions about a user fetch the record by number and fall back to a neutral answer when there
 * is none.
 */
#include "users/schema/TableUTI_Utilisateur.h"

#include "users/login/NomPersonne.h"

namespace orv {

TXiUtilisateur_Base::TXiUtilisateur_Base(TXiPaysBU* APays, TXiRegionBU* ARegions, TXiVilleBU* AVilles)
    : FPays(APays), FRegions(ARegions), FVilles(AVilles) {
  // The path reaches a field nested in the authentication record; NumeroUtilisateurDEmpreinteLogin
  // searches this index. Being unique, it keeps two users from sharing one login digest.
  FIndexEmpreinteEmpreinteLogin = DeclarerIndex(true, {u"SecretAuthentification.EmpreinteEmpreinteLogin"});
  FIndexNomPrenom = DeclarerIndex(true, {u"Nom", u"Prenom"});
  FIndexPays = DeclarerIndex(false, {u"NumeroPays"});
  FIndexRegion = DeclarerIndex(false, {u"NumeroRegion"});
  FIndexVille = DeclarerIndex(false, {u"NumeroVille"});
}

void TXiUtilisateur_Base::DeclarerReferencements() {
  TXiClientServeur<TypeUtilisateur>::DeclarerReferencements();
  // These references pass true, where the family tables pass false to refuse 0: a user may have no
  // country, region or city.
  DeclarerReferencement(u"NumeroPays", FPays, true);
  DeclarerReferencement(u"NumeroRegion", FRegions, true);
  DeclarerReferencement(u"NumeroVille", FVilles, true);
}

uint32_t TXiUtilisateur_Base::ChercherEtLireArticle(TIndexComparaison<TypeUtilisateur>* AIndex,
                                                    TypeUtilisateur& AClef) {
  // AClef serves both ways: it brings the search key and, on a match, is overwritten with the full
  // record. When 0 is returned the read is skipped.
  const uint32_t numero = AIndex->Chercher(AClef);
  if (numero != 0) LireEnregistrement(numero, AClef);
  return numero;
}

void TXiUtilisateur::RecopierEtat(const TEtatTransactionXi& AEtat) {
  TXiUtilisateur_Base::RecopierEtat(AEtat);
  // A state of another type still restores the inherited part but leaves the protected set and the
  // reserved user unchanged.
  if (const auto* etat = dynamic_cast<const TEtatTransactionXiUtilisateur*>(&AEtat)) {
    FUtilisateursProteges = etat->FUtilisateursProteges;
    FUtilisateurReserve = etat->FUtilisateurReserve;
  }
}

std::unique_ptr<TEtatTransactionXi> TXiUtilisateur::SauverEtat() const {
  auto etat = std::make_unique<TEtatTransactionXiUtilisateur>();
  RemplirEtat(*etat);
  // The last identifier is set separately from RemplirEtat. Any field added to this table's state
  // must be written here and read back in RecopierEtat, or a restore will miss it.
  etat->FDernierIdent = GetDernierIdent();
  etat->FUtilisateursProteges = FUtilisateursProteges;
  etat->FUtilisateurReserve = FUtilisateurReserve;
  return etat;
}

bool TXiUtilisateur::ModificationAutorisee(uint32_t ANumero) {
  // Protection can only tighten the inherited answer, never grant what it refuses. The reserved
  // user is not looked at here: it is covered only if its number is in the protected set.
  return TXiUtilisateur_Base::ModificationAutorisee(ANumero) && !FUtilisateursProteges.Contient(ANumero);
}

bool TXiUtilisateur::SuppressionAutorisee(uint32_t ANumero) {
  return TXiUtilisateur_Base::SuppressionAutorisee(ANumero) && !FUtilisateursProteges.Contient(ANumero);
}

void TXiUtilisateur::Vider() {
  TXiUtilisateur_Base::Vider();
  // Numbers kept from the emptied table would otherwise protect unrelated users that later receive
  // them.
  FUtilisateursProteges.Vider();
  FUtilisateurReserve = 0;
}

void TXiUtilisateur::InitialiserArticle(TypeUtilisateur& AArticle) {
  TXiUtilisateur_Base::InitialiserArticle(AArticle);
  AArticle.SecretAuthentification.Initialiser();
  AArticle.GestionDoubleAuthentification.Initialiser();
  AArticle.Synchronise = true;
  // This assignment replaces the whole set, so functions left by the inherited initialisation do
  // not survive.
  AArticle.FonctionsUtilisateur = {FU_UtilisateurBase, FU_AdminBasePotentiel};
}

bool TXiUtilisateur::LireUtilisateur(uint32_t ANumero, TypeUtilisateur& AUtilisateur) const {
  return LireEnregistrement(ANumero, AUtilisateur);
}

bool TXiUtilisateur::EstSuperAdministrateur(const TypeUtilisateur& AUtilisateur) {
  return AUtilisateur.FonctionsUtilisateur.Contient(FU_SuperAdministrateur);
}

bool TXiUtilisateur::EstSuperAdministrateurNumero(uint32_t ANumero) const {
  return FonctionsDeUtilisateur(ANumero).Contient(FU_SuperAdministrateur);
}

bool TXiUtilisateur::EstAdminBasePotentiel(uint32_t ANumero) const {
  return FonctionsDeUtilisateur(ANumero).Contient(FU_AdminBasePotentiel);
}

TypeFonctionsUtilisateur TXiUtilisateur::FonctionsDeUtilisateur(uint32_t ANumero) const {
  const auto* utilisateur = static_cast<const TypeUtilisateur*>(ContenuOuNil(ANumero));
  // An unknown number gives an empty set, so the function tests built on this method answer false
  // for it.
  return utilisateur == nullptr ? TypeFonctionsUtilisateur{} : utilisateur->FonctionsUtilisateur;
}

TypeLoginOffusque TXiUtilisateur::LoginUtilisateur(uint32_t ANumero) const {
  const auto* utilisateur = static_cast<const TypeUtilisateur*>(ContenuOuNil(ANumero));
  return utilisateur == nullptr ? TypeLoginOffusque::Create(u"") : utilisateur->SecretAuthentification.Login;
}

TypeMotDePasseOffusque TXiUtilisateur::EmpreinteMotDePasseUtilisateur(uint32_t ANumero) const {
  const auto* utilisateur = static_cast<const TypeUtilisateur*>(ContenuOuNil(ANumero));
  return utilisateur == nullptr ? TypeMotDePasseOffusque::Create(u"")
                                : utilisateur->SecretAuthentification.EmpreinteMotDePasse_;
}

String TXiUtilisateur::EmailUtilisateur(uint32_t ANumero) {
  const auto* utilisateur = static_cast<const TypeUtilisateur*>(ContenuOuNil(ANumero));
  // The address is stored enciphered and is deciphered on each call; the result is clear text.
  return utilisateur == nullptr ? String() : DechiffrerChaineSensible(utilisateur->Email);
}

String TXiUtilisateur::GetLibelleUtilisateur(uint32_t ANumero, int32_t ALayout) const {
  const auto* utilisateur = static_cast<const TypeUtilisateur*>(ContenuOuNil(ANumero));
  if (utilisateur == nullptr) return String();
  // Without a family name, the label falls back to the login in clear, even if a first name is
  // present. Code that displays or logs labels may therefore expose a login.
  if (utilisateur->Nom.empty()) return utilisateur->SecretAuthentification.Login.ValeurEnClair();
  return FormaterNomPersonne(utilisateur->Nom, {utilisateur->Prenom}, 0, utilisateur->Prenom, utilisateur->Civilite,
                             ALayout);
}

bool TXiUtilisateur::ConnexionInterdite(uint32_t ANumero) const {
  const auto* utilisateur = static_cast<const TypeUtilisateur*>(ContenuOuNil(ANumero));
  // An unknown number answers false, just like a user who may connect, so this does not prove that
  // the user exists.
  return utilisateur != nullptr && EstConnexionInterdite(*utilisateur);
}

bool TXiUtilisateur::EstConnexionInterdite(const TypeUtilisateur& AUtilisateur) {
  return AUtilisateur.CaracteristiquesUtilisateur.Contient(CU_ConnexionInterdite);
}

void TXiUtilisateur::AffecterConnexionInterdite(TypeUtilisateur& AUtilisateur, bool AValeur) {
  // Only this one characteristic changes; the others in the set are kept.
  if (AValeur)
    AUtilisateur.CaracteristiquesUtilisateur.Inclure(CU_ConnexionInterdite);
  else
    AUtilisateur.CaracteristiquesUtilisateur.Exclure(CU_ConnexionInterdite);
}

uint32_t TXiUtilisateur::PremierUtilisateurDeFonction(TypeFonctionUtilisateur AFonction) const {
  // The set is one byte: a value above 7 has no bit in it.
  const auto bit = static_cast<uint32_t>(AFonction);
  if (bit > 7) return 0;
  for (uint32_t numero : Numeros()) {
    // The unchecked access relies on the number coming from the table's own list. The scan stops
    // at the first match in that list's order, without an index, so its cost grows with the table.
    const auto* utilisateur = static_cast<const TypeUtilisateur*>(ContenuSansControle(numero));
    if (utilisateur->FonctionsUtilisateur.Contient(AFonction)) return numero;
  }
  return 0;
}

uint32_t TXiUtilisateur::NumeroUtilisateurDEmpreinteLogin(const TBytes& AEmpreinteEmpreinteLogin) {
  // Only the digest is filled in, since the index has that single field and the search compares
  // just one. The caller must supply the digest as stored, not the login itself.
  TypeUtilisateur clef{};
  clef.SecretAuthentification.EmpreinteEmpreinteLogin = AEmpreinteEmpreinteLogin;
  return FIndexEmpreinteEmpreinteLogin->Chercher(clef, 1);
}

}  // namespace orv
