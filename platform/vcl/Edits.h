// The single-line edit every input field of the console stands on: its text
// (UTF-16, bounded by MaxLength whoever writes it: typing, pasting or code),
// the selection and the caret, read-only and password forms, the clipboard
// commands, and the hooks the skinned edits use: a zone reserved right of the
// text for an icon (its presses come to ClicZoneIcone, never to the editing),
// a frame painted after the platform's, the painting of an empty edit, and
// copy, context menu and drag that can be refused in every state (a password
// field). Over the toolkit's line edit, which no header shows. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

namespace orv {

class TCanvas;

class TCustomEdit : public TWinControl {
public:
  explicit TCustomEdit(TComponent* AOwner);
  ~TCustomEdit() override;

  String Text() const;
  // Cut to MaxLength; raises OnChange (through Change) when the text changed.
  void SetText(StringView AValue);
  // 0: no limit. Typing and pasting stop at it, and text set by code is cut.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int AValue);
  bool ReadOnly() const;
  void SetReadOnly(bool AValue);

  // The selection in characters (UTF-16 units) from the start; without a
  // selection SelStart is the caret.
  int SelStart() const;
  void SetSelStart(int AValue);
  int SelLength() const;
  void SetSelLength(int AValue);
  String SelText() const;
  // Replaces the selection (the caret's place without one), within MaxLength.
  void SetSelText(StringView AValue);
  void SelectAll();
  // Deletes the selected text (the platform's delete command comes here too).
  virtual void ClearSelection();
  // Selects the whole text when the focus comes in by the keyboard or by code
  // (true by default).
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool AValue) { FAutoSelect = AValue; }

  // The character shown for each one of the text; 0: the text in clear.
  char16_t PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char16_t AValue);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  // Typed and set text turned to upper or lower case.
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase AValue);
  // Shown greyed while the text is empty.
  const String& TextHint() const { return FTextHint; }
  void SetTextHint(StringView AValue);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  // bsNone or bsSingle.
  void SetBorderStyle(TBorderStyle AValue);

  // Set by the user's changes of the text, cleared when code sets it.
  bool Modified() const { return FModified; }
  void SetModified(bool AValue) { FModified = AValue; }
  bool CanUndo() const;
  void Undo();
  // Copy and cut do nothing while copying is refused (AutoriserCopie) or the
  // text is masked; cut and paste nothing when read-only.
  // The platform's copy, cut and paste keys and menu come here too.
  virtual void CopyToClipboard();
  virtual void CutToClipboard();
  virtual void PasteFromClipboard();

  // Reserves ALargeur pixels right of the text, inside the frame; the text
  // never runs under them. 0: none.
  void DefinirZoneIcone(int ALargeur);
  int LargeurZoneIcone() const { return FLargeurZone; }
  // The zone in control coordinates (empty without one).
  TRect RectZoneIcone() const;
  // When off, copying, cutting, dragging the text and the platform's context
  // menu are refused, whatever PasswordChar says (on by default).
  void AutoriserCopie(bool AValue);
  void AutoriserMenuContextuel(bool AValue);
  void AutoriserGlisser(bool AValue);
  bool CopieAutorisee() const { return FCopieAutorisee; }
  // Whether the text may leave the field now: copying allowed and the text
  // not masked.
  bool CopiePossible() const;

  // The client area: inside the frame, the icon zone excluded.
  TRect ClientRect() const override;
  // A paint of the whole control, frame and zone included.
  void Invalidate() override;
  void Repaint() override;

  TNotifyEvent OnChange;

protected:
  // The text changed (by the user or by code); raises OnChange unless the
  // descendant's change guard is up (ChangementBloque).
  virtual void Change();
  // A descendant that writes the text inside its own guard answers true
  // while it does, and hears no Change for it.
  virtual bool ChangementBloque() const { return false; }
  // A press (AAppui) or release of the left button inside the icon zone, at
  // APoint in control coordinates; the editing never sees it. Nothing here.
  virtual void ClicZoneIcone(bool /*AAppui*/, TPoint /*APoint*/) {}
  // After the platform painted the edit: ACanvas covers the whole control,
  // frame and icon zone included. Nothing here.
  virtual void PeindreCadre(TCanvas& /*ACanvas*/) {}
  // When the platform paints an edit whose text is empty: true replaces the
  // platform's painting of the text area (its hint; the frame and
  // PeindreCadre still come). ACanvas covers the client area, its origin
  // inside the frame. False here.
  virtual bool PeindreTexteVide(TCanvas& /*ACanvas*/) { return false; }
  // The text as it is to be stored: what a typed or set text becomes (case,
  // length). Descendants may refine it.
  virtual String TexteAccepte(StringView AValue) const;
  void FontChanged() override;
  void ColorChanged() override;
  // Shows ATexte with the caret at ACurseur, without the cut of MaxLength nor
  // TexteAccepte: for descendants that lay the text out themselves (a mask).
  void DefinirTexteAffiche(StringView ATexte, int ACurseur);
  // Whether the platform's own editing may take dropped text (true here).
  void AccepterTexteDepose(bool AValue);

private:
  struct Impl;
  class TLigneEditQt;
  class TValidateurEdit;
  void AppliquerMarges();
  void AppliquerGlisser();
  // The platform frame's width a side (0 without a frame).
  int LargeurCadre() const;

  int FMaxLength = 0;
  bool FAutoSelect = true;
  char16_t FPasswordChar = 0;
  TAlignment FAlignment = taLeftJustify;
  TEditCharCase FCharCase = ecNormal;
  String FTextHint;
  TBorderStyle FBorderStyle = bsSingle;
  bool FModified = false;
  int FLargeurZone = 0;
  bool FCopieAutorisee = true;
  bool FMenuAutorise = true;
  bool FGlisserAutorise = true;
  std::unique_ptr<Impl> FImpl;
};

class TEdit : public TCustomEdit {
public:
  using TCustomEdit::TCustomEdit;
};

}  // namespace orv
