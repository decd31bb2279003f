// What the structure spy's panels write about the current control: the
// information lines and the anomalies (in red) of the property panel, as an
// HTML table of two entries a row, and the efficiency table of the debug page
// (how many controls of each class below the control are visible). GUI
// thread only.
#pragma once

#include <vector>

#include "platform/rtl/String.h"
#include "platform/vcl/Controls.h"

namespace orv {

struct TLigneInfoEspion {
  String Texte;
  bool Anomalie = false;
};

// The information lines ("%13s : %s") and anomalies of AControle, in the
// panel's order.
std::vector<TLigneInfoEspion> InformationsControle(const TControl& AControle);
// Two entries a row, anomalies in red; the last row of an odd list holds one.
String TableHtmlInformations(const std::vector<TLigneInfoEspion>& ALignes);
// "akLeft,akTop,akRight" for the anchors set, in that order.
String ChaineAncres(TAnchors AAncres);
// Whether the AutoSize of AControle is one the panel shows and sets: labels,
// images, buttons, check boxes and any windowed control.
bool AutoSizeModifiable(const TControl& AControle);
bool LireAutoSize(const TControl& AControle);
void EcrireAutoSize(TControl& AControle, bool AValeur);

// The caption of the controls that show one (empty for the others), and its change.
String TexteControle(const TControl& AControle);
void DefinirTexteControle(TControl& AControle, StringView ATexte);

// The share of visible controls, "." for none; red below 30 %, orange below 50 %.
String CelluleEfficience(int AVisibles, int AInvisibles);
// The table of the controls below AControle by class; empty without any.
String TableEfficience(const TControl& AControle);

}  // namespace orv
