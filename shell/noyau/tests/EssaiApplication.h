// What the tests of the application objects share: a manual clock, a pilot that stands for the
// toolkit's wait, a recording message service, an application object that writes down its steps,
// and a way to run a test in a child process (stopped services stay stopped for a whole process).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "foundation/object/ServicesApplication.h"
#include "foundation/properties/AfficheurInformation.h"
#include "shell/noyau/ApplicationKerbelVcl.h"

namespace orv::test {

inline uint64_t gMaintenantEssai = 0;
inline uint64_t HorlogeEssai() { return gMaintenantEssai; }

// Stands for the toolkit that owns the loop's blocking wait: instead of sleeping it moves the
// manual clock to the end of the wait and writes the wait down. A wait without end would hang the
// test: it is written down as -1 and ends the loop.
class TPiloteEssai : public IPiloteBoucle {
public:
  explicit TPiloteEssai(TBoucleMessages& ABoucle) : FBoucle(ABoucle) {}
  void Attendre(int ADelaiMs) override {
    Attentes.push_back(ADelaiMs);
    if (ADelaiMs < 0)
      FBoucle.Terminer();
    else
      gMaintenantEssai += static_cast<uint64_t>(ADelaiMs);
    if (SurAttente) SurAttente();
  }
  std::vector<int> Attentes;
  std::function<void()> SurAttente;

private:
  TBoucleMessages& FBoucle;
};

// The message service's information box, written down.
class TAfficheurEssai : public TObjetInterfacable, public IAfficheurInformation {
  ORV_CLASSE(TAfficheurEssai, TObjetInterfacable, IAfficheurInformation)
public:
  TAfficheurEssai() : TObjetInterfacable(true) {}
  int32_t AfficherInformation(StringView ATexte, StringView, bool) override {
    Informations.emplace_back(ATexte);
    return 0;
  }
  std::vector<String> Informations;
};

// An application object on a given loop that writes its steps down ("I" Initialiser, "E"
// Executer, "F" Finaliser, "A" before the loop, "P" after it) and lets a test act in each.
class TApplicationEssai : public TApplicationKerbelVcl {
public:
  explicit TApplicationEssai(TBoucleMessages& ABoucle) : TApplicationKerbelVcl(nullptr, nullptr, false, &ABoucle) {}

  std::string Journal;
  std::vector<std::pair<String, String>> ErreursInitialisation;
  std::vector<String> Erreurs;  // error boxes
  std::function<void()> SurInitialiser, SurAvant, SurApres;

protected:
  void Initialiser() override {
    Journal += 'I';
    if (SurInitialiser) SurInitialiser();
    TApplicationKerbelVcl::Initialiser();
  }
  void Executer() override {
    Journal += 'E';
    TApplicationKerbelVcl::Executer();
  }
  void Finaliser() override {
    Journal += 'F';
    TApplicationKerbelVcl::Finaliser();
  }
  void ErreurInitialisation(StringView AClasse, StringView AMessage) override {
    ErreursInitialisation.emplace_back(AClasse, AMessage);
    TApplicationKerbelVcl::ErreurInitialisation(AClasse, AMessage);
  }
  void AvantBouclePrincipale() override {
    Journal += 'A';
    if (SurAvant) SurAvant();
  }
  void ApresBouclePrincipale() override {
    Journal += 'P';
    if (SurApres) SurApres();
  }
  void AfficherErreurApplication(StringView AMessage) override { Erreurs.emplace_back(AMessage); }
};

// A service answering a function of its own.
class TServiceEssai : public TServiceKerbelNonReentrant {
public:
  explicit TServiceEssai(std::function<bool()> AExecuter)
      : TServiceKerbelNonReentrant(true), FExecuter(std::move(AExecuter)) {}
  bool Executer() override { return FExecuter(); }

private:
  std::function<bool()> FExecuter;
};

// What a test run in a child process found wrong, reported on its error output.
struct TRapportEnfant {
  std::string Fautes;
  void Verifier(bool AVrai, const std::string& AQuoi) {
    if (!AVrai) Fautes += AQuoi + "\n";
  }
};

// Runs AEssai in a child process: a stopped kind of services stays stopped for the life of a
// process. The test fails with the child's report.
inline void DansUnEnfant(const std::function<void(TRapportEnfant&)>& AEssai) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TRapportEnfant rapport;
        AEssai(rapport);
        std::fputs(rapport.Fautes.c_str(), stderr);
        std::fflush(stderr);
        _exit(rapport.Fautes.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace orv::test
