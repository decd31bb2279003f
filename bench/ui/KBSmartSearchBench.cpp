// The incremental search box over 1 000, 10 000 and 100 000 generated
// "Nom Prénom" candidates with accents, each measure against the plainest
// code doing the same work:
// - the normalised copies made, against a loop of the same upper-casing and
//   accent removal into a vector (target: at most 1.3 times);
// - a one-word search and a search that finds nothing, against a scan of the
//   already normalised strings for the text (target: at most 2 times);
// - two words typed out of order (the word search over every candidate),
//   against a scan for both words (target: at most 4 times);
// the time of one search over 100 000 candidates ("ms_recherche", at most
// 30 ms on one core) and the normalisations a second search over the same
// candidates made ("normalisations_seconde", 0);
// - the drop-down of 12 highlighted entries painted, against the toolkit's
//   list widget painting the same texts (target: at most 2 times).
#include <QApplication>
#include <QListWidget>

#include <string>
#include <vector>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "foundation/text/Chaine.h"
#include "platform/rtl/Casse.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "ui/inputs/KBSmartSearch.h"

namespace orv {
namespace {

using bench::Chronometrer;

// "Nom Prénom" pairs, accents in both, each one a number of its own so that
// no two candidates are equal.
std::vector<String> CandidatsRecherche(int ANombre) {
  static const char16_t* const kNoms[] = {u"Lefèvre",  u"Dupont",   u"Bérénice", u"Gaël",    u"Noël",
                                          u"Müller",   u"Château",  u"Leroy",    u"Moreau",  u"Girard",
                                          u"Rousseau", u"Bonnefoÿ", u"Perrin",   u"Étienne", u"Faure"};
  static const char16_t* const kPrenoms[] = {
      u"Héloïse", u"Jérôme", u"Zoé",  u"Anaïs",  u"François", u"Léa",   u"Noémie", u"Chloé", u"Raphaël", u"Inès",
      u"Cédric",  u"Maëlle", u"Loïc", u"Hélène", u"Aurélien", u"Célia", u"Benoît", u"Agnès", u"Théo",    u"Clémence"};
  std::vector<String> candidats;
  candidats.reserve(static_cast<size_t>(ANombre));
  for (int i = 0; i < ANombre; ++i)
    candidats.push_back(String(kNoms[i % 15]) + u" " + kPrenoms[(i / 15) % 20] + u" " +
                        UTF8ToString(std::to_string(i)));
  return candidats;
}

// A search box filled with the candidates, its list neither filled nor shown:
// the search alone is measured.
struct BoiteRecherche {
  explicit BoiteRecherche(const std::vector<String>& ACandidats) {
    recherche.RemplirListe = false;
    recherche.AcceptDropDown = false;
    recherche.DebutMiseAJour();
    for (const String& c : ACandidats) recherche.AjouterElement(c, nullptr);
    recherche.FinMiseAJour();
  }
  TKBListBoxForm& Liste() const { return recherche.DropDown(); }
  TKBSmartSearch recherche{nullptr};
};

int TailleRecherche(const benchmark::State& AState) { return bench::TailleBanc(static_cast<int>(AState.range(0))); }

void BM_NormalisationCandidats(benchmark::State& AState) {
  const std::vector<String> candidats = CandidatsRecherche(TailleRecherche(AState));
  BoiteRecherche b(candidats);
  std::vector<String> ancre;
  auto notre = [&] {
    b.recherche.GetElements();  // drops the copies
    return Chronometrer([&] { b.Liste().PreparerNormalises(); });
  };
  auto boucle = [&] {
    ancre.clear();
    return Chronometrer([&] {
      ancre.reserve(candidats.size());
      for (const String& c : candidats) ancre.push_back(SupprimerAccents(MajusculesLocale(c)));
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"boucle", boucle}});
  if (b.Liste().Normalisations() != static_cast<int64_t>(AState.iterations() * candidats.size()) ||
      ancre.size() != candidats.size())
    AState.SkipWithError("les deux côtés n'ont pas tout normalisé");
}
BENCHMARK(BM_NormalisationCandidats)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Our search of ATexte against a scan of the normalised strings for each of
// its words; both sides must agree on how many candidates hold every word.
// Processor time: a search lasts a few milliseconds, and on a shared core the
// wall clock counts the other processes' turns in it.
void MesurerRecherche(benchmark::State& AState, StringView ATexte) {
  const std::vector<String> candidats = CandidatsRecherche(TailleRecherche(AState));
  BoiteRecherche b(candidats);
  std::vector<String> normalises;
  for (const String& c : candidats) normalises.push_back(NormaliserRecherche(c));
  TStringList mots;
  mots.SetDelimiter(u' ');
  mots.SetDelimitedText(NormaliserRecherche(ATexte));
  // The copies made once, before anything is timed.
  b.recherche.SetTextSansRecherche(ATexte);
  b.Liste().Rechercher(ATexte);
  const int64_t normalisations = b.Liste().Normalisations();
  int trouvesNotre = 0;
  std::vector<int> trouvesAncre;
  double derniere = 0;
  auto notre = [&] {
    derniere = bench::ChronometrerCpu([&] { b.Liste().Rechercher(ATexte); });
    trouvesNotre = b.Liste().Resultats().Count();
    return derniere;
  };
  auto balayage = [&] {
    trouvesAncre.clear();
    return bench::ChronometrerCpu([&] {
      for (size_t i = 0; i < normalises.size(); ++i) {
        bool tous = true;
        for (int k = 0; k < mots.Count() && tous; ++k) tous = normalises[i].find(mots.Strings(k)) != String::npos;
        if (tous) trouvesAncre.push_back(static_cast<int>(i));
      }
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"balayage", balayage}});
  AState.counters["trouves"] = trouvesNotre;
  AState.counters["ms_recherche"] = derniere * 1e3;
  AState.counters["normalisations_seconde"] = static_cast<double>(b.Liste().Normalisations() - normalisations);
  if (trouvesNotre != static_cast<int>(trouvesAncre.size()))
    AState.SkipWithError("les deux côtés n'ont pas trouvé les mêmes candidats");
}

void BM_RechercheUnMot(benchmark::State& AState) { MesurerRecherche(AState, u"héloïse"); }
BENCHMARK(BM_RechercheUnMot)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RechercheSansResultat(benchmark::State& AState) { MesurerRecherche(AState, u"xavier"); }
BENCHMARK(BM_RechercheSansResultat)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// "Prénom Nom": the phrase is nowhere, the words are found out of order.
void BM_RechercheDeuxMotsDesordre(benchmark::State& AState) { MesurerRecherche(AState, u"zoe lefevre"); }
BENCHMARK(BM_RechercheDeuxMotsDesordre)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_DessinListeRecherche(benchmark::State& AState) {
  constexpr int kPeintures = 50;
  TForm forme(nullptr);
  forme.SetBounds(20, 20, 260, 60);
  auto& recherche = *new TKBSmartSearch(&forme);
  recherche.SetParent(&forme);
  recherche.SetBounds(10, 10, 220, 20);
  recherche.SetMaxResults(12);
  recherche.DebutMiseAJour();
  for (const String& c : CandidatsRecherche(300)) recherche.AjouterElement(c, nullptr);
  recherche.FinMiseAJour();
  forme.Show();
  recherche.SetTextSansRecherche(u"lefevre");
  recherche.DropDown().Rechercher(u"lefevre");
  QApplication::processEvents();
  TKBListBox& liste = recherche.DropDown().ListBox();

  QListWidget ancre;
  ancre.setFont(PoliceQt(liste.Font()));
  ancre.setGeometry(300, 20, liste.Width(), liste.Height());
  for (int i = 0; i < liste.Items().Count(); ++i) ancre.addItem(QString::fromStdU16String(liste.Items().Strings(i)));
  ancre.setCurrentRow(0);
  ancre.show();
  QApplication::processEvents();

  auto notre = [&] {
    return Chronometrer([&] {
      for (int i = 0; i < kPeintures; ++i) liste.Repaint();
    });
  };
  auto toolkit = [&] {
    return Chronometrer([&] {
      for (int i = 0; i < kPeintures; ++i) ancre.viewport()->repaint();
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"QListWidget", toolkit}});
  if (liste.Items().Count() != 12 || !recherche.ListeVisible() || ancre.count() != 12)
    AState.SkipWithError("la liste n'a pas 12 entrées montrées");
}
BENCHMARK(BM_DessinListeRecherche)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
