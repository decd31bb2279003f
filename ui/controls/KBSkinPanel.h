// The skinned panel: the plain area every screen and the dialogs' button rows
// are built on. It takes the skin of its parent, can draw its own caption in
// the skin's caption formats, passes its enabled state to its descendants
// (GestionActivation), announces resizes once per burst (OnPreResize before
// each, OnPostResize once the burst is over), shows a toast as the forms do,
// describes itself to the debugging tools, and takes files dropped from the
// desktop once its owner registers it (AccepterFichiersDeposes(true)),
// showing a green (accepted) or red (refused) veil while they hover.
// GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Panel.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/skin/InfosDebug.h"
#include "ui/skin/InterfacesFiches.h"
#include "ui/skin/KBSkinnable.h"
#include "ui/skin/KBTransmetteurActivation.h"
#include "ui/skin/ToastControle.h"

namespace orv {

class TTimer;

class TKBCustomSkinPanel : public TCustomPanel,
                           public ICommandesDebug,
                           public IInfoDebug,
                           public ITransmetteurActivable,
                           public ISkinnable {
public:
  // The effect a drop handler chooses: dcCopy, dcLink or dcMove.
  using TDragCursor = TEffetDepot;
  // Whether the files are taken; ACursor may be changed.
  using TFileDragAction =
      std::function<bool(TComponent& ASender, TShiftState AShiftState, const TPoint& AMousePos, TDragCursor& ACursor)>;
  using TFileDragOver = TFileDragAction;
  using TFileDragLeave = std::function<bool(TComponent& ASender)>;
  // May change the veil's rectangle (the whole panel at first).
  using TFileCustomDrag = std::function<void(TComponent& ASender, const TPoint& AMousePos, TRect& ADragRect)>;

  // The drop effect codes of the desktop's drag and drop for a cursor:
  // copy 1, link 4, move 2.
  static constexpr uint32_t CodeEffet(TDragCursor ACursor) {
    return ACursor == dcLink ? 4u : ACursor == dcMove ? 2u : 1u;
  }

  explicit TKBCustomSkinPanel(TComponent* AOwner);
  ~TKBCustomSkinPanel() override;

  // The caption the panel draws itself (the platform panel's stays empty):
  // the panel's own name is never taken as caption (a designer's default),
  // and the same text again repaints nothing.
  const String& Caption() const { return FCaption; }
  void SetCaption(StringView AValue);
  TypePCaptionFormat CaptionFormat() const { return FCaptionFormat; }
  void SetCaptionFormat(TypePCaptionFormat AValue);
  // Where the caption was last drawn; empty when it was not.
  const TRect& LabelRect() const { return FLabelRect; }
  // Whether a change of the enabled state reaches the descendants (false
  // by default).
  bool GestionActivation() const { return FGestionActivation; }
  void SetGestionActivation(bool AValue) { FGestionActivation = AValue; }
  TKBCustomSkinnable* KBSkinInformations() const { return FKBSkinInformations.get(); }
  // The veil drawn over the panel while files hover (empty: none), and
  // whether the hovering files are accepted.
  const TRect& RectVoile() const { return FRectVoile; }
  bool DepotAccepte() const { return FDepotAccepte; }
  // The existing files of the drag under way or of the last drop.
  const std::vector<String>& FichiersDeposesPanneau() const { return FFichiersDeposes; }

  // The toast of the panel, made on first use by the application's toast
  // factory; without a factory nothing is shown. The temporary one hides
  // after ADelai milliseconds.
  void AfficherToast(uint8_t AGenre, StringView ATexte, bool AEnBas);
  void AfficherToastTemporaire(uint8_t AGenre, StringView ATexte, bool AEnBas, int32_t ADelai);
  void MasquerToast();
  bool ToastVisible();

  void SetParent(TWinControl* AParent) override;

  // ICommandesDebug, IInfoDebug.
  std::unique_ptr<TDbgCommandList> CommandesDebug() override { return GetCommandesDebug(); }
  std::unique_ptr<TypeDicoDebug> InfosDebug(TypeDebugGeneriques) override { return GetInfosDebug(); }
  // ITransmetteurActivable, through the panel's relay.
  TNotifyEvent GetSurActivation() override;
  void SetSurActivation(TNotifyEvent AEvent) override;
  void MAJActivationDesDescandants(bool AActivation) override;
  // ISkinnable, through the panel's skin mixin.
  TKBSkinData* GetKBSkinData() override;
  void SetKBSkinData(TKBSkinData* ASkinData) override;
  bool IsInitialized() override;
  TEventInitSkinData GetOnInitialiseSkinData() override;
  void SetOnInitialiseSkinData(TEventInitSkinData AEvent) override;
  bool GetUseSkinFont() override;
  void SetUseSkinFont(bool AValue) override;
  void ResetSkinData(bool ATraiteControleFils) override;

  TNotifyEvent OnPreResize;
  TNotifyEvent OnPostResize;
  // The sender is the skin data the panel was given.
  TNotifyEvent OnPostInitSkinData;
  TNotifyEvent OnPaint;
  TFileDragAction OnFileDragEnter;
  TFileDragAction OnFileDrop;
  TFileDragOver OnFileDragOver;
  TFileDragLeave OnFileDragLeave;
  TFileCustomDrag OnFileCustomDrag;

protected:
  // Without their event, the three take the files as a copy.
  virtual bool DoFileDragEnter(TShiftState AShiftState, const TPoint& AMousePos, TDragCursor& ACursor);
  virtual bool DoFileDrop(TShiftState AShiftState, const TPoint& AMousePos, TDragCursor& ACursor);
  // AAfficherVoile (true at first) passed through unchanged here.
  virtual bool DoFileDragOver(TShiftState AShiftState, const TPoint& AMousePos, TDragCursor& ACursor,
                              bool& AAfficherVoile);
  virtual bool DoFileDragLeave();
  virtual void DoPostInitSkinData(TKBSkinData* ASkinData);
  // Errors (no skin) and information (colour set, caption rectangle).
  virtual std::unique_ptr<TypeDicoDebug> GetInfosDebug();
  // "ShowCaption := True" (1) and "ShowCaption := False" (0).
  virtual std::unique_ptr<TDbgCommandList> GetCommandesDebug();
  // Looks for the skin of the parents while the panel has none.
  virtual void InitSkinSiNecessaire();
  virtual void DoPreResize();
  // OnPostResize, then a repaint when the caption is shown.
  virtual void DoPostResize();
  // After the first window creation; nothing here.
  virtual void ApresCreationFenetre() {}

  void CreateWnd() override;
  void Paint() override;
  bool EffacerArrierePlan(TCanvas& ACanvas) override;
  void EnabledChanged() override;
  void FontChanged() override;
  void Resize() override;
  void VisibleChanged() override;

  bool FichiersEntrent(const std::vector<String>& AFichiers, TShiftState AShift, TPoint APoint,
                       TEffetDepot& AEffet) override;
  bool FichiersSurvolent(TShiftState AShift, TPoint APoint, TEffetDepot& AEffet) override;
  bool FichiersDeposes(const std::vector<String>& AFichiers, TShiftState AShift, TPoint APoint,
                       TEffetDepot& AEffet) override;
  void FichiersSortent() override;

private:
  // Keeps the names of AFichiers that denote existing files; whether any.
  bool CollecterFichiers(const std::vector<String>& AFichiers);
  void RetirerVoile();
  void FinRedimensionnement();

  String FCaption;
  TypePCaptionFormat FCaptionFormat = pcfDefault;
  TRect FLabelRect;
  TToastControle FToast{*this};
  std::unique_ptr<TKBCustomSkinnable> FKBSkinInformations;
  std::unique_ptr<TKBTransmetteurActivation> FTransmetteurActivation;
  bool FGestionActivation = false;
  bool FFenetreCreee = false;
  std::unique_ptr<TTimer> FTimerPostResize;
  // The panel owns the names, so that a drop on a panel its owner
  // registered without more cannot reach a missing list.
  std::vector<String> FFichiersDeposes;
  TRect FRectVoile;
  bool FDepotAccepte = false;
  // The answer of the drag's entry: a refused entry keeps the drop refused.
  bool FEntreeAcceptee = false;
};

class TKBSkinPanel : public TKBCustomSkinPanel {
public:
  using TKBCustomSkinPanel::TKBCustomSkinPanel;
};

// A layout panel of the small windows: no bevel, no caption, its parent's colour, aligned on
// AAlign; owned by AProprietaire.
TKBSkinPanel& CreerPanneauMiseEnPage(TComponent& AProprietaire, TWinControl& AParent, TAlign AAlign);

}  // namespace orv
