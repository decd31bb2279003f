/*
 * Checks that showing a file in the file manager sends the right D-Bus request and reports failure
 * when there is no bus. The fixture runs a private bus, publishes a file manager object on it and
 * records the arguments of each ShowItems call. FVerrou guards that record, which the handler
 * fills and the test reads.
 */
#include "platform/win/GestionnaireFichiers.h"

#include <gtest/gtest.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/Processus.h"
#include "platform/win/tests/BusPriveEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

// A private session bus (dbus-daemon) with a fake file manager that records what it is asked to show.
class GestionnaireFichiersBus : public testing::Test {
protected:
  // The object is registered before the name is requested and served, so a client that finds the
  // name also finds the object. Passing this as user data is how the static handler reaches the
  // fixture.
  void SetUp() override {
    if (!test::CommandeDisponible("dbus-daemon")) GTEST_SKIP() << "dbus-daemon is missing";
    ASSERT_NO_FATAL_FAILURE(FBus.Ouvrir(FDossier.Chemin(), "DBUS_SESSION_BUS_ADDRESS"));
    ASSERT_GE(sd_bus_add_object_vtable(FBus.Bus(), nullptr, "/org/freedesktop/FileManager1",
                                       "org.freedesktop.FileManager1", Table, this),
              0);
    ASSERT_GE(sd_bus_request_name(FBus.Bus(), "org.freedesktop.FileManager1", 0), 0);
    FBus.Servir();
  }

  // GoogleTest runs this even when SetUp skips, so Fermer is also called on a bus that was not
  // opened. It must come before the members go, since the handler uses FVerrou and FDemandes.
  void TearDown() override { FBus.Fermer(); }

  std::vector<std::string> Demandes() {
    std::lock_guard verrou(FVerrou);
    return FDemandes;
  }

private:
  // Records the addresses, then the start-up id in brackets so that an empty one still shows. The
  // address array and its strings belong to the handler and are freed here, while the start-up id
  // belongs to the message.
  static int ShowItems(sd_bus_message* AMessage, void* AEssai, sd_bus_error*) {
    auto* essai = static_cast<GestionnaireFichiersBus*>(AEssai);
    char** adresses = nullptr;
    const char* demarrage = nullptr;
    if (sd_bus_message_read_strv(AMessage, &adresses) < 0 || sd_bus_message_read(AMessage, "s", &demarrage) < 0)
      return -EINVAL;
    {
      std::lock_guard verrou(essai->FVerrou);
      for (char** a = adresses; a && *a; ++a) essai->FDemandes.emplace_back(*a);
      essai->FDemandes.push_back(std::string("[") + demarrage + "]");
    }
    for (char** a = adresses; a && *a; ++a) free(*a);
    free(adresses);
    return sd_bus_reply_method_return(AMessage, "");
  }

  static constexpr sd_bus_vtable Table[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("ShowItems", "ass", "", ShowItems, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_VTABLE_END,
  };

  test::DossierTemporaire FDossier;
  test::BusPriveEssai FBus;
  std::mutex FVerrou;
  std::vector<std::string> FDemandes;
};

TEST_F(GestionnaireFichiersBus, TheFileManagerIsAskedForTheFileAddress) {
  EXPECT_TRUE(MontrerDansGestionnaireFichiers(u"/srv/bases/mon lycée #1.orv"));
  // The path becomes a percent-encoded UTF-8 URI: the space is %20, "é" is the two bytes %C3%A9,
  // and "#" is %23 because it would otherwise begin a fragment.
  EXPECT_EQ(Demandes(), (std::vector<std::string>{"file:///srv/bases/mon%20lyc%C3%A9e%20%231.orv", "[]"}));
}

TEST(GestionnaireFichiers, NoSessionBusIsNoFileManager) {
  test::DossierTemporaire dossier;
  test::SurchargeEnvironnement environnement;
  // The address names a socket that does not exist, so connecting fails even on a machine with a
  // real session bus.
  environnement.Definir("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dossier / "absent").string());
  EXPECT_FALSE(MontrerDansGestionnaireFichiers(u"/srv/bases/base.orv"));
}

}  // namespace
}  // namespace orv
