// The plain message box of the system, outside the skin: the developer tools
// use it (break points, failed assertions, the source locator's messages),
// where the console's own skinned boxes may be the very thing under study.
// Its buttons may be renamed, each by the identifier of its answer. The box
// is modal for the whole application. GUI thread only. Tests answer the boxes
// without a person (RemplacerBoitesMessagesSysteme).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

// The buttons of a box (the low four bits of the flags).
inline constexpr uint32_t MB_OK = 0x0;
inline constexpr uint32_t MB_OKCANCEL = 0x1;
inline constexpr uint32_t MB_ABORTRETRYIGNORE = 0x2;
inline constexpr uint32_t MB_YESNOCANCEL = 0x3;
inline constexpr uint32_t MB_YESNO = 0x4;
inline constexpr uint32_t MB_RETRYCANCEL = 0x5;
inline constexpr uint32_t MB_CANCELTRYCONTINUE = 0x6;
// Its icon (bits 4 to 7).
inline constexpr uint32_t MB_ICONERROR = 0x10;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_ICONWARNING = 0x30;
inline constexpr uint32_t MB_ICONINFORMATION = 0x40;
// Modal for every window of the application (always so here).
inline constexpr uint32_t MB_TASKMODAL = 0x2000;

// The answers, one per button.
inline constexpr int32_t IDOK = 1;
inline constexpr int32_t IDCANCEL = 2;
inline constexpr int32_t IDABORT = 3;
inline constexpr int32_t IDRETRY = 4;
inline constexpr int32_t IDIGNORE = 5;
inline constexpr int32_t IDYES = 6;
inline constexpr int32_t IDNO = 7;
inline constexpr int32_t IDCLOSE = 8;
inline constexpr int32_t IDHELP = 9;
inline constexpr int32_t IDTRYAGAIN = 10;
inline constexpr int32_t IDCONTINUE = 11;

// Entry k-1 renames the button whose answer is k; an empty entry keeps its caption.
using TypeLibellesBoutons = std::array<String, 11>;

// What a box shows, as a test's answer sees it (Libelles: the caption of each
// button shown, in order).
struct TDemandeBoiteMessageSysteme {
  String Titre;
  String Texte;
  uint32_t Drapeaux = 0;
  std::vector<String> Libelles;
};
using TRepondeurBoiteMessageSysteme = std::function<int32_t(const TDemandeBoiteMessageSysteme&)>;

// Shows the box and returns the answer of the button pressed; closing it
// answers IDCANCEL when it has a Cancel button, else the answer of its only
// or last button.
int32_t MessageBoxSysteme(StringView ATitre, StringView ATexte, uint32_t ADrapeaux,
                          const TypeLibellesBoutons& ALibelles = {});

// Tests: the boxes are answered by ARepondeur instead of a person (nil: by a
// person again).
void RemplacerBoitesMessagesSysteme(TRepondeurBoiteMessageSysteme ARepondeur);

}  // namespace orv
