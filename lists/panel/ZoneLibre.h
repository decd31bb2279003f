// The free text zone of a list panel: a band under the grid where the
// list's owner shows a sentence (a remark on the rows shown, a warning).
// Its text is kept without leading and trailing blanks; each change asks the
// panel for a new layout when the panel is on screen. GUI thread only.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

class TKBCustomSkinListe;

class TInfosZoneLibre {
public:
  explicit TInfosZoneLibre(TKBCustomSkinListe& AListe) : FSkinListe(&AListe) {}
  TInfosZoneLibre(const TInfosZoneLibre&) = delete;
  TInfosZoneLibre& operator=(const TInfosZoneLibre&) = delete;

  const String& Caption() const { return FCaption; }
  // Compared as given, stored trimmed: setting the same padded text again
  // lays the panel out once more.
  void SetCaption(StringView AValeur);
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValeur);

private:
  void Notifier();

  TKBCustomSkinListe* FSkinListe;
  bool FVisible = false;
  String FCaption;
};

}  // namespace orv
