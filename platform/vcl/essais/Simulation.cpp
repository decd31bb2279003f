#include "platform/vcl/essais/Simulation.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/essais/AttenteMenu.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/SessionXvfb.h"

namespace orv {

namespace {

// --- The clock the tests move ---

bool gSourceInstallee = false;
bool gGele = false;
uint64_t gValeurGelee = 0;
// What the real clock is shifted by once a test gave it back: time never
// goes back for the code that read the frozen one.
int64_t gDecalage = 0;

uint64_t HorlogeEssais() {
  if (gGele) return gValeurGelee;
  return static_cast<uint64_t>(static_cast<int64_t>(HorlogeMonotoneMs()) + gDecalage);
}

// --- Input ---

Qt::MouseButtons gBoutons = Qt::NoButton;
// The first simulated input's tick: the toolkit's time stamps are counted
// from it (they are 32 bits), far enough from 0 that a first press is never
// taken for the second of a double click.
std::optional<uint64_t> gOrigineHorodatage;

int Horodatage() {
  const uint64_t maintenant = LireTickCount();
  if (!gOrigineHorodatage) gOrigineHorodatage = maintenant;
  return static_cast<int>(maintenant - *gOrigineHorodatage + 100000);
}

Qt::KeyboardModifiers Modificateurs(TShiftState AShift) {
  Qt::KeyboardModifiers m = Qt::NoModifier;
  if (AShift.Contient(ssShift)) m |= Qt::ShiftModifier;
  if (AShift.Contient(ssCtrl)) m |= Qt::ControlModifier;
  if (AShift.Contient(ssAlt)) m |= Qt::AltModifier;
  return m;
}

Qt::MouseButton BoutonQt(TMouseButton ABouton) {
  switch (ABouton) {
    case mbRight: return Qt::RightButton;
    case mbMiddle: return Qt::MiddleButton;
    case mbLeft: break;
  }
  return Qt::LeftButton;
}

struct Cible {
  QWidget* Fenetre;
  QWindow* Window;
  QPoint Local;  // in the window
  QPoint Global;
};

// The shown window of the control, and the point in it and on the screen.
Cible CibleSouris(TControl& AControle, TPoint APoint) {
  QWidget& widget = WidgetQt(AControle);
  QWidget* fenetre = widget.window();
  if (!fenetre->isVisible() || !fenetre->windowHandle())
    throw EInvalidOperation(u"La fenêtre du contrôle n'est pas affichée : l'entrée simulée passe par elle");
  const QPoint p(APoint.X, APoint.Y);
  return Cible{fenetre, fenetre->windowHandle(), widget.mapTo(fenetre, p), widget.mapToGlobal(p)};
}

// The window the simulated cursor is in: a cursor coming from elsewhere
// enters the window first, as a real one does.
QPointer<QWindow> gFenetreSouris;

void EnvoyerSouris(const Cible& ACible, Qt::MouseButton ABouton, QEvent::Type AType, Qt::KeyboardModifiers AMods) {
  if (gFenetreSouris != ACible.Window) {
    if (gFenetreSouris) {
      QEvent sortie(QEvent::Leave);
      QCoreApplication::sendEvent(gFenetreSouris, &sortie);
    }
    gFenetreSouris = ACible.Window;
    QEnterEvent entree(ACible.Local, ACible.Local, ACible.Global);
    QCoreApplication::sendEvent(ACible.Window, &entree);
  }
  qt_handleMouseEvent(ACible.Window, ACible.Local, ACible.Global, gBoutons, ABouton, AType, AMods, Horodatage());
}

// As a window manager does, a press activates the window it falls in,
// unless that window refuses the focus (a popup shown without activation).
void Activer(QWidget* AFenetre) {
  if (AFenetre->isActiveWindow()) return;
  if (AFenetre->windowFlags() & Qt::WindowDoesNotAcceptFocus) return;
  AFenetre->activateWindow();
  QApplication::setActiveWindow(AFenetre);
  QCoreApplication::processEvents();
}

QWindow* FenetreFocus() {
  if (QWindow* w = QGuiApplication::focusWindow()) return w;
  if (QWidget* active = QApplication::activeWindow()) return active->windowHandle();
  throw EInvalidOperation(u"Aucune fenêtre n'a le focus : la touche simulée n'a pas de destinataire");
}

struct ToucheQt {
  int Code;
  QString Texte;
  bool Pave = false;
};

ToucheQt ToucheDepuisVk(Word AVk, TShiftState AShift) {
  const bool texte = !AShift.Contient(ssCtrl) && !AShift.Contient(ssAlt);
  if (AVk >= 'A' && AVk <= 'Z') {
    const QChar c(AShift.Contient(ssShift) ? AVk : AVk - 'A' + 'a');
    return {Qt::Key_A + (AVk - 'A'), texte ? QString(c) : QString()};
  }
  if (AVk >= '0' && AVk <= '9') return {Qt::Key_0 + (AVk - '0'), texte ? QString(QChar(AVk)) : QString()};
  if (AVk >= VK_NUMPAD0 && AVk <= VK_NUMPAD0 + 9)
    return {Qt::Key_0 + (AVk - VK_NUMPAD0), texte ? QString(QChar('0' + (AVk - VK_NUMPAD0))) : QString(), true};
  if (AVk >= VK_F1 && AVk < VK_F1 + 24) return {Qt::Key_F1 + (AVk - VK_F1), QString()};
  switch (AVk) {
    case VK_BACK: return {Qt::Key_Backspace, QStringLiteral("\b")};
    case VK_TAB: return {AShift.Contient(ssShift) ? Qt::Key_Backtab : Qt::Key_Tab, QStringLiteral("\t")};
    case VK_RETURN: return {Qt::Key_Return, QStringLiteral("\r")};
    case VK_SHIFT: return {Qt::Key_Shift, QString()};
    case VK_CONTROL: return {Qt::Key_Control, QString()};
    case VK_MENU: return {Qt::Key_Alt, QString()};
    case VK_ESCAPE: return {Qt::Key_Escape, QStringLiteral("\x1b")};
    case VK_SPACE: return {Qt::Key_Space, texte ? QStringLiteral(" ") : QString()};
    case VK_PRIOR: return {Qt::Key_PageUp, QString()};
    case VK_NEXT: return {Qt::Key_PageDown, QString()};
    case VK_END: return {Qt::Key_End, QString()};
    case VK_HOME: return {Qt::Key_Home, QString()};
    case VK_LEFT: return {Qt::Key_Left, QString()};
    case VK_UP: return {Qt::Key_Up, QString()};
    case VK_RIGHT: return {Qt::Key_Right, QString()};
    case VK_DOWN: return {Qt::Key_Down, QString()};
    case VK_INSERT: return {Qt::Key_Insert, QString()};
    case VK_DELETE: return {Qt::Key_Delete, QString()};
    case VK_ADD: return {Qt::Key_Plus, QStringLiteral("+"), true};
    case VK_SUBTRACT: return {Qt::Key_Minus, QStringLiteral("-"), true};
    default: break;
  }
  throw EArgumentException(u"Touche virtuelle non simulée");
}

void EnvoyerTouche(QWindow* AFenetre, int ACode, const QString& ATexte, Qt::KeyboardModifiers AMods) {
  // The press may close the window (a form freed by its key): no release then.
  const QPointer<QWindow> fenetre(AFenetre);
  qt_handleKeyEvent(AFenetre, QEvent::KeyPress, ACode, AMods, ATexte);
  if (fenetre) qt_handleKeyEvent(fenetre, QEvent::KeyRelease, ACode, AMods, ATexte);
}

}  // namespace

void SimulerSouris(TControl& AControle, ActionSouris AAction, TMouseButton ABouton, TPoint APoint, TShiftState AShift) {
  const Cible cible = CibleSouris(AControle, APoint);
  const Qt::MouseButton bouton = BoutonQt(ABouton);
  const Qt::KeyboardModifiers mods = Modificateurs(AShift);
  switch (AAction) {
    case ActionSouris::Appui:
      Activer(cible.Fenetre);
      gBoutons |= bouton;
      EnvoyerSouris(cible, bouton, QEvent::MouseButtonPress, mods);
      break;
    case ActionSouris::Relache:
      gBoutons &= ~bouton;
      EnvoyerSouris(cible, bouton, QEvent::MouseButtonRelease, mods);
      break;
    case ActionSouris::Deplacement: EnvoyerSouris(cible, Qt::NoButton, QEvent::MouseMove, mods); break;
    case ActionSouris::DoubleClic:
      // Two clicks at the same instant: the toolkit tells the double click
      // from their time, as it does for a user's.
      for (int i = 0; i < 2; ++i) {
        SimulerSouris(AControle, ActionSouris::Appui, ABouton, APoint, AShift);
        SimulerSouris(AControle, ActionSouris::Relache, ABouton, APoint, AShift);
      }
      return;
  }
  TraiterEvenements();
}

namespace {

QMenu* MenuOuvertDessus() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

}  // namespace

std::vector<TRect> EntreesMenuOuvert() {
  std::vector<TRect> entrees;
  QMenu* menu = MenuOuvertDessus();
  if (!menu) return entrees;
  for (QAction* action : menu->actions()) {
    if (!action->isVisible()) continue;
    const QRect r = menu->actionGeometry(action);
    const QPoint haut = menu->mapToGlobal(r.topLeft());
    entrees.push_back(Rect(haut.x(), haut.y(), haut.x() + r.width(), haut.y() + r.height()));
  }
  return entrees;
}

std::vector<String> TextesMenuOuvert() {
  std::vector<String> textes;
  QMenu* menu = MenuOuvertDessus();
  if (!menu) return textes;
  for (QAction* action : menu->actions()) {
    if (!action->isVisible()) continue;
    if (action->isSeparator()) {
      textes.push_back(u"-");
      continue;
    }
    String texte = action->text().toStdU16String();
    if (action->isChecked()) texte += u" [x]";
    if (!action->isEnabled()) texte += u" (inactif)";
    textes.push_back(std::move(texte));
  }
  return textes;
}

std::vector<EntreeBarreMenus> EntreesBarreMenus(TCustomForm& AForme) {
  std::vector<EntreeBarreMenus> entrees;
  QWidget& fenetre = WidgetQt(AForme);
  auto* barre = fenetre.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
  if (!barre || barre->isHidden()) return entrees;
  for (QAction* action : barre->actions()) {
    if (!action->isVisible()) continue;
    const QRect r = barre->actionGeometry(action).translated(barre->mapTo(&fenetre, QPoint(0, 0)));
    entrees.push_back(EntreeBarreMenus{action->isSeparator() ? u"-" : action->text().toStdU16String(),
                                       action->isEnabled(),
                                       Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height())});
  }
  return entrees;
}

void SimulerSourisMenu(ActionSouris AAction, TPoint APointEcran, TMouseButton ABouton) {
  QMenu* menu = MenuOuvertDessus();
  if (!menu || !menu->windowHandle())
    throw EInvalidOperation(u"Aucun menu n'est affiché : l'entrée simulée passe par lui");
  const QPoint global(APointEcran.X, APointEcran.Y);
  const Cible cible{menu, menu->windowHandle(), menu->mapFromGlobal(global), global};
  const Qt::MouseButton bouton = BoutonQt(ABouton);
  switch (AAction) {
    case ActionSouris::Appui:
      gBoutons |= bouton;
      EnvoyerSouris(cible, bouton, QEvent::MouseButtonPress, Qt::NoModifier);
      break;
    case ActionSouris::Relache:
      gBoutons &= ~bouton;
      EnvoyerSouris(cible, bouton, QEvent::MouseButtonRelease, Qt::NoModifier);
      break;
    case ActionSouris::Deplacement: EnvoyerSouris(cible, Qt::NoButton, QEvent::MouseMove, Qt::NoModifier); break;
    case ActionSouris::DoubleClic: throw EInvalidOperation(u"Un double clic dans un menu n'est pas simulé");
  }
  QCoreApplication::processEvents();
}

std::unique_ptr<TBitmap> CaptureMenuOuvert() {
  QPointer<QMenu> menu = MenuOuvertDessus();
  if (!menu) return nullptr;
  QCoreApplication::processEvents();
  QImage image;
  if (SessionXvfb::EstSousXvfb()) {
    if (!AttendreMenuExpose())
      ADD_FAILURE() << "le menu n'a pas été exposé en 10 s : l'image est celle de l'écran dessous";
    if (!menu) return nullptr;
    QScreen* ecran = menu->screen() ? menu->screen() : QGuiApplication::primaryScreen();
    const QPoint coin = menu->mapToGlobal(QPoint(0, 0));
    image = ecran->grabWindow(0, coin.x(), coin.y(), menu->width(), menu->height()).toImage();
  } else {
    image = menu->grab().toImage();
  }
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  ImageQt(*bitmap) = image.convertToFormat(QImage::Format_ARGB32);
  return bitmap;
}

void SimulerClic(TControl& AControle, TPoint APoint, TMouseButton ABouton, TShiftState AShift) {
  SimulerSouris(AControle, ActionSouris::Appui, ABouton, APoint, AShift);
  SimulerSouris(AControle, ActionSouris::Relache, ABouton, APoint, AShift);
}

void SimulerMolette(TControl& AControle, int ADelta, TPoint APoint, TShiftState AShift) {
  const Cible cible = CibleSouris(AControle, APoint);
  QWidget* sous = cible.Fenetre->childAt(cible.Local);
  QWidget* destinataire = sous ? sous : cible.Fenetre;
  // A wheel turn the widget under the cursor ignores goes up to its parents
  // until one takes it, as the toolkit passes a real one on (sendEvent alone
  // would not: it delivers to one widget).
  QPoint local = destinataire->mapFrom(cible.Fenetre, cible.Local);
  for (QWidget* w = destinataire; w; w = w->parentWidget()) {
    QWheelEvent molette(QPointF(local), QPointF(cible.Global), QPoint(), QPoint(0, ADelta), gBoutons,
                        Modificateurs(AShift), Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&molette);
    QApplication::sendEvent(w, &molette);
    if (molette.isAccepted() || w->isWindow() || w->testAttribute(Qt::WA_NoMousePropagation)) break;
    local += w->pos();
  }
  TraiterEvenements();
}

void SimulerEntree(TControl& AControle, std::optional<TPoint> APoint) {
  const TPoint point = APoint.value_or(TPoint{AControle.Width() / 2, AControle.Height() / 2});
  SimulerSouris(AControle, ActionSouris::Deplacement, mbLeft, point);
}

void SimulerSortie(TControl& AControle) {
  const Cible cible = CibleSouris(AControle, TPoint{});
  QEvent sortie(QEvent::Leave);
  QCoreApplication::sendEvent(cible.Window, &sortie);
  gFenetreSouris = nullptr;
  TraiterEvenements();
}

void RetablirSouris() {
  if (gFenetreSouris) {
    QEvent sortie(QEvent::Leave);
    QCoreApplication::sendEvent(gFenetreSouris, &sortie);
  }
  gFenetreSouris = nullptr;
  gBoutons = Qt::NoButton;
  // The toolkit drops a move to the point where it last saw the cursor: a test's first move to the
  // point where the test before left it would never arrive.
  const QPointF ailleurs(-100000, -100000);
  qt_handleMouseEvent(nullptr, ailleurs, ailleurs, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, Qt::NoModifier,
                      Horodatage());
}

bool SimulerDepotFichiers(TWinControl& AControle, const std::vector<String>& AChemins, TPoint APoint,
                          TShiftState AShift, bool ADepose, TEffetDepot AEffet) {
  QMimeData donnees;
  QList<QUrl> adresses;
  for (const String& chemin : AChemins) adresses << QUrl::fromLocalFile(QString::fromStdU16String(chemin));
  donnees.setUrls(adresses);
  Qt::KeyboardModifiers touches;
  if (AShift.Contient(ssShift)) touches |= Qt::ShiftModifier;
  if (AShift.Contient(ssCtrl)) touches |= Qt::ControlModifier;
  if (AShift.Contient(ssAlt)) touches |= Qt::AltModifier;
  Qt::MouseButtons boutons;
  if (AShift.Contient(ssLeft)) boutons |= Qt::LeftButton;
  if (AShift.Contient(ssRight)) boutons |= Qt::RightButton;
  if (AShift.Contient(ssMiddle)) boutons |= Qt::MiddleButton;
  const Qt::DropAction action = AEffet == dcLink ? Qt::LinkAction : AEffet == dcMove ? Qt::MoveAction : Qt::CopyAction;
  const Qt::DropActions possibles = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QWidget& cible = WidgetQt(AControle);
  const QPoint p(APoint.X, APoint.Y);
  QDragEnterEvent entree(p, possibles, &donnees, boutons, touches);
  entree.setDropAction(action);
  QCoreApplication::sendEvent(&cible, &entree);
  if (!entree.isAccepted()) return false;
  QDragMoveEvent deplacement(p, possibles, &donnees, boutons, touches);
  deplacement.setDropAction(action);
  QCoreApplication::sendEvent(&cible, &deplacement);
  if (!ADepose || !deplacement.isAccepted()) {
    QDragLeaveEvent sortie;
    QCoreApplication::sendEvent(&cible, &sortie);
    return false;
  }
  QDropEvent depot(QPointF(p), possibles, &donnees, boutons, touches);
  depot.setDropAction(action);
  QCoreApplication::sendEvent(&cible, &depot);
  return depot.isAccepted();
}

std::optional<InfoBulleEssai> SimulerInfoBulle(TControl& AControle, TPoint APoint) {
  // A hint still shown would pass for the answer: it goes at once.
  MasquerHintApplication();
  QWidget& widget = WidgetQt(AControle);
  const QPoint local(APoint.X, APoint.Y);
  QHelpEvent demande(QEvent::ToolTip, local, widget.mapToGlobal(local));
  QCoreApplication::sendEvent(&widget, &demande);
  TraiterEvenements();
  const THintWindow* bulle = HintWindowCourante();
  if (!bulle || !WidgetQt(*bulle).isVisible()) return std::nullopt;
  return InfoBulleEssai{bulle->Caption(), ColorToRGB(bulle->Color())};
}

void SimulerTouche(Word AVk, TShiftState AShift) {
  QWindow* fenetre = FenetreFocus();
  const ToucheQt touche = ToucheDepuisVk(AVk, AShift);
  Qt::KeyboardModifiers mods = Modificateurs(AShift);
  if (touche.Pave) mods |= Qt::KeypadModifier;
  EnvoyerTouche(fenetre, touche.Code, touche.Texte, mods);
  TraiterEvenements();
}

void SimulerCaracteres(StringView ATexte) {
  QWindow* fenetre = FenetreFocus();
  const QString texte = QString::fromStdU16String(std::u16string(ATexte));
  for (qsizetype i = 0; i < texte.size(); ++i) {
    // A character outside the basic plane is one key giving both halves.
    const qsizetype n = texte.at(i).isHighSurrogate() && i + 1 < texte.size() ? 2 : 1;
    const QString caractere = texte.mid(i, n);
    i += n - 1;
    const QChar c = caractere.at(0);
    // Letters of the keyboard's layout have a key of their own; others come
    // as text alone, as an input method gives them.
    const int code = n == 1 && c.unicode() < 0x100 && c.toUpper().unicode() < 0x100 && !c.isSpace()
                         ? c.toUpper().unicode()
                         : (c == QLatin1Char(' ') ? int(Qt::Key_Space) : int(Qt::Key_unknown));
    EnvoyerTouche(fenetre, code, caractere, Qt::NoModifier);
  }
  TraiterEvenements();
}

CompteurBips::CompteurBips() {
  RemplacerBip([nombre = FNombre](unsigned) { ++*nombre; });
}

CompteurBips::~CompteurBips() { RemplacerBip(nullptr); }

void AvancerTemps(uint64_t AMs) {
  if (!gSourceInstallee) {
    DefinirSourceTickCount(&HorlogeEssais);
    gSourceInstallee = true;
  }
  if (!gGele) {
    gValeurGelee = HorlogeEssais();
    gGele = true;
  }
  gValeurGelee += AMs;
  TraiterEvenements();
}

namespace {
// The toolkit's own state does not change with a simulated deactivation: it
// never says it is active again, so a test that simulated one leaves it.
bool gDesactivationSimulee = false;
}  // namespace

void SimulerDesactivationApplication() {
  gDesactivationSimulee = true;
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  TraiterEvenements();
}

void RetablirEtatApplication() {
  if (!gDesactivationSimulee) return;
  gDesactivationSimulee = false;
  emit qApp->applicationStateChanged(QGuiApplication::applicationState());
  TraiterEvenements();
}

void TraiterEvenements() {
  // What one round runs may make more ready (a timer posting a task, an
  // event asking for a paint): a few rounds, bounded.
  for (int i = 0; i < 10; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!BoucleEssais().TraiterPret()) break;
  }
}

void RetablirTempsReel() {
  // A test that installed a source of its own and then gave the system clock back
  // left the tests' clock out: put it back, or the next test's moves would not reach
  // the code (and the system clock may stand behind the time already read).
  if (gSourceInstallee) DefinirSourceTickCount(&HorlogeEssais);
  if (!gGele) return;
  gDecalage = static_cast<int64_t>(gValeurGelee) - static_cast<int64_t>(HorlogeMonotoneMs());
  gGele = false;
}

std::unique_ptr<TBitmap> CaptureControle(TControl& AControle) {
  QWidget& widget = WidgetQt(AControle);
  TraiterEvenements();
  QImage image;
  if (SessionXvfb::EstSousXvfb() && widget.isVisible()) {
    // The screen's pixels are the window's only once the server has it on
    // the screen and its first paint was made.
    if (!AttendreFenetreExposee(AControle))
      ADD_FAILURE() << "la fenêtre du contrôle n'a pas été exposée en 10 s : l'image est celle de l'écran dessous";
    QScreen* ecran = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
    const QPoint coin = widget.mapToGlobal(QPoint(0, 0));
    image = ecran->grabWindow(0, coin.x(), coin.y(), widget.width(), widget.height()).toImage();
  } else {
    image = widget.grab().toImage();
  }
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  ImageQt(*bitmap) = image.convertToFormat(QImage::Format_ARGB32);
  return bitmap;
}

std::unique_ptr<TBitmap> CaptureEcranEntier() {
  if (!SessionXvfb::EstSousXvfb()) return nullptr;
  TraiterEvenements();
  QScreen* ecran = QGuiApplication::primaryScreen();
  if (!ecran) return nullptr;
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  ImageQt(*bitmap) = ecran->grabWindow(0).toImage().convertToFormat(QImage::Format_ARGB32);
  return bitmap;
}

// --- Monitors and cursor ---

struct GardeEssai::Etat {
  std::optional<std::vector<TDescriptionMoniteur>> Moniteurs;
  std::optional<TPoint> Curseur;
  bool PourMoniteurs;
};

GardeEssai::GardeEssai(std::unique_ptr<Etat> AEtat) : FEtat(std::move(AEtat)) {}

GardeEssai::GardeEssai(GardeEssai&& AAutre) noexcept = default;

GardeEssai::~GardeEssai() {
  if (!FEtat) return;
  if (FEtat->PourMoniteurs)
    RemplacerMoniteurs(FEtat->Moniteurs);
  else
    RemplacerPositionCurseur(FEtat->Curseur);
}

GardeEssai DefinirMoniteursEssai(std::vector<MoniteurEssai> AMoniteurs) {
  auto etat = std::make_unique<GardeEssai::Etat>(GardeEssai::Etat{MoniteursRemplaces(), std::nullopt, true});
  std::vector<TDescriptionMoniteur> descriptions;
  for (const MoniteurEssai& m : AMoniteurs) descriptions.push_back({m.Bords, m.ZoneTravail, m.Dpi, m.Principal});
  RemplacerMoniteurs(std::move(descriptions));
  return GardeEssai(std::move(etat));
}

GardeEssai DefinirPositionCurseurEssai(TPoint APoint) {
  auto etat = std::make_unique<GardeEssai::Etat>(GardeEssai::Etat{std::nullopt, PositionCurseurRemplacee(), false});
  RemplacerPositionCurseur(APoint);
  return GardeEssai(std::move(etat));
}

}  // namespace orv
