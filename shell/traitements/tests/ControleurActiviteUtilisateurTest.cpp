/*
 * Checks the inactivity monitor: where its delay comes from, which input restarts its countdown
 * and what stops it. The fixture keeps a parameter file in a temporary folder and builds monitors
 * over it that count their ends of countdown. Two clocks are at work, the date the monitor reads
 * to announce its end and the loop's manual clock that drives its timer, and Attendre moves them
 * together. Since only one monitor may exist at a time, a test releases its own before it builds
 * another.
 */
#include "shell/traitements/ControleurActiviteUtilisateur.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/win/CleRegistre.h"
#include "shell/traitements/tests/EssaiTraitements.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

// The local date and time the monitor reads, moved by the tests.
TDateTime gDateControleurEssai = 46000.5;
TDateTime DateControleurEssai() { return gDateControleurEssai; }

// A TDateTime counts days: 300 of these make about 0.00347.
constexpr double kUneSecondeControleur = 1.0 / 86400.0;

// Counts its ends of countdown.
class TControleurEssai : public TControleurActiviteUtilisateur {
public:
  using TControleurActiviteUtilisateur::TControleurActiviteUtilisateur;
  int Inactivites = 0;

protected:
  void SurInactivite() override { ++Inactivites; }
};

class ControleurActiviteUtilisateur : public test::TBoucleTraitementsEssai {
protected:
  ControleurActiviteUtilisateur() {
    // The date is a global that every test of this fixture moves, so each starts by setting it
    // back: the expected ends count from 46000.5.
    gDateControleurEssai = 46000.5;
    TCleRegistre cle;
    EXPECT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", KEY_WRITE), 0);
    EXPECT_EQ(cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(FDossier.Sous("verrous"))), 0);
  }

  Ref<IPersistanceParametresApplicatif> Persistance() {
    return Ref<IPersistanceParametresApplicatif>(
        TPersistanceParametresApplicatif::Create(FDossier.Sous("console.xcfg"), nullptr, u"2026.0.1"));
  }
  // The parameter file with the monitor's section holding ADelai, or without the section.
  void EcrireFichierParametres(std::optional<std::string> ADelai) {
    // No value leaves the whole section out, whereas an empty string writes the section with an
    // empty Delai; the table of delays uses both.
    std::string section;
    if (ADelai)
      section =
          "<ControleurActiviteUtilisateur VERSION=\"1\"><Delai>" + *ADelai + "</Delai></ControleurActiviteUtilisateur>";
    test::EcrireFichier(FDossier / "console.xcfg",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.0.1\">" + section + "</ROOT>");
  }
  // Without a persistence given, the same file is opened anew, so the monitor reads what an
  // earlier one saved there.
  Ref<TControleurEssai> Controleur(int32_t ADelai, Ref<IPersistanceParametresApplicatif> APersistance = nullptr) {
    return Creer<TControleurEssai>(true, APersistance ? APersistance : Persistance(), ADelai, &DateControleurEssai);
  }
  // Moves both clocks on by AMs.
  void Attendre(uint64_t AMs) {
    // The date moves before the timers run, so that whatever a due timer calls already reads the
    // new time.
    gDateControleurEssai += static_cast<double>(AMs) / 86400000.0;
    Avancer(AMs);
  }

  test::DossierTemporaire FDossier;
};

TEST_F(ControleurActiviteUtilisateur, TheDelayComesFromTheFileWhenItHoldsAWholeNumberElseFromTheCallerElse180) {
  struct Cas {
    std::optional<std::string> Enregistre;
    int32_t Argument;
    int32_t Attendu;
  };
  for (const Cas& c : {Cas{std::nullopt, 0, 180}, Cas{std::nullopt, 300, 300}, Cas{"600", 300, 600},
                       Cas{"abc", 300, 300}, Cas{"", 0, 180}, Cas{"600", 0, 600}}) {
    EcrireFichierParametres(c.Enregistre);
    // Released at the end of each turn; a monitor still alive would make the next construction
    // throw.
    const Ref<TControleurEssai> controleur = Controleur(c.Argument);
    EXPECT_EQ(controleur->GetDelai(), c.Attendu) << c.Enregistre.value_or("(none)") << " / " << c.Argument;
    EXPECT_FALSE(controleur->EstActif());
  }
}

TEST_F(ControleurActiviteUtilisateur, ASavedDelayWaitsForTheNextActivationWhileACountdownRuns) {
  const Ref<IPersistanceParametresApplicatif> persistance = Persistance();
  Ref<TControleurEssai> controleur = Controleur(300, persistance);
  controleur->Activer(nullptr);
  EXPECT_TRUE(controleur->EstActif());
  EXPECT_DOUBLE_EQ(controleur->GetFinDelai(), 46000.5 + 300 * kUneSecondeControleur);

  controleur->SetDelai(600);
  EXPECT_EQ(controleur->GetDelai(), 600);
  // One millisecond short of the 300 s this countdown began with: the 600 saved meanwhile has not
  // moved its end.
  Attendre(299'999);
  EXPECT_EQ(controleur->Inactivites, 0);
  Attendre(1);
  EXPECT_EQ(controleur->Inactivites, 1);
  EXPECT_FALSE(controleur->EstActif());

  // The next activation counts the new delay.
  controleur->Activer(nullptr);
  // 300 s have gone by and 600 begin, so the end is 900 s from the origin. The tolerance of 1e-9
  // day, about 0.09 ms, absorbs the rounding of the dates added up by Attendre.
  EXPECT_NEAR(controleur->GetFinDelai(), 46000.5 + 900 * kUneSecondeControleur, 1e-9);
  Attendre(599'999);
  EXPECT_EQ(controleur->Inactivites, 1);
  Attendre(1);
  EXPECT_EQ(controleur->Inactivites, 2);

  // The file holds the section, version 1, with the delay; a new monitor reads it.
  const String fichier = FDossier.Sous("console.xcfg");
  controleur = nullptr;
  EXPECT_EQ(Controleur(0)->GetDelai(), 600);
  // Only the look inside the file needs the tool; the checks before this line have already run
  // when the test is marked as skipped.
  if (!test::CommandeDisponible("xmllint")) GTEST_SKIP() << "xmllint is not installed";
  const auto xpath = [&](const char* AExpression) {
    std::string sortie;
    EXPECT_EQ(test::Executer({"xmllint", "--xpath", AExpression, UTF8Encode(fichier)}, &sortie), 0) << AExpression;
    // Drops the trailing newlines. When there is nothing else, find_last_not_of gives npos, and
    // npos + 1 wraps to 0: an empty string.
    return sortie.substr(0, sortie.find_last_not_of('\n') + 1);
  };
  EXPECT_EQ(xpath("string(/ROOT/ControleurActiviteUtilisateur/@VERSION)"), "1");
  EXPECT_EQ(xpath("count(/ROOT/ControleurActiviteUtilisateur/*)"), "1");
  EXPECT_EQ(xpath("string(/ROOT/ControleurActiviteUtilisateur/Delai)"), "600");
}

TEST_F(ControleurActiviteUtilisateur, KeysButtonsWheelAndNewPointerPositionsOfTheActiveApplicationRestartTheCountdown) {
  const Ref<TControleurEssai> controleur = Controleur(300);
  // Idle, nothing counts.
  SignalerSaisie({gsToucheEnfoncee, {}, true});
  EXPECT_FALSE(controleur->EstActif());
  controleur->Activer(nullptr);

  struct Cas {
    TEvenementSaisie Evenement;
    bool Relance;
    const char* Quoi;
  };
  // The order of the rows matters, since a move counts only if its point is new. The inactive move
  // to (30, 40) must not be remembered, or the same point from the active application, one row
  // later, would no longer restart anything. The last row keeps X at 30 and changes only Y, from
  // 40 to 21.
  const Cas cas[] = {
      {{gsToucheEnfoncee, {}, true}, true, "key down"},
      {{gsToucheRelachee, {}, false}, true, "key up, application inactive"},
      {{gsBoutonSouris, {0, 0}, true}, true, "button"},
      {{gsMolette, {0, 0}, false}, true, "wheel, application inactive"},
      {{gsMouvementSouris, {10, 20}, true}, true, "move"},
      {{gsMouvementSouris, {10, 20}, true}, false, "move to the same point"},
      {{gsMouvementSouris, {30, 40}, false}, false, "move, application inactive"},
      {{gsMouvementSouris, {30, 40}, true}, true, "move there, application active"},
      {{gsMouvementSouris, {30, 21}, true}, true, "move along one axis"},
  };
  for (const Cas& c : cas) {
    // The previous row may have left a countdown running; this gives every row a full 300 s to
    // start from.
    controleur->SignalerActivite();
    Attendre(150'000);
    SignalerSaisie(c.Evenement);
    // 150 s into the countdown, the end is 150 s away if nothing restarted it and 300 s away if
    // the event did; the bound of 200 s tells the two apart.
    EXPECT_EQ(controleur->GetFinDelai() > gDateControleurEssai + 200 * kUneSecondeControleur, c.Relance) << c.Quoi;
    // The timer itself: 350 s after the last start, the countdown of 300 s ended unless restarted.
    Attendre(200'000);
    EXPECT_EQ(controleur->Inactivites, c.Relance ? 0 : 1) << c.Quoi;
    controleur->Inactivites = 0;
    controleur->Activer(nullptr);
  }

  // After the end of a countdown nothing counts until the next activation.
  Attendre(300'000);
  EXPECT_EQ(controleur->Inactivites, 1);
  // Kept to show that input after the end leaves even the announced moment alone, not just the
  // counter.
  const TDateTime fin = controleur->GetFinDelai();
  SignalerSaisie({gsToucheEnfoncee, {}, true});
  SignalerSaisie({gsMouvementSouris, {1, 2}, true});
  EXPECT_FALSE(controleur->EstActif());
  EXPECT_EQ(controleur->GetFinDelai(), fin);
  Attendre(600'000);
  EXPECT_EQ(controleur->Inactivites, 1);
  controleur->Activer(nullptr);
  EXPECT_TRUE(controleur->EstActif());
}

TEST_F(ControleurActiviteUtilisateur, DeactivationOrNoDelayStopsTheCountdownAndOneMonitorExistsAtATime) {
  Ref<TControleurEssai> controleur = Controleur(300);
  EXPECT_THROW(Controleur(300), EInvalidOperation);
  controleur->Activer(nullptr);
  controleur->Desactiver();
  EXPECT_FALSE(controleur->EstActif());
  controleur->Activer(nullptr);
  controleur->SetDelai(0);
  controleur->Activer(nullptr);
  EXPECT_FALSE(controleur->EstActif());
  // Twice the original delay of 300 s, so that a timer left armed by either way of stopping would
  // have shown itself.
  Attendre(600'000);
  EXPECT_EQ(controleur->Inactivites, 0);
  controleur = nullptr;
  EXPECT_NO_THROW(Controleur(300));
}

}  // namespace
}  // namespace orv
