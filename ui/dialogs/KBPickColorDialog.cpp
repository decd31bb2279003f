/*
 * Builds the colour choice window in code and keeps its views of one colour in step: preview,
 * honeycomb, field, bar, numeric and hexadecimal fields, custom slots. The state is FTSL for hue,
 * saturation and luminance, plus the background of the new colour's label, which is also the
 * answer read back. A choice of colour updates both, rewrites the other fields without raising
 * their events, then calls Redessiner, which reads FTSL and the red, green and blue fields and so
 * comes last. The constructor creates the controls first, then fills them, starting on red with
 * the left part in view.
 */
#include "ui/dialogs/KBPickColorDialog.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "foundation/properties/OptionsLibrairies.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Ressources.h"
#include "ui/controls/Chaines_PanelTitre.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/Chaines_ChoixCouleur.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/drawing/Dpi.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBNumericEdit.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// The luminance bar and its arrow take the wheel for the luminance field.
class TPanneauLuminance : public TKBSkinPanel {
public:
  using TKBSkinPanel::TKBSkinPanel;
  // Set by Construire for both panels. The inherited handling runs when it is empty or answers
  // false, as MoletteLuminance does for a zero delta.
  std::function<bool(int ADelta)> SurMolette;

protected:
  bool DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) override {
    if (SurMolette && SurMolette(ADelta)) return true;
    return TKBSkinPanel::DoMouseWheel(AShift, ADelta, AMousePos);
  }
};

constexpr int kActualiserTSL = 1;
constexpr int kActualiserRGB = 2;

// The client area at 96 DPI; the left part ends with the custom slots' panel.
constexpr int kLargeurClientChoixCouleur = 528;
constexpr int kHauteurClientChoixCouleur = 343;

TKBLabel& LabelCouleur(TKBPickColorDialog& AFiche, StringView ACaption, int AX, int AY) {
  auto& label = Creer<TKBLabel>(AFiche);
  label.SetParent(&AFiche);
  label.SetAutoSize(true);
  label.SetCaption(LoadResString(ACaption));
  label.SetLeft(AX);
  label.SetTop(AY);
  return label;
}

TKBNumericEdit& EditCouleur(TKBPickColorDialog& AFiche, int AX, int AY, int AMax) {
  auto& edit = Creer<TKBNumericEdit>(AFiche);
  edit.SetParent(&AFiche);
  edit.SetBounds(AX, AY, 40, 21);
  edit.SetAlignment(taRightJustify);
  edit.Increment = 1;
  edit.LargeIncrement = 10;
  edit.SetMinValue(0);
  edit.SetMaxValue(AMax);
  return edit;
}

TKBButton& BoutonCouleur(TKBPickColorDialog& AFiche, StringView ACaption, const TRect& ARect) {
  auto& bouton = Creer<TKBButton>(AFiche);
  bouton.SetParent(&AFiche);
  bouton.SetAutoSize(false);
  bouton.SetBoundsRect(ARect);
  bouton.SetCaption(LoadResString(ACaption));
  return bouton;
}

// Half of the old/new preview, owned by the panel. It must be opaque, since its background colour
// is what it shows; the alTop label takes 31 of the panel's 62 pixels and the alClient one the
// rest.
TLabel& LabelApercu(TPanel& APanneau, TAlign AAlign) {
  auto& label = Creer<TLabel>(APanneau);
  label.SetParent(&APanneau);
  label.SetAutoSize(false);
  label.SetAlign(AAlign);
  label.SetHeight(31);
  label.SetTransparent(false);
  label.SetAlignment(taCenter);
  label.SetLayout(tlCenter);
  return label;
}

void ColorerApercu(TLabel& ALabel, TColor ACouleur) {
  ALabel.SetColor(ACouleur);
  ALabel.Font().SetColor(ChoisirCouleurTexteContrastee(ACouleur));
}

// A point of an image brought into it, then to its bitmap's scale.
TPoint PointDansBitmap(const TImage& AImage, int AX, int AY, int ALargeur, int AHauteur) {
  // The minimum of 1 avoids a division by zero and keeps the clamp's bounds in order. With a 234
  // pixel bitmap shown 468 wide, x = 467 gives 467 * 234 / 468 = 233, the last column, and x = -5
  // gives 0.
  const int largeur = std::max(1, AImage.Width());
  const int hauteur = std::max(1, AImage.Height());
  const int x = std::clamp(AX, 0, largeur - 1);
  const int y = std::clamp(AY, 0, hauteur - 1);
  return TPoint{x * ALargeur / largeur, y * AHauteur / hauteur};
}

}  // namespace

TKBPickColorDialog::TKBPickColorDialog(TComponent* AOwner, int32_t ANumeroSkin)
    : TKBSkinForm(AOwner, ANumeroSkin), FMireTSL(std::make_unique<TBitmap>()), FDegradeL(std::make_unique<TBitmap>()) {
  Construire();
  FormCreate();
}

TKBPickColorDialog::~TKBPickColorDialog() = default;

void TKBPickColorDialog::Construire() {
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  DefinirTailleClient(*this, kLargeurClientChoixCouleur, kHauteurClientChoixCouleur);

  ImgPolygon = &Creer<TImage>(*this);
  ImgPolygon->SetParent(this);
  ImgPolygon->SetBounds(6, 6, kLargeurAlveoles, kHauteurAlveoles);
  ImgPolygon->SetStretch(true);
  ImgMireHSL = &Creer<TImage>(*this);
  ImgMireHSL->SetParent(this);
  ImgMireHSL->SetBounds(248, 6, kCoteMireTSL, kCoteMireTSL);
  ImgMireHSL->SetStretch(true);

  auto& degrade = Creer<TPanneauLuminance>(*this);
  degrade.SetParent(this);
  degrade.SetBounds(499, 6, 9, 240);
  degrade.SetBevelOuter(bvNone);
  degrade.SetShowCaption(false);
  degrade.SetStyleElements({});
  degrade.SurMolette = [this](int ADelta) { return MoletteLuminance(ADelta); };
  degrade.OnPaint = [this](TComponent&) { PeindreDegrade(); };
  PanelDegradeL = &degrade;
  auto& fleche = Creer<TPanneauLuminance>(*this);
  fleche.SetParent(this);
  // The arrow's panel starts 6 pixels above the bar, about half the arrow's height, so that an
  // arrow drawn at y points near row y of the bar.
  fleche.SetBounds(510, 0, 15, 252);
  fleche.SetBevelOuter(bvNone);
  fleche.SetShowCaption(false);
  fleche.SetParentColor(true);
  fleche.SurMolette = [this](int ADelta) { return MoletteLuminance(ADelta); };
  fleche.OnPaint = [this](TComponent&) { PeindreFleche(); };
  PanelArrow = &fleche;

  PanelColor = &Creer<TPanel>(*this);
  PanelColor->SetParent(this);
  PanelColor->SetBounds(248, 248, 77, 62);
  PanelColor->SetBevelOuter(bvLowered);
  PanelColor->SetShowCaption(false);
  LblOldClr = &LabelApercu(*PanelColor, alTop);
  LblNewClr = &LabelApercu(*PanelColor, alClient);

  LblH = &LabelCouleur(*this, RS_Teinte, 332, 252);
  LblS = &LabelCouleur(*this, RS_Saturation, 332, 275);
  LblL = &LabelCouleur(*this, RS_Luminance, 332, 298);
  LblR = &LabelCouleur(*this, RS_Rouge, 441, 252);
  LblG = &LabelCouleur(*this, RS_ChoixVert, 441, 275);
  LblB = &LabelCouleur(*this, RS_ChoixBleu, 441, 298);
  EdH = &EditCouleur(*this, 392, 248, 239);
  EdS = &EditCouleur(*this, 392, 271, 240);
  EdL = &EditCouleur(*this, 392, 294, 240);
  EdR = &EditCouleur(*this, 484, 248, 255);
  EdG = &EditCouleur(*this, 484, 271, 255);
  EdB = &EditCouleur(*this, 484, 294, 255);
  // The handlers are attached once the six fields exist, because each one reads three fields and
  // writes the other three.
  for (TKBNumericEdit* edit : {EdH, EdS, EdL}) edit->OnChange = [this](TComponent&) { EdHSLChange(); };
  for (TKBNumericEdit* edit : {EdR, EdG, EdB}) edit->OnChange = [this](TComponent&) { EdRGBChange(); };

  LblPerso = &LabelCouleur(*this, RS_CouleursPersonnalisees, 7, 227);
  PanelPerso = &Creer<TKBSkinPanel>(*this);
  PanelPerso->SetParent(this);
  PanelPerso->SetBounds(7, 245, 238, 39);
  PanelPerso->SetBevelOuter(bvNone);
  PanelPerso->SetShowCaption(false);
  // Two rows of eight, 29 pixels apart across and 19 down, one less than a slot's height so that
  // the rows share an edge. Slot 10 is column 2 of row 1, at 3 + 2 * 29 = 61 and 19. The index is
  // captured by value, as each slot's handler needs its own.
  for (int i = 0; i < kNombreCouleursPerso; ++i) {
    auto& slot = Creer<TPanel>(*this);
    slot.SetParent(PanelPerso);
    slot.SetBounds(3 + (i % 8) * 29, (i / 8) * 19, 29, 20);
    slot.SetBevelOuter(bvLowered);
    slot.SetShowCaption(false);
    slot.SetParentBackground(false);
    slot.SetColor(clWhite);
    slot.OnClick = [this, i](TComponent&) { PnlClrClick(i); };
    // BtnOK is created further down; the handler reads the member when it runs, not here. The
    // first click of the pair has already picked the slot's colour, or kept the current one if the
    // slot is white.
    slot.OnDblClick = [this](TComponent&) { BtnOK->Click(); };
    PnlClr[static_cast<size_t>(i)] = &slot;
  }

  BtnOpenPerso = &BoutonCouleur(*this, RS_DefinirCouleursPerso, Rect(7, 290, 245, 312));
  BtnOpenPerso->OnClick = [this](TComponent&) { BtnOpenPersoClick(); };
  BtnOK = &BoutonCouleur(*this, RS_OK, Rect(7, 316, 82, 338));
  BtnOK->SetDefault(true);
  BtnOK->SetModalResult(mrOk);
  BtnCancel = &BoutonCouleur(*this, RS_AnnulerChoixCouleur, Rect(88, 316, 163, 338));
  BtnCancel->SetCancel(true);
  BtnCancel->SetModalResult(mrCancel);
  BtnHelp = &BoutonCouleur(*this, RS_Aide, Rect(170, 316, 245, 338));
  BtnHelp->SetVisible(false);
  BtnAddPerso = &BoutonCouleur(*this, RS_AjouterCouleursPerso, Rect(332, 316, 524, 338));
  BtnAddPerso->OnClick = [this](TComponent&) { BtnAddPersoClick(); };

  LblHashTag = &LabelCouleur(*this, u"#", 250, 320);
  EdHexColor = &Creer<TKBEditMask>(*this);
  EdHexColor->SetParent(this);
  EdHexColor->SetBounds(260, 316, 65, 21);
  // The mask admits any letter or digit, so EdHexColorKeyPress narrows the keys to hexadecimal
  // digits.
  EdHexColor->SetEditMask(u"!aaaaaa;1;0");
  EdHexColor->SetMaxLength(6);
  EdHexColor->SetTabStop(false);
  EdHexColor->OnKeyPress = [this](TComponent&, char16_t& AKey) { EdHexColorKeyPress(AKey); };
  EdHexColor->OnChange = [this](TComponent&) { EdHexColorChange(); };

  ImgPolygon->OnMouseUp = [this](TComponent&, TMouseButton, TShiftState, int AX, int AY) {
    ChoisirDansAlveoles(AX, AY);
  };
  // A drag with the left button held picks continuously, so the preview and the fields follow the
  // mouse before the release.
  ImgPolygon->OnMouseMove = [this](TComponent&, TShiftState AShift, int AX, int AY) {
    if (AShift.Contient(ssLeft)) ChoisirDansAlveoles(AX, AY);
  };
  ImgPolygon->OnDblClick = [this](TComponent&) { BtnOK->Click(); };
  ImgMireHSL->OnMouseUp = [this](TComponent&, TMouseButton, TShiftState, int AX, int AY) { ChoisirDansMire(AX, AY); };
  ImgMireHSL->OnMouseMove = [this](TComponent&, TShiftState AShift, int AX, int AY) {
    if (AShift.Contient(ssLeft)) ChoisirDansMire(AX, AY);
  };
  PanelArrow->OnMouseUp = [this](TComponent&, TMouseButton, TShiftState, int, int AY) { ChoisirLuminance(AY); };
  PanelArrow->OnMouseMove = [this](TComponent&, TShiftState AShift, int, int AY) {
    if (AShift.Contient(ssLeft)) ChoisirLuminance(AY);
  };
}

// Fills the controls made by Construire, and so must run after it. The hue/saturation picture and
// the cells do not depend on the chosen colour and are built once; the luminance bar does, and
// Redessiner builds it again each time.
void TKBPickColorDialog::FormCreate() {
  SetCaption(LoadResString(RS_Title));
  LblOldClr->SetCaption(LoadResString(RS_Ancienne));
  LblNewClr->SetCaption(LoadResString(RS_Nouvelle));
  ColorerApercu(*LblOldClr, clRed);
  // The option hides the hexadecimal field and its label, but AfficherNouvelleCouleur goes on
  // writing the field.
  const bool espion = OptionsLibrairies().EspionStructureKerbel;
  EdHexColor->SetVisible(espion);
  LblHashTag->SetVisible(espion);

  ConstruireMireTSL(*FMireTSL);
  FAlveoles = ConstruireAlveoles();
  // The bitmaps keep these sizes whatever the size of the images, which stretch them. Mouse
  // positions therefore have to be converted before a cell or a hue is looked up.
  ImgPolygon->Picture().Bitmap().SetSize(kLargeurAlveoles, kHauteurAlveoles);
  ImgMireHSL->Picture().Bitmap().SetSize(kCoteMireTSL, kCoteMireTSL);
  AfficherNouvelleCouleur(clRed);
  FTSL = ConvertirRGBEnTSL(clRed);
  ConstruireDegradeL(*FDegradeL, FTSL.Teinte, FTSL.Saturation);
  ActualiserEdits(kActualiserTSL | kActualiserRGB);
  Redessiner();
  // Narrows the window to the right edge of the slots' panel, 7 + 238 = 245 at 96 DPI. The
  // controls of the right part exist already and simply lie beyond that edge.
  DefinirTailleClient(*this, PanelPerso->Left() + PanelPerso->Width(), ClientHeight());
}

// Widens the window to the right edge of the arrow's panel, 510 + 15 = 525 at 96 DPI.
void TKBPickColorDialog::BtnOpenPersoClick() {
  BtnOpenPerso->SetEnabled(false);
  DefinirTailleClient(*this, PanelArrow->Left() + PanelArrow->Width(), ClientHeight());
}

void TKBPickColorDialog::SetCouleurInitiale(TColor ACouleur) {
  const TColor couleur = ColorToRGB(ACouleur);
  ColorerApercu(*LblOldClr, couleur);
  AfficherNouvelleCouleur(couleur);
  FTSL = ConvertirRGBEnTSL(couleur);
  // Both branches end with the same fields. Here each setter may run EdRGBChange on a mix of old
  // and new components, which recomputes FTSL and the preview; in the other branch the values set
  // above stay untouched.
  if (AlveoleDeCouleur(FAlveoles, couleur)) {
    // Each component raises its change, as a user's input would; the last one leaves the colour whole.
    EdR->SetValue(GetRValue(couleur));
    EdG->SetValue(GetGValue(couleur));
    EdB->SetValue(GetBValue(couleur));
    // Refreshes hue, saturation and luminance even if none of the three setters raised a change.
    ActualiserEdits(kActualiserTSL);
  } else {
    EdR->SetValueSansEvenement(GetRValue(couleur));
    EdG->SetValueSansEvenement(GetGValue(couleur));
    EdB->SetValueSansEvenement(GetBValue(couleur));
    ActualiserEdits(kActualiserTSL);
  }
  Redessiner();
}

// The label's background is where the chosen colour is kept. FTSL and the numeric fields are not
// touched here, so the caller has to bring them in step.
void TKBPickColorDialog::AfficherNouvelleCouleur(TColor ACouleur) {
  ColorerApercu(*LblNewClr, ACouleur);
  // Writing the text can raise EdHexColorChange; without the flag the window would take its own
  // text as a new choice and come back into this method.
  FHexEnCours = true;
  EdHexColor->SetText(TexteCouleurHexa(ACouleur));
  FHexEnCours = false;
  AfficherCouleursPerso(ACouleur);
}

// Equality of colour alone decides the bevel, so several slots can be marked: with white as
// AMarquee, each empty slot is.
void TKBPickColorDialog::AfficherCouleursPerso(TColor AMarquee) {
  for (int i = 0; i < kNombreCouleursPerso; ++i) {
    TPanel& slot = *PnlClr[static_cast<size_t>(i)];
    slot.SetColor(FCouleursPerso.Couleur(i));
    slot.SetBevelKind(FCouleursPerso.Couleur(i) == AMarquee ? bkTile : bkNone);
  }
}

// Both parts read FTSL, which must be up to date first. A caller that starts from an exact RGB
// colour writes red, green and blue itself and asks for the other part only: the 0..240 scale has
// at most 241 * 241 * 241 = 13,997,521 triples for 16,777,216 colours, so a round trip cannot keep
// each one.
void TKBPickColorDialog::ActualiserEdits(int ACe) {
  if (ACe & kActualiserTSL) {
    EdH->SetValueSansEvenement(FTSL.Teinte);
    EdS->SetValueSansEvenement(FTSL.Saturation);
    EdL->SetValueSansEvenement(FTSL.Luminance);
  }
  if (ACe & kActualiserRGB) {
    const TColor couleur = ConvertirTSLEnRGB(FTSL);
    EdR->SetValueSansEvenement(GetRValue(couleur));
    EdG->SetValueSansEvenement(GetGValue(couleur));
    EdB->SetValueSansEvenement(GetBValue(couleur));
  }
}

// The clamp comes before the narrowing to a byte, where a value of 300 would otherwise wrap to 44.
TColor TKBPickColorDialog::CouleurEditsRGB() const {
  const auto composante = [](const TKBNumericEdit& AEdit) {
    return static_cast<uint8_t>(std::clamp(static_cast<int>(AEdit.Value()), 0, 255));
  };
  return RGB(composante(*EdR), composante(*EdG), composante(*EdB));
}

void TKBPickColorDialog::Redessiner() {
  ConstruireDegradeL(*FDegradeL, FTSL.Teinte, FTSL.Saturation);

  TCanvas& mire = ImgMireHSL->Canvas();
  // Drawing the whole field again wipes the previous marker.
  mire.Draw(0, 0, *FMireTSL);
  // The inverse of the field's layout: hue 160 and saturation 240 put the marker at column 160 of
  // the top row.
  const int x = FTSL.Teinte;
  const int y = 240 - FTSL.Saturation;
  // The marker is four arms around the point: a is their length, b the gap that leaves the colour
  // under the point visible, c and d the thickness on either side of the axis. With 7, 3, 1 and 2,
  // the left arm runs from x - 10 to x - 3 and from y - 1 to y + 2.
  const int a = AdapterAuDPIEcran(7);
  const int b = AdapterAuDPIEcran(3);
  const int c = AdapterAuDPIEcran(1);
  const int d = AdapterAuDPIEcran(2);
  mire.Pen().SetColor(clBlack);
  mire.Pen().SetWidth(1);
  mire.Brush().SetColor(clWhite);
  mire.Brush().SetStyle(bsSolid);
  // The right and bottom rectangles are given from the centre outwards; the canvas wants them ordered.
  for (TRect r : {Rect(x - a - b, y - c, x - b, y + d), Rect(x + b, y - c, x + a + b, y + d),
                  Rect(x - c, y - a - b, x + d, y - b), Rect(x - c, y + b, x + d, y + a + b)})
    mire.Rectangle(r);

  // The chosen cell is found by exact equality, hence the colour of the RGB fields and not one
  // converted from FTSL.
  DessinerAlveoles(ImgPolygon->Canvas(), FAlveoles, CouleurEditsRGB());
  // These two are painted later by PeindreDegrade and PeindreFleche, from FDegradeL and FTSL as
  // they stand then.
  PanelDegradeL->Invalidate();
  PanelArrow->Invalidate();
}

TColor TKBPickColorDialog::CouleurChoisie() const { return LblNewClr->Color(); }

// Red, green and blue come straight from ACouleur, free of the rounding through FTSL. Nothing is
// redrawn here: the callers follow with Redessiner.
void TKBPickColorDialog::PrendreCouleur(TColor ACouleur) {
  AfficherNouvelleCouleur(ACouleur);
  FTSL = ConvertirRGBEnTSL(ACouleur);
  EdR->SetValueSansEvenement(GetRValue(ACouleur));
  EdG->SetValueSansEvenement(GetGValue(ACouleur));
  EdB->SetValueSansEvenement(GetBValue(ACouleur));
  ActualiserEdits(kActualiserTSL);
}

void TKBPickColorDialog::ChoisirDansAlveoles(int AX, int AY) {
  const TPoint point = PointDansBitmap(*ImgPolygon, AX, AY, kLargeurAlveoles, kHauteurAlveoles);
  // Between or outside the cells the colour stays as it was.
  if (const TPolygoneIndex* alveole = AlveoleSousPoint(FAlveoles, point)) PrendreCouleur(alveole->FColor);
  Redessiner();
}

void TKBPickColorDialog::ChoisirDansMire(int AX, int AY) {
  // Hue and saturation come from the point itself, so that beyond the right or bottom edge reads 240.
  const int largeur = std::max(1, ImgMireHSL->Width());
  const int hauteur = std::max(1, ImgMireHSL->Height());
  // The point is left unclamped for TeinteSaturationSousPoint to limit. On an image 480 pixels
  // wide, AX = 500 gives 250 and so hue 240, where PointDansBitmap would stop at 239.
  TeinteSaturationSousPoint(TPoint{AX * kCoteMireTSL / largeur, AY * kCoteMireTSL / hauteur}, FTSL.Teinte,
                            FTSL.Saturation);
  // The luminance stays: the new colour is the one the six fields show.
  AfficherNouvelleCouleur(ConvertirTSLEnRGB(FTSL));
  ActualiserEdits(kActualiserTSL | kActualiserRGB);
  Redessiner();
}

void TKBPickColorDialog::ChoisirLuminance(int AY) {
  const int s = AdapterAuDPIEcran(11);
  // The arrow's top stays inside its panel: at 96 DPI the limit is 252 - 11 - 1 = 240, just enough
  // to reach luminance 0 on a 240 pixel bar. AY = 60 gives luminance 180.
  const int y = std::clamp(AY, 0, std::max(0, PanelArrow->Height() - s - 1));
  const int barre = std::max(1, PanelDegradeL->Height());
  FTSL.Luminance = static_cast<uint16_t>(std::clamp(240 - 240 * y / barre, 0, 240));
  AfficherNouvelleCouleur(ConvertirTSLEnRGB(FTSL));
  ActualiserEdits(kActualiserTSL | kActualiserRGB);
  // Paints the arrow at once so that it keeps up with a drag; Redessiner only asks for a later
  // paint. FTSL must already hold the new luminance.
  PanelArrow->Repaint();
  Redessiner();
}

// One step a message, whatever the size of the delta. The field's own change event does the rest
// through EdHSLChange.
bool TKBPickColorDialog::MoletteLuminance(int ADelta) {
  if (ADelta == 0) return false;
  EdL->SetValue(EdL->Value() + (ADelta < 0 ? -1 : 1));
  return true;
}

void TKBPickColorDialog::PeindreDegrade() {
  PanelDegradeL->Canvas().StretchDraw(PanelDegradeL->ClientRect(), *FDegradeL);
}

void TKBPickColorDialog::PeindreFleche() {
  const int s = AdapterAuDPIEcran(11);
  const int barre = PanelDegradeL->Height();
  // The inverse of ChoisirLuminance: luminance 180 gives row 60 on a 240 pixel bar. The limit is
  // one pixel tighter, 239 at 96 DPI, so luminance 0 is drawn there and not at 240.
  const int y = std::clamp((240 - FTSL.Luminance) * barre / 240, 0, std::max(0, PanelArrow->Height() - s - 2));
  DessinerTriangle(PanelArrow->Canvas(), 0, y, s, otrGauche, clBlack, clBlack);
}

// Takes the three fields together and rewrites only red, green and blue, so the field being typed
// in is not disturbed.
void TKBPickColorDialog::EdHSLChange() {
  FTSL.Teinte = static_cast<uint16_t>(std::clamp(static_cast<int>(EdH->Value()), 0, 240));
  FTSL.Saturation = static_cast<uint16_t>(std::clamp(static_cast<int>(EdS->Value()), 0, 240));
  FTSL.Luminance = static_cast<uint16_t>(std::clamp(static_cast<int>(EdL->Value()), 0, 240));
  AfficherNouvelleCouleur(ConvertirTSLEnRGB(FTSL));
  ActualiserEdits(kActualiserRGB);
  Redessiner();
}

// The mirror of EdHSLChange: the typed RGB values stay and the other three fields follow.
void TKBPickColorDialog::EdRGBChange() {
  const TColor couleur = CouleurEditsRGB();
  AfficherNouvelleCouleur(couleur);
  FTSL = ConvertirRGBEnTSL(couleur);
  ActualiserEdits(kActualiserTSL);
  Redessiner();
}

void TKBPickColorDialog::EdHexColorKeyPress(char16_t& AKey) {
  // Control characters (erasing, the clipboard's keys) keep their editing.
  if (AKey < u' ') return;
  // A refused character comes back as 0, which makes the field drop the key; the returned answer
  // is not needed.
  FiltrerToucheHexa(AKey);
}

void TKBPickColorDialog::EdHexColorChange() {
  if (FHexEnCours) return;
  TColor couleur = 0;
  // Partial text counts: "ff" reads as $0000FF, which is red. Text that is no number leaves the
  // colour alone.
  if (!LireCouleurHexa(Trim(EdHexColor->Text()), couleur)) return;
  // PrendreCouleur rewrites the field as six digits, so the caret is saved before and put back
  // after.
  const int curseur = EdHexColor->SelStart();
  PrendreCouleur(couleur);
  Redessiner();
  EdHexColor->SetSelStart(curseur);
}

void TKBPickColorDialog::PnlClrClick(int AIndex) {
  const TColor couleur = FCouleursPerso.Couleur(AIndex);
  // White stands for an empty slot, so a click on one picks nothing.
  if (couleur == clWhite) return;
  PrendreCouleur(couleur);
  Redessiner();
}

void TKBPickColorDialog::BtnAddPersoClick() {
  FCouleursPerso.Ajouter(CouleurChoisie());
  // Marks the slot that holds the colour, whether it was just added or was there already.
  AfficherCouleursPerso(CouleurChoisie());
}

}  // namespace orv
