// The drawn controls the grid makes for its columns and owners (buttons,
// check boxes, radio buttons, toggle switches, combo boxes, value boxes,
// pictures, click zones, zone strips, grouped buttons), how it places one in
// a cell, and which one lies under a point of a zone.
#include <algorithm>
#include <utility>

#include "lists/grid/KerbelListe.h"
#include "ui/controls/DrawZoneRects.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/inputs/KBListBox.h"

namespace orv {

namespace {

// The cursor the application registers for what can be clicked in a list.
constexpr TCursor kCurseurMain = static_cast<TCursor>(25);
constexpr TypeCodeChar kPictoPlus = 0xF141;

bool GenreDirect(TypeDrawCtrlKind AKind) { return AKind == dckInnerCellsOverlay || AKind == dckFixedCellsOverlay; }

// Steps 1 and 2 of every factory: the canvases of the kind, the name, the
// hint and the click, which reaches the owner with the grid as sender.
template <class T>
PtrControleDessine<T> Construire(TKerbelListe& AListe, TypeDrawCtrlKind AKind, StringView ANom, StringView AHint,
                                 TNotifyEvent AOnClick) {
  auto controle = CreerControleDessine<T>(&AListe, &AListe.BitmapPeinture().Canvas(), &AListe.GetCanvasControle(),
                                          GenreDirect(AKind), kCurseurMain);
  controle->FName = String(ANom);
  controle->FHint = String(AHint);
  if (AOnClick) controle->FOnClick = [&AListe, AOnClick](TDrawControl&) { AOnClick(AListe); };
  return controle;
}

}  // namespace

TCellButton* TKerbelListe::CreerBoutonPng(StringView ANom, StringView APng, StringView AHint, TNotifyEvent AOnClick,
                                          TypeDrawCtrlKind AKind) {
  auto bouton = Construire<TCellButton>(*this, AKind, ANom, AHint, std::move(AOnClick));
  bouton->ChargerImage(APng);
  return static_cast<TCellButton*>(EnregistrerControle(std::move(bouton), AKind));
}

TCellGroupedButton* TKerbelListe::CreerBoutonsGroupes(StringView ANom, TNotifyEvent AOnClick, TypeDrawCtrlKind AKind) {
  auto boutons = Construire<TCellGroupedButton>(*this, AKind, ANom, u"", std::move(AOnClick));
  boutons->SetHeight(TailleCarreInterieur(0));
  return static_cast<TCellGroupedButton*>(EnregistrerControle(std::move(boutons), AKind));
}

TDrawZoneRects* TKerbelListe::CreerZoneRects(TNotifyEvent AOnClick, TypeDrawCtrlKind AKind) {
  auto zones = Construire<TDrawZoneRects>(*this, AKind, u"", u"", std::move(AOnClick));
  zones->SetHeight(TailleCarreInterieur(0));
  return static_cast<TDrawZoneRects*>(EnregistrerControle(std::move(zones), AKind));
}

TCellComboBox* TKerbelListe::CreerComboBox(StringView ANom, StringView AHint, TNotifyEvent AOnChange,
                                           TypeDrawCtrlKind AKind) {
  auto combo = Construire<TCellComboBox>(*this, AKind, ANom, AHint, nullptr);
  // One drop-down list serves every combo box of the grid.
  if (!FLiaisonListeDeroulante) FLiaisonListeDeroulante = TAutoCloseListBoxAbstractLinker::CreateControl(this);
  combo->FListe = FLiaisonListeDeroulante.get();
  if (AOnChange) combo->FOnChange = [this, AOnChange](TDrawCombobox&, int) { AOnChange(*this); };
  return static_cast<TCellComboBox*>(EnregistrerControle(std::move(combo), AKind));
}

TCellButton* TKerbelListe::CreerBoutonPlus(StringView ANom, StringView AHint, TNotifyEvent AOnClick, int32_t,
                                           TypeDrawCtrlKind AKind) {
  TCellButton* bouton = CreerBoutonCode(ANom, 0, AHint, std::move(AOnClick), 0, 0, AKind);
  bouton->FAvecCadre = true;
  bouton->SetPictoCode(kPictoPlus, bouton->FPictoHeight, bouton->FPictoWidth);
  bouton->SetSignePlus(true);
  return bouton;
}

TCellCheckbox* TKerbelListe::CreerCheckbox(StringView ANom, StringView ACaption, StringView AHint,
                                           TNotifyEvent AOnClick, TypeDrawCtrlKind AKind) {
  auto coche = Construire<TCellCheckbox>(*this, AKind, ANom, AHint, std::move(AOnClick));
  coche->FCaption = String(ACaption);
  return static_cast<TCellCheckbox*>(EnregistrerControle(std::move(coche), AKind));
}

TCellRadioButton* TKerbelListe::CreerRadioButton(StringView ANom, StringView ACaption, StringView AHint,
                                                 int32_t AGroupe, TNotifyEvent AOnClick, TypeDrawCtrlKind AKind) {
  auto radio = Construire<TCellRadioButton>(*this, AKind, ANom, AHint, std::move(AOnClick));
  radio->FCaption = String(ACaption);
  radio->FGroupe = AGroupe;
  // Checked, it unchecks the others of its group in the three lists.
  radio->FOnChecked = [this](TDrawControl& ASender) {
    auto& coche = static_cast<TDrawRadioButton&>(ASender);
    if (coche.FChecked == 0) return;
    for (const TListeControlesGrille& liste : FControlesDessines)
      for (const PtrControleDessine<TDrawControl>& controle : liste)
        if (controle.get() != &coche && controle->ClassType()->InheritsFrom(TDrawRadioButton::StaticClassType())) {
          auto& autre = static_cast<TDrawRadioButton&>(*controle);
          if (autre.FGroupe == coche.FGroupe) autre.FChecked = 0;
        }
    Invalidate();
  };
  return static_cast<TCellRadioButton*>(EnregistrerControle(std::move(radio), AKind));
}

TCellToggleSwitch* TKerbelListe::CreerToggleSwitch(StringView ANom, StringView AGauche, StringView ADroite,
                                                   StringView AHint, TNotifyEvent AOnClick, TypeDrawCtrlKind AKind) {
  auto bascule = Construire<TCellToggleSwitch>(*this, AKind, ANom, AHint, std::move(AOnClick));
  bascule->FTexteGauche = String(AGauche);
  bascule->FTexteDroite = String(ADroite);
  return static_cast<TCellToggleSwitch*>(EnregistrerControle(std::move(bascule), AKind));
}

TCellImage* TKerbelListe::CreerImagePng(StringView ANom, StringView APng, StringView AHint, TypeDrawCtrlKind AKind) {
  auto image = Construire<TCellImage>(*this, AKind, ANom, AHint, nullptr);
  image->ChargerImage(APng);
  return static_cast<TCellImage*>(EnregistrerControle(std::move(image), AKind));
}

TCellImage* TKerbelListe::CreerImagePicto(StringView ANom, const TypeInfoChar& APicto, StringView AHint,
                                          int32_t ATaille, TypeDrawCtrlKind AKind) {
  auto image = Construire<TCellImage>(*this, AKind, ANom, AHint, nullptr);
  const int32_t taille = ATaille == 0 ? TailleCarreInterieur(1) : ATaille;
  image->SetPicto(APicto, taille, taille);
  return static_cast<TCellImage*>(EnregistrerControle(std::move(image), AKind));
}

TCellZoneClick* TKerbelListe::CreerZoneClick(StringView ANom, StringView AHint, TNotifyEvent AOnClick,
                                             TypeDrawCtrlKind AKind) {
  auto zone = Construire<TCellZoneClick>(*this, AKind, ANom, AHint, std::move(AOnClick));
  return static_cast<TCellZoneClick*>(EnregistrerControle(std::move(zone), AKind));
}

TDrawEdit* TKerbelListe::CreerDrawEdit(StringView ANom, StringView AHint, TNotifyEvent AOnClick,
                                       TypeDrawCtrlKind AKind) {
  auto valeur = Construire<TDrawEdit>(*this, AKind, ANom, AHint, std::move(AOnClick));
  valeur->SetHeight(TailleCarreInterieur(0));
  return static_cast<TDrawEdit*>(EnregistrerControle(std::move(valeur), AKind));
}

TDrawButton* TKerbelListe::ChercherBouton(StringView ANom) const {
  return static_cast<TDrawButton*>(ChercherControle(ANom, TDrawButton::StaticClassType()));
}

void TKerbelListe::AppliquerPoliceControle(TDrawControl& AControle) {
  TCanvas* canvas = AControle.GetDrawingCanvas();
  if (!canvas) return;
  // A picture in the titles takes the titles' bold font and colour.
  const bool titre = AControle.ClassType()->InheritsFrom(TCellImage::StaticClassType()) &&
                     AControle.GetPosition().Y < BasTitres(FDrawInfo);
  TFont& police = canvas->Font();
  police.Assign(Font());
  police.SetStyle(titre ? TFontStyles{fsBold} : TFontStyles{});
  police.SetSize(TaillePoliceZoomee());
  police.SetColor(titre ? FCouleurTexteTitre : GetCouleurTexte(true));
}

void TKerbelListe::RafraichirControleEcran(TDrawControl& AControle) {
  // A control redrawn in the bitmap outside a paint shows at once.
  if (AControle.FEtats.Contient(dcsDirect) || AControle.FEtats.Contient(dcsHot) || !HandleAllocated() || FEnPeinture)
    return;
  if (AControle.GetDrawingCanvas() != &FBitmap->Canvas()) return;
  const TRect r = AControle.GetBoundsRect();
  GetCanvasControle().CopyRect(r, FBitmap->Canvas(), r);
}

TRect TKerbelListe::PlacerControle(TDrawControl& AControle, const TRect& ARectCellule, TAlignment AAlignH,
                                   bool AAvecMargeCellule, TVerticalAlignment AAlignV, bool ASansMarge) {
  const int32_t marge = MargeCellule();
  int32_t m = 0;
  if (!ASansMarge) m = AAvecMargeCellule ? marge : (AControle.GetAvecMarge() ? marge / 2 : 0);
  const int32_t largeurCellule = ARectCellule.Width();
  // A cell narrower than two margins is given whole: the control stays inside it.
  if (largeurCellule < 2 * m) m = 0;
  const int32_t disponible = std::max(0, largeurCellule - 2 * m);
  const int32_t minimum = TailleCarreInterieur(3);
  int32_t largeur = std::max(AControle.GetWidth(), minimum);
  int32_t hauteur = std::max(AControle.GetHeight(), minimum);
  if (AControle.FRemplirCellule)
    largeur = disponible;
  else
    largeur = std::min(disponible, AControle.FAutoSize ? std::max(AControle.GetDefaultWidth(), minimum) : largeur);
  int32_t x = ARectCellule.Left + m;
  if (AAlignH == taRightJustify)
    x = ARectCellule.Right - largeur - m;
  else if (AAlignH == taCenter || AControle.FRemplirCellule)
    x = ARectCellule.Left + (largeurCellule - largeur) / 2;
  const int32_t v = AControle.GetAvecMarge() ? marge / 2 : 0;
  hauteur = std::min(hauteur, TailleCarreInterieur(0));
  int32_t y = ARectCellule.Top + v;
  if (AAlignV == taAlignBottom)
    y = ARectCellule.Bottom - hauteur - v;
  else if (AAlignV == taVerticalCenter)
    y = ARectCellule.Top + (ARectCellule.Height() - hauteur) / 2;
  const TRect rect{x, y, x + largeur, y + hauteur};
  AControle.SetBoundsRect(rect);
  AControle.SetVisible(true);
  return rect;
}

TypeDrawCtrlKind TKerbelListe::KindControle(const TDrawControl& AControle, TypeCadran AZone) {
  const bool direct = AControle.FEtats.Contient(dcsDirect);
  if (AZone == cCentral) return direct ? dckInnerCellsOverlay : dckInnerCells;
  if (direct) return dckFixedCellsOverlay;
  return AZone == cBottom ? dckFixedBottomCells : dckFixedRightCells;
}

TDrawControl* TKerbelListe::ControleEnPoint(int32_t AX, int32_t AY, TypeCadran AZone, int32_t AMode,
                                            bool AAccepterInactif) const {
  KbSet<TypeDrawCtrlKind, dckInnerCells, dckFixedCellsOverlay> genres;
  const TListeControlesGrille& liste = ListeControlesCadran(AZone, AMode, genres);
  for (const PtrControleDessine<TDrawControl>& controle : liste) {
    if (!controle || !genres.Contient(KindControle(*controle, AZone))) continue;
    if (!controle->GetVisible() || (!controle->GetEnabled() && !AAccepterInactif)) continue;
    int x = AX, y = AY;
    if (controle->HitTest(x, y)) return controle.get();
  }
  return nullptr;
}

TypeCadran TKerbelListe::CadranDeZone(int32_t AZone) {
  static constexpr TypeCadran kCadrans[] = {cCentral, cRight, cBottom, cFooter};
  return kCadrans[std::clamp(AZone, 0, 3)];
}

TDrawControl* TKerbelListe::ControleDessineEnPoint(TPoint APoint, int32_t AZone) {
  // The overlays with the controls of the cells.
  return ControleEnPoint(APoint.X, APoint.Y, CadranDeZone(AZone), 1, false);
}

}  // namespace orv
