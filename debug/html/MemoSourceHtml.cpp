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
}

std::vector<String> TKBHTMLMemoDebug::LignesTexte() const {
  std::vector<String> lignes;
  for (int i = 0; i < Lines().Count(); ++i) lignes.push_back(Lines().Strings(i));
  return lignes;
}

void TKBHTMLMemoDebug::Reformater(bool AColorer) {
  const int caret = SelStart();
  String texte;
  for (const String& ligne : ReformaterSourceHtml(Text())) {
    if (!texte.empty()) texte += u"\n";
    texte += ligne;
  }
  DefinirColoration(nullptr);
  SetText(texte);
  SetSelStart(std::min(caret, GetTextLen()));
  if (AColorer) DefinirColoration(&ColorationLigneHtml);
}

int TKBHTMLMemoDebug::LigneCurseur(int& AColonne) const {
  const TPoint p = CaretPos();
  AColonne = p.X;
  return p.Y;
}

void TKBHTMLMemoDebug::KeyDown(Word& AKey, TShiftState AShift) {
  TCustomRichEdit::KeyDown(AKey, AShift);
  if (AKey == 0 || AShift != TShiftState{}) return;
  int colonne = 0;
  const int ligne = LigneCurseur(colonne);
  if (ligne < 0 || ligne >= Lines().Count()) return;
  const String& texte = Lines().Strings(ligne);
  if (AKey == VK_RETURN) {
    // The new line starts at the indentation of this one.
    const String retrait = IndentationLigne(StringView(texte).substr(0, static_cast<size_t>(colonne)));
    SetSelText(u"\n" + retrait);
    AKey = 0;
  } else if (AKey == VK_HOME) {
    const int cible = ColonneDebutHtml(texte, colonne);
    if (cible > 0) {
      SetSelStart(IndexPremierCaractere(ligne) + cible);
      AKey = 0;
    }
  } else if (AKey == VK_BACK && SelLength() == 0) {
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
