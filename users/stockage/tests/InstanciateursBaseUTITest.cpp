/*
 * Checks that the client instanciator builds a table base together with a stored users base, and
 * that this pair can read a file image. A test environment first writes the image of an empty
 * base. The instanciator then fills the two owning pointers, and the stored base points at the
 * table base, which ties their lifetimes together.
 */
#include <gtest/gtest.h>

#include "users/stockage/AbonneModificationEtatServeursUTI.h"
#include "users/stockage/InstanciateursBaseUTI.h"
#include "users/stockage/tests/essai/NetBaseUTIEssai.h"

namespace orv {

namespace {

// The client instanciator whose file registry reads secrets through the test's secret factory.
class TInstanciateurBaseUTIClientEssai : public TInstanciateurBaseUTIClient {
  ORV_CLASSE(TInstanciateurBaseUTIClientEssai, TInstanciateurBaseUTIClient)
public:
  using TInstanciateurBaseUTIClient::TInstanciateurBaseUTIClient;
  Ref<IListeNetFormatterClass> GetListeNetFormatterClass() override { return test::ListeFormatsUTIEssai(); }
};

}  // namespace

TEST(InstanciateursBaseUTITest, BaseDuClientLueDepuisUnFichierVide) {
  test::TEnvironnementNetBaseUTIEssai ecrivain;
  ecrivain.Preparer();
  const TBytes image = ecrivain.Image();

  TypeExtensionsBaseAvecSession extensions;
  extensions.FInformationApplication = Creer<test::TInformationApplicationUTIEssai>(true, PKB_OV);
  Ref<TInstanciateurBaseUTIClient> instanciateur =
      Creer<TInstanciateurBaseUTIClientEssai>(true, extensions, uint8_t{2}, uint8_t{2}, nullptr, 1024, nullptr);
  std::unique_ptr<TBaseXi> baseXi;
  std::unique_ptr<TNetBase> netBase;
  // The second copy (remote kind 1) needs no connected interlocutor.
  instanciateur->InstancierBase(1, baseXi, netBase);
  auto* base = dynamic_cast<TNetBaseUTI*>(netBase.get());
  ASSERT_NE(base, nullptr);
  auto* tables = dynamic_cast<TBaseXiUTI*>(baseXi.get());
  ASSERT_NE(tables, nullptr);
  EXPECT_EQ(base->BaseXi(), baseXi.get());
  EXPECT_EQ(baseXi->NombreTables(), 22);
  EXPECT_EQ(baseXi->NombreRequetes(), 5);
  EXPECT_EQ(tables->Option2(), 2);
  TObject* abonne = nullptr;
  EXPECT_TRUE(baseXi->ObjetsParClasse().TryGet_(TAbonneModificationEtatServeursUTI::StaticClassType(), abonne));
  EXPECT_EQ(instanciateur->GetInterlocuteur(), nullptr);

  // The read refuses a file whose writing product is not accepted, so the product comes first.
  // With a mask of 0, PKB_OV is the one product admitted.
  base->DefinirVersionEtProduit(PKB_OV, 0);
  TBytesStream flux(image);
  TBinaryFormatter source(&TEncoding::UTF8(), &flux, false);
  base->LireBaseDepuisStream(static_cast<IBinaryFormatter&>(source), nullptr, nullptr, 0, nullptr, nullptr);
  EXPECT_EQ(base->GetVersionFichier(), (TypeVersion{13}));
  EXPECT_NE(base->NetTableUTI(9), nullptr);
  // The stored base keeps a raw pointer to the tables, so it is released before them.
  netBase.reset();
  baseXi.reset();
}

}  // namespace orv
