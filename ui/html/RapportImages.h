// The report of what a window draws, for the structure spy: every control of the window repainted
// with the image trace on, then the pictogram characters (code, name, picture), the PNG images
// (name, picture, size) and the text runs it drew, as an HTML table. GUI thread only.
#pragma once

#include "platform/rtl/String.h"
#include "platform/vcl/Controls.h"

namespace orv {

// Repaints the control, then each of its windowed children in order, and theirs.
void RepeindreArbreControles(TControl& AControle);

// The HTML table of what the control's tree draws: one header row per kind traced, one row per
// string; the pictures inline (AAvecImages) or as tags naming them. Empty when nothing was traced.
// The traced texts and names are escaped: a text holding markup shows as text.
void RapportImagesTracees(String& ARapport, TControl& AControle, bool AAvecImages);

}  // namespace orv
