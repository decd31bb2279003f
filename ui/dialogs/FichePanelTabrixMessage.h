// The message panel: the content of a confirmation or information box that a
// plain text does not cover. A white frame with a bold title, a word-wrapped
// text, an optional drop-down list with its label and a list of check boxes,
// radio buttons or radio buttons with dates; it keeps itself between a
// minimum and a maximum height and scrolls its text beyond. Hosted in a box
// through the simple-message service, made for one message and freed after.
// ConfirmerAvecCaseACocher asks a question with one check box whose state
// the caller gets back. GUI thread only.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/rtl/DateTime.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TKBCheckBox;
class TKBComboBox;
class TKBEditDateCalendar;
class TKBLabel;
class TKBRadioButton;
class TKBSkinPanel;
class TScrollBar;

inline constexpr int kNombreMaxElementsPanelMessage = 10;

struct TypeTexteEventCheckedPourCheckBox {
  String Texte;
  // The control's OnClick, when given.
  TNotifyEvent Event;
  bool Checked = false;
};
using TypeListeTexteEventCheckedPourCheckBox =
    std::array<TypeTexteEventCheckedPourCheckBox, kNombreMaxElementsPanelMessage>;

// A radio button of the dated list, with its optional date field.
struct TypeElementAvecDate {
  String Texte;
  TNotifyEvent Event;
  bool Checked = false;
  bool AvecDate = false;
  TDateTime Date = 0;
  TDateTime DateMin = 0;
  TDateTime DateMax = 0;
  TNotifyEvent OnDateChange;
};
using TypeListeElementsAvecDate = std::array<TypeElementAvecDate, kNombreMaxElementsPanelMessage>;

class TFichePanelTabrixMessage : public TKBSkinFrame {
public:
  // 424 x 261 until a creation lays it out.
  explicit TFichePanelTabrixMessage(TComponent* AOwner);

  // Title, text and a list (check boxes, radio buttons with ARadioButtons, or
  // a mixed list when ANumerosCheckBox names the items, from 1, that are
  // check boxes); laid out at every change of the frame's width. ANbItems is
  // kept within 0..10.
  void CreerPanelTabrixMessageAvecRadioButtonEtCheckBox(StringView ATitre, StringView ATexte, bool ALigneApresTexte,
                                                        int ALargeur, int AHauteurMin, int AHauteurMax,
                                                        bool AListeEnBas, bool ARadioButtons, int ANbItems,
                                                        const TypeListeTexteEventCheckedPourCheckBox& AItems,
                                                        std::span<const uint32_t> ANumerosCheckBox);
  void CreerPanelTabrixMessageAvecCheckBox(StringView ATitre, StringView ATexte, bool ALigneApresTexte, int ALargeur,
                                           int AHauteurMin, int AHauteurMax, bool AListeEnBas, bool ARadioButtons,
                                           int ANbItems, const TypeListeTexteEventCheckedPourCheckBox& AItems);
  // These three take the width at once and are laid out at once.
  void CreerPanelTabrixMessageAvecCheckBoxEtComboBox(StringView ATitre, StringView ATexte, int ALargeur,
                                                     int AHauteurMin, int AHauteurMax, bool AAvecListe, bool AAvecCombo,
                                                     bool AListeSansRetrait, bool ARadioButtons, int ANbItems,
                                                     const TypeListeTexteEventCheckedPourCheckBox& AItems,
                                                     const std::vector<String>& AComboItems, int AComboSelection,
                                                     StringView AComboLibelle, TNotifyEvent AComboOnChange);
  void CreerPanelTabrixMessageAvecCheckBoxEtComboDateAssocie(StringView ATitre, StringView ATexte, int ALargeur,
                                                             int AHauteurMin, int AHauteurMax, bool AAvecListe,
                                                             bool AListeEnBas, bool ARadioButtons, int ANbItems,
                                                             const TypeListeElementsAvecDate& AItems);
  void CreerPanelTabrixMessageAvecComboBox(StringView ATitre, StringView ATexte, int ALargeur, int AHauteurMin,
                                           int AHauteurMax, const std::vector<String>& AComboItems, int AComboSelection,
                                           TNotifyEvent AComboOnChange);

  TKBSkinPanel* PanelTexteEtScrollBar;
  TScrollBar* ScrollBarPanel;
  TKBSkinPanel* PanelTexte;
  TKBLabel* Titre;
  TKBLabel* TexteMessage;
  TKBSkinPanel* PanelCheckBoxEtRadioBouton;
  TKBSkinPanel* PanelComboBox;
  TKBLabel* LabelComboBox;

  // The controls made for item AIndex (from 0), or nullptr.
  TKBCheckBox* CheckBox(int AIndex) const { return FCheckBoxes.at(static_cast<size_t>(AIndex)); }
  TKBRadioButton* RadioButton(int AIndex) const { return FRadioButtons.at(static_cast<size_t>(AIndex)); }
  TKBEditDateCalendar* ChampDate(int AIndex) const { return FChampsDate.at(static_cast<size_t>(AIndex)); }
  TKBComboBox* ComboBox() const { return FComboBox; }

protected:
  void Resize() override;

private:
  void Construire();
  // What every creation does first: bounds, texts and the text panels at ALargeur (the frame too
  // with APrendreLargeur).
  void Commencer(StringView ATitre, StringView ATexte, bool ALigneApresTexte, int ALargeur, int AHauteurMin,
                 int AHauteurMax, bool APrendreLargeur);
  void PreparerTextes(StringView ATitre, StringView ATexte, bool ALigneApresTexte);
  // Title and text for the text panel's width; the panels' heights follow.
  void PlacerTextes();
  void CreerListe(int ALargeurListe, bool ARadioButtons, int ANbItems,
                  const TypeListeTexteEventCheckedPourCheckBox& AItems, std::span<const uint32_t> ANumerosCheckBox);
  void CreerListeDatee(int ALargeurListe, int ANbItems, const TypeListeElementsAvecDate& AItems);
  void CreerCombo(const std::vector<String>& AItems, int ASelection, StringView ALibelle, TNotifyEvent AOnChange);
  // The height policy of the variants laid out at once.
  void AppliquerHauteurs(bool AAvecCombo, bool AAvecListe, bool AComboEnHaut, bool AListeEnBas);
  // The resize-driven variant's layout.
  void KBSkinFrameResize();
  // The bar along the text area's right edge, as high as it.
  void PlacerBarre();
  void ScrollBarChange();

  bool FModeResize = false;
  int FDerniereLargeur = -1;
  String FTitre;
  String FTexte;
  bool FLigneApresTexte = false;
  int FHauteurMin = 0;
  int FHauteurMax = 0;
  bool FListeEnBas = false;
  std::array<TKBCheckBox*, kNombreMaxElementsPanelMessage> FCheckBoxes{};
  std::array<TKBRadioButton*, kNombreMaxElementsPanelMessage> FRadioButtons{};
  std::array<TKBEditDateCalendar*, kNombreMaxElementsPanelMessage> FChampsDate{};
  TKBComboBox* FComboBox = nullptr;
};

// The panel of ConfirmerAvecCaseACocher.
class TConfirmation : public TFichePanelTabrixMessage {
public:
  using TFichePanelTabrixMessage::TFichePanelTabrixMessage;
};

// Asks ATexte (a confirmation with Oui and Non, or with AInformation an
// information with its closing button), with a check box ALibelleCaseACocher
// when AAvecCaseACocher, and answers the modal result. AEtat gives the box's
// first state with AAvecEtat, and receives its last one when AAvecEtat and
// the answer is Oui, or AInformation and the answer is OK, or
// AToujoursRetenirEtat.
TModalResult ConfirmerAvecCaseACocher(bool AAvecAffichage, StringView ATexte, StringView ALibelleCaseACocher,
                                      bool AAvecCaseACocher, bool AAvecEtat, bool& AEtat, StringView ATitre,
                                      bool AInformation, bool AToujoursRetenirEtat);

}  // namespace orv
