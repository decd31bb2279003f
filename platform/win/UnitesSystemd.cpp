/*
 * Turns words and free texts into systemd unit syntax and reads that syntax back. CiterMotUnite
 * and DecouperMotsUnite mirror each other: what the first escapes or doubles, the second undoes,
 * so a change to one needs the same change in the other. LireLignesUnite only separates keys from
 * values and leaves quotes and doubled characters in place, so a command value still has to go
 * through DecouperMotsUnite. The functions share no state.
 */
#include "platform/win/UnitesSystemd.h"

namespace orv {

namespace {

bool UnitesCaractereControle(unsigned char AC) { return AC < 0x20 || AC == 0x7F; }

bool UnitesBlanc(char AC) { return AC == ' ' || AC == '\t'; }

// Carriage returns go too, so a line ending in CR LF leaves none in the value.
std::string_view UnitesSansBlancs(std::string_view AS) {
  while (!AS.empty() && (UnitesBlanc(AS.front()) || AS.front() == '\r')) AS.remove_prefix(1);
  while (!AS.empty() && (UnitesBlanc(AS.back()) || AS.back() == '\r')) AS.remove_suffix(1);
  return AS;
}

}  // namespace

std::optional<std::string> CiterMotUnite(std::string_view AMot) {
  std::string resultat = "\"";
  for (char c : AMot) {
    if (UnitesCaractereControle(static_cast<unsigned char>(c))) return std::nullopt;
    if (c == '\\' || c == '"') resultat += '\\';
    // The character is added once here and once below: 50% becomes "50%%".
    if (c == '%' || c == '$') resultat += c;
    resultat += c;
  }
  resultat += '"';
  return resultat;
}

std::optional<std::string> ValeurLigneUnite(std::string_view ATexte, bool ASpecificateurs) {
  if (!ATexte.empty() && ATexte.back() == '\\') return std::nullopt;
  std::string resultat;
  for (char c : ATexte) {
    if (UnitesCaractereControle(static_cast<unsigned char>(c))) return std::nullopt;
    if (ASpecificateurs && c == '%') resultat += c;
    resultat += c;
  }
  return resultat;
}

std::vector<std::pair<std::string, std::string>> LireLignesUnite(std::string_view AContenu, size_t AMaxLignes) {
  std::vector<std::pair<std::string, std::string>> lignes;
  size_t lues = 0;
  while (!AContenu.empty() && lues < AMaxLignes) {
    const size_t fin = AContenu.find('\n');
    std::string_view ligne = UnitesSansBlancs(AContenu.substr(0, fin));
    AContenu = fin == std::string_view::npos ? std::string_view() : AContenu.substr(fin + 1);
    // Skipped lines count towards the limit as well.
    ++lues;
    if (ligne.empty() || ligne.front() == '#' || ligne.front() == ';' || ligne.front() == '[') continue;
    // Only the first "=" separates: Environment=A=B gives the key Environment and the value A=B.
    const size_t egal = ligne.find('=');
    if (egal == std::string_view::npos) continue;
    lignes.emplace_back(std::string(UnitesSansBlancs(ligne.substr(0, egal))),
                        std::string(UnitesSansBlancs(ligne.substr(egal + 1))));
  }
  return lignes;
}

std::optional<std::vector<std::string>> DecouperMotsUnite(std::string_view AValeur) {
  std::vector<std::string> mots;
  size_t i = 0;
  const size_t n = AValeur.size();
  while (true) {
    while (i < n && UnitesBlanc(AValeur[i])) ++i;
    if (i >= n) break;
    // Quotes open and close inside a word without ending it: a"b c"d is the single word ab cd, and
    // "" gives an empty word.
    std::string mot;
    char guillemet = 0;
    for (; i < n; ++i) {
      const char c = AValeur[i];
      if (guillemet == 0 && UnitesBlanc(c)) break;
      if (guillemet == 0 && (c == '"' || c == '\'')) {
        guillemet = c;
      } else if (guillemet != 0 && c == guillemet) {
        guillemet = 0;
      } else if (c == '\\' && guillemet != '\'') {
        // A backslash with nothing after it is refused, like an unterminated quote.
        if (i + 1 >= n) return std::nullopt;
        mot += AValeur[++i];
      } else if ((c == '%' || c == '$') && i + 1 < n && AValeur[i + 1] == c) {
        mot += c;
        ++i;
      } else {
        mot += c;
      }
    }
    if (guillemet != 0) return std::nullopt;
    mots.push_back(std::move(mot));
  }
  return mots;
}

}  // namespace orv
