/*
 * Shows a short notice, white text and a pictogram on a coloured ground, centred on an anchor
 * control or near its bottom right corner. CreerToast makes the form and hands it out as IToast;
 * Afficher sets the look, shows the form and places it, and AfficherToastTemporaire adds a delay
 * after which Masquer hides it. A click hides it too. The form is hidden and not freed, so one
 * toast can serve again.
 */
#include "ui/dialogs/KBToastForm.h"

#include <algorithm>
#include <array>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/pictograms/KBPiktFontImage.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// The glyph is drawn in white over Couleur, a $BBGGRR value: 0x0000B5 is a dark red.
struct GenreToast {
  TypeCodeChar Glyphe;
  TColor Couleur;
};

// Done, information, notice, warning.
constexpr std::array<GenreToast, 4> kGenres{{{C_icon_ok, 0x345700},
                                             {C_icon_diffuser_information, 0xA85900},
                                             {C_icon_exclamation, 0xB40091},
                                             {C_icon_warning_sign, 0x0000B5}}};
// Stands in for a kind beyond the table: 7 is shown as 1, information.
constexpr uint8_t kGenreInconnu = 1;

// The form that holds AControle (AControle itself when it is one), else the main form.
TCustomForm* FicheDe(TControl* AControle) {
  // Starts with the control itself and climbs its parents; a null control skips the loop and goes
  // straight to the main form, if there is one.
  for (TControl* c = AControle; c; c = c->Parent())
    if (auto* fiche = dynamic_cast<TCustomForm*>(c)) return fiche;
  return Application() ? Application()->MainForm() : nullptr;
}

}  // namespace

// AAncre is kept as a plain pointer and used at each Afficher, so it must still exist then; null
// means the main form.
TKBToastForm::TKBToastForm(TComponent* AOwner, TControl* AAncre) : TKBSkinForm(AOwner, 1), FAncre(AAncre) {
  SetSansBordure(true);
  SetDefaultMonitor(dmDesktop);
  SetKeyPreview(true);
  DefinirTailleClient(*this, 240, 50);
  Padding().SetBounds(8, 5, 8, 5);
  PiktFontImage = &Creer<TKBPiktFontImage>(*this);
  PiktFontImage->SetParent(this);
  PiktFontImage->SetBounds(0, 0, 20, 24);
  PiktFontImage->SetAlignWithMargins(true);
  PiktFontImage->Margins().SetBounds(0, 8, 5, 8);
  PiktFontImage->SetAlign(alLeft);
  PiktFontImage->SetParentColor(true);
  OnClick = [this](TComponent&) { Masquer(); };
  // The pictogram is part of the notice: a click on it hides it too.
  PiktFontImage->OnClick = OnClick;
}

// The timer's handler calls Masquer on this form, so the timer goes before the rest of the form is
// taken down.
TKBToastForm::~TKBToastForm() { FTimer.reset(); }

void TKBToastForm::DoCreate() {
  // The height is read before the inherited creation and set again at the end, once the minimum
  // sizes are lifted, as a larger minimum would prevent it.
  const int hauteur = Height();
  TKBSkinForm::DoCreate();
  Constraints().SetMinWidth(0);
  Constraints().SetMinHeight(0);
  SetCadre(true);
  SetStyleElements({});
  SetHeight(hauteur);
}

HRESULT TKBToastForm::QueryInterface(const Guid& AIid, void** AObj) {
  if (AIid == IToast::IID || AIid == IInterface::IID) {
    *AObj = static_cast<IToast*>(this);
    return S_OK;
  }
  *AObj = nullptr;
  return E_NOINTERFACE;
}

void TKBToastForm::Afficher(uint8_t AGenre, StringView ATexte, bool AEnBas) {
  FGenre = AGenre < kGenres.size() ? AGenre : kGenreInconnu;
  const GenreToast& genre = kGenres[FGenre];
  SetShowCaption(ATexte);
  PiktFontImage->DefinirGlyphe(genre.Glyphe, clWhite);
  SetColor(genre.Couleur);
  // Placement comes after Show and uses the size the form has by then.
  Show();

  TControl* ancre = FAncre ? FAncre : FicheDe(nullptr);
  TRect zone = ancre ? ancre->ClientRect() : TRect{};
  if (ancre) {
    // The client rectangle is relative to the control, while the form is placed in screen
    // coordinates.
    const TPoint origine = ancre->ClientToScreen(TPoint{0, 0});
    zone = Rect(origine.X, origine.Y, origine.X + zone.Width(), origine.Y + zone.Height());
  }
  TPoint point;
  if (AEnBas) {
    const int dpi = PixelsPerInch();
    // Leaves two scroll bar widths free: with a right edge at 1000, a toast 240 wide and a bar of
    // 17, X is 1000 - 240 - 34 = 726.
    point.X = zone.Right - Width() - 2 * GetSystemMetricsForDpi(SM_CXVSCROLL, dpi);
    point.Y = zone.Bottom - Height() - 2 * GetSystemMetricsForDpi(SM_CYHSCROLL, dpi);
  } else {
    point.X = zone.Left + zone.Width() / 2 - Width() / 2;
    point.Y = zone.Top + zone.Height() / 2 - Height() / 2;
  }
  PlacerA(point);
  Invalidate();
}

void TKBToastForm::Masquer() {
  // Stops a delay still running after a click, and makes the timer fire once a notice.
  if (FTimer) FTimer->SetEnabled(false);
  Hide();
}

void TKBToastForm::AfficherToastTemporaire(uint8_t AGenre, StringView ATexte, bool AEnBas, int32_t ADuree) {
  Afficher(AGenre, ATexte, AEnBas);
  if (!FTimer) FTimer = MinuterieArretee(1000, [this](TComponent&) { Masquer(); });
  // Off, new interval, on: a second notice gets its whole delay, not what was left of the first.
  // The minimum of 1 matters because an interval of 0 would stop the timer and a negative one
  // would turn into a huge unsigned value.
  FTimer->SetEnabled(false);
  FTimer->SetInterval(static_cast<unsigned>(std::max(1, ADuree)));
  FTimer->SetEnabled(true);
}

void TKBToastForm::Paint() {
  TCanvas& canvas = Canvas();
  const TRect client = ClientRect();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(client);
  DessinerCadre(canvas);
  // A clear brush keeps the text from painting a background of its own.
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().SetName(u"Arial");
  canvas.Font().SetSize(10);
  canvas.Font().SetStyle(TFontStyles{fsBold});
  canvas.Font().SetColor(clWhite);
  const int gauche = PiktFontImage->Visible() ? PiktFontImage->Left() + PiktFontImage->Width() : 0;
  // The padding is the same left and right, and top and bottom, so one value serves both sides.
  const TRect texte = Rect(gauche + Padding().Left(), client.Top + Padding().Top(), client.Right - Padding().Left(),
                           client.Bottom - Padding().Top());
  DessinerTexteCentreDansRect(canvas, texte, ShowCaption(), atCentre, {}, clNone);
}

Ref<IToast> TInstanciateurToast::CreerToast(TControl* AControle) {
  TCustomForm* fiche = FicheDe(AControle);
  if (!fiche) return nullptr;
  // The form found owns the toast, but the anchor is AControle as given, so the toast is placed
  // over that control and not over its form.
  auto& toast = Creer<TKBToastForm>(*fiche, AControle);
  return Ref<IToast>(static_cast<IToast*>(&toast));
}

}  // namespace orv
