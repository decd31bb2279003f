// Controls shown as popup windows: a borderless top-level window of the
// toolkit with the flags the options ask for, tied to its owner's window by
// an event filter (hidden with it, cancel mode when it moves or changes size)
// and to the application's activation (cancel mode when another application
// takes it). The owner's window is looked up again each time the popup is
// shown: the owner may have been put in a form after the popup was made.
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWindow>

#include "platform/vcl/ControlsQt.h"

namespace orv {

struct TWinControl::Surgissante : QObject {
  Surgissante(TWinControl& AControle, TOptionsSurgissante AOptions, TWinControl* AProprietaire)
      : Controle(AControle),
        Options(AOptions),
        Proprietaire(AProprietaire),
        VieProprietaire(AProprietaire ? AProprietaire->JetonVie() : std::weak_ptr<const bool>()) {
    WidgetQt(AControle).installEventFilter(this);
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState AEtat) {
      if (AEtat != Qt::ApplicationActive) Annuler();
    });
  }

  // The window of the owner, when the owner still lives.
  QWidget* FenetreProprietaire() const {
    if (!Proprietaire || VieProprietaire.expired()) return nullptr;
    return WidgetQt(*Proprietaire).window();
  }

  void Attacher() {
    QWidget* fenetre = FenetreProprietaire();
    if (fenetre != Surveillee.data()) {
      if (Surveillee) Surveillee->removeEventFilter(this);
      Surveillee = fenetre;
      if (fenetre) fenetre->installEventFilter(this);
    }
    // Kept above its owner's window by the desktop, as a dialog is.
    QWidget& popup = WidgetQt(Controle);
    if (fenetre && fenetre->windowHandle() && popup.windowHandle())
      popup.windowHandle()->setTransientParent(fenetre->windowHandle());
    // A popup that may take the activation takes it when shown (a drop-down
    // list that keeps the keys): a desktop without a window manager would
    // leave it to the window the user was in.
    if (!Options.Contient(osSansActivation)) popup.activateWindow();
  }

  void Annuler() {
    if (WidgetQt(Controle).isVisible()) Controle.ModeAnnule();
  }

  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    if (Controle.ComponentState().Contient(csDestroying)) return false;
    if (AObjet == &WidgetQt(Controle)) {
      if (AEvenement->type() == QEvent::Show) Attacher();
      if (AEvenement->type() == QEvent::WindowDeactivate && Options.Contient(osAnnuleSiInactive)) Annuler();
      return false;
    }
    if (AObjet != Surveillee.data()) return false;
    switch (AEvenement->type()) {
      case QEvent::Hide: Controle.Hide(); break;
      case QEvent::Move:
      case QEvent::Resize: Annuler(); break;
      default: break;
    }
    return false;
  }

  TWinControl& Controle;
  TOptionsSurgissante Options;
  TWinControl* Proprietaire;
  std::weak_ptr<const bool> VieProprietaire;
  QPointer<QWidget> Surveillee;
};

void TWinControl::LibererSurgissante::operator()(Surgissante* AEtat) const { delete AEtat; }

void TWinControl::DefinirFenetreSurgissante(TOptionsSurgissante AOptions, TWinControl* AProprietaire) {
  if (EstFenetre() && !FSurgissante) throw EInvalidOperation(RS_FicheSurgissante);
  SetParent(nullptr);
  FSurgissante.reset(new Surgissante(*this, AOptions, AProprietaire));
  const bool sansActivation = AOptions.Contient(osSansActivation);
  // A window never activated, neither when shown nor when clicked, is of
  // the tooltips' kind for the desktop (and for every platform of the
  // toolkit): placed where asked, without a task-bar entry.
  Qt::WindowFlags drapeaux = Qt::FramelessWindowHint;
  if (sansActivation)
    drapeaux |= Qt::ToolTip | Qt::WindowDoesNotAcceptFocus;
  else
    drapeaux |= AOptions.Contient(osFenetreOutil) ? Qt::Tool : Qt::Window;
  if (AOptions.Contient(osDessus)) drapeaux |= Qt::WindowStaysOnTopHint;
  if (!AOptions.Contient(osOmbre)) drapeaux |= Qt::NoDropShadowWindowHint;
  FWidget->setParent(nullptr, drapeaux);
  FWidget->setAttribute(Qt::WA_ShowWithoutActivating, sansActivation);
  if (sansActivation) {
    // A click in it must not move the focus there either: no window of it
    // takes the focus.
    FWidget->setFocusPolicy(Qt::NoFocus);
    for (QWidget* enfant : FWidget->findChildren<QWidget*>()) enfant->setFocusPolicy(Qt::NoFocus);
  }
  PlacerWidget();
  AppliquerVisibilite();
}

void TWinControl::SetBoundsEcran(int ALeft, int ATop, int AWidth, int AHeight) {
  if (EstFenetre() || !Parent()) return SetBounds(ALeft, ATop, AWidth, AHeight);
  const TPoint p = Parent()->ScreenToClient(TPoint{ALeft, ATop});
  SetBounds(p.X, p.Y, AWidth, AHeight);
}

}  // namespace orv
