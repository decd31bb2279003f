#include "mail/OutilsAdresseMail.h"

#include "foundation/text/Chaine.h"
#include "platform/rtl/ExpressionReguliere.h"

namespace orv {

namespace {

const TExpressionReguliere& ExpressionAdresse() {
  // Without the Unicode property option, \s is the ASCII white space only.
  static const TExpressionReguliere expression(u"^([^\\s@\\.?]+\\.)*[^\\s@\\.?]+@([^\\s@\\.?]+\\.)+[^\\s@\\.?]+$");
  return expression;
}

}  // namespace

bool TOutilsAdresseMail::EstCorrectementFormee(StringView AAdresseMail) {
  // The match must cover the whole text: "$" alone would also let a final
  // line feed through, and no address holds one.
  const auto plages = ExpressionAdresse().Correspondances(AAdresseMail);
  return !plages.empty() && plages.front().first == 0 && plages.front().second == AAdresseMail.size();
}

bool TOutilsAdresseMail::SontCorrectementFormees(StringView AAdresseMail) {
  if (AAdresseMail.empty()) return true;
  for (const String& piece : DecouperChaine(AAdresseMail, u";", -1, true))
    if (!EstCorrectementFormee(piece)) return false;
  return true;
}

bool TOutilsAdresseMail::EstUtilisable(StringView AAdresseMail) {
  return !AAdresseMail.empty() && EstCorrectementFormee(AAdresseMail);
}

}  // namespace orv
