// The drag of rows inside or between the console's lists: the image under the cursor shows what
// is dragged (a title box) and, below it, what dropping here would do (an action box with its
// pictogram), built again each time the control under the cursor changes or a list changes the
// action. The lists decide the action and whether they accept it; this object turns that into
// the image and, where the system shows no drag images, the cursor. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/PiktFontCombinaisons.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/DragObject.h"

namespace orv {

class THtmlDocument;
class TBitmap;

enum TDragAction : uint8_t {
  dlaSuppression,
  dlaChangerPosition,
  dlaDeplacement,
  dlaInsererDedans,
  dlaExtraire,
  dlaAucun
};

class TDragControlKerbel : public TDragControlObjectEx {
public:
  enum TDropLinePosition : uint8_t { dlpNone, dlpBottom, dlpTop, dlpInside };
  using TNotifyEvent = std::function<void(TDragControlKerbel& ASender)>;

  // The drag of AControl, the source list; ADefaultAction is the action a target that says
  // nothing gets. The drag frees it when it ends.
  TDragControlKerbel(TControl& AControl, TDragAction ADefaultAction);
  ~TDragControlKerbel() override;

  // The action back to the default, no caption of the list's, no pictogram of its own, refused.
  void Reinitialiser();
  // Keeps the title and width of the source while the drag is over another control (once), then
  // Reinitialiser.
  void Backup();
  // Gives them back, then Reinitialiser.
  void Restore();
  // Where the image was last built: over the source, over no control, over another one.
  bool OnOrigin() const;
  bool NoWhere() const;
  bool SomeWhereElse() const;
  void HintParDefaut() { Hint.clear(); }

  bool AcceptDrag() const { return FAcceptDrag; }
  void SetAcceptDrag(bool AValue) { FAcceptDrag = AValue; }
  TDragAction LookDragAction() const { return FDragAction; }
  void SetLookDragAction(TDragAction AValue) { FDragAction = AValue; }
  TDragAction DefaultAction() const { return FDefaultAction; }
  TDictionnaireExtensions& DicoExtensions() { return *FDicoExtensions; }
  // The list's own pictogram for the action box, kept whatever the state.
  void DefinirIcone(const TypeInfoChar& AIcone);
  const TypeInfoChar& Icone() const { return FIcone; }
  TControl* Target() const { return FTarget; }

  // Builds the image again for the control ASender (nothing while Title is empty).
  void RecreateImgDrag(TControl* ASender, TDragState AState);
  // A drag image list showing nothing: one see-through 1 x 1 image.
  static std::unique_ptr<TDragImageList> CreerImageDragVide();

  // The display state (0 to 11) of the action, the acceptance and where the drag is.
  int EtatAffichage() const;
  // The action box's text now: the list's caption, else the state's.
  String TexteAction() const;
  // The cursor of a state where the system shows no drag images.
  static TCursor CurseurEtat(int AEtat);
  // The image built last; nullptr when none was.
  const TBitmap* ImageGlissee() const;

  TCursor GetDragCursor(bool AAccepted, int AX, int AY) override;
  TDragImageList* GetDragImages() override { return FOpaqueDragImgList.get(); }

  String Hint;   // the list's caption for the action box (empty: the state's)
  String Title;  // the title box's text; empty: no image
  TRect OverlayRect{0, 0, 0, 0};
  TDropLinePosition OverlayLine = dlpNone;
  int DefaultWidth = 240;  // widest text, at 96 pixels per inch
  int FontSize = 8;        // of the HTML captions' default font
  TNotifyEvent OnNotifyTargetChange;

private:
  struct TBoite;
  TBoite Mesurer(TCanvas& ACanvas, StringView ATexte, bool AGras, const TypeInfoChar& APicto, int AW, int AM);
  void Dessiner(TCanvas& ACanvas, const TBoite& ABoite, const TRect& AZone, int ADecalageTexte, int AM);

  TypeInfoChar FIcone;
  bool FCustomImg = false;
  TControl* FTarget;
  std::unique_ptr<THtmlDocument> FHtmlDoc;
  std::unique_ptr<TDragImageList> FOpaqueDragImgList;
  TDragAction FDefaultAction;
  TDragAction FDragAction = dlaAucun;
  bool FAcceptDrag = false;
  bool FBkp = false;
  int FBkpDefaultWidth = 0;
  String FBkpTitle;
  std::unique_ptr<TDictionnaireExtensions> FDicoExtensions;
};

}  // namespace orv
