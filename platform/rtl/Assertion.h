// The run time's assertions: Assert(condition, message) checks what the code
// takes for granted and, when it does not hold, hands the message, the source
// file, the line and the place's code to the process-wide assertion handler.
// The standard handler raises EAssertionFailed; the developer tools put their
// own in its place while the console runs (and the previous one back at the
// end). Any thread may fail an assertion; the handler runs on that thread.
#pragma once

#include <cstdint>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"

namespace orv {

ORV_EXCEPTION(EAssertionFailed, Exception);

// The message of the standard failure: the message (or SAssertionFailed when
// it is empty), the file and the line.
inline constexpr StringView SAssertError = u"%s (%s, ligne %d)";
inline constexpr StringView SAssertionFailed = u"Echec de l'assertion";

// A handler receives the message as written (empty when none), the source
// file's path, the line and the place's code: a value proper to the file and
// line, the same on every run of the same program, which stands for the
// assertion's address in sets of assertions.
using TAssertErrorProc = void (*)(StringView AMessage, StringView AFileName, int32_t ALineNumber, uintptr_t AErrorAddr);

// The handler in place; never nil (the standard one until replaced).
TAssertErrorProc AssertErrorProc() noexcept;
// Puts AProc in place (nil puts the standard one back) and returns the one it
// replaces.
TAssertErrorProc DefinirAssertErrorProc(TAssertErrorProc AProc) noexcept;
// The standard handler: raises EAssertionFailed.
void AssertErrorHandlerStandard(StringView AMessage, StringView AFileName, int32_t ALineNumber, uintptr_t AErrorAddr);

// The place's code of a file and line (FNV-1a of the path's bytes and the line).
uintptr_t CodeAssertion(std::string_view AFichier, uint32_t ALigne) noexcept;

// A place of the sources: TPlaceSource::Courante() as a default argument gives
// the caller's file and line (the compilers' builtins, which every compiler of
// the project has, where std::source_location is not everywhere yet).
struct TPlaceSource {
  const char* Fichier;
  uint32_t Ligne;
  static constexpr TPlaceSource Courante(const char* AFichier = __builtin_FILE(),
                                         uint32_t ALigne = __builtin_LINE()) noexcept {
    return {AFichier, ALigne};
  }
};

// Calls the handler in place when ACondition is false; what the handler does
// (raise, show a dialog, nothing) decides what follows.
void EchecAssertion(StringView AMessage, const TPlaceSource& APlace);
inline void Assert(bool ACondition, StringView AMessage = {}, TPlaceSource APlace = TPlaceSource::Courante()) {
  if (!ACondition) EchecAssertion(AMessage, APlace);
}

}  // namespace orv
