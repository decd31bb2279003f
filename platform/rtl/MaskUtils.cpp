/*
 * Lays a raw value out along an edit mask. AnalyserMasque turns the mask's first field into a list
 * of slots and literals, and FormatMaskText fills the slots from the left, or from the right when
 * the mask holds "!".
 */
#include "platform/rtl/MaskUtils.h"

#include <vector>

#include "platform/rtl/FormatSettings.h"

namespace orv {

namespace {

struct ElementMasque {
  bool Emplacement;
  char16_t Litteral;
};

bool EstEmplacement(char16_t AC) {
  switch (AC) {
    case u'0': case u'9': case u'#': case u'L': case u'l':
    case u'A': case u'a': case u'C': case u'c':
      return true;
    default:
      return false;
  }
}

struct MasqueAnalyse {
  std::vector<ElementMasque> Elements;
  bool Inverse = false;
  bool GarderLitteraux = true;
};

MasqueAnalyse AnalyserMasque(StringView AMasque) {
  MasqueAnalyse a;
  const TFormatSettings& fs = TFormatSettings::Francais();
  size_t i = 0;
  for (; i < AMasque.size(); ++i) {
    const char16_t c = AMasque[i];
    if (c == u';') break;
    if (c == u'\\') {
      // The escaped character skips the tests below, so even ";" or "0" becomes a literal; a
      // backslash ending the mask adds nothing.
      if (++i < AMasque.size()) a.Elements.push_back({false, AMasque[i]});
    } else if (c == u'!') {
      a.Inverse = true;
    } else if (c == u'>' || c == u'<') {
      // case directives print nothing
    } else if (EstEmplacement(c)) {
      a.Elements.push_back({true, 0});
    } else if (c == u':') {
      a.Elements.push_back({false, fs.TimeSeparator});
    } else if (c == u'/') {
      a.Elements.push_back({false, fs.DateSeparator});
    } else {
      a.Elements.push_back({false, c});
    }
  }
  // i stands on the first ";" or at the end of the mask. In "!99;0" it is 3, and the "0" at 4
  // turns literal keeping off; without a second field it stays on.
  if (i + 1 < AMasque.size()) a.GarderLitteraux = AMasque[i + 1] != u'0';
  return a;
}

}  // namespace

String FormatMaskText(StringView AEditMask, StringView AValue) {
  const MasqueAnalyse m = AnalyserMasque(AEditMask);
  if (m.GarderLitteraux) return String(AValue);
  String resultat;
  if (!m.Inverse) {
    size_t v = 0;
    for (const ElementMasque& e : m.Elements) {
      if (!e.Emplacement) resultat += e.Litteral;
      else resultat += v < AValue.size() ? AValue[v++] : u' ';
    }
    // Characters left over follow the last element: "99 99;0" with "12345" gives "12 345".
    resultat += AValue.substr(v);
    return resultat;
  }
  // Built backwards, then turned round.
  size_t reste = AValue.size();
  // Walks mask and value from their ends: "!99 99;0" with "123" collects "32 1 ", turned round
  // into " 1 23".
  for (auto e = m.Elements.rbegin(); e != m.Elements.rend(); ++e) {
    if (!e->Emplacement) resultat += e->Litteral;
    else resultat += reste > 0 ? AValue[--reste] : u' ';
  }
  while (reste > 0) resultat += AValue[--reste];
  return String(resultat.rbegin(), resultat.rend());
}

}  // namespace orv
