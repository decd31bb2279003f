// The frame that asks for the address a test e-mail is sent to: one prompt and one edit box,
// hosted in a general dialog by the e-mail settings, titled RS_TitreTesterEnvoi. A rejected entry comes back in red.
// GUI thread only.
#pragma once

#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TKBEdit;
class TKBLabel;

class TFrameSaisieAdresseEMail : public TKBSkinFrame {
public:
  explicit TFrameSaisieAdresseEMail(TComponent* AOwner);

  TKBLabel* lblSaisieAdresse = nullptr;
  TKBEdit* zizSaisieAdresse = nullptr;

  // A non-empty text goes into the box in red (an entry the caller rejected).
  void SetAdresse(StringView ATexte);
  String GetAdresse() const;
  // The label fitted to its text, the box under it, the frame's height around them.
  void Disposer();

protected:
  void ApresCreation() override;
  void DoShowingChanged() override;
};

}  // namespace orv
