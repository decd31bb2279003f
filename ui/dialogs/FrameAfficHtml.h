// The dialog that explains an error: a line of explanation, the error's message and an HTML body
// read-only in a viewer, with "Fermer". GUI thread only.
#pragma once

#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TKBHTMLViewer;
class TKBLabel;

class TFrameAfficHtml : public TKBSkinFrame {
public:
  explicit TFrameAfficHtml(TComponent* AOwner);

  TKBLabel* ExplicationErreurComp;
  TKBLabel* MessageErreurComp;
  TKBHTMLViewer* HTMLViewer;
};

// Shows the dialog modally over the top form; it is freed however it ends.
void AfficherErreurHtml(StringView ATitre, StringView AExplication, StringView AMessage, StringView AHtml);

}  // namespace orv
