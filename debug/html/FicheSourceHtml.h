// The HTML source window of the developer tools: the HTML text of a viewer
// or of a list cell in the source editor, pretty-printed and coloured when
// shown, "Apply" handing the edited text back, and a button turning the text
// into a string expression of source code; Escape cancels. Modal; GUI thread
// only. TInstanciateurMemoDebugger makes such windows for the viewers and
// the list cells once the application installs it.
#pragma once

#include "foundation/object/ObjetInterfacable.h"
#include "ui/forms/KBSkinForm.h"
#include "ui/html/OutilsDebogageHtml.h"

namespace orv {

class TButton;
class TKBHTMLMemoDebug;

// What the source window offers beside the viewer's contract: the window run
// on a text, and a keyword put in place of the word under the caret of the
// window shown.
class IHTMLMemoDebug : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{9B870640-D837-4F84-99FE-58C6053ABB33}");
  virtual void InsererSuggestion(StringView AMotCle) = 0;
  // True when the window closed with OK; ARect receives its last bounds.
  virtual bool AfficherSource(StringView ATexte, TRect& ARect, TAppliquerSourceHtml AAppliquer) = 0;

protected:
  ~IHTMLMemoDebug() = default;
};

class TShowSourceForm : public TKBSkinForm {
public:
  // AAppliquer: receives the text on "Apply" (nil: "Apply" does nothing).
  TShowSourceForm(StringView ATexte, TAppliquerSourceHtml AAppliquer);

  TKBHTMLMemoDebug& Memo() const { return *FMemo; }
  TButton& BtnApply() const { return *FBtnApply; }
  TButton& BtnConvertir() const { return *FBtnConvertir; }

protected:
  void DoShow() override;
  void KeyDown(Word& AKey, TShiftState AShift) override;

private:
  TKBHTMLMemoDebug* FMemo;
  TButton* FBtnApply;
  TButton* FBtnConvertir;
  TAppliquerSourceHtml FAppliquer;
};

// Shows ATexte in the modal source window placed at ARect (all zero: centred
// on the main window at the tool windows' size), and stores its last bounds
// back there; true when it closed with OK.
bool AfficherSourceHtml(StringView ATexte, TRect& ARect, TAppliquerSourceHtml AAppliquer);
// The same for a window already made.
bool ExecuterSource(TShowSourceForm& AFiche, TRect& ARect);

// The factory of source windows the viewers and the list cells reach.
class TInstanciateurMemoDebugger : public TObjetInterfacable, public IFabriqueFenetreSourceHtml {
  ORV_CLASSE(TInstanciateurMemoDebugger, TObjetInterfacable, IFabriqueFenetreSourceHtml)
public:
  using TObjetInterfacable::TObjetInterfacable;
  Ref<IFenetreSourceHtml> CreerFenetreSource(TKBCustomHTMLViewer& AVue) override;
  Ref<IFenetreSourceHtml> CreerFenetreSourceCellule(TWinControl& AHote) override;
};

}  // namespace orv
