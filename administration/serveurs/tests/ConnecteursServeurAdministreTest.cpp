// The connector factories of the data servers: a local server's channel client and a remote
// server's socket client, which takes the factory's address again when asked.
#include <gtest/gtest.h>

#include "administration/serveurs/ConnecteursServeurAdministre.h"
#include "comm/channels/AdresseSocket.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "system/threads/AttenteApplication.h"

namespace orv {
namespace {

// The assertions read only the port, so each address in the test has a different one: 21300 at
// creation, 1 for the caller's later change, 21400 for the update.
TEST(ConnecteursServeurAdministre, ASocketConnectorTakesACopyOfTheAddressAndTheNewOneWhenUpdated) {
  TBoucleMessages boucle(&HorlogeMonotoneMs);
  const Ref<IAttente> attente(Creer<TAttenteApplicationVcl>(true, boucle).get());
  sockaddr_storage adresse = AdresseSocketDeTexte(kFamilleIPv4, u"127.0.0.1:21300");
  const Ref<TFabriqueConnecteursClientsSockets> fabrique = Creer<TFabriqueConnecteursClientsSockets>(adresse);
  adresse = AdresseSocketDeTexte(kFamilleIPv4, u"192.0.2.1:1");  // the caller's copy changes, not the factory's
  EXPECT_FALSE(fabrique->EstLocal());
  const Ref<IConnecteurServiceCommunication> connecteur = fabrique->CreerConnecteur(attente, nullptr);
  const Ref<IConnecteurSockets> sockets = Interroger<IConnecteurSockets>(connecteur);
  ASSERT_TRUE(sockets);
  EXPECT_EQ(connecteur->GetVersionProtocole(), 17);
  // Reading 21300 here shows that the factory kept its own value; had it held on to the variable
  // adresse, the port would be 1.
  EXPECT_EQ(PortIPv4(sockets->GetAdresse()), 21300);

  // SetAdresse changes the factory, and MettreAJourConnecteur then carries the address to a
  // connector that already exists. The sockets reference taken earlier sees 21400, so the
  // connector is updated in place and not replaced.
  fabrique->SetAdresse(AdresseSocketDeTexte(kFamilleIPv4, u"127.0.0.1:21400"));
  fabrique->MettreAJourConnecteur(connecteur);
  EXPECT_EQ(PortIPv4(sockets->GetAdresse()), 21400);
}

TEST(ConnecteursServeurAdministre, AChannelFactoryWithoutNameGivesAConnectorWithoutEndpoint) {
  TBoucleMessages boucle(&HorlogeMonotoneMs);
  const Ref<IAttente> attente(Creer<TAttenteApplicationVcl>(true, boucle).get());
  const Ref<TFabriqueConnecteursClientsTubesNommes> fabrique = Creer<TFabriqueConnecteursClientsTubesNommes>(u"");
  EXPECT_TRUE(fabrique->EstLocal());
  const Ref<IConnecteurServiceCommunication> connecteur = fabrique->CreerConnecteur(attente, nullptr);
  EXPECT_EQ(connecteur->GetVersionProtocole(), 17);
  // Service() is not reached through the interface, hence the cast to the concrete class; it holds
  // only while this factory builds connectors derived from TConnecteurServiceCommunication.
  EXPECT_EQ(static_cast<TConnecteurServiceCommunication&>(*connecteur).Service(), nullptr);
  fabrique->MettreAJourConnecteur(connecteur);  // nothing for a channel
  EXPECT_EQ(static_cast<TConnecteurServiceCommunication&>(*connecteur).Service(), nullptr);
}

}  // namespace
}  // namespace orv
