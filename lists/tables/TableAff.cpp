/*
 * Connects a display table with the table that owns it. Record-level questions go to the owner
 * when one is set; otherwise most fall back to the base display table's own rule. The owner's
 * whole-table calls come back through base-qualified calls, so a request passes from display table
 * to owner to base without looping. DeclarerChamps sets the table pointer and the bound fields
 * that the owner's other methods read, so it has to run before them.
 */
#include "lists/tables/TableAff.h"

#include "foundation/serialisation/InfosChamps.h"

namespace orv {

// ---------------------------------------------------------------------------
// Display table of a selection list

void TXiTableAffListeSelec_::Vider() {
  TXiTableAffListe_::Vider();
  FVidee = true;
}

bool TXiTableAffListeSelec_::ArticleVisible(uint32_t ANumero) {
  return FProprietaire != nullptr ? FProprietaire->ArticleVisible(ANumero) : TXiTableAffListe_::ArticleVisible(ANumero);
}

// Without an owner, every record counts as visible.
bool TXiTableAffListeSelec_::ContenuVisible_(const void* AContenu) {
  return FProprietaire == nullptr || FProprietaire->ContenuVisible_(AContenu);
}

int32_t TXiTableAffListeSelec_::ComparerContenus_(const void* AA, const void* AB) {
  return FProprietaire != nullptr ? FProprietaire->ComparerContenus_(AA, AB) : 0;
}

TypeEtatOrdre TXiTableAffListeSelec_::EtatOrdreTri_(const TNumerosArticles& AOrdre, int32_t AOffsetRang) {
  // The owner receives this table as well, because the comparison walks the records that AOrdre
  // numbers.
  return FProprietaire != nullptr ? FProprietaire->EtatOrdreTri_(*this, AOrdre, AOffsetRang)
                                  : TXiTableAffListe_::EtatOrdreTri_(AOrdre, AOffsetRang);
}

bool TXiTableAffListeSelec_::EstDeployable_(uint32_t ANumero, const void* AContenu) {
  return FProprietaire != nullptr ? FProprietaire->EstDeployable_(ANumero, AContenu)
                                  : TXiTableAffListe_::EstDeployable_(ANumero, AContenu);
}

void TXiTableAffListeSelec_::SurDeploiement_(uint32_t ANumero, const void* AContenu, bool ADeploye) {
  if (FProprietaire != nullptr) FProprietaire->SurDeploiement_(ANumero, AContenu, ADeploye);
}

bool TXiTableAffListeSelec_::GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) {
  // A table that has its own group field answers from it, even under an owner.
  if (FProprietaire == nullptr || AvecChampCumul()) return TXiTableAffListe_::GetInfosCumul(ANumero, AInfosCumul);
  return FProprietaire->GetInfosCumulArticle(ANumero, AInfosCumul);
}

void TXiTableAffListeSelec_::GetInfosCumulContenu_(TypeInfoCumul& AInfosCumul, uint32_t ANumero, const void* AContenu) {
  if (FProprietaire != nullptr) FProprietaire->GetInfosCumulContenu_(AInfosCumul, ANumero, AContenu);
}

bool TXiTableAffListeSelec_::ToutDeployer(bool ADeployer, bool /*AContexte*/, std::vector<uint32_t>& ANumeros) {
  ANumeros.clear();
  if (FProprietaire == nullptr) return TXiTableAffListe_::ToutDeployer(ADeployer, false, ANumeros);
  // The owner's call takes no list, so ANumeros stays empty on this path whatever was expanded.
  return FProprietaire->ToutDeployer(ADeployer);
}

bool TXiTableAffListeSelec_::EstToutDeploye() {
  return FProprietaire != nullptr ? FProprietaire->EstToutDeploye() : TXiTableAffListe_::EstToutDeploye();
}

// ---------------------------------------------------------------------------
// Table

void TTableAff_::DeclarerChamps(TXiTableAffListeSelec_* AXi, StringView AChampDeploiement,
                                const std::vector<String>& AChampsCle, StringView AChampParent,
                                StringView AChampVisible) {
  const TInfosChamps& infos = AXi->GetInfosChamps();
  // An empty name simply leaves the feature off, while an unknown name or a wrong type is also
  // recorded in FChampsNonLies. A null AType accepts any type.
  const auto lier = [&](StringView ANom, PTypeInfo AType) -> const TInfoChamp* {
    if (ANom.empty()) return nullptr;
    const TInfoChamp* champ = infos.GetInfoChamp(ANom);
    if (champ == nullptr || (AType != nullptr && champ->GetTypeInfo() != AType)) {
      FChampsNonLies.emplace_back(ANom);
      return nullptr;
    }
    return champ;
  };
  FChampDeploiement = lier(AChampDeploiement, TypeInfo<bool>());
  // Only a single-field key gives a reference field: with two key fields FChampRef stays null and
  // the offset below is -1.
  FChampRef = AChampsCle.size() == 1 ? lier(AChampsCle[0], nullptr) : nullptr;
  FOffsetRefCardinal =
      FChampRef != nullptr && FChampRef->GetTypeInfo() == TypeInfo<uint32_t>() ? FChampRef->GetOffset() : -1;
  FChampParent = lier(AChampParent, TypeInfo<uint32_t>());
  FChampVisible = lier(AChampVisible, TypeInfo<bool>());
  FXi = AXi;
}

// The qualified call bypasses the override, which would hand the question straight back here and
// recurse without end.
bool TTableAff_::EstToutDeploye() { return FXi->TXiTableAffListe_::EstToutDeploye(); }

bool TTableAff_::ToutDeployer(bool AValeur) {
  std::vector<uint32_t> ignores;
  return FXi->TXiTableAffListe_::ToutDeployer(AValeur, false, ignores);
}

void TTableAff_::DeployerNumero(uint32_t ANumero, bool AValeur) {
  std::vector<uint32_t> ignores;
  FXi->Deployer(ANumero, AValeur, false, ignores);
}

bool TTableAff_::GetNumeroArticle(uint32_t ADeNumeroRef, uint32_t& ANumero) {
  ANumero = 0;
  if (FChampRef == nullptr || FChampRef->GetTypeInfo() != TypeInfo<uint32_t>()) return false;
  // A linear scan in which the first match wins; when nothing matches, ANumero stays 0.
  for (const uint32_t numero : FXi->Numeros()) {
    if (FChampRef->GetCardinal(FXi->ContenuSansControle(numero)) == ADeNumeroRef) {
      ANumero = numero;
      return true;
    }
  }
  return false;
}

void TTableAff_::GetInfosCumul(TXiTableAffListe_& AXi, TypeInfoCumul& AInfos, uint32_t ANumeroArticle,
                               const void* AContenu, const TypeOptionsAffichageCumul& AOptions) {
  const bool avecEnfants = AXi.AFils(ANumeroArticle);
  const bool deploye = AOptions.FEstDeploye && avecEnfants;
  // Replaces the whole structure, so the assignments below must come after it. The old DessinCumul
  // is still read here as an argument before being overwritten.
  AInfos = AOptions.FNiveauMax == 1
               ? TypeInfoCumul::CreateLigneSeule(deploye, AInfos.DessinCumul)
               : TypeInfoCumul::CreateLevel(deploye, AOptions.FNiveau, AOptions.FNiveauMax, AInfos.DessinCumul);
  AInfos.DessinCumul = AOptions.FGenreCumul;
  AInfos.AvecCouleurs = AOptions.FAvecCouleurs;
  AInfos.OptionsCumul = TypeOptionsCumul{};
  AInfos.CustomColIndex = AOptions.FCustomColIndex;
  AInfos.CustomIndentNegatif = AOptions.FCustomIndentNegatif;
  AInfos.BoutonsCumul = AOptions.FBoutonsCumul;
  if (avecEnfants && AXi.EstDeployable_(ANumeroArticle, AContenu)) AInfos.OptionsCumul.Inclure(ocDeployable);
  // FiltreAccepte_ is false when no filter is set, so the row is then selectable only through
  // FEstSelectionnable.
  if (FiltreAccepte_(AContenu) || AOptions.FEstSelectionnable) AInfos.OptionsCumul.Inclure(ocSelectionnable);
}

}  // namespace orv
