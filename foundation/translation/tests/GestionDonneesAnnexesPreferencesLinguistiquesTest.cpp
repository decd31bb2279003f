/*
 * Checks how a caller's preferred languages accompany a call: one side writes them as binary data,
 * the other turns them into a transaction that applies them to the thread until it ends. Ecrire
 * and Lire each build a formatter over a memory stream, so bytes can be compared exactly or
 * supplied by hand. Forced languages are shared by the process, so they are cleared before and
 * after each test.
 */
#include <gtest/gtest.h>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/translation/GestionDonneesAnnexesPreferencesLinguistiques.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

class DonneesAnnexesLangues : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* nom : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) FEnvironnement.Retirer(nom);
    // A known user language makes the written bytes predictable: French follows the forced
    // language.
    FEnvironnement.Definir("LANG", "fr_FR.UTF-8");
    FixerLanguesForcees({});
  }
  void TearDown() override {
    FixerLanguesForcees({});
  }

  static TBytes Ecrire(int32_t AAutorisations) {
    TBytesStream flux;
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    IBinaryFormatter& f = *formateur;
    Creer<TGestionDonneesAnnexesPreferencesLinguistiques>(true)->EcrireDonneesAnnexes(f, AAutorisations);
    return flux.Bytes();
  }
  static Ref<ITransactionBackendServices> Lire(const TBytes& AOctets, int32_t AAutorisations,
                                               int64_t* APosition = nullptr) {
    TBytesStream flux(AOctets);
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    IBinaryFormatter& f = *formateur;
    auto r = Creer<TGestionDonneesAnnexesPreferencesLinguistiques>(true)->LireDonneesAnnexes(f, AAutorisations);
    if (APosition) *APosition = flux.Position();
    return r;
  }

  test::SurchargeEnvironnement FEnvironnement;
};

TEST_F(DonneesAnnexesLangues, CallerWritesItsPreferredLanguagesUnlessTold) {
  FixerLanguesForcees({2057});
  // A 32-bit count of 4, then 16-bit identifiers, low byte first: 0x0809 is 2057, followed by its
  // neutral 9, then 0x040C is 1036, followed by 12.
  EXPECT_EQ(Ecrire(0), (TBytes{0x04, 0, 0, 0, 0x09, 0x08, 0x09, 0x00, 0x0C, 0x04, 0x0C, 0x00}));
  EXPECT_TRUE(Ecrire(kDonneesAnnexesNonTransmises).empty());
  EXPECT_TRUE(Ecrire(0x10 | 0x8000).empty());
}

TEST_F(DonneesAnnexesLangues, ServerWorksInTheCallersLanguagesForTheCallOnly) {
  const TBytes annexes = {0x02, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x09, 0x08};
  const Ref<ITransactionBackendServices> transaction = Lire(annexes, 0);
  ASSERT_TRUE(transaction);
  const auto* t = dynamic_cast<TTransactionBackendServicesPreferencesLinguistiques*>(transaction.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Langues(), (TypeLanguesPreferees{1036, 2057}));

  // The thread starts with a language of its own, so the end of the transaction must restore it
  // and not merely clear the list.
  FixerLanguesThread({1031});
  transaction->Debuter(nullptr);
  EXPECT_EQ(LanguesThread(), (TypeLanguesPreferees{1036, 2057}));
  EXPECT_EQ(LanguesUtilisateurPreferees(), (TypeLanguesPreferees{1036, 12, 2057, 9}));
  transaction->Terminer(true);
  EXPECT_EQ(LanguesThread(), TypeLanguesPreferees{1031});

  // Starting at -1 shows that Lire set the position. Data not transmitted leaves the stream at 0
  // and yields no transaction.
  int64_t position = -1;
  EXPECT_FALSE(Lire(annexes, kDonneesAnnexesNonTransmises, &position));
  EXPECT_EQ(position, 0);
}

TEST_F(DonneesAnnexesLangues, CountBeyondTheDataIsRefusedBeforeAnythingIsSized) {
  // The first count claims over four billion languages with two bytes left; the second claims two
  // with room for one.
  EXPECT_THROW(Lire({0xFF, 0xFF, 0xFF, 0xFF, 0x0C, 0x04}, 0), EReadError);
  EXPECT_THROW(Lire({0x02, 0x00, 0x00, 0x00, 0x0C, 0x04}, 0), EReadError);
  // A count of zero is valid and still yields a transaction.
  const Ref<ITransactionBackendServices> vide = Lire({0, 0, 0, 0}, 0);
  ASSERT_TRUE(vide);
}

TEST_F(DonneesAnnexesLangues, ManagerIsReadByItsClassName) {
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  const auto gestion = Creer<TGestionDonneesAnnexesPreferencesLinguistiques>(true);
  f.EcrireInterface(gestion->CommeIInterface(), TFSTout::Classe());
  // Rewinding lets the same formatter read back what it has just written.
  flux.SetPosition(0);
  const Ref<IGestionDonneesAnnexes> relue =
      Interroger<IGestionDonneesAnnexes>(f.LireInterface(TFSTout::Classe()));
  EXPECT_TRUE(relue);
}

}  // namespace
}  // namespace orv
