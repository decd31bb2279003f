// The platform style of the process: the palette and style sheet of the
// platform widgets (edits, combo boxes, lists, scroll bars, menus, tabs),
// read from a style text (TexteStyle.h) in a file or a resource and made
// active at start-up. Controls that paint themselves ignore it; a control's
// StyleElements choose what its platform widget takes of it. GUI thread only.
#pragma once

#include "platform/rtl/String.h"
#include "platform/vcl/TexteStyle.h"
#include "platform/win/Ressources.h"

namespace orv {

// The name of the style the platform draws with before any other is active.
inline constexpr char16_t kNomStyleSysteme[] = u"Système";

class TStyleManager {
public:
  // Read and keep a style (a style of the same name is replaced); its name.
  // A file that cannot be opened raises the stream's error (EFOpenError), a
  // missing resource EResNotFound, a bad text EStyleNonValide.
  static String ChargerDepuisFichier(const String& AChemin);
  static String ChargerDepuisRessource(HMODULE AModule, StringView ANom, const TTypeRessource& AType);
  // Makes a style kept before (or the system's) the active one: the
  // application's palette and style sheet change at once. Raises
  // EStyleNonValide for a name not loaded.
  static void DefinirActif(StringView ANom);
  static String StyleActif();
  static bool EstStyleSysteme();
  // The system's dialogs and popup menus are the toolkit's own widgets here:
  // there is no hook of the style to remove from them.
  static void RetirerCrochetDialogues() {}
  static void RetirerCrochetMenusSurgissants() {}
};

// Whether the windows are drawn with visual styles: always, here.
bool IsThemeActive();

}  // namespace orv
