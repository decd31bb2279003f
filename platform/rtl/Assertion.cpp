/*
 * Turns a failed check into a call of the handler held in one atomic pointer, shared by the whole
 * process. EchecAssertion loads that pointer and passes it the message, the place and the code
 * from CodeAssertion; with the standard handler this ends in a throw, so control does not return
 * to the check.
 */
#include "platform/rtl/Assertion.h"

#include <atomic>

#include "platform/rtl/Format.h"

namespace orv {

namespace {

std::atomic<TAssertErrorProc> gAssertErrorProc{&AssertErrorHandlerStandard};

}  // namespace

TAssertErrorProc AssertErrorProc() noexcept { return gAssertErrorProc.load(std::memory_order_acquire); }

TAssertErrorProc DefinirAssertErrorProc(TAssertErrorProc AProc) noexcept {
  // Null is swapped for the standard handler before the exchange, so the pointer never becomes
  // null and EchecAssertion can call it unchecked.
  return gAssertErrorProc.exchange(AProc ? AProc : &AssertErrorHandlerStandard, std::memory_order_acq_rel);
}

void AssertErrorHandlerStandard(StringView AMessage, StringView AFileName, int32_t ALineNumber, uintptr_t) {
  const StringView message = AMessage.empty() ? SAssertionFailed : AMessage;
  throw EAssertionFailed(Format(SAssertError, {message, AFileName, ALineNumber}));
}

uintptr_t CodeAssertion(std::string_view AFichier, uint32_t ALigne) noexcept {
  uint64_t h = 14695981039346656037ull;
  const auto melanger = [&h](unsigned char AOctet) {
    h ^= AOctet;
    h *= 1099511628211ull;
  };
  for (const char c : AFichier) melanger(static_cast<unsigned char>(c));
  for (int i = 0; i < 4; ++i) melanger(static_cast<unsigned char>(ALigne >> (8 * i)));
  return static_cast<uintptr_t>(h);
}

void EchecAssertion(StringView AMessage, const TPlaceSource& APlace) {
  const std::string_view fichier = APlace.Fichier;
  AssertErrorProc()(AMessage, UTF8ToString(fichier), static_cast<int32_t>(APlace.Ligne),
                    CodeAssertion(fichier, APlace.Ligne));
}

}  // namespace orv
