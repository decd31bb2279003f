/*
 * Shows HTML source in a modal window where it can be edited, applied through a callback or
 * converted to a C++ string. The factory gives a new TFenetreSourceHtml on each call, which builds
 * a TShowSourceForm on the stack and runs it through ExecuterSource; AfficherSourceHtml does the
 * same without that object. The caller's rectangle places the window and receives its final
 * bounds.
 */
#include "debug/html/FicheSourceHtml.h"

#include <utility>

#include "debug/html/Chaines_Html.h"
#include "debug/html/MemoSourceHtml.h"
#include "debug/html/SourceHtml.h"
#include "platform/vcl/Button.h"
#include "platform/win/Ressources.h"
#include "ui/forms/PlacementFenetreOutil.h"

namespace orv {

namespace {

// One source window a call of Afficher.
class TFenetreSourceHtml : public TObjetInterfacable, public IFenetreSourceHtml, public IHTMLMemoDebug {
  ORV_CLASSE(TFenetreSourceHtml, TObjetInterfacable, IFenetreSourceHtml, IHTMLMemoDebug)
public:
  using TObjetInterfacable::TObjetInterfacable;
  void Afficher(StringView ATexte, const TRect& ARect, TAppliquerSourceHtml AAppliquer) override {
    // Works on a copy, so the final bounds and the result are dropped here; AfficherSource hands
    // both back.
    TRect rect = ARect;
    AfficherSource(ATexte, rect, std::move(AAppliquer));
  }
  bool AfficherSource(StringView ATexte, TRect& ARect, TAppliquerSourceHtml AAppliquer) override {
    TShowSourceForm fiche(ATexte, std::move(AAppliquer));
    FFiche = &fiche;
    // FFiche points to a local form, so it must be null again however the function is left,
    // exceptions included. InsererSuggestion relies on this to do nothing when no window is open.
    struct Fin {
      TShowSourceForm*& Fiche;
      ~Fin() { Fiche = nullptr; }
    } fin{FFiche};
    return ExecuterSource(fiche, ARect);
  }
  void InsererSuggestion(StringView AMotCle) override {
    if (FFiche) FFiche->Memo().InsererSuggestion(AMotCle);
  }

private:
  TShowSourceForm* FFiche = nullptr;
};

}  // namespace

TShowSourceForm::TShowSourceForm(StringView ATexte, TAppliquerSourceHtml AAppliquer)
    : TKBSkinForm(nullptr, SansRessource{}, LoadResString(RS_TitreSourceHtml), 1), FAppliquer(std::move(AAppliquer)) {
  SetBounds(0, 0, 608, 402);
  SetKeyPreview(true);
  FBtnApply = &Creer<TButton>(*this);
  FBtnApply->SetParent(this);
  FBtnApply->SetCaption(LoadResString(RS_Appliquer));
  FBtnApply->SetHeight(22);
  FBtnApply->SetAlign(alBottom);
  // Passes on the text as it stands at the click and leaves the window open, so it can be applied
  // several times. An empty callback makes the click do nothing.
  FBtnApply->OnClick = [this](TComponent&) {
    if (FAppliquer) FAppliquer(FMemo->Text());
  };
  FBtnConvertir = &Creer<TButton>(*this);
  FBtnConvertir->SetParent(this);
  FBtnConvertir->SetCaption(LoadResString(RS_ConvertirEnChaineCpp));
  FBtnConvertir->SetHeight(22);
  FBtnConvertir->SetAlign(alBottom);
  FBtnConvertir->OnClick = [this](TComponent&) {
    String texte;
    for (const String& ligne : ConvertirEnChaineSource(FMemo->LignesTexte())) {
      if (!texte.empty()) texte += u"\n";
      texte += ligne;
    }
    FMemo->SetText(texte);
  };
  FMemo = &Creer<TKBHTMLMemoDebug>(*this);
  FMemo->SetParent(this);
  FMemo->SetAlign(alClient);
  // The largest 32-bit signed value, so that long sources are not cut.
  FMemo->SetMaxLength(2147483647);
  // The text goes in pretty-printed: a long one-line document would otherwise be laid out once as it is, and again
  // when the window pretty-prints it on show.
  FMemo->SetText(TexteReformateSourceHtml(ATexte));
}

void TShowSourceForm::DoShow() {
  TKBSkinForm::DoShow();
  FMemo->Reformater(true);
}

void TShowSourceForm::KeyDown(Word& AKey, TShiftState AShift) {
  // Key preview, set in the constructor, lets the form see Escape before the memo does. Zeroing
  // the key stops it from going further, and mrCancel makes ExecuterSource return false.
  if (AKey == VK_ESCAPE) {
    SetModalResult(mrCancel);
    AKey = 0;
    return;
  }
  TKBSkinForm::KeyDown(AKey, AShift);
}

bool ExecuterSource(TShowSourceForm& AFiche, TRect& ARect) {
  PlacerFenetreOutil(ARect, AFiche);
  const bool ok = AFiche.ShowModal() == mrOk;
  // Read after the modal loop ends, so a move or resize by the user is kept even when the window
  // is cancelled.
  ARect = AFiche.BoundsRect();
  return ok;
}

bool AfficherSourceHtml(StringView ATexte, TRect& ARect, TAppliquerSourceHtml AAppliquer) {
  TShowSourceForm fiche(ATexte, std::move(AAppliquer));
  return ExecuterSource(fiche, ARect);
}

Ref<IFenetreSourceHtml> TInstanciateurMemoDebugger::CreerFenetreSource(TKBCustomHTMLViewer&) {
  return Ref<IFenetreSourceHtml>(Creer<TFenetreSourceHtml>(true).get());
}

Ref<IFenetreSourceHtml> TInstanciateurMemoDebugger::CreerFenetreSourceCellule(TWinControl&) {
  return Ref<IFenetreSourceHtml>(Creer<TFenetreSourceHtml>(true).get());
}

}  // namespace orv
