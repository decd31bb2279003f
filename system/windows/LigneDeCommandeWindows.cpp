/*
 * Converts between one command-line text and its separate arguments.
 * DecouperLigneDeCommandeWindows scans the text once, while CiterArgumentWindows writes one
 * argument so that the scan gives it back, which means that a change to the backslash or quote
 * rules of one must be matched in the other.
 */
#include "system/windows/LigneDeCommandeWindows.h"

namespace orv {

namespace {

bool EstBlanc(char16_t AC) { return AC == u' ' || AC == u'\t'; }

bool DoitEtreCite(StringView AArgument) {
  // Unquoted, an empty argument would vanish between two blanks.
  if (AArgument.empty()) return true;
  for (const char16_t c : AArgument)
    if (EstBlanc(c) || c == u'"' || c == u'\n' || c == u'\v') return true;
  return false;
}

}  // namespace

std::vector<String> DecouperLigneDeCommandeWindows(StringView ALigne) {
  std::vector<String> arguments;
  size_t i = 0;
  const size_t n = ALigne.size();
  for (;;) {
    while (i < n && EstBlanc(ALigne[i])) ++i;
    if (i >= n) break;
    String argument;
    bool cite = false;
    // Blanks end the argument only outside quotes, so an unclosed quote takes the rest of the
    // text.
    while (i < n && (cite || !EstBlanc(ALigne[i]))) {
      const char16_t c = ALigne[i];
      if (c == u'\\') {
        size_t barres = 0;
        while (i < n && ALigne[i] == u'\\') {
          ++barres;
          ++i;
        }
        if (i < n && ALigne[i] == u'"') {
          // Three backslashes and a quote give one backslash and a literal quote; two give one
          // backslash, and the quote then toggles cite.
          argument.append(barres / 2, u'\\');
          if (barres % 2 == 1) {
            argument += u'"';
            ++i;
          }
          // An even count leaves the quote to act below.
        } else {
          argument.append(barres, u'\\');
        }
      } else if (c == u'"') {
        ++i;
        // "a""b" gives a"b: the doubled quote leaves the quoted part open.
        if (cite && i < n && ALigne[i] == u'"') {
          argument += u'"';
          ++i;
        } else {
          cite = !cite;
        }
      } else {
        argument += c;
        ++i;
      }
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

String CiterArgumentWindows(StringView AArgument) {
  if (!DoitEtreCite(AArgument)) return String(AArgument);
  String r = u"\"";
  size_t barres = 0;
  for (const char16_t c : AArgument) {
    if (c == u'\\') {
      ++barres;
      continue;
    }
    // Backslashes before a double quote are doubled and the quote escaped.
    r.append(c == u'"' ? barres * 2 + 1 : barres, u'\\');
    barres = 0;
    r += c;
  }
  // Those before the closing quote are doubled so that it still closes.
  r.append(barres * 2, u'\\');
  r += u'"';
  return r;
}

}  // namespace orv
