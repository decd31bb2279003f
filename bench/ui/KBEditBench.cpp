// Typing 2 000 characters one by one into the skinned edit as the screens
// show it (a pictogram in its icon zone, a placeholder, the focus frame),
// each key going the keyboard's whole road (the control's key virtuals with
// their refusal checks, then the platform's editing) and each one painted,
// against the toolkit's line edit typed and painted the same way in a window
// of its own. Target: at most 1.5 times the anchor.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "bench/ui/SaisieBanc.h"
#include "foundation/properties/PiktFontCodes.h"
#include "platform/vcl/Forms.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

// A smoke run types a hundredth of them.
int CaracteresKBEdit() { return bench::TailleBanc(2000); }

void BM_SaisieKBEdit(benchmark::State& AState) {
  TForm forme(nullptr);
  forme.SetBounds(20, 20, 220, 40);
  auto& edit = *new TKBEdit(&forme);
  edit.SetParent(&forme);
  edit.SetBounds(10, 10, 200, 20);
  edit.DefinirIcone(String(1, static_cast<char16_t>(C_icon_search)), clNone);
  edit.SetTexteAide(u"Rechercher");
  edit.CadreEpaisFocus = true;
  forme.Show();

  QWidget fenetre;
  fenetre.setGeometry(260, 20, 220, 40);
  auto* ligne = new QLineEdit(&fenetre);
  ligne->setGeometry(10, 10, 200, 20);
  ligne->setPlaceholderText(QStringLiteral("Rechercher"));
  fenetre.show();
  QApplication::processEvents();

  const int caracteres = CaracteresKBEdit();
  const auto taper = [caracteres](auto&& AFocaliser) {
    return bench::Chronometrer([&] {
      AFocaliser();
      for (int i = 0; i < caracteres; ++i) bench::TaperBanc(QChar(u'a' + i % 26));
    });
  };
  auto notre = [&] {
    return taper([&] {
      forme.Show();
      edit.SetText(u"");
      edit.SetFocus();
      QApplication::processEvents();
    });
  };
  auto ancre = [&] {
    return taper([&] {
      fenetre.activateWindow();
      ligne->clear();
      ligne->setFocus();
      QApplication::processEvents();
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"QLineEdit", ancre}});
  // Both sides took every character.
  if (edit.Text().size() != size_t(caracteres) || ligne->text().size() != caracteres)
    AState.SkipWithError("un des deux côtés n'a pas pris tous les caractères");
}
BENCHMARK(BM_SaisieKBEdit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace orv
