/*
 * An editor control whose special keys and suggestion list each work on the caret's line: the line
 * and column are read, functions on plain text compute the result, and the selection is then moved
 * and replaced. A typed character goes through KeyDown, then KeyPress, which raises FFrappe, then
 * Change, which lowers it and rebuilds the list. While the list shows, KeyDown offers it the keys
 * first. A chosen keyword comes back through InsererSuggestion, from Enter in the editor or from
 * the list itself.
 */
#include "debug/html/MemoSourceHtml.h"

#include <algorithm>

#include "debug/html/SourceHtml.h"
#include "platform/vcl/Graphics.h"

namespace orv {

TKBHTMLMemoDebug::TKBHTMLMemoDebug(TComponent* AOwner) : TCustomRichEdit(AOwner) {
  Font().SetName(u"Courier New");
  Font().SetSize(9);
  SetWordWrap(false);
  SetScrollBars(ssBoth);
  SetWantReturns(true);
  FSuggestions = &Creer<TSuggestListBoxHTMLMemoDebug>(*this, *this);
}

TSuggestListBoxHTMLMemoDebug::TSuggestListBoxHTMLMemoDebug(TComponent*, TKBHTMLMemoDebug& AMemo)
    : TSuggestListBox(&AMemo), FMemo(AMemo) {}

void TSuggestListBoxHTMLMemoDebug::ValiderChoix() {
  if (ItemIndex() >= 0) FMemo.InsererSuggestion(Items().Strings(ItemIndex()));
}

void TKBHTMLMemoDebug::InsererSuggestion(StringView AMotCle) {
  TSuggestListBox::MasquerFenetre(FSuggestions);
  SetFocus();
  int colonne = 0;
  const int ligne = LigneCurseur(colonne);
  if (ligne < 0 || ligne >= Lines().Count()) return;
  const String texte = Lines().Strings(ligne);
  int debut = 0;
  int fin = 0;
  // Without a word under the caret both bounds fall on the caret, so the keyword is inserted and
  // nothing is replaced.
  if (!MotSousCurseurHtml(texte, colonne, debut, fin)) debut = fin = colonne;
  int caret = 0;
  const String nouvelle = InsererSuggestionHtml(texte, debut, fin, AMotCle, caret);
  // The whole line is replaced, since InsererSuggestionHtml returns a whole line; its caret is a
  // column, hence the line's first index added to it below.
  const int origine = IndexPremierCaractere(ligne);
  SetSelStart(origine);
  SetSelLength(static_cast<int>(texte.size()));
  SetSelText(nouvelle);
  SetSelStart(origine + caret);
}

void TKBHTMLMemoDebug::ProposerSuggestions() {
  int colonne = 0;
  const int ligne = LigneCurseur(colonne);
  int debut = 0;
  int fin = 0;
  std::vector<String> mots;
  if (ligne >= 0 && ligne < Lines().Count()) {
    const String& texte = Lines().Strings(ligne);
    // The word reaches past the caret as well: in "<di" with the caret at 2 it is [1, 3), and
    // keywords starting with "di" are offered.
    if (MotSousCurseurHtml(texte, colonne, debut, fin) && DansBaliseOuverteHtml(texte, colonne))
      mots = SuggestionsHtml(StringView(texte).substr(static_cast<size_t>(debut), static_cast<size_t>(fin - debut)));
  }
  if (mots.empty()) {
    TSuggestListBox::MasquerFenetre(FSuggestions);
    return;
  }
  FSuggestions->HandleNeeded();
  FSuggestions->Items().Clear();
  for (const String& m : mots) FSuggestions->Items().Add(m);
  TBitmap mesure;
  mesure.Canvas().SetFont(Font());
  const TSize car = mesure.Canvas().TextExtent(u"0");
  const TPoint point = PointDuCaractere(SelStart());
  int haut = point.Y + car.cy;
  // When six rows do not fit below the line, the list goes above it. With rows of 15, a client
  // height of 200 and the line at 120, 135 + 90 exceeds 200, so the top becomes 15 and the bottom
  // 105.
  if (haut + 6 * car.cy > ClientHeight()) haut = point.Y - car.cy - 6 * car.cy;
  const TPoint ecran = ClientToScreen(TPoint{point.X, haut});
  FSuggestions->SetBoundsEcran(ecran.X, ecran.Y, 30 * car.cx, 6 * car.cy);
  // The first keyword is selected at once, so that Enter accepts it without an arrow key.
  FSuggestions->SetItemIndex(0);
  FSuggestions->AfficherSansActiver();
}

bool TKBHTMLMemoDebug::ToucheSuggestions(Word AKey) {
  if (!FSuggestions->Visible()) return false;
  switch (AKey) {
    case VK_RETURN:
      if (FSuggestions->ItemIndex() >= 0)
        InsererSuggestion(FSuggestions->Items().Strings(FSuggestions->ItemIndex()));
      else
        TSuggestListBox::MasquerFenetre(FSuggestions);
      return true;
    // Up and Down stop at the ends of the list and do not wrap round.
    case VK_UP: FSuggestions->SetItemIndex(std::max(0, FSuggestions->ItemIndex() - 1)); return true;
    case VK_DOWN:
      FSuggestions->SetItemIndex(std::min(FSuggestions->Items().Count() - 1, FSuggestions->ItemIndex() + 1));
      return true;
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    // These keys only close the list: returning true makes KeyDown zero the key, so the caret
    // stays where it is.
    case VK_RIGHT: TSuggestListBox::MasquerFenetre(FSuggestions); return true;
    default: return false;
  }
}

void TKBHTMLMemoDebug::KeyPress(char16_t& AKey) {
  TCustomRichEdit::KeyPress(AKey);
  // Enter indents instead; Backspace and "!" to "(" only while the list shows.
  const bool special = AKey == u'\b' || (AKey >= u'!' && AKey <= u'(');
  // The inherited handler has run first and may have zeroed the key, which then does not count as
  // typing.
  FFrappe = AKey != 0 && AKey != u'\r' && AKey != u'\n' && (!special || FSuggestions->Visible());
}

void TKBHTMLMemoDebug::Change() {
  TCustomRichEdit::Change();
  // A change that no typed key announced leaves the list alone; the flag is lowered before the
  // list is built, so one key serves one change.
  if (!FFrappe) return;
  FFrappe = false;
  ProposerSuggestions();
}

std::vector<String> TKBHTMLMemoDebug::LignesTexte() const {
  std::vector<String> lignes;
  for (int i = 0; i < Lines().Count(); ++i) lignes.push_back(Lines().Strings(i));
  return lignes;
}

void TKBHTMLMemoDebug::Reformater(bool AColorer) {
  const int caret = SelStart();
  const String texte = TexteReformateSourceHtml(Text());
  DefinirColoration(nullptr);
  SetText(texte);
  // The caret is kept as a character index, not as a place in the markup, and is cut to the new
  // length if the text became shorter.
  SetSelStart(std::min(caret, GetTextLen()));
  if (AColorer) DefinirColoration(&ColorationLigneHtml);
}

int TKBHTMLMemoDebug::LigneCurseur(int& AColonne) const {
  const TPoint p = CaretPos();
  AColonne = p.X;
  return p.Y;
}

void TKBHTMLMemoDebug::KeyDown(Word& AKey, TShiftState AShift) {
  if (ToucheSuggestions(AKey)) {
    AKey = 0;
    return;
  }
  TCustomRichEdit::KeyDown(AKey, AShift);
  // Only bare keys get the indentation behaviour; with Shift, Ctrl or Alt the inherited handling
  // stands.
  if (AKey == 0 || AShift != TShiftState{}) return;
  int colonne = 0;
  const int ligne = LigneCurseur(colonne);
  if (ligne < 0 || ligne >= Lines().Count()) return;
  const String& texte = Lines().Strings(ligne);
  if (AKey == VK_RETURN) {
    // The new line starts at the indentation of this one.
    const String retrait = IndentationLigne(StringView(texte).substr(0, static_cast<size_t>(colonne)));
    // Only the spaces before the caret count: with the caret at column 2 of a line indented by 4,
    // the new line starts with 2.
    SetSelText(u"\n" + retrait);
    AKey = 0;
  } else if (AKey == VK_HOME) {
    const int cible = ColonneDebutHtml(texte, colonne);
    if (cible > 0) {
      SetSelStart(IndexPremierCaractere(ligne) + cible);
      AKey = 0;
    }
  } else if (AKey == VK_BACK && SelLength() == 0) {
    // The first line has none above it; the empty string counts as no indentation, so its leading
    // spaces before the caret all go.
    const String dessus = ligne > 0 ? Lines().Strings(ligne - 1) : String();
    const int effaces = EspacesAEffacerHtml(texte, colonne, dessus);
    if (effaces > 0) {
      SetSelStart(SelStart() - effaces);
      SetSelLength(effaces);
      SetSelText(u"");
      AKey = 0;
    }
  }
}

}  // namespace orv
