// The body of most message boxes: a bold title, the message (plain text or
// HTML) and a question in an HTML viewer, then the check boxes, radio
// buttons and choice buttons a screen added, then a check box at the bottom
// (such as "do not ask again"). The box classes with check boxes host it and
// reach it through their accessor; the frame never grows beyond 450 pixels,
// the viewer giving up its height first. GUI thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/vcl/Controls.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/KBFrame.h"

namespace orv {

class TKBCaseLegendeHtml;
class TKBCheckBox;
class TKBHTMLViewer;
class TKBSkinPanel;

// A choice button added under the message: it keeps its natural width
// instead of spanning the panel.
class TButtonChoix : public TKBButton {
public:
  using TKBButton::TKBButton;
};

class TFrameNCheckBox : public TKBFrame {
public:
  // The viewer, the panel of added controls (hidden until one comes) and the
  // bottom check box (hidden while its text is empty), all aligned top with
  // margins; 418 x 156, at most 450 high, in its parent's colour.
  explicit TFrameNCheckBox(TComponent* AOwner);

  // The five texts, in this order: the message's title and text, the
  // question's title and text, the bottom check box's caption.
  enum TTexte : uint8_t { ttTitreMessage, ttTexteMessage, ttTitreQuestion, ttTexteQuestion, ttTexteCheckBoxBas };
  const String& Texte(TTexte ATexte) const { return FTextes[ATexte]; }
  // Stores the text trimmed; whether it changed (the frame is then rebuilt).
  bool SetTexte(TTexte ATexte, StringView AValeur);
  // The message text is already HTML; taken at the next rebuild.
  bool DisplayHTML() const { return FDisplayHTML; }
  void SetDisplayHTML(bool AValeur) { FDisplayHTML = AValeur; }

  // Adds a check box or a radio button: indented by ANiveau default left
  // margins, keyed by ANom (its caption when empty), at APosition when that is
  // a valid index, else last.
  TKBCaseLegendeHtml& AjouterCase(bool ARadio, StringView ATexte, int ANiveau, StringView ANom, int APosition,
                                  bool AChecked, TNotifyEvent AOnClick);
  TButtonChoix& AjouterBouton(StringView ATitre, StringView ANom, int APosition, TNotifyEvent AOnClick);

  // The added control of that name (case-insensitive), else nullptr.
  TControl* ControleNomme(StringView ANom) const;
  // The added controls that are visible, in list order.
  std::vector<std::pair<String, TControl*>> ControlesVisibles() const;

  // The viewer's source from the four texts; empty when they all are.
  String ConstruireHtml() const;
  // Bottom check box, viewer (its height limited so that the frame stays
  // within its maximum), then the three re-stacked.
  void Reconstruire();

  TKBHTMLViewer& HTMLViewer() const { return *FHTMLViewer; }
  TKBSkinPanel& PanelCheckBox() const { return *FPanelCheckBox; }
  TKBCheckBox& CheckBoxBas() const { return *FCheckBoxBas; }

private:
  // Places the added controls in list order; the panel takes their height.
  void DisposerPanel();
  void Inserer(StringView ACle, TControl& AControle, int APosition);

  TKBHTMLViewer* FHTMLViewer = nullptr;
  TKBSkinPanel* FPanelCheckBox = nullptr;
  TKBCheckBox* FCheckBoxBas = nullptr;
  String FTextes[5];
  bool FDisplayHTML = false;
  // The added controls with their keys, in display order.
  std::vector<std::pair<String, TControl*>> FControles;
};

}  // namespace orv
