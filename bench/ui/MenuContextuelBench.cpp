// A list's context menu of 60 pictogram entries, declared once to the
// context menu builder, then built and shown with one paint and closed at
// each run (the build runs before the popup), against the toolkit's menu of
// 60 actions with an icon each, built, shown, painted once and closed alike.
// Target: at most 2 times the anchor.
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QPixmap>
#include <QTimer>

#include <memory>
#include <string>

#include "bench/foundation/Ancre.h"
#include "foundation/properties/PiktFontCodes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MenusEcran.h"
#include "ui/menus/KBPopupMenu.h"
#include "ui/menus/MenuContextuel.h"

namespace orv {
namespace {

using bench::Chronometrer;

constexpr int kEntreesMenuContextuel = 60;

// Closes every menu once one has been painted, and counts the paints.
struct FermetureMenuContextuel : QObject {
  int64_t Peintures = 0;
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    if (AEvenement->type() == QEvent::Paint && qobject_cast<QMenu*>(AObjet)) {
      ++Peintures;
      QTimer::singleShot(0, qApp, [] { FermerMenus(); });
    }
    return false;
  }
};

// The builder making pictogram entries: the way a list's builder gives its
// copies the pictograms of their sources.
class TMenuContextuelPictos : public TMenuContextuel {
public:
  using TMenuContextuel::TMenuContextuel;

protected:
  TMenuItem* CreerItem(TComponent* AOwner) override {
    auto& element = Creer<TDrawMenuItem>(AOwner ? *AOwner : static_cast<TComponent&>(Menu()));
    element.OnAdvancedDrawItem = &TKBPopupMenu::DessinerItemPicto;
    element.OnMeasureItem = &TKBPopupMenu::MesurerItemPicto;
    return &element;
  }
  void CopierItem(TMenuItem& ASource, TMenuItem*& ACible) override {
    TMenuContextuel::CopierItem(ASource, ACible);
    auto* source = dynamic_cast<TDrawMenuItem*>(&ASource);
    auto* cible = dynamic_cast<TDrawMenuItem*>(ACible);
    if (source && cible) cible->Picto = source->Picto;
  }
};

void BM_MenuContextuelPictos(benchmark::State& AState) {
  TKBPopupMenu sources(nullptr);
  TKBPopupMenu menu(nullptr);
  auto constructeur = CreerPossede<TMenuContextuelPictos>(menu);
  for (int i = 0; i < kEntreesMenuContextuel; ++i) {
    TDrawMenuItem& source = sources.AjouterItemPicto(
        u"Commande du menu numéro " + UTF8ToString(std::to_string(i)),
        TypeInfoChar::CreateBasic(C_icon_copier_liste, clNone, efsNormal, rNormal), [](TComponent&) {});
    constructeur->Ajouter(&source, static_cast<uint32_t>(1 + i / 20));
  }
  int64_t dessins = 0;
  menu.OnPopupClosed = [&](TComponent&) {
    for (int i = 0; i < menu.Items().Count(); ++i) dessins += menu.Items().Items(i)->IsLine() ? 0 : 1;
  };
  QImage imageIcone(16, 16, QImage::Format_ARGB32);
  imageIcone.fill(Qt::darkBlue);
  const QPixmap icone = QPixmap::fromImage(imageIcone);

  FermetureMenuContextuel fermeture;
  qApp->installEventFilter(&fermeture);
  auto notre = [&] { return Chronometrer([&] { menu.Popup(10, 10); }); };
  auto toolkit = [&] {
    return Chronometrer([&] {
      QMenu anchor;
      for (int i = 0; i < kEntreesMenuContextuel; ++i) {
        if (i > 0 && i % 20 == 0) anchor.addSeparator();
        anchor.addAction(QIcon(icone), QStringLiteral("Commande du menu numéro %1").arg(i));
      }
      QEventLoop boucle;
      QObject::connect(&anchor, &QMenu::aboutToHide, &boucle, &QEventLoop::quit);
      anchor.popup(QPoint(10, 10));
      boucle.exec();
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"QMenu", toolkit}});
  qApp->removeEventFilter(&fermeture);
  // Every menu of both sides was painted, ours built with all its entries
  // and the search entry the length brings.
  const auto runs = static_cast<int64_t>(AState.iterations());
  if (fermeture.Peintures < 2 * runs || dessins < runs * (kEntreesMenuContextuel + 1))
    AState.SkipWithError("un des deux côtés n'a pas construit ou peint son menu");
}
BENCHMARK(BM_MenuContextuelPictos)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
