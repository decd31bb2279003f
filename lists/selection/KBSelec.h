// The choice window of the console: a small skinned window around one selection list, with a
// button bar under it (help, an optional custom button, Annuler or Fermer, Valider) and an optional
// side control of the caller. Screens open it to pick, check or edit rows of a content (a country,
// the status of a user, an example base, the standard choice dialogs): modal, or as a popup placed
// next to a screen rectangle (the control the user clicked) that runs its own loop until it closes.
// The window sizes itself to what its list asks, keeps inside its monitor's work area, and tells
// how it closed by a modal result (0 none, 1 OK, 2 cancel, 3 abort). The caller frees the window
// after the run (Liberer), unless it was run with cSelecAutodetruire; the content stays the
// caller's unless cSelecDetruireContenu. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/object/KbSet.h"
#include "foundation/object/TypeInfo.h"
#include "lists/selection/ListeSelec.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBFlatBoutonImage;
class TKBSkinPanel;
class TKBSkinData;
class TMonitor;

// The options of one run of the window.
ORV_ENUMERATION(TypeOptionSelec, uint8_t, cSelecModale, cSelecResterSurPerteFocus, cSelecAutodetruire,
                cSelecDetruireContenu, cSelecResizeable, cSelecAvecBoutonFermer, cSelecSansAdapterHauteur,
                cSelecSansAdapterLargeur);
using TypeOptionsSelec = KbSet<TypeOptionSelec, cSelecModale, cSelecSansAdapterLargeur>;

// What the custom button's action asks of the list afterwards.
ORV_ENUMERATION(TypeResultatActionCustom, uint8_t, cActionNeutre, cActionMajGarderSelection,
                cActionMajOublierSelection);
// Given the client rectangle of the list's grid.
using TypeActionCustom = std::function<TypeResultatActionCustom(const TRect& ARect)>;

// Where a window of ALargeur x AHauteur opens next to ARect inside the work area AZone: 5 pixels
// right of and below its bottom-right corner; near the area's right or bottom edge it moves back
// inside, and near the corner it goes above the rectangle when it is at least as high as wide, to
// its left otherwise, so that it does not cover it. A top above the area is brought down to it and
// the window shortened by as much, never below 20 pixels.
TRect CalculerPlacePresDuRect(int32_t ALargeur, int32_t AHauteur, const TRect& ARect, const TRect& AZone);

class TKBSelec : public TKBSkinForm, public IContainerListeSelec {
  ORV_CLASSE(TKBSelec, TKBSkinForm)
public:
  // The design values of the window and its bar.
  static constexpr int32_t kLargeurClient = 249;
  static constexpr int32_t kHauteurClient = 239;
  static constexpr int32_t kLargeurMin = 165;
  static constexpr int32_t kHauteurMin = 50;
  static constexpr int32_t kHauteurBarre = 22;
  static constexpr int32_t kLargeurBouton = 69;
  static constexpr int32_t kLargeurBoutonCustom = 73;
  static constexpr int32_t kLargeurBoutonAide = 20;
  static constexpr int32_t kDecalagePlacement = 5;

  // The window next to AControle (its bounds on the screen), or where its owner places it without
  // one. Owned by the form on top (or the application); the caller frees it with Liberer.
  static TKBSelec& Create(StringView ACaption, TControl* AControle);
  // The window next to a rectangle of the screen (empty: none).
  static TKBSelec& CreateAuRect(StringView ACaption, const TRect& ARectProtege);
  static TKBSelec& CreateAvecProprietaire(TComponent& AOwner, StringView ACaption, TKBSkinData* ASkinData,
                                          const TRect& ARectProtege);
  TKBSelec(TComponent* AOwner, StringView ACaption, TKBSkinData* ASkinData, const TRect& ARectProtege);
  // A side control the window parents but does not own leaves it first; the content goes under
  // cSelecDetruireContenu; then the list.
  ~TKBSelec() override;

  // --- Set-up before a run
  // The list is the caller's to configure (columns, editable columns, fixed rows).
  TListeSelec& Liste() const { return *FListe; }
  // The custom button shows exactly when ACaption is not empty.
  void SetBoutonCustom(StringView ACaption, TypeActionCustom AAction);
  // A control of the caller docked on a side of the list (the window becomes its parent); nullptr
  // for none. With ADisposer the layout is done at once.
  void SetControleParallele(TControl* AControle, TAlign AAlign, bool ADisposer);
  void DisposerControleParallele();

  // --- Runs: the modal result
  // 3 and nothing shown when the list refuses the content.
  TModalResult Executer(TContenuSelec* AContenu, TypeOptionsSelec AOptionsFiche, TypeOptionsListeSelec AOptionsListe);
  // The row chosen (0-based), or ADefaut on a cancel or without a selected row. ALigneSelectionnee
  // negative: none selected at the opening.
  int32_t SaisirChoixUnique(TContenuSelecSimple* AContenu, int32_t ANombreLignes, int32_t ALigneSelectionnee,
                            int32_t ADefaut, int32_t ALargeurMin, TypeOptionsSelec AOptionsFiche,
                            TypeOptionsListeSelec AOptionsListe);
  // The rows chosen in ascending order, empty on a cancel.
  std::vector<int32_t> SaisirChoixMultipleAvecModalResult(TContenuSelecSimple* AContenu, int32_t ANombreLignes,
                                                          const std::vector<int32_t>& ALignesSelectionnees,
                                                          TModalResult& AModalResult, TypeOptionsSelec AOptionsFiche,
                                                          TypeOptionsListeSelec AOptionsListe);
  std::vector<int32_t> SaisirChoixMultiple(TContenuSelecSimple* AContenu, int32_t ANombreLignes,
                                           const std::vector<int32_t>& ALignesSelectionnees,
                                           TypeOptionsSelec AOptionsFiche, TypeOptionsListeSelec AOptionsListe);
  // Sets the modal result; a window that is not modal also closes.
  void Fermer(TModalResult AResultat);

  // --- Measures and placement
  // The room around the list: horizontally and vertically.
  TPoint GetTailleCadre() const;
  int32_t GetLargeurCadre() const;
  int32_t GetHauteurCadre() const;
  int32_t GetLargeurBoutons() const;
  void AdapterTaille(bool ADisposerControle, bool AGarderHauteur);
  void DimensionnerSurListe(int32_t AHauteurMin, int32_t ALargeur, int32_t AHauteur);
  // Keeps the bottom inside the work area (the list shrunk, not below AHauteurMin, else the window
  // moved up and cut); whether the bottom was brought inside by the list alone.
  bool AjusterAEcran(int32_t AHauteurMin);
  using TKBSkinForm::AjusterAEcran;
  // Next to the protected rectangle, once (the rectangle is emptied).
  void PlacerPresDuRect();
  TMonitor* GetMoniteur() const;
  const TRect& RectProtege() const { return FRectProtege; }

  TypeOptionsSelec Options() const { return FOptions; }
  bool Lancee() const { return FLancee; }
  bool Redimensionnee() const { return FRedimensionnee; }

  // The window never previews keys: every key goes to the focused control.
  void SetKeyPreview(bool /*AValue*/) {}

  // --- IContainerListeSelec
  void SurChangementSelection(TListeSelec& AListe) override;
  void SurFinValidation(TListeSelec& AListe, TypeEtatValidation AEtat) override;
  void SurModificationLigne(TListeSelec& AListe, int32_t AGenre, int32_t ALigne) override;
  void SurEditionEnCours(TListeSelec& AListe, bool AEnCours) override;
  void SurDemandeTaille(TListeSelec& AListe, int32_t ALargeur, int32_t AHauteur) override;
  // The window is not counted: its owner frees it.
  HRESULT QueryInterface(const Guid& AIid, void** AObj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // --- The handlers
  void BoutonValiderClick();
  void BoutonFermerClick();
  void BoutonCustomClick();
  // The can-resize handler: never refuses.
  void SelecCanResize(int& ANouvelleLargeur, int& ANouvelleHauteur);
  void KBSkinFormConstrainedResize(int& AMinLargeur, int& AMinHauteur);

  TKBSkinPanel* PanelBoutons;
  TKBButton* BoutonValider;
  TKBButton* BoutonFermer;
  TKBButton* BoutonCustom;
  TKBFlatBoutonImage* BoutonAide;
  TKBSkinPanel* PanelPrincipal;

protected:
  // A window opened next to a rectangle is never centred over its owner.
  bool ProprietaireEstModal() override;
  // The window fits itself (AjusterAEcran above), never through the base's fit.
  void AutoriserAjustement(bool& AAutorise) override;
  // Keeps the place PlacerPresDuRect gave.
  void PositionnerFiche() override;
  void DoShow() override;
  void DoHide() override;
  void DoClose(TCloseAction& AAction) override;
  void Activate() override;
  void Deactivate() override;
  void Resize() override;
  bool CanResize(int& AWidth, int& AHeight) override;

private:
  void FormCreate();
  void KBSkinFormArrondieShow();
  void KBSkinFormResize();
  TModalResult Afficher();
  bool EstAffichee() const;
  bool EstCloseOnly() const;
  // The list's options of the run.
  TypeOptionsListeSelec OptionsListe() const { return FListe->GetOptions(); }

  TListeSelec* FListe = nullptr;  // owned by the window
  TypeOptionsSelec FOptions;
  TRect FRectProtege;
  int32_t FLargeurAnnexe = 0;
  int32_t FHauteurAnnexe = 0;
  int32_t FDerniereLargeur = 0;
  TControl* FControleParallele = nullptr;  // borrowed
  int32_t FHauteurControle = 0;
  int32_t FLargeurControle = 0;
  TAlign FAlignControle = alNone;
  bool FLancee = false;
  bool FRedimensionnee = false;
  TypeActionCustom FActionCustom;
  bool FAjustee = false;

  // The handlers the platform has no events for, as the window installs and detaches them.
  bool FCanResizeInstalle = false;
  bool FResizeInstalle = false;
  // The show runs before the platform marks the window visible.
  bool FAffichageEnCours = false;
  bool FPlaceePresDuRect = false;
  bool FFermetureEnCours = false;
  bool FAjustementEnCours = false;
};

}  // namespace orv
