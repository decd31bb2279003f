// A private D-Bus for the tests of the code that speaks to desktop or system services: a
// dbus-daemon of its own on a socket of the test's folder, named to the code by the environment
// variable it reads, and a connection of the test that serves a fake service on a thread.
#pragma once

#include <gtest/gtest.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/Processus.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv::test {

class BusPriveEssai {
public:
  BusPriveEssai() = default;
  BusPriveEssai(const BusPriveEssai&) = delete;
  BusPriveEssai& operator=(const BusPriveEssai&) = delete;
  ~BusPriveEssai() { Fermer(); }

  // Starts the daemon in ADossier, names its address in AVariable (DBUS_SESSION_BUS_ADDRESS,
  // DBUS_SYSTEM_BUS_ADDRESS) and connects; the fake service is then added on Bus(). Fails the test
  // (ASSERT) when it cannot.
  void Ouvrir(const std::filesystem::path& ADossier, const char* AVariable) {
    const std::string adresse = "unix:path=" + (ADossier / "bus").string();
    const std::vector<String> demon{u"dbus-daemon", u"--session", u"--nofork", UTF8ToString("--address=" + adresse)};
    ASSERT_EQ(DemarrerProcessus(demon, {}, FDemon), 0);
    for (int i = 0; i < 500 && !std::filesystem::exists(ADossier / "bus"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    FEnvironnement.Definir(AVariable, adresse);
    // The socket's file appears when the daemon binds it, a moment before it listens: a connection
    // refused then is tried again, on a new connection (a failed one cannot be started again).
    int code = -ECONNREFUSED;
    for (int i = 0; i < 500 && code == -ECONNREFUSED; ++i) {
      if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      FBus = sd_bus_flush_close_unref(FBus);
      ASSERT_GE(sd_bus_new(&FBus), 0);
      sd_bus_set_address(FBus, adresse.c_str());
      sd_bus_set_bus_client(FBus, 1);
      code = sd_bus_start(FBus);
    }
    ASSERT_GE(code, 0);
  }

  sd_bus* Bus() const { return FBus; }

  // Answers the calls on a thread of its own until Fermer.
  void Servir() {
    FServeur = std::thread([this] {
      while (!FArret) {
        if (sd_bus_process(FBus, nullptr) > 0) continue;
        sd_bus_wait(FBus, 50'000);
      }
    });
  }

  void Fermer() {
    FArret = true;
    if (FServeur.joinable()) FServeur.join();
    FBus = sd_bus_flush_close_unref(FBus);
    if (FDemon >= 0) {
      TerminerProcessus(FDemon);
      close(FDemon);
      FDemon = -1;
    }
  }

private:
  SurchargeEnvironnement FEnvironnement;
  int FDemon = -1;
  sd_bus* FBus = nullptr;
  std::thread FServeur;
  std::atomic<bool> FArret{false};
};

}  // namespace orv::test
