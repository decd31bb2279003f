// A subscriber of the communication tests: records every call as one line ("Ouverture 3",
// "Reception 3 5", "Erreur 3 2 En-tête ...") and runs the test's reaction to it. Calls may come
// from another thread: the record is guarded and a test can wait for a line.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "comm/channels/AbonneCommunication.h"
#include "foundation/object/ObjetInterfacable.h"

namespace orv::test {

class TAbonneEssai : public TObjetInterfacable, public IAbonneCommunication {
  ORV_CLASSE(TAbonneEssai, TObjetInterfacable, IAbonneCommunication)
public:
  TAbonneEssai() : TObjetInterfacable(true) {}

  // The reaction to each call, given its line (on the caller's thread).
  std::function<void(const std::string&)> Reaction;
  // The payloads received, in order.
  std::vector<TBytes> Messages;

  void TraiterActivation() override { Noter("Activation"); }
  void TraiterDesactivation() override { Noter("Desactivation"); }
  void TraiterOuvertureCanal(THandleCanal ACanal, const String&) override {
    Noter("Ouverture " + std::to_string(ACanal));
  }
  void TraiterFermetureCanal(THandleCanal ACanal) override { Noter("Fermeture " + std::to_string(ACanal)); }
  void TraiterEnvoiDonnees(THandleCanal ACanal, int32_t AIdEchange) override {
    Noter("Envoi " + std::to_string(ACanal) + " " + std::to_string(AIdEchange));
  }
  // Takes the bytes, as the queueing proxy does: nothing is kept for the next read.
  void TraiterReceptionDonnees(THandleCanal ACanal, TBytes& ADonnees) override {
    const size_t taille = ADonnees.size();
    {
      std::lock_guard verrou(FVerrou);
      Messages.push_back(std::move(ADonnees));
    }
    ADonnees.clear();
    Noter("Reception " + std::to_string(ACanal) + " " + std::to_string(taille));
  }
  void TraiterErreur(THandleCanal ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) override {
    Noter("Erreur " + std::to_string(ACanal) + " " + std::to_string(static_cast<int>(AGravite)) + " " +
          UTF8Encode(AMessage));
  }
  void TraiterTrace(const String& ATrace) override { Noter("Trace " + UTF8Encode(ATrace)); }

  std::vector<std::string> Lignes() {
    std::lock_guard verrou(FVerrou);
    return FLignes;
  }
  // The lines that end with " <canal>" or contain " <canal> ".
  std::vector<std::string> LignesDuCanal(THandleCanal ACanal) {
    const std::string n = " " + std::to_string(ACanal);
    std::vector<std::string> lignes;
    for (const std::string& l : Lignes())
      if (l.find(n + " ") != std::string::npos || (l.size() >= n.size() && l.ends_with(n))) lignes.push_back(l);
    return lignes;
  }
  // Waits at most 10 s for a line that starts with APrefixe.
  bool Attendre(const std::string& APrefixe) {
    std::unique_lock verrou(FVerrou);
    return FSignal.wait_for(verrou, std::chrono::seconds(10), [&] {
      for (const std::string& l : FLignes)
        if (l.starts_with(APrefixe)) return true;
      return false;
    });
  }

private:
  void Noter(const std::string& ALigne) {
    {
      std::lock_guard verrou(FVerrou);
      FLignes.push_back(ALigne);
    }
    FSignal.notify_all();
    if (Reaction) Reaction(ALigne);
  }

  std::mutex FVerrou;
  std::condition_variable FSignal;
  std::vector<std::string> FLignes;
};

}  // namespace orv::test
