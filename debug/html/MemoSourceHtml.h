// The HTML source editor of the developer tools: a plain-text editor in
// "Courier New" 9 without word wrap, whose lines are coloured as HTML (tags,
// attribute names, quoted values, unknown tag names underlined), which
// pretty-prints its text, and whose Enter, Home and Backspace keep to the
// indentation of the lines; typing inside a tag offers the keywords that
// start with the word under the caret in a list below it. GUI thread only.
#pragma once

#include <vector>

#include "platform/vcl/RichEdit.h"
#include "ui/inputs/KBSuggestListBox.h"

namespace orv {

class TSuggestListBoxHTMLMemoDebug;

class TKBHTMLMemoDebug : public TCustomRichEdit {
public:
  explicit TKBHTMLMemoDebug(TComponent* AOwner);

  // Replaces the word under the caret by AMotCle (closing a new tag) and
  // hides the list.
  void InsererSuggestion(StringView AMotCle);
  // The list of suggestions (tests look at it).
  TSuggestListBoxHTMLMemoDebug& Suggestions() const { return *FSuggestions; }

  // One tag a line, indented by depth, the caret kept where it was; then,
  // with AColorer, every line coloured.
  void Reformater(bool AColorer);
  // The text's lines.
  std::vector<String> LignesTexte() const;

protected:
  void KeyDown(Word& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  void Change() override;

private:
  int LigneCurseur(int& AColonne) const;
  // Shows the keywords for the word under the caret, or hides the list.
  void ProposerSuggestions();
  // The keys of a shown list; true when the key was the list's.
  bool ToucheSuggestions(Word AKey);

  TSuggestListBoxHTMLMemoDebug* FSuggestions;
  bool FFrappe = false;
};

// The suggestion list of the HTML source editor.
class TSuggestListBoxHTMLMemoDebug : public TSuggestListBox {
public:
  // Owned by AMemo, the editor it completes.
  TSuggestListBoxHTMLMemoDebug(TComponent* AOwner, TKBHTMLMemoDebug& AMemo);

protected:
  void ValiderChoix() override;

private:
  TKBHTMLMemoDebug& FMemo;
};

}  // namespace orv
