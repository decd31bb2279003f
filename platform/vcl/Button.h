// The push button of the console's dialogs, over the toolkit's push button:
// its caption's "&" letter is its accelerator, a click sets its form's
// ModalResult (which ends a modal run) and then runs its action or OnClick,
// and the form's Enter and Escape click its Default and Cancel buttons. A
// picture may stand left of the caption (greyed while the button is
// disabled). GUI thread only.
#pragma once

#include <memory>

#include "platform/rtl/Types.h"
#include "platform/vcl/StdCtrls.h"

namespace orv {

class TBasicAction;
class TControlActionLink;
class TGraphic;
class TCustomImageList;

class TCustomButton : public TButtonControl {
public:
  explicit TCustomButton(TComponent* AOwner);
  ~TCustomButton() override;

  // Set into the parent form's ModalResult by a click; mrNone by default.
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult AValue) { FModalResult = AValue; }
  // The caption cut at blanks into lines as wide as the button.
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue);
  // The action the button shows and runs (see TControlActionLink); nullptr
  // for none or once it is freed.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* AAction);
  // The picture left of the caption: the image at ImageIndex of Images (the
  // list is borrowed and must outlive the button or be taken off first; the
  // image is read when either changes). -1, an index outside the list or no
  // list: no picture.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* AImages);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue);

  // Sets the form's ModalResult, then runs OnClick when the code set one,
  // else the linked action's Execute. The handlers may free the button.
  void Click() override;

protected:
  bool EstBoutonPoussoir() const override { return true; }
  void TexteModifie() override;
  void FontChanged() override;
  void Resize() override;
  void StyleElementsChanged() override;
  // A picture shown in place of the image list's (copied as it draws, its
  // transparency kept); nullptr or an empty picture gives the list's back.
  void SetImageImposee(const TGraphic* AImage);

private:
  struct Impl;
  // The toolkit's button takes the caption, cut into lines with WordWrap.
  void Actualiser();
  // Gives the toolkit's button the picture that shows now.
  void ActualiserImage();

  TModalResult FModalResult = 0;
  bool FWordWrap = false;
  TCustomImageList* FImages = nullptr;
  int FImageIndex = -1;
  std::unique_ptr<Impl> FImpl;
  std::unique_ptr<TControlActionLink> FLienAction;
};

class TButton : public TCustomButton {
public:
  using TCustomButton::TCustomButton;
};

}  // namespace orv
