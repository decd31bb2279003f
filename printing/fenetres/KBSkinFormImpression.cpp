/*
 * Sizes a print settings window from the design panel it holds. DemanderAjustement runs the form
 * base's fit, looks the panel up afresh through PanneauDesign and turns its needed height into the
 * client height; without a panel only the base's fit and the hidden scroll bar remain.
 */
#include "printing/fenetres/KBSkinFormImpression.h"

#include "printing/fenetres/KBSkinImprimanteListeDesign.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

TKBSkinFormImpression::TKBSkinFormImpression(TComponent* AOwner, StringView ATexte, Ref<IInterface> AInterface,
                                             int32_t ANumeroSkin)
    : TKBSkinForm(AOwner, ANumeroSkin), FTexte(ATexte), FInterface(std::move(AInterface)) {}

TKBSkinImprimanteListeDesign* TKBSkinFormImpression::PanneauDesign() const {
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* panneau = dynamic_cast<TKBSkinImprimanteListeDesign*>(Controls(i))) return panneau;
  return nullptr;
}

void TKBSkinFormImpression::DemanderAjustement() {
  TKBSkinForm::DemanderAjustement();
  // The panel decides the height: the form never scrolls vertically.
  VertScrollBar().SetVisible(false);
  TKBSkinImprimanteListeDesign* panneau = PanneauDesign();
  if (!panneau) return;
  // Scrolling shifts the children, so it returns to 0 before Top is read below.
  VertScrollBar().SetPosition(0);
  const int margeBas = panneau->AlignWithMargins() ? panneau->Margins().Bottom() : 0;
  DefinirTailleClient(*this, ClientWidth(), panneau->Top() + panneau->HauteurNecessaire() + margeBas);
  // Comes last, so that the panel fills the client area just sized.
  panneau->SetAlign(alClient);
}

}  // namespace orv
