// The memo field's live spell checking: the wait before a pass, the pass that underlines the
// errors, the operations the correction dialog drives, the context menu with its suggestions and
// the spelling menu of the status band.
#include <algorithm>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/properties/PiktFontCodes.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "ui/drawing/Liens.h"
#include "ui/menus/KBPopupMenu.h"
#include "ui/skin/MiseEnPageControles.h"
#include "ui/spelling/FicheEditCustomDicts.h"
#include "ui/spelling/KBSpellRichEdit.h"

namespace orv {

namespace {

constexpr unsigned kDelaiVerification = 500;

// The tags of the context menu's items: the permanent ones stay, the suggestions go at each request.
constexpr intptr_t kTagPermanent = 1;
// Zero is also the default Tag of a VCL component, so an item added to the context menu's root
// without a tag counts as temporary and disappears at the next request.
constexpr intptr_t kTagTemporaire = 0;

constexpr TypeCodeChar kPictoDictionnaires = 59673;
constexpr TypeCodeChar kPictoSaisie = 61504;
constexpr TypeCodeChar kPictoLangues = 61612;

TypeInfoChar PictoMenu(TypeCodeChar ACode) { return TypeInfoChar::CreateBasic(ACode, clNone, efsNormal, rNormal); }

// The first test takes in tab, CR and LF as well as the space. The rest are Unicode blanks, among
// them the no-break space, the zero-width space and the line and paragraph separators.
bool BlancOuSeparateur(char16_t AC) {
  return AC <= u' ' || AC == 0x00A0 || (AC >= 0x2000 && AC <= 0x200B) || AC == 0x2028 || AC == 0x2029 || AC == 0x202F ||
         AC == 0x205F || AC == 0x3000;
}

// What is trimmed off a word's ends: blanks, separators and punctuation.
bool HorsMot(char16_t AC) { return BlancOuSeparateur(AC) || EstPonctuation(AC); }

// Whether the engine is there and on; AMoteur then holds it.
bool MoteurActif(Ref<IKerbelSpellChecker>& AMoteur) { return TSpellKerbel::TryGet(AMoteur) && AMoteur->GetActive(); }

// Restores an event when the scope ends, whatever happens meanwhile.
template <class E>
struct EvenementSuspendu {
  // The handler is moved out before the event is set to null, so a call site that tests the event
  // finds nothing to call during the scope. The event is held by reference and must outlive this
  // object.
  explicit EvenementSuspendu(E& AEvenement) : Evenement(AEvenement), Garde(std::move(AEvenement)) {
    Evenement = nullptr;
  }
  // The saved handler overwrites whatever the event holds by then, so a handler assigned during
  // the scope is lost.
  ~EvenementSuspendu() { Evenement = std::move(Garde); }
  E& Evenement;
  E Garde;
};

}  // namespace

void TKBSpellRichEdit::SetSpellCheckingKerbel(bool AValue) {
  FSpellCheckingKerbel = AValue;
  RecalculerCadre();
}

// --- The pass ---

void TKBSpellRichEdit::PlanifierVerification() {
  // A marking pass may itself report a change; without the FMarquage test each pass could schedule
  // the next one endlessly.
  if (FMarquage || !FMinuterieVerification || !FSpellCheckingKerbel || !HandleAllocated()) return;
  Ref<IKerbelSpellChecker> moteur;
  if (!MoteurActif(moteur)) return;
  // Switching the timer off and on restarts its wait from zero. With changes at 0 ms and 300 ms,
  // the single pass comes at about 800 ms, not at 500.
  FMinuterieVerification->SetEnabled(false);
  FMinuterieVerification->SetEnabled(true);
}

bool TKBSpellRichEdit::VerifierMaintenant() { return PasseVerification(); }

// Asks the engine for the errors of the whole text, turns them into marks and keeps the list in
// FErreurs for the search, the suggestions and the context menu. Both early exits come before
// anything is modified, so after a false return the old marks and the old list still agree with
// each other.
bool TKBSpellRichEdit::PasseVerification() {
  Ref<IKerbelSpellChecker> moteur;
  if (!TSpellKerbel::TryGet(moteur) || !Enabled() || ReadOnly()) return false;
  TListeErreursOrthographe erreurs;
  // The engine's offsets are the editor's positions: it counts each CR LF of Text() once.
  if (!moteur->Check(Text(), erreurs)) return false;
  std::vector<TMarqueTexte> marques;
  marques.reserve(erreurs.size());
  for (const TSpellingErrorRec& e : erreurs) {
    // An error without a corrective action gets no underline, yet it stays in FErreurs; code that
    // reads that list has to test the action itself.
    if (e.CorrectiveAction == CORRECTIVE_ACTION_NONE) continue;
    const bool doublon = e.CorrectiveAction == CORRECTIVE_ACTION_DELETE;
    marques.push_back(TMarqueTexte{static_cast<int>(e.Start), static_cast<int>(e.Length),
                                   doublon ? smPointille : smVague, doublon ? clFuchsia : clRed});
  }
  // The marks are no edit: no undo step, no change, the selection kept; the flag keeps a change
  // told meanwhile from scheduling another pass.
  FMarquage = true;
  // Clears the flag on every way out, an exception included. A flag left set would make
  // PlanifierVerification return at once from then on.
  struct Fin {
    bool& Drapeau;
    ~Fin() { Drapeau = false; }
  } fin{FMarquage};
  // Declared after the flag's guard, so it is destroyed first: OnChange is back in place before
  // FMarquage falls.
  const EvenementSuspendu<TNotifyEvent> silence(OnChange);
  DefinirMarques(marques);
  // The list is replaced only once the marks are set, so FErreurs describes the underlines on
  // screen. Its offsets hold for the text just checked and go stale with the next edit.
  FErreurs = std::move(erreurs);
  return true;
}

// Runs a fresh pass first, so the offsets returned match the current text even when a correction
// has just shifted it.
bool TKBSpellRichEdit::ChercherErreurSuivante(TSpellingErrorRec& AErreur) {
  Ref<IKerbelSpellChecker> moteur;
  if (!PasseVerification() || !TSpellKerbel::TryGet(moteur) || FErreurs.empty()) return false;
  const int debut = SelStart();
  // The first match is the nearest one because the list is in text order. With errors at 5 and 20,
  // a selection start of 12 gives 20, a start of 20 gives 20 again, and a start of 30 finds none
  // and wraps round to 5.
  const auto it = std::find_if(FErreurs.begin(), FErreurs.end(),
                               [&](const TSpellingErrorRec& AE) { return static_cast<int>(AE.Start) >= debut; });
  AErreur = it != FErreurs.end() ? *it : FErreurs.front();
  return true;
}

void TKBSpellRichEdit::SuggestionsSelection(std::vector<String>& ASuggestions, int& AAction) {
  ASuggestions.clear();
  AAction = 0;
  Ref<IKerbelSpellChecker> moteur;
  if (SelLength() == 0 || !TSpellKerbel::TryGet(moteur)) return;
  const String selection = SelText();
  size_t d = 0, f = selection.size();
  while (d < f && BlancOuSeparateur(selection[d])) ++d;
  while (f > d && BlancOuSeparateur(selection[f - 1])) --f;
  const int debut = SelStart();
  const int longueur = static_cast<int>(f - d);
  for (const TSpellingErrorRec& e : FErreurs) {
    if (static_cast<int>(e.Start) != debut || static_cast<int>(e.Length) != longueur) continue;
    AAction = static_cast<int>(e.CorrectiveAction);
    // When the engine has nothing to offer for this error, the loop goes on to another error with
    // the same range. AAction then keeps the action of the last match, even if the suggestions
    // stay empty.
    if (moteur->Suggest(e.Word, ASuggestions) && !ASuggestions.empty()) return;
  }
}

// Only the blanks at the end are carried over: replacing the selection "teh " by "the" writes "the
// ", so the next word does not get glued to the new one.
bool TKBSpellRichEdit::RemplacerSelection(StringView ATexte, bool AGarderPosition) {
  if (SelLength() == 0) return false;
  const String selection = SelText();
  size_t fin = selection.size();
  while (fin > 0 && BlancOuSeparateur(selection[fin - 1])) --fin;
  const int debut = SelStart();
  {
    const EvenementSuspendu<TNotifyEvent> silence(OnChange);
    SetSelText(String(ATexte) + selection.substr(fin));
  }
  // Putting the start back lets a following ChercherErreurSuivante begin at the replaced text, so
  // the replacement itself is examined too.
  if (AGarderPosition) SetSelStart(debut);
  return true;
}

bool TKBSpellRichEdit::DepasseLimite() const {
  // MaxLength wins over the soft limit whenever it is set. With MaxLength 0 and FLimiteTexte 100,
  // a text of 100 characters is within the limit and one of 101 exceeds it.
  const int limite = MaxLength() > 0 ? MaxLength() : FLimiteTexte;
  return limite > 0 && GetTextLen() > limite;
}

// --- The context menu ---

void TKBSpellRichEdit::CreerMenuContextuel() {
  TKBPopupMenu& m = *FMenuContextuel;
  // Separators go through this helper as well, so they carry the permanent tag and survive the
  // removal of the suggestions.
  const auto item = [&](StringView ACaption, TNotifyEvent AOnClick) {
    TMenuItem& i = m.AjouterItem(LoadResString(ACaption), std::move(AOnClick));
    i.SetTag(kTagPermanent);
    return &i;
  };
  const auto ligne = [&] { item(u"-", nullptr); };
  FItemAjouter = item(RS_AjouterAuDictionnaire, [this](TComponent&) {
    Ref<IKerbelSpellChecker> moteur;
    if (FMotMenu.empty() || !TSpellKerbel::TryGet(moteur)) return;
    moteur->AddWord(FMotMenu);
    // Adding a word changes the dictionary and not the text, so no edit would trigger a pass; it
    // has to be requested for the word's underline to go.
    PlanifierVerification();
  });
  FItemEffacerDoublon = item(RS_EffacerMotDuplique, [this](TComponent&) {
    if (FDebutMotMenu < 0 || FFinMotMenu <= FDebutMotMenu) return;
    SetSelStart(FDebutMotMenu);
    SetSelLength(FFinMotMenu - FDebutMotMenu);
    ClearSelection();
  });
  FItemPorteur = item(RS_ParametresDictionnaires, nullptr);
  ligne();
  FItemAnnuler = item(RS_MenuAnnuler, [this](TComponent&) { Undo(); });
  ligne();
  FItemCouper = item(RS_MenuCouper, [this](TComponent&) { CutToClipboard(); });
  FItemCopier = item(RS_MenuCopier, [this](TComponent&) { CopyToClipboard(); });
  FItemColler = item(RS_MenuColler, [this](TComponent&) { PasteFromClipboard(); });
  FItemSupprimer = item(RS_MenuSupprimer, [this](TComponent&) { ClearSelection(); });
  ligne();
  FItemSelectionnerTout = item(RS_MenuSelectionnerTout, [this](TComponent&) { SelectAll(); });
  ligne();
  FItemCorrecteurAvance = item(RS_AfficherCorrecteurAvance, [this](TComponent&) { OuvrirCorrecteurAvance(); });
}

void TKBSpellRichEdit::MettreAJourEtatsMenu() {
  const bool selection = SelLength() > 0;
  FItemAnnuler->SetEnabled(CanUndo());
  FItemCouper->SetEnabled(selection && !ReadOnly());
  FItemCopier->SetEnabled(selection);
  FItemColler->SetEnabled(!ReadOnly() && !Clipboard().AsText().empty());
  FItemSupprimer->SetEnabled(!ReadOnly() && selection);
  FItemSelectionnerTout->SetEnabled(SelText() != GetTexte());
}

// Works in two coordinate systems: the editor's positions, and offsets within the caret's line,
// which are the positions minus premier. The outputs are written only on success, and AFin is
// exclusive.
bool TKBSpellRichEdit::MotAuCurseur(int& ADebut, int& AFin, String& AMot) const {
  const TPoint caret = CaretPos();
  const int premier = IndexPremierCaractere(caret.Y);
  if (premier < 0) return false;
  const String ligne = Lines().Strings(caret.Y);
  // Take the line "le chat, noir" starting at position 10, with the caret just before "chat" (X =
  // 3). The index is 13 and, as a blank precedes it, becomes 14, inside the word. If the breaks
  // found are 13 and 19, trimming the blank and the comma brings the end back to 17, and AMot is
  // "chat".
  int index = premier + caret.X;
  // A caret just after a blank stands before the word: the break on its left would be the previous word's.
  if (caret.X > 0 && caret.X <= static_cast<int>(ligne.size()) &&
      BlancOuSeparateur(ligne[static_cast<size_t>(caret.X - 1)]))
    ++index;
  int debut = LimiteMot(index, true);
  int fin = LimiteMot(index, false);
  if (fin <= debut) return false;
  // Only the caret's line.
  debut = std::max(debut, premier);
  // The break search may run past the line's end. Without these bounds the trimming loops below
  // would index outside ligne.
  fin = std::min(fin, premier + static_cast<int>(ligne.size()));
  while (debut < fin && HorsMot(ligne[static_cast<size_t>(debut - premier)])) ++debut;
  while (fin > debut && HorsMot(ligne[static_cast<size_t>(fin - 1 - premier)])) --fin;
  if (fin - debut < 2) return false;
  ADebut = debut;
  AFin = fin;
  AMot = ligne.substr(static_cast<size_t>(debut - premier), static_cast<size_t>(fin - debut));
  return true;
}

// The inherited method runs first, so a handler that has already dealt with the request keeps the
// field's menu from opening.
void TKBSpellRichEdit::DoContextPopup(TPoint AMousePos, bool& AHandled) {
  TCustomRichEdit::DoContextPopup(AMousePos, AHandled);
  if (AHandled || ReadOnly() || !Enabled()) return;
  AHandled = true;
  PreparerMenuContextuel(AMousePos);
  // The point (-1, -1) is the VCL's convention for a menu requested from the keyboard; the menu
  // then opens at the caret instead of at the mouse.
  const TPoint ecran = AMousePos.X == -1 && AMousePos.Y == -1 ? PointCurseurEcran() : ClientToScreen(AMousePos);
  FMenuContextuel->SetPopupComponent(this);
  FMenuContextuel->Popup(ecran.X, ecran.Y);
}

// Resets the menu to its neutral state, then looks for a word. Every early return after the reset
// leaves a usable menu with the editing commands and no word. When a word is found it becomes the
// selection, so the commands and the suggestions act on the same range.
void TKBSpellRichEdit::PreparerMenuContextuel(TPoint AMousePos) {
  CacherBulle();
  PreparerPorteurDictionnaires();
  MettreAJourEtatsMenu();
  TMenuItem& racine = FMenuContextuel->Items();
  // Runs backwards because deleting an item shifts the indices of those after it.
  for (int i = racine.Count() - 1; i >= 0; --i)
    if (racine.Items(i)->Tag() == kTagTemporaire) racine.Delete(i);
  FMotMenu.clear();
  FDebutMotMenu = FFinMotMenu = -1;
  FItemAjouter->SetVisible(false);
  FItemEffacerDoublon->SetVisible(false);
  FItemCorrecteurAvance->SetVisible(false);

  Ref<IKerbelSpellChecker> moteur;
  if (!MoteurActif(moteur) || !FSpellCheckingKerbel) return;
  FItemCorrecteurAvance->SetVisible(FCorrecteurAvanceAutorise && !OnCountChar &&
                                    TFabriqueSpellRichEditDialog::Obtenir() != nullptr);
  if (SelLength() > 0) {
    // A selection of several words stays as it is, and offers no word.
    const String selection = SelText();
    // The last character is not looked at, so a word selected together with one trailing blank,
    // such as "chat ", still counts as a single word.
    for (size_t i = 0; i + 1 < selection.size(); ++i)
      if (BlancOuSeparateur(selection[i])) return;
  }
  if (AMousePos.X == -1 && AMousePos.Y == -1) {
    // Setting the selection start collapses the selection, which puts the caret at the start of
    // the word for MotAuCurseur to read.
    if (SelLength() > 0) SetSelStart(SelStart());
  } else {
    const TRect texte = RectTexte();
    // The mouse position is relative to the control, whereas the character lookup expects one
    // relative to the text area, inside the frame and the bands.
    SetSelStart(CaractereAuPoint(TPoint{AMousePos.X - texte.Left, AMousePos.Y - texte.Top}));
  }
  int debut = 0, fin = 0;
  if (!MotAuCurseur(debut, fin, FMotMenu)) return;
  FDebutMotMenu = debut;
  FFinMotMenu = fin;
  SetSelStart(debut);
  SetSelLength(fin - debut);
  for (const TSpellingErrorRec& e : FErreurs) {
    if (static_cast<int>(e.Start) != debut || static_cast<int>(e.Length) != fin - debut ||
        e.CorrectiveAction == CORRECTIVE_ACTION_NONE)
      continue;
    (e.CorrectiveAction == CORRECTIVE_ACTION_DELETE ? FItemEffacerDoublon : FItemAjouter)->SetVisible(true);
    break;
  }
  std::vector<String> suggestions;
  moteur->Suggest(FMotMenu, suggestions);
  if (!suggestions.empty()) {
    FMenuContextuel->AjouterItem(u"-", nullptr).SetTag(kTagTemporaire);
    for (const String& s : suggestions) {
      // The suggestion is captured by value, because the vector it comes from is gone by the time
      // the user clicks.
      TMenuItem& i = FMenuContextuel->AjouterItem(s, [this, s](TComponent&) { ChoisirSuggestion(s); });
      i.SetTag(kTagTemporaire);
      // Automatic hotkeys would insert an ampersand into the caption, which must show the
      // suggested word as it is.
      i.SetAutoHotkeys(maManual);
    }
  }
  // The states computed at the top date from before the word was selected; cut, copy and delete
  // have to be enabled again for the new selection.
  MettreAJourEtatsMenu();
}

void TKBSpellRichEdit::ChoisirSuggestion(StringView ASuggestion) {
  // The range was recorded when the menu was prepared. A text that has become shorter since then
  // no longer contains it, and the choice is dropped.
  if (FDebutMotMenu < 0 || FFinMotMenu <= FDebutMotMenu || FFinMotMenu > GetTextLen()) return;
  SetSelStart(FDebutMotMenu);
  SetSelLength(FFinMotMenu - FDebutMotMenu);
  // The caret goes after the new word.
  SetSelText(ASuggestion);
}

// --- The spelling menu ---

void TKBSpellRichEdit::PreparerPorteurDictionnaires() {
  Ref<IKerbelSpellChecker> moteur;
  const bool tenu = TSpellKerbel::TryGet(moteur);
  FItemPorteur->SetVisible(!FShowCharCount && FSpellCheckingKerbel && (!tenu || moteur->GetActive()));
  TMenuItem& menu = FMenuOrthographe->Items();
  if (FShowCharCount) {
    // Each pass takes the first item out, so the next one becomes item 0; the loop ends when the
    // source is empty and the order is kept.
    while (FItemPorteur->Count() > 0) {
      TMenuItem& i = *FItemPorteur->Items(0);
      FItemPorteur->Remove(i);
      menu.Add(i);
    }
  } else {
    while (menu.Count() > 0) {
      TMenuItem& i = *menu.Items(0);
      menu.Remove(i);
      FItemPorteur->Add(i);
    }
  }
}

// Rebuilds the spelling menu from the engine's current dictionaries. Items are created under
// FMenuOrthographe, so a caller that may need them in the context menu runs
// PreparerPorteurDictionnaires afterwards.
void TKBSpellRichEdit::ConstruireMenuOrthographe() {
  Ref<IKerbelSpellChecker> moteur;
  if (!MoteurActif(moteur) || !Parent() || !HandleAllocated()) return;
  const TComponentState etat = ComponentState();
  if (etat.Contient(csLoading) || etat.Contient(csDestroying)) return;
  // The items may be under the context menu's holder: they go too.
  FItemPorteur->Clear();
  FMenuOrthographe->Items().Clear();
  FMenuOrthographe->AjouterItemPicto(LoadResString(RS_DictionnairesPersonnalises), PictoMenu(kPictoDictionnaires),
                                     [this](TComponent&) { OuvrirDictionnairesPersonnalises(); });
  // The platform editor's own proofing, whose settings this item opens, is never on here.
  TMenuItem& saisie = FMenuOrthographe->AjouterItemPicto(LoadResString(RS_ParametresDeSaisie), PictoMenu(kPictoSaisie),
                                                         [](TComponent&) { OuvrirLien(AdresseParametresSaisie()); });
  saisie.SetVisible(false);
  const String adresseLangues = AdresseParametresLangues();
  TMenuItem& langues = FMenuOrthographe->AjouterItemPicto(
      LoadResString(RS_AjoutSuppressionLangues), PictoMenu(kPictoLangues), [this, adresseLangues](TComponent&) {
        OuvrirLien(adresseLangues);
        VerifierMaintenant();
      });
  langues.SetVisible(!adresseLangues.empty());
  moteur->Refresh(0);
  TListeDicos* dicos = nullptr;
  if (!moteur->GetDictionaries(dicos) || !dicos) return;
  const String courante = moteur->GetLanguage();
  TMenuItem* actif = nullptr;
  for (const auto& d : *dicos) {
    if (!d->IsALang() || !d->RepertoireDicoIdentifie) continue;
    // The parent item is created with the first usable language, so no empty submenu appears when
    // there is none.
    if (!actif) actif = &FMenuOrthographe->AjouterItem(LoadResString(RS_DictionnaireActif), nullptr);
    String libelle = d->UIName;
    if (d->Default) libelle += u" " + LoadResString(RS_ParDefaut);
    auto& item = Creer<TDrawMenuItem>(*FMenuOrthographe);
    item.SetCaption(libelle);
    item.SetAutoHotkeys(maManual);
    item.SetRadioItem(true);
    item.SetChecked(d->DictLangName == courante);
    // Copies are captured because the handler runs long after this loop, when the dictionary entry
    // may no longer exist.
    const String tag = d->DictLangName, nom = d->UIName;
    item.OnClick = [this, tag, nom](TComponent& ASender) { ChoisirLangue(tag, nom, static_cast<TMenuItem&>(ASender)); };
    actif->Add(item);
  }
}

void TKBSpellRichEdit::ChoisirLangue(StringView ALangue, StringView ANomAffiche, TMenuItem& AItem) {
  Ref<IKerbelSpellChecker> moteur;
  if (!TSpellKerbel::TryGet(moteur)) return;
  moteur->SetLanguage(ALangue);
  if (moteur->GetLanguage() != ALangue) {
    // The language could not be loaded: the engine kept the previous one.
    AfficherInformation(TGenHTML::SpellCheckerNotSupported(ANomAffiche, AdresseParametresLangues()), u"", true);
    return;
  }
  // The items are radio items, so checking this one unchecks the other languages of the submenu.
  AItem.SetChecked(true);
  PlanifierVerification();
}

void TKBSpellRichEdit::ClicBoutonOrthographe() {
  Ref<IKerbelSpellChecker> moteur;
  if (!TSpellKerbel::TryGet(moteur)) return;
  if (!moteur->GetActive()) {
    const String question =
        LoadResString(RS_CorrecteurDesactive) + u"<br />" + LoadResString(RS_SouhaitezVousReactiver);
    if (PoserQuestionOuiNon(question, u"", true) != mrYes) return;
    moteur->SetActive(true);
    PlanifierVerification();
  }
  // Tested again after the reactivation: if the engine did not come on, no menu is opened.
  if (!moteur->GetActive()) return;
  ConstruireMenuOrthographe();
  PreparerPorteurDictionnaires();
  const TRect bouton = FBoutonOrthographe->GetBoundsRect();
  const TPoint ecran = ClientToScreen(TPoint{bouton.Left, bouton.Bottom});
  FMenuOrthographe->SetPopupComponent(this);
  FMenuOrthographe->Popup(ecran.X, ecran.Y);
}

void TKBSpellRichEdit::OuvrirCorrecteurAvance() {
  const Ref<IInstanciateurSpellRichEditDialog> fabrique = TFabriqueSpellRichEditDialog::Obtenir();
  if (!fabrique) return;
  const TPoint origine = ClientToScreen(TPoint{0, 0});
  // The anchor is a rectangle of the field's own size, directly to its right. For a field at (100,
  // 50) measuring 200 by 80, it runs from (300, 50) to (500, 130).
  const TRect ancre = Rect(origine.X + Width(), origine.Y, origine.X + 2 * Width(), origine.Y + Height());
  String corrige;
  bool valide = false;
  {
    // Opening the dialog takes the focus away from the field, which would otherwise announce the
    // end of an edit while the correction is still going on.
    const EvenementSuspendu<TNotifyEvent> fin(OnEndEdit);
    valide = fabrique->Executer(this, MaxLength(), ancre, 0, 2, Text(), corrige, OnCountChar, nullptr, nullptr, 1);
  }
  // The corrected text is written after the scope, with OnEndEdit back in place, and only if the
  // dialog was accepted; otherwise the field is left untouched.
  if (valide) SetText(corrige);
}

void TKBSpellRichEdit::OuvrirDictionnairesPersonnalises() {
  {
    TFormEditCustomDicts editeur(FicheDuDessus(nullptr));
    editeur.ShowModal();
  }
  // The custom dictionaries may have changed while the text did not, so a pass is requested here
  // to bring the underlines up to date.
  PlanifierVerification();
}

}  // namespace orv
