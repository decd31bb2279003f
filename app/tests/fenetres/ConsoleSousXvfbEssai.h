// What the tests of the console's own program under a real X server share: the program's private
// home, runtime folder and data root, its stop (a stop order, then what it wrote), and the whole
// screen once its windows have settled (two captures a quarter of a second apart alike).
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/loop/tests/DossierExecutionEssai.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Simulation.h"
#include "platform/win/CleRegistre.h"
#include "system/windows/SurchargeRepertoires.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv::test {

// HOME and the user's settings in a temporary folder, a runtime folder of its own and, with
// ADonneesCommunes, the machine's data root under "donnees" of the folder (the parameter file is
// then "donnees/Kerbel/ORVALIS/ADMINSERVEUR/<program>.xcfg").
struct EnvironnementConsoleEssai {
  explicit EnvironnementConsoleEssai(bool ADonneesCommunes = true) {
    Environnement.Definir("HOME", Dossier.Chemin().string());
    Environnement.Definir("XDG_CONFIG_HOME", (Dossier / "config").string());
    if (!ADonneesCommunes) return;
    TCleRegistre cle;
    EXPECT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleSurchargeRepertoiresWindows, KEY_WRITE), 0);
    EXPECT_EQ(cle.EcrireValeur(kSurchargeDonneesCommunes, TValeurRegistre::Chaine(Dossier.Sous("donnees"))), 0);
  }

  DossierTemporaire Dossier;
  SurchargeEnvironnement Environnement;
  DossierExecutionEssai Canal;
};

// Sends the console a stop order and gives what it wrote from now until it ended (ADejaLu first),
// and its exit status in ACode. A console that did not end (a modal box) is killed: the status
// tells it.
inline std::string ArreterConsole(ProcessusExterne& AConsole, int& ACode, std::string ADejaLu = {}) {
  kill(AConsole.Pid(), SIGTERM);
  for (std::string ligne = AConsole.LireLigne(30000); !ligne.empty(); ligne = AConsole.LireLigne(30000))
    ADejaLu += ligne + "\n";
  kill(AConsole.Pid(), SIGKILL);
  ACode = AConsole.Arreter();
  return ADejaLu;
}

inline bool MemesPixelsEcran(const TBitmap& AUne, const TBitmap& AAutre) {
  if (AUne.Width() != AAutre.Width() || AUne.Height() != AAutre.Height()) return false;
  for (int y = 0; y < AUne.Height(); ++y)
    if (std::memcmp(AUne.ScanLine(y), AAutre.ScanLine(y), static_cast<size_t>(4 * AUne.Width())) != 0) return false;
  return true;
}

// The screen once it no longer changes and AAttendu holds for it, within ADelai; past the delay, the
// last capture (nil without a screen).
inline std::unique_ptr<TBitmap> AttendreEcranStable(const std::function<bool(TBitmap&)>& AAttendu,
                                                    std::chrono::seconds ADelai) {
  std::unique_ptr<TBitmap> precedente;
  const auto debut = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - debut < ADelai) {
    usleep(250000);
    std::unique_ptr<TBitmap> image = CaptureEcranEntier();
    if (!image) return nullptr;
    const bool stable = precedente && MemesPixelsEcran(*image, *precedente) && AAttendu(*image);
    precedente = std::move(image);
    if (stable) break;
  }
  return precedente;
}

}  // namespace orv::test
