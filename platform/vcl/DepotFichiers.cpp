// Files dragged from the desktop onto a control that accepts them: the
// toolkit's drag events turned into the control's FichiersEntrent,
// FichiersSurvolent, FichiersDeposes and FichiersSortent.
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/ServicesApplication.h"

namespace orv {

namespace {

const QString kTypeListeUri = QStringLiteral("text/uri-list");

// Gives nullptr for a control that is no TWinControl or does not accept files at the moment. Each
// drag event asks again, so a control that stops accepting during a drag has the next event
// ignored.
TWinControl* Receveur(TControl& AControle) {
  auto* c = dynamic_cast<TWinControl*>(&AControle);
  return c && c->AccepteFichiersDeposes() ? c : nullptr;
}

// An empty result covers missing data, another format and a list that yields no file; the enter
// and drop handlers refuse all three alike.
std::vector<String> FichiersDepot(const QMimeData* ADonnees) {
  if (!ADonnees || !ADonnees->hasFormat(kTypeListeUri)) return {};
  const QByteArray liste = ADonnees->data(kTypeListeUri);
  // The span only borrows the bytes, so the named array must outlive this call.
  return FichiersDeListeUri(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(liste.constData()), static_cast<size_t>(liste.size())));
}

TShiftState EtatDepot(const QDropEvent& AEvenement) {
  TShiftState etat;
  const Qt::KeyboardModifiers touches = AEvenement.modifiers();
  const Qt::MouseButtons boutons = AEvenement.buttons();
  if (touches & Qt::ShiftModifier) etat.Inclure(ssShift);
  if (touches & Qt::ControlModifier) etat.Inclure(ssCtrl);
  if (touches & Qt::AltModifier) etat.Inclure(ssAlt);
  if (boutons & Qt::LeftButton) etat.Inclure(ssLeft);
  if (boutons & Qt::RightButton) etat.Inclure(ssRight);
  if (boutons & Qt::MiddleButton) etat.Inclure(ssMiddle);
  return etat;
}

// Any other action, copy included, becomes dcCopy. The result is only a starting value, which the
// control's handler may change through its reference.
TEffetDepot EffetDepot(Qt::DropAction AAction) {
  switch (AAction) {
    case Qt::LinkAction: return dcLink;
    case Qt::MoveAction: return dcMove;
    default: return dcCopy;
  }
}

Qt::DropAction ActionQt(TEffetDepot AEffet) {
  switch (AEffet) {
    case dcLink: return Qt::LinkAction;
    case dcMove: return Qt::MoveAction;
    default: return Qt::CopyAction;
  }
}

// The toolkit's position is fractional and relative to the widget; it is rounded, so 10.6 gives
// 11.
TPoint PointDepot(const QDropEvent& AEvenement) {
  const QPoint p = AEvenement.position().toPoint();
  return TPoint{p.x(), p.y()};
}

// Accepts the event with the control's effect, when the source offers it.
void Repondre(QDropEvent& AEvenement, bool AAccepte, TEffetDepot AEffet) {
  const Qt::DropAction action = ActionQt(AEffet);
  // The possible actions are a set of bits. If the source offers only copy and the control chose
  // dcMove, the intersection is empty and the event is ignored, even though the handler returned
  // true.
  if (AAccepte && (AEvenement.possibleActions() & action)) {
    AEvenement.setDropAction(action);
    // A plain accept keeps the action set just above; acceptProposedAction would put the source's
    // proposal back.
    AEvenement.accept();
  } else {
    AEvenement.ignore();
  }
}

}  // namespace

void TWinControl::AccepterFichiersDeposes(bool AValue) {
  FAccepteFichiers = AValue;
  FWidget->setAcceptDrops(AValue);
}

// By default a drag may enter and hover with the proposed effect, but the drop is refused: a
// control must override FichiersDeposes to take the files.
bool TWinControl::FichiersEntrent(const std::vector<String>&, TShiftState, TPoint, TEffetDepot&) { return true; }
bool TWinControl::FichiersSurvolent(TShiftState, TPoint, TEffetDepot&) { return true; }
bool TWinControl::FichiersDeposes(const std::vector<String>&, TShiftState, TPoint, TEffetDepot&) { return false; }

void TWidgetControle::dragEnterEvent(QDragEnterEvent* AEvenement) {
  TWinControl* c = Receveur(FControle);
  const std::vector<String> fichiers = c ? FichiersDepot(AEvenement->mimeData()) : std::vector<String>{};
  if (fichiers.empty()) return AEvenement->ignore();
  TEffetDepot effet = EffetDepot(AEvenement->proposedAction());
  // Stays false if the handler raises before returning, so the event is then ignored.
  bool accepte = false;
  ExecuterGarde(
      [&] { accepte = c->FichiersEntrent(fichiers, EtatDepot(*AEvenement), PointDepot(*AEvenement), effet); });
  Repondre(*AEvenement, accepte, effet);
}

void TWidgetControle::dragMoveEvent(QDragMoveEvent* AEvenement) {
  TWinControl* c = Receveur(FControle);
  if (!c) return AEvenement->ignore();
  TEffetDepot effet = EffetDepot(AEvenement->proposedAction());
  bool accepte = false;
  // The files are not passed again while hovering; a control that needs them must keep them from
  // FichiersEntrent.
  ExecuterGarde([&] { accepte = c->FichiersSurvolent(EtatDepot(*AEvenement), PointDepot(*AEvenement), effet); });
  Repondre(*AEvenement, accepte, effet);
}

void TWidgetControle::dragLeaveEvent(QDragLeaveEvent* AEvenement) {
  if (TWinControl* c = Receveur(FControle)) ExecuterGarde([&] { c->FichiersSortent(); });
  AEvenement->accept();
}

void TWidgetControle::dropEvent(QDropEvent* AEvenement) {
  TWinControl* c = Receveur(FControle);
  const std::vector<String> fichiers = c ? FichiersDepot(AEvenement->mimeData()) : std::vector<String>{};
  if (fichiers.empty()) {
    // The toolkit sends no leave event after a drop, so the control is told here that the drag is
    // gone. When there are files, only FichiersDeposes is called, and it must also end any hover
    // display.
    if (c) ExecuterGarde([&] { c->FichiersSortent(); });
    return AEvenement->ignore();
  }
  TEffetDepot effet = EffetDepot(AEvenement->proposedAction());
  bool accepte = false;
  ExecuterGarde(
      [&] { accepte = c->FichiersDeposes(fichiers, EtatDepot(*AEvenement), PointDepot(*AEvenement), effet); });
  Repondre(*AEvenement, accepte, effet);
}

}  // namespace orv
