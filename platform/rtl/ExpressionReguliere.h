// Regular expressions (Perl syntax) over UTF-16 texts, for the text layer's
// searches and replacements (the tags removed from a markup fragment). An
// expression is compiled once and may then be used from several threads.
// Texts that are not valid UTF-16 (a lone surrogate) are searched as they
// are: no match spans the bad code unit.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"

namespace orv {

// A pattern that does not compile. The message gives the position of the
// fault in the pattern and the library's reason.
ORV_EXCEPTION(EExpressionReguliere, Exception);
inline constexpr StringView RS_ExpressionReguliereIncorrecte_DS =
    u"Expression régulière incorrecte (position %d) : %s";

class TExpressionReguliere {
public:
  // Raises EExpressionReguliere for a malformed pattern.
  explicit TExpressionReguliere(StringView AMotif);
  ~TExpressionReguliere();
  TExpressionReguliere(const TExpressionReguliere&) = delete;
  TExpressionReguliere& operator=(const TExpressionReguliere&) = delete;

  // Every non-empty match of the text as [start, end) positions, left to
  // right, each search starting where the previous match ended.
  std::vector<std::pair<size_t, size_t>> Correspondances(StringView ATexte) const;

private:
  struct TCode;
  std::unique_ptr<TCode> FCode;
};

}  // namespace orv
