// The tab strip of the main window with 30 tabs, the mouse crossing it in 300 moves: at each move
// the tab under the mouse becomes hot (the one before leaves), the strip lays its tabs out and the
// window is painted; against the toolkit's tab bar of 30 tabs hovered and painted the same way.
// Target: at most 2 times the anchor.
// The display objects bring the object model's Creer (auto-free objects) beside the component
// layer's: the other files of this program, compiled in one unit with this one, are read before it.
#include <QApplication>
#include <QEnterEvent>
#include <QHoverEvent>
#include <QTabBar>
#include <QWidget>

#include <memory>
#include <string>

#include "bench/foundation/Ancre.h"
#include "foundation/affichage/GroupesOngletsAffichages.h"
#include "foundation/properties/JeuxCouleurs.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "ui/controls/KBControleCollectionAffichage.h"

namespace orv {
namespace {

using bench::ChronometrerCpu;

constexpr int kOngletsBande = 30;
constexpr int kDeplacementsBande = 300;
constexpr int kLargeurBande = 1200;

QString LibelleOngletBanc(int AIndex) { return QStringLiteral("Secteur %1").arg(AIndex + 1); }

void BM_BandeOngletsSurvolee(benchmark::State& AState) {
  // Ours: a shown form holding the strip of a collection of work groups.
  TCollectionAffichage racine(nullptr);
  for (int i = 0; i < kOngletsBande; ++i) {
    const String id = UTF8ToString("ONGLET" + std::to_string(i));
    TObjetAffichage* objet = racine.Creer<TGroupeDeTravail>(id, JeuxCouleurs()[static_cast<size_t>(i % 7)]);
    objet->Libelle = LibelleOngletBanc(i).toStdU16String();
  }
  racine.SetObjetAffichageCourant(racine.GetItemFromIndex(0));
  TForm forme(nullptr);
  forme.SetBounds(0, 0, kLargeurBande, 30);
  auto* bande = new TKBControleCollectionAffichage(&forme);  // the form frees it
  bande->SetParent(&forme);
  bande->SetBounds(0, 0, kLargeurBande, 30);
  bande->SetCollection(&racine);
  forme.Show();
  QWidget& fenetre = WidgetQt(forme);
  QApplication::processEvents();

  // The anchor: a tab bar of as many tabs, hover on, in a window of the same width.
  QWidget fenetreAncre;
  fenetreAncre.setGeometry(0, 40, kLargeurBande, 30);
  auto* barre = new QTabBar(&fenetreAncre);
  barre->setAttribute(Qt::WA_Hover);
  barre->setUsesScrollButtons(false);
  barre->setElideMode(Qt::ElideRight);
  barre->setExpanding(false);
  for (int i = 0; i < kOngletsBande; ++i) barre->addTab(LibelleOngletBanc(i));
  barre->setGeometry(0, 0, kLargeurBande, 30);
  fenetreAncre.show();
  QApplication::processEvents();

  int64_t changementsSurvol = 0;
  auto notre = [&] {
    return ChronometrerCpu([&] {
      TGraphicTab* survole = nullptr;
      for (int m = 0; m < kDeplacementsBande; ++m) {
        const int x = m * kLargeurBande / kDeplacementsBande;
        // The tab under the mouse, as the window system finds it.
        TGraphicTab* sous = nullptr;
        for (const PtrOnglet& onglet : bande->Onglets())
          if (x >= onglet->Left() && x < onglet->Left() + onglet->Width()) sous = onglet.get();
        if (sous != survole) {
          if (survole) {
            QEvent sortie(QEvent::Leave);
            QApplication::sendEvent(&WidgetQt(*survole), &sortie);
          }
          if (sous) {
            const QPointF local(x - sous->Left(), 15);
            QEnterEvent entree(local, local, QPointF(x, 15));
            QApplication::sendEvent(&WidgetQt(*sous), &entree);
            ++changementsSurvol;
          }
          survole = sous;
        }
        bande->MettreEnPage();
        fenetre.repaint();
      }
      if (survole) {
        QEvent sortie(QEvent::Leave);
        QApplication::sendEvent(&WidgetQt(*survole), &sortie);
      }
      TUTabTimer::Arreter();
    });
  };
  auto toolkit = [&] {
    return ChronometrerCpu([&] {
      QPointF avant(-1, 15);
      for (int m = 0; m < kDeplacementsBande; ++m) {
        const QPointF ici(m * kLargeurBande / kDeplacementsBande, 15);
        QHoverEvent survol(QEvent::HoverMove, ici, ici, avant);
        QApplication::sendEvent(barre, &survol);
        avant = ici;
        barre->adjustSize();
        barre->setGeometry(0, 0, kLargeurBande, 30);
        fenetreAncre.repaint();
      }
      QHoverEvent sortie(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), avant);
      QApplication::sendEvent(barre, &sortie);
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"QTabBar", toolkit}});
  // The hot tab did change as the mouse crossed the strip.
  if (changementsSurvol < static_cast<int64_t>(AState.iterations()) * kOngletsBande / 2)
    AState.SkipWithError("le survol des onglets n'a pas changé d'onglet");
}
BENCHMARK(BM_BandeOngletsSurvolee)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
