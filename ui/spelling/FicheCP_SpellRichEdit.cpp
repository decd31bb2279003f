/*
 * Walks through the errors of a text as a chain of one-shot timer steps. Activation posts a
 * message, its handler starts the timer, and each step selects the next error in the rich edit,
 * fills the suggestion list and then waits for the user. The buttons act on that selection, which
 * is the state they share with the steps, and schedule the next step. When no error or no engine
 * is left, the step takes the same path as the Close button, where the validation callback can
 * refuse and start the walk again.
 */
#include "ui/spelling/FicheCP_SpellRichEdit.h"

#include <algorithm>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/properties/RestrictionsApiWindows.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Liens.h"
#include "ui/inputs/KBListBox.h"
#include "ui/skin/MiseEnPageControles.h"
#include "ui/spelling/Chaines_Orthographe.h"
#include "ui/spelling/FicheEditCustomDicts.h"
#include "ui/spelling/I_SpellKerbel.h"
#include "ui/spelling/KBSpellRichEdit.h"

namespace orv {

namespace {

// The marker of the list's "delete the repeated word" entry.
void* const kMarqueurDoublon = reinterpret_cast<void*>(intptr_t{2});

// Timer delays in milliseconds. One is enough to let the current event handler return before the
// step runs.
constexpr unsigned kDelaiEtape = 1;
constexpr unsigned kDelaiApresAjout = 300;

// Buttons aligned to the top are stacked by their Top, so 10000 puts each new one below those
// already there: the order of creation is the order on screen.
TKBButton& BoutonCorrecteur(TComponent& AFiche, TWinControl& AParent, StringView ACaption) {
  auto& bouton = Creer<TKBButton>(AFiche);
  bouton.SetParent(&AParent);
  bouton.SetAutoSize(false);
  bouton.SetBounds(0, 10000, 200, 22);
  bouton.SetAlignWithMargins(true);
  bouton.Margins().SetBounds(0, 3, 0, 0);
  bouton.SetAlign(alTop);
  bouton.SetCaption(LoadResString(ACaption));
  return bouton;
}

// Left 10000 does for a row what Top 10000 does for the column above. Margins and height add up to
// the 25 of PanelButtons: 3 + 19 + 3.
TKBFlatBoutonImage& BoutonPlatCorrecteur(TComponent& AFiche, TWinControl& AParent, StringView ACaption,
                                         TypeCodeChar APicto, int ALargeur) {
  auto& bouton = Creer<TKBFlatBoutonImage>(AFiche);
  bouton.SetParent(&AParent);
  bouton.SetAutoSize(false);
  bouton.SetBounds(10000, 3, ALargeur, 19);
  bouton.SetAlignWithMargins(true);
  bouton.Margins().SetBounds(0, 3, 9, 3);
  bouton.SetAlign(alLeft);
  bouton.SetCaptionLayout(ftlRight);
  bouton.SetCaptionLineCount(1);
  bouton.SetCaption(LoadResString(ACaption));
  bouton.DefinirPicto(APicto, clNone);
  return bouton;
}

}  // namespace

// The handlers capture only the form and read the control pointers when they run, so they may name
// controls created further down. No handler may be triggered before the control it uses exists.
TFormSpellRichEdit::TFormSpellRichEdit(TComponent* AOwner, const TRect& AAncre, uint8_t AAlignH, uint8_t AAlignV,
                                       TOnValiderSpellRichEdit AOnValider, TOnErreurSpellRichEdit AOnErreur,
                                       uint8_t AMode)
    : TKBSkinForm(AOwner, 1),
      FAncre(AAncre),
      FAlignH(AAlignH),
      FAlignV(AAlignV),
      FOnValider(std::move(AOnValider)),
      FOnErreur(std::move(AOnErreur)),
      FMode(AMode) {
  DefinirTailleClient(*this, 585, 242);
  SetBorderIcons({biSystemMenu, biMinimize});
  SetKeyPreview(true);
  Padding().SetLeft(3);
  Padding().SetRight(3);
  SetCaption(LoadResString(RS_CaptionCorrecteur));

  PanelButtons = &CreerPanneauMiseEnPage(*this, *this, alBottom);
  PanelButtons->SetHeight(25);
  PanelButtons->SetAlignWithMargins(true);
  PanelButtons->Margins().SetBounds(0, 6, 0, 3);
  PanelBoutonAlRight = &CreerPanneauMiseEnPage(*this, *PanelButtons, alRight);
  PanelBoutonAlRight->SetWidth(185);
  BtnFermer = &Creer<TKBButton>(*this);
  BtnFermer->SetParent(PanelBoutonAlRight);
  BtnFermer->SetAutoSize(false);
  BtnFermer->SetBounds(105, 0, 80, 25);
  BtnFermer->SetAlign(alRight);
  BtnFermer->SetCaption(LoadResString(RS_BoutonFermerCorrecteur));
  BtnFermer->OnClick = [this](TComponent&) { BtnFermerClick(); };
  PanelBoutonAlClient = &CreerPanneauMiseEnPage(*this, *PanelButtons, alClient);
  BtnDicos = &BoutonPlatCorrecteur(*this, *PanelBoutonAlClient, RS_DictionnairesPersonnalises, 59673, 162);
  // The inner block destroys the editor form before the new check is planned. The check is needed
  // because words may have been added to or removed from a dictionary.
  BtnDicos->OnClick = [this](TComponent&) {
    {
      TFormEditCustomDicts editeur(this);
      editeur.ShowModal();
    }
    RichEditCorrecteurSaisie->PlanifierVerification();
  };
  BtnLangues = &BoutonPlatCorrecteur(*this, *PanelBoutonAlClient, RS_AjoutSuppressionLangues, 61612, 140);
  // Read once, when the dialog is built; the click handler keeps its own copy. Without an address
  // there is nothing to open and the button is hidden.
  const String adresseLangues = AdresseParametresLangues();
  BtnLangues->SetVisible(!adresseLangues.empty());
  BtnLangues->OnClick = [this, adresseLangues](TComponent&) {
    Ref<IKerbelSpellChecker> moteur;
    if (!TSpellKerbel::TryGet(moteur)) return;
    OuvrirLien(adresseLangues);
    RichEditCorrecteurSaisie->VerifierMaintenant();
  };

  PanelAlRight = &CreerPanneauMiseEnPage(*this, *this, alRight);
  PanelAlRight->SetWidth(223);
  LblSuggestions = &Creer<TKBLabel>(*this);
  LblSuggestions->SetParent(PanelAlRight);
  LblSuggestions->SetAutoSize(false);
  LblSuggestions->SetAlign(alTop);
  LblSuggestions->SetHeight(18);
  LblSuggestions->SetLayout(tlCenter);
  LblSuggestions->SetCaption(LoadResString(RS_DoubleCliquerPourAppliquer));
  ListboxSuggestions = &Creer<TKBListBox>(*this);
  ListboxSuggestions->SetParent(PanelAlRight);
  ListboxSuggestions->SetBounds(0, 18, 223, 97);
  ListboxSuggestions->SetAlign(alTop);
  ListboxSuggestions->SetStyle(lbOwnerDrawVariable);
  ListboxSuggestions->SetItemHeight(20);
  ListboxSuggestions->SetIntegralHeight(false);
  ListboxSuggestions->OnDrawItem = [this](TWinControl&, int AIndex, const TRect& ARect, TOwnerDrawState) {
    DessinerSuggestion(AIndex, ARect);
  };
  // Only plain suggestions, which carry no object, enable the Apply button. The entry for a
  // repeated word carries kMarqueurDoublon and is applied by double click or Return instead.
  ListboxSuggestions->OnClick = [this](TComponent&) {
    BtnAppliquerCorrection->SetEnabled(ListboxSuggestions->ItemIndex() >= 0 &&
                                       ListboxSuggestions->Items().Objects(ListboxSuggestions->ItemIndex()) == nullptr);
  };
  ListboxSuggestions->OnDblClick = [this](TComponent&) { Appliquer(); };
  ListboxSuggestions->OnKeyDown = [this](TComponent&, Word& AKey, TShiftState AShift) {
    // Return applies the selected entry, and clearing the key stops its further handling.
    // Shift+Return is left to the control.
    if (AKey == VK_RETURN && !AShift.Contient(ssShift)) {
      AKey = 0;
      Appliquer();
    }
  };
  BtnAppliquerCorrection = &BoutonCorrecteur(*this, *PanelAlRight, RS_AppliquerCorrection);
  BtnAppliquerCorrection->OnClick = [this](TComponent&) { Appliquer(); };
  BtnIgnoreAll = &BoutonCorrecteur(*this, *PanelAlRight, RS_IgnorerTout);
  BtnIgnoreAll->OnClick = [this](TComponent&) { BtnIgnoreAllClick(); };
  BtnAdd = &BoutonCorrecteur(*this, *PanelAlRight, RS_AjouterAuDictionnaire);
  BtnAdd->SetHint(LoadResString(RS_AjouterAuDictionnaire));
  BtnAdd->OnClick = [this](TComponent&) { BtnAddClick(); };

  PanelAlClient = &CreerPanneauMiseEnPage(*this, *this, alClient);
  PanelAlClient->SetAlignWithMargins(true);
  PanelAlClient->Margins().SetBounds(0, 0, 10, 0);
  LblNotFoundText = &Creer<TKBLabel>(*this);
  LblNotFoundText->SetParent(PanelAlClient);
  LblNotFoundText->SetAutoSize(false);
  LblNotFoundText->SetAlign(alTop);
  LblNotFoundText->SetHeight(18);
  LblNotFoundText->SetLayout(tlCenter);
  LblNotFoundText->SetCaption(LoadResString(RS_TexteContientErreurs));
  RichEditCorrecteurSaisie = &Creer<TKBSpellRichEdit>(*this);
  RichEditCorrecteurSaisie->SetParent(PanelAlClient);
  RichEditCorrecteurSaisie->SetAlign(alClient);
  RichEditCorrecteurSaisie->SetWantReturns(false);
  RichEditCorrecteurSaisie->SetCorrecteurAvanceAutorise(false);
  // The double click is only noted here. The suggestions wait for the button's release, which
  // reads FDoubleClic.
  RichEditCorrecteurSaisie->OnMouseDown = [this](TComponent&, TMouseButton, TShiftState AShift, int, int) {
    FDoubleClic = AShift.Contient(ssDouble);
  };
  RichEditCorrecteurSaisie->OnMouseUp = [this](TComponent&, TMouseButton, TShiftState, int, int) {
    // Empties the list first, because SuggestionsDeLaSelection appends to it.
    AfficherGenre(CORRECTIVE_ACTION_NONE);
    if (FDoubleClic) SuggestionsDeLaSelection();
  };
  // Once the text changes, the listed suggestions may no longer match the selected word, so they
  // are dropped.
  RichEditCorrecteurSaisie->OnChange = [this](TComponent&) { AfficherGenre(CORRECTIVE_ACTION_NONE); };
  RichEditCorrecteurSaisie->OnKeyUp = [this](TComponent&, Word& AKey, TShiftState) {
    // The four arrow keys have consecutive codes, from VK_LEFT (37) through up and right to
    // VK_DOWN (40), so one range test covers them.
    if (AKey >= VK_LEFT && AKey <= VK_DOWN) SuggestionsDeLaSelection();
  };

  NextTimer = new TTimer(this);
  NextTimer->SetEnabled(false);
  NextTimer->OnTimer = [this](TComponent&) {
    // Stopped before the step runs: EtapeSuivante can open a question box, whose message loop
    // would otherwise deliver further ticks and start a second step inside the first.
    NextTimer->SetEnabled(false);
    EtapeSuivante();
  };

  // Without the system's spell checker factory, the suggestions and the dictionary and language
  // buttons are hidden; the text and the Close button remain usable.
  if (RestrictionsApiWindows().SpellCheckerFactoryNonRecense) {
    PanelAlRight->SetVisible(false);
    PanelBoutonAlClient->SetVisible(false);
  }
  // Done before the form is first displayed, so that mode 0 does not flash on screen.
  if (FMode == 0) Cacher();
}

TFormSpellRichEdit::~TFormSpellRichEdit() {
  // The timer belongs to the form as a component and is freed after this class's own members, such
  // as the callbacks. Stopping it here keeps a late tick from using them.
  if (NextTimer) NextTimer->SetEnabled(false);
}

HRESULT TFormSpellRichEdit::QueryInterface(const Guid& AIid, void** AObj) {
  // The returned pointer adds no reference, in keeping with _AddRef and _Release: holders must
  // drop it before the form ends.
  if (AIid == ISpellRichEditDialog::IID || AIid == IInterface::IID) {
    *AObj = static_cast<ISpellRichEditDialog*>(this);
    return S_OK;
  }
  *AObj = nullptr;
  return E_NOINTERFACE;
}

void TFormSpellRichEdit::SetTexte(StringView AValue) { RichEditCorrecteurSaisie->SetTexteSansModification(AValue); }

String TFormSpellRichEdit::GetTexteCorrige() { return RichEditCorrecteurSaisie->GetTexteLimite(); }

bool TFormSpellRichEdit::EstModifie() { return RichEditCorrecteurSaisie->EstModifie(); }

void TFormSpellRichEdit::SetLimiteTexte(int32_t AValue) { RichEditCorrecteurSaisie->SetLimiteTexte(AValue); }

// --- Out of sight in mode 0 ---
// A hidden modal form would end its modal run: the dialog stays shown, fully transparent, instead.

bool TFormSpellRichEdit::HorsDeVue() const { return AlphaBlend() && AlphaBlendValue() == 0; }

void TFormSpellRichEdit::Cacher() {
  // The value goes first: switching blending on beforehand would show the form for a moment with
  // its former opacity.
  SetAlphaBlendValue(0);
  SetAlphaBlend(true);
}

void TFormSpellRichEdit::Montrer() {
  // Does nothing on a visible form, so AfficherGenre can call it for each error.
  if (!HorsDeVue()) return;
  SetAlphaBlend(false);
  SetAlphaBlendValue(255);
}

// --- Placement and activation ---

void TFormSpellRichEdit::PositionnerFiche() {
  // The base class places the form first, then the anchor rectangle and the two alignments decide
  // the final top left corner. The size is not changed.
  TKBSkinForm::PositionnerFiche();
  TRect r = CalculerRectAligne(Width(), Height(), FAncre, FAlignH, FAlignV);
  r.Right = std::max(r.Right, r.Left + Width());
  r.Bottom = std::max(r.Bottom, r.Top + Height());
  PlacerEn(TPoint{r.Left, r.Top});
}

void TFormSpellRichEdit::Activate() {
  TKBSkinForm::Activate();
  // Posted rather than called, so that the search starts from the message loop once the activation
  // is over.
  PostMessage(*this, WM_ACTIVATION_CORRECTEUR, 0, 0);
}

void TFormSpellRichEdit::MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) {
  if (AId != WM_ACTIVATION_CORRECTEUR) return TKBSkinForm::MessagePersonnalise(AId, AWParam, ALParam);
  // Mode 1 looks before it plans a step, because a step without an error closes the dialog: a
  // correct text stays open for editing. Mode 0 plans the step in any case, so a correct text goes
  // straight to validation without the dialog being seen.
  if (FMode == 1) {
    TSpellingErrorRec erreur;
    if (RichEditCorrecteurSaisie->ChercherErreurSuivante(erreur)) PlanifierEtape(kDelaiEtape);
  } else {
    Cacher();
    PlanifierEtape(kDelaiEtape);
  }
}

void TFormSpellRichEdit::PlanifierEtape(unsigned ADelai) {
  // Stopping and restarting begins the countdown anew, so a pending step is replaced and never
  // doubled. Applying a suggestion 100 ms after adding a word cuts the 300 ms wait to 1 ms.
  NextTimer->SetEnabled(false);
  NextTimer->SetInterval(ADelai);
  NextTimer->SetEnabled(true);
}

// --- The steps ---

void TFormSpellRichEdit::EtapeSuivante() {
  Ref<IKerbelSpellChecker> moteur;
  TSpellingErrorRec erreur;
  // A missing engine ends the walk like a text without errors, so the caller still gets its
  // validation callback.
  if (!TSpellKerbel::TryGet(moteur) || !RichEditCorrecteurSaisie->ChercherErreurSuivante(erreur)) {
    BtnFermerClick();
    return;
  }
  // Selects the faulty word, which the buttons later read or replace. With Start 6 and Length 4,
  // characters 6 to 9 counted from zero are selected.
  RichEditCorrecteurSaisie->SetSelStart(static_cast<int>(erreur.Start));
  RichEditCorrecteurSaisie->SetSelLength(static_cast<int>(erreur.Length));
  ListboxSuggestions->Items().Clear();
  std::vector<String> suggestions;
  moteur->Suggest(erreur.Word, suggestions);
  for (const String& s : suggestions) ListboxSuggestions->Items().Add(s);
  // Must follow the filling of the list: AfficherGenre puts the deletion entry above the
  // suggestions and sets the buttons from the number of entries.
  if (erreur.CorrectiveAction != CORRECTIVE_ACTION_NONE) AfficherGenre(erreur.CorrectiveAction);
  // Lets the user apply the first suggestion with Return alone. CanFocus is tested because the
  // panel may be hidden.
  if (ListboxSuggestions->CanFocus()) ListboxSuggestions->SetFocus();
}

void TFormSpellRichEdit::AfficherGenre(uint32_t AGenre) {
  // Brings the list, the buttons and the visibility in line with the kind of error.
  // CORRECTIVE_ACTION_NONE means that there is nothing to correct and empties the list.
  TStrings& liste = ListboxSuggestions->Items();
  if (AGenre == CORRECTIVE_ACTION_DELETE)
    liste.InsertObject(0, LoadResString(RS_SupprimerMotEnDoublon), kMarqueurDoublon);
  // Ignoring makes sense for a misspelt word only, not for a repeated one.
  BtnIgnoreAll->SetEnabled(AGenre == CORRECTIVE_ACTION_GET_SUGGESTIONS || AGenre == CORRECTIVE_ACTION_REPLACE);
  if (AGenre != CORRECTIVE_ACTION_NONE) {
    if (FMode == 0) Montrer();
    // Called after Montrer, so in mode 0 the form is already visible when the callback runs. The
    // Ref does not own the form, since its counting does nothing.
    if (FOnErreur) FOnErreur(Ref<ISpellRichEditDialog>(this));
    if (liste.Count() > 0 && ListboxSuggestions->ItemIndex() < 0) ListboxSuggestions->SetItemIndex(0);
  } else {
    liste.Clear();
  }
  // With three suggestions for a misspelt word, entry 0 is selected and the button is enabled. For
  // a repeated word it stays disabled even though an entry is selected.
  BtnAppliquerCorrection->SetEnabled(AGenre != CORRECTIVE_ACTION_DELETE && liste.Count() > 0 &&
                                     ListboxSuggestions->ItemIndex() >= 0);
}

void TFormSpellRichEdit::SuggestionsDeLaSelection() {
  std::vector<String> suggestions;
  int action = 0;
  RichEditCorrecteurSaisie->SuggestionsSelection(suggestions, action);
  // Without suggestions the list and the buttons are reset, whatever the action says.
  if (suggestions.empty()) return AfficherGenre(CORRECTIVE_ACTION_NONE);
  for (const String& s : suggestions) ListboxSuggestions->Items().Add(s);
  switch (action) {
    case CORRECTIVE_ACTION_GET_SUGGESTIONS:
      AfficherGenre(ListboxSuggestions->Items().Count() > 0 ? CORRECTIVE_ACTION_GET_SUGGESTIONS
                                                            : CORRECTIVE_ACTION_NONE);
      break;
    case CORRECTIVE_ACTION_REPLACE:
    case CORRECTIVE_ACTION_DELETE: AfficherGenre(static_cast<uint32_t>(action)); break;
    // An action of another kind empties the list again, including the entries just added.
    default: AfficherGenre(CORRECTIVE_ACTION_NONE);
  }
}

void TFormSpellRichEdit::DessinerSuggestion(int AIndex, const TRect& ARect) {
  TCanvas& canvas = ListboxSuggestions->Canvas();
  // The fill leaves 2 pixels free above and below: a row of 20 gets a band of 16.
  const TRect fond = Rect(ARect.Left, ARect.Top + 2, ARect.Right, ARect.Bottom - 2);
  canvas.FillRect(fond);
  const bool marque = ListboxSuggestions->Items().Objects(AIndex) != nullptr;
  canvas.Font().SetStyle(marque ? TFontStyles{fsBold, fsItalic} : TFontStyles{});
  const String& texte = ListboxSuggestions->Items().Strings(AIndex);
  // Set after the fill, which needs the solid brush, so that the text is drawn without a
  // background box of its own.
  canvas.Brush().SetStyle(bsClear);
  // Indents by half the row height and centres vertically: in a row of 20 with text 14 high, the
  // text starts 10 from the left and 3 from the top.
  canvas.TextOut(ARect.Left + ARect.Height() / 2, ARect.Top + (ARect.Height() - canvas.TextHeight(texte)) / 2, texte);
  // A line along the bottom of the row separates the deletion entry from the suggestions below it.
  if (marque) {
    canvas.Pen().SetColor(GetCouleurBordure());
    canvas.MoveTo(ARect.Left + 2, ARect.Bottom - 1);
    canvas.LineTo(ARect.Right - 2, ARect.Bottom - 1);
  }
}

// --- The buttons ---

void TFormSpellRichEdit::Appliquer() {
  const int index = ListboxSuggestions->ItemIndex();
  // A double click or Return with no entry selected changes nothing and plans no step.
  if (index < 0 || index >= ListboxSuggestions->Items().Count()) return;
  // The marker, not the caption, identifies the deletion entry, so a suggestion with the same text
  // would still be applied as a replacement.
  if (ListboxSuggestions->Items().Objects(index) == kMarqueurDoublon)
    RichEditCorrecteurSaisie->ClearSelection();
  else
    RichEditCorrecteurSaisie->RemplacerSelection(ListboxSuggestions->Items().Strings(index), true);
  // Goes through the timer because this runs inside an event of the list box, and the step clears
  // that list.
  PlanifierEtape(kDelaiEtape);
}

void TFormSpellRichEdit::BtnIgnoreAllClick() {
  Ref<IKerbelSpellChecker> moteur;
  // The word is whatever the rich edit has selected now. Without an engine nothing is ignored, and
  // the step planned below then ends the walk.
  if (TSpellKerbel::TryGet(moteur)) moteur->IgnoreWords({RichEditCorrecteurSaisie->SelText()});
  PlanifierEtape(kDelaiEtape);
}

void TFormSpellRichEdit::BtnAddClick() {
  Ref<IKerbelSpellChecker> moteur;
  if (TSpellKerbel::TryGet(moteur)) moteur->AddWord(RichEditCorrecteurSaisie->SelText());
  PlanifierEtape(kDelaiApresAjout);
}

void TFormSpellRichEdit::BtnFermerClick() {
  // Reached from the Close button and from the end of the walk. A form out of sight skips the
  // length question, as the user would not see the text it concerns.
  if (!HorsDeVue() && RichEditCorrecteurSaisie->DepasseLimite()) {
    const int limite = RichEditCorrecteurSaisie->MaxLength() > 0 ? RichEditCorrecteurSaisie->MaxLength()
                                                                 : RichEditCorrecteurSaisie->LimiteTexte();
    // Selects the excess to show what is too long: with a limit of 100 and a text of 120, the
    // selection starts at 100 and covers 20 characters.
    RichEditCorrecteurSaisie->SetSelStart(limite);
    RichEditCorrecteurSaisie->SetSelLength(RichEditCorrecteurSaisie->GetTextLen() - limite);
    if (PoserQuestionOuiNon(LoadResString(RS_TexteCorrigeTropLong)) != mrYes) {
      if (RichEditCorrecteurSaisie->CanFocus()) RichEditCorrecteurSaisie->SetFocus();
      return;
    }
  }
  // Without a callback the text counts as accepted. With one, its result decides whether the modal
  // run ends.
  if (!FOnValider || FOnValider(Ref<ISpellRichEditDialog>(this))) {
    SetModalResult(mrOk);
    return;
  }
  // Refused: the walk starts over from the beginning of the text, and mode 0 hides again until
  // another error turns up.
  if (FMode == 0) Cacher();
  RichEditCorrecteurSaisie->SetSelStart(0);
  PlanifierEtape(kDelaiEtape);
}

}  // namespace orv
