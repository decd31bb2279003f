/*
 * Compares texts through an ICU collator opened for one language tag and strength. The constructor
 * opens and sets it; the const methods then only use it. Comparer and the function handed out by
 * FonctionComparer both end in ComparerAvec, so they agree, while CleTri gives the same order as
 * bytes that can be kept. ICU failures become EErreurCollation, carrying the name of a call.
 */
#include "platform/rtl/Collation.h"

#include <unicode/ucol.h>
#include <unicode/uclean.h>
#include <unicode/uloc.h>

namespace orv {

namespace {

String TexteErreur(int32_t ACode, StringView AFonction) {
  return String(AFonction) + u" : " + AsciiVersString(u_errorName(static_cast<UErrorCode>(ACode)));
}

void Verifier(UErrorCode AErreur, StringView AFonction) {
  // U_FAILURE is false for ICU's warnings, such as a fall back to the root rules, so these are
  // accepted.
  if (U_FAILURE(AErreur)) throw EErreurCollation(AErreur, AFonction);
}

// The collator travels as a const void* so that this function matches TFonctionComparer and
// callers need no ICU header.
int32_t ComparerAvec(const void* ACollationneur, const char16_t* AA, int32_t ALongueurA, const char16_t* AB,
                     int32_t ALongueurB) {
  return ucol_strcoll(static_cast<const UCollator*>(ACollationneur), reinterpret_cast<const UChar*>(AA), ALongueurA,
                      reinterpret_cast<const UChar*>(AB), ALongueurB);
}

}  // namespace

EErreurCollation::EErreurCollation(int32_t ACode, StringView AFonction)
    : Exception(TexteErreur(ACode, AFonction)), FCode(ACode), FFonction(AFonction) {}

void InitialiserCollation() {
  UErrorCode err = U_ZERO_ERROR;
  u_init(&err);
  Verifier(err, u"u_init");
}

struct TCollationneur::TEtat {
  struct Fermer {
    void operator()(UCollator* AC) const { ucol_close(AC); }
  };
  // Closes the collator along with the state, also when the constructor throws after opening it.
  std::unique_ptr<UCollator, Fermer> Collationneur;
};

TCollationneur::TCollationneur(StringView ABaliseLangue, TForceCollation AForce)
    : FEtat(std::make_unique<TEtat>()) {
  // Language tags ("fr-FR") become ICU's own identifiers ("fr_FR").
  char id[ULOC_FULLNAME_CAPACITY] = "";
  UErrorCode err = U_ZERO_ERROR;
  if (!ABaliseLangue.empty())
    uloc_forLanguageTag(UTF8Encode(ABaliseLangue).c_str(), id, sizeof id, nullptr, &err);
  Verifier(err, u"ucol_open");
  FEtat->Collationneur.reset(ucol_open(id, &err));
  Verifier(err, u"ucol_open");
  // The values of TForceCollation equal ICU's strength constants, which is why a cast is enough;
  // they must stay equal.
  ucol_setAttribute(FEtat->Collationneur.get(), UCOL_STRENGTH, static_cast<UColAttributeValue>(AForce), &err);
  Verifier(err, u"ucol_setAttribute");
}

// Defined here because unique_ptr needs the complete TEtat to destroy it.
TCollationneur::~TCollationneur() = default;

int32_t TCollationneur::Comparer(const char16_t* AA, int32_t ALongueurA, const char16_t* AB, int32_t ALongueurB) const {
  return ComparerAvec(FEtat->Collationneur.get(), AA, ALongueurA, AB, ALongueurB);
}

TCollationneur::TFonctionComparer TCollationneur::FonctionComparer() { return &ComparerAvec; }

const void* TCollationneur::ArgumentComparer() const { return FEtat->Collationneur.get(); }

std::string TCollationneur::CleTri(const char16_t* ATexte, int32_t ALongueur) const {
  const auto* texte = reinterpret_cast<const UChar*>(ATexte);
  std::string cle(64, '\0');
  int32_t taille = ucol_getSortKey(FEtat->Collationneur.get(), texte, ALongueur, reinterpret_cast<uint8_t*>(cle.data()),
                                   static_cast<int32_t>(cle.size()));
  // ICU returns the size of the whole key, terminator included, even when the buffer is too small;
  // the first attempt is then unusable and the key is built again.
  if (taille > static_cast<int32_t>(cle.size())) {
    cle.assign(static_cast<std::size_t>(taille), '\0');
    taille = ucol_getSortKey(FEtat->Collationneur.get(), texte, ALongueur, reinterpret_cast<uint8_t*>(cle.data()),
                             static_cast<int32_t>(cle.size()));
  }
  // Zero means that ICU failed, and would make the subtraction below wrap round.
  if (taille <= 0) throw EErreurCollation(U_INTERNAL_PROGRAM_ERROR, u"ucol_getSortKey");
  // The key ends with its terminating zero byte, which adds nothing to the order.
  cle.resize(static_cast<std::size_t>(taille) - 1);
  return cle;
}

}  // namespace orv
