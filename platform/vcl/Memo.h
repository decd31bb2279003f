// The multi-line plain-text edit: the HTML viewer's text areas, the notes
// and comments the console edits. Its text is lines joined by CR LF, read and
// written whole (Text) or line by line (Lines); positions count a line break
// as those two characters. Tab and Enter are the memo's or the form's as
// WantTabs and WantReturns say; MaxLength bounds typed, pasted, dropped and
// set text alike. Over the toolkit's plain-text editor, which no header
// shows. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"

namespace orv {

enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

class TCustomMemo;
class TCustomRichEdit;

// What a multi-line editor's lines stand over: its text, read and set whole.
class TTexteLignes {
public:
  virtual String Text() const = 0;
  virtual void SetText(StringView AValue) = 0;

protected:
  ~TTexteLignes() = default;
};

// A multi-line editor's lines as a string list, read and changed in place: each change
// rewrites the memo's text (once for a BeginUpdate / EndUpdate bracket). A
// last empty line (the text ends with a line break) is not counted. The lines
// hold no objects. A text returned by Strings stays valid until the editor's
// text next changes.
class TMemoLines : public TStrings {
public:
  int Count() const override;
  const String& Strings(int AIndex) const override;
  void* Objects(int AIndex) const override;
  void SetStrings(int AIndex, StringView AValue) override;
  // The memo's lines keep no objects: AObject is dropped.
  void SetObjects(int AIndex, void* AObject) override;
  void InsertObject(int AIndex, StringView AS, void* AObject) override;
  void Delete(int AIndex) override;
  void Clear() override;

protected:
  void Changed() override;

private:
  friend class TCustomMemo;
  friend class TCustomRichEdit;
  explicit TMemoLines(TTexteLignes& AEditeur) : FEditeur(AEditeur) {}
  // The lines read from the editor when its text changed since.
  const std::vector<String>& Lignes() const;
  void Modifier();
  // The editor's text changed: the lines are read again at their next use,
  // unless the change is their own writing.
  void TexteChange() {
    if (!FEcriture) FLignesAJour = false;
  }

  TTexteLignes& FEditeur;
  mutable std::vector<String> FLignes;
  mutable bool FLignesAJour = false;
  // Lines changed and not yet written into the memo (an update is open).
  bool FEnAttente = false;
  bool FEcriture = false;
};

class TCustomMemo : public TWinControl, public TTexteLignes {
public:
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;

  TMemoLines& Lines() { return FLines; }
  const TMemoLines& Lines() const { return FLines; }
  // The lines joined by CR LF (a CR or LF alone breaks a line too when set).
  String Text() const override;
  // Cut to MaxLength; raises OnChange when the text changed.
  void SetText(StringView AValue) override;
  // 0: no limit; counted in characters of Text.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int AValue);
  bool ReadOnly() const;
  void SetReadOnly(bool AValue);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle AValue);
  // Long lines broken at the memo's width (true by default); Text keeps them whole.
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue);
  // Tab typed into the text (true) or moving the focus (false, the default).
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool AValue);
  // Enter starts a new line (true, the default) or goes to the form.
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool AValue) { FWantReturns = AValue; }

  // Positions in Text, a line break counting two; the caret is kept in view.
  int SelStart() const;
  void SetSelStart(int AValue);
  int SelLength() const;
  void SetSelLength(int AValue);
  String SelText() const;
  void SelectAll();
  // The lines as shown (a wrapped line counts for each row it takes).
  int NombreLignesAffichees() const;

  TNotifyEvent OnChange;

protected:
  virtual void Change();
  bool WantSpecialKey(Word AKey) override;
  void FontChanged() override;
  void ColorChanged() override;

private:
  struct Impl;
  class TEditeurTexteQt;
  friend class TMemoLines;
  // Positions of the toolkit's document (one a line break) and of Text.
  int PositionDocument(int APositionTexte) const;
  int PositionTexte(int APositionDocument) const;
  // The room MaxLength leaves for text replacing the selection.
  size_t Place() const;
  void Remplacer(StringView ATexte);

  TMemoLines FLines{*this};
  int FMaxLength = 0;
  TScrollStyle FScrollBars = ssNone;
  bool FWordWrap = true;
  bool FWantTabs = false;
  bool FWantReturns = true;
  std::unique_ptr<Impl> FImpl;
};

class TMemo : public TCustomMemo {
public:
  using TCustomMemo::TCustomMemo;
};

}  // namespace orv
