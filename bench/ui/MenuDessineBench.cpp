// A popup menu of 100 owner-drawn items, each with a pictogram of an image
// list and its caption, built, shown with one paint and closed, against the
// toolkit's menu of 100 actions with an icon each, built, shown, painted
// once and closed alike (both through one turn of an event loop while the
// menu is shown). Target: at most 2 times the anchor.
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QPixmap>
#include <QTimer>

#include <memory>
#include <string>

#include "bench/foundation/Ancre.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/MenusEcran.h"

namespace orv {
namespace {

using bench::Chronometrer;

constexpr int kElementsMenu = 100;

// Counts the paints of menus, ours or the toolkit's, and closes every menu
// once one has been painted (the window shows when the platform exposes
// it, which takes a turn of the event loop).
struct FermetureApresPeinture : QObject {
  int64_t Peintures = 0;
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    if (AEvenement->type() == QEvent::Paint && qobject_cast<QMenu*>(AObjet)) {
      ++Peintures;
      QTimer::singleShot(0, qApp, [] { FermerMenus(); });
    }
    return false;
  }
};

void BM_MenuDessine(benchmark::State& AState) {
  TImageList images(nullptr);
  TBitmap pictogramme;
  pictogramme.SetPixelFormat(pf24bit);
  pictogramme.SetSize(16, 16);
  pictogramme.Canvas().Brush().SetColor(clFuchsia);
  pictogramme.Canvas().FillRect(Rect(0, 0, 16, 16));
  pictogramme.Canvas().Brush().SetColor(clNavy);
  pictogramme.Canvas().Ellipse(2, 2, 14, 14);
  images.AddMasked(pictogramme, clFuchsia);
  QImage imageIcone(16, 16, QImage::Format_ARGB32);
  imageIcone.fill(Qt::darkBlue);
  const QPixmap icone = QPixmap::fromImage(imageIcone);

  int64_t dessins = 0;
  FermetureApresPeinture fermeture;
  qApp->installEventFilter(&fermeture);
  auto notre = [&] {
    return Chronometrer([&] {
      TPopupMenu menu(nullptr);
      menu.SetOwnerDraw(true);
      menu.SetImages(&images);
      for (int i = 0; i < kElementsMenu; ++i) {
        auto& element = Creer<TMenuItem>(menu);
        element.SetCaption(u"Commande du menu numéro " + UTF8ToString(std::to_string(i)));
        element.SetImageIndex(0);
        element.OnAdvancedDrawItem = [&dessins, &images](TMenuItem& AElement, TCanvas& ACanvas, const TRect& AR,
                                                         TOwnerDrawState) {
          ++dessins;
          ACanvas.FillRect(AR);
          images.Draw(ACanvas, AR.Left + 2, AR.Top + 2, AElement.ImageIndex());
          ACanvas.TextOut(AR.Left + 24, AR.Top + 2, AElement.Caption());
        };
        menu.Items().Add(element);
      }
      menu.Popup(10, 10);
    });
  };
  auto toolkit = [&] {
    return Chronometrer([&] {
      QMenu menu;
      for (int i = 0; i < kElementsMenu; ++i)
        menu.addAction(QIcon(icone), QStringLiteral("Commande du menu numéro %1").arg(i));
      QEventLoop boucle;
      QObject::connect(&menu, &QMenu::aboutToHide, &boucle, &QEventLoop::quit);
      menu.popup(QPoint(10, 10));
      boucle.exec();
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"QMenu", toolkit}});
  qApp->removeEventFilter(&fermeture);
  // Every menu of both sides was painted, the items of ours by their handler.
  const auto runs = static_cast<int64_t>(AState.iterations());
  if (dessins < runs * 10 || fermeture.Peintures < 2 * runs)
    AState.SkipWithError("un des deux côtés n'a pas peint son menu");
}
BENCHMARK(BM_MenuDessine)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
