#include "platform/vcl/HintWindow.h"

#include <QToolTip>

#include <algorithm>
#include <memory>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"

namespace orv {

namespace {

// Room between the text and the window's edge.
constexpr int kMarge = 3;
// How far below the cursor's point the hint goes (the cursor's height).
constexpr int kDecalageCurseur = 20;

std::unique_ptr<THintWindow> gHint;

std::vector<String> Lignes(StringView ATexte) {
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

}  // namespace

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  QWidget& w = WidgetQt(*this);
  w.setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  w.setAttribute(Qt::WA_ShowWithoutActivating);
  w.setFocusPolicy(Qt::NoFocus);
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
  // Words wrap at AMaxWidth; a word wider than that keeps its own line.
  int largeur = 0;
  int lignes = 0;
  const int hauteurLigne = Canvas().TextExtent(u"Ag").cy;
  for (const String& paragraphe : Lignes(AHint)) {
    String ligne;
    size_t debut = 0;
    for (;;) {
      const size_t fin = paragraphe.find(u' ', debut);
      const String mot = paragraphe.substr(debut, fin == String::npos ? String::npos : fin - debut);
      const String essai = ligne.empty() ? mot : ligne + u" " + mot;
      if (AMaxWidth > 0 && !ligne.empty() && Canvas().TextExtent(essai).cx > AMaxWidth) {
        largeur = std::max(largeur, Canvas().TextExtent(ligne).cx);
        ++lignes;
        ligne = mot;
      } else {
        ligne = essai;
      }
      if (fin == String::npos) break;
      debut = fin + 1;
    }
    largeur = std::max(largeur, Canvas().TextExtent(ligne).cx);
    ++lignes;
  }
  return Rect(0, 0, largeur + 2 * kMarge + 2, lignes * hauteurLigne + 2 * kMarge);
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
  for (const String& ligne : Lignes(FTexte)) {
    c.TextOut(kMarge + 1, y, ligne);
    y += hauteurLigne;
  }
}

void AfficherHintApplication(THintInfo AInfo, TPoint APoint) {
  TApplication* application = Application();
  if (!application) return;
  AInfo.HintColor = application->HintColor;
  bool peutMontrer = true;
  String texte = AInfo.HintStr;
  if (application->OnShowHint) application->OnShowHint(texte, peutMontrer, AInfo);
  if (!peutMontrer || texte.empty()) return MasquerHintApplication();
  QToolTip::hideText();
  std::unique_ptr<THintWindow> fenetre =
      AInfo.HintWindowClass ? AInfo.HintWindowClass() : std::make_unique<THintWindow>(nullptr);
  if (!fenetre) return MasquerHintApplication();
  fenetre->SetColor(AInfo.HintColor);
  TRect r = fenetre->CalcHintRect(AInfo.HintMaxWidth, texte, AInfo.HintData);
  const int x = APoint.X;
  const int y = APoint.Y + kDecalageCurseur;
  r = Rect(x, y, x + (r.Right - r.Left), y + (r.Bottom - r.Top));
  MasquerHintApplication();
  gHint = std::move(fenetre);
  gHint->ActivateHintData(r, texte, AInfo.HintData);
}

void MasquerHintApplication() {
  if (gHint) gHint.reset();
}

THintWindow* HintWindowCourante() { return gHint.get(); }

}  // namespace orv
