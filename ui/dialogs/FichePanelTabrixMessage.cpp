/*
 * Builds the body of a message box from nested panels and keeps its height between a minimum and a
 * maximum. Each creation goes through Commencer, which stores the limits and measures the texts,
 * then adds the list or the drop-down list, and lays the whole out last, because the layout reads
 * the heights left by the earlier steps. One creation is laid out again whenever the frame's width
 * changes; the others are laid out once by AppliquerHauteurs. A creation removes no earlier
 * controls, so a panel serves for one message. ConfirmerAvecCaseACocher hosts such a panel and
 * reads its check box back through a global table.
 */
#include "ui/dialogs/FichePanelTabrixMessage.h"

#include <algorithm>
#include <map>

#include "platform/rtl/InstanceGlobale.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/inputs/KBCalendar.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/messages/KBBoiteDeDialogue.h"

namespace orv {

namespace {

// Left and right margin of the texts and the gap between title and text; twice this value is the
// indent of a list that is not at the bottom.
constexpr int kMargeTextePanelMessage = 15;
// Counted in the content height but in no control's position, so it ends up as empty room below
// the content, or above a list held at the bottom.
constexpr int kMargeContenuPanelMessage = 24;
constexpr int kLargeurBarrePanelMessage = 15;
// The number of ConfirmerAvecCaseACocher's one check box in the table of states.
constexpr int kNumeroCaseConfirmation = 1;

// The states of the check boxes of ConfirmerAvecCaseACocher, by their number.
TInstanceGlobale<std::map<int, bool>> GEtatsCasesConfirmation;

std::map<int, bool>& EtatsCasesConfirmation() { return GEtatsCasesConfirmation.Obtenir(); }

// The panels take their parent's colour, so the white that the layouts give the frame at the end
// shows through them too.
TKBSkinPanel& PanneauMessage(TComponent& AOwner, TWinControl& AParent) {
  auto& panneau = Creer<TKBSkinPanel>(AOwner);
  panneau.SetParent(&AParent);
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  panneau.SetParentColor(true);
  return panneau;
}

// The height of a word-wrapped label fitted to ALargeur; 0 and hidden when it has no text.
int AjusterLabelMessage(TKBLabel& ALabel, int ALeft, int ATop, int ALargeur) {
  // An empty caption takes no room at all, and PlacerTextes relies on the 0 to leave the text out
  // of the panel's height.
  if (ALabel.Caption().empty()) {
    ALabel.SetBounds(ALeft, ATop, ALargeur, 0);
    ALabel.SetVisible(false);
    return 0;
  }
  ALabel.SetVisible(true);
  // The width is set first and the height is then measured for it. Auto size is off on these
  // labels, so this function alone fits their height to the wrapped text.
  ALabel.SetBounds(ALeft, ATop, ALargeur, ALabel.Height());
  TRect rect;
  ALabel.CalculerTailleAuto(rect, ALargeur, true);
  ALabel.SetBounds(ALeft, ATop, ALargeur, rect.Height());
  return rect.Height();
}

// Keeps the loops inside the fixed arrays of items and controls: -3 gives 0, 14 gives 10.
int NombreElementsPanelMessage(int ANbItems) { return std::clamp(ANbItems, 0, kNombreMaxElementsPanelMessage); }

}  // namespace

TFichePanelTabrixMessage::TFichePanelTabrixMessage(TComponent* AOwner) : TKBSkinFrame(AOwner) {
  SetBounds(0, 0, 424, 261);
  Construire();
}

void TFichePanelTabrixMessage::Construire() {
  PanelTexteEtScrollBar = &PanneauMessage(*this, *this);
  PanelTexteEtScrollBar->SetBounds(0, 0, Width(), 0);
  ScrollBarPanel = &Creer<TScrollBar>(*this);
  ScrollBarPanel->SetParent(PanelTexteEtScrollBar);
  ScrollBarPanel->SetKind(sbVertical);
  ScrollBarPanel->SetWidth(kLargeurBarrePanelMessage);
  // Kept along the right edge by PlacerBarre at every layout.
  ScrollBarPanel->SetVisible(false);
  ScrollBarPanel->OnChange = [this](TComponent&) { ScrollBarChange(); };
  // The text panel sits inside the scrolling area rather than beside it: the area can be cut to a
  // smaller height while the panel keeps its full one and slides under it.
  PanelTexte = &PanneauMessage(*this, *PanelTexteEtScrollBar);
  PanelTexte->SetBounds(0, 0, Width(), 0);
  Titre = &Creer<TKBLabel>(*this);
  Titre->SetParent(PanelTexte);
  Titre->SetWordWrap(true);
  Titre->SetAutoSize(false);
  Titre->Font().SetStyle({fsBold});
  TexteMessage = &Creer<TKBLabel>(*this);
  TexteMessage->SetParent(PanelTexte);
  TexteMessage->SetWordWrap(true);
  TexteMessage->SetAutoSize(false);
  PanelCheckBoxEtRadioBouton = &PanneauMessage(*this, *this);
  PanelCheckBoxEtRadioBouton->SetBounds(0, 0, Width(), 0);
  PanelComboBox = &PanneauMessage(*this, *this);
  PanelComboBox->SetBounds(0, 0, Width(), 0);
  PanelComboBox->SetVisible(false);
  LabelComboBox = &Creer<TKBLabel>(*this);
  LabelComboBox->SetParent(PanelComboBox);
  LabelComboBox->SetWordWrap(true);
}

void TFichePanelTabrixMessage::PreparerTextes(StringView ATitre, StringView ATexte, bool ALigneApresTexte) {
  FTitre = String(ATitre);
  FTexte = String(ATexte);
  FLigneApresTexte = ALigneApresTexte;
  Titre->SetCaption(FTitre);
  // The line break goes only after a text that exists. Added to an empty one it would make the
  // caption non-empty, and the label would take up height for nothing.
  TexteMessage->SetCaption(FLigneApresTexte && !FTexte.empty() ? FTexte + u"\r\n" : FTexte);
}

// With APrendreLargeur false the frame keeps its own width and only the text panels take ALargeur.
// The captions are set before PlacerTextes, which measures them.
void TFichePanelTabrixMessage::Commencer(StringView ATitre, StringView ATexte, bool ALigneApresTexte, int ALargeur,
                                         int AHauteurMin, int AHauteurMax, bool APrendreLargeur) {
  FHauteurMin = AHauteurMin;
  FHauteurMax = AHauteurMax;
  if (APrendreLargeur) {
    SetWidth(ALargeur);
    FDerniereLargeur = ALargeur;
  }
  PanelTexteEtScrollBar->SetWidth(ALargeur);
  PanelTexte->SetWidth(ALargeur);
  PreparerTextes(ATitre, ATexte, ALigneApresTexte);
  PlacerTextes();
}

void TFichePanelTabrixMessage::PlacerTextes() {
  // Never negative, even for a panel narrower than its two margins. A panel 418 wide gives texts
  // 388 wide.
  const int largeur = std::max(0, PanelTexte->Width() - 2 * kMargeTextePanelMessage);
  const int hauteurTitre = AjusterLabelMessage(*Titre, kMargeTextePanelMessage, 4, largeur);
  const int hauteurTexte = AjusterLabelMessage(*TexteMessage, kMargeTextePanelMessage,
                                               Titre->Top() + hauteurTitre + kMargeTextePanelMessage, largeur);
  // With a title 16 high and a text 32 high, the text starts at 4 + 16 + 15 = 35 and the panel is
  // 70 high. The title alone gives 4 + 16 + 3 = 23, and no text of either kind gives 0.
  const int hauteur = (FTitre.empty() && FTexte.empty())
                          ? 0
                          : (hauteurTexte ? TexteMessage->Top() + hauteurTexte : 4 + hauteurTitre) + 3;
  // Both panels get the full height, which undoes the cut an earlier layout may have made in the
  // scrolling area.
  PanelTexte->SetHeight(hauteur);
  PanelTexteEtScrollBar->SetHeight(hauteur);
}

// Makes one control per item, stacked downwards. With numbers in ANumerosCheckBox the list is
// mixed, and they alone decide each item's kind, whatever ARadioButtons says. A control is stored
// at its item's index, so for a given item one of the two arrays keeps nullptr.
void TFichePanelTabrixMessage::CreerListe(int ALargeurListe, bool ARadioButtons, int ANbItems,
                                          const TypeListeTexteEventCheckedPourCheckBox& AItems,
                                          std::span<const uint32_t> ANumerosCheckBox) {
  PanelCheckBoxEtRadioBouton->SetWidth(ALargeurListe);
  const int nombre = NombreElementsPanelMessage(ANbItems);
  const bool mixte = !ANumerosCheckBox.empty();
  int top = (ARadioButtons || mixte) ? 6 : 4;
  int derniereRadioCochee = -1;
  for (int i = 0; i < nombre; ++i) {
    const TypeTexteEventCheckedPourCheckBox& item = AItems[static_cast<size_t>(i)];
    // The numbers count from 1 and the loop from 0: {2} turns the item at index 1 into a check box
    // and leaves the others radio buttons.
    const bool caseACocher =
        mixte ? std::ranges::find(ANumerosCheckBox, static_cast<uint32_t>(i + 1)) != ANumerosCheckBox.end()
              : !ARadioButtons;
    TKBCaseLegendeHtml* controle = nullptr;
    if (caseACocher) {
      auto& cb = Creer<TKBCheckBox>(*this);
      cb.SetParent(PanelCheckBoxEtRadioBouton);
      cb.SetCaption(item.Texte);
      if (mixte) {
        cb.SetBounds(16, top, ALargeurListe - 32, cb.Height());
        cb.SetTargetWidth(ALargeurListe - 32);
      } else {
        cb.SetBounds(4, top, ALargeurListe - 8, cb.Height());
        cb.SetTargetWidth(ALargeurListe - 8);
        cb.SetTargetHeight(5 * cb.Height());
        cb.SetWordWrap(true);
      }
      cb.SetAutoSize(true);
      cb.SetCheckedSansEvenement(item.Checked);
      FCheckBoxes[static_cast<size_t>(i)] = &cb;
      controle = &cb;
    } else {
      auto& rb = Creer<TKBRadioButton>(*this);
      rb.SetParent(PanelCheckBoxEtRadioBouton);
      rb.SetCaption(item.Texte);
      rb.SetBounds(4, top, ALargeurListe - 8, rb.Height());
      rb.SetTargetWidth(ALargeurListe - 8);
      rb.SetTargetHeight(5 * rb.Height());
      rb.SetWordWrap(true);
      rb.SetAutoSize(true);
      // In a mixed list the check is held back until all the controls exist, and only the last
      // item marked Checked gets it: with radio items 1 and 3 both marked, only item 3 comes up
      // checked.
      if (mixte) {
        if (item.Checked) derniereRadioCochee = i;
      } else {
        rb.SetCheckedSansEvenement(item.Checked);
      }
      FRadioButtons[static_cast<size_t>(i)] = &rb;
      controle = &rb;
    }
    controle->SetLeft(caseACocher && mixte ? 16 : 4);
    controle->SetTop(top);
    if (item.Event) controle->OnClick = item.Event;
    // The height is read after auto size, so a wrapped caption pushes the next items down: from 4,
    // controls 20 and 36 high stand at 4 and 28, and the next one would start at 68.
    top += controle->Height() + 4;
  }
  if (derniereRadioCochee >= 0) FRadioButtons[static_cast<size_t>(derniereRadioCochee)]->SetCheckedSansEvenement(true);
  // An empty list gets height 0, without the margins, so that it adds nothing to the content
  // height.
  PanelCheckBoxEtRadioBouton->SetHeight(nombre > 0 ? top + ((ARadioButtons || mixte) ? 6 : 4) : 0);
}

// Only radio buttons are made here. An item with AvecDate gets its field on a line of its own
// below the button: from 4, a button 20 high puts the field at 28, and a field 22 high puts the
// next button at 54.
void TFichePanelTabrixMessage::CreerListeDatee(int ALargeurListe, int ANbItems,
                                               const TypeListeElementsAvecDate& AItems) {
  PanelCheckBoxEtRadioBouton->SetWidth(ALargeurListe);
  const int nombre = NombreElementsPanelMessage(ANbItems);
  int top = 4;
  for (int i = 0; i < nombre; ++i) {
    const TypeElementAvecDate& item = AItems[static_cast<size_t>(i)];
    auto& rb = Creer<TKBRadioButton>(*this);
    rb.SetParent(PanelCheckBoxEtRadioBouton);
    rb.SetCaption(item.Texte);
    rb.SetBounds(4, top, ALargeurListe - 8, rb.Height());
    rb.SetTargetWidth(ALargeurListe - 8);
    rb.SetWordWrap(true);
    rb.SetAutoSize(true);
    rb.SetTop(top);
    rb.SetCheckedSansEvenement(item.Checked);
    if (item.Event) rb.OnClick = item.Event;
    FRadioButtons[static_cast<size_t>(i)] = &rb;
    top += rb.Height() + 4;
    if (item.AvecDate) {
      auto& date = Creer<TKBEditDateCalendar>(*this);
      date.SetParent(PanelCheckBoxEtRadioBouton);
      date.SetLeft(26);
      date.SetTop(top);
      date.SetDateMin(item.DateMin);
      date.SetDateMax(item.DateMax);
      date.SetModeAffichageMois(MAM_TousEntreMinEtMax);
      date.SetDateSansEvenement(item.Date);
      // Attached after the first date is set, so filling the field cannot reach the caller's
      // handler.
      date.OnDateChange = item.OnDateChange;
      FChampsDate[static_cast<size_t>(i)] = &date;
      top += date.Height() + 4;
    }
  }
  PanelCheckBoxEtRadioBouton->SetHeight(nombre > 0 ? top + 4 : 0);
}

// The width available is the frame's, so Commencer must have given the frame its width before this
// runs.
void TFichePanelTabrixMessage::CreerCombo(const std::vector<String>& AItems, int ASelection, StringView ALibelle,
                                          TNotifyEvent AOnChange) {
  PanelComboBox->SetVisible(true);
  PanelComboBox->SetWidth(Width());
  LabelComboBox->SetCaption(ALibelle);
  LabelComboBox->SetWordWrap(false);
  const int largeurLibelle = ALibelle.empty() ? 0 : LabelComboBox->Canvas().TextWidth(ALibelle) + 5;
  LabelComboBox->SetBounds(18, 6, largeurLibelle, LabelComboBox->Height());
  LabelComboBox->SetVisible(!ALibelle.empty());
  FComboBox = &Creer<TKBComboBox>(*this);
  FComboBox->SetParent(PanelComboBox);
  FComboBox->SetStyle(csDropDownList);
  const int droiteLibelle = LabelComboBox->Left() + largeurLibelle;
  int largeurMax = 0;
  for (const String& item : AItems) {
    FComboBox->Items().Add(item);
    largeurMax = std::max(largeurMax, FComboBox->Canvas().TextWidth(item));
  }
  // In a frame 400 wide, a label of 105 ends at 123 and leaves 258, so the list goes beside it,
  // from 127 to 385. A label of 200 ends at 218 and leaves 163, less than its own width, so the
  // list goes below.
  const int place = PanelComboBox->Width() - droiteLibelle - 19;
  if (place < largeurLibelle) {
    // Beside the label the list would be narrower than it: under it, across.
    FComboBox->SetBounds(0, LabelComboBox->Top() + LabelComboBox->Height() + 4, PanelComboBox->Width(), 16);
  } else {
    FComboBox->SetBounds(droiteLibelle + 4, 4, place, 16);
  }
  // The list only ever shrinks here, to its widest item plus 50: with a widest item of 60, a list
  // of 258 becomes 110.
  if (largeurMax + 50 < FComboBox->Width()) FComboBox->SetWidth(largeurMax + 50);
  // An index outside the list, such as -1, selects nothing. The handler is attached afterwards, so
  // the first selection does not call it.
  if (ASelection >= 0 && ASelection < FComboBox->Items().Count()) FComboBox->SetItemIndex(ASelection);
  if (AOnChange) FComboBox->OnChange = AOnChange;
  PanelComboBox->SetHeight(FComboBox->Top() + FComboBox->Height() + 5);
}

// Needs the text, list and drop-down panels at their final heights. The variants that come here
// leave FModeResize false, so the changes of size made below do not start the other layout.
void TFichePanelTabrixMessage::AppliquerHauteurs(bool AAvecCombo, bool AAvecListe, bool AComboEnHaut,
                                                 bool AListeEnBas) {
  const int hauteurCombo = AAvecCombo ? PanelComboBox->Height() : 0;
  const int hauteurListe = AAvecListe ? PanelCheckBoxEtRadioBouton->Height() : 0;
  PanelCheckBoxEtRadioBouton->SetVisible(AAvecListe);
  int hauteurTexte = PanelTexteEtScrollBar->Height();
  const int contenu = hauteurCombo + hauteurListe + hauteurTexte + kMargeContenuPanelMessage;
  int hauteur = contenu;
  if (contenu < FHauteurMin) {
    hauteur = FHauteurMin;
  } else if (contenu > FHauteurMax) {
    ScrollBarPanel->SetVisible(true);
    // Only the text gives way. With a text of 500, a list of 100 and a maximum of 400, the content
    // is 624: the text area drops to 276 and the bar runs from 0 to 224, exactly the part that is
    // hidden.
    ScrollBarPanel->SetParams(0, 0, contenu - FHauteurMax);
    // The area and the frame grow by the bar's width while the text panel keeps its own, so the
    // bar covers no text and the wrapping measured earlier still holds.
    PanelTexteEtScrollBar->SetWidth(PanelTexteEtScrollBar->Width() + kLargeurBarrePanelMessage);
    SetWidth(Width() + kLargeurBarrePanelMessage);
    hauteurTexte -= contenu - FHauteurMax;
    PanelTexteEtScrollBar->SetHeight(hauteurTexte);
    // Placed only now, since the bar takes its position and height from the area just widened and
    // cut.
    PlacerBarre();
    hauteur = FHauteurMax;
  }
  SetHeight(hauteur);
  int y = 0;
  if (AAvecCombo && AComboEnHaut) {
    PanelComboBox->SetTop(y);
    y += hauteurCombo;
  }
  PanelTexteEtScrollBar->SetTop(y);
  y += hauteurTexte;
  if (AAvecCombo && !AComboEnHaut) {
    PanelComboBox->SetTop(y);
    y += hauteurCombo;
  }
  // A list at the bottom is measured from the frame's lower edge, so when the minimum height
  // leaves spare room, that room falls between the text and the list.
  if (AAvecListe) PanelCheckBoxEtRadioBouton->SetTop(AListeEnBas ? hauteur - hauteurListe : y);
  SetColor(clWhite);
}

void TFichePanelTabrixMessage::CreerPanelTabrixMessageAvecRadioButtonEtCheckBox(
    StringView ATitre, StringView ATexte, bool ALigneApresTexte, int ALargeur, int AHauteurMin, int AHauteurMax,
    bool AListeEnBas, bool ARadioButtons, int ANbItems, const TypeListeTexteEventCheckedPourCheckBox& AItems,
    std::span<const uint32_t> ANumerosCheckBox) {
  // Turns on the layout by width. Only this creation sets it, and the check box variant gets it by
  // coming through here.
  FModeResize = true;
  FListeEnBas = AListeEnBas;
  Commencer(ATitre, ATexte, ALigneApresTexte, ALargeur, AHauteurMin, AHauteurMax, false);
  // At 418, a bottom list is 408 wide and is placed at 5, leaving 5 on each side; any other is 388
  // wide and is placed at 30, reaching the right edge. Later layouts move the list but do not
  // rebuild it, so it keeps this width.
  CreerListe(AListeEnBas ? ALargeur - 10 : ALargeur - 2 * kMargeTextePanelMessage, ARadioButtons, ANbItems, AItems,
             ANumerosCheckBox);
  // Laid out once for the width it has now, so that a box that hosts it sizes itself around its
  // true height; every later change of width lays it out again.
  FDerniereLargeur = Width();
  KBSkinFrameResize();
}

void TFichePanelTabrixMessage::CreerPanelTabrixMessageAvecCheckBox(
    StringView ATitre, StringView ATexte, bool ALigneApresTexte, int ALargeur, int AHauteurMin, int AHauteurMax,
    bool AListeEnBas, bool ARadioButtons, int ANbItems, const TypeListeTexteEventCheckedPourCheckBox& AItems) {
  CreerPanelTabrixMessageAvecRadioButtonEtCheckBox(ATitre, ATexte, ALigneApresTexte, ALargeur, AHauteurMin, AHauteurMax,
                                                   AListeEnBas, ARadioButtons, ANbItems, AItems, {});
}

void TFichePanelTabrixMessage::CreerPanelTabrixMessageAvecCheckBoxEtComboBox(
    StringView ATitre, StringView ATexte, int ALargeur, int AHauteurMin, int AHauteurMax, bool AAvecListe,
    bool AAvecCombo, bool AListeSansRetrait, bool ARadioButtons, int ANbItems,
    const TypeListeTexteEventCheckedPourCheckBox& AItems, const std::vector<String>& AComboItems, int AComboSelection,
    StringView AComboLibelle, TNotifyEvent AComboOnChange) {
  Commencer(ATitre, ATexte, false, ALargeur, AHauteurMin, AHauteurMax, true);
  if (AAvecCombo) CreerCombo(AComboItems, AComboSelection, AComboLibelle, std::move(AComboOnChange));
  if (AAvecListe) {
    const int largeurListe = AListeSansRetrait ? ALargeur : ALargeur - 2 * kMargeTextePanelMessage;
    CreerListe(largeurListe, ARadioButtons, ANbItems, AItems, {});
    PanelCheckBoxEtRadioBouton->SetLeft(AListeSansRetrait ? 0 : 2 * kMargeTextePanelMessage);
  }
  // With a list, the drop-down list goes above the text; without one, it goes below.
  AppliquerHauteurs(AAvecCombo, AAvecListe, AAvecListe, false);
}

void TFichePanelTabrixMessage::CreerPanelTabrixMessageAvecCheckBoxEtComboDateAssocie(
    StringView ATitre, StringView ATexte, int ALargeur, int AHauteurMin, int AHauteurMax, bool AAvecListe,
    bool AListeEnBas, bool /*ARadioButtons*/, int ANbItems, const TypeListeElementsAvecDate& AItems) {
  FListeEnBas = AListeEnBas;
  Commencer(ATitre, ATexte, false, ALargeur, AHauteurMin, AHauteurMax, true);
  if (AAvecListe) {
    CreerListeDatee(AListeEnBas ? ALargeur - 10 : ALargeur - 2 * kMargeTextePanelMessage, ANbItems, AItems);
    PanelCheckBoxEtRadioBouton->SetLeft(AListeEnBas ? 5 : 2 * kMargeTextePanelMessage);
  }
  // The flag for radio buttons is ignored in this variant: the dated list has no other kind of
  // control.
  AppliquerHauteurs(false, AAvecListe, false, AListeEnBas);
}

void TFichePanelTabrixMessage::CreerPanelTabrixMessageAvecComboBox(StringView ATitre, StringView ATexte, int ALargeur,
                                                                   int AHauteurMin, int AHauteurMax,
                                                                   const std::vector<String>& AComboItems,
                                                                   int AComboSelection, TNotifyEvent AComboOnChange) {
  Commencer(ATitre, ATexte, false, ALargeur, AHauteurMin, AHauteurMax, true);
  CreerCombo(AComboItems, AComboSelection, u"", std::move(AComboOnChange));
  AppliquerHauteurs(true, false, false, false);
}

void TFichePanelTabrixMessage::Resize() {
  TKBSkinFrame::Resize();
  // Compares widths only, because the layout itself changes the frame's height. The new width is
  // stored before the layout runs, so a resize that comes back from it stops here.
  if (FModeResize && Width() != FDerniereLargeur) {
    FDerniereLargeur = Width();
    KBSkinFrameResize();
  }
}

void TFichePanelTabrixMessage::KBSkinFrameResize() {
  // Wraps the texts for the current width, less the bar when it is showing. It has to run again
  // after the bar is hidden, because the text then regains 15 in width and may need fewer lines.
  const auto texte = [this] {
    PanelTexteEtScrollBar->SetWidth(Width());
    PanelTexte->SetWidth(PanelTexteEtScrollBar->ClientWidth() -
                         (ScrollBarPanel->Visible() ? kLargeurBarrePanelMessage : 0));
    PlacerTextes();
    PlacerBarre();
  };
  // Restores the text area to its full height before the content is measured; otherwise a second
  // layout would start from the height the previous one had cut.
  texte();
  PanelTexteEtScrollBar->SetTop(0);
  PanelComboBox->SetVisible(false);
  PanelCheckBoxEtRadioBouton->SetLeft(FListeEnBas ? 5 : 2 * kMargeTextePanelMessage);
  const int hauteurListe = PanelCheckBoxEtRadioBouton->Height();
  const int contenu =
      PanelTexteEtScrollBar->Top() + PanelTexteEtScrollBar->Height() + hauteurListe + kMargeContenuPanelMessage;
  if (contenu < FHauteurMin) {
    SetHeight(FHauteurMin);
    if (ScrollBarPanel->Visible()) {
      ScrollBarPanel->SetVisible(false);
      texte();
    }
  } else if (contenu > FHauteurMax) {
    ScrollBarPanel->SetVisible(true);
    ScrollBarPanel->SetParams(0, 0, PanelTexte->Height());
    // Takes the whole excess from the text area. With a text of 450, a list of 30 and a maximum of
    // 418, the content is 504 and the area drops by 86 to 364; 364 + 30 + 24 makes 418 again.
    PanelTexteEtScrollBar->SetHeight(PanelTexteEtScrollBar->Height() - (contenu - FHauteurMax));
    PlacerBarre();
    SetHeight(FHauteurMax);
  } else {
    SetHeight(contenu);
    ScrollBarPanel->SetVisible(false);
    texte();
  }
  // Comes last because it reads the frame's and the text area's heights, which the branches above
  // have just settled.
  PanelCheckBoxEtRadioBouton->SetTop(FListeEnBas ? Height() - hauteurListe
                                                 : PanelTexteEtScrollBar->Top() + PanelTexteEtScrollBar->Height());
  SetColor(clWhite);
}

void TFichePanelTabrixMessage::PlacerBarre() {
  ScrollBarPanel->SetBounds(PanelTexteEtScrollBar->ClientWidth() - kLargeurBarrePanelMessage, 0,
                            kLargeurBarrePanelMessage, PanelTexteEtScrollBar->Height());
}

// Scrolls by moving the text panel up inside its shorter area: position 40 puts its top at -40.
void TFichePanelTabrixMessage::ScrollBarChange() { PanelTexte->SetTop(-ScrollBarPanel->Position()); }

TModalResult ConfirmerAvecCaseACocher(bool AAvecAffichage, StringView ATexte, StringView ALibelleCaseACocher,
                                      bool AAvecCaseACocher, bool AAvecEtat, bool& AEtat, StringView ATitre,
                                      bool AInformation, bool AToujoursRetenirEtat) {
  const uint8_t genre = AInformation ? GM_Erreur : GM_Confirmation;
  const TypeBoutonsMessage boutons = AInformation ? BM_OK : static_cast<TypeBoutonsMessage>(BM_Oui | BM_Non);
  // Without a check box the plain message service does it all, and AEtat is left untouched, even
  // with AToujoursRetenirEtat.
  if (!AAvecCaseACocher)
    return AfficherMessageSimple(AAvecEtat || AAvecAffichage, ATexte, ATitre, genre, boutons, nullptr, false, true,
                                 EM_ParDefaut, false);

  TApplication* application = Application();
  TConfirmation* panneau = NouvelleBoite<TConfirmation>(application ? application->MainForm() : nullptr);
  // Frees the panel on every way out, an exception from the message box included. The click
  // handler below holds a bare pointer to the panel, which therefore has to live until the box has
  // closed.
  struct Liberation {
    TConfirmation* Panneau;
    ~Liberation() { Liberer(Panneau); }
  } liberation{panneau};
  TypeListeTexteEventCheckedPourCheckBox items;
  items[0].Texte = String(ALibelleCaseACocher);
  // AEtat counts as input only with AAvecEtat; otherwise the box starts unchecked, whatever the
  // caller's variable holds.
  items[0].Checked = AAvecEtat && AEtat;
  // The state starts as the box shows it, so that a box left untouched gives back what it showed.
  EtatsCasesConfirmation()[kNumeroCaseConfirmation] = items[0].Checked;
  // Each click copies the box's state into the table, and the result is read from there. The entry
  // is reset on each call, so nothing carries over from an earlier question.
  items[0].Event = [panneau](TComponent&) {
    if (TKBCheckBox* cb = panneau->CheckBox(0)) EtatsCasesConfirmation()[kNumeroCaseConfirmation] = cb->Checked();
  };
  panneau->CreerPanelTabrixMessageAvecCheckBox(ATitre, ATexte, true, 418, 50, 418, false, false, 1, items);
  // Title and text are empty here because the panel already shows them.
  const TModalResult reponse =
      AfficherMessageSimple(true, u"", u"", genre, boutons, panneau, false, true, EM_ParDefaut, false);
  // If AEtat is false and the user ticks the box but answers Non, AEtat stays false; with
  // AToujoursRetenirEtat it becomes true.
  if ((AAvecEtat && reponse == mrYes) || (AInformation && reponse == mrOk) || AToujoursRetenirEtat)
    AEtat = EtatsCasesConfirmation()[kNumeroCaseConfirmation];
  return reponse;
}

}  // namespace orv
