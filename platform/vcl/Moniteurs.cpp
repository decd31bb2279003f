/*
 * Answers where the monitors and the cursor are, from the toolkit or from the values tests put in
 * the two globals below. The screen queries get their list from MoniteursAJour, which compares the
 * current descriptions with the TMonitor objects it holds and rebuilds these on a difference.
 * MonitorFromWindow turns a control into a rectangle, MonitorFromRect looks for the largest
 * overlap, and ParDefaut decides when nothing matches. A TMonitor pointer therefore holds only
 * until a query notices a changed desktop.
 */
#include "platform/vcl/Moniteurs.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"

namespace orv {

namespace {

std::optional<std::vector<TDescriptionMoniteur>> gMoniteursRemplaces;
std::optional<TPoint> gCurseurRemplace;

// QRect's right() is left + width - 1, so the edges are computed from the width and height to get
// exclusive ones: left 0 and width 1920 give a Right of 1920, not 1919.
TRect RectOrv(const QRect& AR) { return Rect(AR.left(), AR.top(), AR.left() + AR.width(), AR.top() + AR.height()); }

// The toolkit's screens, primary first as it lists them.
std::vector<TDescriptionMoniteur> MoniteursToolkit() {
  std::vector<TDescriptionMoniteur> moniteurs;
  // The toolkit has screens only under a GUI application; a console application, or none at all,
  // gives an empty list.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return moniteurs;
  const QScreen* principal = QGuiApplication::primaryScreen();
  for (const QScreen* ecran : QGuiApplication::screens()) {
    TDescriptionMoniteur m;
    m.Bords = RectOrv(ecran->geometry());
    m.ZoneTravail = RectOrv(ecran->availableGeometry());
    // Adding 0.5 before the cast rounds to the nearest integer: 95.6 becomes 96.
    m.Dpi = static_cast<int>(ecran->logicalDotsPerInch() + 0.5);
    m.Principal = ecran == principal;
    moniteurs.push_back(m);
  }
  return moniteurs;
}

bool MemesDescriptions(const TDescriptionMoniteur& AA, const TDescriptionMoniteur& AB) {
  return AA.Bords == AB.Bords && AA.ZoneTravail == AB.ZoneTravail && AA.Dpi == AB.Dpi && AA.Principal == AB.Principal;
}

// Squared distance from a rectangle to another (0 when they touch or overlap).
int64_t DistanceCarree(const TRect& AA, const TRect& AB) {
  // The gap between two spans on one axis. Ends are exclusive, so the count runs to the first
  // pixel inside the other span: 0..100 against 150..200 gives 51, and against 100..200 gives 1.
  auto ecart = [](int32_t ADebutA, int32_t AFinA, int32_t ADebutB, int32_t AFinB) -> int64_t {
    if (AFinA <= ADebutB) return int64_t{ADebutB} - AFinA + 1;
    if (AFinB <= ADebutA) return int64_t{ADebutA} - AFinB + 1;
    return 0;
  };
  const int64_t dx = ecart(AA.Left, AA.Right, AB.Left, AB.Right);
  const int64_t dy = ecart(AA.Top, AA.Bottom, AB.Top, AB.Bottom);
  return dx * dx + dy * dy;
}

int64_t AireCommune(const TRect& AA, const TRect& AB) {
  // The 64-bit variables keep the differences and their product from overflowing 32 bits. (0, 0,
  // 100, 100) and (50, 50, 200, 200) share 50 * 50 = 2500.
  const int64_t l = std::max(AA.Left, AB.Left), r = std::min(AA.Right, AB.Right);
  const int64_t t = std::max(AA.Top, AB.Top), b = std::min(AA.Bottom, AB.Bottom);
  return r > l && b > t ? (r - l) * (b - t) : 0;
}

}  // namespace

TPoint TMouse::CursorPos() const {
  TPoint p;
  GetCursorPos(p);
  return p;
}

TMouse& Mouse() {
  static TMouse souris;
  return souris;
}

bool GetCursorPos(TPoint& APoint) {
  // The replaced position comes before the application check, so it is reported even without a GUI
  // application.
  if (gCurseurRemplace) {
    APoint = *gCurseurRemplace;
    return true;
  }
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  const QPoint p = QCursor::pos();
  APoint = TPoint{p.x(), p.y()};
  return true;
}

void RemplacerMoniteurs(std::optional<std::vector<TDescriptionMoniteur>> AMoniteurs) {
  // Checked before the assignment, so a refused list leaves the previous replacement in force.
  if (AMoniteurs && AMoniteurs->empty()) throw EArgumentException(String(SArgumentInvalid));
  gMoniteursRemplaces = std::move(AMoniteurs);
}

void RemplacerPositionCurseur(std::optional<TPoint> APosition) { gCurseurRemplace = APosition; }

std::optional<std::vector<TDescriptionMoniteur>> MoniteursRemplaces() { return gMoniteursRemplaces; }

std::optional<TPoint> PositionCurseurRemplacee() { return gCurseurRemplace; }

// --- TScreen's monitors ---

const std::vector<std::unique_ptr<TMonitor>>& TScreen::MoniteursAJour() {
  const std::vector<TDescriptionMoniteur> actuels = gMoniteursRemplaces ? *gMoniteursRemplaces : MoniteursToolkit();
  // The size test must come first: std::equal with three iterators would read past the end of a
  // shorter FMoniteurs.
  const bool inchanges =
      actuels.size() == FMoniteurs.size() && std::equal(actuels.begin(), actuels.end(), FMoniteurs.begin(),
                                                        [](const TDescriptionMoniteur& AD, const auto& AM) {
                                                          return MemesDescriptions(AD, AM->FDescription);
                                                        });
  if (!inchanges) {
    // The monitors handed out before stay valid until they change: the
    // list is rebuilt only then.
    FMoniteurs.clear();
    for (size_t i = 0; i < actuels.size(); ++i)
      FMoniteurs.push_back(std::make_unique<TMonitor>(static_cast<int>(i), actuels[i]));
  }
  return FMoniteurs;
}

int TScreen::MonitorCount() { return static_cast<int>(MoniteursAJour().size()); }

TMonitor* TScreen::Monitors(int AIndex) {
  const auto& moniteurs = MoniteursAJour();
  if (AIndex < 0 || static_cast<size_t>(AIndex) >= moniteurs.size())
    throw EListError(Format(SListIndexError, {AIndex}));
  return moniteurs[static_cast<size_t>(AIndex)].get();
}

TMonitor* TScreen::PrimaryMonitor() {
  const auto& moniteurs = MoniteursAJour();
  for (const auto& m : moniteurs)
    if (m->Primary()) return m.get();
  // A replaced list may mark no monitor as primary; the first one then stands in.
  return moniteurs.empty() ? nullptr : moniteurs.front().get();
}

TRect TScreen::DesktopRect() {
  const auto& moniteurs = MoniteursAJour();
  if (moniteurs.empty()) return TRect{};
  // Starting from the first monitor, not from an empty rectangle, keeps (0, 0) out of the union
  // when no monitor covers it.
  TRect r = moniteurs.front()->BoundsRect();
  for (const auto& m : moniteurs) {
    const TRect b = m->BoundsRect();
    r = Rect(std::min(r.Left, b.Left), std::min(r.Top, b.Top), std::max(r.Right, b.Right),
             std::max(r.Bottom, b.Bottom));
  }
  return r;
}

TMonitor* TScreen::ParDefaut(TMonitorDefaultTo ADefault, const TRect& ARect) {
  switch (ADefault) {
    case mdNull: return nullptr;
    case mdPrimary: return PrimaryMonitor();
    case mdNearest: break;
  }
  // The strict comparison keeps the earlier monitor on equal distances; without monitors the
  // answer is null.
  TMonitor* proche = nullptr;
  int64_t meilleure = INT64_MAX;
  for (const auto& m : MoniteursAJour()) {
    const int64_t d = DistanceCarree(ARect, m->BoundsRect());
    if (d < meilleure) meilleure = d, proche = m.get();
  }
  return proche;
}

TMonitor* TScreen::MonitorFromPoint(TPoint APoint, TMonitorDefaultTo ADefault) {
  for (const auto& m : MoniteursAJour()) {
    const TRect b = m->BoundsRect();
    // Right and bottom are exclusive, so of two monitors side by side at 1920, X = 1920 belongs
    // only to the right-hand one.
    if (APoint.X >= b.Left && APoint.X < b.Right && APoint.Y >= b.Top && APoint.Y < b.Bottom) return m.get();
  }
  // The point becomes a one-pixel rectangle so that ParDefaut can measure its distance.
  return ParDefaut(ADefault, Rect(APoint.X, APoint.Y, APoint.X + 1, APoint.Y + 1));
}

TMonitor* TScreen::MonitorFromRect(const TRect& ARect, TMonitorDefaultTo ADefault) {
  TMonitor* meilleur = nullptr;
  int64_t aire = 0;
  for (const auto& m : MoniteursAJour()) {
    const int64_t a = AireCommune(ARect, m->BoundsRect());
    // Only a strictly larger area replaces the best one: a rectangle split evenly goes to the
    // earlier monitor, and one that overlaps nothing leaves it null.
    if (a > aire) aire = a, meilleur = m.get();
  }
  if (meilleur) return meilleur;
  // An empty rectangle is placed by its corner, as a point.
  if (ARect.Width() <= 0 || ARect.Height() <= 0) return MonitorFromPoint(TPoint{ARect.Left, ARect.Top}, ADefault);
  return ParDefaut(ADefault, ARect);
}

TMonitor* TScreen::MonitorFromWindow(const TControl& AControl, TMonitorDefaultTo ADefault) {
  const TPoint coin = AControl.ClientToScreen(TPoint{0, 0});
  return MonitorFromRect(Rect(coin.X, coin.Y, coin.X + AControl.Width(), coin.Y + AControl.Height()), ADefault);
}

}  // namespace orv
