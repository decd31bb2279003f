/*
 * Checks how one side offers its service proxies and how its peer fills its own list from them,
 * with two linked fake interlocutors in place of a real connection. Servir prepares the offering
 * side; a test then either asks the service directly through RecupererProxies or goes through
 * RemplirListeProxies, which sends requests by way of an invoker. The second path fetches the
 * proxies first and has the constraints verified afterwards, an order on which the refusal test
 * depends. Both fakes end up in reference cycles that TearDown has to break.
 */
#include "comm/services/ServiceGestionProxies.h"

#include <gtest/gtest.h>

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/tests/InterlocuteursServisEssai.h"
#include "comm/tests/ServicesEssai.h"
#include "foundation/results/ServicesCommunication.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using essais::TFauxInterlocuteurServi;

// Keeps the order of the table, which lets the caller check the sorting as well as the content.
std::vector<Guid> GestProxiesGuids(const TypeTableauProxies& AProxies) {
  std::vector<Guid> guids;
  for (const auto& proxy : AProxies) guids.push_back(proxy->GetGuidService());
  return guids;
}

// A serving interlocutor with its two built-in services, an application service and, when asked,
// a client-server manager holding one notification proxy; and a calling one linked to it.
class GestionProxies : public testing::Test {
protected:
  void SetUp() override {
    essais::DeclarerServicesEssai();
    serveur = Creer<TFauxInterlocuteurServi>();
    client = Creer<TFauxInterlocuteurServi>();
    essais::RelierFaux(*serveur, *client);
    // The label 7 is what the client side later reads back to recognise the manager it received.
    serveur->Gestion = Creer<essais::TGestionDonneesAnnexesEssai>(true, 7);
  }
  void TearDown() override {
    // The proxies hold invokers that hold their interlocutor.
    for (auto* faux : {serveur.get(), client.get()}) {
      faux->Liste.Vider();
      // The notification manager exists only in the tests that create one, hence the check.
      if (faux->GestCS) faux->GestCS->ViderListeProxies();
    }
  }
  // The manager must be created before TServiceGestionProxies, which receives its pointer at
  // construction. The two other services are not kept in variables: building them with the list is
  // enough to register them there.
  void Servir(bool AAvecGestCS) {
    if (AAvecGestCS) {
      serveur->GestCS = Creer<TGestionnaireInvocateursMultiplesCS>(true);
      Ref<TProxyGeneriqueServiceInvocable> notification = Creer<TProxyGeneriqueServiceInvocable>(
          true, InfoServiceInvocable<INotifieurCSCommandesModifications>(), kTypeClientTous, true);
      serveur->GestCS->AjouterProxy(notification, apiInvocateurDelencheProxy);
    }
    service = Creer<TServiceGestionProxies>(true, serveur->Liste, serveur->GestCS.get(), serveur.get());
    Creer<TServiceVerificationContraintesApplicatives>(true, serveur->Liste, serveur.get());
    Creer<essais::TServiceExemple>(true, serveur->Liste);
  }

  Ref<TFauxInterlocuteurServi> serveur;
  Ref<TFauxInterlocuteurServi> client;
  Ref<TServiceGestionProxies> service;
};

TEST_F(GestionProxies, TheProxiesOfferedDependOnTheClientType) {
  Servir(true);
  struct Cas {
    uint32_t typeDeClient;
    std::vector<Guid> proxies;
    size_t notifications;
  };
  // The results agree with a test on bits: 0x1 shares none with 0x80000000, the type of the proxy
  // management service, so that service is left out, and 0 shares none with any type, so nothing
  // is offered.
  const Cas cas[] = {
      {0x80000000, {IServiceGestionProxies::IID, IServiceVerificationContraintesApplicatives::IID,
                    essais::IServiceExemple::IID}, 1},
      {0x1, {IServiceVerificationContraintesApplicatives::IID, essais::IServiceExemple::IID}, 1},
      {0, {}, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.typeDeClient);
    TypeTableauProxies proxies, notifications;
    Ref<IGestionDonneesAnnexes> gestion;
    service->RecupererProxies(c.typeDeClient, proxies, gestion, notifications);
    std::vector<Guid> attendus = c.proxies;
    // Only the expected guids are sorted, so the comparison also requires RecupererProxies to
    // return its proxies in ascending order of guid.
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(GestProxiesGuids(proxies), attendus);
    EXPECT_EQ(notifications.size(), c.notifications);
    // The annex-data manager is handed over whatever the client type, even for 0, which receives
    // no proxy.
    EXPECT_EQ(gestion.get(), serveur->Gestion.get());
  }
  // The built-in services carry the options the peers expect.
  const auto proxy = serveur->Liste.GetProxy(IServiceGestionProxies::IID);
  EXPECT_EQ(proxy->GetTypeDeClient(), 0x80000000u);
  // 0x8100 combines 0x8000 and 0x100; the constraint method below carries 256, which is 0x100
  // alone.
  EXPECT_EQ(Interroger<IAvecInfoServiceInvocable>(proxy)->GetInfoService()->GetAutorisationsSpeciales(), 0x8100u);
  const auto contraintes = Interroger<IAvecInfoServiceInvocable>(
      serveur->Liste.GetProxy(IServiceVerificationContraintesApplicatives::IID))->GetInfoService();
  EXPECT_EQ(contraintes->ChercherMethode(u"VerifierContraintesApplicatives")->AutorisationsSpeciales, 256u);
}

TEST_F(GestionProxies, ASideWithoutClientServerManagerOffersNoNotificationProxy) {
  Servir(false);
  serveur->Gestion = nullptr;
  // The outputs start with a null entry and a non-null manager, so the test shows that the call
  // clears what they held.
  TypeTableauProxies proxies, notifications{nullptr};
  Ref<IGestionDonneesAnnexes> gestion = Creer<essais::TGestionDonneesAnnexesEssai>(true);
  service->RecupererProxies(0x80000000, proxies, gestion, notifications);
  EXPECT_EQ(proxies.size(), 3u);
  EXPECT_TRUE(notifications.empty());
  EXPECT_FALSE(gestion);
}

TEST_F(GestionProxies, FillingTheListFetchesThePeerProxiesAndChecksTheConstraints) {
  Servir(true);
  // The receiving side needs a manager of its own to hold the notification proxies.
  client->GestCS = Creer<TGestionnaireInvocateursMultiplesCS>(true);
  // The invoker is made for type 0x80000000, the one to which all three services are offered.
  const Ref<IInvocateurService> invocateur = client->InvocateurVersPartenaire(0x80000000);
  Ref<IGestionDonneesAnnexes> gestion;
  RemplirListeProxies(client->Liste, invocateur, client->GestCS.get(), nullptr, gestion);

  // One request for the proxies, one for the constraints, both under key 2.
  ASSERT_EQ(client->Requetes.size(), 2u);
  EXPECT_EQ(client->Requetes[0].Service, IServiceGestionProxies::IID);
  // Masked because the request may carry other authorisations besides these two bits.
  EXPECT_EQ(client->Requetes[0].Autorisations & 0x8100u, 0x8100u);
  EXPECT_EQ(client->Requetes[1].Service, IServiceVerificationContraintesApplicatives::IID);
  EXPECT_EQ(serveur->NombreVerifications, 1);

  // The service proxies call the peer through the invoker.
  EXPECT_EQ(client->Liste.Nombre(), 3);
  EXPECT_EQ(client->Liste.GetProxy(essais::IServiceExemple::IID)->GetInvocateur().get(), invocateur.get());
  int32_t n = 5;
  // The value goes out as 5 and comes back as 7, which shows that the parameter travels in both
  // directions through the proxy.
  EXPECT_TRUE(Interroger<essais::IServiceExemple>(client->Liste.GetServiceDeGuid(essais::IServiceExemple::IID))
                  ->Compter(u"ab", n));
  EXPECT_EQ(n, 7);

  // The notification proxy broadcasts to the local subscribers, without an invoker.
  const auto notification = client->GestCS->ListeProxies().GetProxy(INotifieurCSCommandesModifications::IID);
  EXPECT_FALSE(notification->GetInvocateur());
  EXPECT_TRUE(notification->GetImplementation());

  // The annex-data manager the peer expects.
  auto* recue = dynamic_cast<essais::TGestionDonneesAnnexesEssai*>(gestion.get());
  ASSERT_NE(recue, nullptr);
  EXPECT_EQ(recue->Etiquette(), 7);
  // The label matches but the object differs: the client receives its own manager, not a pointer
  // to the server's.
  EXPECT_NE(recue, serveur->Gestion.get());
}

// The list is filled before the constraints are checked, so a refusal leaves the three proxies in
// place. The exception reaches the caller with the server's text, and the annex-data manager is
// not handed out.
TEST_F(GestionProxies, ARefusalOfTheConstraintsPropagatesAndTheProxiesStay) {
  Servir(false);
  serveur->Refus = u"client refusé";
  Ref<IGestionDonneesAnnexes> gestion;
  test::AttendreException(
      [&] { RemplirListeProxies(client->Liste, client->InvocateurVersPartenaire(0x80000000), nullptr, nullptr, gestion); },
      u"client refusé");
  EXPECT_EQ(client->Liste.Nombre(), 3);
  EXPECT_FALSE(gestion);
}

}  // namespace
}  // namespace orv
