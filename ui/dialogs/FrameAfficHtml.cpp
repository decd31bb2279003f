/*
 * Shows an error as two wrapped labels above an HTML viewer, inside a general dialog box.
 * AfficherErreurHtml creates the frame, gives it to the box, fills it, sizes the box and runs it
 * modally.
 */
#include "ui/dialogs/FrameAfficHtml.h"

#include "platform/win/Ressources.h"
#include "ui/controls/KBLabel.h"
#include "ui/dialogs/Chaines_Saisies.h"
#include "ui/html/KBHTMLViewer.h"
#include "ui/messages/KBBoiteDeDialogue.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

TFrameAfficHtml::TFrameAfficHtml(TComponent* AOwner) : TKBSkinFrame(AOwner) {
  SetBounds(0, 0, 520, 274);
  const auto libelle = [this](int ATop) {
    auto& l = Creer<TKBLabel>(*this);
    l.SetParent(this);
    // alTop stacks controls by their top position, so the starting values 0 and 30 keep the
    // explanation above the message.
    l.SetTop(ATop);
    l.SetAlign(alTop);
    l.SetAlignWithMargins(true);
    l.SetWordWrap(true);
    return &l;
  };
  ExplicationErreurComp = libelle(0);
  MessageErreurComp = libelle(30);
  HTMLViewer = &Creer<TKBHTMLViewer>(*this);
  HTMLViewer->SetParent(this);
  HTMLViewer->SetAlignWithMargins(true);
  HTMLViewer->SetEditable(false);
  HTMLViewer->SetCursorEdit(crHandPoint);
  HTMLViewer->VertScrollBar().SetVisible(false);
  HTMLViewer->VertScrollBar().SetTracking(true);
}

void AfficherErreurHtml(StringView ATitre, StringView AExplication, StringView AMessage, StringView AHtml) {
  // Without owner: the dialog frees the frame it still holds.
  TFrameAfficHtml* frame = NouvelleBoite<TFrameAfficHtml>(nullptr);
  TKBBoiteDeDialogueGenerale* boite = nullptr;
  // Until the box exists nothing else would free the frame, so a failed construction must release
  // it here.
  try {
    boite = NouvelleBoite<TKBBoiteDeDialogueGenerale>(FicheDuDessus(nullptr), TKBBDBoutons{KBBFermer}, ATitre, frame);
  } catch (...) {
    Liberer(frame);
    throw;
  }
  // From here on the box is freed on every exit, including an exception while the HTML loads.
  struct Liberation {
    TKBBoiteDeDialogueGenerale* Boite;
    ~Liberation() { Liberer(Boite); }
  } liberation{boite};
  frame->ExplicationErreurComp->SetCaption(AExplication);
  frame->MessageErreurComp->SetCaption(LoadResString(RS_ErreurHtml) + u" " + String(AMessage));
  frame->HTMLViewer->SetAlign(alClient);
  frame->HTMLViewer->ChargerHtml(AHtml);
  boite->SetResizeable(true);
  // The size is adjusted once the labels and the viewer have their content, and before the box is
  // shown.
  boite->AjusterTaille(false);
  boite->ShowModal();
}

}  // namespace orv
