/*
 * Opens a text or integer edit over another control and waits, pumping messages, until the input
 * is decided. The outcome travels through the state of TSingletonGestionSaisies: key handling,
 * loss of focus or an exception moves it away from esInit, the wait loop sees this and ends, and
 * the opening function turns the state into a true or false result. The key that validated comes
 * back separately, through the field's Regles. The caller's value is replaced only when the
 * function returns true. A field may be destroyed while messages run, so its survival is checked
 * before it is read again.
 */
#include "ui/inputs/KBChampsSaisie.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ServicesApplication.h"
#include "ui/drawing/Polices.h"
#include "ui/inputs/Chaines_ChampsSaisie.h"
#include "ui/inputs/OuvertureChamp.h"
#include "ui/skin/InterfacesFiches.h"

namespace orv {

// --- Validation keys ---

bool TesterToucheValidation(std::initializer_list<Word> AClesAutorisees, Word AKey, TShiftState AShift,
                            bool ACurseurAuDebut, bool ACurseurALaFin, TypeToucheDeValidation& ATouche) {
  // A key absent from the list is refused before its modifiers are looked at, so a caller allowing
  // only VK_RETURN never gets a validation from Tab.
  if (std::find(AClesAutorisees.begin(), AClesAutorisees.end(), AKey) == AClesAutorisees.end()) return false;
  const bool maj = AShift.Contient(ssShift);
  const bool ctrl = AShift.Contient(ssCtrl);
  // ATouche is written only when the key counts; after a refusal it keeps what the caller had in
  // it.
  const auto valider = [&ATouche](bool ACompte, TypeToucheDeValidation ATypeTouche) {
    if (ACompte) ATouche = ATypeTouche;
    return ACompte;
  };
  // Modifiers and caret decide between leaving the field and editing in it. Shift+Tab gives
  // tvTabulationArriere, while Shift+Enter is refused. Left with the caret after the second
  // character of "abc" is refused and so moves the caret; at the start, or with Ctrl, it gives
  // tvFlecheGauche.
  switch (AKey) {
    case VK_TAB: return valider(true, maj ? tvTabulationArriere : tvTabulationAvant);
    case VK_RETURN: return valider(!maj, tvRetour);
    case VK_PRIOR: return valider(true, tvPageHaut);
    case VK_NEXT: return valider(true, tvPageBas);
    case VK_END: return valider(ctrl, tvFin);
    case VK_HOME: return valider(ctrl, tvDebut);
    case VK_LEFT: return valider(ACurseurAuDebut || ctrl, tvFlecheGauche);
    case VK_UP: return valider(!maj, tvFlecheHaut);
    case VK_RIGHT: return valider(ACurseurALaFin || ctrl, tvFlecheDroite);
    case VK_DOWN: return valider(!maj, tvFlecheBas);
    default: return false;
  }
}

bool ToucheValidationEntree(Word AKey, TShiftState AShift, bool ACurseurAuDebut, bool ACurseurALaFin,
                            TypeToucheDeValidation& ATouche) {
  return TesterToucheValidation({VK_RETURN}, AKey, AShift, ACurseurAuDebut, ACurseurALaFin, ATouche);
}

bool ToucheValidationEntreeTabulation(Word AKey, TShiftState AShift, bool ACurseurAuDebut, bool ACurseurALaFin,
                                      TypeToucheDeValidation& ATouche) {
  return TesterToucheValidation({VK_RETURN, VK_TAB}, AKey, AShift, ACurseurAuDebut, ACurseurALaFin, ATouche);
}

bool TraiterToucheSaisie(TCustomEdit& AChamp, TReglesChampSaisie& ARegles, Word& AKey, TShiftState AShift) {
  // Escape cancels before the field's key test is consulted, so a custom TestTouche cannot block
  // it.
  if (AKey == VK_ESCAPE) {
    TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
    AKey = 0;
    return true;
  }
  const String texte = AChamp.Text();
  // A selection counts as neither start nor end, so with "abc" wholly selected an arrow acts on
  // the selection first. In an empty text both flags are true, and Left and Right can each leave
  // the field.
  const bool auDebut = AChamp.SelLength() == 0 && AChamp.SelStart() == 0;
  const bool aLaFin = AChamp.SelLength() == 0 && AChamp.SelStart() == static_cast<int>(texte.size());
  const TTestToucheValidation test = ARegles.TestTouche ? ARegles.TestTouche : ToucheValidationEntree;
  // The test writes straight into ARegles.ToucheValidation, which the opening function reads once
  // its wait is over.
  if (!test(AKey, AShift, auDebut, aLaFin, ARegles.ToucheValidation)) return false;
  auto* dynamique = dynamic_cast<IControleDynamiqueSaisie*>(&AChamp);
  const bool vide = dynamique ? dynamique->EstVide() : texte.empty();
  // An empty text that cancels is not a validation: the field stays open
  // and the key goes on to the edit.
  if (vide && ARegles.AnnulerSiVide) return false;
  TSingletonGestionSaisies::SetEtatSaisie(esValidationParClavier);
  // The key is zeroed so that nothing further down the line acts on a key that already ended the
  // input.
  AKey = 0;
  return true;
}

// --- What every in-place field shares ---

bool ToucheReservee(Word AKey) {
  // The fields claim these keys in WantSpecialKey; otherwise the form's dialog navigation would
  // take them and KeyDown would not see them.
  return AKey == VK_TAB || AKey == VK_RETURN || AKey == VK_ESCAPE || AKey == VK_LEFT || AKey == VK_RIGHT;
}

void AppliquerPoliceChamp(TWinControl& AChamp, TFont& APolice) {
  APolice.SetName(u"Arial");
  APolice.SetStyle({});
  // The size depends on the parent and on the font's present size, so the field needs its parent
  // before this runs.
  APolice.SetSize(TailleFonteSaisie(AChamp.Parent(), APolice.Size()));
}

void AppliquerPoliceChampSurChangement(TWinControl& AChamp, TFont& APolice, bool& AEnCours) {
  // Changing the font calls FontChanged again, which leads back here; the flag, kept by the field,
  // stops that recursion.
  if (AEnCours) return;
  AEnCours = true;
  AppliquerPoliceChamp(AChamp, APolice);
  AEnCours = false;
}

void ValiderParClicAilleurs() {
  // Only an undecided input becomes a click elsewhere. A field that loses the focus after Enter,
  // Escape or an error must not overwrite that outcome.
  if (TSingletonGestionSaisies::EtatSaisie() == esInit)
    TSingletonGestionSaisies::SetEtatSaisie(esValidationParClickAilleurs);
}

TCustomForm* FormeDuChampSaisie(TControl* AControle) {
  // The search starts with the control itself, so a form is its own answer; a null control or a
  // chain of parents without a form gives nullptr.
  for (TControl* c = AControle; c; c = c->Parent())
    if (auto* forme = dynamic_cast<TCustomForm*>(c)) return forme;
  return nullptr;
}

namespace {

// The message of an exception that ended an input.
String MessageException(std::exception_ptr AException) {
  // Rethrowing is the way to recover the type held by an exception_ptr. An exception of an unknown
  // type gives an empty message.
  try {
    std::rethrow_exception(AException);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return UTF8ToString(e.what());
  } catch (...) {
    return String();
  }
}

}  // namespace

TPorteeGestionnaireException GestionnaireErreurSaisie() {
  // The handler is tied to the returned object, so callers keep it in a local for as long as they
  // pump messages. The state is set before the message is shown: if the display takes the focus,
  // DoExit then finds esError and leaves it alone.
  return TPorteeGestionnaireException([](std::exception_ptr AException) {
    TSingletonGestionSaisies::SetEtatSaisie(esError);
    AfficherErreur(MessageException(AException));
  });
}

void AttendreSaisie() {
  // Without an application this returns at once; otherwise it handles one message or idles, and
  // the caller tests the state again after each call.
  if (TApplication* application = Application()) application->HandleMessage();
}

void PlacerChamp(TWinControl& AChamp, TWinControl* AControle, const TRect& ARect) {
  // The window first: a skinned edit takes its standard height when it is made.
  AChamp.HandleNeeded();
  AChamp.SetBoundsRect(AjusterRectangleSaisie(AControle, ARect));
  AChamp.SetVisible(true);
  // The focus comes after the field is made visible, because focusing a window that cannot take it
  // raises an exception.
  if (AChamp.CanFocus()) AChamp.SetFocus();
}

bool ValidationSansTouche(TEtatSaisie AEtat) {
  // These endings bypass TraiterToucheSaisie, so the opening functions apply the empty and
  // unchanged rules to them afterwards. A validation by key is not reconsidered there.
  return AEtat == esValidationParClickAilleurs || AEtat == esValidationParSortirSiEnSaisie;
}

// --- The text field ---

TChampsSaisieSimple::TChampsSaisieSimple(TComponent* AOwner) : TKBEdit(AOwner) { PreparerChamp(*this); }

// Accepting sizes as they come, with the arguments untouched, lets the field keep the rectangle it
// is given.
bool TChampsSaisieSimple::CanResize(int&, int&) { return true; }
bool TChampsSaisieSimple::CanAutoSize(int&, int&) { return true; }

void TChampsSaisieSimple::FiltrerTexte() {
  if (!Filtre) return;
  const int curseur = SelStart();
  const String texte = Text();
  String resultat = texte;
  // Going backwards keeps the indexes still to visit valid after an erase. With a filter that
  // zeroes letters, "1a2b" loses index 3, then index 1, and leaves "12".
  for (size_t i = resultat.size(); i-- > 0;) {
    char16_t c = resultat[i];
    Filtre->FiltrerCaractere(c);
    if (c == 0)
      resultat.erase(i, 1);
    else
      resultat[i] = c;
  }
  // Stopping when nothing changed also ends the recursion that SetText would start through Change.
  if (resultat == texte) return;
  SetText(resultat);
  // The caret is put back but kept within the shorter text: at 4 in "1a2b", it lands at 2 in "12".
  SetSelStart(std::min(curseur, static_cast<int>(resultat.size())));
}

void TChampsSaisieSimple::Change() {
  // Filtering precedes the inherited Change so that its listeners read the filtered text.
  FiltrerTexte();
  TKBEdit::Change();
}

void TChampsSaisieSimple::KeyDown(Word& AKey, TShiftState AShift) {
  if (!TraiterToucheSaisie(*this, Regles, AKey, AShift)) TKBEdit::KeyDown(AKey, AShift);
}

void TChampsSaisieSimple::KeyPress(char16_t& AKey) {
  // Character 22 goes through unfiltered and the text already present is filtered instead. Text
  // that arrives by other means than KeyPress is caught in Change.
  if (Filtre) {
    if (AKey == 22)
      FiltrerTexte();
    else
      Filtre->FiltrerCaractere(AKey);
  }
  TKBEdit::KeyPress(AKey);
}

bool TChampsSaisieSimple::WantSpecialKey(Word AKey) { return TKBEdit::WantSpecialKey(AKey) || ToucheReservee(AKey); }

void TChampsSaisieSimple::FontChanged() {
  TKBEdit::FontChanged();
  AppliquerPoliceChampSurChangement(*this, Font(), FPoliceEnCours);
}

void TChampsSaisieSimple::DoExit() {
  // The state is settled before the inherited DoExit, so exit handlers already see how the input
  // ended.
  ValiderParClicAilleurs();
  TKBEdit::DoExit();
}

// --- The integer field ---

TChampsSaisieEntier::TChampsSaisieEntier(TComponent* AOwner) : TKBEditEntier(AOwner) { PreparerChamp(*this); }

bool TChampsSaisieEntier::CanResize(int&, int&) { return true; }
bool TChampsSaisieEntier::CanAutoSize(int&, int&) { return true; }

void TChampsSaisieEntier::Positionner(const TRect& ARect, bool ARedessiner) {
  // An empty rectangle hides the field and leaves the focus where it is. Otherwise the rectangle
  // is used as given: the caller must already have adjusted it, unlike with PlacerChamp.
  if (ARect.Width() <= 0 || ARect.Height() <= 0) {
    SetVisible(false);
    return;
  }
  HandleNeeded();
  Repaint();
  SetBoundsRect(ARect);
  if (ARedessiner) Invalidate();
  SetVisible(true);
  if (CanFocus()) SetFocus();
}

void TChampsSaisieEntier::KeyDown(Word& AKey, TShiftState AShift) {
  if (!TraiterToucheSaisie(*this, Regles, AKey, AShift)) TKBEditEntier::KeyDown(AKey, AShift);
}

bool TChampsSaisieEntier::WantSpecialKey(Word AKey) {
  return TKBEditEntier::WantSpecialKey(AKey) || ToucheReservee(AKey);
}

void TChampsSaisieEntier::FontChanged() {
  TKBEditEntier::FontChanged();
  AppliquerPoliceChampSurChangement(*this, Font(), FPoliceEnCours);
}

void TChampsSaisieEntier::DoExit() {
  ValiderParClicAilleurs();
  TKBEditEntier::DoExit();
}

void TChampsSaisieEntier::FocusPerdu() {
  // An empty field that may stay empty keeps its empty text.
  if (VideAutorise && Text().empty()) return;
  TKBEditEntier::FocusPerdu();
}

// --- Opening ---

void AfficherErreurSaisie(StringView ATitre, StringView AMessage) {
  AfficherMessageSimple(true, AMessage, ATitre, GM_Erreur, BM_OK, nullptr, false, true, EM_NonEmpilable, false);
}

// ATexte is both the starting text and the result. ATouche is written even on a cancellation,
// provided the field survived the wait.
bool OuvrirChampSaisie(TWinControl* AControle, TRect ARect, int ALongueurMax, bool AAutoSelect, bool AAnnulerSiVide,
                       TTestToucheValidation ATestTouche, TypeToucheDeValidation& ATouche, String& ATexte,
                       IFiltreCaractereSaisie* AFiltre, bool AAnnulerSiInchange) {
  TOuvertureChamp<TChampsSaisieSimple> ouverture(AControle);
  TChampsSaisieSimple& champ = ouverture.Champ();
  champ.SetHeight(ARect.Height());
  champ.SetParent(AControle);
  AppliquerPoliceChamp(champ, champ.Font());
  champ.SetMaxLength(ALongueurMax);
  champ.SetText(ATexte);
  champ.SetAutoSelect(AAutoSelect);
  champ.Regles.AnnulerSiVide = AAnnulerSiVide;
  champ.Regles.TestTouche = ATestTouche ? ATestTouche : ToucheValidationEntree;
  champ.Filtre = AFiltre;
  {
    // The inner block limits the error handler to the time the field is on screen.
    const TPorteeGestionnaireException gestionnaire = GestionnaireErreurSaisie();
    PlacerChamp(champ, AControle, ARect);
    if (AAutoSelect) champ.SelectAll();
    while (TSingletonGestionSaisies::EtatSaisie() == esInit && ouverture.Vivant()) AttendreSaisie();
    // Once the field is gone, champ no longer refers to anything usable, so the function leaves
    // without touching ATouche or ATexte.
    if (!ouverture.Vivant()) return false;
    // Hiding the field can make it lose the focus; the state is no longer esInit by then, so
    // DoExit does not alter it.
    champ.SetVisible(false);
  }
  ATouche = champ.Regles.ToucheValidation;
  const String texte = champ.Text();
  TEtatSaisie etat = TSingletonGestionSaisies::EtatSaisie();
  // With AAnnulerSiInchange, an untouched "abc" left by a click elsewhere is cancelled and gives
  // false, while Enter on the same text gives true.
  if (ValidationSansTouche(etat) && ((texte.empty() && AAnnulerSiVide) || (AAnnulerSiInchange && texte == ATexte)))
    etat = esAnnulation;
  TSingletonGestionSaisies::SetEtatSaisie(etat);
  if (etat == esAnnulation || etat == esError) return false;
  ATexte = texte;
  return true;
}

bool OuvrirChampSaisieSurControle(TWinControl* AControle, int ALongueurMax, bool AAutoSelect, bool AAnnulerSiVide,
                                  TTestToucheValidation ATestTouche, TypeToucheDeValidation& ATouche, String& ATexte,
                                  IFiltreCaractereSaisie* AFiltre) {
  // When this returns true nothing is opened, and the caller's text and key stay as they were.
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return false;
  auto* facade = dynamic_cast<IControleFacadeEdition*>(AControle);
  // A control that exposes a text rectangle has the field placed there; for another, the field
  // covers its whole client area.
  const TRect rectangle = facade ? facade->RectangleTexte(0) : AControle->ClientRect();
  return OuvrirChampSaisie(AControle, rectangle, ALongueurMax, AAutoSelect, AAnnulerSiVide, ATestTouche, ATouche,
                           ATexte, AFiltre, true);
}

bool SaisirEntier(TWinControl* AControle, TRect ARect, bool ANegatifAutorise, int AMin, int AMax, bool AAutoSelect,
                  bool AAnnulerSiVide, TTestToucheValidation ATestTouche, TypeToucheDeValidation& ATouche, int& AValeur,
                  bool& AVide, bool AVideAutorise, bool AIndefini, StringView AMessageErreur, bool AAnnulerSiInchange) {
  TOuvertureChamp<TChampsSaisieEntier> ouverture(AControle);
  TChampsSaisieEntier& champ = ouverture.Champ();
  champ.SetHeight(ARect.Height());
  champ.SetParent(AControle);
  AppliquerPoliceChamp(champ, champ.Font());
  champ.Regles.AnnulerSiVide = AAnnulerSiVide;
  champ.Regles.TestTouche = ATestTouche ? ATestTouche : ToucheValidationEntree;
  champ.VideAutorise = AVideAutorise;
  champ.SetBornes(ANegatifAutorise, AMin, AMax);
  // AIndefini takes precedence over AVide, and AVide counts only if AVideAutorise is set. AValeur
  // is shown when neither case applies.
  if (AIndefini)
    champ.SetTexteSpecial(String());
  else if (AVideAutorise && AVide)
    champ.SetText(String());
  else
    champ.SetValeur(AValeur);
  // Read back from the field, this is the text as the field itself writes it, to be restored after
  // a refused entry.
  const String texteInitial = champ.Text();
  champ.SetAutoSelect(AAutoSelect);
  {
    const TPorteeGestionnaireException gestionnaire = GestionnaireErreurSaisie();
    champ.Positionner(AjusterRectangleSaisie(AControle, ARect), false);
    if (AAutoSelect) champ.SelectAll();
    // Unlike the text input, a state other than esInit does not end the wait by itself: the value
    // is checked inside the loop, so that a refused one can resume the input.
    for (;;) {
      AttendreSaisie();
      if (!ouverture.Vivant()) return false;
      const TEtatSaisie etat = TSingletonGestionSaisies::EtatSaisie();
      if (etat == esInit) continue;
      if (etat == esAnnulation || etat == esError) break;
      // A field still showing its special text holds no number to return, so even a validation by
      // key becomes a cancellation.
      if (EgalSansCasse(champ.Text(), champ.TexteSpecial())) {
        TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
        break;
      }
      const int valeur = champ.Valeur();
      // Equal bounds switch this check off: with 0 and 0 a value of 12 passes, with 1 and 10 it is
      // refused.
      if (AMin == AMax || (AMin <= valeur && valeur <= AMax)) break;
      // An input ended by esValidationParSortirSiEnSaisie gets no message and no second try; its
      // out-of-range value is simply dropped.
      if (etat != esValidationParSortirSiEnSaisie) {
        AfficherErreurSaisie(RS_TitreEntreeInvalide, AMessageErreur.empty()
                                                         ? Format(RS_ErreurMinMaxEntier, {AMin, AMax})
                                                         : String(AMessageErreur));
        // The input resumes only if the field has the focus after the message. Returning to esInit
        // is what makes the loop wait again; if the focus is elsewhere, the input is cancelled.
        if (champ.Focused()) {
          champ.SetText(texteInitial);
          TSingletonGestionSaisies::SetEtatSaisie(esInit);
          champ.SelectAll();
          continue;
        }
      }
      TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
      break;
    }
    champ.SetVisible(false);
  }
  ATouche = champ.Regles.ToucheValidation;
  TEtatSaisie etat = TSingletonGestionSaisies::EtatSaisie();
  const bool vide = champ.Text().empty();
  if (ValidationSansTouche(etat) && ((vide && AAnnulerSiVide) || (AAnnulerSiInchange && AValeur == champ.Valeur())))
    etat = esAnnulation;
  TSingletonGestionSaisies::SetEtatSaisie(etat);
  if (etat == esAnnulation || etat == esError) return false;
  // AValeur is written even when AVide comes back true, so a caller that allows an empty field
  // must look at AVide first.
  AValeur = champ.Valeur();
  AVide = vide;
  return true;
}

bool SaisirEntierSimple(TWinControl* AControle, TRect ARect, bool ANegatifAutorise, int AMin, int AMax,
                        bool AAutoSelect, bool AAnnulerSiVide, TTestToucheValidation ATestTouche,
                        TypeToucheDeValidation& ATouche, int& AValeur, bool AIndefini, StringView AMessageErreur,
                        bool AAnnulerSiInchange) {
  // Emptiness is neither allowed nor reported here, so this local only satisfies the parameter.
  bool vide = false;
  return SaisirEntier(AControle, ARect, ANegatifAutorise, AMin, AMax, AAutoSelect, AAnnulerSiVide, ATestTouche, ATouche,
                      AValeur, vide, false, AIndefini, AMessageErreur, AAnnulerSiInchange);
}

bool SaisirEntierSurControle(TWinControl* AControle, bool ANegatifAutorise, int AMin, int AMax, bool AAutoSelect,
                             bool AAnnulerSiVide, TTestToucheValidation ATestTouche, TypeToucheDeValidation& ATouche,
                             int& AValeur, bool AIndefini, StringView AMessageErreur) {
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return false;
  auto* facade = dynamic_cast<IControleFacadeEdition*>(AControle);
  const TRect rectangle = facade ? facade->RectangleTexte(2) : AControle->ClientRect();
  // The final true means that leaving by a click with the same number returns false, so the caller
  // sees no change.
  return SaisirEntierSimple(AControle, rectangle, ANegatifAutorise, AMin, AMax, AAutoSelect, AAnnulerSiVide,
                            ATestTouche, ATouche, AValeur, AIndefini, AMessageErreur, true);
}

}  // namespace orv
