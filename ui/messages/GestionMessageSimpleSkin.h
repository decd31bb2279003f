// The handler that shows the console's simple messages in skinned boxes: an
// information or error in an information box, a question in a confirmation,
// anything else in a general dialog, with the text in a frame with check
// boxes, or a control of the caller's hosted instead of the text. The
// console puts it at the bottom of the message stack at start-up. GUI
// thread only: the global message functions never reach it from another
// thread.
#pragma once

#include <cstdint>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/ObjetInterfacable.h"
#include "ui/messages/KBBoiteDeDialogue.h"

namespace orv {

// The dialog's buttons for the service's: yes, no, cancel, retry, yes to
// all and no to all as they are; OK is "&Valider" only beside Cancel alone
// (the whole set 12), else "&Fermer"; bits 5 and 8 give nothing, 9 to 15 are
// ignored.
TKBBDBoutons TraduireBoutonsMessage(TypeBoutonsMessage ABoutons);

// The content width a message box takes when asked to fit its text: at
// least 300, else the widest line of the text in Arial 9 plus 30, or the
// title in Arial 9 bold plus 30.
int LargeurContenuMessage(StringView ATexte, StringView ATitre);

class TGestionMessageSimpleSkin : public TObjetInterfacable, public IGestionMessageSimple {
  ORV_CLASSE(TGestionMessageSimpleSkin, TObjetInterfacable, IGestionMessageSimple)
public:
  // Auto-free.
  explicit TGestionMessageSimpleSkin(int32_t ANature);

  // Unseen: mrYes, or mrOk for an error and a hosted form. Seen: the answer
  // of the button that closed the box (0 when none did, or at once for a
  // stackable box shown without waiting). A hosted control goes back to its
  // parent and alignment whatever happens. A box that does not wait in the
  // queue is freed once closed.
  TModalResult Afficher(bool AAvecAffichage, StringView ATexte, StringView ATitre, uint8_t AGenre,
                        TypeBoutonsMessage ABoutons, TControl* AControle, bool AAjusterLargeur, bool AModal,
                        uint8_t AEmpilable, bool ATexteHTML) override;
  // The same boxes closing by themselves after ADelai milliseconds (0: no
  // countdown); a box left alone answers 0.
  TModalResult AfficherAvecDelai(StringView ATexte, StringView ATitre, int32_t ADelai, uint8_t AGenre,
                                 TypeBoutonsMessage ABoutons, bool AModal, uint8_t AEmpilable,
                                 bool ATexteHTML) override;
  int32_t GetNature() override { return FNature; }

private:
  int32_t FNature;
};

// Start-up of the windowed console: the message stack with the skinned
// handler (nature 1) at the bottom, registered; the stack is answered.
Ref<IPileGestionMessageSimple> InstallerGestionMessageSimpleSkin();

}  // namespace orv
