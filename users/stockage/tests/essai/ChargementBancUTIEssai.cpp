/*
 * Writes and reloads whole users-base images through one manager, which holds at most one base at
 * a time. The same FAsym serves the extensions, the secret of a written base and the ciphers that
 * fill it, so an image can be read back by the same object.
 */
#include "users/stockage/tests/essai/ChargementBancUTIEssai.h"

#include "users/stockage/tests/essai/BaseUTIEssai.h"

namespace orv::test {

namespace {

TTablesSchemaUTI cAucuneTableBancUTI{};

}  // namespace

TChargementBancUTIEssai::TChargementBancUTIEssai(bool APassage, const TFabriqueGestionBancUTI& AFabrique)
    : FAsym(Creer<TGestionAsymBancUTIEssai>(true, APassage)) {
  TypeExtensionsBaseAvecSession extensions;
  extensions.FInformationApplication = Creer<TInformationApplicationUTIEssai>(true, PKB_OV);
  extensions.FGestionChiffrementAsymSecretNetBase = FAsym;
  FGestion = AFabrique(extensions);
}

// Frees the base while the manager and FAsym still exist.
TChargementBancUTIEssai::~TChargementBancUTIEssai() { FGestion->LibererBase(); }

// The result belongs to the current base: fetch it again after Recharger or EcrireImage.
const TTablesSchemaUTI& TChargementBancUTIEssai::Tables() const {
  TBaseXiUTI* base = FGestion->GetBaseXiUTI();
  return base != nullptr ? base->Tables() : cAucuneTableBancUTI;
}

// Replaces any loaded base and leaves none behind, so call Recharger before using the tables
// again.
TBytes TChargementBancUTIEssai::EcrireImage(const TypeDonneesBancUTIEssai& ADonnees) {
  FGestion->LibererBase();
  FGestion->CreerBase();
  TNetBaseUTI& netBase = *FGestion->GetNetBaseUTI();
  Ref<IErreur> resultat;
  netBase.Nouvelle(resultat, nullptr, true, false);
  netBase.SetGestionSecret(
      TGestionSecretChiffrementSymetrique::CreerGestionSecretNouveau(FAsym, SCC_CertificatConfigure));
  RemplirBaseBancUTIEssai(Tables(), ADonnees, Chiffreur(SD_Normale), Chiffreur(SD_Sensible));
  TBytesStream flux;
  FGestion->EcrireBaseEtEtats(flux);
  FGestion->LibererBase();
  return flux.Bytes();
}

void TChargementBancUTIEssai::Recharger(TStream& AFlux) {
  FGestion->LibererBase();
  FGestion->CreerBase();
  FGestion->LireBaseEtEtats(AFlux);
}

}  // namespace orv::test
