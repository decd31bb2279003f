/*
 * Searches, cuts, joins, wraps and folds UTF-16 text through free functions that return a new text
 * or edit the one passed by reference. Two pieces of state are shared: the default line ending, an
 * atomic value read again at each call that depends on it, and a table of unaccented Latin
 * characters built on first use. The folding steps feed one another: accent removal serves both
 * the search normalisation and the ASCII file names, and the latter also expand ligatures first.
 * Folding errors and malformed escaped lists raise Exception.
 */
#include "foundation/text/Chaine.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "foundation/text/ChainesStd.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Normalisation.h"
#include "platform/rtl/Unicode.h"

namespace orv {

// --- Searching and counting ---

int32_t DernierePositionCaractere(char16_t ACaractere, StringView ATexte, int32_t ALimite) {
  // Position i stands for index i - 1, which leaves 0 free for "not found". For u'a' in "banana"
  // with a limit of 5, the scan reads position 5 (n), then 4 (a), and returns 4.
  size_t fin = ATexte.size();
  if (ALimite > 0 && static_cast<size_t>(ALimite) < fin) fin = static_cast<size_t>(ALimite);
  for (size_t i = fin; i > 0; --i)
    if (ATexte[i - 1] == ACaractere) return static_cast<int32_t>(i);
  return 0;
}

int32_t DernierePositionChaine(StringView ASousChaine, StringView ATexte, int32_t ALimite) {
  if (ASousChaine.empty() || ASousChaine.size() > ATexte.size()) return 0;
  // Last position where the substring still fits: for "bc" in "abcabc", 6 - 2 + 1 = 5, which is
  // also the match. The size test above keeps this unsigned subtraction from wrapping.
  size_t debutMax = ATexte.size() - ASousChaine.size() + 1;
  if (ALimite > 0 && static_cast<size_t>(ALimite) < debutMax) debutMax = static_cast<size_t>(ALimite);
  for (size_t p = debutMax; p > 0; --p)
    if (ATexte.substr(p - 1, ASousChaine.size()) == ASousChaine) return static_cast<int32_t>(p);
  return 0;
}

bool CaractereDans(char16_t ACaractere, StringView ATexte) { return ATexte.find(ACaractere) != StringView::npos; }

bool EstChiffre(char16_t ACaractere) { return CaractereDans(ACaractere, u"0123456789"); }

int32_t NombreOccurrences(char16_t ACaractere, StringView ATexte) {
  int32_t n = 0;
  for (char16_t c : ATexte) n += c == ACaractere;
  return n;
}

String PrefixeCommun(StringView ATexteA, StringView ATexteB, bool ASensibleALaCasse) {
  size_t n = 0;
  const size_t max = std::min(ATexteA.size(), ATexteB.size());
  while (n < max) {
    const char16_t a = ATexteA[n], b = ATexteB[n];
    // Case is folded only when the units differ. With case ignored, "Dossier1" and "dossier2"
    // share "Dossier", spelled as in the first text.
    if (a != b && (ASensibleALaCasse || MinusculeCaractere(a) != MinusculeCaractere(b))) break;
    ++n;
  }
  return String(ATexteA.substr(0, n));
}

// --- Cutting, joining and editing ---

void SupprimerCaracteres(String& ATexte, StringView ACaracteres) {
  std::erase_if(ATexte, [&](char16_t AC) { return ACaracteres.find(AC) != StringView::npos; });
}

void GarderChiffres(String& ATexte) {
  std::erase_if(ATexte, [](char16_t AC) { return AC < u'0' || AC > u'9'; });
}

String ExtraireJusquAChaine(String& ATexte, StringView ASeparateur) {
  // An empty separator counts as absent: find would match it at index 0, so the text would never
  // get shorter.
  const size_t p = ASeparateur.empty() ? String::npos : ATexte.find(ASeparateur);
  String tete;
  if (p == String::npos) {
    // Without a separator the whole text is the head, and the swap with the still empty tete
    // leaves ATexte empty. "a" and "a;" therefore give the same result, "a" with nothing left; a
    // caller that must tell them apart has to look before the call.
    tete.swap(ATexte);
  } else {
    tete = ATexte.substr(0, p);
    ATexte.erase(0, p + ASeparateur.size());
  }
  return tete;
}

String ExtraireJusquACaractere(String& ATexte, char16_t ASeparateur) {
  return ExtraireJusquAChaine(ATexte, StringView(&ASeparateur, 1));
}

void AjouterAvecSeparateur(String& ATexte, StringView AAjout, StringView ASeparateur) {
  // The test is on the text built so far, not on the addition: an empty first item leaves no
  // trace, whereas a later empty one still adds a separator.
  if (!ATexte.empty()) ATexte += ASeparateur;
  ATexte += AAjout;
}

void AjouterLigne(String& ATexte, StringView ALigne) { AjouterAvecSeparateur(ATexte, ALigne, u"\r\n"); }

String PremiereLettreMajuscule(StringView ATexte) {
  String r(ATexte);
  // Half of a surrogate pair is not a letter by itself, so a text that starts with one is returned
  // unchanged.
  if (!r.empty() && !EstSubstitut(r[0])) r[0] = static_cast<char16_t>(MajusculeCaractere(r[0]));
  return r;
}

// The result is a view into the caller's characters, so it must not outlive them.
StringView Rogner(StringView AS) {
  while (!AS.empty() && AS.front() <= u' ') AS.remove_prefix(1);
  while (!AS.empty() && AS.back() <= u' ') AS.remove_suffix(1);
  return AS;
}

std::vector<String> DecouperChaine(StringView ATexte, StringView ASeparateur, int32_t ANombreMax, bool ARogner) {
  std::vector<String> parts;
  if (ANombreMax == 0) return parts;
  auto ajouter = [&](StringView AP) { parts.emplace_back(ARogner ? Rogner(AP) : AP); };
  // Searching for an empty separator would match at 0 for ever without shortening the text; it
  // gives a single part instead.
  if (!ASeparateur.empty()) {
    size_t p;
    // One place is kept for the rest of the text. "a,b,c" with a maximum of 2 cuts "a" (0 + 1 <
    // 2), then stops (1 + 1 is not below 2), and "b,c" becomes the last part.
    while ((ANombreMax < 0 || parts.size() + 1 < static_cast<size_t>(ANombreMax)) &&
           (p = ATexte.find(ASeparateur)) != StringView::npos) {
      ajouter(ATexte.substr(0, p));
      ATexte.remove_prefix(p + ASeparateur.size());
    }
  }
  // Runs even when nothing is left, so an empty text gives one empty part and "a," gives "a" and
  // an empty part.
  ajouter(ATexte);
  return parts;
}

String JoindreChainesAvecEchappement(const std::vector<String>& AChaines, char16_t ASeparateur, char16_t AEchappement) {
  String r;
  for (const String& s : AChaines) {
    for (char16_t c : s) {
      if (c == ASeparateur || c == AEchappement) r += AEchappement;
      r += c;
    }
    // The separator closes each item, the last included: "a;b" and "c" with a backslash escape
    // give "a\;b;c;". This tells an empty list (empty text) from a list of one empty string (";"),
    // and DecouperChaineAvecEchappement relies on it to detect a truncated text.
    r += ASeparateur;
  }
  return r;
}

std::vector<String> DecouperChaineAvecEchappement(StringView ATexte, char16_t ASeparateur, char16_t AEchappement) {
  std::vector<String> items;
  String courant;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    if (c == AEchappement) {
      if (i + 1 >= ATexte.size()) throw Exception(String(RS_TableauChainesMalForme));
      // The unit after the escape is taken literally, whatever it is, and the index moves past it
      // so that it is not read again as a separator or an escape.
      courant += ATexte[++i];
    } else if (c == ASeparateur) {
      items.push_back(std::move(courant));
      // A moved-from string has an unspecified content, so it is emptied before the next item is
      // gathered.
      courant.clear();
    } else {
      courant += c;
    }
  }
  // Items are stored only when their separator is met; characters still held here belong to an
  // item that was never closed.
  if (!courant.empty()) throw Exception(String(RS_TableauChainesMalForme));
  return items;
}

String JoindreChainesNonVides(const std::vector<String>& AChaines, StringView ASeparateur) {
  String r;
  for (const String& s : AChaines)
    if (!s.empty()) AjouterAvecSeparateur(r, s, ASeparateur);
  return r;
}

namespace {
// Atomic, so one thread may change the default while others read it. Each conversion reads it once
// and keeps the same ending throughout.
std::atomic<TypeFinDeLigne> GFinDeLigneParDefaut{TypeFinDeLigne::CRLF};
}

TypeFinDeLigne FinDeLigneParDefaut() { return GFinDeLigneParDefaut.load(); }
void DefinirFinDeLigneParDefaut(TypeFinDeLigne AStyle) { GFinDeLigneParDefaut = AStyle; }

StringView TexteFinDeLigne(TypeFinDeLigne AStyle) {
  return AStyle == TypeFinDeLigne::LF ? StringView(u"\n") : StringView(u"\r\n");
}

String AjusterFinsDeLigne(StringView ATexte, TypeFinDeLigne AStyle) {
  const StringView saut = TexteFinDeLigne(AStyle);
  String r;
  r.reserve(ATexte.size());
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    if (c == u'\r') {
      // CR LF is one break, so its LF is skipped here; otherwise it would be counted twice. A lone
      // CR or a lone LF is also one break.
      if (i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
      r += saut;
    } else if (c == u'\n') {
      r += saut;
    } else {
      r += c;
    }
  }
  return r;
}

String AjusterFinsDeLigneParDefaut(StringView ATexte) { return AjusterFinsDeLigne(ATexte, FinDeLigneParDefaut()); }

namespace {

// Wraps a text that holds no line break. A cut never separates the two halves
// of a surrogate pair (the character would be lost).
void CouperSansSaut(StringView AT, StringView ASaut, size_t ALargeur, String& AR) {
  while (AT.size() > ALargeur) {
    size_t coupe = 0;
    // Looks backwards for the last space among the first ALargeur units and cuts just after it, so
    // the space stays at the end of its line. "un deux trois" at width 8 gives "un deux " and
    // "trois".
    for (size_t p = ALargeur; p > 0; --p)
      if (AT[p - 1] == u' ') {
        coupe = p;
        break;
      }
    // No space to break after: the word itself is cut at the width. Reading AT[coupe] is in range
    // because the loop runs only while the text is longer than the width, and the cut stays at 1
    // or more so that each turn advances.
    if (coupe == 0) {
      coupe = ALargeur;
      if (coupe > 1 && EstSubstitutHaut(AT[coupe - 1]) && EstSubstitutBas(AT[coupe])) --coupe;
    }
    AR += AT.substr(0, coupe);
    AR += ASaut;
    AT.remove_prefix(coupe);
  }
  AR += AT;
}

}  // namespace

String CouperLignes(StringView ATexte, StringView ASautDeLigne, int32_t ALargeurMax) {
  // A width below 1 cannot be met by any cut: the text is left as it is.
  if (ALargeurMax < 1) return String(ATexte);
  const size_t largeur = static_cast<size_t>(ALargeurMax);
  String r;
  StringView reste = ATexte;
  // Once the rest fits the width it is copied as it stands, with the breaks it may hold, since no
  // line in it can be too long.
  while (reste.size() > largeur) {
    const size_t p = ASautDeLigne.empty() ? StringView::npos : reste.find(ASautDeLigne);
    if (p == StringView::npos) {
      CouperSansSaut(reste, ASautDeLigne, largeur, r);
      return r;
    }
    // Each existing line is wrapped separately and its break put back, so the width is counted
    // afresh from there. Only ASautDeLigne is recognised as a break; other line endings count as
    // ordinary characters.
    CouperSansSaut(reste.substr(0, p), ASautDeLigne, largeur, r);
    r += ASautDeLigne;
    reste.remove_prefix(p + ASautDeLigne.size());
  }
  r += reste;
  return r;
}

String CouperLignesStyle(StringView ATexte, int32_t ALargeurMax, TypeFinDeLigne AStyle) {
  return CouperLignes(ATexte, TexteFinDeLigne(AStyle), ALargeurMax);
}

String CouperLignesParDefaut(StringView ATexte, int32_t ALargeurMax) {
  return CouperLignesStyle(ATexte, ALargeurMax, FinDeLigneParDefaut());
}

String FormaterLibelle(StringView ATexte) { return Format(RS_Libelle_S, {ATexte}); }

// --- Character folding ---

namespace {

constexpr uint32_t ERROR_INSUFFICIENT_BUFFER = 122;
constexpr uint32_t ERROR_INVALID_FLAGS = 1004;

// The pattern picks its arguments by index (context, code, text), so their order here must match
// RS_ErreurInterne_DSS. Being noreturn, it also lets EnFormeNormale end on it without returning a
// value.
[[noreturn]] void ErreurFoldString(uint32_t ACode) {
  const StringView texte = ACode == ERROR_INVALID_FLAGS ? StringView(u"Indicateurs non valides.")
                                                        : StringView(
                                                              u"La zone de données passée à un appel système est "
                                                              u"insuffisante.");
  throw Exception(Format(RS_ErreurInterne_DSS, {ACode, texte, u"FoldString"}));
}

// A text already in the asked form (most are) is handed back without a copy.
// The room is the most a character grows in that form, in UTF-16 units: three
// times composed, four decomposed (a polytonic Greek letter such as U+1F82
// becomes a letter and three marks).
String EnFormeNormale(String AS, TFormeNormale AForme) {
  switch (Normaliser(AS, AForme, AS.size() * (AForme == TFormeNormale::NFD ? 4 : 3))) {
    case TResultatNormalisation::Normalise: return AS;
    case TResultatNormalisation::TropLong: ErreurFoldString(ERROR_INSUFFICIENT_BUFFER);
    case TResultatNormalisation::Echec: break;
  }
  ErreurFoldString(ERROR_INVALID_FLAGS);
}

StringView Ligature(char16_t AC) {
  switch (AC) {
    case u'\u00C6': return u"AE";
    case u'\u00E6': return u"ae";
    case u'\u0152': return u"OE";
    case u'\u0153': return u"oe";
    case u'\u0132': return u"IJ";
    case u'\u0133': return u"ij";
    case u'\u00DF': return u"ss";
    case u'\uFB00': return u"ff";
    case u'\uFB01': return u"fi";
    case u'\uFB02': return u"fl";
    case u'\uFB03': return u"ffi";
    case u'\uFB04': return u"ffl";
    case u'\uFB05': return u"st";
    case u'\uFB06': return u"st";
    default: return {};
  }
}

}  // namespace

String ConvertirParFoldString(StringView ATexte, uint32_t AFlags) {
  // Exactly one flag is accepted, and combinations are refused. The check comes before the empty
  // text test, so wrong flags raise even when there is nothing to convert.
  if (AFlags != MAP_PRECOMPOSED && AFlags != MAP_COMPOSITE && AFlags != MAP_EXPAND_LIGATURES)
    ErreurFoldString(ERROR_INVALID_FLAGS);
  if (ATexte.empty()) return {};
  if (AFlags == MAP_PRECOMPOSED) return EnFormeNormale(String(ATexte), TFormeNormale::NFC);
  if (AFlags == MAP_COMPOSITE) return EnFormeNormale(String(ATexte), TFormeNormale::NFD);
  String r;
  r.reserve(ATexte.size());
  for (char16_t c : ATexte) {
    const StringView l = Ligature(c);
    if (l.empty())
      r += c;
    else
      r += l;
  }
  return r;
}

namespace {
// Declared early because the table below is filled by the full normalisation, while SansAccents
// reads the table. Filling it through SansAccents would re-enter the initialisation of the static
// table.
String SansAccentsParNormalisation(String AS);

// The text without accents of each character of the Latin blocks (below
// U+0250), made once by the normalisation steps; kSansForme where it is not
// one character of these blocks. A text made only of characters that have
// one comes out as their forms side by side: each decomposes on its own into
// a base letter and marks of U+0300 to U+036F, and base letters without marks
// compose with nothing.
constexpr char16_t kFinLatin = 0x0250;
// Lies outside the Latin blocks, so it cannot be mistaken for a real form.
constexpr char16_t kSansForme = 0xFFFF;

const std::array<char16_t, kFinLatin>& FormesSansAccents() {
  // A function-local static is initialised once, even if several threads arrive together; the
  // others wait for it.
  static const std::array<char16_t, kFinLatin> formes = [] {
    std::array<char16_t, kFinLatin> f{};
    for (char16_t c = 0; c < kFinLatin; ++c) {
      const String forme = SansAccentsParNormalisation(String(1, c));
      f[c] = forme.size() == 1 && forme[0] < kFinLatin ? forme[0] : kSansForme;
    }
    return f;
  }();
  return formes;
}

String SansAccents(String AS) {
  const std::array<char16_t, kFinLatin>& formes = FormesSansAccents();
  // The table is used only if it covers the whole text; a single character without a form sends
  // all of it through normalisation, since it could combine with its neighbours.
  if (std::all_of(AS.begin(), AS.end(), [&](char16_t AC) { return AC < kFinLatin && formes[AC] != kSansForme; })) {
    for (char16_t& c : AS) c = formes[c];
    return AS;
  }
  return SansAccentsParNormalisation(std::move(AS));
}

String SansAccentsParNormalisation(String AS) {
  AS = EnFormeNormale(std::move(AS), TFormeNormale::NFD);
  // The combining marks go, without a branch per unit: marks are frequent in
  // French text, and the loop's speed then depends neither on them nor on
  // where the loop lands in the code.
  char16_t* d = AS.data();
  size_t n = 0;
  for (const char16_t c : AS) {
    d[n] = c;
    // The unsigned subtraction turns two bounds into one test: U+0301 gives 1 and n stays, so the
    // next unit overwrites it; "e" (0x65) wraps to 0xFD65 and is kept. n never passes the reading
    // position, which makes the work in place possible.
    n += static_cast<char16_t>(c - 0x0300) > 0x006F;
  }
  AS.resize(n);
  // Composes again what decomposition split without a removed mark being involved, such as Hangul
  // syllables.
  return EnFormeNormale(std::move(AS), TFormeNormale::NFC);
}

void RemplacerITurcsSurPlace(String& AS) {
  for (char16_t& c : AS) {
    if (c == u'\u0131')
      c = u'i';
    else if (c == u'\u0130')
      c = u'I';
  }
}
}  // namespace

String SupprimerAccents(StringView ATexte) { return SansAccents(String(ATexte)); }

String DevelopperLigatures(StringView ATexte) { return ConvertirParFoldString(ATexte, MAP_EXPAND_LIGATURES); }

String RemplacerITurcs(StringView ATexte) {
  String r(ATexte);
  RemplacerITurcsSurPlace(r);
  return r;
}

String NormaliserPourRecherche(StringView ATexte, TCompareOptions AOptions, bool ATurc) {
  String r(ATexte);
  // Dotless i has no decomposition, so removing accents would leave it as it is; it needs this
  // separate step.
  if (!AOptions.EstVide() && ATurc) RemplacerITurcsSurPlace(r);
  if (AOptions.Contient(coIgnoreNonSpace)) r = SansAccents(std::move(r));
  if (AOptions.Contient(coIgnoreCase)) {
    // Simple (one to one) case mapping of the invariant locale: lengths kept.
    for (size_t i = 0; i < r.size();) {
      if (r[i] < 0x80) {
        if (r[i] >= u'A' && r[i] <= u'Z') r[i] = static_cast<char16_t>(r[i] + 32);
        ++i;
        continue;
      }
      // LireCaractere moves i past the character, so i - debut is its length in units. A lower
      // case of another length is not written, which keeps later positions valid.
      size_t debut = i;
      const char32_t c = LireCaractere(r, i);
      const char32_t m = MinusculeCaractere(c);
      if (m != c && LongueurUtf16(m) == i - debut) EcrireCaractere(r.data(), debut, m);
    }
  }
  return r;
}

// --- File names ---

namespace {
// Accented letters and ligatures keep their base letters, as the platform's
// conversion to ASCII gave them; what has none comes out as "?" and goes.
String NomFichierAscii(StringView ATexte, bool ASansEspace) {
  // Ligatures and accents go before the ASCII conversion, which would otherwise turn them into
  // "?". "Été: œuvre?.pdf" ends as "Ete oeuvre.pdf". A name with no ASCII equivalent at all ends
  // up empty, which callers must expect.
  String r = ConvertirParEncodage(SupprimerAccents(DevelopperLigatures(ATexte)), TEncoding::ASCII());
  if (ASansEspace) std::replace(r.begin(), r.end(), u' ', u'_');
  SupprimerCaracteres(r, u"?*,\"~/\\<>:|");
  return r;
}
}  // namespace

String ConvertirEnNomFichierAscii(StringView ATexte) { return NomFichierAscii(ATexte, false); }
String ConvertirEnNomFichierAsciiSansEspace(StringView ATexte) { return NomFichierAscii(ATexte, true); }

// --- Encodings ---

String ConvertirParEncodage(StringView ATexte, const TEncoding& AEncodage) {
  const TBytes octets = AEncodage.GetBytes(ATexte);
  return AEncodage.GetString(octets);
}

int32_t DetecterEncodage(std::span<const uint8_t> AOctets, const TEncoding*& AEncodage, const TEncoding* ADefaut) {
  // Cleared first, so that a value left by the caller is not taken for a detected encoding. The
  // result is null when there is no mark and ADefaut is null.
  AEncodage = nullptr;
  const int32_t longueur = TEncoding::DetecterBOM(AOctets, AEncodage);
  if (!AEncodage) AEncodage = ADefaut;
  return longueur;
}

void LibererEncodage(const TEncoding*& AEncodage) { AEncodage = nullptr; }

}  // namespace orv
