// The directory source reading 10 000 entries of 8 attributes from a private slapd
// (tests/peers/ldap) into a capture correspondence (each value turned into text and handed to its
// field), against ldapsearch reading the same entries and attributes with the same filter and
// writing them to /dev/null. Wall time for both: the server's work is in each.
// - "ratio_ldapsearch": target 1.5 or less.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/foundation/Ancre.h"
#include "import_export/moteur/tests/EssaisMoteur.h"
#include "import_export/sources/ImportLDAP.h"
#include "tests/peers/ldap/AnnuaireEssai.h"
#include "tests/support/DossierTemporaire.h"

// POSIX leaves the declaration of environ to the program; it passes this process's environment on
// to ldapsearch.
extern char** environ;

namespace orv {
namespace {

constexpr int kEntrees = 10'000;
// The same list supplies ldapsearch's arguments and the source's columns, which keeps both sides
// asking for the same attributes.
const std::vector<std::string> kAttributs = {"uid",      "cn",     "sn", "givenName", "mail", "telephoneNumber",
                                             "orvActif", "orvDate"};
constexpr const char* kFiltre = "(objectClass=inetOrgPerson)";

// ldapsearch's run to its end, its output to /dev/null.
double Ldapsearch(const test::TAnnuaireEssai& AAnnuaire) {
  std::vector<std::string> arguments = {"ldapsearch",
                                        "-x",
                                        "-LLL",
                                        "-H",
                                        AAnnuaire.Uri(),
                                        "-b",
                                        std::string("ou=personnes,") + test::TAnnuaireEssai::kRacine,
                                        kFiltre};
  // The attributes must be added before argv is filled: growing the vector can move its strings
  // and invalidate pointers to their characters.
  arguments.insert(arguments.end(), kAttributs.begin(), kAttributs.end());
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  // The spawned program finds the end of its arguments by this null pointer.
  argv.push_back(nullptr);
  return bench::Chronometrer([&] {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only descriptor 1 is redirected, so ldapsearch's error messages stay visible.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "ldapsearch", &actions, nullptr, argv.data(), environ) == 0) {
      int etat = 0;
      // Waiting makes the time cover the process from start to exit, and also reaps the child.
      waitpid(pid, &etat, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
  });
}

double LireSourceLdap(const test::TAnnuaireEssai& AAnnuaire, size_t& ALignes) {
  TSourceImportLDAP source(u"", u"", u"LDAP://" + UTF8ToString(AAnnuaire.Uri().substr(7)) + u"/",
                           UTF8ToString(std::string("ou=personnes,") + test::TAnnuaireEssai::kRacine),
                           UTF8ToString(kFiltre));
  // This matches ldapsearch's -x without a bind name, which is also anonymous.
  source.FAnonyme = true;
  TStringList colonnes;
  for (const std::string& attribut : kAttributs) colonnes.Add(UTF8ToString(attribut));
  source.SetChampsSelectionnes(colonnes);
  std::unique_ptr<TCorrespondanceImport> corresp;
  source.InitialiserCorrespondance(corresp);
  // The correspondence gets raw pointers to these fields, so the vector must live until reading
  // ends. Holding them by unique_ptr keeps their addresses stable as the vector grows.
  std::vector<std::unique_ptr<essai::TChampTexte>> champs;
  for (int i = 0; i < colonnes.Count(); ++i) {
    champs.push_back(std::make_unique<essai::TChampTexte>(colonnes.Strings(i), false));
    corresp->Associer(colonnes.Strings(i), champs.back().get());
  }
  // The count is reset because the caller passes the same variable to each run.
  ALignes = 0;
  return bench::Chronometrer([&] {
    // Opening and closing are timed too, as ldapsearch's time includes its own connection.
    source.Ouvrir();
    while (source.LigneSuivante()) {
      source.LireLigne(*corresp);
      ++ALignes;
    }
    source.Fermer();
  });
}

void BM_SourceLdap(benchmark::State& AState) {
  test::DossierTemporaire dossier;
  test::TAnnuaireEssai annuaire(dossier.Chemin(), test::LdifUtilisateursEssai(kEntrees), false);
  if (!annuaire.Pret()) {
    AState.SkipWithError(("slapd: " + annuaire.Erreur()).c_str());
    return;
  }
  size_t lignes = 0;
  bench::MesurerContreAncres(AState, [&] { return LireSourceLdap(annuaire, lignes); },
                             {{"ldapsearch", [&] { return Ldapsearch(annuaire); }}});
  // The variable holds the last run's count, so a source that stopped early there is reported as
  // an error instead of passing for a fast one.
  if (lignes != kEntrees) AState.SkipWithError("la source n'a pas lu toutes les entrées");
}
BENCHMARK(BM_SourceLdap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace orv
