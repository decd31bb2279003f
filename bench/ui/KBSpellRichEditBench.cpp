// The spell-checking memo field over a 50 000-word text, with its caption band, its status band and
// its counter: 200 characters typed at the end of the text, each key press going the keyboard's whole
// road (the length rules, the counter, the bands and the automatic height) and painted, against the
// toolkit's plain-text editor holding the same text and typed the same way (target: at most 1.5 times
// the anchor).
#include <QApplication>
#include <QPlainTextEdit>
#include <QWidget>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "bench/ui/SaisieBanc.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "ui/spelling/KBSpellRichEdit.h"

namespace orv {
namespace {

struct BancMemo {
  BancMemo() : Texte(bench::TexteEditeurBanc()) {
    Forme.SetBounds(20, 20, 420, 300);
    Memo = &Creer<TKBSpellRichEdit>(Forme);
    Memo->SetParent(&Forme);
    Memo->SetBounds(10, 10, 400, 280);
    Memo->SetShowCaption(true);
    Memo->SetCaption(u"Commentaire");
    Memo->SetTexte(Texte);
    Forme.Show();

    Fenetre.setGeometry(460, 20, 420, 300);
    Ancre = new QPlainTextEdit(&Fenetre);
    Ancre->setGeometry(10, 10, 400, 280);
    Ancre->setFont(PoliceQt(Memo->Font()));
    Ancre->setPlainText(QString::fromStdU16String(Texte).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Fenetre.show();
    QApplication::processEvents();
  }
  TForm Forme{nullptr};
  TKBSpellRichEdit* Memo;
  QWidget Fenetre;
  QPlainTextEdit* Ancre;
  String Texte;
};

double TaperFinMemo(int AFrappes) {
  return bench::Chronometrer([&] {
    for (int i = 0; i < AFrappes; ++i) bench::TaperBanc(QChar(i % 7 == 6 ? u' ' : char16_t(u'a' + i % 26)));
  });
}

void BM_SaisieFinMemoOrthographe(benchmark::State& AState) {
  BancMemo banc;
  const int frappes = bench::TailleBanc(200);
  auto notre = [&] {
    banc.Forme.Show();
    banc.Memo->SetFocus();
    banc.Memo->SetSelStart(banc.Memo->GetTextLen());
    QApplication::processEvents();
    return TaperFinMemo(frappes);
  };
  auto ancre = [&] {
    banc.Fenetre.activateWindow();
    banc.Ancre->setFocus();
    banc.Ancre->moveCursor(QTextCursor::End);
    QApplication::processEvents();
    return TaperFinMemo(frappes);
  };
  const int avant = banc.Memo->GetTextLen();
  bench::MesurerContreAncres(AState, notre, {{"QPlainTextEdit", ancre}});
  if (banc.Memo->GetTextLen() != avant + frappes * static_cast<int>(AState.iterations()))
    AState.SkipWithError("le champ n'a pas pris tous les caractères");
}
BENCHMARK(BM_SaisieFinMemoOrthographe)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsBanc(3));

}  // namespace
}  // namespace orv
