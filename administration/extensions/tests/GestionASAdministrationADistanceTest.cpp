// The remote-administration client of a data server: the settings, the allowed blocks and the
// message read with the entity's complete refreshes, and kept as they were while the server does
// not offer the service or fails.
#include <gtest/gtest.h>

#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "administration/extensions/GestionASAdministrationADistance.h"

namespace orv {
namespace {

// Checks what the client remembers by changing the service's answers between refreshes. The
// fixture puts a counting service in the test entity's service table, then creates the client on
// that entity. A refresh of the entity goes through the deferred queue, which the test drains
// before reading the client, while a refresh called on the client answers at once. The call count
// tells a copy that was kept from one that was read again.
class TServiceAdministrationEssai : public TObjetInterfacable, public IServiceASAdministrationDistance {
  ORV_CLASSE(TServiceAdministrationEssai, TObjetInterfacable, IServiceASAdministrationDistance)
public:
  TServiceAdministrationEssai() : TObjetInterfacable(true) {}
  void InitialiserParametres() override {}
  void SetParametresAdministration(bool, const String&, uint16_t) override {}
  void AffecterBlocsIpAutorisees(const TypeBlocsIp&) override {}
  void GetParametresAdministration(TypeParametresAdministrationDistance& AParametres, TypeBlocsIp& ABlocs,
                                   String& AMessage) override {
    ++FAppels;
    // Partly filled before failing, as a broken answer would be.
    AParametres = FParametres;
    ABlocs = FBlocs;
    // Thrown between the blocks and the message: a client that handed over its own fields to be
    // filled would be left with the new settings and the old message.
    if (FEchec) throw Exception(u"Connexion perdue.");
    AMessage = FMessage;
  }
  int FAppels = 0;
  bool FEchec = false;
  TypeParametresAdministrationDistance FParametres{true, u"10.0.0.1", 21300};
  TypeBlocsIp FBlocs{TypeBlocIp::Create({192, 168, 1, 0}, 24)};
  String FMessage = u"Administration à distance active.";
};

class AdministrationADistance : public test::TBoucleTraitementsEssai {
protected:
  AdministrationADistance() {
    FServeur->FAutresServices[IServiceASAdministrationDistance::IID] = Ref<IInterface>(FService->CommeIInterface());
    FClient = TGestionASAdministrationADistance::Creer(*FServeur);
  }
  ~AdministrationADistance() override {
    LibererEntite(FServeur);
    FGestion->Terminer();
  }

  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<test::TVerrouServeurEssai> FVerrou = Creer<test::TVerrouServeurEssai>();
  Ref<test::TAttenteServeurEssai> FAttente = Creer<test::TAttenteServeurEssai>();
  // Built from the lock, the queue and the wait, so it must stay declared after them: members are
  // initialized in declaration order.
  std::unique_ptr<test::TServeurEssai> FServeur =
      CreerPossede<test::TServeurEssai>(FVerrou, FGestion, test::Information({2026, 1, 0, 5}), FAttente);
  Ref<TServiceAdministrationEssai> FService = Creer<TServiceAdministrationEssai>();
  TGestionASAdministrationADistance* FClient = nullptr;
};

TEST_F(AdministrationADistance, ReadWithTheEntitysCompleteRefreshesAndKeptWhenTheServiceIsMissingOrFails) {
  EXPECT_EQ(FServeur->Get<TGestionASAdministrationADistance>(), FClient);
  FServeur->SetActualisationActive(true);
  FServeur->Actualiser();
  // Bounded, so that a treatment which keeps queueing another cannot hang the test.
  for (int i = 0; i < 100 && FGestion->ExisteTraitementsEnAttente(); ++i) FGestion->ExecuterTraitement(true);
  ASSERT_EQ(FService->FAppels, 1);
  EXPECT_TRUE(FClient->ParametresAdministration().Activer);
  EXPECT_EQ(FClient->ParametresAdministration().AdresseEcoute, u"10.0.0.1");
  EXPECT_EQ(FClient->ParametresAdministration().PortTCP, 21300);
  ASSERT_EQ(FClient->BlocsIpAutorisees().size(), 1u);
  EXPECT_EQ(FClient->BlocsIpAutorisees()[0].NombreBits, 24);
  EXPECT_EQ(FClient->Message(), u"Administration à distance active.");

  // A failure reaches the caller, the copy whole as it was.
  FService->FParametres.PortTCP = 1;
  // The service now answers port 1 and no block, so 21300 and one block can only come from the
  // client's earlier copy.
  FService->FBlocs.clear();
  FService->FEchec = true;
  EXPECT_THROW(FClient->Actualiser(), Exception);
  EXPECT_EQ(FClient->ParametresAdministration().PortTCP, 21300);
  EXPECT_EQ(FClient->BlocsIpAutorisees().size(), 1u);

  // FEchec is still set, so a call to the service would throw. The count stays at 2, one complete
  // refresh and one failed one, which shows that the client returned without asking.
  FServeur->FAutresServices.clear();
  FClient->Actualiser();
  EXPECT_EQ(FService->FAppels, 2);
  EXPECT_EQ(FClient->Message(), u"Administration à distance active.");
}

}  // namespace
}  // namespace orv
