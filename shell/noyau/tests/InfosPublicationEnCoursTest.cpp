/*
 * Checks the number obtained before, during and after the registration of a publication service,
 * which is taken out again because the dictionary is shared by the process.
 */
#include "shell/noyau/InfosPublicationEnCours.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

class TPublicationEssai : public TObjetInterfacable, public IInfosPublicationEnCours {
  ORV_CLASSE(TPublicationEssai, TObjetInterfacable, IInfosPublicationEnCours)
public:
  TPublicationEssai() : TObjetInterfacable(true) {}
  // Two different numbers, so that 42 proves the function asked for the modifying server; 7 would
  // mean it passed false.
  uint32_t NumeroServeurDonnees(bool AModifiant) override { return AModifiant ? 42 : 7; }
};

TEST(InfosPublicationEnCours, TheModifyingServerOrZeroWithoutAPublication) {
  EXPECT_EQ(NumeroServeurDonneesModifiantPublication(), 0u);
  TSingletonDictionnaireExtensions::AjouterExtensions({IInfosPublicationEnCours::IID},
                                                      Ref<IInterface>(Creer<TPublicationEssai>()->CommeIInterface()));
  EXPECT_EQ(NumeroServeurDonneesModifiantPublication(), 42u);
  TSingletonDictionnaireExtensions::SupprimerExtension(IInfosPublicationEnCours::IID);
  EXPECT_EQ(NumeroServeurDonneesModifiantPublication(), 0u);
}

}  // namespace
}  // namespace orv
