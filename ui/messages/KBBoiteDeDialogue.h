// The base of every message box and small dialog of the console: a skinned
// window built in code that hosts one control (a frame, a form's content, a
// panel), puts a row of standard buttons under it, sizes itself around the
// control, closes on a button or Escape and answers the modal result of the
// button that closed it. The simple-message handler and the administration
// screens use the general dialog directly; the message boxes derive from the
// base. GUI thread only.
//
// The hosted control is borrowed: when the dialog goes, a control that has
// an owner of its own is taken out of it first, so that only its owner
// frees it; an ownerless control still inside goes with the dialog.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/object/KbSet.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TControl;
class TKBButton;
class TKBSkinPanel;

enum TKBBDBouton : uint8_t {
  KBBAucun,
  KBBYes,
  KBBYesToAll,
  KBBNo,
  KBBNoToAll,
  KBBCancel,
  KBBOK,
  KBBRetry,
  KBBVoirDonnees,
  KBBExtraireDonnees,
  KBBFermer,
  KBBCreer,
  KBBInterrompre,
  KBBExporter,
  KBBRappErr,
  KBBSuppression,
  KBBInfo
};
inline constexpr int kNombreBoutonsDialogue = KBBInfo + 1;

// A set of buttons, 32 bits wide (bit n for the button of ordinal n).
// KBBAucun is never shown: the dialog drops it from any set it is given.
using TKBBDBoutons = KbSet<TKBBDBouton, KBBAucun, static_cast<TKBBDBouton>(31)>;

// The modal result a button answers: Yes 6, YesToAll 14, No 7, NoToAll 13,
// Cancel 2, OK 1, Retry 4, the data buttons, Fermer, Exporter and RappErr 1,
// Suppression 6; Creer, Interrompre, Aucun and Info 0.
TModalResult ModalResultDuBouton(TKBBDBouton ABouton);

class TKBCustomBoiteDeDialogue : public TKBSkinForm {
  ORV_CLASSE(TKBCustomBoiteDeDialogue, TKBSkinForm)
public:
  using TEvenementBouton = TNotifyEvent;

  // CreateAvecControle: no form resource, skin 1; AControle (may be null)
  // placed in the dialog with margins 5, 10, 5, 5 at its resolution; the
  // button row under it, shown when ABoutons is not empty. Made through
  // Creer, so that the sizing of ApresCreation runs.
  TKBCustomBoiteDeDialogue(TComponent* AOwner, TKBBDBoutons ABoutons, StringView ATitre, TControl* AControle);
  // Gives a borrowed control back (see above); the buttons go with the row.
  ~TKBCustomBoiteDeDialogue() override;

  // Rebuilds the button row: right-aligned, 6 pixels apart, left to right in
  // the buttons' order, tab order their ordinal; hidden for an empty set.
  void SetBoutons(TKBBDBoutons ABoutons);
  TKBBDBoutons Boutons() const { return FBoutons; }
  // Nothing for KBBAucun.
  void SetBoutonActif(TKBBDBouton ABouton, bool AActif);
  // Called when the button is clicked, before the dialog closes; nothing for
  // KBBAucun.
  void SetEvenementBouton(TKBBDBouton ABouton, TEvenementBouton AEvenement);
  // The button, or the row when the button does not exist; a control that
  // cannot take the focus is skipped silently.
  void FocaliserBouton(TKBBDBouton ABouton);
  // Fixes the hosted control's size (no longer derived from it) and sizes the
  // dialog around it.
  void SetTailleControle(int ALargeur, int AHauteur);
  // Sizes the dialog around the hosted control; with AAvecMinimum, a content
  // of at least 450 x 80 (at 96 DPI).
  void AjusterTaille(bool AAvecMinimum);

  // The button created for that slot, or nullptr.
  TKBButton* Bouton(TKBBDBouton ABouton) const { return FBoutonsCrees[ABouton]; }
  TKBSkinPanel* PanelBoutons() const { return FPanelBoutons; }
  TControl* Controle() const;
  TKBBDBouton BoutonClique() const { return FBoutonClique; }
  int EpaisseurBordure() const { return FEpaisseurBordure; }
  TPoint TailleContenu() const { return FTailleContenu; }

  // The answer is the modal result of the button that closed the dialog (0
  // for the window's close box), not the platform's.
  TModalResult ShowModal();
  // New operations, in this order (the constructor of the class that adds
  // them is CreateAvecControle).
  virtual void CreerEntete() {}
  // The height of what stands above the hosted control.
  virtual int HauteurEntete() { return 0; }
  virtual void MettreAJourAide() {}
  // The window's caption.
  virtual void SetTitre(StringView ATitre);
  // Shows the dialog modally; AModal is for the boxes that may not wait.
  virtual void Afficher(bool AModal);

  // Rescales the border thickness with the resolution.
  void ChangeScale(int AM, int AD) override;

protected:
  void ApresCreation() override;
  // The minimum width the buttons need.
  void AvantAjustement() override;

  int FEpaisseurBordure = 3;

private:
  void CreerBoutons();
  void PlacerBoutons();
  void DefinirLargeurMinimale();
  void ClicBouton(TComponent& ASender);
  void ToucheEnfoncee(Word& AKey);

  TControl* FControle = nullptr;
  std::weak_ptr<const bool> FVieControle;
  TKBBDBoutons FBoutons;
  TKBSkinPanel* FPanelBoutons = nullptr;
  std::array<TKBButton*, kNombreBoutonsDialogue> FBoutonsCrees{};
  std::array<int, kNombreBoutonsDialogue> FLargeursBoutons{};
  std::array<TEvenementBouton, kNombreBoutonsDialogue> FEvenementsBoutons{};
  std::array<bool, kNombreBoutonsDialogue> FBoutonsActifs{};
  std::array<String, kNombreBoutonsDialogue> FLibellesBoutons{};
  TKBBDBouton FBoutonClique = KBBAucun;
  TPoint FTailleContenu{0, 0};
  bool FLargeurAuto = true;
};

// The general dialog: a single border; without border, a one-pixel frame in
// the theme's border colour. Its paint replaces the form's (no OnPaint).
class TKBBoiteDeDialogueGenerale : public TKBCustomBoiteDeDialogue {
  ORV_CLASSE(TKBBoiteDeDialogueGenerale, TKBCustomBoiteDeDialogue)
public:
  TKBBoiteDeDialogueGenerale(TComponent* AOwner, TKBBDBoutons ABoutons, StringView ATitre, TControl* AControle);

protected:
  void Paint() override;
};

// A box made for an owner that may be missing (no form on screen): made as
// Creer makes it (so that the sizing of ApresCreation runs), freed on failure.
// Without owner, the caller frees it (Liberer).
template <class T, class... Args>
T* NouvelleBoite(TComponent* AOwner, Args&&... AArgs) {
  T* boite = new T(AOwner, std::forward<Args>(AArgs)...);
  try {
    static_cast<TComponent*>(boite)->AfterConstruction();
  } catch (...) {
    Liberer(boite);
    throw;
  }
  return boite;
}

// The dialog among AControle's parents, or nullptr: what a frame running in
// a dialog uses to reach its buttons.
TKBCustomBoiteDeDialogue* BoiteDeDialogueDe(TControl* AControle);

}  // namespace orv
