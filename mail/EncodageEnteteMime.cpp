#include "mail/EncodageEnteteMime.h"

#include <algorithm>
#include <array>
#include <limits>

namespace orv {

namespace {

// "=?utf-8?Q?" opens an encoded word, "?=" closes it.
constexpr std::string_view kOuverture = "=?utf-8?Q?";
constexpr std::string_view kFermeture = "?=";
constexpr size_t kLongueurMaxMotEncode = 75;
// Room for the opening, the closing and one character of four bytes.
constexpr size_t kLongueurMinMotEncode = 24;
constexpr size_t kColonnesLigneEntete = 78;
constexpr int64_t kCoutMot = static_cast<int64_t>(kOuverture.size() + kFermeture.size());
constexpr char kHexa[] = "0123456789ABCDEF";

bool EstBlanc(char AC) { return AC == ' ' || AC == '\t'; }

// The bytes written as they are in the "Q" form.
constexpr std::array<bool, 256> kOctetsSurs = [] {
  std::array<bool, 256> surs{};
  for (int c = '0'; c <= '9'; ++c) surs[c] = true;
  for (int c = 'A'; c <= 'Z'; ++c) surs[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) surs[c] = true;
  for (const char c : std::string_view("!*+-/")) surs[static_cast<unsigned char>(c)] = true;
  return surs;
}();

// A run as the encoder works on it: a place in the line's bytes and what the
// choice looks at, without copies of the bytes.
struct MorceauCompact {
  size_t Debut = 0;
  int32_t TailleValeur = 0;
  int32_t TailleValeurEncodee = 0;
  bool Blanc = false;
  bool ContientUnCaractereEtendu = false;
  bool ContientUnGuillemet = false;
  bool ContientUneParenthese = false;
};

// Runs alternate between blanks and other bytes: a gap (bounded by encoded
// runs, never blank) holds blanks only when it is one blank run.
bool EstMorceauBlanc(const MorceauCompact& AMorceau) { return AMorceau.Blanc; }
bool EstMorceauBlanc(const TypeMorceauEnteteMime& AMorceau) { return EstBlanc(AMorceau.Valeur.front()); }

// What the cutting looks at in a byte, as bits.
enum : uint8_t { kBlanc = 1, kEtendu = 2, kGuillemet = 4, kParenthese = 8, kEncodeEnTrois = 16 };
constexpr std::array<uint8_t, 256> kClassesOctets = [] {
  std::array<uint8_t, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    if (!kOctetsSurs[c]) classes[c] |= kEncodeEnTrois;
    if (c >= 128) classes[c] |= kEtendu;
  }
  classes[' '] |= kBlanc;
  classes['\t'] |= kBlanc;
  classes['"'] |= kGuillemet;
  classes['('] |= kParenthese;
  classes[')'] |= kParenthese;
  return classes;
}();

std::vector<MorceauCompact> DecouperCompact(std::string_view AOctets, bool AGuillemetsAparies) {
  std::vector<MorceauCompact> morceaux;
  morceaux.reserve(AOctets.size() / 4 + 1);
  const auto* octets = reinterpret_cast<const unsigned char*>(AOctets.data());
  const size_t n = AOctets.size();
  for (size_t i = 0; i < n;) {
    MorceauCompact& m = morceaux.emplace_back();
    m.Debut = i;
    const uint8_t blanc = kClassesOctets[octets[i]] & kBlanc;
    uint8_t vus = 0;
    int32_t enTrois = 0;
    for (; i < n && (kClassesOctets[octets[i]] & kBlanc) == blanc; ++i) {
      const uint8_t classe = kClassesOctets[octets[i]];
      vus |= classe;
      enTrois += classe >> 4;
    }
    m.TailleValeur = static_cast<int32_t>(i - m.Debut);
    m.TailleValeurEncodee = m.TailleValeur + 2 * enTrois;
    m.Blanc = blanc != 0;
    m.ContientUnCaractereEtendu = vus & kEtendu;
    m.ContientUnGuillemet = AGuillemetsAparies && (vus & kGuillemet);
    m.ContientUneParenthese = AGuillemetsAparies && (vus & kParenthese);
  }
  return morceaux;
}

// Writers of the bytes at a place the caller has made room for; each returns
// the place after what it wrote.
template <class Car>
Car* EcrireEncode(Car* ASortie, std::string_view AOctets) {
  for (const char c : AOctets) {
    const auto octet = static_cast<unsigned char>(c);
    if (kOctetsSurs[octet]) {
      *ASortie++ = static_cast<Car>(octet);
    } else {
      *ASortie++ = static_cast<Car>('=');
      *ASortie++ = static_cast<Car>(kHexa[octet >> 4]);
      *ASortie++ = static_cast<Car>(kHexa[octet & 15]);
    }
  }
  return ASortie;
}

char16_t* EcrireOctets(char16_t* ASortie, std::string_view AOctets) {
  for (const char c : AOctets) *ASortie++ = static_cast<char16_t>(static_cast<unsigned char>(c));
  return ASortie;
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

template <class M>
std::vector<Trou> Trous(const std::vector<M>& AMorceaux, const TypeChoixEncodage& AChoix) {
  std::vector<Trou> trous;
  trous.reserve(AMorceaux.size() / 2);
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
      const M& m = AMorceaux[i];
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

template <class M>
TypeChoixEncodage PremierChoixDe(const std::vector<M>& AMorceaux) {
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

template <class M>
int64_t LongueurDe(const std::vector<M>& AMorceaux, const TypeChoixEncodage& AChoix) {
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

// When the gaps of a choice can be joined independently of one another (no
// gap can bring in quoted runs elsewhere), the length of a choice reached is
// the sum of the deltas of the gaps joined: the shortest joins every gap of
// negative delta, and the first of them met depth first also joins the gaps
// of zero delta that come before the last gap of negative delta.
// With AGarderBlancs, the gaps left that hold blanks only are joined too:
// readers drop the white space between two encoded words (it only separates
// them), so blanks left alone between encoded runs would be lost. The search
// leaves six blanks or more that way.
template <class M>
TypeChoixEncodage JoindreIndependants(const std::vector<M>& AMorceaux, TypeChoixEncodage AChoix,
                                      const std::vector<Trou>& ATrous, bool AGarderBlancs) {
  size_t dernier = 0;
  for (size_t i = ATrous.size(); i-- > 0;)
    if (ATrous[i].Delta < 0) {
      dernier = i + 1;
      break;
    }
  for (size_t i = 0; i < ATrous.size(); ++i) {
    const Trou& trou = ATrous[i];
    if ((i < dernier && trou.Delta <= 0) ||
        (AGarderBlancs && trou.Fin == trou.Debut + 1 && EstMorceauBlanc(AMorceaux[trou.Debut])))
      Encoder(AChoix, trou);
  }
  return AChoix;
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
template <class M>
TypeChoixEncodage MeilleurChoixDe(const std::vector<M>& AMorceaux, bool AGarderBlancs) {
  const TypeChoixEncodage premier = PremierChoixDe(AMorceaux);
  const std::vector<Trou> trous = Trous(AMorceaux, premier);
  if (std::none_of(trous.begin(), trous.end(), [](const Trou& AT) { return AT.AvecGuillemet; }))
    return JoindreIndependants(AMorceaux, premier, trous, AGarderBlancs);

  // The first choice with every quoted or parenthesised run encoded, and its gaps.
  TypeChoixEncodage citations = premier;
  for (size_t i = 0; i < AMorceaux.size(); ++i)
    if (AMorceaux[i].ContientUnGuillemet || AMorceaux[i].ContientUneParenthese) citations[i] = true;
  const std::vector<Trou> petits = Trous(AMorceaux, citations);

  // For each gap of the first choice, the deltas of the smaller gaps it holds
  // once the quote rule has fired: all of them (force, the gap is joined) and
  // only the negative ones (libre, the best of the gap left to later joins).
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
  int64_t longueur = LongueurDe(AMorceaux, premier);
  int64_t sansCitation = longueur;
  int64_t baseCitation = LongueurDe(AMorceaux, citations) + libreHors;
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
      const std::vector<Trou> restants = Trous(AMorceaux, choix);
      return JoindreIndependants(AMorceaux, std::move(choix), restants, AGarderBlancs);
    }
    const int64_t sans = sansCitation + trou.Delta - std::min<int64_t>(0, trou.Delta);
    const int64_t avec = baseCitation + surcout + meilleureCitation;
    if (std::min(sans, avec) != minimum) continue;
    Encoder(choix, trou);
    longueur += trou.Delta;
    sansCitation = sans;
    baseCitation += surcout;
  }
  if (!AGarderBlancs) return choix;
  // Nothing more worth joining: only the blanks between words are.
  const std::vector<Trou> restants = Trous(AMorceaux, choix);
  for (const Trou& trou : restants)
    if (trou.Fin == trou.Debut + 1 && EstMorceauBlanc(AMorceaux[trou.Debut])) Encoder(choix, trou);
  return choix;
}

// Writes the runs in order, each encoded run opening or continuing a word;
// AEcrire writes one run at a place and returns the place after it.
template <class M, class Ecrire>
String EcrireMorceaux(const std::vector<M>& AMorceaux, const TypeChoixEncodage& AChoix, Ecrire&& AEcrire) {
  String texte(static_cast<size_t>(LongueurDe(AMorceaux, AChoix)), u'\0');
  char16_t* sortie = texte.data();
  bool dansMot = false;
  for (size_t i = 0; i < AMorceaux.size(); ++i) {
    if (AChoix[i] && !dansMot) sortie = EcrireOctets(sortie, kOuverture);
    if (!AChoix[i] && dansMot) sortie = EcrireOctets(sortie, kFermeture);
    sortie = AEcrire(sortie, AMorceaux[i], AChoix[i]);
    dansMot = AChoix[i];
  }
  if (dansMot) EcrireOctets(sortie, kFermeture);
  return texte;
}

}  // namespace

TypeMorceauxEnteteMime TEncodageEnteteMime::Decouper(std::string_view AOctets, bool AGuillemetsAparies) {
  TypeMorceauxEnteteMime morceaux;
  for (const MorceauCompact& c : DecouperCompact(AOctets, AGuillemetsAparies)) {
    TypeMorceauEnteteMime& m = morceaux.emplace_back();
    m.Valeur.assign(AOctets.substr(c.Debut, static_cast<size_t>(c.TailleValeur)));
    m.ValeurEncodee.resize(static_cast<size_t>(c.TailleValeurEncodee));
    EcrireEncode(m.ValeurEncodee.data(), m.Valeur);
    m.ContientUnCaractereEtendu = c.ContientUnCaractereEtendu;
    m.ContientUnGuillemet = c.ContientUnGuillemet;
    m.ContientUneParenthese = c.ContientUneParenthese;
    m.TailleValeur = c.TailleValeur;
    m.TailleValeurEncodee = c.TailleValeurEncodee;
  }
  return morceaux;
}

TypeChoixEncodage TEncodageEnteteMime::PremierChoix(const TypeMorceauxEnteteMime& AMorceaux) {
  return PremierChoixDe(AMorceaux);
}

int64_t TEncodageEnteteMime::Longueur(const TypeMorceauxEnteteMime& AMorceaux,
                                      const TypeChoixEncodage& AChoix) {
  return LongueurDe(AMorceaux, AChoix);
}

TypeChoixEncodage TEncodageEnteteMime::MeilleurChoix(const TypeMorceauxEnteteMime& AMorceaux) {
  return MeilleurChoixDe(AMorceaux, false);
}

String TEncodageEnteteMime::Ecrire(const TypeMorceauxEnteteMime& AMorceaux, const TypeChoixEncodage& AChoix) {
  return EcrireMorceaux(AMorceaux, AChoix,
                        [](char16_t* ASortie, const TypeMorceauEnteteMime& AMorceau, bool AEncode) {
                          return EcrireOctets(ASortie, AEncode ? AMorceau.ValeurEncodee : AMorceau.Valeur);
                        });
}

String TEncodageEnteteMime::EncoderEntete(StringView AEntete, bool AGuillemetsAparies) {
  if (std::all_of(AEntete.begin(), AEntete.end(), [](char16_t AC) { return AC < 128; })) return String(AEntete);
  const std::string octets = UTF8Encode(AEntete);
  const std::vector<MorceauCompact> morceaux = DecouperCompact(octets, AGuillemetsAparies);
  const TypeChoixEncodage choix = MeilleurChoixDe(morceaux, true);
  // An encoded word holds at most 75 characters and whole characters: a longer group becomes
  // several words, a blank between them, where the line may be folded. The first word also ends
  // within the 78 columns of the line's start, so that the name is not left alone on its line.
  std::string sortie;
  sortie.reserve(static_cast<size_t>(LongueurDe(morceaux, choix)) + 16);
  bool dansMot = false;
  size_t longueurMot = 0;
  size_t limiteMot = kLongueurMaxMotEncode;
  for (size_t i = 0; i < morceaux.size(); ++i) {
    const std::string_view valeur(octets.data() + morceaux[i].Debut, static_cast<size_t>(morceaux[i].TailleValeur));
    if (!choix[i]) {
      if (dansMot) sortie += kFermeture;
      dansMot = false;
      sortie += valeur;
      continue;
    }
    if (!dansMot) {
      const size_t place = sortie.size() < kColonnesLigneEntete ? kColonnesLigneEntete - sortie.size() : 0;
      limiteMot = std::clamp(place, kLongueurMinMotEncode, kLongueurMaxMotEncode);
      sortie += kOuverture;
      longueurMot = kOuverture.size();
      dansMot = true;
    }
    // A run that fits whole in the word is written at once; only one that may reach the word's end
    // is written character by character.
    const auto encodee = static_cast<size_t>(morceaux[i].TailleValeurEncodee);
    if (longueurMot + encodee + kFermeture.size() <= limiteMot) {
      const size_t place = sortie.size();
      sortie.resize(place + encodee);
      EcrireEncode(sortie.data() + place, valeur);
      longueurMot += encodee;
      continue;
    }
    for (size_t debut = 0; debut < valeur.size();) {
      size_t fin = debut + 1;
      while (fin < valeur.size() && fin - debut < 4 && (static_cast<unsigned char>(valeur[fin]) & 0xC0) == 0x80) ++fin;
      char caractere[3 * 4];
      const size_t taille = static_cast<size_t>(EcrireEncode(caractere, valeur.substr(debut, fin - debut)) - caractere);
      if (longueurMot + taille + kFermeture.size() > limiteMot) {
        sortie += kFermeture;
        sortie += ' ';
        sortie += kOuverture;
        longueurMot = kOuverture.size();
        limiteMot = kLongueurMaxMotEncode;
      }
      sortie.append(caractere, taille);
      longueurMot += taille;
      debut = fin;
    }
  }
  if (dansMot) sortie += kFermeture;
  return String(sortie.begin(), sortie.end());
}

}  // namespace orv
