#include "mail/EncodageEnteteMime.h"

#include <algorithm>
#include <limits>

namespace orv {

namespace {

// "=?utf-8?Q?" opens an encoded word, "?=" closes it.
constexpr std::string_view kOuverture = "=?utf-8?Q?";
constexpr std::string_view kFermeture = "?=";
constexpr int64_t kCoutMot = static_cast<int64_t>(kOuverture.size() + kFermeture.size());

bool EstBlanc(char c) { return c == ' ' || c == '\t'; }

bool EstSur(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '!' ||
         c == '*' || c == '+' || c == '-' || c == '/';
}

// A gap: runs [Debut, Fin) left plain between two encoded runs. Delta is what
// encoding them changes in the length: their encoded minus their plain bytes,
// less the closing and opening of the word they no longer separate.
struct Trou {
  size_t Debut;
  size_t Fin;
  bool AvecGuillemet;
  int64_t Delta;
};

std::vector<Trou> Trous(const TypeMorceauxEnteteMime& AMorceaux, const TypeChoixEncodage& AChoix) {
  std::vector<Trou> trous;
  const auto premier = std::find(AChoix.begin(), AChoix.end(), true);
  if (premier == AChoix.end()) return trous;
  const size_t fin = static_cast<size_t>(AChoix.rend() - std::find(AChoix.rbegin(), AChoix.rend(), true));
  for (size_t i = static_cast<size_t>(premier - AChoix.begin()); i < fin;) {
    if (AChoix[i]) {
      ++i;
      continue;
    }
    Trou trou{i, i, false, -kCoutMot};
    for (; !AChoix[i]; ++i) {
      const TypeMorceauEnteteMime& m = AMorceaux[i];
      trou.AvecGuillemet = trou.AvecGuillemet || m.ContientUnGuillemet;
      trou.Delta += m.TailleValeurEncodee - m.TailleValeur;
    }
    trou.Fin = i;
    trous.push_back(trou);
  }
  return trous;
}

void Encoder(TypeChoixEncodage& AChoix, const Trou& ATrou) {
  std::fill(AChoix.begin() + static_cast<std::ptrdiff_t>(ATrou.Debut),
            AChoix.begin() + static_cast<std::ptrdiff_t>(ATrou.Fin), true);
}

// When the gaps of a choice can be joined independently of one another (no
// gap can bring in quoted runs elsewhere), the length of a choice reached is
// the sum of the deltas of the gaps joined: the shortest joins every gap of
// negative delta, and the first of them met depth first also joins the gaps
// of zero delta that come before the last gap of negative delta.
TypeChoixEncodage JoindreIndependants(const TypeMorceauxEnteteMime& AMorceaux, TypeChoixEncodage AChoix) {
  const std::vector<Trou> trous = Trous(AMorceaux, AChoix);
  size_t dernier = trous.size();
  for (size_t i = trous.size(); i-- > 0;)
    if (trous[i].Delta < 0) {
      dernier = i;
      break;
    }
  if (dernier == trous.size()) return AChoix;
  for (size_t i = 0; i <= dernier; ++i)
    if (trous[i].Delta <= 0) Encoder(AChoix, trous[i]);
  return AChoix;
}

// Readers drop the white space between two encoded words (it only separates
// them): blanks left alone between encoded runs would be lost, so they are
// encoded with their neighbours. The choices of the search leave six blanks
// or more that way.
void GarderBlancsEntreMots(const TypeMorceauxEnteteMime& AMorceaux, TypeChoixEncodage& AChoix) {
  for (const Trou& trou : Trous(AMorceaux, AChoix))
    if (std::all_of(AMorceaux.begin() + static_cast<std::ptrdiff_t>(trou.Debut),
                    AMorceaux.begin() + static_cast<std::ptrdiff_t>(trou.Fin),
                    [](const TypeMorceauEnteteMime& m) { return EstBlanc(m.Valeur.front()); }))
      Encoder(AChoix, trou);
}

}  // namespace

TypeMorceauxEnteteMime TEncodageEnteteMime::Decouper(std::string_view AOctets, bool AGuillemetsAparies) {
  static constexpr char kHexa[] = "0123456789ABCDEF";
  TypeMorceauxEnteteMime morceaux;
  for (size_t i = 0; i < AOctets.size();) {
    const bool blanc = EstBlanc(AOctets[i]);
    size_t j = i;
    while (j < AOctets.size() && EstBlanc(AOctets[j]) == blanc) ++j;
    TypeMorceauEnteteMime& m = morceaux.emplace_back();
    m.Valeur.assign(AOctets.substr(i, j - i));
    m.ValeurEncodee.reserve(m.Valeur.size() * 3);
    for (const char c : m.Valeur) {
      const auto octet = static_cast<unsigned char>(c);
      if (EstSur(octet)) {
        m.ValeurEncodee += c;
      } else {
        m.ValeurEncodee += '=';
        m.ValeurEncodee += kHexa[octet >> 4];
        m.ValeurEncodee += kHexa[octet & 15];
      }
      m.ContientUnCaractereEtendu = m.ContientUnCaractereEtendu || octet >= 128;
      if (AGuillemetsAparies) {
        m.ContientUnGuillemet = m.ContientUnGuillemet || c == '"';
        m.ContientUneParenthese = m.ContientUneParenthese || c == '(' || c == ')';
      }
    }
    m.TailleValeur = static_cast<int32_t>(m.Valeur.size());
    m.TailleValeurEncodee = static_cast<int32_t>(m.ValeurEncodee.size());
    i = j;
  }
  return morceaux;
}

TypeChoixEncodage TEncodageEnteteMime::PremierChoix(const TypeMorceauxEnteteMime& AMorceaux) {
  TypeChoixEncodage choix(AMorceaux.size(), false);
  bool guillemet = false;
  for (size_t i = 0; i < AMorceaux.size(); ++i)
    if (AMorceaux[i].ContientUnCaractereEtendu) {
      choix[i] = true;
      guillemet = guillemet || AMorceaux[i].ContientUnGuillemet;
    }
  if (guillemet)
    for (size_t i = 0; i < AMorceaux.size(); ++i)
      if (AMorceaux[i].ContientUnGuillemet || AMorceaux[i].ContientUneParenthese) choix[i] = true;
  return choix;
}

int64_t TEncodageEnteteMime::Longueur(const TypeMorceauxEnteteMime& AMorceaux, const TypeChoixEncodage& AChoix) {
  int64_t longueur = 0;
  for (size_t i = 0; i < AMorceaux.size(); ++i) {
    if (!AChoix[i]) {
      longueur += AMorceaux[i].TailleValeur;
      continue;
    }
    longueur += AMorceaux[i].TailleValeurEncodee;
    if (i == 0 || !AChoix[i - 1]) longueur += kCoutMot;
  }
  return longueur;
}

// The joining is a search over the choices reached by joining one gap after
// another, the shortest winning and, among equals, the first met when the
// gaps are tried left to right, depth first. Its tree is exponential, but the
// choices reached from a choice S fall in two families whose lengths add up
// gap by gap:
// - without the quote rule firing: S and any gaps of S without a '"' joined,
//   each gap adding its own delta;
// - once a gap holding a '"' is joined: every quoted or parenthesised run is
//   encoded as well, which cuts the gaps into smaller ones (those of the
//   first choice with the quoted runs added) that again add up one by one.
// So the shortest length reachable from any choice of the search is known
// in constant time from running sums, and the search needs to follow one
// path only: at each choice, the first gap (left to right) whose joining
// keeps the overall shortest length within reach. A gap passed over never
// becomes worth joining further down, so the gaps are tried once each.
TypeChoixEncodage TEncodageEnteteMime::MeilleurChoix(const TypeMorceauxEnteteMime& AMorceaux) {
  const TypeChoixEncodage premier = PremierChoix(AMorceaux);
  const std::vector<Trou> trous = Trous(AMorceaux, premier);
  if (std::none_of(trous.begin(), trous.end(), [](const Trou& t) { return t.AvecGuillemet; }))
    return JoindreIndependants(AMorceaux, premier);

  // The first choice with every quoted or parenthesised run encoded, and its gaps.
  TypeChoixEncodage citations = premier;
  for (size_t i = 0; i < AMorceaux.size(); ++i)
    if (AMorceaux[i].ContientUnGuillemet || AMorceaux[i].ContientUneParenthese) citations[i] = true;
  const std::vector<Trou> petits = Trous(AMorceaux, citations);

  // For each gap of the first choice, the deltas of the smaller gaps it holds
  // once the quote rule has fired: all of them (Force, the gap is joined) and
  // only the negative ones (Libre, the best of the gap left to later joins).
  std::vector<int64_t> force(trous.size(), 0), libre(trous.size(), 0);
  int64_t libreHors = 0;  // the smaller gaps outside every gap of the first choice
  size_t t = 0;
  for (const Trou& p : petits) {
    while (t < trous.size() && trous[t].Fin <= p.Debut) ++t;
    if (t < trous.size() && trous[t].Debut <= p.Debut && p.Fin <= trous[t].Fin) {
      force[t] += p.Delta;
      libre[t] += std::min<int64_t>(0, p.Delta);
    } else {
      libreHors += std::min<int64_t>(0, p.Delta);
    }
  }

  // Shortest lengths reachable from the current choice: without the quote
  // rule (sansCitation) and through it (baseCitation plus the cheapest quoted
  // gap to join, meilleureCitation).
  int64_t longueur = Longueur(AMorceaux, premier);
  int64_t sansCitation = longueur;
  int64_t baseCitation = Longueur(AMorceaux, citations) + libreHors;
  int64_t meilleureCitation = std::numeric_limits<int64_t>::max();
  for (size_t i = 0; i < trous.size(); ++i) {
    if (!trous[i].AvecGuillemet) sansCitation += std::min<int64_t>(0, trous[i].Delta);
    baseCitation += libre[i];
    if (trous[i].AvecGuillemet) meilleureCitation = std::min(meilleureCitation, force[i] - libre[i]);
  }
  const int64_t minimum = std::min(sansCitation, baseCitation + meilleureCitation);

  TypeChoixEncodage choix = premier;
  for (size_t i = 0; longueur != minimum && i < trous.size(); ++i) {
    const Trou& trou = trous[i];
    const int64_t surcout = force[i] - libre[i];
    if (trou.AvecGuillemet) {
      if (baseCitation + surcout != minimum) continue;
      // The quote rule fires: what remains are the smaller gaps, independent.
      Encoder(choix, trou);
      for (size_t j = 0; j < AMorceaux.size(); ++j)
        if (citations[j]) choix[j] = true;
      return JoindreIndependants(AMorceaux, std::move(choix));
    }
    const int64_t sans = sansCitation + trou.Delta - std::min<int64_t>(0, trou.Delta);
    const int64_t avec = baseCitation + surcout + meilleureCitation;
    if (std::min(sans, avec) != minimum) continue;
    Encoder(choix, trou);
    longueur += trou.Delta;
    sansCitation = sans;
    baseCitation += surcout;
  }
  return choix;
}

String TEncodageEnteteMime::Ecrire(const TypeMorceauxEnteteMime& AMorceaux, const TypeChoixEncodage& AChoix) {
  String texte;
  texte.reserve(static_cast<size_t>(Longueur(AMorceaux, AChoix)));
  auto ajouter = [&texte](std::string_view AOctets) {
    for (const char c : AOctets) texte += static_cast<char16_t>(static_cast<unsigned char>(c));
  };
  bool dansMot = false;
  for (size_t i = 0; i < AMorceaux.size(); ++i) {
    if (AChoix[i]) {
      if (!dansMot) ajouter(kOuverture);
      ajouter(AMorceaux[i].ValeurEncodee);
    } else {
      if (dansMot) ajouter(kFermeture);
      ajouter(AMorceaux[i].Valeur);
    }
    dansMot = AChoix[i];
  }
  if (dansMot) ajouter(kFermeture);
  return texte;
}

String TEncodageEnteteMime::EncoderEntete(StringView AEntete, bool AGuillemetsAparies) {
  if (std::all_of(AEntete.begin(), AEntete.end(), [](char16_t c) { return c < 128; })) return String(AEntete);
  const TypeMorceauxEnteteMime morceaux = Decouper(UTF8Encode(AEntete), AGuillemetsAparies);
  TypeChoixEncodage choix = MeilleurChoix(morceaux);
  GarderBlancsEntreMots(morceaux, choix);
  return Ecrire(morceaux, choix);
}

}  // namespace orv
