/*
 * Builds a message frame of three stacked parts: an HTML view, a panel of check boxes, radio
 * buttons and choice buttons, and a bottom check box. Changing a text or adding a control ends in
 * Reconstruire, which shares out the frame's maximum height and reloads the view. FControles holds
 * the panel's controls in display order, under the names used to find them; its pointers are
 * borrowed, the frame being their owner. A control must be listed and the panel laid out before
 * the rebuild, which reads the panel's height.
 */
#include "ui/messages/FrameNCheckBox.h"

#include <algorithm>

#include "platform/rtl/Casse.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/html/EchappementHtml.h"
#include "ui/html/KBHTMLViewer.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int kHauteurMaxFrame = 450;
constexpr int kMargeGaucheFrame = 15;
constexpr int kMargeHauteCheckBoxBas = 15;

constexpr StringView kTitreHtml = u"<div style=\"font-weight: bold;\">";
constexpr StringView kTexteHtml = u"<div>";
constexpr StringView kFinDiv = u"</div>";
constexpr StringView kSautHtml = u"<br />";

// Both sides are lowered, so names differing only in case are the same key.
bool MemeCle(StringView AGauche, StringView ADroite) { return MinusculesLocale(AGauche) == MinusculesLocale(ADroite); }

int HauteurAvecMarges(const TControl& AControle) {
  return AControle.Height() + AControle.Margins().Top() + AControle.Margins().Bottom();
}

}  // namespace

TFrameNCheckBox::TFrameNCheckBox(TComponent* AOwner) : TKBFrame(AOwner) {
  SetBounds(0, 0, 418, 156);
  // This maximum is also the budget from which Reconstruire works out the room for the HTML view.
  Constraints().SetMaxHeight(kHauteurMaxFrame);
  SetParentColor(true);
  Padding().SetLeft(kMargeGaucheFrame);

  FHTMLViewer = new TKBHTMLViewer(this);
  FHTMLViewer->SetParent(this);
  FHTMLViewer->SetAlignWithMargins(true);
  FHTMLViewer->Margins().SetLeft(0);
  FHTMLViewer->Margins().SetRight(0);
  FHTMLViewer->SetAlign(alTop);
  FHTMLViewer->VertScrollBar().SetVisible(false);
  FHTMLViewer->VertScrollBar().SetTracking(true);
  FHTMLViewer->SetCursorEdit(crHandPoint);
  FHTMLViewer->SetVisible(false);

  FPanelCheckBox = new TKBSkinPanel(this);
  FPanelCheckBox->SetParent(this);
  FPanelCheckBox->SetBevelOuter(bvNone);
  FPanelCheckBox->SetBevelInner(bvNone);
  FPanelCheckBox->SetShowCaption(false);
  FPanelCheckBox->SetParentColor(true);
  FPanelCheckBox->SetAlignWithMargins(true);
  FPanelCheckBox->Margins().SetLeft(kMargeGaucheFrame);
  FPanelCheckBox->Margins().SetRight(0);
  FPanelCheckBox->Margins().SetBottom(0);
  FPanelCheckBox->SetHeight(0);
  FPanelCheckBox->SetAlign(alTop);
  FPanelCheckBox->SetVisible(false);

  FCheckBoxBas = new TKBCheckBox(this);
  FCheckBoxBas->SetParent(this);
  FCheckBoxBas->SetAlignWithMargins(true);
  FCheckBoxBas->Margins().SetBounds(0, kMargeHauteCheckBoxBas, 0, FCheckBoxBas->Margins().Bottom());
  FCheckBoxBas->SetAlign(alTop);
  FCheckBoxBas->SetWordWrap(true);
  FCheckBoxBas->SetAutoSize(true);
  FCheckBoxBas->SetVisible(false);
}

// Returns whether the stored text changed. The value is trimmed before the comparison: setting "
// abc " over "abc" returns false and rebuilds nothing.
bool TFrameNCheckBox::SetTexte(TTexte ATexte, StringView AValeur) {
  String valeur = String(Trim(AValeur));
  if (valeur == FTextes[ATexte]) return false;
  FTextes[ATexte] = std::move(valeur);
  Reconstruire();
  return true;
}

// Empty parts are skipped, and the break goes before a part only when something precedes it: a
// title and a text give one break, between them. The message text goes in as markup when
// FDisplayHTML is set; the titles and the question are encoded in either case.
String TFrameNCheckBox::ConstruireHtml() const {
  String html;
  const auto ajouter = [&html](StringView AOuverture, const String& AContenu) {
    if (!html.empty()) html += kSautHtml;
    html += AOuverture;
    html += AContenu;
    html += kFinDiv;
  };
  if (!FTextes[ttTitreMessage].empty()) ajouter(kTitreHtml, EncoderEnHtml(FTextes[ttTitreMessage]));
  if (!FTextes[ttTexteMessage].empty())
    ajouter(kTexteHtml,
            FDisplayHTML ? FTextes[ttTexteMessage] : EncoderEnHtmlAvecRetoursLigne(FTextes[ttTexteMessage]));
  if (!FTextes[ttTitreQuestion].empty()) ajouter(kTitreHtml, EncoderEnHtml(FTextes[ttTitreQuestion]));
  if (!FTextes[ttTexteQuestion].empty()) ajouter(kTexteHtml, EncoderEnHtmlAvecRetoursLigne(FTextes[ttTexteQuestion]));
  return html;
}

void TFrameNCheckBox::Reconstruire() {
  // The bottom box is updated first because its visibility and height enter the limit computed
  // below.
  FCheckBoxBas->SetVisible(!FTextes[ttTexteCheckBoxBas].empty());
  FCheckBoxBas->SetCaption(FTextes[ttTexteCheckBoxBas]);

  const String html = ConstruireHtml();
  // An empty text hides the view without loading anything, so the previous page stays in it.
  FHTMLViewer->SetVisible(!html.empty());
  if (!html.empty()) {
    // What the other parts leave of the frame's maximum.
    int limite = Constraints().MaxHeight() - FHTMLViewer->Margins().Top() - FHTMLViewer->Margins().Bottom();
    // Hidden parts cost nothing. For instance, with view margins of 3 and 3 and a bottom box of
    // height 17 with margins 15 and 3, the limit is 450 - 6 - 35 = 409.
    if (FCheckBoxBas->Visible()) limite -= HauteurAvecMarges(*FCheckBoxBas);
    if (FPanelCheckBox->Visible()) limite -= HauteurAvecMarges(*FPanelCheckBox);
    FHTMLViewer->SetLargeurEtHauteurMax(FHTMLViewer->Width(), std::max(0, limite));
    // The size limit serves this one load; the guard sets it back to 0, 0 even when loading
    // raises.
    struct Remise {
      TKBHTMLViewer& Vue;
      ~Remise() { Vue.SetLargeurEtHauteurMax(0, 0); }
    } remise{*FHTMLViewer};
    FHTMLViewer->ChargerHtml(html);
  }
  // The three parts are all aligned to the top, where position decides the stacking, so their
  // order from top to bottom is imposed here.
  OrdonnerControlesAlignes({FHTMLViewer, FPanelCheckBox, FCheckBoxBas});
}

TKBCaseLegendeHtml& TFrameNCheckBox::AjouterCase(bool ARadio, StringView ATexte, int ANiveau, StringView ANom,
                                                 int APosition, bool AChecked, TNotifyEvent AOnClick) {
  // Alignment is suspended while the new control is set up and placed. The guard resumes it on
  // every way out, and on a normal return only after DisposerPanel and Reconstruire have run.
  FPanelCheckBox->DisableAlign();
  struct Reprise {
    TWinControl& Panel;
    ~Reprise() { Panel.EnableAlign(); }
  } reprise{*FPanelCheckBox};
  // Shown before the rebuild, which leaves a hidden panel out of its height computation.
  FPanelCheckBox->SetVisible(true);
  TKBCaseLegendeHtml* kase = nullptr;
  if (ARadio) {
    auto* radio = new TKBRadioButton(this);
    radio->SetWordWrap(true);
    radio->SetCheckedSansEvenement(AChecked);
    kase = radio;
  } else {
    auto* coche = new TKBCheckBox(this);
    coche->SetWordWrap(true);
    coche->SetCheckedSansEvenement(AChecked);
    kase = coche;
  }
  kase->SetCaption(ATexte);
  // Attached after the initial checked state is set, so that state cannot reach the caller's
  // handler.
  kase->OnClick = std::move(AOnClick);
  kase->SetTargetHeight(Height());
  kase->SetAlignWithMargins(true);
  TMargins& marges = kase->Margins();
  // The indent is a multiple of the new control's own left margin, read before it is overwritten:
  // with a margin of 3, level 2 gives 6 and level 0 gives 0.
  marges.SetBounds(ANiveau * marges.Left(), 0, 0, marges.Bottom());
  kase->SetAlign(alTop);
  kase->SetParent(FPanelCheckBox);
  // Without a name, the caption serves as the key.
  Inserer(ANom.empty() ? ATexte : ANom, *kase, APosition);
  DisposerPanel();
  Reconstruire();
  return *kase;
}

TButtonChoix& TFrameNCheckBox::AjouterBouton(StringView ATitre, StringView ANom, int APosition, TNotifyEvent AOnClick) {
  FPanelCheckBox->DisableAlign();
  struct Reprise {
    TWinControl& Panel;
    ~Reprise() { Panel.EnableAlign(); }
  } reprise{*FPanelCheckBox};
  FPanelCheckBox->SetVisible(true);
  auto* bouton = new TButtonChoix(this);
  bouton->SetGroupeAlignementIndex(0);
  bouton->SetCaption(ATitre);
  bouton->OnClick = std::move(AOnClick);
  bouton->SetAlignWithMargins(true);
  // A choice button stands at level 0.
  TMargins& marges = bouton->Margins();
  marges.SetBounds(0, 0, 0, marges.Bottom());
  bouton->SetAlign(alTop);
  bouton->SetParent(FPanelCheckBox);
  Inserer(ANom.empty() ? ATitre : ANom, *bouton, APosition);
  DisposerPanel();
  Reconstruire();
  return *bouton;
}

// A position outside the list appends: with three controls, 1 makes the new one second, while -1
// and 3 both put it last.
void TFrameNCheckBox::Inserer(StringView ACle, TControl& AControle, int APosition) {
  if (APosition >= 0 && APosition < static_cast<int>(FControles.size()))
    FControles.insert(FControles.begin() + APosition, {String(ACle), &AControle});
  else
    FControles.emplace_back(String(ACle), &AControle);
}

// Lays out the whole list again at each addition, since an insertion shifts what follows it.
void TFrameNCheckBox::DisposerPanel() {
  std::vector<TControl*> ordre;
  ordre.reserve(FControles.size());
  for (const auto& [cle, controle] : FControles) {
    if (auto* bouton = dynamic_cast<TButtonChoix*>(controle)) {
      // The natural width is kept: the right margin takes the rest of the row.
      bouton->AjusterTaille();
      const int naturelle = bouton->Width();
      // A top-aligned control would otherwise stretch across the panel. In a panel 400 wide, a
      // button of natural width 120 with no left margin gets a right margin of 280; one wider than
      // the panel gets 0.
      bouton->Margins().SetRight(std::max(0, FPanelCheckBox->Width() - bouton->Margins().Left() - naturelle));
    }
    ordre.push_back(controle);
  }
  const int fin = OrdonnerControlesAlignes(ordre);
  // Reconstruire subtracts this height from the text's room, so it must be set before that call.
  FPanelCheckBox->SetHeight(fin + FPanelCheckBox->Padding().Bottom());
}

// Keys are not checked for duplicates: the first match in display order is returned, and nullptr
// when there is none.
TControl* TFrameNCheckBox::ControleNomme(StringView ANom) const {
  for (const auto& [cle, controle] : FControles)
    if (MemeCle(cle, ANom)) return controle;
  return nullptr;
}

// The pairs are copies in display order, but the controls they point to still belong to the frame.
std::vector<std::pair<String, TControl*>> TFrameNCheckBox::ControlesVisibles() const {
  std::vector<std::pair<String, TControl*>> visibles;
  for (const auto& entree : FControles)
    if (entree.second->Visible()) visibles.push_back(entree);
  return visibles;
}

}  // namespace orv
