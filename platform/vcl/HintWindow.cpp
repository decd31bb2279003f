#include "platform/vcl/HintWindow.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"

namespace orv {

namespace {

// Room between the text and the window's edge.
constexpr int kMarge = 3;
// How far below the cursor's point the hint goes (the cursor's height).
constexpr int kDecalageCurseur = 20;

// The hint shown and the control it belongs to.
struct THintCourant {
  std::unique_ptr<THintWindow> Fenetre;
  const TControl* Controle = nullptr;
};
THintCourant gHint;

void MasquerHintExpire();

// The hint's hiding time-out: one timer of the toolkit's application, which
// outlives every hint (a timer of the hint's own would be destroyed inside
// its own signal).
QTimer& MinuterieExpiration() {
  static QPointer<QTimer> minuterie;
  if (!minuterie) {
    minuterie = new QTimer(QCoreApplication::instance());
    minuterie->setSingleShot(true);
    QObject::connect(minuterie.data(), &QTimer::timeout, [] { MasquerHintExpire(); });
  }
  return *minuterie;
}

void MasquerHintExpire() { MasquerHintApplication(); }

std::vector<String> Paragraphes(StringView ATexte) {
  std::vector<String> lignes;
  size_t debut = 0;
  for (;;) {
    const size_t fin = ATexte.find(u'\n', debut);
    lignes.emplace_back(ATexte.substr(debut, fin == StringView::npos ? StringView::npos : fin - debut));
    if (fin == StringView::npos) break;
    debut = fin + 1;
  }
  return lignes;
}

// The text's lines, broken between words so that none is wider than
// ALargeurMax pixels (a word wider than that keeps its own line; no limit
// when 0 or less).
std::vector<String> LignesHint(TCanvas& ACanvas, StringView ATexte, int ALargeurMax) {
  std::vector<String> lignes;
  for (const String& paragraphe : Paragraphes(ATexte)) {
    String ligne;
    size_t debut = 0;
    for (;;) {
      const size_t fin = paragraphe.find(u' ', debut);
      const String mot = paragraphe.substr(debut, fin == String::npos ? String::npos : fin - debut);
      const String essai = ligne.empty() ? mot : ligne + u" " + mot;
      if (ALargeurMax > 0 && !ligne.empty() && ACanvas.TextExtent(essai).cx > ALargeurMax) {
        lignes.push_back(ligne);
        ligne = mot;
      } else {
        ligne = essai;
      }
      if (fin == String::npos) break;
      debut = fin + 1;
    }
    lignes.push_back(ligne);
  }
  return lignes;
}

// The hint of that size below the cursor's point, kept whole inside the work
// area of the point's monitor: above the point when there is no room below,
// pushed back from the right and left edges.
TRect PlaceHint(const TRect& ATaille, TPoint APoint) {
  const int largeur = ATaille.Width(), hauteur = ATaille.Height();
  int x = APoint.X;
  int y = APoint.Y + kDecalageCurseur;
  if (TMonitor* moniteur = Screen().MonitorFromPoint(APoint)) {
    const TRect zone = moniteur->WorkareaRect();
    if (y + hauteur > zone.Bottom) y = APoint.Y - hauteur;
    x = std::max(std::min(x, zone.Right - largeur), zone.Left);
    y = std::max(std::min(y, zone.Bottom - hauteur), zone.Top);
  }
  return Rect(x, y, x + largeur, y + hauteur);
}

}  // namespace

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  QWidget& w = WidgetQt(*this);
  w.setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  w.setAttribute(Qt::WA_ShowWithoutActivating);
  w.setFocusPolicy(Qt::NoFocus);
  // The cursor passes through: the hint never takes the hover from its control.
  w.setAttribute(Qt::WA_TransparentForMouseEvents);
  SetVisible(false);
  SetColor(Application() ? Application()->HintColor : clInfoBk);
}

void THintWindow::ActivateHint(const TRect& ARect, StringView AText) { ActivateHintData(ARect, AText, nullptr); }

void THintWindow::ActivateHintData(const TRect& ARect, StringView AText, void*) {
  FTexte = String(AText);
  SetBounds(ARect.Left, ARect.Top, ARect.Right - ARect.Left, ARect.Bottom - ARect.Top);
  SetVisible(true);
  Invalidate();
}

TRect THintWindow::CalcHintRect(int AMaxWidth, StringView AHint, void*) {
  int largeur = 0;
  const std::vector<String> lignes = LignesHint(Canvas(), AHint, AMaxWidth);
  for (const String& ligne : lignes) largeur = std::max(largeur, Canvas().TextExtent(ligne).cx);
  const int hauteurLigne = Canvas().TextExtent(u"Ag").cy;
  return Rect(0, 0, largeur + 2 * kMarge + 2, static_cast<int>(lignes.size()) * hauteurLigne + 2 * kMarge);
}

void THintWindow::Paint() {
  TCanvas& c = Canvas();
  c.Brush().SetColor(Color());
  c.FillRect(ClientRect());
  c.Pen().SetColor(clBlack);
  c.Brush().SetStyle(bsClear);
  c.Rectangle(ClientRect());
  const int hauteurLigne = c.TextExtent(u"Ag").cy;
  int y = kMarge;
  // Broken as CalcHintRect broke them: the width it gave holds its widest line.
  for (const String& ligne : LignesHint(c, FTexte, ClientWidth() - 2 * kMarge - 2)) {
    c.TextOut(kMarge + 1, y, ligne);
    y += hauteurLigne;
  }
}

void AfficherHintApplication(THintInfo AInfo, TPoint APoint) {
  TApplication* application = Application();
  if (!application) return;
  bool peutMontrer = true;
  String texte = AInfo.HintStr;
  if (application->OnShowHint) application->OnShowHint(texte, peutMontrer, AInfo);
  if (!peutMontrer || texte.empty()) return MasquerHintApplication();
  std::unique_ptr<THintWindow> fenetre =
      AInfo.HintWindowClass ? AInfo.HintWindowClass() : std::make_unique<THintWindow>(nullptr);
  if (!fenetre) return MasquerHintApplication();
  fenetre->SetColor(AInfo.HintColor);
  const TRect r = PlaceHint(fenetre->CalcHintRect(AInfo.HintMaxWidth, texte, AInfo.HintData), APoint);
  MasquerHintApplication();
  gHint.Fenetre = std::move(fenetre);
  gHint.Controle = AInfo.HintControl;
  gHint.Fenetre->ActivateHintData(r, texte, AInfo.HintData);
  if (AInfo.HideTimeout > 0) MinuterieExpiration().start(AInfo.HideTimeout);
}

void MasquerHintApplication() {
  // Taken out first: the window's destruction may come back here.
  THintCourant ancien = std::move(gHint);
  gHint = THintCourant{};
  if (ancien.Fenetre) MinuterieExpiration().stop();
}

void MasquerHintDe(const TControl& AControle, bool ADemander) {
  if (!gHint.Fenetre || gHint.Controle != &AControle) return;
  if (!ADemander || gHint.Fenetre->ShouldHideHint()) MasquerHintApplication();
}

void MasquerHintSurSaisie() {
  if (gHint.Fenetre && gHint.Fenetre->ShouldHideHint()) MasquerHintApplication();
}

THintWindow* HintWindowCourante() { return gHint.Fenetre.get(); }

const TControl* ControleHintCourant() { return gHint.Controle; }

}  // namespace orv
