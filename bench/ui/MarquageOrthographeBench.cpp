// The memo field's check and marking pass over a 50 000-word French text with about 1 000 errors
// (one word in fifty misspelt, the repeated words besides): the engine's check of the whole text
// and the underlining of every error, against Hunspell's own spell call over the same words already
// cut and encoded plus the same marks set directly on the field. Target: at most 1.5 times the
// anchor; the marking alone within 20 ms and the whole pass within 100 ms ("marquage_ms" and the
// iteration time).
#include <unistd.h>
#include <hunspell.hxx>

#include <QApplication>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "bench/ui/TexteOrthographeBanc.h"
#include "platform/rtl/LimitesMots.h"
#include "platform/vcl/Forms.h"
#include "ui/spelling/KBMSKerbelSpellChecker.h"
#include "ui/spelling/KBSpellRichEdit.h"

namespace orv {
namespace {

void BM_MarquageOrthographeMemo(benchmark::State& AState) {
  const String texte = bench::TexteOrthographeBanc(bench::TailleBanc(50000), 50);
  const std::filesystem::path dossier =
      std::filesystem::temp_directory_path() / ("orv-banc-marquage-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dossier / "fr-FR");
  const Ref<TMSKerbelSpellChecker> moteur = Creer<TMSKerbelSpellChecker>(UTF8ToString(dossier.string()));
  std::filesystem::remove_all(dossier);
  moteur->SetLanguage(u"fr-FR");
  if (!moteur->IsLoaded()) return AState.SkipWithError("pas de dictionnaire fr_FR (hunspell-fr)");
  TSpellKerbel::Init(moteur);
  Hunspell hunspell("/usr/share/hunspell/fr_FR.aff", "/usr/share/hunspell/fr_FR.dic");
  std::vector<std::string> mots;
  for (const TMotTexte& m : MotsDuTexte(texte))
    mots.push_back(UTF8Encode(StringView(texte).substr(m.Debut, m.Longueur)));

  TForm forme(nullptr);
  forme.SetBounds(20, 20, 420, 300);
  auto& memo = Creer<TKBSpellRichEdit>(forme);
  memo.SetParent(&forme);
  memo.SetBounds(10, 10, 400, 280);
  memo.SetText(texte);
  forme.Show();
  QApplication::processEvents();
  // The marks of the errors the field will find, for the anchor.
  if (!memo.VerifierMaintenant()) return AState.SkipWithError("la passe n'a pas eu lieu");
  const std::vector<TMarqueTexte> marques = memo.Marques();
  double marquage = 0;
  auto notre = [&] {
    memo.EffacerMarques();
    return bench::Chronometrer([&] { memo.VerifierMaintenant(); });
  };
  auto ancre = [&] {
    memo.EffacerMarques();
    size_t fautes = 0;
    const double t = bench::Chronometrer([&] {
      for (const std::string& mot : mots) fautes += !hunspell.spell(mot);
    });
    const double m = bench::Chronometrer([&] { memo.DefinirMarques(marques); });
    marquage += m;
    benchmark::DoNotOptimize(fautes);
    return t + m;
  };
  bench::MesurerContreAncres(AState, notre, {{"Hunspell", ancre}});
  AState.counters["erreurs"] = static_cast<double>(memo.Erreurs().size());
  AState.counters["marquage_ms"] = benchmark::Counter(marquage * 1e3, benchmark::Counter::kAvgIterations);
  if (memo.Marques().size() != marques.size()) AState.SkipWithError("les deux côtés n'ont pas posé les mêmes marques");
  TSpellKerbel::SetNil();
}
BENCHMARK(BM_MarquageOrthographeMemo)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsBanc(5));

}  // namespace
}  // namespace orv
