/*
 * Gives controls and forms their starting look, moves the focus, and draws a design-time outline.
 * The window, standard and button preparations share one base step and differ in style elements
 * and size. The outline code writes its text from the control's run-time type and bounds, then
 * measures it when it has to sit at the bottom or in the centre.
 */
#include "ui/skin/PreparationControles.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "foundation/properties/RestrictionsApiWindows.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "platform/vcl/Themes.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Polices.h"
#include "ui/skin/Chaines_Skin.h"

namespace orv {

void PreparerControleFenetre(TWinControl* AControle, TStyleElements AStyleElements) {
  if (!AControle) return;
  TControlStyle style = AControle->ControlStyle();
  style.Exclure(csParentBackground);
  // The style was changed in a local variable, so it has to be written back to take effect.
  AControle->SetControlStyle(style);
  AControle->SetParentDoubleBuffered(false);
  AControle->SetDoubleBuffered(false);
  AControle->SetStyleElements(AStyleElements);
}

void PreparerControleStandard(TWinControl* AControle, TStyleElements AStyleElements) {
  PreparerControleFenetre(AControle, AStyleElements);
  if (AControle) AControle->SetBounds(AControle->Left(), AControle->Top(), 60, 20);
}

void PreparerBouton(TWinControl* AControle) {
  PreparerControleFenetre(AControle, {seClient, seBorder});
  if (AControle) AControle->SetBounds(AControle->Left(), AControle->Top(), 69, 22);
}

// Unlike the preparations above, this one does not test for null: the caller must pass a control.
void PreparerFiche(TControl* AControle) {
  AControle->SetColor(GetCouleurFond());
  // Where the platform draws no themed frame, the style must not draw one
  // either: the window keeps the platform's own.
  if (RestrictionsApiWindows().SansThemeZoneNCFenetres || !IsThemeActive())
    AControle->SetStyleElements({});
  else
    AControle->SetStyleElements({seBorder});
  InitialiserPoliceStandard(&AControle->Font());
  // Set after the standard font so that this height is the one that stays. A negative height is
  // the character height without the internal leading.
  AControle->Font().SetHeight(-11);
}

bool DonnerFocus(TWinControl* AControle) {
  if (!AControle) return false;
  if (AControle->Focused()) return true;
  const TComponentState etat = AControle->ComponentState();
  if (AControle->HandleAllocated() && !etat.Contient(csDestroying) && !etat.Contient(csDesigning) &&
      AControle->Showing() && AControle->Enabled() && AControle->CanFocus()) {
    try {
      AControle->SetFocus();
    } catch (const EInvalidOperation&) {
      // A parent that refuses the focus at this moment: the caller goes on.
    }
  }
  // The result is read back from the control, so a refused or skipped request answers false.
  return AControle->Focused();
}

namespace {

// The class name a debugging outline shows: the type's own, without the namespace.
String NomClasse(const TControl& AControle) {
  // Taken through a reference to a polymorphic type, typeid gives the class of the actual object,
  // not TControl.
  const char* brut = typeid(AControle).name();
  int statut = 0;
  // The demangler allocates its buffer with malloc, hence std::free as the deleter. The view below
  // points into that buffer, so demele must live until the String is made. If demangling fails,
  // the raw name is used.
  std::unique_ptr<char, decltype(&std::free)> demele(abi::__cxa_demangle(brut, nullptr, nullptr, &statut), &std::free);
  std::string_view nom = statut == 0 && demele ? std::string_view(demele.get()) : std::string_view(brut);
  if (nom.starts_with("orv::")) nom.remove_prefix(5);
  return UTF8ToString(nom);
}

unsigned FormatHorizontal(TAlignment AAlignement) {
  switch (AAlignement) {
    case taRightJustify: return DT_RIGHT;
    case taCenter: return DT_CENTER;
    case taLeftJustify: break;
  }
  return DT_LEFT;
}

}  // namespace

void DessinerContourDebug(TCanvas& ACanvas, const TControl& AControle, int AOptions, TAlignment AAlignementH,
                          int AVertical) {
  TRect r = AControle.ClientRect();
  ACanvas.Pen().SetStyle(psDot);
  ACanvas.Pen().SetColor(clGrayText);
  ACanvas.Pen().SetWidth(1);
  ACanvas.Brush().SetStyle(bsClear);
  ACanvas.Rectangle(r);
  ACanvas.Font().SetColor(clGrayText);
  ACanvas.Font().SetStyle({fsBold, fsUnderline});
  if (AOptions & kContourSansTexteSiEnfants) {
    const auto* conteneur = dynamic_cast<const TWinControl*>(&AControle);
    // The dotted rectangle is already drawn at this point; only the text is left out.
    if (conteneur && conteneur->ControlCount() > 0) return;
  }
  r = Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
  String texte;
  if (AOptions & kContourNomClasse) texte = Format(RS_ContourNomClasse_SS, {AControle.Name(), NomClasse(AControle)});
  if (AOptions & kContourLimites)
    texte += Format(RS_ContourLimites_DDDD, {AControle.Left(), AControle.Top(), AControle.Width(), AControle.Height()});
  if (texte.empty()) return;
  // DT_NOPREFIX makes an ampersand in the text draw as it is instead of underlining the next
  // letter.
  const unsigned format = DT_WORDBREAK | DT_NOPREFIX | FormatHorizontal(AAlignementH);
  if (AVertical == 1 || AVertical == 2) {
    // DT_VCENTER works only on single-line text, so wrapped text is measured first. DT_CALCRECT
    // draws nothing and overwrites its rectangle, hence the copy. For r from 2 to 102 and a text
    // 30 high, the top becomes 72 at the bottom or 37 in the centre.
    TRect mesure = r;
    DrawTextW(ACanvas, texte, mesure, format | DT_CALCRECT);
    const int hauteur = mesure.Height();
    r.Top = AVertical == 1 ? r.Bottom - hauteur : r.Top + (r.Height() - hauteur) / 2;
  }
  DrawTextW(ACanvas, texte, r, format);
}

}  // namespace orv
