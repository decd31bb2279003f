// The multi-line editor the console's spell-checked fields stand on: plain
// text whose positions count a line break as one character (Text still gives
// CR LF), bands reserved above, below and around the text that the control
// paints and whose presses it hears, underlined marks that are no edit (no
// undo step, no change, the selection kept), word breaks and conversions
// between positions and points, every paste handed to one hook, drops that
// can be refused, addresses shown as links whose clicks are only told, and an
// overwrite mode. Over the toolkit's plain-text editor, which no header shows.
// GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Memo.h"

namespace orv {

// How a mark underlines its characters.
enum TStyleMarque : uint8_t { smVague, smPointille };

// Characters underlined in a colour: from Debut (a position of the editor),
// Longueur characters.
struct TMarqueTexte {
  int Debut = 0;
  int Longueur = 0;
  TStyleMarque Style = smVague;
  TColor Couleur = clRed;
};

// Characters of a line drawn in a colour of their own, bold or with a wavy
// underline: from Debut (a column of the line), Longueur characters.
struct TFormatCaracteres {
  int Debut = 0;
  int Longueur = 0;
  TColor Couleur = clBlack;
  bool Gras = false;
  bool Ondule = false;
  friend bool operator==(const TFormatCaracteres&, const TFormatCaracteres&) = default;
};
// The formats of one line (its text without line break), in the order they
// apply: a later one replaces an earlier one on the characters they share.
using TColorationLigne = std::function<std::vector<TFormatCaracteres>(StringView ALigne)>;

// A link of the text was clicked: its address as the text shows it.
using TLinkClickEvent = std::function<void(TComponent& ASender, const String& AURL)>;

class TCustomRichEdit : public TWinControl, public TTexteLignes {
public:
  explicit TCustomRichEdit(TComponent* AOwner);
  ~TCustomRichEdit() override;

  // The editor holds plain text only: false raises EInvalidOperation.
  bool PlainText() const { return true; }
  void SetPlainText(bool AValue);

  // The text's lines (not the rows of wrapping).
  TMemoLines& Lines() { return FLines; }
  const TMemoLines& Lines() const { return FLines; }
  // The lines joined by CR LF (a CR or LF alone breaks a line too when set).
  String Text() const override;
  // The frame and the text area alike (the text area paints itself, placeholder included).
  void Invalidate() override;
  // Cut to MaxLength; empties the undo history; raises OnChange when the text changed.
  void SetText(StringView AValue) override;
  // A fingerprint of the text (a 64-bit hash of what it holds), cheaper than Text() for telling
  // whether it changed since a former one: no copy into a String, no CR LF to build.
  uint64_t EmpreinteTexte() const;
  // The length in UTF-16 units, a line break counting one: the positions'
  // range.
  int GetTextLen() const;
  // 0: none. Bounds typing, pasting, dropping and text set by code, a line
  // break counting one.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int AValue);
  bool ReadOnly() const;
  void SetReadOnly(bool AValue);
  // Long lines broken at the width (true by default).
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue);
  // Enter starts a new line (true, the default) or goes to the form; Shift
  // with Enter always starts one.
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool AValue) { FWantReturns = AValue; }
  // Tab typed into the text (true) or moving the focus (false, the default).
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool AValue);
  // ssNone, ssVertical or ssBoth (ssHorizontal too); HideScrollBars (true
  // by default) shows a bar only while the text needs it.
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle AValue);
  bool HideScrollBars() const { return FHideScrollBars; }
  void SetHideScrollBars(bool AValue);

  // Positions count a line break as one; the caret is kept in view.
  int SelStart() const;
  void SetSelStart(int AValue);
  int SelLength() const;
  void SetSelLength(int AValue);
  // The selected text, line breaks as CR LF.
  String SelText() const;
  // Replaces the selection (the caret's place without one) with as much of
  // AValue as MaxLength leaves room for; the caret goes after it.
  void SetSelText(StringView AValue);
  void SelectAll();
  void ClearSelection();
  bool CanUndo() const;
  void Undo();
  void CopyToClipboard();
  void CutToClipboard();
  // Hands the clipboard's text to CollerTexte (nothing when read-only).
  void PasteFromClipboard();

  // The caret as X column and Y line (0-based).
  TPoint CaretPos() const;
  // The caret's top-left corner on the screen.
  TPoint PointCurseurEcran() const;
  // The rows shown (a wrapped line counts for each row it takes).
  int NombreLignesAffichees() const;

  // The position of line ALigne's first character; -1 when there is no such line.
  int IndexPremierCaractere(int ALigne) const;
  // The position of the character nearest to APoint (client coordinates).
  int CaractereAuPoint(TPoint APoint) const;
  // The top-left corner of the character at AIndex in client coordinates.
  TPoint PointDuCaractere(int AIndex) const;
  // From AIndex, the start of the word on its left (the word that holds
  // AIndex, or the one before when AIndex starts a word), or the start of
  // the next word on its right (the text's end without one), by the
  // toolkit's word boundaries.
  int LimiteMot(int AIndex, bool AVersLaGauche) const;

  // Underlines AMarques in place of the previous marks. Marks follow the
  // text as it is edited.
  void DefinirMarques(const std::vector<TMarqueTexte>& AMarques);
  void EffacerMarques();
  // The marks as they stand now (moved with the edits since), in the order given.
  std::vector<TMarqueTexte> Marques() const;

  // Colours each line by AColoration (nullptr: plain again); a line is
  // coloured again as soon as it changes. No edit, no undo step.
  void DefinirColoration(TColorationLigne AColoration);
  // The format drawn at a character (a position of the editor).
  TFormatCaracteres FormatAuCaractere(int AIndex) const;

  // Reserves AHaut pixels above the text, ABas below it and ABordure all
  // around (the bands inside the border). The text area is what is left.
  void DefinirBandes(int AHaut, int ABas, int ABordure);
  // Pixels between the text area's left and right edges and the text.
  void MargesTexte(int AGauche, int ADroite);
  // The text area in control coordinates.
  TRect RectTexte() const;
  // The text area with its origin at (0, 0): the client coordinates.
  TRect ClientRect() const override;

  // False refuses every drop (true by default).
  void AccepterDepot(bool AValue);

  // Addresses in the text (with a scheme, or starting with "www.") shown as
  // links; a click on one raises OnLinkClick, nothing more (false by default).
  bool EnableURLs() const { return FEnableURLs; }
  void SetEnableURLs(bool AValue);

  // Typing replaces the next character of the line; the Insert key without
  // modifier toggles it.
  bool ModeRemplacement() const;
  void SetModeRemplacement(bool AValue);
  // The height of "0" in the control's font.
  int HauteurLigne() const;

  TNotifyEvent OnChange;
  TNotifyEvent OnSelectionChange;
  TLinkClickEvent OnLinkClick;

protected:
  // The text changed, by the user or by code; raises OnChange.
  virtual void Change();
  // The caret or the selection moved; raises OnSelectionChange.
  virtual void SelectionChange();
  // After each paint of the control: the bands' rectangles in control
  // coordinates (empty for a band of 0 pixels) and the whole control. They
  // are filled with the control's colour before. Nothing here.
  virtual void PeindreBandes(TCanvas& /*ACanvas*/, const TRect& /*AHaut*/, const TRect& /*ABas*/,
                             const TRect& /*ACadre*/) {}
  // A left press outside the text area, at APoint in control coordinates.
  // Nothing here.
  virtual void ClicBande(TPoint /*APoint*/) {}
  // Every paste comes here with the clipboard's text: the keyboard's, the
  // menu's and PasteFromClipboard. Here: SetSelText(ATexte).
  virtual void CollerTexte(StringView ATexte);
  // Overwrite mode was toggled by the user or by code. Nothing here.
  virtual void ModeRemplacementChange() {}
  // Repaints the frame (the bands) and not the text area: what a change of the text, the caret or a
  // band's content needs, the text area painting what changed in it itself.
  void InvaliderCadre() { TWinControl::Invalidate(); }
  // ReadOnly changed (by code). Nothing here.
  virtual void ReadOnlyChanged() {}
  // While the text is empty, painted under the caret in place of the text;
  // ACanvas in client coordinates. Nothing here.
  virtual void PeindreVide(TCanvas& /*ACanvas*/) {}

  void PeindreFenetre() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  bool WantSpecialKey(Word AKey) override;
  void FontChanged() override;
  void ColorChanged() override;

private:
  struct Impl;
  class TEditeurRicheQt;
  // The room MaxLength leaves for text replacing the selection.
  size_t Place() const;
  void AppliquerBarres();
  void AppliquerMarges();
  void AppliquerSelectionsSupplementaires();
  // The links of the lines from ADebut to AFin found again.
  void RechercherLiens(int ADebut, int AFin);
  // The link's address at a position, empty without one.
  String LienA(int APosition) const;

  TMemoLines FLines{*this};
  int FMaxLength = 0;
  TScrollStyle FScrollBars = ssNone;
  bool FHideScrollBars = true;
  bool FWordWrap = true;
  bool FWantTabs = false;
  bool FWantReturns = true;
  bool FEnableURLs = false;
  bool FAccepteDepot = true;
  int FBandeHaut = 0, FBandeBas = 0, FBordure = 0;
  int FMargeGauche = 0, FMargeDroite = 0;
  std::unique_ptr<Impl> FImpl;
};

class TRichEdit : public TCustomRichEdit {
public:
  using TCustomRichEdit::TCustomRichEdit;
};

}  // namespace orv
