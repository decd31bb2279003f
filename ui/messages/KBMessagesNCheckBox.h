// The message boxes most messages of the console appear in: an information,
// a confirmation or a general dialog around a frame with check boxes
// (title, HTML text, question, added choices, bottom check box), reached
// through INCheckBoxable; and their variants that close by themselves after
// a delay (IDelai), answering 0 since no button was clicked. The skinned
// simple-message handler shows every text message in them; screens create
// them to add their own choices before showing them. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"
#include "platform/vcl/Classes.h"
#include "ui/messages/FrameNCheckBox.h"
#include "ui/messages/KBMessages.h"

namespace orv {

class TKBHTMLViewer;
class TTimer;

// What a box with check boxes offers its callers. Implemented by the box
// itself (no reference count); the box hands every call to its accessor.
class INCheckBoxable {
public:
  static constexpr Guid IID = Guid::Litteral("{AD9A1CDA-A97F-4F4F-8E42-B47B917A2C1F}");
  virtual String GetTexteMessage() = 0;
  virtual String GetTexteQuestion() = 0;
  virtual String GetTexteCheckBoxBas() = 0;
  virtual String GetTitreMessage() = 0;
  virtual String GetTitreQuestion() = 0;
  virtual void SetTexteMessage(StringView AValeur) = 0;
  virtual void SetTexteQuestion(StringView AValeur) = 0;
  virtual void SetTexteCheckBoxBas(StringView AValeur) = 0;
  virtual void SetTitreMessage(StringView AValeur) = 0;
  virtual void SetTitreQuestion(StringView AValeur) = 0;
  virtual bool GetDisplayHTML() = 0;
  virtual void SetDisplayHTML(bool AValeur) = 0;
  virtual bool GetCheckBoxBasChecked() = 0;
  virtual void SetCheckBoxBasChecked(bool AValeur) = 0;
  virtual bool GetCheckBoxBasEnabled() = 0;
  virtual void SetCheckBoxBasEnabled(bool AValeur) = 0;
  // By the name given when the control was added: false, and no change, for
  // a name that is not there.
  virtual bool GetCheckBoxChecked(StringView ANom) = 0;
  virtual bool GetCheckBoxEnabled(StringView ANom) = 0;
  virtual TNotifyEvent GetCheckBoxOnClick(StringView ANom) = 0;
  virtual void SetCheckBoxChecked(StringView ANom, bool AValeur) = 0;
  virtual void SetCheckBoxEnabled(StringView ANom, bool AValeur) = 0;
  virtual void SetCheckBoxOnClick(StringView ANom, TNotifyEvent AOnClick) = 0;
  // The added controls that are visible.
  virtual uint32_t GetNbCheckBox() = 0;
  // The name of the AIeme visible one (from 0); empty when there are fewer.
  virtual String GetNomIemeCheckBoxVisible(int AIeme) = 0;
  virtual void AjouterUneCheckBox(StringView ATexte, int ANiveau, StringView ANom, int APosition, bool AChecked,
                                  TNotifyEvent AOnClick) = 0;
  virtual void AjouterUnRadioButton(StringView ATexte, int ANiveau, StringView ANom, int APosition, bool AChecked,
                                    TNotifyEvent AOnClick) = 0;
  virtual void AjouterUnBouton(StringView ATitre, StringView ANom, int APosition, TNotifyEvent AOnClick) = 0;

protected:
  ~INCheckBoxable() = default;
};

// The accessor of a box's frame: every change re-sizes the box (its content
// at least 450 x 80).
class TKBCustomNCheckBox {
public:
  TKBCustomNCheckBox(TKBCustomBoiteDeDialogue& AParent, TFrameNCheckBox& AFrame);
  TKBCustomNCheckBox(const TKBCustomNCheckBox&) = delete;
  TKBCustomNCheckBox& operator=(const TKBCustomNCheckBox&) = delete;

  uint32_t NbCheckBox() const;
  const String& Texte(TFrameNCheckBox::TTexte ATexte) const { return FFrameNCheck.Texte(ATexte); }
  // Trimmed; the frame is rebuilt only when the text changed.
  void SetTexte(TFrameNCheckBox::TTexte ATexte, StringView AValeur);
  bool DisplayHTML() const { return FFrameNCheck.DisplayHTML(); }
  void SetDisplayHTML(bool AValeur);
  bool CheckBoxBasChecked() const;
  void SetCheckBoxBasChecked(bool AValeur);
  bool CheckBoxBasEnabled() const;
  void SetCheckBoxBasEnabled(bool AValeur);
  bool GetCheckBoxChecked(StringView ANom) const;
  bool GetCheckBoxEnabled(StringView ANom) const;
  TNotifyEvent GetCheckBoxOnClick(StringView ANom) const;
  void SetCheckBoxChecked(StringView ANom, bool AValeur);
  void SetCheckBoxEnabled(StringView ANom, bool AValeur);
  void SetCheckBoxOnClick(StringView ANom, TNotifyEvent AOnClick);
  String GetNomIemeCheckBoxVisible(int AIeme) const;
  void AjouterUneCheckBox(StringView ATexte, int ANiveau, StringView ANom, int APosition, bool AChecked,
                          TNotifyEvent AOnClick);
  void AjouterUnRadioButton(StringView ATexte, int ANiveau, StringView ANom, int APosition, bool AChecked,
                            TNotifyEvent AOnClick);
  void AjouterUnBouton(StringView ATitre, StringView ANom, int APosition, TNotifyEvent AOnClick);
  // The checked state of the first check box, radio or toggle input of the
  // message's HTML with that id; false when there is none.
  bool GetHtmlNodeChecked(StringView AIdentifiant) const;

  TKBHTMLViewer& HtmlViewer() const;
  TFrameNCheckBox& Frame() const { return FFrameNCheck; }

private:
  void Retailler();

  TKBCustomBoiteDeDialogue& FParent;
  TFrameNCheckBox& FFrameNCheck;
};

// INCheckBoxable handed to the accessor, once for the three box classes.
class TNCheckBoxableDelegue : public INCheckBoxable {
public:
  String GetTexteMessage() override;
  String GetTexteQuestion() override;
  String GetTexteCheckBoxBas() override;
  String GetTitreMessage() override;
  String GetTitreQuestion() override;
  void SetTexteMessage(StringView AValeur) override;
  void SetTexteQuestion(StringView AValeur) override;
  void SetTexteCheckBoxBas(StringView AValeur) override;
  void SetTitreMessage(StringView AValeur) override;
  void SetTitreQuestion(StringView AValeur) override;
  bool GetDisplayHTML() override;
  void SetDisplayHTML(bool AValeur) override;
  bool GetCheckBoxBasChecked() override;
  void SetCheckBoxBasChecked(bool AValeur) override;
  bool GetCheckBoxBasEnabled() override;
  void SetCheckBoxBasEnabled(bool AValeur) override;
  bool GetCheckBoxChecked(StringView ANom) override;
  bool GetCheckBoxEnabled(StringView ANom) override;
  TNotifyEvent GetCheckBoxOnClick(StringView ANom) override;
  void SetCheckBoxChecked(StringView ANom, bool AValeur) override;
  void SetCheckBoxEnabled(StringView ANom, bool AValeur) override;
  void SetCheckBoxOnClick(StringView ANom, TNotifyEvent AOnClick) override;
  uint32_t GetNbCheckBox() override;
  String GetNomIemeCheckBoxVisible(int AIeme) override;
  void AjouterUneCheckBox(StringView ATexte, int ANiveau, StringView ANom, int APosition, bool AChecked,
                          TNotifyEvent AOnClick) override;
  void AjouterUnRadioButton(StringView ATexte, int ANiveau, StringView ANom, int APosition, bool AChecked,
                            TNotifyEvent AOnClick) override;
  void AjouterUnBouton(StringView ATitre, StringView ANom, int APosition, TNotifyEvent AOnClick) override;

  TKBCustomNCheckBox& NCheckBox() const { return *FNCheckBox; }

protected:
  TNCheckBoxableDelegue() = default;
  ~TNCheckBoxableDelegue() = default;
  // Made by the box once its frame is hosted.
  void CreerNCheckBox(TKBCustomBoiteDeDialogue& ABoite);
  // The box's frame, made ownerless so that the box frees it with itself.
  static TFrameNCheckBox* NouvelleFrame() { return new TFrameNCheckBox(nullptr); }

private:
  std::unique_ptr<TKBCustomNCheckBox> FNCheckBox;
};

// The general dialog with check boxes: the buttons and caption given.
class TKBSkinBoiteDeDialogueNCheckBox : public TKBBoiteDeDialogueGenerale, public TNCheckBoxableDelegue {
  ORV_CLASSE(TKBSkinBoiteDeDialogueNCheckBox, TKBBoiteDeDialogueGenerale)
public:
  TKBSkinBoiteDeDialogueNCheckBox(TComponent* AOwner, TKBBDBoutons ABoutons, StringView ATitre);
  // Run at the end of the constructor (through Creer, once the box is whole).
  virtual void InitialiserGenre() {}

protected:
  void AfterConstruction() override;
};

// The information box with check boxes: the buttons given plus "&Fermer".
class TKBInformationNCheckBox : public TKBInformation, public TNCheckBoxableDelegue {
  ORV_CLASSE(TKBInformationNCheckBox, TKBInformation)
public:
  TKBInformationNCheckBox(TComponent* AOwner, TKBBDBoutons ABoutons = {});
};

class TKBConfirmationNCheckBox : public TKBConfirmation, public TNCheckBoxableDelegue {
  ORV_CLASSE(TKBConfirmationNCheckBox, TKBConfirmation)
public:
  TKBConfirmationNCheckBox(TComponent* AOwner, TKBBDBoutons ABoutons);
};

// --- Countdown ---

class IDelai {
public:
  static constexpr Guid IID = Guid::Litteral("{DB79A92D-6C78-4E8C-AA51-07D518D650BC}");
  // The timer's interval in milliseconds; 0 without timer.
  virtual int32_t GetDelai() = 0;
  // Starts the countdown again; 0 stops it for good.
  virtual void SetDelai(int32_t ADelai) = 0;
  // What the timer does: the box closes with no button clicked.
  virtual void Expirer() = 0;

protected:
  ~IDelai() = default;
};

// The countdown of a box, owned by it; its timer is made on demand.
class TKBCustomDelai : public TComponent {
public:
  TKBCustomDelai(TComponent* AOwner, TKBCustomBoiteDeDialogue* ABoite);
  ~TKBCustomDelai() override;

  int32_t GetDelai() const;
  void SetDelai(int32_t ADelai);
  void Expirer();

private:
  TKBCustomBoiteDeDialogue* FBoite;
  std::unique_ptr<TTimer> FTimer;
};

// IDelai handed to the box's countdown, once for the three classes.
class TDelaiDelegue : public IDelai {
public:
  int32_t GetDelai() override;
  void SetDelai(int32_t ADelai) override;
  void Expirer() override;

protected:
  TDelaiDelegue() = default;
  ~TDelaiDelegue() = default;
  void CreerDelai(TKBCustomBoiteDeDialogue& ABoite);

private:
  TKBCustomDelai* FDelai = nullptr;
};

class TKBSkinBoiteDeDialogueNCheckBoxAvecDelai : public TKBSkinBoiteDeDialogueNCheckBox, public TDelaiDelegue {
  ORV_CLASSE(TKBSkinBoiteDeDialogueNCheckBoxAvecDelai, TKBSkinBoiteDeDialogueNCheckBox)
public:
  using TKBSkinBoiteDeDialogueNCheckBox::TKBSkinBoiteDeDialogueNCheckBox;
  void InitialiserGenre() override;
};

class TKBInformationNCheckBoxAvecDelai : public TKBInformationNCheckBox, public TDelaiDelegue {
  ORV_CLASSE(TKBInformationNCheckBoxAvecDelai, TKBInformationNCheckBox)
public:
  TKBInformationNCheckBoxAvecDelai(TComponent* AOwner, TKBBDBoutons ABoutons = {});
  void InitialiserGenre() override;
};

class TKBConfirmationNCheckBoxAvecDelai : public TKBConfirmationNCheckBox, public TDelaiDelegue {
  ORV_CLASSE(TKBConfirmationNCheckBoxAvecDelai, TKBConfirmationNCheckBox)
public:
  TKBConfirmationNCheckBoxAvecDelai(TComponent* AOwner, TKBBDBoutons ABoutons);
  void InitialiserGenre() override;
};

}  // namespace orv
