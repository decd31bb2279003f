// The HTML source editor of the developer tools: a plain-text editor in
// "Courier New" 9 without word wrap, whose lines are coloured as HTML (tags,
// attribute names, quoted values, unknown tag names underlined), which
// pretty-prints its text, and whose Enter, Home and Backspace keep to the
// indentation of the lines. GUI thread only.
#pragma once

#include <vector>

#include "platform/vcl/RichEdit.h"

namespace orv {

class TKBHTMLMemoDebug : public TCustomRichEdit {
public:
  explicit TKBHTMLMemoDebug(TComponent* AOwner);

  // One tag a line, indented by depth, the caret kept where it was; then,
  // with AColorer, every line coloured.
  void Reformater(bool AColorer);
  // The text's lines.
  std::vector<String> LignesTexte() const;

protected:
  void KeyDown(Word& AKey, TShiftState AShift) override;

private:
  int LigneCurseur(int& AColonne) const;
};

}  // namespace orv
