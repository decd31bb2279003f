// The console's multi-line text entry (memo fields, the memo entry dialog, the trace window, the
// support request): a plain-text rich edit with its own frame: a one-pixel border, an optional
// caption band above the text and a status band below it with the character counter, the
// line-break hint, the overwrite state and the spelling button. It bounds the length with a hint
// bubble, pastes plain text only within the room left, refuses drops, can grow with its content,
// and tells the end of an edit when the focus leaves after a change. Half a second after the text
// stops changing, the application's engine checks the whole text and the errors are underlined;
// a right click offers the suggestions for the word under the pointer with the editing commands,
// and the spelling button opens the language choice and the custom dictionaries. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/RichEdit.h"
#include "ui/controls/DrawControlsSimples.h"
#include "ui/spelling/Chaines_Orthographe.h"
#include "ui/spelling/I_SpellKerbel.h"
#include "ui/spelling/I_SpellRichEditDialog.h"

namespace orv {

class TInfoTipWindow;
class TKBPopupMenu;
class TMenuItem;

using TOnHauteurAutomatique = std::function<void(TComponent& ASender, int ANouvelleHauteur)>;

class TKBSpellRichEdit : public TCustomRichEdit {
public:
  explicit TKBSpellRichEdit(TComponent* AOwner);
  ~TKBSpellRichEdit() override;

  // The text, trimmed of blanks and control characters at both ends with AutoTrim.
  String GetTexte() const;
  // Sets it (trimmed with AutoTrim) and remembers it.
  void SetTexte(StringView AValue);
  // The same without OnChange; the field is then unmodified.
  void SetTexteSansModification(StringView AValue);
  bool EstModifie() const { return FEtatModification != 0; }
  // GetTexte cut to the text limit (a line break counting one) when one is set.
  String GetTexteLimite() const;
  // The placeholder shown in italics while the text is empty.
  void SetTexteFiligrane(StringView AValue);

  bool AutoTrim() const { return FAutoTrim; }
  void SetAutoTrim(bool AValue);
  bool SpellCheckingKerbel() const { return FSpellCheckingKerbel; }
  void SetSpellCheckingKerbel(bool AValue);
  const String& Caption() const { return FCaption; }
  void SetCaption(StringView AValue);
  int MaxVisibleLines() const { return FMaxVisibleLines; }
  void SetMaxVisibleLines(int AValue);
  bool ShowBorder() const { return FShowBorder; }
  void SetShowBorder(bool AValue);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool AValue);
  bool ShowCharCount() const { return FShowCharCount; }
  void SetShowCharCount(bool AValue);
  // With AutoSize the control takes the height its lines need.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  // A second, soft limit (the correction dialog's); 0: none.
  int LimiteTexte() const { return FLimiteTexte; }
  void SetLimiteTexte(int AValue);
  // A text drawn in the status band; clNone for the theme's text colour.
  void SetTexteStatut(StringView ATexte, TColor ACouleur = clNone);
  // The background; clNone for the theme's input background.
  void SetCouleurFond(TColor AValue);

  const TCountCharInfo& InfosCompteur() const { return FInfosCompteur; }
  // The status band's rectangle in control coordinates (empty without one).
  TRect RectBandeStatut() const;
  TRect RectBandeTitre() const;
  TDrawButton& BoutonOrthographe() const { return *FBoutonOrthographe; }
  // An extra control drawn at the right of the caption band (the first added the rightmost), which
  // the field owns from then on; presses on it reach it as on the spelling button.
  TDrawControl& AjouterControleDessine(PtrControleDessine<TDrawControl> AControle);
  int NombreControlesDessines() const { return static_cast<int>(FControlesDessines.size()); }
  // The length-limit bubble, when it is shown.
  bool BulleAffichee() const;
  String TexteBulle() const;

  // --- Live spell checking ---
  // Restarts the half-second wait before a check of the whole text, when no marking runs, an
  // engine is held and on, live checking is set and the window exists.
  void PlanifierVerification();
  // Checks the whole text and underlines its errors now (a repeated word dotted in magenta, any
  // other error waved in red), with no undo step and no OnChange. False when no pass ran: no
  // engine, the control disabled or read-only, or the engine's check refused (the marks stay).
  // The engine's on/off flag is not looked at, so that the correction dialog checks anyway.
  bool VerifierMaintenant();
  // After a pass: the first error at or after the selection start, else the first of the text;
  // false when no pass ran or there is no error.
  bool ChercherErreurSuivante(TSpellingErrorRec& AErreur);
  // The error that the selection (trimmed) covers: its action and the engine's suggestions for
  // its word; both empty (action 0) without a selection, an engine or such an error.
  void SuggestionsSelection(std::vector<String>& ASuggestions, int& AAction);
  // Replaces the selection by ATexte followed by the blanks that ended the selection, without
  // OnChange; with AGarderPosition the selection start stays. False when nothing is selected.
  bool RemplacerSelection(StringView ATexte, bool AGarderPosition);
  // A limit (MaxLength, else the text limit) exists and the text is longer.
  bool DepasseLimite() const;
  // The errors of the last pass that ran, in text order.
  const TListeErreursOrthographe& Erreurs() const { return FErreurs; }
  // The context menu offers the correction dialog (true by default; the dialog's own edit does not).
  bool CorrecteurAvanceAutorise() const { return FCorrecteurAvanceAutorise; }
  void SetCorrecteurAvanceAutorise(bool AValue) { FCorrecteurAvanceAutorise = AValue; }
  TKBPopupMenu& MenuContextuel() const { return *FMenuContextuel; }
  TKBPopupMenu& MenuOrthographe() const { return *FMenuOrthographe; }
  // The word of the last context menu and its range (-1, -1 when none).
  const String& MotMenu() const { return FMotMenu; }
  int DebutMotMenu() const { return FDebutMotMenu; }
  int FinMotMenu() const { return FFinMotMenu; }

  TOnCountCharProc OnCountChar;
  TNotifyEvent OnKillFocus;
  TNotifyEvent OnEndEdit;
  TOnHauteurAutomatique OnHauteurAutomatique;
  TNotifyEvent OnApresPeintureCadre;

protected:
  void Change() override;
  void PeindreBandes(TCanvas& ACanvas, const TRect& AHaut, const TRect& ABas, const TRect& ACadre) override;
  void ClicBande(TPoint APoint) override;
  void CollerTexte(StringView ATexte) override;
  void ModeRemplacementChange() override;
  void PeindreVide(TCanvas& ACanvas) override;
  void KeyDown(Word& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  void DoExit() override;
  void ModeAnnule() override;
  void Resize() override;
  void FontChanged() override;
  void EnabledChanged() override;
  void ReadOnlyChanged() override;
  void CreateWnd() override;
  void ShowingChanged() override;
  // The field's own context menu, unless read-only or disabled (the platform's then).
  void DoContextPopup(TPoint AMousePos, bool& AHandled) override;

private:
  bool PasseVerification();
  void CreerMenuContextuel();
  void PreparerMenuContextuel(TPoint AMousePos);
  void MettreAJourEtatsMenu();
  // The word around the caret: at least two characters, blanks and punctuation trimmed.
  bool MotAuCurseur(int& ADebut, int& AFin, String& AMot) const;
  void ChoisirSuggestion(StringView ASuggestion);
  void PreparerPorteurDictionnaires();
  void ConstruireMenuOrthographe();
  void ChoisirLangue(StringView ALangue, StringView ANomAffiche, TMenuItem& AItem);
  void ClicBoutonOrthographe();
  void OuvrirCorrecteurAvance();
  void OuvrirDictionnairesPersonnalises();

  // The bands as the properties and the height say.
  void RecalculerCadre();
  void CalculerCompteur();
  // Schedules the automatic height (50 ms), or computes it now with one more line.
  void PlanifierHauteur();
  void CalculerHauteur(bool ALigneEnPlus);
  int HauteurBande() const;
  bool Plein() const;
  void MontrerBulle();
  void CacherBulle();
  void TickBulle();
  void AppliquerLimite();
  void AppliquerCouleurs();
  TColor CouleurCompteur() const;

  TCountCharInfo FInfosCompteur;
  bool FLongueurRemplacee = false;
  int FLargeurCompteur = 0, FLargeurSaut = 0;
  int FHauteurLigne = 0;
  int FLimiteTexte = 0;
  String FFiligrane;
  String FTexteStatut;
  TColor FCouleurStatut = clNone;
  TColor FCouleurFond = clNone;
  TColor FCouleurTitre;
  uint8_t FEtatModification = 0;
  uint64_t FDerniereEmpreinte = 0;  // of the last text
  String FTexteSauve;
  bool FAutoTrim = true;
  bool FSpellCheckingKerbel = true;
  String FCaption;
  int FMaxVisibleLines = 0;
  bool FShowBorder = true;
  bool FShowCaption = false;
  bool FShowCharCount = true;
  bool FAutoSize = false;
  bool FEnHauteur = false;
  PtrControleDessine<TDrawButton> FBoutonOrthographe;
  std::vector<PtrControleDessine<TDrawControl>> FControlesDessines;
  TKBPopupMenu* FMenuOrthographe = nullptr;
  TKBPopupMenu* FMenuContextuel = nullptr;
  TInfoTipWindow* FBulle = nullptr;
  TTimer* FMinuterieHauteur = nullptr;
  TTimer* FMinuterieBulle = nullptr;
  int FBulleEcoule = 0;
  TPoint FDecalageBulle;
  TListeErreursOrthographe FErreurs;
  TTimer* FMinuterieVerification = nullptr;
  bool FMarquage = false;
  String FMotMenu;
  int FDebutMotMenu = -1, FFinMotMenu = -1;
  bool FCorrecteurAvanceAutorise = true;
  // The permanent items of the context menu (owned by it).
  TMenuItem* FItemAjouter = nullptr;
  TMenuItem* FItemEffacerDoublon = nullptr;
  TMenuItem* FItemPorteur = nullptr;
  TMenuItem* FItemAnnuler = nullptr;
  TMenuItem* FItemCouper = nullptr;
  TMenuItem* FItemCopier = nullptr;
  TMenuItem* FItemColler = nullptr;
  TMenuItem* FItemSupprimer = nullptr;
  TMenuItem* FItemSelectionnerTout = nullptr;
  TMenuItem* FItemCorrecteurAvance = nullptr;
};

}  // namespace orv
