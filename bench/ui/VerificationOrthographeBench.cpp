// The spell-checking engine's Check over a French text of 1 000, 10 000 and 50 000 words (about
// 5 % misspelt, a few words repeated): cutting the words, telling the repeated ones, asking the
// dictionary, against a loop of Hunspell's own spell call over the same words already cut and
// encoded. Target: at most 1.5 times the anchor.
#include <unistd.h>
#include <hunspell.hxx>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "bench/ui/TexteOrthographeBanc.h"
#include "platform/rtl/LimitesMots.h"
#include "ui/spelling/KBMSKerbelSpellChecker.h"

namespace orv {
namespace {

using bench::Chronometrer;

using bench::TexteOrthographeBanc;

void BM_VerificationOrthographe(benchmark::State& AState) {
  const int nombre = static_cast<int>(AState.range(0));
  const String texte = TexteOrthographeBanc(nombre);
  // A spelling folder of its own, with French of France.
  const std::filesystem::path dossier =
      std::filesystem::temp_directory_path() / ("orv-banc-orthographe-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dossier / "fr-FR");
  const Ref<TMSKerbelSpellChecker> moteur = Creer<TMSKerbelSpellChecker>(UTF8ToString(dossier.string()));
  std::filesystem::remove_all(dossier);
  moteur->SetLanguage(u"fr-FR");
  if (!moteur->IsLoaded()) return AState.SkipWithError("pas de dictionnaire fr_FR (hunspell-fr)");
  Hunspell hunspell("/usr/share/hunspell/fr_FR.aff", "/usr/share/hunspell/fr_FR.dic");
  // The anchor's words, cut and encoded beforehand.
  std::vector<std::string> mots;
  for (const TMotTexte& m : MotsDuTexte(texte))
    mots.push_back(UTF8Encode(StringView(texte).substr(m.Debut, m.Longueur)));

  TListeErreursOrthographe erreurs;
  size_t fautesAncre = 0;
  auto notre = [&] { return Chronometrer([&] { moteur->Check(texte, erreurs); }); };
  auto ancre = [&] {
    return Chronometrer([&] {
      fautesAncre = 0;
      for (const std::string& mot : mots) fautesAncre += !hunspell.spell(mot);
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"Hunspell", ancre}});
  size_t fautes = 0, repetitions = 0;
  for (const TSpellingErrorRec& e : erreurs) (e.CorrectiveAction == CORRECTIVE_ACTION_DELETE ? repetitions : fautes)++;
  AState.counters["fautes"] = static_cast<double>(fautes);
  AState.counters["repetitions"] = static_cast<double>(repetitions);
  // Both sides found the same misspelt words.
  if (fautes != fautesAncre) AState.SkipWithError("le moteur et Hunspell ne trouvent pas les mêmes fautes");
}
BENCHMARK(BM_VerificationOrthographe)
    ->Arg(bench::TailleBanc(1000))
    ->Arg(bench::TailleBanc(10000))
    ->Arg(bench::TailleBanc(50000))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsBanc(5));

}  // namespace
}  // namespace orv
