// The rich edit over a 50 000-word text: 1 000 marks set at once (the spell
// check's underlining), against the toolkit editor's extra selections set
// directly with the same ranges, each side painted after (target: at most
// 1.3 times the anchor); then 200 characters typed into that text with its
// 1 000 marks and its links looked for, each key press going the keyboard's
// whole road and painted, against the toolkit editor typed the same way. The
// typing reports its slowest keystroke (target: under 5 ms).
#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "bench/ui/SaisieBanc.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/RichEdit.h"

namespace orv {
namespace {

using bench::Chronometrer;
using bench::TaperBanc;
using bench::TexteEditeurBanc;

// A smoke run takes a hundredth of them.
int MarquesBanc() { return bench::TailleBanc(1000); }
int FrappesBanc() { return bench::TailleBanc(200); }

// The marks: one word in fifty, a wave or, for one in ten, a dotted line.
std::vector<TMarqueTexte> MarquesTexteBanc(const String& ATexte) {
  std::vector<TMarqueTexte> marques;
  int mot = 0;
  size_t debut = 0;
  // Positions count a line break as one: CR LF is one character.
  int position = 0;
  for (size_t i = 0; i <= ATexte.size() && static_cast<int>(marques.size()) < MarquesBanc(); ++i) {
    const bool fin = i == ATexte.size() || ATexte[i] == u' ' || ATexte[i] == u'\r';
    if (fin) {
      const int longueur = static_cast<int>(i - debut);
      if (mot % 50 == 7)
        marques.push_back({position - longueur, longueur, mot % 500 == 7 ? smPointille : smVague, clRed});
      ++mot;
      if (i < ATexte.size() && ATexte[i] == u'\r') ++i;
      debut = i + 1;
    }
    if (i < ATexte.size()) ++position;
  }
  return marques;
}

QList<QTextEdit::ExtraSelection> SelectionsAncre(QPlainTextEdit& AEditeur, const std::vector<TMarqueTexte>& AMarques) {
  QList<QTextEdit::ExtraSelection> selections;
  for (const TMarqueTexte& m : AMarques) {
    QTextEdit::ExtraSelection s;
    s.cursor = QTextCursor(AEditeur.document());
    s.cursor.setPosition(m.Debut);
    s.cursor.setPosition(m.Debut + m.Longueur, QTextCursor::KeepAnchor);
    s.format.setUnderlineStyle(m.Style == smPointille ? QTextCharFormat::DotLine : QTextCharFormat::WaveUnderline);
    s.format.setUnderlineColor(Qt::red);
    selections.push_back(s);
  }
  return selections;
}

struct BancEditeurs {
  explicit BancEditeurs(bool ALiens) : Texte(TexteEditeurBanc()), Marques(MarquesTexteBanc(Texte)) {
    Forme.SetBounds(20, 20, 420, 300);
    Editeur = &Creer<TRichEdit>(Forme);
    Editeur->SetParent(&Forme);
    Editeur->SetBounds(10, 10, 400, 280);
    Editeur->SetScrollBars(ssVertical);
    Editeur->SetEnableURLs(ALiens);
    Editeur->SetText(Texte);
    Forme.Show();

    Fenetre.setGeometry(460, 20, 420, 300);
    Ancre = new QPlainTextEdit(&Fenetre);
    Ancre->setGeometry(10, 10, 400, 280);
    // The same font and layout as the rich edit: the same lines to lay out and paint.
    Ancre->setFont(PoliceQt(Editeur->Font()));
    Ancre->setFrameShape(QFrame::NoFrame);
    Ancre->document()->setDocumentMargin(0);
    Ancre->setPlainText(QString::fromStdU16String(Texte).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Fenetre.show();
    QApplication::processEvents();
  }
  TForm Forme{nullptr};
  TRichEdit* Editeur;
  QWidget Fenetre;
  QPlainTextEdit* Ancre;
  String Texte;
  std::vector<TMarqueTexte> Marques;
};

void BM_MarquesEditeurRiche(benchmark::State& AState) {
  // The marks alone: the anchor shows no links either.
  BancEditeurs banc(false);
  auto notre = [&] {
    banc.Editeur->EffacerMarques();
    QApplication::processEvents();
    return Chronometrer([&] {
      banc.Editeur->DefinirMarques(banc.Marques);
      QApplication::processEvents();
    });
  };
  auto ancre = [&] {
    banc.Ancre->setExtraSelections({});
    QApplication::processEvents();
    return Chronometrer([&] {
      banc.Ancre->setExtraSelections(SelectionsAncre(*banc.Ancre, banc.Marques));
      QApplication::processEvents();
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"QPlainTextEdit", ancre}});
  AState.counters["marques"] = static_cast<double>(banc.Marques.size());
  if (static_cast<int>(banc.Marques.size()) != MarquesBanc())
    AState.SkipWithError("le texte n'a pas donné ses marques");
}
BENCHMARK(BM_MarquesEditeurRiche)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsBanc(10));

void BM_SaisieEditeurRicheMarque(benchmark::State& AState) {
  BancEditeurs banc(true);
  banc.Editeur->DefinirMarques(banc.Marques);
  banc.Ancre->setExtraSelections(SelectionsAncre(*banc.Ancre, banc.Marques));
  double pire = 0, pireNotre = 0, pireAncre = 0;
  // In the middle of the text, where the marks are around.
  const int milieu = banc.Editeur->GetTextLen() / 2;
  const auto taper = [&](auto&& AFocaliser) {
    AFocaliser();
    QApplication::processEvents();
    pire = 0;
    double total = 0;
    for (int i = 0; i < FrappesBanc(); ++i) {
      const QChar c(i % 7 == 6 ? u' ' : char16_t(u'a' + i % 26));
      const double t = Chronometrer([&] { TaperBanc(c); });
      total += t;
      pire = std::max(pire, t);
    }
    return total;
  };
  auto notre = [&] {
    const double t = taper([&] {
      banc.Forme.Show();
      banc.Editeur->SetFocus();
      banc.Editeur->SetSelStart(milieu);
    });
    pireNotre = std::max(pireNotre, pire);
    return t;
  };
  auto ancre = [&] {
    const double t = taper([&] {
      banc.Fenetre.activateWindow();
      banc.Ancre->setFocus();
      QTextCursor c = banc.Ancre->textCursor();
      c.setPosition(milieu);
      banc.Ancre->setTextCursor(c);
    });
    pireAncre = std::max(pireAncre, pire);
    return t;
  };
  const int avant = banc.Editeur->GetTextLen();
  bench::MesurerContreAncres(AState, notre, {{"QPlainTextEdit", ancre}});
  AState.counters["pire_frappe_ms"] = pireNotre * 1e3;
  AState.counters["pire_frappe_ms_QPlainTextEdit"] = pireAncre * 1e3;
  if (banc.Editeur->GetTextLen() != avant + FrappesBanc() * static_cast<int>(AState.iterations()))
    AState.SkipWithError("l'éditeur n'a pas pris tous les caractères");
}
BENCHMARK(BM_SaisieEditeurRicheMarque)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsBanc(3));

}  // namespace
}  // namespace orv
