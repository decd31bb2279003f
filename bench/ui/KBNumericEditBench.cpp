// Typing 500 digits and decimal commas into the bounded decimal edit of the
// screens (the text brought back to a number after every key, its value kept
// within the bounds), each number typed over the previous one, each key
// going the keyboard's whole road and painted, against the toolkit's line
// edit with a decimal validator of the same bounds and digits, typed and
// painted the same way in a window of its own. Target: at most 3 times the
// anchor.
#include <QApplication>
#include <QDoubleValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QWidget>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "platform/vcl/Forms.h"
#include "ui/inputs/KBNumericEdit.h"

namespace orv {
namespace {

// A smoke run types a hundredth of them.
int CaracteresNumeriques() { return bench::TailleBanc(500); }

// The number typed again and again, over the whole text each time.
constexpr char16_t kNombreTape[] = u"1234,56";
constexpr int kLongueurNombre = 7;

void TaperNumerique(QChar ACaractere) {
  QWidget* cible = QApplication::focusWidget();
  if (!cible) return;
  const int touche = ACaractere == u',' ? Qt::Key_Comma : ACaractere.unicode();
  QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier, QString(ACaractere));
  QApplication::sendEvent(cible, &appui);
  QKeyEvent relache(QEvent::KeyRelease, touche, Qt::NoModifier, QString(ACaractere));
  QApplication::sendEvent(cible, &relache);
  QApplication::processEvents();
}

void BM_SaisieNumericEdit(benchmark::State& AState) {
  TForm forme(nullptr);
  forme.SetBounds(20, 20, 220, 40);
  auto& edit = *new TKBNumericEdit(&forme);
  edit.SetParent(&forme);
  edit.SetBounds(10, 10, 200, 20);
  edit.SetValueType(vtFloat);
  edit.SetMinValue(0);
  edit.SetMaxValue(100000);
  edit.SetDecimal(2);
  forme.Show();

  QWidget fenetre;
  fenetre.setGeometry(260, 20, 220, 40);
  auto* ligne = new QLineEdit(&fenetre);
  ligne->setGeometry(10, 10, 200, 20);
  auto* validateur = new QDoubleValidator(0, 100000, 2, ligne);
  validateur->setNotation(QDoubleValidator::StandardNotation);
  validateur->setLocale(QLocale(QLocale::French, QLocale::France));
  ligne->setValidator(validateur);
  fenetre.show();
  QApplication::processEvents();

  const int caracteres = CaracteresNumeriques();
  const auto taper = [caracteres](auto&& AFocaliser, auto&& AToutSelectionner) {
    return bench::Chronometrer([&] {
      AFocaliser();
      for (int i = 0; i < caracteres; ++i) {
        if (i % kLongueurNombre == 0) AToutSelectionner();
        TaperNumerique(QChar(kNombreTape[i % kLongueurNombre]));
      }
    });
  };
  auto notre = [&] {
    return taper(
        [&] {
          forme.Show();
          edit.SetText(u"");
          edit.SetFocus();
          QApplication::processEvents();
        },
        [&] { edit.SelectAll(); });
  };
  auto ancre = [&] {
    return taper(
        [&] {
          fenetre.activateWindow();
          ligne->clear();
          ligne->setFocus();
          QApplication::processEvents();
        },
        [&] { ligne->selectAll(); });
  };
  bench::MesurerContreAncres(AState, notre, {{"QLineEdit_QDoubleValidator", ancre}});
  // Both sides end on the same number: every key was taken alike (a comma
  // typed last stands alone on one side, before a 0 on the other).
  const auto sansVirguleFinale = [](QString ATexte) {
    if (ATexte.endsWith(u',')) ATexte.chop(1);
    return ATexte;
  };
  const QLocale francais(QLocale::French, QLocale::France);
  const int dernier = (caracteres - 1) % kLongueurNombre + 1;
  const double attendu = francais.toDouble(sansVirguleFinale(QString::fromUtf16(kNombreTape, dernier)));
  if (edit.Value() != attendu || francais.toDouble(sansVirguleFinale(ligne->text())) != attendu)
    AState.SkipWithError("les deux côtés n'ont pas pris les mêmes touches");
}
BENCHMARK(BM_SaisieNumericEdit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace orv
