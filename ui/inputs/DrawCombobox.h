// A drawn one-line choice among texts for the list's cells: it paints its
// chosen text and arrow, and a click opens under it the drop-down list its
// owner shares between every such box (the list is not owned). Made by
// CreerControleDessine. GUI thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/vcl/Classes.h"
#include "ui/controls/KBDrawControls.h"
#include "ui/inputs/AbstractAutoCloseListBox.h"

namespace orv {

class TDrawCombobox : public TDrawControl {
  ORV_CLASSE(TDrawCombobox, TDrawControl)
public:
  using TDrawControl::TDrawControl;

  using TEvenementChoix = std::function<void(TDrawCombobox& ASender, int AIndice)>;
  // ADansListe: drawing an entry of the open list (on its canvas), else the box's own text.
  using TEvenementDessinElement =
      std::function<void(TDrawCombobox& ASender, bool ADansListe, TCanvas& ACanvas, int AIndice, const TRect& ARect)>;
  // Turns the control's position into the point where the list opens.
  using TEvenementPositionListe = std::function<void(TDrawCombobox& ASender, TPoint& APos)>;

  // The chosen item, empty when the index is out of range.
  String GetItemText() const;
  // Opens the shared list under the control on the chosen item.
  void DropDown();

  // The text is always bold: only the canvas font is set.
  void MeasureText() override;
  void Paint() override;
  int GetHeight() override;
  int GetPreferredWidth() override;
  void InitControl() override;
  // Lets go of the shared list when it is open for this box.
  void DoneControl() override;
  // A press while the list is open closes it and starts nothing.
  void MouseDown(TShiftState AShift, int AX, int AY) override;
  // The hint, and the chosen text when the box cuts it.
  String HintAt(int AX, int AY) override;
  // After a press on it: the list opens; FOnClick is not raised.
  void Click() override;

  int FIndiceChoisi = -1;
  int FNbCaracteres = 15;
  std::unique_ptr<TStringList> FItems;
  TAbstractAutoCloseListBox* FListe = nullptr;
  bool FDeroule = false;
  TEvenementChoix FOnChange;
  TEvenementDessinElement FOnDrawItem;
  TEvenementPositionListe FOnGetDropDownPos;

private:
  bool IndiceValide() const;
  void SurAcceptation();
  void SurFermeture();
};

}  // namespace orv
