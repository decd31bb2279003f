// The base window of the print settings windows: it keeps the text and the interface its
// subclass was made with, finds its list print design panel and takes the height the panel needs.
// GUI thread only.
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBSkinImprimanteListeDesign;

class TKBSkinFormImpression : public TKBSkinForm {
  ORV_CLASSE(TKBSkinFormImpression, TKBSkinForm)
public:
  TKBSkinFormImpression(TComponent* AOwner, StringView ATexte, Ref<IInterface> AInterface, int32_t ANumeroSkin = 1);

  // Where subclasses create their controls; nothing here.
  virtual void InitialiserControles() {}
  // The form base's fit, then the client height taken from the design panel, which then fills it.
  void DemanderAjustement() override;
  // The first child that is a design panel; nullptr without one.
  TKBSkinImprimanteListeDesign* PanneauDesign() const;

protected:
  String FTexte;
  Ref<IInterface> FInterface;
};

}  // namespace orv
