// What every fuzz target shares: the start-up declarations (done once, before
// the first input), the check that stops the run on a broken round trip, and
// the conversions of the fuzzer's bytes into the readers' inputs.
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
//     orv::fuzz::Initialiser();
//     ...
//     ORV_FUZZ_VERIFIER(relu == ecrit);
//     return 0;
//   }
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"

namespace orv::fuzz {

// Declares the foundation's classes and the fuzzed service, in Paris time and
// with a registry of its own (an empty temporary folder). Idempotent.
void Initialiser();
// The same, then the given declarations of a folder's classes, once.
void Initialiser(void (*ADeclarerClasses)());

// For a target's LLVMFuzzerInitialize: puts "-malloc_limit_mb=<AMegaoctets>" after the options the
// fuzzer was given (the last one holds), so that a reader whose cost must follow its input's size
// fails the run on any larger allocation, however it is started (scripts/fuzz.sh, a replay).
void LimiterAllocations(int* AArgc, char*** AArgv, int AMegaoctets);

// Reports the broken property and aborts, which the fuzzer records as a crash.
[[noreturn]] void Echec(const char* ACondition, const char* AFichier, int ALigne);

inline std::string_view Texte(const uint8_t* AOctets, size_t ATaille) {
  return {reinterpret_cast<const char*>(AOctets), ATaille};
}
inline TBytes Octets(const uint8_t* AOctets, size_t ATaille) { return TBytes(AOctets, AOctets + ATaille); }
// The bytes as UTF-8 (invalid sequences replaced).
String TexteUtf16(const uint8_t* AOctets, size_t ATaille);

// Writes the bytes to a file of this process's own for the name (parallel jobs share the temporary
// folder): the same file at every call, removed when the process ends. Returns its path.
String EcrireFichierDuProcessus(const std::string& ANom, const uint8_t* AOctets, size_t ATaille);

// An object written by the binary formatter (UTF-8, its class named before it), and read back.
TBytes EcrireObjetBinaire(IInterface* AObjet);
Ref<IInterface> LireObjetBinaire(const TBytes& AOctets);

}  // namespace orv::fuzz

#define ORV_FUZZ_VERIFIER(condition) \
  do {                               \
    if (!(condition)) ::orv::fuzz::Echec(#condition, __FILE__, __LINE__); \
  } while (false)
