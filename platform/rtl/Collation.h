// Collators: the comparison of texts by the rules of a language (accents
// after letters, case after accents, the language's own letters and
// contractions) that the console's sorts and searches use when comparisons go
// through ICU. A collator is built for a language tag and a strength; the
// text layer chooses them and keeps the hook that sends comparisons here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"

namespace orv {

// The collation library refused a call: Code is its error code, Fonction the
// call ("ucol_open"...). The message is not an interface text; the text layer
// reports these with its own.
class EErreurCollation : public Exception {
public:
  EErreurCollation(int32_t ACode, StringView AFonction);
  int32_t Code() const { return FCode; }
  const String& Fonction() const { return FFonction; }

private:
  int32_t FCode;
  String FFonction;
};

// How much of a difference counts: base letters only, then accents, then case.
enum class TForceCollation : int32_t { Primaire = 0, Secondaire = 1, Tertiaire = 2, Identique = 15 };

// Readies the collation data of the process. Raises EErreurCollation ("u_init").
void InitialiserCollation();

class TCollationneur {
public:
  // ABaliseLangue: a language tag ("fr-FR"); empty for the root rules that
  // serve every language. Raises EErreurCollation ("ucol_open" for the
  // language, "ucol_setAttribute" for the strength).
  TCollationneur(StringView ABaliseLangue, TForceCollation AForce);
  ~TCollationneur();
  TCollationneur(const TCollationneur&) = delete;
  TCollationneur& operator=(const TCollationneur&) = delete;

  // -1, 0 or 1. Callable from several threads at once.
  int32_t Comparer(const char16_t* AA, int32_t ALongueurA, const char16_t* AB, int32_t ALongueurB) const;
  // Comparer as a plain function and its argument, for a caller that compares
  // many texts without the calls between: FonctionComparer()(ArgumentComparer(),
  // ...) is Comparer(...). The argument lives as long as the collator.
  using TFonctionComparer = int32_t (*)(const void* AArgument, const char16_t* AA, int32_t ALongueurA,
                                        const char16_t* AB, int32_t ALongueurB);
  static TFonctionComparer FonctionComparer();
  const void* ArgumentComparer() const;
  // The sort key of a text: two texts compare as their keys' bytes do (unsigned, the shorter
  // first on a common start), so that a text compared many times is collated once. Callable
  // from several threads at once.
  std::string CleTri(const char16_t* ATexte, int32_t ALongueur) const;

private:
  struct TEtat;
  std::unique_ptr<TEtat> FEtat;
};

}  // namespace orv
