// The break-point dialog: a developer, stopped by a failed assertion, breaks
// into the debugger, goes on, or silences the assertion for the rest of the
// run. It is made of system message boxes whose buttons are renamed, shown
// while the program's own worker threads are frozen, so that the state the
// developer sees does not move. GUI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

// Entry k-1 renames the button whose answer is k (IDOK 1 … IDCONTINUE 11); an
// empty entry keeps the caption.
struct TypeNomsBoutons {
  std::array<String, 11> Nom;
  void Clear();
};

// The threads of the process (from the system's list), the caller left out
// unless AAvecAppelant; empty when the list cannot be read.
std::vector<uint32_t> ListerThreadsProcessus(bool AAvecAppelant);

// Freezes the program's worker threads (those that may be: see
// SuspensionThreads.h), all of them given DelaiSuspensionThreadMs to stop;
// the threads frozen, none while a break-point dialog is already open (they
// are frozen already). ReprendreThreads (platform) lets them go.
std::vector<uint32_t> SuspendreAutresThreads();
inline constexpr int32_t DelaiSuspensionThreadMs = 2000;

// A system message box, application-modal, with the threads frozen while it
// shows; the answer of the button pressed.
int32_t MessageBoxAvecBoutons(StringView ACaption, StringView AText, uint32_t AFlags, const TypeNomsBoutons& ANoms);
int32_t MessageBoxStd(StringView ACaption, StringView AText, uint32_t AFlags);

// The results of the dialog.
inline constexpr int32_t PointDArretContinuer = 0;
inline constexpr int32_t PointDArretArreter = 1;
inline constexpr int32_t PointDArretIgnorerToujours = 2;

// Asks until the developer decides: "Arrêter (INT3)" (only with a debugger
// attached; else a box says so and the question comes back), "Continuer", or
// "Tjs ignorer" once confirmed (the confirmation's No comes back too).
int32_t DialoguePointDArret(StringView ACaption, StringView AText, StringView AConfirmation);

// The number of break-point dialogs open (0 when none).
int32_t NombreDialoguesPointDArret();

}  // namespace orv
