/*
 * Typed text goes up in two steps: a line copies its field's text, then the editor stores it as a
 * telephone record and tells its owner. The way back down is deferred: a setter that changes
 * something marks the layout as due, and the next Paint runs MettreEnPage, which refreshes the
 * lines from the records, shows or hides them and fits the control to them. The kind of telephone
 * indexes the records, the lines and the pictograms alike, so the three must keep the
 * enumeration's order.
 */
#include "ui/inputs/KBTelephones.h"

#include <algorithm>

#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/Polices.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/pictograms/DessinPiktFont.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// The pictogram of each kind of line.
constexpr char16_t kPictosTelephone[] = {u'\uF015', u'\uF10B', u'\uF0B1', u'\uE936'};

// In the syntax of VCL edit masks: a literal plus and space, then three optional digits; the 0
// keeps the literals out of the text read back and the dash fills the empty places.
constexpr StringView kMasqueIndicatif = u"!\\+\\ 999;0;\u2013";

// A field of the line, aligned left after ARetrait pixels, in tab order AOrdre.
void PlacerChampTelephone(TWinControl& AChamp, TWinControl& ALigne, int ARetrait, int AOrdre) {
  AChamp.SetAlignWithMargins(true);
  AChamp.Margins().SetBounds(ARetrait, 0, 0, 0);
  // Left-aligned controls keep the order of their left edges: the tab order's.
  AChamp.SetLeft(1000 * AOrdre);
  AChamp.SetAlign(alLeft);
  AChamp.SetTabStop(true);
  AChamp.SetParentShowHint(true);
  // The parent comes after the left edge and the alignment, so the line's first alignment already
  // finds the field in its order. The tab order follows, being a rank among the parent's controls.
  AChamp.SetParent(&ALigne);
  AChamp.SetTabOrder(AOrdre);
}

}  // namespace

// --- One line ---

TPanelTelephoneEdition::TPanelTelephoneEdition(TKBTelephonesEdit& AEditeur, TypeGenreTelephone AGenre)
    : TKBCustomSkinPanel(&AEditeur), FGenre(AGenre) {
  SetGestionActivation(true);
  InitialiserPoliceGras(&Font(), Font().Color());
  SetHeight(AdapterAuDPIEcran(20));
  FEditIndicatif = new TKBEditMask(this);
  FEditIndicatif->SetEditMask(kMasqueIndicatif);
  PlacerChampTelephone(*FEditIndicatif, *this, AdapterAuDPIEcran(20) + 3, 1);
  // The text is copied before Actualiser runs, which then finds field and copy equal and does not
  // rewrite the text under the caret.
  FEditIndicatif->OnChange = [this](TComponent&) {
    FIndicatif = FEditIndicatif->Text();
    Actualiser();
    if (OnIndicatifChange) OnIndicatifChange(*this);
  };
  FEditNumero = new TKBEditMask(this);
  FEditNumero->SetEditMask(MasqueNumeroTelephone);
  PlacerChampTelephone(*FEditNumero, *this, 3, 2);
  FEditNumero->OnChange = [this](TComponent&) {
    FNumero = FEditNumero->Text();
    Actualiser();
    if (OnNumeroChange) OnNumeroChange(*this);
  };
  FCheckBoxSMS = new TKBCheckBox(this);
  FCheckBoxSMS->SetCaption(RS_SMS);
  FCheckBoxSMS->SetAutoSize(true);
  FCheckBoxSMS->SetWordWrap(false);
  PlacerChampTelephone(*FCheckBoxSMS, *this, 3, 3);
  // Actualiser sets the box without its event, so a refresh does not come back here as an answer
  // of the user.
  FCheckBoxSMS->OnClick = [this](TComponent&) {
    FSMSAccepte = FCheckBoxSMS->Checked();
    if (OnAccepteSMSChange) OnAccepteSMSChange(*this);
  };
  Actualiser();
}

void TPanelTelephoneEdition::SetNumero(StringView AValue) {
  FNumero = AValue;
  Actualiser();
}

void TPanelTelephoneEdition::SetIndicatif(StringView AValue) {
  FIndicatif = AValue;
  Actualiser();
}

void TPanelTelephoneEdition::SetSMSPropose(bool AValue) {
  FSMSPropose = AValue;
  Actualiser();
}

void TPanelTelephoneEdition::SetSMSAccepte(bool AValue) {
  FSMSAccepte = AValue;
  Actualiser();
}

// Brings the three controls in line with the stored state; they must exist before the first call.
// A field is written when its text differs, which leaves the caret alone while the user types.
void TPanelTelephoneEdition::Actualiser() {
  if (FEditIndicatif->Text() != FIndicatif) FEditIndicatif->SetText(FIndicatif);
  if (FEditNumero->Text() != FNumero) FEditNumero->SetText(FNumero);
  const bool visible = FSMSPropose && FGenre == TGTMobile;
  FCheckBoxSMS->SetVisible(visible);
  if (visible) {
    // A number without a digit disables and unchecks the box, but FSMSAccepte keeps the answer:
    // with it true, emptying the number shows the box unchecked, and typing one digit checks it
    // again.
    const bool actif = !GarderChiffres(StringView(FNumero)).empty();
    FCheckBoxSMS->SetEnabled(actif);
    FCheckBoxSMS->SetCheckedSansEvenement(actif && FSMSAccepte);
    FCheckBoxSMS->SetAutoSize(true);
  } else {
    // The automatic size goes off first, otherwise the box could take its caption's width back.
    FCheckBoxSMS->SetAutoSize(false);
    FCheckBoxSMS->SetWidth(0);
    FCheckBoxSMS->SetCheckedSansEvenement(false);
  }
}

void TPanelTelephoneEdition::Dimensionner() {
  SetHeight(AdapterAuDPIEcran(20));
  // Measuring text needs the line's window; until it exists the fields keep the widths they have.
  if (!HandleAllocated()) return;
  TCanvas& canvas = Canvas();
  canvas.SetFont(FEditIndicatif->Font());
  FEditIndicatif->SetWidth(canvas.TextWidth(u"_____") + EchelleDPI(4, DPICourant()));
  canvas.SetFont(FEditNumero->Font());
  FEditNumero->SetWidth(6 * canvas.TextWidth(u"\u2013\u2013 ") + EchelleDPI(4, DPICourant()));
}

// The fields are sized first, because the number field's left edge depends on the width of the
// dialling-code field before it.
int TPanelTelephoneEdition::LargeurNecessaire() {
  Dimensionner();
  int largeur = FEditNumero->Left() + FEditNumero->Width();
  if (FCheckBoxSMS->Visible()) largeur += FCheckBoxSMS->Width();
  return largeur;
}

void TPanelTelephoneEdition::ChangeScale(int AM, int AD) {
  // The base class scales first, so the widths are measured with the scaled fonts.
  TKBCustomSkinPanel::ChangeScale(AM, AD);
  Dimensionner();
}

void TPanelTelephoneEdition::Paint() {
  TKBCustomSkinPanel::Paint();
  const int marge = EchelleDPI(2, DPICourant());
  // The pictogram is drawn in the left margin reserved before the dialling-code field, so that
  // margin sets its room.
  const TRect zone{0, marge, FEditIndicatif->Margins().Left(), Height() - marge};
  DessinerTextePikt(Canvas(), zone, StringView(&kPictosTelephone[FGenre], 1), taCenter, taVerticalCenter, clNone,
                    clNone);
}

// --- The editor ---

TKBTelephonesEdit::TKBTelephonesEdit(TComponent* AOwner) : TKBCustomSkinPanel(AOwner) {
  SetGestionActivation(true);
  FTitre = new TKBLabel(this);
  FTitre->SetCaption(RS_Telephones);
  FTitre->SetAlign(alTop);
  FTitre->SetAutoSize(true);
  FTitre->SetParent(this);
  for (TypeTelephone& telephone : FTelephones) telephone = TypeTelephone();
  for (int i = TGTFixe; i <= TGTFax; ++i) {
    const auto genre = static_cast<TypeGenreTelephone>(i);
    auto* ligne = new TPanelTelephoneEdition(*this, genre);
    FLignes[genre] = ligne;
    // The texts are set before the events are wired, so the initial values are not reported as
    // changes.
    ligne->SetNumero(FTelephones[genre].Numero());
    ligne->SetIndicatif(FTelephones[genre].Indicatif());
    // The record is updated before the owner is told, so the owner can read it from its handler.
    // The event carries the line's text, not the record's digits.
    ligne->OnNumeroChange = [this](TComponent& ASender) {
      auto& l = static_cast<TPanelTelephoneEdition&>(ASender);
      SetNumero(l.Genre(), l.Numero());
      if (NumeroDuGenreChanged) NumeroDuGenreChanged(l.Genre(), l.Numero());
    };
    ligne->OnIndicatifChange = [this](TComponent& ASender) {
      auto& l = static_cast<TPanelTelephoneEdition&>(ASender);
      SetIndicatif(l.Genre(), l.Indicatif());
      if (IndicatifDuGenreChanged) IndicatifDuGenreChanged(l.Genre(), l.Indicatif());
    };
    if (genre == TGTMobile) {
      ligne->SetSMSPropose(FGestionSMS);
      ligne->SetSMSAccepte(FAccepteSMS);
      ligne->OnAccepteSMSChange = [this](TComponent& ASender) {
        FAccepteSMS = static_cast<TPanelTelephoneEdition&>(ASender).SMSAccepte();
        if (AccepteSMSChanged) AccepteSMSChanged(FAccepteSMS);
      };
    }
    ligne->SetAlignWithMargins(true);
    ligne->Margins().SetBounds(0, 0, 0, 1);
    ligne->SetAlign(alTop);
    ligne->SetParent(this);
  }
  FTitre->SetTop(0);
}

TKBTelephonesEdit::~TKBTelephonesEdit() = default;

String TKBTelephonesEdit::GetNumero(TypeGenreTelephone AGenre) const {
  return GenreValide(AGenre) ? FTelephones[AGenre].Numero() : String();
}

String TKBTelephonesEdit::GetIndicatif(TypeGenreTelephone AGenre) const {
  return GenreValide(AGenre) ? FTelephones[AGenre].Indicatif() : String();
}

void TKBTelephonesEdit::SetNumero(TypeGenreTelephone AGenre, StringView AValue) {
  if (!GenreValide(AGenre)) return;
  // The value goes through a copy of the record, so the comparison bears on what would be stored
  // and not on the text as typed.
  TypeTelephone nouveau = FTelephones[AGenre];
  nouveau.SetNumero(AValue);
  if (nouveau.Numero() == FTelephones[AGenre].Numero()) return;
  FTelephones[AGenre] = nouveau;
  InvaliderMiseEnPage();
}

void TKBTelephonesEdit::SetIndicatif(TypeGenreTelephone AGenre, StringView AValue) {
  if (!GenreValide(AGenre)) return;
  TypeTelephone nouveau = FTelephones[AGenre];
  nouveau.SetIndicatif(AValue);
  if (nouveau.Indicatif() == FTelephones[AGenre].Indicatif()) return;
  FTelephones[AGenre] = nouveau;
  InvaliderMiseEnPage();
}

void TKBTelephonesEdit::SetGenreTelephones(TypeGenresTelephones AValue) {
  if (AValue == FGenreTelephones) return;
  FGenreTelephones = AValue;
  InvaliderMiseEnPage();
}

void TKBTelephonesEdit::SetGestionSMS(bool AValue) {
  if (AValue == FGestionSMS) return;
  FGestionSMS = AValue;
  InvaliderMiseEnPage();
}

// Several changes in a row cost one layout. Without a shown window the mark simply waits for the
// first Paint, when text can be measured.
void TKBTelephonesEdit::InvaliderMiseEnPage() {
  FMiseEnPageAFaire = true;
  if (HandleAllocated() && Visible()) Invalidate();
}

void TKBTelephonesEdit::Paint() {
  TKBCustomSkinPanel::Paint();
  if (FMiseEnPageAFaire) MettreEnPage();
}

void TKBTelephonesEdit::ChangeScale(int AM, int AD) {
  TKBCustomSkinPanel::ChangeScale(AM, AD);
  MettreEnPage();
}

void TKBTelephonesEdit::MettreEnPage() {
  // Resizing the lines or the control may call back here; the nested call returns at once. The
  // guard object lowers the flag even when an exception leaves the method.
  if (FMiseEnPageEnCours) return;
  FMiseEnPageEnCours = true;
  struct Fin {
    bool& Drapeau;
    ~Fin() { Drapeau = false; }
  } fin{FMiseEnPageEnCours};
  // Cleared before the work, so a change arriving during the layout marks it as due again.
  FMiseEnPageAFaire = false;
  // The lines are aligned at the top in the order of their tops: aligned
  // once, after every line has its visibility and its place.
  DisableAlign();
  // Destroyed before the first guard, so the alignment it sets off still runs under the re-entry
  // flag.
  struct FinAlignement {
    TWinControl& Controle;
    ~FinAlignement() { Controle.EnableAlign(); }
  } finAlignement{*this};
  const int hautTitre = FTitre->Height();
  int y = hautTitre;
  int hauteur = hautTitre;
  int largeur = 0;
  bool aucune = true;
  for (TPanelTelephoneEdition* ligne : FLignes) {
    const TypeGenreTelephone genre = ligne->Genre();
    // The line's texts are the fields' as typed; the record only refreshes
    // a line whose digits differ.
    if (GarderChiffres(StringView(ligne->Numero())) != FTelephones[genre].Numero())
      ligne->SetNumero(FTelephones[genre].Numero());
    if (GarderChiffres(StringView(ligne->Indicatif())) != FTelephones[genre].Indicatif())
      ligne->SetIndicatif(FTelephones[genre].Indicatif());
    const bool visible = FGenreTelephones.Contient(genre);
    ligne->SetVisible(visible);
    ligne->SetSMSPropose(FGestionSMS);
    ligne->SetSMSAccepte(FAccepteSMS);
    // A hidden line has received its texts and SMS state above, but takes no room.
    if (!visible) continue;
    aucune = false;
    // The top gives the order for the alignment; the bottom margin of one pixel counts in the
    // total height. A title of 16 and two lines of 20 give tops 16 and 36, and a height of 58.
    ligne->SetTop(y);
    y += ligne->Height();
    hauteur += ligne->Height() + 1;
    largeur = std::max(largeur, ligne->LargeurNecessaire());
  }
  if (aucune) largeur = FTitre->Width();
  FTitre->SetTop(0);
  AjusterTailleSelonAlignement(*this, largeur, hauteur);
}

}  // namespace orv
