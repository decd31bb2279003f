/*
 * Compiles a pattern once in the constructor and reuses it for each search, hiding the PCRE2 types
 * from the header behind TCode. Offsets are counted in UTF-16 code units, from the fault position
 * of a pattern to the returned ranges.
 */
#include "platform/rtl/ExpressionReguliere.h"

// Must precede the include: it picks the 16-bit API, whose code units have the size of char16_t.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <new>

#include "platform/rtl/Format.h"

namespace orv {

struct TExpressionReguliere::TCode {
  struct Liberer {
    void operator()(pcre2_code* AC) const { pcre2_code_free(AC); }
  };
  std::unique_ptr<pcre2_code, Liberer> Code;
};

TExpressionReguliere::TExpressionReguliere(StringView AMotif) : FCode(std::make_unique<TCode>()) {
  int erreur = 0;
  PCRE2_SIZE position = 0;
  FCode->Code.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(AMotif.data()), AMotif.size(),
                                  PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &erreur, &position, nullptr));
  if (!FCode->Code) {
    PCRE2_UCHAR raison[256];
    const int n = pcre2_get_error_message(erreur, raison, 256);
    const String texte = n > 0 ? String(reinterpret_cast<const char16_t*>(raison), static_cast<size_t>(n))
                               : String(u"?");
    throw EExpressionReguliere(
        Format(RS_ExpressionReguliereIncorrecte_DS, {static_cast<uint64_t>(position), texte}));
  }
}

TExpressionReguliere::~TExpressionReguliere() = default;

std::vector<std::pair<size_t, size_t>> TExpressionReguliere::Correspondances(StringView ATexte) const {
  const pcre2_code* code = FCode->Code.get();
  // Match data belongs to the call, so concurrent searches share only the compiled pattern, which
  // they do not modify.
  std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> donnees(
      pcre2_match_data_create_from_pattern(code, nullptr), pcre2_match_data_free);
  if (!donnees) throw std::bad_alloc();
  std::vector<std::pair<size_t, size_t>> plages;
  const auto* sujet = reinterpret_cast<PCRE2_SPTR>(ATexte.data());
  size_t position = 0;
  // PCRE2_NOTEMPTY keeps the loop advancing, as an empty match would leave position unchanged.
  // With [0-9]+ on "a12b345" the ranges are [1, 3) and [4, 7).
  while (position <= ATexte.size() &&
         pcre2_match(code, sujet, ATexte.size(), position, PCRE2_NOTEMPTY, donnees.get(), nullptr) > 0) {
    const PCRE2_SIZE* v = pcre2_get_ovector_pointer(donnees.get());
    plages.emplace_back(v[0], v[1]);
    position = v[1];
  }
  return plages;
}

}  // namespace orv
