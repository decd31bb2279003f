#include "platform/vcl/DragObject.h"

#include <QApplication>
#include <QBitmap>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <cstdlib>
#include <exception>
#include <memory>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/DragObjectQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/Moniteurs.h"
#include "platform/vcl/ServicesApplication.h"

namespace orv {

namespace {

// How far the mouse moves before a drag that waits for it starts, as the
// system counts it.
constexpr int kSeuilSysteme = 5;

bool gSansImagesGlissees = false;

// The image under the cursor: a window of its own that takes neither the
// activation nor the mouse, the image's mask colour see-through.
class TFenetreImageGlissee : public QWidget {
public:
  TFenetreImageGlissee()
      : QWidget(nullptr,
                Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }

  void DefinirImage(QImage AImage) {
    FImage = std::move(AImage);
    resize(FImage.size());
    // Where the window manager composes no transparency, the shape keeps the
    // see-through pixels out of the window (the off-screen platform has
    // neither screen nor shapes).
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
      setMask(QBitmap::fromImage(FImage.createAlphaMask()));
    repaint();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter peintre(this);
    peintre.setCompositionMode(QPainter::CompositionMode_Source);
    peintre.drawImage(0, 0, FImage);
  }

private:
  QImage FImage;
};

// The image of a list with its mask colour made transparent.
QImage ImageAvecMasque(const TDragImageList& AListe, int AIndex) {
  QImage image = ImageQt(AListe.Image(AIndex)).convertToFormat(QImage::Format_ARGB32);
  const TColor masque = AListe.MaskColor(AIndex);
  if (masque == clNone) return image;
  const QRgb cle = CouleurQt(masque).rgb() & 0xFFFFFFu;
  for (int y = 0; y < image.height(); ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((ligne[x] & 0xFFFFFFu) == cle) ligne[x] = 0;
  }
  return image;
}

TPoint PointOrvGlisse(QPoint APoint) { return TPoint{APoint.x(), APoint.y()}; }

}  // namespace

// The drag that runs: the mouse and Escape go to it through an application
// filter from the start to the end.
class TGlissement : public QObject {
public:
  TGlissement(TControl& ASource, int ASeuil) : FSource(&ASource), FSeuil(ASeuil < 0 ? kSeuilSysteme : ASeuil) {
    FDepart = PositionDernierAppui();
    qApp->installEventFilter(this);
  }
  ~TGlissement() override { qApp->removeEventFilter(this); }

  TControl* Source() const { return FSource; }
  TDragObject* Objet() const { return FObjet; }
  bool Demarre() const { return FObjet != nullptr; }
  TCursor Curseur() const { return FCurseur; }
  TFenetreImageGlissee* Fenetre() const { return FFenetre.get(); }

  // The drag starts at APoint (screen): the source gives its object.
  void Demarrer(QPoint APoint);
  // The cursor is at APoint (screen).
  void Deplacer(QPoint APoint);
  // Shows the list's image under the cursor in place of the one shown.
  bool RemplacerImage(const TDragImageList& AListe, int AIndex, TPoint APointChaud);
  void MontrerImage(bool AMontree);
  void Oublier(TControl& AControl);

  static void Terminer(bool ADepot);

protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

private:
  bool Filtrer(QEvent* AEvenement);
  void PlacerImage();
  // Whether this drag still runs after a handler of the console ran.
  bool Vivant() const;

  TControl* FSource;
  int FSeuil;
  QPoint FDepart;
  TDragObject* FObjet = nullptr;
  std::unique_ptr<TDragObject> FPossede;
  TControl* FCible = nullptr;
  TPoint FPointCible{0, 0};
  bool FAccepte = false;
  TCursor FCurseur = crDefault;
  TCursor FCurseurAvant = crDefault;
  std::unique_ptr<TFenetreImageGlissee> FFenetre;
  TPoint FPointChaud{0, 0};
  bool FImageMasquee = false;
};

namespace {

std::unique_ptr<TGlissement> gGlissement;

// The console's control at APoint (screen), the image's own window aside.
TControl* ControleSous(QPoint APoint) {
  QWidget* fenetre = nullptr;
  const QWindow* dessus = QGuiApplication::topLevelAt(APoint);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w->windowType() == Qt::ToolTip || !w->geometry().contains(APoint)) continue;
    if (!fenetre || w->windowHandle() == dessus) fenetre = w;
  }
  if (!fenetre) return nullptr;
  QWidget* w = fenetre->childAt(fenetre->mapFromGlobal(APoint));
  return ControleDuWidget(w ? w : fenetre);
}

}  // namespace

bool TGlissement::Vivant() const { return gGlissement.get() == this; }

void TGlissement::Demarrer(QPoint APoint) {
  TDragObject* objet = nullptr;
  FSource->DoStartDrag(objet);
  // Ours from here, even when the handler ended the drag at once.
  std::unique_ptr<TDragObject> possede(objet && objet->AutoFree() ? objet : nullptr);
  if (!Vivant()) return;
  if (!objet) {
    possede = std::make_unique<TDragControlObject>(*FSource);
    objet = possede.get();
  }
  FPossede = std::move(possede);
  FObjet = objet;
  FCurseurAvant = Screen().Cursor();
  TDragImageList* images = FObjet->GetDragImages();
  if (images && !gSansImagesGlissees && images->DragIndex() >= 0 && images->DragIndex() < images->Count())
    RemplacerImage(*images, images->DragIndex(), images->DragHotspot());
  Deplacer(APoint);
}

void TGlissement::Deplacer(QPoint APoint) {
  TControl* cible = ControleSous(APoint);
  bool accepte = false;
  if (cible != FCible) {
    if (FCible) {
      const TPoint p = FCible->ScreenToClient(PointOrvGlisse(APoint));
      bool ignore = false;
      FCible->DragOver(*FObjet, p.X, p.Y, dsDragLeave, ignore);
      if (!Vivant()) return;
    }
    FCible = cible;
    // The control entered is the drag's target while it hears it enter.
    FObjet->FDragTarget = cible;
    FObjet->FDragPos = PointOrvGlisse(APoint);
    if (cible) {
      const TPoint p = cible->ScreenToClient(PointOrvGlisse(APoint));
      FPointCible = p;
      cible->DragOver(*FObjet, p.X, p.Y, dsDragEnter, accepte);
      if (!Vivant()) return;
    }
  } else if (cible) {
    const TPoint p = cible->ScreenToClient(PointOrvGlisse(APoint));
    FPointCible = p;
    cible->DragOver(*FObjet, p.X, p.Y, dsDragMove, accepte);
    if (!Vivant()) return;
  }
  FAccepte = accepte && FCible;
  FObjet->FDragPos = PointOrvGlisse(APoint);
  FObjet->FDragTarget = FCible;
  FObjet->FAccepte = FAccepte;
  FCurseur = FObjet->GetDragCursor(FAccepte, APoint.x(), APoint.y());
  if (!Vivant()) return;
  Screen().SetCursor(FCurseur);
  PlacerImage();
}

void TGlissement::PlacerImage() {
  if (!FFenetre) return;
  const bool montree = !FImageMasquee && !gSansImagesGlissees && (FObjet->AlwaysShowDragImages() || FCible);
  FFenetre->move(FObjet->FDragPos.X - FPointChaud.X, FObjet->FDragPos.Y - FPointChaud.Y);
  FFenetre->setVisible(montree);
}

bool TGlissement::RemplacerImage(const TDragImageList& AListe, int AIndex, TPoint APointChaud) {
  if (gSansImagesGlissees || AIndex < 0 || AIndex >= AListe.Count()) return false;
  if (!FFenetre) FFenetre = std::make_unique<TFenetreImageGlissee>();
  FPointChaud = APointChaud;
  FFenetre->DefinirImage(ImageAvecMasque(AListe, AIndex));
  if (FObjet) PlacerImage();
  return true;
}

void TGlissement::MontrerImage(bool AMontree) {
  FImageMasquee = !AMontree;
  if (FObjet) PlacerImage();
}

void TGlissement::Oublier(TControl& AControl) {
  if (FCible == &AControl) {
    FCible = nullptr;
    FAccepte = false;
    if (FObjet) {
      FObjet->FDragTarget = nullptr;
      FObjet->FAccepte = false;
    }
  }
  if (FSource != &AControl) return;
  // The source goes: the drag ends without a word to it, whose virtuals no
  // longer answer.
  std::unique_ptr<TGlissement> fin = std::move(gGlissement);
  if (fin->FObjet) {
    Screen().SetCursor(fin->FCurseurAvant);
    fin->FObjet->FAnnulation = true;
  }
  if (fin->FCible) {
    bool ignore = false;
    fin->FCible->DragOver(*fin->FObjet, fin->FPointCible.X, fin->FPointCible.Y, dsDragLeave, ignore);
  }
}

void TGlissement::Terminer(bool ADepot) {
  // The drag is over before any handler runs: one that starts another drag
  // or ends this one again finds it gone.
  std::unique_ptr<TGlissement> fin = std::move(gGlissement);
  if (!fin || !fin->FObjet) return;
  if (fin->FFenetre) fin->FFenetre->hide();
  Screen().SetCursor(fin->FCurseurAvant);
  TDragObject& objet = *fin->FObjet;
  TControl* cible = fin->FCible;
  const bool depose = ADepot && cible && fin->FAccepte;
  const std::weak_ptr<const bool> cibleVivante = cible ? cible->JetonVie() : std::weak_ptr<const bool>();
  const std::weak_ptr<const bool> sourceVivante = fin->FSource->JetonVie();
  objet.FAnnulation = !ADepot;
  objet.FDepose = depose;
  if (cible) {
    bool ignore = false;
    cible->DragOver(objet, fin->FPointCible.X, fin->FPointCible.Y, dsDragLeave, ignore);
  }
  if (depose && !cibleVivante.expired()) cible->DragDrop(objet, fin->FPointCible.X, fin->FPointCible.Y);
  const bool prise = depose && !cibleVivante.expired();
  if (!sourceVivante.expired())
    fin->FSource->DoEndDrag(prise ? cible : nullptr, prise ? fin->FPointCible.X : 0, prise ? fin->FPointCible.Y : 0);
}

bool TGlissement::eventFilter(QObject*, QEvent* AEvenement) {
  // The handlers of the drag's controls may raise: the application's
  // handler hears it here, before it could unwind through the toolkit.
  try {
    return Filtrer(AEvenement);
  } catch (...) {
    ExecuterGarde([&] { std::rethrow_exception(std::current_exception()); });
    return true;
  }
}

bool TGlissement::Filtrer(QEvent* AEvenement) {
  switch (AEvenement->type()) {
    case QEvent::MouseMove: {
      const QPoint p = static_cast<QMouseEvent*>(AEvenement)->globalPosition().toPoint();
      if (!Demarre()) {
        if (std::abs(p.x() - FDepart.x()) < FSeuil && std::abs(p.y() - FDepart.y()) < FSeuil) return false;
        Demarrer(p);
        return true;
      }
      Deplacer(p);
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      const auto* e = static_cast<QMouseEvent*>(AEvenement);
      const bool relache = AEvenement->type() == QEvent::MouseButtonRelease;
      if (!Demarre()) {
        // Released or another button before the threshold: no drag, the
        // click goes on.
        if (relache || e->button() != Qt::LeftButton) gGlissement.reset();
        return false;
      }
      if (e->button() == Qt::RightButton && !relache) {
        Terminer(false);
        return true;
      }
      if (e->button() == Qt::LeftButton && relache) {
        // Dropped where the last move left the drag, which its target heard.
        FSource->FCliquee = false;
        Terminer(true);
        return true;
      }
      return true;
    }
    case QEvent::KeyPress:
      if (Demarre() && static_cast<QKeyEvent*>(AEvenement)->key() == Qt::Key_Escape) {
        Terminer(false);
        return true;
      }
      return false;
    default: return false;
  }
}

// --- TDragObject ---

TDragObject::~TDragObject() = default;

TCursor TDragObject::GetDragCursor(bool AAccepted, int, int) { return AAccepted ? crDrag : crNoDrop; }

void TDragObject::ShowDragImage() {
  if (gGlissement && gGlissement->Objet() == this) gGlissement->MontrerImage(true);
}

void TDragObject::HideDragImage() {
  if (gGlissement && gGlissement->Objet() == this) gGlissement->MontrerImage(false);
}

TCursor TDragControlObject::GetDragCursor(bool AAccepted, int, int) {
  return AAccepted ? FControl->DragCursor() : crNoDrop;
}

TDragImageList* TDragControlObject::GetDragImages() { return FControl->GetDragImages(); }

// --- TControl's side ---

void TControl::BeginDrag(bool AImmediate, int AThreshold) {
  if (gGlissement) return;
  gGlissement = std::make_unique<TGlissement>(*this, AThreshold);
  if (!AImmediate) return;
  const TPoint curseur = Mouse().CursorPos();
  gGlissement->Demarrer(QPoint(curseur.X, curseur.Y));
}

void TControl::EndDrag(bool ADrop) {
  if (!gGlissement || gGlissement->Source() != this) return;
  if (!gGlissement->Demarre()) {
    gGlissement.reset();
    return;
  }
  TGlissement::Terminer(ADrop);
}

bool TControl::Dragging() const { return gGlissement && gGlissement->Source() == this; }

void TControl::DragOver(TDragObject& ASource, int AX, int AY, TDragState AState, bool& AAccept) {
  AAccept = false;
  if (!OnDragOver) return;
  AAccept = true;
  OnDragOver(*this, ASource, AX, AY, AState, AAccept);
}

void TControl::DragDrop(TDragObject& ASource, int AX, int AY) {
  if (OnDragDrop) OnDragDrop(*this, ASource, AX, AY);
}

void TControl::DoStartDrag(TDragObject*& ADragObject) {
  if (OnStartDrag) OnStartDrag(*this, ADragObject);
}

void TControl::DoEndDrag(TControl* ATarget, int AX, int AY) {
  if (OnEndDrag) OnEndDrag(*this, ATarget, AX, AY);
}

// --- The image list's side ---

bool TDragImageList::DefinirImageCurseur(int AIndex, int AHotX, int AHotY) {
  if (!gGlissement || !gGlissement->Demarre()) return false;
  return gGlissement->RemplacerImage(*this, AIndex, TPoint{AHotX, AHotY});
}

// --- Queries ---

TDragObject* DragObjetCourant() { return gGlissement ? gGlissement->Objet() : nullptr; }

TCursor CurseurGlissement() { return gGlissement && gGlissement->Demarre() ? gGlissement->Curseur() : crDefault; }

QWidget* FenetreImageGlissee() {
  if (!gGlissement || !gGlissement->Fenetre()) return nullptr;
  return gGlissement->Fenetre();
}

bool ImageGlisseeVisible() {
  const QWidget* f = FenetreImageGlissee();
  return f && f->isVisible();
}

TRect BordsImageGlissee() {
  const QWidget* f = FenetreImageGlissee();
  if (!f) return Rect(0, 0, 0, 0);
  const QRect g = f->geometry();
  return Rect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

bool SansSupportDragImageList() { return gSansImagesGlissees; }
void DefinirSansSupportDragImageList(bool AValue) { gSansImagesGlissees = AValue; }

void OublierControleGlisse(TControl& AControl) {
  if (gGlissement) gGlissement->Oublier(AControl);
}

}  // namespace orv
