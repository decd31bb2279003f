/*
 * Gives the message boxes a frame of texts, check boxes, radio buttons and buttons, and an
 * optional countdown that ends them. A call on a box goes through TNCheckBoxableDelegue to its
 * TKBCustomNCheckBox, which changes the frame and, for texts and added controls, has the box fit
 * its size again. Each box passes a new frame to its base constructor and only then creates the
 * accessor, because the accessor finds the frame through the box. The delayed variants add a
 * TKBCustomDelai in InitialiserGenre.
 */
#include "ui/messages/KBMessagesNCheckBox.h"

#include <vector>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"
#include "ui/html/KBHTMLViewer.h"

namespace orv {

namespace {

// Null for an unknown name and also for a named control of another class; the getters then answer
// false or an empty handler, and the setters do nothing.
TKBCaseLegendeHtml* Case(const TFrameNCheckBox& AFrame, StringView ANom) {
  return dynamic_cast<TKBCaseLegendeHtml*>(AFrame.ControleNomme(ANom));
}

// The box must already host a TFrameNCheckBox: the control is dereferenced, and one of another
// class makes the cast throw std::bad_cast.
TFrameNCheckBox& FrameDe(TKBCustomBoiteDeDialogue& ABoite) {
  return dynamic_cast<TFrameNCheckBox&>(*ABoite.Controle());
}

}  // namespace

// --- The accessor ---

TKBCustomNCheckBox::TKBCustomNCheckBox(TKBCustomBoiteDeDialogue& AParent, TFrameNCheckBox& AFrame)
    : FParent(AParent), FFrameNCheck(AFrame) {}

void TKBCustomNCheckBox::Retailler() { FParent.AjusterTaille(true); }

uint32_t TKBCustomNCheckBox::NbCheckBox() const {
  return static_cast<uint32_t>(FFrameNCheck.ControlesVisibles().size());
}

// The order matters: the box is fitted to what the frame holds after the change.
void TKBCustomNCheckBox::SetTexte(TFrameNCheckBox::TTexte ATexte, StringView AValeur) {
  FFrameNCheck.SetTexte(ATexte, AValeur);
  Retailler();
}

void TKBCustomNCheckBox::SetDisplayHTML(bool AValeur) {
  FFrameNCheck.SetDisplayHTML(AValeur);
  Retailler();
}

// These four reach the bottom check box directly, without a lookup by name, and leave the size of
// the box alone.
bool TKBCustomNCheckBox::CheckBoxBasChecked() const { return FFrameNCheck.CheckBoxBas().Checked(); }
void TKBCustomNCheckBox::SetCheckBoxBasChecked(bool AValeur) { FFrameNCheck.CheckBoxBas().SetChecked(AValeur); }
bool TKBCustomNCheckBox::CheckBoxBasEnabled() const { return FFrameNCheck.CheckBoxBas().Enabled(); }
void TKBCustomNCheckBox::SetCheckBoxBasEnabled(bool AValeur) { FFrameNCheck.CheckBoxBas().SetEnabled(AValeur); }

// False means either unchecked or not found; a caller cannot tell the two apart from the result.
bool TKBCustomNCheckBox::GetCheckBoxChecked(StringView ANom) const {
  const TKBCaseLegendeHtml* c = Case(FFrameNCheck, ANom);
  return c && c->Checked();
}

bool TKBCustomNCheckBox::GetCheckBoxEnabled(StringView ANom) const {
  const TKBCaseLegendeHtml* c = Case(FFrameNCheck, ANom);
  return c && c->Enabled();
}

TNotifyEvent TKBCustomNCheckBox::GetCheckBoxOnClick(StringView ANom) const {
  const TKBCaseLegendeHtml* c = Case(FFrameNCheck, ANom);
  return c ? c->OnClick : TNotifyEvent{};
}

void TKBCustomNCheckBox::SetCheckBoxChecked(StringView ANom, bool AValeur) {
  if (TKBCaseLegendeHtml* c = Case(FFrameNCheck, ANom)) c->SetChecked(AValeur);
}

void TKBCustomNCheckBox::SetCheckBoxEnabled(StringView ANom, bool AValeur) {
  if (TKBCaseLegendeHtml* c = Case(FFrameNCheck, ANom)) c->SetEnabled(AValeur);
}

void TKBCustomNCheckBox::SetCheckBoxOnClick(StringView ANom, TNotifyEvent AOnClick) {
  if (TKBCaseLegendeHtml* c = Case(FFrameNCheck, ANom)) c->OnClick = std::move(AOnClick);
}

// The index runs over visible controls only, so it can shift when one is hidden. With three
// visible, 0 to 2 give a name, while 3 or -1 gives an empty string.
String TKBCustomNCheckBox::GetNomIemeCheckBoxVisible(int AIeme) const {
  const auto visibles = FFrameNCheck.ControlesVisibles();
  if (AIeme < 0 || AIeme >= static_cast<int>(visibles.size())) return {};
  return visibles[AIeme].first;
}

// The leading false asks the frame for a check box; AjouterUnRadioButton makes the same call with
// true.
void TKBCustomNCheckBox::AjouterUneCheckBox(StringView ATexte, int ANiveau, StringView ANom, int APosition,
                                            bool AChecked, TNotifyEvent AOnClick) {
  FFrameNCheck.AjouterCase(false, ATexte, ANiveau, ANom, APosition, AChecked, std::move(AOnClick));
  Retailler();
}

void TKBCustomNCheckBox::AjouterUnRadioButton(StringView ATexte, int ANiveau, StringView ANom, int APosition,
                                              bool AChecked, TNotifyEvent AOnClick) {
  FFrameNCheck.AjouterCase(true, ATexte, ANiveau, ANom, APosition, AChecked, std::move(AOnClick));
  Retailler();
}

void TKBCustomNCheckBox::AjouterUnBouton(StringView ATitre, StringView ANom, int APosition, TNotifyEvent AOnClick) {
  FFrameNCheck.AjouterBouton(ATitre, ANom, APosition, std::move(AOnClick));
  Retailler();
}

// The stack holds borrowed pointers to nodes the document owns, so the document must not change
// during the walk.
bool TKBCustomNCheckBox::GetHtmlNodeChecked(StringView AIdentifiant) const {
  // Depth first, in document order, without recursion.
  std::vector<const THtmlContent*> pile{&FFrameNCheck.HTMLViewer().Document()};
  while (!pile.empty()) {
    const THtmlContent* noeud = pile.back();
    pile.pop_back();
    // An input with the right identifier but another type does not end the search: its children
    // and the rest of the document are still visited.
    if (const auto* enLigne = dynamic_cast<const THtmlInLine*>(noeud);
        enLigne && enLigne->InLineType() == hiInput && enLigne->Id() == AIdentifiant) {
      const TypeInputAttribute type = enLigne->InputType();
      if (type == iaCheckbox || type == iaRadio || type == iaToggleSwitch) return enLigne->Checked();
    }
    const auto& enfants = noeud->ChildNodes();
    // Children are pushed in reverse so that the first is popped first: A, B, C go on as C, B, A,
    // and the whole subtree of A is visited before B.
    for (auto it = enfants.rbegin(); it != enfants.rend(); ++it) pile.push_back(it->get());
  }
  return false;
}

TKBHTMLViewer& TKBCustomNCheckBox::HtmlViewer() const { return FFrameNCheck.HTMLViewer(); }

// --- INCheckBoxable, handed to the accessor ---

String TNCheckBoxableDelegue::GetTexteMessage() { return FNCheckBox->Texte(TFrameNCheckBox::ttTexteMessage); }
String TNCheckBoxableDelegue::GetTexteQuestion() { return FNCheckBox->Texte(TFrameNCheckBox::ttTexteQuestion); }
String TNCheckBoxableDelegue::GetTexteCheckBoxBas() { return FNCheckBox->Texte(TFrameNCheckBox::ttTexteCheckBoxBas); }
String TNCheckBoxableDelegue::GetTitreMessage() { return FNCheckBox->Texte(TFrameNCheckBox::ttTitreMessage); }
String TNCheckBoxableDelegue::GetTitreQuestion() { return FNCheckBox->Texte(TFrameNCheckBox::ttTitreQuestion); }
void TNCheckBoxableDelegue::SetTexteMessage(StringView AValeur) {
  FNCheckBox->SetTexte(TFrameNCheckBox::ttTexteMessage, AValeur);
}
void TNCheckBoxableDelegue::SetTexteQuestion(StringView AValeur) {
  FNCheckBox->SetTexte(TFrameNCheckBox::ttTexteQuestion, AValeur);
}
void TNCheckBoxableDelegue::SetTexteCheckBoxBas(StringView AValeur) {
  FNCheckBox->SetTexte(TFrameNCheckBox::ttTexteCheckBoxBas, AValeur);
}
void TNCheckBoxableDelegue::SetTitreMessage(StringView AValeur) {
  FNCheckBox->SetTexte(TFrameNCheckBox::ttTitreMessage, AValeur);
}
void TNCheckBoxableDelegue::SetTitreQuestion(StringView AValeur) {
  FNCheckBox->SetTexte(TFrameNCheckBox::ttTitreQuestion, AValeur);
}
bool TNCheckBoxableDelegue::GetDisplayHTML() { return FNCheckBox->DisplayHTML(); }
void TNCheckBoxableDelegue::SetDisplayHTML(bool AValeur) { FNCheckBox->SetDisplayHTML(AValeur); }
bool TNCheckBoxableDelegue::GetCheckBoxBasChecked() { return FNCheckBox->CheckBoxBasChecked(); }
void TNCheckBoxableDelegue::SetCheckBoxBasChecked(bool AValeur) { FNCheckBox->SetCheckBoxBasChecked(AValeur); }
bool TNCheckBoxableDelegue::GetCheckBoxBasEnabled() { return FNCheckBox->CheckBoxBasEnabled(); }
void TNCheckBoxableDelegue::SetCheckBoxBasEnabled(bool AValeur) { FNCheckBox->SetCheckBoxBasEnabled(AValeur); }
bool TNCheckBoxableDelegue::GetCheckBoxChecked(StringView ANom) { return FNCheckBox->GetCheckBoxChecked(ANom); }
bool TNCheckBoxableDelegue::GetCheckBoxEnabled(StringView ANom) { return FNCheckBox->GetCheckBoxEnabled(ANom); }
TNotifyEvent TNCheckBoxableDelegue::GetCheckBoxOnClick(StringView ANom) { return FNCheckBox->GetCheckBoxOnClick(ANom); }
void TNCheckBoxableDelegue::SetCheckBoxChecked(StringView ANom, bool AValeur) {
  FNCheckBox->SetCheckBoxChecked(ANom, AValeur);
}
void TNCheckBoxableDelegue::SetCheckBoxEnabled(StringView ANom, bool AValeur) {
  FNCheckBox->SetCheckBoxEnabled(ANom, AValeur);
}
void TNCheckBoxableDelegue::SetCheckBoxOnClick(StringView ANom, TNotifyEvent AOnClick) {
  FNCheckBox->SetCheckBoxOnClick(ANom, std::move(AOnClick));
}
uint32_t TNCheckBoxableDelegue::GetNbCheckBox() { return FNCheckBox->NbCheckBox(); }
String TNCheckBoxableDelegue::GetNomIemeCheckBoxVisible(int AIeme) {
  return FNCheckBox->GetNomIemeCheckBoxVisible(AIeme);
}
void TNCheckBoxableDelegue::AjouterUneCheckBox(StringView ATexte, int ANiveau, StringView ANom, int APosition,
                                               bool AChecked, TNotifyEvent AOnClick) {
  FNCheckBox->AjouterUneCheckBox(ATexte, ANiveau, ANom, APosition, AChecked, std::move(AOnClick));
}
void TNCheckBoxableDelegue::AjouterUnRadioButton(StringView ATexte, int ANiveau, StringView ANom, int APosition,
                                                 bool AChecked, TNotifyEvent AOnClick) {
  FNCheckBox->AjouterUnRadioButton(ATexte, ANiveau, ANom, APosition, AChecked, std::move(AOnClick));
}
void TNCheckBoxableDelegue::AjouterUnBouton(StringView ATitre, StringView ANom, int APosition, TNotifyEvent AOnClick) {
  FNCheckBox->AjouterUnBouton(ATitre, ANom, APosition, std::move(AOnClick));
}

// The accessor keeps references to the box and its frame. It belongs to the delegate, the second
// base of each box, so it is destroyed before the dialog base is.
void TNCheckBoxableDelegue::CreerNCheckBox(TKBCustomBoiteDeDialogue& ABoite) {
  FNCheckBox = std::make_unique<TKBCustomNCheckBox>(ABoite, FrameDe(ABoite));
}

// --- The three boxes ---

TKBSkinBoiteDeDialogueNCheckBox::TKBSkinBoiteDeDialogueNCheckBox(TComponent* AOwner, TKBBDBoutons ABoutons,
                                                                 StringView ATitre)
    : TKBBoiteDeDialogueGenerale(AOwner, ABoutons, ATitre, NouvelleFrame()) {
  CreerNCheckBox(*this);
}

void TKBSkinBoiteDeDialogueNCheckBox::AfterConstruction() {
  // The end of the construction, where a descendant's override is reached.
  InitialiserGenre();
  TKBBoiteDeDialogueGenerale::AfterConstruction();
}

TKBInformationNCheckBox::TKBInformationNCheckBox(TComponent* AOwner, TKBBDBoutons ABoutons)
    : TKBInformation(AOwner, NouvelleFrame()) {
  CreerNCheckBox(*this);
  // TKBInformation has already set {KBBFermer}. An empty ABoutons becomes that same set and
  // nothing is changed, while {KBBYes} becomes {KBBYes, KBBFermer} and is applied.
  ABoutons.Inclure(KBBFermer);
  if (ABoutons != Boutons()) SetBoutons(ABoutons);
}

// The buttons are taken as given; unlike the information box, no KBBFermer is added.
TKBConfirmationNCheckBox::TKBConfirmationNCheckBox(TComponent* AOwner, TKBBDBoutons ABoutons)
    : TKBConfirmation(AOwner, ABoutons, NouvelleFrame()) {
  CreerNCheckBox(*this);
}

// --- Countdown ---

TKBCustomDelai::TKBCustomDelai(TComponent* AOwner, TKBCustomBoiteDeDialogue* ABoite)
    : TComponent(AOwner), FBoite(ABoite) {}

TKBCustomDelai::~TKBCustomDelai() = default;

// A countdown that has run out keeps its stopped timer, so this still returns the last delay;
// SetDelai(0) is what brings it back to 0.
int32_t TKBCustomDelai::GetDelai() const { return FTimer ? static_cast<int32_t>(FTimer->Interval()) : 0; }

void TKBCustomDelai::SetDelai(int32_t ADelai) {
  if (!FBoite) return;
  if (ADelai == 0) {
    FTimer.reset();
    return;
  }
  // The timer has no owner because the unique_ptr frees it.
  if (!FTimer) FTimer = std::make_unique<TTimer>(nullptr);
  // Stopping the timer first makes the new delay count in full: SetDelai(5000) called 3 seconds
  // into a countdown expires about 5 seconds after that call.
  FTimer->SetEnabled(false);
  FTimer->SetInterval(static_cast<unsigned>(ADelai));
  FTimer->OnTimer = [this](TComponent&) { Expirer(); };
  FTimer->SetEnabled(true);
}

// Disables the timer without destroying it, since this can run inside the timer's own OnTimer
// handler, which a reset would delete while it is executing.
void TKBCustomDelai::Expirer() {
  if (!FBoite) return;
  // Once is enough: the box closes.
  if (FTimer) FTimer->SetEnabled(false);
  FBoite->SetModalResult(mrOk);
  // A box that is not in the fsModal state gets only the result; when it is waited for in
  // TKBCustomMessage::Afficher, the loop there hides it on seeing a result other than mrNone.
  if (FBoite->FormState().Contient(fsModal)) FBoite->SysCommand(SC_CLOSE);
}

// Until CreerDelai has run, these three answer 0 or do nothing.
int32_t TDelaiDelegue::GetDelai() { return FDelai ? FDelai->GetDelai() : 0; }
void TDelaiDelegue::SetDelai(int32_t ADelai) {
  if (FDelai) FDelai->SetDelai(ADelai);
}
void TDelaiDelegue::Expirer() {
  if (FDelai) FDelai->Expirer();
}

// The box is both owner and target: as owner it frees the countdown, which is why FDelai is a
// plain pointer. The test keeps the existing countdown and its delay if InitialiserGenre runs
// again.
void TDelaiDelegue::CreerDelai(TKBCustomBoiteDeDialogue& ABoite) {
  if (!FDelai) FDelai = new TKBCustomDelai(&ABoite, &ABoite);
}

// Reached through AfterConstruction, so this class can inherit its constructor, unlike the two
// below.
void TKBSkinBoiteDeDialogueNCheckBoxAvecDelai::InitialiserGenre() {
  TKBSkinBoiteDeDialogueNCheckBox::InitialiserGenre();
  CreerDelai(*this);
}

// The base constructors cannot reach this class's InitialiserGenre, so the call here is what
// creates the countdown.
TKBInformationNCheckBoxAvecDelai::TKBInformationNCheckBoxAvecDelai(TComponent* AOwner, TKBBDBoutons ABoutons)
    : TKBInformationNCheckBox(AOwner, ABoutons) {
  InitialiserGenre();
}

void TKBInformationNCheckBoxAvecDelai::InitialiserGenre() {
  TKBInformationNCheckBox::InitialiserGenre();
  CreerDelai(*this);
}

TKBConfirmationNCheckBoxAvecDelai::TKBConfirmationNCheckBoxAvecDelai(TComponent* AOwner, TKBBDBoutons ABoutons)
    : TKBConfirmationNCheckBox(AOwner, ABoutons) {
  InitialiserGenre();
}

// The inherited step sets FEmpilable to false again, so a confirmation meant to be stackable has
// to be marked after its construction.
void TKBConfirmationNCheckBoxAvecDelai::InitialiserGenre() {
  TKBConfirmationNCheckBox::InitialiserGenre();
  CreerDelai(*this);
}

}  // namespace orv
