#include "users/stockage/tests/essai/ChargementBancUTIEssai.h"

#include "foundation/serialisation/BinaryFormatter.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"

namespace orv::test {

namespace {

TTablesSchemaUTI cAucuneTableBancUTI{};

// The client instanciator whose working copy (remote kind 0) has no administered server to connect to.
class TInstanciateurBancUTI : public TInstanciateurBaseUTIClient {
  ORV_CLASSE(TInstanciateurBancUTI, TInstanciateurBaseUTIClient)
public:
  using TInstanciateurBaseUTIClient::TInstanciateurBaseUTIClient;
  void ConnecterBase(TNetBase&) override {}
  void SurVerrouillageCommandes(TNetBase&, bool) override {}
};

}  // namespace

TChargementBancUTIEssai::TChargementBancUTIEssai(bool APassage)
    : FAsym(Creer<TGestionAsymBancUTIEssai>(true, APassage)) {
  TypeExtensionsBaseAvecSession extensions;
  extensions.FInformationApplication = Creer<TInformationApplicationUTIEssai>(true, PKB_OV);
  extensions.FGestionChiffrementAsymSecretNetBase = FAsym;
  FInstanciateur = Creer<TInstanciateurBancUTI>(true, extensions, uint8_t{0}, uint8_t{0}, nullptr, 0, nullptr);
}

TChargementBancUTIEssai::~TChargementBancUTIEssai() { LibererBase(); }

void TChargementBancUTIEssai::LibererBase() {
  if (FNetBase) FNetBase->Fermer();
  FNetBase.reset();
  FBaseXi.reset();
}

void TChargementBancUTIEssai::CreerBase() {
  std::unique_ptr<TBaseXi> baseXi;
  std::unique_ptr<TNetBase> netBase;
  FInstanciateur->InstancierBase(0, baseXi, netBase);
  FBaseXi.reset(&dynamic_cast<TBaseXiUTI&>(*baseXi.release()));
  FNetBase.reset(&dynamic_cast<TNetBaseUTI&>(*netBase.release()));
  FNetBase->DefinirVersionEtProduit(PKB_OV, 0);
}

const TTablesSchemaUTI& TChargementBancUTIEssai::Tables() const {
  return FBaseXi ? FBaseXi->Tables() : cAucuneTableBancUTI;
}

TBytes TChargementBancUTIEssai::EcrireImage(const TypeDonneesBancUTIEssai& ADonnees) {
  LibererBase();
  CreerBase();
  Ref<IErreur> resultat;
  FNetBase->Nouvelle(resultat, nullptr, true, false);
  FNetBase->SetGestionSecret(
      TGestionSecretChiffrementSymetrique::CreerGestionSecretNouveau(FAsym, SCC_CertificatConfigure));
  RemplirBaseBancUTIEssai(Tables(), ADonnees, Chiffreur(SD_Normale), Chiffreur(SD_Sensible));
  TBytesStream flux;
  {
    TBinaryFormatter formateur(&TEncoding::UTF8(), &flux, false);
    FNetBase->EcrireBase(resultat, &static_cast<IBinaryFormatter&>(formateur), TNetBase::cEcritureEnBloc, 0, 0,
                         nullptr);
    FNetBase->EcrireEtatsServeurs(static_cast<IBinaryFormatter&>(formateur));
  }
  LibererBase();
  return flux.Bytes();
}

void TChargementBancUTIEssai::Recharger(TStream& AFlux) {
  LibererBase();
  CreerBase();
  AFlux.SetPosition(0);
  TBinaryFormatter formateur(&TEncoding::UTF8(), &AFlux, false);
  IFormatter& source = static_cast<IBinaryFormatter&>(formateur);
  FNetBase->LireBaseDepuisStream(source, nullptr, nullptr, 3, nullptr, nullptr);
  FNetBase->LireEtatsServeurs(source);
}

}  // namespace orv::test
