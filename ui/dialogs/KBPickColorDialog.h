// The colour choice window of the debugging tools: the honeycomb of preset
// colours, the hue/saturation field with its luminance bar and arrow, the six
// numeric fields (hue, saturation, luminance, red, green, blue), the sixteen
// custom colour slots and the old/new preview. It opens on its left part
// (honeycomb and custom colours); "Définir les couleurs personnalisées >>"
// shows the rest. Made and freed by TKBColorDialog::Execute. GUI thread only.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "ui/dialogs/KBColorDialog.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TBitmap;
class TImage;
class TLabel;
class TPanel;
class TKBButton;
class TKBEditMask;
class TKBLabel;
class TKBNumericEdit;
class TKBSkinPanel;

class TKBPickColorDialog : public TKBSkinForm {
public:
  explicit TKBPickColorDialog(TComponent* AOwner, int32_t ANumeroSkin = 1);
  ~TKBPickColorDialog() override;

  // The colour (a system colour resolved) becomes the old and the new one.
  void SetCouleurInitiale(TColor ACouleur);
  // Shows ACouleur as the new colour, in the hexadecimal field too, and marks
  // the custom slots of that colour.
  void AfficherNouvelleCouleur(TColor ACouleur);
  // Bit 1: the hue, saturation and luminance fields; bit 2: red, green and
  // blue, from the current hue, luminance and saturation. Never raises
  // their change events.
  void ActualiserEdits(int ACe);
  // The luminance bar, the markers of both pictures, then the bar and arrow repainted.
  void Redessiner();
  // The new colour.
  TColor CouleurChoisie() const;
  // The current hue, luminance and saturation.
  const TypeTSL& TSLCourante() const { return FTSL; }

  // The custom slots: their colours, given before the window shows and read back on OK.
  TCouleursPerso& CouleursPerso() { return FCouleursPerso; }
  // The panels show the slots' colours again; those equal to AMarquee get a tile bevel.
  void AfficherCouleursPerso(TColor AMarquee);

  TImage* ImgPolygon;
  TImage* ImgMireHSL;
  TKBSkinPanel* PanelDegradeL;
  TKBSkinPanel* PanelArrow;
  TPanel* PanelColor;
  TLabel* LblOldClr;
  TLabel* LblNewClr;
  TKBLabel* LblH;
  TKBLabel* LblS;
  TKBLabel* LblL;
  TKBLabel* LblR;
  TKBLabel* LblG;
  TKBLabel* LblB;
  TKBNumericEdit* EdH;
  TKBNumericEdit* EdS;
  TKBNumericEdit* EdL;
  TKBNumericEdit* EdR;
  TKBNumericEdit* EdG;
  TKBNumericEdit* EdB;
  TKBLabel* LblPerso;
  TKBSkinPanel* PanelPerso;
  std::array<TPanel*, kNombreCouleursPerso> PnlClr{};
  TKBButton* BtnOpenPerso;
  TKBButton* BtnAddPerso;
  TKBButton* BtnOK;
  TKBButton* BtnCancel;
  TKBButton* BtnHelp;
  TKBEditMask* EdHexColor;
  TKBLabel* LblHashTag;

  // Shows the right part and disables itself.
  void BtnOpenPersoClick();
  // The new colour into the custom slots (nothing when a slot has it).
  void BtnAddPersoClick();
  void PnlClrClick(int AIndex);

private:
  void Construire();
  void FormCreate();
  // The mouse at (AX, AY) of an image, with the left button down or released.
  void ChoisirDansAlveoles(int AX, int AY);
  void ChoisirDansMire(int AX, int AY);
  void ChoisirLuminance(int AY);
  // Whether the wheel was taken (over the bar or the arrow).
  bool MoletteLuminance(int ADelta);
  void PeindreDegrade();
  void PeindreFleche();
  void EdHSLChange();
  void EdRGBChange();
  void EdHexColorKeyPress(char16_t& AKey);
  void EdHexColorChange();
  // The new colour with its hue, luminance and saturation, every field refreshed silently.
  void PrendreCouleur(TColor ACouleur);
  TColor CouleurEditsRGB() const;

  std::vector<TPolygoneIndex> FAlveoles;
  std::unique_ptr<TBitmap> FMireTSL;
  std::unique_ptr<TBitmap> FDegradeL;
  TypeTSL FTSL{};
  // The hexadecimal field is being written by the window: its change is not the user's.
  bool FHexEnCours = false;
  TCouleursPerso FCouleursPerso;
};

}  // namespace orv
