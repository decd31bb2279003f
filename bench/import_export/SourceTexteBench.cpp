// Reading a separated text file for an import, against a plain CSV parse of the same bytes: the
// bytes decoded by ICU (as the source decodes the whole file) then split by libcsv, each field
// copied out. Our side opens a text source over the bytes in memory and reads every line into a
// capture correspondence of ten text fields, as the simulation does.
// - 50 MB: 200 000 lines of 10 columns, some quoted fields holding the separator; and the same
//   at 100 000 lines, for the linearity (the time per line should not grow).
//   "ratio_libcsv": ours over the anchor's processor time. Target: 2.5 or less.
// - The full simulation of 100 000 lines (the real fields in raising mode, the rows made) against
//   the parse alone: "ratio_lecture". Target: 10 or less.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/foundation/Ancre.h"
#include "bench/import_export/AncreCsv.h"
#include "import_export/moteur/ImportExportChampsStd.h"
#include "import_export/simulation/ImportExportSimulation.h"
#include "import_export/sources/ImportExportTxt.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Stream.h"

namespace orv {
namespace {

std::string Fichier(int32_t ALignes) {
  std::string texte;
  texte.reserve(static_cast<size_t>(ALignes) * 256);
  texte += "Nom;Prenom;Ville;Adresse;Mail;Telephone;Classe;Groupes;Naissance;Remarque\n";
  for (int32_t i = 0; i < ALignes; ++i) {
    texte += "Dupont" + std::to_string(i) + ";Jean-Michel;Saint-Etienne-du-Rouvray;\"12; rue des Lilas, batiment B\";";
    texte += "jean.michel.dupont" + std::to_string(i) + "@exemple-etablissement.fr;0612345678;Terminale S2;";
    texte +=
        "\"latin; grec; chorale\";12/05/2008;\"Remarque; assez longue pour ressembler a une vraie note de "
        "suivi\"\n";
  }
  return texte;
}

double LireSource(const std::string& AOctets) {
  TMemoryStream flux;
  flux.WriteBuffer(AOctets.data(), static_cast<int64_t>(AOctets.size()));
  return bench::ChronometrerCpu([&] {
    TSourceImportTxt source(flux, u';', 1, nullptr, nullptr);
    std::unique_ptr<TCorrespondanceImport> corresp;
    source.InitialiserCorrespondance(corresp);
    std::vector<std::unique_ptr<TChampImportString>> champs;
    for (int32_t i = 0; i < corresp->GetNombre(); ++i) {
      champs.push_back(std::make_unique<TChampImportString>(source.GetChampSource(i), false));
      corresp->Associer(source.GetChampSource(i), champs.back().get());
    }
    source.Ouvrir();
    int32_t lignes = 0;
    while (source.LigneSuivante()) {
      for (auto& champ : champs) champ->InitialiserValeur();
      source.LireLigne(*corresp);
      ++lignes;
    }
    benchmark::DoNotOptimize(lignes);
  });
}

void BM_SourceTexte(benchmark::State& AState) {
  const std::string octets = Fichier(static_cast<int32_t>(AState.range(0)));
  bench::MesurerContreAncres(AState, [&] { return LireSource(octets); },
                             {{"libcsv", [&] { return bench::ParseLibcsv(octets); }}});
  AState.counters["us_par_ligne"] =
      benchmark::Counter(static_cast<double>(AState.range(0)),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  AState.counters["Mo"] = static_cast<double>(octets.size()) / 1e6;
}
BENCHMARK(BM_SourceTexte)->Arg(100'000)->Arg(200'000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

class TTableBanc : public TImport {
  ORV_CLASSE(TTableBanc, TImport)
public:
  TTableBanc() : TImport(nullptr, {}, {}) {}
  void DeclarerChamps() override {
    for (const char16_t* nom : {u"Nom", u"Prenom", u"Ville", u"Adresse", u"Mail"})
      AjouterChamp(std::make_unique<TChampImportString>(nom, String(nom) == u"Nom", 100));
    AjouterChamp(std::make_unique<TChampImportListe>(u"Groupes", false, 30));
  }
  void Debuter(TCorrespondanceImport&, const TypeHandlerImportExport&) override {}
  void Terminer(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}
};

void BM_SimulationComplete(benchmark::State& AState) {
  const std::string octets = Fichier(100'000);
  TMemoryStream flux;
  flux.WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  const auto simuler = [&] {
    TViewImportSimulation vue(tsiTexteAvecSeparateur);
    vue.SetFichier(&flux, u"banc.csv");
    vue.GetViewSourceTxt()->FNombreLignesASimuler = -1;
    auto table = CreerTable<TTableBanc>();
    return bench::ChronometrerCpu([&] {
      std::unique_ptr<TSourceImport> source = vue.InitSourceImport(true);
      std::unique_ptr<TCorrespondanceImport> corresp;
      source->InitialiserCorrespondance(corresp);
      for (int32_t i = 0; i < table->GetNombreChamps(); ++i) corresp->Associer(IntToStr(i + 1), table->GetChamp(i));
      corresp->Associer(u"8", table->ChercherChamp(u"Groupes"));
      vue.InitSimulation(corresp.get());
      table->ValiderCorrespondance(*corresp, vue.HandlerErreurImportCorrespondance());
      auto simulation = CreerTable<TImportSimulation>(*table, *corresp, TypeContexteImportExport{});
      simulation->Simuler(*source, vue, vue.HandlerErreurImportSimulation());
      benchmark::DoNotOptimize(vue.GetNbLignes());
    });
  };
  bench::MesurerContreAncres(AState, simuler, {{"lecture", [&] { return LireSource(octets); }}});
}
BENCHMARK(BM_SimulationComplete)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace orv
