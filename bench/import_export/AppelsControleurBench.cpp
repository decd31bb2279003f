// The remote calls of the users import against the fake network controller, a process of its
// own over the keyed local channel: 1 000 known users whose first name and civility change, two
// calls a line, each waiting for its answer. "appels_par_s" gives the calls per second;
// "ratio_aller_retour" compares the run with as many bare round trips of a small message over a
// local socket pair answered by a thread (the floor any one-call-per-value exchange stands on).
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <string>
#include <thread>

#include "bench/foundation/Ancre.h"
#include "import_export/sources/ImportExportTxt.h"
#include "import_export/utilisateurs/tests/ControleurUtilisateursEssai.h"
#include "platform/rtl/Stream.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

constexpr int32_t kLignes = 1'000;

// ANombre round trips of 64 bytes between this thread and an echoing one.
double AllersRetours(int32_t ANombre) {
  int paire[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, paire) != 0) return 0;
  std::thread echo([&] {
    std::array<char, 64> tampon{};
    for (int32_t i = 0; i < ANombre; ++i) {
      const ssize_t lus = read(paire[1], tampon.data(), tampon.size());
      if (lus <= 0 || write(paire[1], tampon.data(), static_cast<size_t>(lus)) != lus) break;
    }
  });
  const double temps = bench::Chronometrer([&] {
    std::array<char, 64> tampon{};
    for (int32_t i = 0; i < ANombre; ++i) {
      if (write(paire[0], tampon.data(), tampon.size()) != static_cast<ssize_t>(tampon.size()) ||
          read(paire[0], tampon.data(), tampon.size()) <= 0)
        break;
    }
  });
  echo.join();
  close(paire[0]);
  close(paire[1]);
  return temps;
}

void BM_AppelsControleurUtilisateurs(benchmark::State& AState) {
  test::DossierTemporaire dossier;
  essai::TControleurUtilisateursEssai controleur(dossier.Chemin(), {}, true);
  if (!controleur.Pret()) {
    AState.SkipWithError("le faux contrôleur n'a pas démarré");
    return;
  }
  essai::TBaseImportUTIEssai& essai = controleur.Base;
  essai.Connecter(essai.Utilisateur(u"ADMIN", u"admin"));
  for (int32_t i = 0; i < kLignes; ++i) {
    const String n = IntToStr(i);
    essai.Identifiant(essai.Utilisateur(u"NOM" + n, u"login" + n), SI_Cas, u"cas-" + n);
  }
  auto import = essai.Import();
  // Each run alternates the values, so that every line changes both again.
  int32_t passage = 0;
  double tempsTotal = 0;
  bool echec = false;
  bench::MesurerContreAncres(AState,
                             [&] {
                               std::string texte = "CAS;Prenom;Civ\n";
                               const std::string prenom = passage % 2 ? "Jean" : "Paul";
                               const std::string civilite = passage % 2 ? "M." : "Mme";
                               ++passage;
                               for (int32_t i = 0; i < kLignes; ++i)
                                 texte += "cas-" + std::to_string(i) + ";" + prenom + ";" + civilite + "\n";
                               TMemoryStream flux;
                               flux.WriteBuffer(texte.data(), static_cast<int64_t>(texte.size()));
                               TSourceImportTxt source(flux, u';', 1, nullptr, nullptr);
                               std::unique_ptr<TCorrespondanceImport> corresp;
                               source.InitialiserCorrespondance(corresp);
                               const char16_t* champs[] = {u"CAS", u"Prenom", u"Civ"};
                               for (int32_t i = 0; i < 3; ++i)
                                 corresp->Associer(source.GetChampSource(i), import->ChercherChamp(champs[i]));
                               import->FEnSimulation = false;
                               const double temps = bench::Chronometrer([&] {
                                 import->Importer(
                                     source, *corresp,
                                     [](TypeCodeValidationImportExport, TObject*, const EExceptionImportExport*,
                                        int32_t, const std::vector<String>&){});
                               });
                               echec = echec || import->FNbValeursEnEchec != 0;
                               tempsTotal += temps;
                               return temps;
                             },
                             {{"aller_retour", [&] { return AllersRetours(2 * kLignes); }}});
  if (echec) AState.SkipWithError("un appel a échoué");
  // Each line changes two values: two calls.
  AState.counters["appels_par_s"] =
      tempsTotal > 0 ? 2.0 * kLignes * static_cast<double>(AState.iterations()) / tempsTotal : 0;
}
BENCHMARK(BM_AppelsControleurUtilisateurs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace orv
