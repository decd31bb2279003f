/*
 * Maintains the data servers table and the number of its reserved server. That number travels with
 * transaction states through SauverEtat and RecopierEtat, is cleared by Vider, and is consulted by
 * SuppressionAutorisee to refuse a deletion.
 */
#include "users/schema/TableUTI_ServeurDonnees.h"

namespace orv {

TXiServeurDonnees_Base::TXiServeurDonnees_Base() {
  FIndexGUID = DeclarerIndex(true, {u"GUID"});
  FIndexNomSysteme = DeclarerIndex(true, {u"NomSysteme"});
  // The lambda goes through the virtual method, so calls made once the object is built reach the
  // derived override. Servers without a published name stay out of the index and do not collide
  // with each other.
  FIndexNomPublie = DeclarerIndexAvecMode(
      {u"NomPublie"}, [this](const TypeServeurDonnees& AServeur) { return ModeIndexNomPublie(AServeur); });
}

TypeModeIndexation TXiServeurDonnees_Base::ModeIndexNomPublie(const TypeServeurDonnees& AServeur) {
  return AServeur.NomPublie.empty() ? modeNonIndexe : modeUnique;
}

TXiServeurDonnees::TXiServeurDonnees(bool AServeurDonneesReserve)
    : FServeurDonneesReserveApplicable(AServeurDonneesReserve) {}

TypeModeIndexation TXiServeurDonnees::ModeIndexNomPublie(const TypeServeurDonnees& AServeur) {
  return AServeur.NomPublie.empty() ? modeNonIndexe : modeUnique;
}

void TXiServeurDonnees::InitialiserArticle(TypeServeurDonnees& AArticle) {
  TXiServeurDonnees_Base::InitialiserArticle(AArticle);
  AArticle.NbJetonsReserves.Elements.fill(0);
  AArticle.NbLimiteJetons.Elements.fill(cNbLimiteJetonsDefaut);
  AArticle.Synchronise = true;
}

void TXiServeurDonnees::RecopierEtat(const TEtatTransactionXi& AEtat) {
  TXiServeurDonnees_Base::RecopierEtat(AEtat);
  const auto* etat = dynamic_cast<const TEtatTransactionXiServeurDonnees*>(&AEtat);
  // A state of another type, or a table without a reserved server, leaves the current number as it
  // is.
  if (etat != nullptr && FServeurDonneesReserveApplicable) FServeurDonneesReserve = etat->FServeurDonneesReserve;
}

std::unique_ptr<TEtatTransactionXi> TXiServeurDonnees::SauverEtat() const {
  auto etat = std::make_unique<TEtatTransactionXiServeurDonnees>();
  RemplirEtat(*etat);
  etat->FDernierIdent = GetDernierIdent();
  etat->FServeurDonneesReserve = FServeurDonneesReserve;
  return etat;
}

void TXiServeurDonnees::Vider() {
  TXiServeurDonnees_Base::Vider();
  FServeurDonneesReserve = 0;
}

bool TXiServeurDonnees::SuppressionAutorisee(uint32_t ANumero) {
  // The test against 0 matters: with no reserved server, number 0 would otherwise count as the
  // reserved one. With 3 reserved, 3 is refused and 4 gets the inherited answer.
  return TXiServeurDonnees_Base::SuppressionAutorisee(ANumero) &&
         !(FServeurDonneesReserve != 0 && ANumero == FServeurDonneesReserve);
}

bool TXiServeurDonnees::LireServeurDonnees(uint32_t ANumero, TypeServeurDonnees& AServeur) const {
  return LireEnregistrement(ANumero, AServeur);
}

uint32_t TXiServeurDonnees::NumeroServeurDonneesDeGUID(StringView AGUID) {
  return FIndexGUID->ChercherValeurs(String(AGUID));
}

}  // namespace orv
