// A title panel holding 20 zone controls (labels, edits, flat buttons and
// separators in its three zones) resized 200 times, each size laid out and
// painted with its children, against a Qt horizontal box layout of the same
// toolkit widgets resized, activated and painted as often. The widths go
// from roomy to short, so that our side also shrinks its controls in
// proportion. Target: at most 2 times the anchor.
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

#include <memory>

#include "bench/foundation/Ancre.h"
#include "foundation/properties/PiktFontCodes.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBPanelTitre.h"

namespace orv {
namespace {

using bench::Chronometrer;

constexpr int kToursPanelTitre = 200;
constexpr int kGroupesPanelTitre = 5;  // label, edit, flat button, separator each

int LargeurTourPanelTitre(int ATour) { return 300 + (ATour % 5) * 120; }

void BM_MiseEnPagePanelTitre(benchmark::State& AState) {
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 900, 60);
  auto* panneau = new TKBPanelTitre(&forme);
  panneau->SetParent(&forme);
  panneau->SetBounds(0, 0, 800, 26);
  panneau->SetCaption(u"Emploi du temps de la semaine");
  int peintures = 0;
  panneau->OnCtrlPosUpdated = [&peintures](TComponent&) { ++peintures; };
  for (int i = 0; i < kGroupesPanelTitre; ++i) {
    const int zone = i % 3;
    auto* libelle = new TLabel(&forme);
    libelle->SetAutoSize(false);
    libelle->SetCaption(u"Salle");
    libelle->SetBounds(0, 0, 40, 14);
    panneau->AjouterControle(libelle, zone, 5);
    auto* edit = new TEdit(&forme);
    edit->SetBounds(0, 0, 60, 20);
    panneau->AjouterControle(edit, zone, 5);
    auto* bouton = new TKBFlatBoutonImage(&forme);
    bouton->SetAutosize(false);
    bouton->DefinirPicto(C_icon_question_sign, clNone);
    bouton->SetBounds(0, 0, 20, 20);
    panneau->AjouterControle(bouton, zone, 5);
    panneau->AjouterSeparateur(zone);
  }
  forme.Show();
  QCoreApplication::processEvents();

  QWidget rangee;
  rangee.setGeometry(0, 100, 800, 26);
  auto* disposition = new QHBoxLayout(&rangee);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(5);
  auto* titre = new QLabel(QStringLiteral("Emploi du temps de la semaine"), &rangee);
  disposition->addWidget(titre);
  for (int i = 0; i < kGroupesPanelTitre; ++i) {
    auto* libelle = new QLabel(QStringLiteral("Salle"), &rangee);
    libelle->setFixedWidth(40);
    disposition->addWidget(libelle);
    auto* edit = new QLineEdit(&rangee);
    edit->setMaximumWidth(60);
    disposition->addWidget(edit);
    auto* bouton = new QToolButton(&rangee);
    bouton->setFixedSize(20, 20);
    disposition->addWidget(bouton);
    auto* separateur = new QFrame(&rangee);
    separateur->setFrameShape(QFrame::VLine);
    disposition->addWidget(separateur);
  }
  rangee.show();
  QCoreApplication::processEvents();

  auto notre = [&] {
    return Chronometrer([&] {
      for (int t = 0; t < kToursPanelTitre; ++t) {
        panneau->SetWidth(LargeurTourPanelTitre(t));
        WidgetQt(*panneau).repaint();
      }
    });
  };
  auto ancre = [&] {
    return Chronometrer([&] {
      for (int t = 0; t < kToursPanelTitre; ++t) {
        rangee.resize(LargeurTourPanelTitre(t), 26);
        disposition->activate();
        rangee.repaint();
      }
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"QHBoxLayout", ancre}});
  // Every size of ours was laid out by its paint.
  if (peintures < static_cast<int>(AState.iterations()) * kToursPanelTitre)
    AState.SkipWithError("le panneau n'a pas été mis en page à chaque taille");
}
BENCHMARK(BM_MiseEnPagePanelTitre)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
