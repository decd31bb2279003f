// The message boxes of the console: borderless dialogs under a coloured title
// band that carries a pictogram, the kind of box and the application's title.
// Information boxes (green) wait their turn in the pending-message queue when
// another message is on screen, so that a burst of notifications comes up one
// after the other; confirmations (red) and boxes around a hosted form
// (orange) open at once unless marked stackable. The simple-message handler
// and the screens create them. GUI thread only.
#pragma once

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"
#include "ui/messages/KBBoiteDeDialogue.h"

namespace orv {

class TKBPanelTitre;
class TypeInfoChar;

inline constexpr StringView RS_KBMessageInformation = u"Information";
inline constexpr StringView RS_KBMessageConfiramtion = u"Confirmation";

// Whether a box goes through the pending-message queue. Implemented by the
// box itself (no reference count).
class IGestionEmpilable {
public:
  static constexpr Guid IID = Guid::Litteral("{026E9895-F86C-4C04-83E3-C974CDAEFD62}");
  virtual void SetEmpilable(bool AEmpilable) = 0;

protected:
  ~IGestionEmpilable() = default;
};

// The application's title in the boxes' captions: the display name of the
// registered application information, else the program's file name without
// its extension.
String TitreApplication();

class TKBCustomMessage : public TKBCustomBoiteDeDialogue, public IGestionEmpilable {
  ORV_CLASSE(TKBCustomMessage, TKBCustomBoiteDeDialogue)
public:
  // The title band, the light background, a border of 3 in the band's
  // colour, no window frame; a press on the band or the body moves the box.
  TKBCustomMessage(TComponent* AOwner, TKBBDBoutons ABoutons, StringView ATitre, TControl* AControle);

  void SetEmpilable(bool AEmpilable) override { FEmpilable = AEmpilable; }
  bool Empilable() const { return FEmpilable; }
  // The band's colour (and the frame's).
  void SetCouleurTitre(TColor ACouleur);
  TKBPanelTitre* PanelTitre() const { return FPanelTitre; }

  // A message box never counts as a modal window of the console.
  bool EstModale() override { return false; }
  void CreerEntete() override;
  int HauteurEntete() override;
  // The band's help button, shown with the page's title as hint when the
  // box has a help identifier and the form pages service is registered.
  void MettreAJourAide() override;
  // The caption goes on the band, not on the window.
  void SetTitre(StringView ATitre) override;
  // A stackable box waits for the boxes on screen: with AModal false it
  // returns at once and is shown (then freed when closed) by the queue's idle
  // step; with AModal true it waits until none is visible. Other boxes open
  // at once. Then the waiting boxes are shown in turn.
  void Afficher(bool AModal) override;

  // New operations, in this order. A descendant's InitialiserGenre runs from
  // its constructor.
  virtual void InitialiserGenre() { FEmpilable = false; }
  // OnShow.
  virtual void SurAffichage();
  // "&Fermer" when it is the only button, else "&Oui" when shown.
  virtual void FocaliserBoutonParDefaut();

protected:
  // Then the frame over the border, in the band's colour: drawn after the
  // client since the window has no frame area of its own here.
  void Paint() override;
  void DefinirPictogramme(const TypeInfoChar& AInfo);

  bool FEmpilable = false;
  TKBPanelTitre* FPanelTitre = nullptr;

private:
  void ClicAide(TComponent& ASender);
  void AppuiSouris(TMouseButton ABouton);
};

// {Fermer}; "Information - " + the application's title; stackable.
class TKBInformation : public TKBCustomMessage {
  ORV_CLASSE(TKBInformation, TKBCustomMessage)
public:
  TKBInformation(TComponent* AOwner, TControl* AControle);
  void InitialiserGenre() override;
};

// The buttons given; "Confirmation - " + the application's title.
class TKBConfirmation : public TKBCustomMessage {
  ORV_CLASSE(TKBConfirmation, TKBCustomMessage)
public:
  TKBConfirmation(TComponent* AOwner, TKBBDBoutons ABoutons, TControl* AControle);
  void InitialiserGenre() override;
};

// {Fermer} around a hosted form, the caption given.
class TKBMrFiche : public TKBCustomMessage {
  ORV_CLASSE(TKBMrFiche, TKBCustomMessage)
public:
  TKBMrFiche(TComponent* AOwner, StringView ATitre, TControl* AControle);
  void InitialiserGenre() override;
};

}  // namespace orv
