#include "platform/rtl/Debogueur.h"

#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace orv {

namespace {

// -1 until the environment has been read.
std::atomic<int> gEtat{-1};

bool ActiveParEnvironnement() {
  const char* valeur = std::getenv("ORV_SORTIE_DEBOGUEUR");
  return valeur && *valeur && std::strcmp(valeur, "0") != 0;
}

}  // namespace

void FixerSortieDebogueur(bool AActive) noexcept { gEtat.store(AActive ? 1 : 0); }

bool SortieDebogueurActive() noexcept {
  int etat = gEtat.load();
  if (etat < 0) {
    int attendu = -1;
    gEtat.compare_exchange_strong(attendu, ActiveParEnvironnement() ? 1 : 0);
    etat = gEtat.load();
  }
  return etat == 1;
}

void OutputDebugString(StringView ATexte) noexcept {
  if (!SortieDebogueurActive()) return;
  try {
    std::string ligne = UTF8Encode(ATexte);
    if (ligne.empty() || ligne.back() != '\n') ligne += '\n';
    // One write, so that lines of several threads do not mix.
    std::fwrite(ligne.data(), 1, ligne.size(), stderr);
    std::fflush(stderr);
  } catch (...) {
    // A diagnostic line is never worth a failure of its caller.
  }
}

bool IsDebuggerPresent() noexcept {
  try {
    std::ifstream etat("/proc/self/status");
    std::string ligne;
    while (std::getline(etat, ligne)) {
      if (ligne.rfind("TracerPid:", 0) != 0) continue;
      const size_t chiffre = ligne.find_first_not_of(" \t", 10);
      return chiffre != std::string::npos && ligne[chiffre] != '0';
    }
  } catch (...) {
  }
  return false;
}

void DebugBreak() noexcept {
  if (IsDebuggerPresent()) ::raise(SIGTRAP);
}

}  // namespace orv
