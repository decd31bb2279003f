/*
 * Tests how interlocutors are published under role bits, found again and followed by subscribers.
 * A fixture enters a fresh registry in the process-wide dictionary, where the free lookup
 * functions and the provider find it, so the entry has to come out again after the test. A second
 * fixture adds a keeper attached to a fake interlocutor; the tests fire that fake's events by hand
 * and compare what the subscribers recorded. The last tests need no registry.
 */
#include "comm/services/InterlocuteursPublies.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "comm/interlocutor/Chaines_Interlocuteur.h"
#include "comm/services/Chaines_ServicesInterlocuteur.h"
#include "comm/tests/FauxInterlocuteur.h"
#include "foundation/object/InterfaceExtensible.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using essais::TFauxInterlocuteur;

Ref<TFauxInterlocuteur> PubFaux(uint32_t ARoles) { return Creer<TFauxInterlocuteur>(ARoles); }

using TPubAbonnesEssai = essais::TAbonnesEnOrdreEssai;

// Records what it is told, in order.
class TPubAbonneEssai : public TObjetInterfacable, public IAbonneNotifCS {
  ORV_CLASSE(TPubAbonneEssai, TObjetInterfacable, IAbonneNotifCS)
public:
  TPubAbonneEssai() : TObjetInterfacable(true) {}
  // Bare pointers kept for comparison: they do not keep the interlocutor alive, so the test must
  // hold its own reference until the last check.
  std::vector<std::pair<bool, IInterlocuteur*>> Recus;
  void SurChangementConnexion(bool AConnecte, const Ref<IInterlocuteur>& AInterlocuteur) override {
    Recus.emplace_back(AConnecte, AInterlocuteur.get());
  }
};

class TPubAbonneNotifEssai : public TAbonneNotifCS {
  ORV_CLASSE(TPubAbonneNotifEssai, TAbonneNotifCS)
public:
  std::vector<std::pair<bool, IInterlocuteur*>> Recus;

protected:
  // The base class decides whether this hook runs: the test calls the public
  // SurChangementConnexion, and what arrives here is the filtered result.
  void SurConnexionInterlocuteur(bool AConnecte, const Ref<IInterlocuteur>& AInterlocuteur) override {
    Recus.emplace_back(AConnecte, AInterlocuteur.get());
  }
};

// The registry entered in the process-wide dictionary for the test, and taken out after it.
class Publies : public testing::Test {
protected:
  void SetUp() override {
    gestionnaire = Creer<TGestionnaireInterlocuteurs>();
    TSingletonDictionnaireExtensions::AjouterExtensions({IGestionnaireInterlocuteurs::IID},
                                                        Ref<IInterface>(gestionnaire->CommeIInterface()));
  }
  void TearDown() override { TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID); }

  Ref<TGestionnaireInterlocuteurs> gestionnaire;
};

TEST_F(Publies, NoTwoPublishedInterlocutorsShareARole) {
  auto premier = PubFaux(0x3);
  auto second = PubFaux(0x6);
  auto troisieme = PubFaux(0x8);
  gestionnaire->Publier(premier);
  // 0x3 and 0x6 have bit 0x2 in common, so the second is refused; 0x8 shares nothing with 0x3 and
  // goes in.
  test::AttendreException([&] { gestionnaire->Publier(second); }, RS_InterlocuteursMemeRole);
  gestionnaire->Publier(troisieme);

  EXPECT_EQ(gestionnaire->GetInterlocuteur(0x2).get(), premier.get());
  // One common bit is enough for a lookup: 0xC is 0x4 plus 0x8, and 0x4 belongs to the refused
  // interlocutor alone, so the match comes from 0x8. A mask of 0 has no bit to share and finds
  // nothing.
  EXPECT_EQ(gestionnaire->GetInterlocuteur(0xC).get(), troisieme.get());
  EXPECT_FALSE(gestionnaire->GetInterlocuteur(0));
  EXPECT_FALSE(gestionnaire->GetInterlocuteur(0x10));

  // Unpublished, then closed.
  gestionnaire->DepublierTout();
  EXPECT_FALSE(gestionnaire->GetInterlocuteur(0x1));
  EXPECT_FALSE(premier->Actif);
  EXPECT_FALSE(troisieme->Actif);
  // The refused one never entered the registry, so emptying it leaves that one active.
  EXPECT_TRUE(second->Actif);
}

TEST_F(Publies, LookupsFallBackOnTheInterlocutorsLinkedToTheDefaultRole) {
  auto controleur = PubFaux(0x1);
  auto serveur = PubFaux(0x4);
  controleur->Relies = {PubFaux(0x10), serveur};
  gestionnaire->Publier(controleur);

  EXPECT_EQ(TrouverInterlocuteurPublie(0x1).get(), controleur.get());
  EXPECT_EQ(TrouverInterlocuteurPublicParRole(0x1, 0x1).get(), controleur.get());
  // Nobody is published under 0x4; the lookup goes to the one published under the default role 0x1
  // and finds 0x4 among its Relies, past the 0x10 entry. With default role 0x2 there is no
  // starting point, and the result is null.
  EXPECT_EQ(TrouverInterlocuteurPublicParRole(0x4, 0x1).get(), serveur.get());
  EXPECT_FALSE(TrouverInterlocuteurPublicParRole(0x4, 0x2));
  // The Get form raises where the Trouver form returns null; the provider below keeps the same
  // pair, with the default role fixed at its creation.
  test::AttendreException([&] { GetInterlocuteurPublicParRole(0x8, 0x1); }, RS_InterlocuteurNonTrouve);

  Ref<IFournisseurInterlocuteur> fournisseur = Creer<TFournisseurInterlocuteurPublic>(0x1);
  EXPECT_EQ(fournisseur->TrouverInterlocuteur(0x4).get(), serveur.get());
  EXPECT_FALSE(fournisseur->TrouverInterlocuteur(0x8));
  test::AttendreException([&] { fournisseur->GetInterlocuteur(0x8); }, RS_InterlocuteurNonTrouve);

  // Without the registry nothing is found.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
  EXPECT_FALSE(TrouverInterlocuteurPublicParRole(0x1, 0x1));
}

// A subscriber-keeper attached to an interlocutor whose subscribers are listed.
class PubAbonneur : public Publies {
protected:
  void SetUp() override {
    Publies::SetUp();
    interlocuteur = PubFaux(0x3);
    interlocuteur->Abonnes = abonnes;
    abonneur = Creer<TAbonneurInterlocuteur>(true, interlocuteur);
  }
  // Its subscriber on the interlocutor, as the interlocutor would call it.
  Ref<IAbonneInterlocuteur> Evenements() {
    return abonnes->Liste.empty() ? nullptr : Interroger<IAbonneInterlocuteur>(abonnes->Liste.back());
  }

  Ref<TPubAbonnesEssai> abonnes = Creer<TPubAbonnesEssai>();
  Ref<TFauxInterlocuteur> interlocuteur;
  Ref<TAbonneurInterlocuteur> abonneur;
};

// A subscription wants all its bits, unlike a registry lookup: 0x1 & 0x3 gives 0x1, not 0x3, so
// the first player is reported to the 0x1 subscriber alone, while the player of 0x3 is reported to
// both.
TEST_F(PubAbonneur, ARoleIsToldOnlyByInterlocutorsThatPlayAllItsBits) {
  auto role3 = Creer<TPubAbonneEssai>();
  auto role1 = Creer<TPubAbonneEssai>();
  abonneur->Abonner(0x3, 0, role3);
  abonneur->Abonner(0x1, 0, role1);
  ASSERT_TRUE(Evenements());

  auto joueur1 = PubFaux(0x1);
  auto joueur12 = PubFaux(0x3);
  Evenements()->SurConnexion(joueur1);
  Evenements()->SurConnexion(joueur12);
  Evenements()->SurDeconnexion(joueur12);
  using Recus = std::vector<std::pair<bool, IInterlocuteur*>>;
  EXPECT_EQ(role3->Recus, (Recus{{true, joueur12.get()}, {false, joueur12.get()}}));
  EXPECT_EQ(role1->Recus, (Recus{{true, joueur1.get()}, {true, joueur12.get()}, {false, joueur12.get()}}));

  // Leaving: the first occurrence goes, the record stays.
  abonneur->Abonner(0x1, 0, role1);
  // The second subscription joined the existing record for 0x1, at index 1, whose list goes from 2
  // entries to 1 and then 0 while the count of records stays 2.
  abonneur->Desabonner(0x1, role1);
  ASSERT_EQ(abonneur->Abonnements().size(), 2u);
  EXPECT_EQ(abonneur->Abonnements()[1].Abonnes.size(), 1u);
  abonneur->Desabonner(0x1, role1);
  EXPECT_EQ(abonneur->Abonnements().size(), 2u);
}

TEST_F(PubAbonneur, SubscribingWhileConnectedIsToldAtOnceAndDetachingEndsEveryone) {
  auto serveur = PubFaux(0x4);
  gestionnaire->Publier(serveur);
  auto abonne = Creer<TPubAbonneEssai>();
  auto autre = Creer<TPubAbonneEssai>();
  abonneur->Abonner(0x4, 0, abonne);
  abonneur->Abonner(0x8, 0, autre);
  using Recus = std::vector<std::pair<bool, IInterlocuteur*>>;
  EXPECT_EQ(abonne->Recus, (Recus{{true, serveur.get()}}));
  EXPECT_TRUE(autre->Recus.empty());

  // Detaching sends a disconnection with a null interlocutor to both subscribers, also to the one
  // that was never told of a connection.
  abonneur->Detacher();
  EXPECT_TRUE(abonnes->Liste.empty());
  EXPECT_TRUE(abonneur->Abonnements().empty());
  EXPECT_EQ(abonne->Recus, (Recus{{true, serveur.get()}, {false, nullptr}}));
  EXPECT_EQ(autre->Recus, (Recus{{false, nullptr}}));
  gestionnaire->DepublierTout();
}

TEST_F(PubAbonneur, DestroyingTheKeeperDetachesIt) {
  auto abonne = Creer<TPubAbonneEssai>();
  abonneur->Abonner(0x1, 0, abonne);
  ASSERT_EQ(abonnes->Liste.size(), 1u);
  // This drops the test's only reference to the keeper. With nothing published, subscribing
  // reported nothing, so the single event counted below is the one sent by the detachment.
  abonneur = nullptr;
  EXPECT_TRUE(abonnes->Liste.empty());
  EXPECT_EQ(abonne->Recus.size(), 1u);
}

// Four calls give two reports: the first disconnection has nothing to name, the second is
// completed with the interlocutor remembered from the connection, and reporting it clears the
// memory, so the last one is silent.
TEST(PubAbonneNotif, ADisconnectionWithoutInterlocutorReportsTheOneRemembered) {
  auto abonne = Creer<TPubAbonneNotifEssai>();
  auto interlocuteur = PubFaux(0x1);
  abonne->SurChangementConnexion(false, nullptr);  // nothing remembered yet
  abonne->SurChangementConnexion(true, interlocuteur);
  abonne->SurChangementConnexion(false, nullptr);
  abonne->SurChangementConnexion(false, nullptr);
  using Recus = std::vector<std::pair<bool, IInterlocuteur*>>;
  EXPECT_EQ(abonne->Recus, (Recus{{true, interlocuteur.get()}, {false, interlocuteur.get()}}));
}

class TPubRetablissementEssai : public TAbonneGestionRetablissementConnexion {
  ORV_CLASSE(TPubRetablissementEssai, TAbonneGestionRetablissementConnexion)
public:
  using TAbonneGestionRetablissementConnexion::TAbonneGestionRetablissementConnexion;
  void SurEntreeModeRetablissementConnexion(const Ref<IInfosRetablissementConnexion>&, int32_t) override {}
  void SurSortieModeRetablissementConnexion(TypeRaisonSortieModeRetablissementConnexion,
                                            const Ref<IInfosRetablissementConnexion>&) override {}
};

TEST(PubRetablissement, TheSubscriberJoinsItsNotifierUntilItLeaves) {
  auto notifieur = Creer<TPubAbonnesEssai>();
  Ref<IAbonneGestionRetablissementConnexion> abonne = Creer<TPubRetablissementEssai>(true, notifieur);
  ASSERT_EQ(notifieur->Liste.size(), 1u);
  EXPECT_TRUE(Interroger<IAbonneGestionRetablissementConnexion_>(notifieur->Liste[0]));
  abonne->Desabonner();
  EXPECT_TRUE(notifieur->Liste.empty());
  Creer<TPubRetablissementEssai>(true, nullptr)->Desabonner();  // without a notifier: nothing
}

class TPubInterlocuteurNotifications : public TFauxInterlocuteur {
  ORV_CLASSE(TPubInterlocuteurNotifications, TFauxInterlocuteur)
public:
  int32_t Vidages = 0;
  void ViderNotificationsEnAttente() override { ++Vidages; }
};

TEST(PubFinFabricationFlux, TheEndOfTheServerWorkDiscardsTheQueuedNotifications) {
  auto interlocuteur = Creer<TPubInterlocuteurNotifications>();
  Ref<ICallbackFinFabricationFlux> callback =
      Creer<TCallbackFinFabricationFluxNetBase>(true, Ref<IInterlocuteur>(interlocuteur->Moi()));
  // One call must discard the queue exactly once, on the interlocutor given at construction.
  callback->SurFinTraitementServeur();
  EXPECT_EQ(interlocuteur->Vidages, 1);
}

}  // namespace
}  // namespace orv
