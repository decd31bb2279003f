// The toast: a coloured borderless notice a window or a panel shows over its content, hidden by a
// click or after a while, and the factory the console installs at start-up so that forms and panels
// can show one (TFabriqueToastGlobale). A window keeps its one toast, hidden and shown again, until
// the window goes. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/object/ObjetInterfacable.h"
#include "ui/forms/KBSkinForm.h"
#include "ui/skin/InterfacesFiches.h"

namespace orv {

class TKBPiktFontImage;
class TTimer;

class TKBToastForm : public TKBSkinForm, public IToast {
public:
  // AAncre: the control it shows over, the main form for nullptr; borrowed, it outlives the toast
  // (the toast belongs to the anchor's form).
  TKBToastForm(TComponent* AOwner, TControl* AAncre);
  ~TKBToastForm() override;

  // IToast. A kind beyond 3 shows as an information (1).
  void Afficher(uint8_t AGenre, StringView ATexte, bool AEnBas) override;
  void Masquer() override;
  // Shown, then hidden after ADuree milliseconds (at least 1).
  void AfficherToastTemporaire(uint8_t AGenre, StringView ATexte, bool AEnBas, int32_t ADuree) override;
  bool EstVisible() override { return Visible(); }
  // The form answers its interface; its life is its owner's business.
  HRESULT QueryInterface(const Guid& AIid, void** AObj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  uint8_t Genre() const { return FGenre; }
  TKBPiktFontImage* PiktFontImage;

protected:
  void DoCreate() override;
  // The kind's colour, the frame, then the text centred right of the pictogram.
  void Paint() override;

private:
  TControl* FAncre;
  uint8_t FGenre = 0;
  std::unique_ptr<TTimer> FTimer;
};

class TInstanciateurToast : public TObjetInterfacable, public IInstanciateurToast {
  ORV_CLASSE(TInstanciateurToast, TObjetInterfacable, IInstanciateurToast)
public:
  TInstanciateurToast() : TObjetInterfacable(true) {}

  // A toast owned by AControle's form (AControle itself when it is a form), the main form without
  // control; nil when there is no such form.
  Ref<IToast> CreerToast(TControl* AControle) override;
};

}  // namespace orv
