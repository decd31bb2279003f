// The client instanciator of the users base for the tests and fuzz targets: its file registry reads
// the test's secrets, its bases are of the test application's product with the test cipher on
// every table, and the base the console works on (remote kind 0) has no server to connect to.
#pragma once

#include "users/stockage/InstanciateursBaseUTI.h"
#include "users/stockage/tests/essai/NetBaseUTIEssai.h"

namespace orv::test {

// The tables' units enciphered with the tests' cipher, as the generated files hold them.
inline void ChiffrerUnitesUTIEssai(TBaseXi& ABaseXi) {
  const Ref<IFournisseurChiffreurs> chiffreur(Creer<TChiffreurUTIEssai>().get());
  for (TXiClientServeur_* table : static_cast<TBaseXiUTI&>(ABaseXi).Tables())
    if (table != nullptr) table->SetFournisseurChiffreurs(chiffreur);
}

class TInstanciateurBaseUTIEssai : public TInstanciateurBaseUTIClient {
  ORV_CLASSE(TInstanciateurBaseUTIEssai, TInstanciateurBaseUTIClient)
public:
  TInstanciateurBaseUTIEssai()
      : TInstanciateurBaseUTIClient(true, Extensions(), 0, 0, nullptr, 0, [](TBaseXi& ABaseXi, TNetBase& ANetBase) {
          ChiffrerUnitesUTIEssai(ABaseXi);
          static_cast<TNetBaseUTI&>(ANetBase).DefinirVersionEtProduit(PKB_OV, 0);
        }) {}
  Ref<IListeNetFormatterClass> GetListeNetFormatterClass() override { return ListeFormatsUTIEssai(); }
  void ConnecterBase(TNetBase&) override {}
  void SurVerrouillageCommandes(TNetBase&, bool) override {}

private:
  static TypeExtensionsBaseAvecSession Extensions() {
    TypeExtensionsBaseAvecSession extensions;
    extensions.FInformationApplication = Creer<TInformationApplicationUTIEssai>(true, PKB_OV);
    return extensions;
  }
};

}  // namespace orv::test
