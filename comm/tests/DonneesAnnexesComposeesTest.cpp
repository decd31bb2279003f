/*
 * Checks a composite of annex-data managers in two roles. As a manager it writes its members in
 * turn, reads them back in the same order and joins the transactions they return; as a serialised
 * object it must come back identical and refuse malformed bytes. The test members record reads and
 * transaction calls in one shared journal, which is how order across members is compared.
 */
#include "comm/services/DonneesAnnexesComposees.h"

#include <gtest/gtest.h>

#include "comm/services/Chaines_Services.h"
#include "comm/tests/ServicesEssai.h"
#include "foundation/translation/GestionDonneesAnnexesPreferencesLinguistiques.h"
#include "platform/rtl/Format.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using namespace essais;

class DonneesAnnexesComposees : public testing::Test {
protected:
  void SetUp() override {
    DeclarerServicesEssai();
    TGestionDonneesAnnexesEssai::Journal().clear();
  }
  // The label decides what reading returns: 0 gives no transaction, while a value such as 3 gives
  // one whose calls are journalled as T3.
  static Ref<IGestionDonneesAnnexes> Membre(uint8_t AEtiquette) {
    return Creer<TGestionDonneesAnnexesEssai>(true, AEtiquette);
  }
  static Ref<TGestionDonneesAnnexesComposee> Composee(std::vector<Ref<IGestionDonneesAnnexes>> AMembres) {
    return Creer<TGestionDonneesAnnexesComposee>(true, std::move(AMembres));
  }
  // What the caller writes, read back by the same manager on the other side.
  static Ref<ITransactionBackendServices> AllerRetour(IGestionDonneesAnnexes& AGestion) {
    TBytesStream flux;
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    IFormatter& f = static_cast<IBinaryFormatter&>(*formateur);
    AGestion.EcrireDonneesAnnexes(f, 0);
    flux.SetPosition(0);
    Ref<ITransactionBackendServices> transaction = AGestion.LireDonneesAnnexes(f, 0);
    // A member that read fewer or more bytes than it wrote would shift the members after it, so
    // the stream must end exactly consumed.
    EXPECT_EQ(flux.Position(), flux.Size());
    return transaction;
  }
};

TEST_F(DonneesAnnexesComposees, MembersWriteAndReadInOrderAndTheirTransactionsAreJoined) {
  // No transaction: nil; one: that one; several: a composite in the same order.
  EXPECT_FALSE(AllerRetour(*Composee({Membre(0), Membre(0)})));
  EXPECT_EQ(TGestionDonneesAnnexesEssai::Journal(), (TypeJournalEssai{u"lu 0", u"lu 0"}));

  Ref<ITransactionBackendServices> seule = AllerRetour(*Composee({Membre(0), Membre(2)}));
  ASSERT_TRUE(seule);
  EXPECT_FALSE(dynamic_cast<TTransactionBackendServicesComposee*>(seule.get()));

  TGestionDonneesAnnexesEssai::Journal().clear();
  Ref<ITransactionBackendServices> jointe = AllerRetour(*Composee({Membre(1), Membre(0), Membre(3)}));
  auto* composee = dynamic_cast<TTransactionBackendServicesComposee*>(jointe.get());
  ASSERT_TRUE(composee);
  // Three members give two transactions: the nil from label 0 is dropped, not kept as a gap.
  EXPECT_EQ(composee->Membres().size(), 2u);
  // Starting follows member order, 1 then 3, and ending runs backwards, 3 then 1, as nested scopes
  // close. The false passed to Terminer is journalled as 0.
  jointe->Debuter(nullptr);
  jointe->Terminer(false);
  EXPECT_EQ(TGestionDonneesAnnexesEssai::Journal(),
            (TypeJournalEssai{u"lu 1", u"lu 0", u"lu 3", u"T1.Debuter", u"T3.Debuter", u"T3.Terminer(0)",
                              u"T1.Terminer(0)"}));
}

TEST_F(DonneesAnnexesComposees, CompositeTravelsAsCountThenMembersByName) {
  Ref<TGestionDonneesAnnexesComposee> originale =
      Composee({Membre(4), Creer<TGestionDonneesAnnexesPreferencesLinguistiques>(true), Composee({Membre(5)})});
  const TBytes octets = EcrireObjet(originale->CommeIInterface(), TFSTout::Classe());
  // A 32-bit little-endian length of 30, the class name in capitals, then the member count 3 in
  // the same integer form.
  const TBytes entete = {30, 0, 0, 0, 'T', 'G', 'E', 'S', 'T', 'I', 'O', 'N', 'D', 'O', 'N', 'N', 'E', 'E', 'S',
                         'A', 'N', 'N', 'E', 'X', 'E', 'S', 'C', 'O', 'M', 'P', 'O', 'S', 'E', 'E', 3, 0, 0, 0};
  // std::equal reads as many bytes as entete holds, so the size must be checked first.
  ASSERT_GE(octets.size(), entete.size());
  EXPECT_TRUE(std::equal(entete.begin(), entete.end(), octets.begin()));

  Ref<IGestionDonneesAnnexes> relue = Interroger<IGestionDonneesAnnexes>(LireObjet(octets, TFSTout::Classe()));
  ASSERT_TRUE(relue);
  // Writing the reread object again compares the whole tree, nested composite included, without
  // needing an equality between managers.
  EXPECT_EQ(EcrireObjet(relue.get(), TFSTout::Classe()), octets);
}

TEST_F(DonneesAnnexesComposees, WhatAPeerSendsIsReadSafely) {
  auto avecEntete = [](TBytes ASuite) {
    TBytes octets = {30, 0, 0, 0};
    for (char c : std::string("TGESTIONDONNEESANNEXESCOMPOSEE")) octets.push_back(static_cast<uint8_t>(c));
    octets.insert(octets.end(), ASuite.begin(), ASuite.end());
    return octets;
  };
  auto lire = [](const TBytes& AOctets) { LireObjet(AOctets, TFSTout::Classe()); };

  // A count beyond what remains fails before anything is sized by it.
  test::AttendreException<EReadError>([&] { lire(avecEntete({0xFF, 0xFF, 0xFF, 0xFF})); }, u"Erreur de lecture du flux");
  test::AttendreException<EReadError>([&] { lire(avecEntete({2, 0, 0, 0, 3, 0, 0, 0})); }, u"Erreur de lecture du flux");

  // A declared class that is no annex-data manager is never built from its name.
  TBytes autre = avecEntete({1, 0, 0, 0, 31, 0, 0, 0});
  for (char c : std::string("TPROXYGENERIQUESERVICEINVOCABLE")) autre.push_back(static_cast<uint8_t>(c));
  test::AttendreException<EInvalidCast>(
      [&] { lire(autre); },
      Format(RS_ClassePasGestionDonneesAnnexes_S, {String(u"TProxyGeneriqueServiceInvocable")}));

  // Nesting is bounded.
  auto imbriquee = [&](int AProfondeur) {
    // A depth of 0 is the bare member; each turn wraps it in one more composite, so the limit
    // counts composites, not the leaf.
    Ref<IGestionDonneesAnnexes> gestion = Membre(1);
    for (int i = 0; i < AProfondeur; ++i) gestion = Composee({gestion});
    return EcrireObjet(gestion.get(), TFSTout::Classe());
  };
  // The limit itself is still accepted; one more composite is refused as a read error.
  EXPECT_TRUE(Supports<IGestionDonneesAnnexes>(LireObjet(imbriquee(kProfondeurMaximaleDonneesAnnexes),
                                                         TFSTout::Classe())));
  test::AttendreException<EReadError>([&] { lire(imbriquee(kProfondeurMaximaleDonneesAnnexes + 1)); },
                                      u"Erreur de lecture du flux");
}

}  // namespace
}  // namespace orv
