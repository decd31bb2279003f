// The HTML source window opened on a 1 MB HTML text, until it is on the screen with its text pretty-printed and
// its first screen coloured, against the toolkit's plain-text editor given the same text and shown (target: at
// most 5 times the anchor, and under 1 s).
#include <QApplication>
#include <QPlainTextEdit>

#include <string>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "debug/html/FicheSourceHtml.h"
#include "debug/html/MemoSourceHtml.h"
#include "platform/vcl/MetriquesPoliceQt.h"

namespace orv {
namespace {

// Rows of a table with attributes, text and an unknown tag, about ATaille characters.
String TexteHtmlBanc(size_t ATaille) {
  String texte = u"<table border=\"1\">";
  for (int i = 0; texte.size() < ATaille; ++i)
    texte += u"<tr><td class=\"c" + String(1, static_cast<char16_t>(u'0' + i % 10)) +
             u"\">Cours de l'après-midi</td><td><span style=\"color: red\">salle</span><br/><foo>x</foo></td></tr>";
  return texte + u"</table>";
}

void BM_OuvertureSourceHtml(benchmark::State& AState) {
  const String texte = TexteHtmlBanc(bench::TailleBanc<size_t>(1 << 20));
  bench::MesurerContreAncres(AState,
                             [&] {
                               return bench::Chronometrer([&] {
                                 TShowSourceForm fiche(texte, nullptr);
                                 fiche.SetBounds(0, 0, 608, 402);
                                 fiche.Show();
                                 QApplication::processEvents();
                                 benchmark::DoNotOptimize(fiche.Memo().GetTextLen());
                               });
                             },
                             {{"plaintextedit", [&] {
                                 return bench::Chronometrer([&] {
                                   QPlainTextEdit editeur;
                                   editeur.resize(608, 402);
                                   editeur.setPlainText(VersQString(texte));
                                   editeur.show();
                                   QApplication::processEvents();
                                   benchmark::DoNotOptimize(editeur.document()->characterCount());
                                 });
                               }}});
}
BENCHMARK(BM_OuvertureSourceHtml)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsBanc(3));

}  // namespace
}  // namespace orv
