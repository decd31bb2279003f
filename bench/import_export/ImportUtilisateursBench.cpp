// The users import of a text file of 100 000 users against a plain CSV parse of the same bytes
// (bench/import_export/AncreCsv.h). The users base holds the first half of them already; its
// services answer in-process at once (and record each call), so what is measured is the import's
// own work: reading the lines, finding each user, comparing and counting, making the calls (the
// services only count them, and add the users created).
// - "ratio_libcsv" of BM_SimulationImportUtilisateurs: the simulation of every line (no call).
//   Target: 10 or less.
// - "ratio_libcsv" of BM_ImportUtilisateurs: the import (50 000 users created, 50 000 changed).
//   Target: 15 or less.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/foundation/Ancre.h"
#include "bench/import_export/AncreCsv.h"
#include "import_export/sources/ImportExportTxt.h"
#include "import_export/utilisateurs/tests/EssaisImportUtilisateurs.h"
#include "platform/rtl/Stream.h"

namespace orv {
namespace {

constexpr int32_t kUtilisateurs = 100'000;

std::string FichierUtilisateurs() {
  std::string texte = "Login;Nom;Prenom;CAS;Mail;Portable\n";
  for (int32_t i = 0; i < kUtilisateurs; ++i) {
    const std::string n = std::to_string(i);
    texte += "login" + n + ";NOM" + n + ";Prénom" + n + ";cas-" + n + ";prenom.nom" + n + "@exemple.fr;06" +
             std::to_string(10000000 + i) + "\n";
  }
  return texte;
}

// A base of the first half of the file's users, each with its CAS identifier.
std::unique_ptr<essai::TBaseImportUTIEssai> BaseUtilisateursBanc() {
  auto essai = std::make_unique<essai::TBaseImportUTIEssai>();
  for (int32_t i = 0; i < kUtilisateurs / 2; ++i) {
    const String n = IntToStr(i);
    essai->Identifiant(essai->Utilisateur(u"NOM" + n, u"login" + n), SI_Cas, u"cas-" + n);
  }
  return essai;
}

double ImporterUtilisateursBanc(essai::TBaseImportUTIEssai& AEssai, TStream& AFlux, bool ASimulation) {
  AEssai.Services->SeulementCompter = true;
  auto import = AEssai.Import();
  return bench::ChronometrerCpu([&] {
    TSourceImportTxt source(AFlux, u';', 1, nullptr, nullptr);
    std::unique_ptr<TCorrespondanceImport> corresp;
    source.InitialiserCorrespondance(corresp);
    const char16_t* champs[] = {u"Login", u"Nom", u"Prenom", u"CAS", u"Mail", u"NumeroPort"};
    for (int32_t i = 0; i < 6; ++i) corresp->Associer(source.GetChampSource(i), import->ChercherChamp(champs[i]));
    import->FEnSimulation = ASimulation;
    int32_t signalements = 0;
    benchmark::DoNotOptimize(
        import->Importer(source, *corresp,
                         [&](TypeCodeValidationImportExport, TObject*, const EExceptionImportExport*, int32_t,
                             const std::vector<String>&) { ++signalements; }));
    benchmark::DoNotOptimize(import->GetTexteRapport());
    benchmark::DoNotOptimize(signalements);
  });
}

void BM_SimulationImportUtilisateurs(benchmark::State& AState) {
  const std::string octets = FichierUtilisateurs();
  TMemoryStream flux;
  flux.WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  auto essai = BaseUtilisateursBanc();
  bench::MesurerContreAncres(AState, [&] { return ImporterUtilisateursBanc(*essai, flux, true); },
                             {{"libcsv", [&] { return bench::ParseLibcsv(octets); }}});
  if (essai->Services->NombreAppels != 0) AState.SkipWithError("une simulation a appelé un service");
}
BENCHMARK(BM_SimulationImportUtilisateurs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ImportUtilisateurs(benchmark::State& AState) {
  const std::string octets = FichierUtilisateurs();
  TMemoryStream flux;
  flux.WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  size_t appels = 0;
  bench::MesurerContreAncres(AState,
                             [&] {
                               auto essai = BaseUtilisateursBanc();
                               const double temps = ImporterUtilisateursBanc(*essai, flux, false);
                               appels = essai->Services->NombreAppels;
                               return temps;
                             },
                             {{"libcsv", [&] { return bench::ParseLibcsv(octets); }}});
  AState.counters["appels"] = static_cast<double>(appels);
}
BENCHMARK(BM_ImportUtilisateurs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace orv
