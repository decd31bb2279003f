#include "foundation/text/Chaine.h"

#include <algorithm>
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

int32_t DernierePositionCaractere(char16_t aCaractere, StringView aTexte, int32_t aLimite) {
  size_t fin = aTexte.size();
  if (aLimite > 0 && static_cast<size_t>(aLimite) < fin) fin = static_cast<size_t>(aLimite);
  for (size_t i = fin; i > 0; --i)
    if (aTexte[i - 1] == aCaractere) return static_cast<int32_t>(i);
  return 0;
}

int32_t DernierePositionChaine(StringView aSousChaine, StringView aTexte, int32_t aLimite) {
  if (aSousChaine.empty() || aSousChaine.size() > aTexte.size()) return 0;
  size_t debutMax = aTexte.size() - aSousChaine.size() + 1;
  if (aLimite > 0 && static_cast<size_t>(aLimite) < debutMax) debutMax = static_cast<size_t>(aLimite);
  for (size_t p = debutMax; p > 0; --p)
    if (aTexte.substr(p - 1, aSousChaine.size()) == aSousChaine) return static_cast<int32_t>(p);
  return 0;
}

bool CaractereDans(char16_t aCaractere, StringView aTexte) {
  return aTexte.find(aCaractere) != StringView::npos;
}

bool EstChiffre(char16_t aCaractere) { return CaractereDans(aCaractere, u"0123456789"); }

int32_t NombreOccurrences(char16_t aCaractere, StringView aTexte) {
  int32_t n = 0;
  for (char16_t c : aTexte) n += c == aCaractere;
  return n;
}

String PrefixeCommun(StringView aTexteA, StringView aTexteB, bool aSensibleALaCasse) {
  size_t n = 0;
  const size_t max = std::min(aTexteA.size(), aTexteB.size());
  while (n < max) {
    const char16_t a = aTexteA[n], b = aTexteB[n];
    if (a != b && (aSensibleALaCasse || MinusculeCaractere(a) != MinusculeCaractere(b))) break;
    ++n;
  }
  return String(aTexteA.substr(0, n));
}

// --- Cutting, joining and editing ---

void SupprimerCaracteres(String& aTexte, StringView aCaracteres) {
  std::erase_if(aTexte, [&](char16_t c) { return aCaracteres.find(c) != StringView::npos; });
}

void GarderChiffres(String& aTexte) {
  std::erase_if(aTexte, [](char16_t c) { return c < u'0' || c > u'9'; });
}

String ExtraireJusquAChaine(String& aTexte, StringView aSeparateur) {
  const size_t p = aSeparateur.empty() ? String::npos : aTexte.find(aSeparateur);
  String tete;
  if (p == String::npos) {
    tete.swap(aTexte);
  } else {
    tete = aTexte.substr(0, p);
    aTexte.erase(0, p + aSeparateur.size());
  }
  return tete;
}

String ExtraireJusquACaractere(String& aTexte, char16_t aSeparateur) {
  return ExtraireJusquAChaine(aTexte, StringView(&aSeparateur, 1));
}

void AjouterAvecSeparateur(String& aTexte, StringView aAjout, StringView aSeparateur) {
  if (!aTexte.empty()) aTexte += aSeparateur;
  aTexte += aAjout;
}

void AjouterLigne(String& aTexte, StringView aLigne) { AjouterAvecSeparateur(aTexte, aLigne, u"\r\n"); }

String PremiereLettreMajuscule(StringView aTexte) {
  String r(aTexte);
  if (!r.empty() && !EstSubstitut(r[0])) r[0] = static_cast<char16_t>(MajusculeCaractere(r[0]));
  return r;
}

StringView Rogner(StringView s) {
  while (!s.empty() && s.front() <= u' ') s.remove_prefix(1);
  while (!s.empty() && s.back() <= u' ') s.remove_suffix(1);
  return s;
}

std::vector<String> DecouperChaine(StringView aTexte, StringView aSeparateur, int32_t aNombreMax,
                                   bool aRogner) {
  std::vector<String> parts;
  if (aNombreMax == 0) return parts;
  auto ajouter = [&](StringView p) { parts.emplace_back(aRogner ? Rogner(p) : p); };
  if (!aSeparateur.empty()) {
    size_t p;
    while ((aNombreMax < 0 || parts.size() + 1 < static_cast<size_t>(aNombreMax)) &&
           (p = aTexte.find(aSeparateur)) != StringView::npos) {
      ajouter(aTexte.substr(0, p));
      aTexte.remove_prefix(p + aSeparateur.size());
    }
  }
  ajouter(aTexte);
  return parts;
}

String JoindreChainesAvecEchappement(const std::vector<String>& aChaines, char16_t aSeparateur,
                                     char16_t aEchappement) {
  String r;
  for (const String& s : aChaines) {
    for (char16_t c : s) {
      if (c == aSeparateur || c == aEchappement) r += aEchappement;
      r += c;
    }
    r += aSeparateur;
  }
  return r;
}

std::vector<String> DecouperChaineAvecEchappement(StringView aTexte, char16_t aSeparateur,
                                                  char16_t aEchappement) {
  std::vector<String> items;
  String courant;
  for (size_t i = 0; i < aTexte.size(); ++i) {
    const char16_t c = aTexte[i];
    if (c == aEchappement) {
      if (i + 1 >= aTexte.size()) throw Exception(String(RS_TableauChainesMalForme));
      courant += aTexte[++i];
    } else if (c == aSeparateur) {
      items.push_back(std::move(courant));
      courant.clear();
    } else {
      courant += c;
    }
  }
  if (!courant.empty()) throw Exception(String(RS_TableauChainesMalForme));
  return items;
}

String JoindreChainesNonVides(const std::vector<String>& aChaines, StringView aSeparateur) {
  String r;
  for (const String& s : aChaines)
    if (!s.empty()) AjouterAvecSeparateur(r, s, aSeparateur);
  return r;
}

namespace {
std::atomic<TypeFinDeLigne> GFinDeLigneParDefaut{TypeFinDeLigne::CRLF};
}

TypeFinDeLigne FinDeLigneParDefaut() { return GFinDeLigneParDefaut.load(); }
void DefinirFinDeLigneParDefaut(TypeFinDeLigne aStyle) { GFinDeLigneParDefaut = aStyle; }

StringView TexteFinDeLigne(TypeFinDeLigne aStyle) {
  return aStyle == TypeFinDeLigne::LF ? StringView(u"\n") : StringView(u"\r\n");
}

String AjusterFinsDeLigne(StringView aTexte, TypeFinDeLigne aStyle) {
  const StringView saut = TexteFinDeLigne(aStyle);
  String r;
  r.reserve(aTexte.size());
  for (size_t i = 0; i < aTexte.size(); ++i) {
    const char16_t c = aTexte[i];
    if (c == u'\r') {
      if (i + 1 < aTexte.size() && aTexte[i + 1] == u'\n') ++i;
      r += saut;
    } else if (c == u'\n') {
      r += saut;
    } else {
      r += c;
    }
  }
  return r;
}

String AjusterFinsDeLigneParDefaut(StringView aTexte) {
  return AjusterFinsDeLigne(aTexte, FinDeLigneParDefaut());
}

namespace {

// Wraps a text that holds no line break. A cut never separates the two halves
// of a surrogate pair (the character would be lost).
void CouperSansSaut(StringView t, StringView saut, size_t largeur, String& r) {
  while (t.size() > largeur) {
    size_t coupe = 0;
    for (size_t p = largeur; p > 0; --p)
      if (t[p - 1] == u' ') {
        coupe = p;
        break;
      }
    if (coupe == 0) {
      coupe = largeur;
      if (coupe > 1 && EstSubstitutHaut(t[coupe - 1]) && EstSubstitutBas(t[coupe])) --coupe;
    }
    r += t.substr(0, coupe);
    r += saut;
    t.remove_prefix(coupe);
  }
  r += t;
}

}  // namespace

String CouperLignes(StringView aTexte, StringView aSautDeLigne, int32_t aLargeurMax) {
  // A width below 1 cannot be met by any cut: the text is left as it is.
  if (aLargeurMax < 1) return String(aTexte);
  const size_t largeur = static_cast<size_t>(aLargeurMax);
  String r;
  StringView reste = aTexte;
  while (reste.size() > largeur) {
    const size_t p = aSautDeLigne.empty() ? StringView::npos : reste.find(aSautDeLigne);
    if (p == StringView::npos) {
      CouperSansSaut(reste, aSautDeLigne, largeur, r);
      return r;
    }
    CouperSansSaut(reste.substr(0, p), aSautDeLigne, largeur, r);
    r += aSautDeLigne;
    reste.remove_prefix(p + aSautDeLigne.size());
  }
  r += reste;
  return r;
}

String CouperLignesStyle(StringView aTexte, int32_t aLargeurMax, TypeFinDeLigne aStyle) {
  return CouperLignes(aTexte, TexteFinDeLigne(aStyle), aLargeurMax);
}

String CouperLignesParDefaut(StringView aTexte, int32_t aLargeurMax) {
  return CouperLignesStyle(aTexte, aLargeurMax, FinDeLigneParDefaut());
}

String FormaterLibelle(StringView aTexte) { return Format(RS_Libelle_S, {aTexte}); }

// --- Character folding ---

namespace {

constexpr uint32_t ERROR_INSUFFICIENT_BUFFER = 122;
constexpr uint32_t ERROR_INVALID_FLAGS = 1004;

[[noreturn]] void ErreurFoldString(uint32_t aCode) {
  const StringView texte = aCode == ERROR_INVALID_FLAGS
                               ? StringView(u"Indicateurs non valides.")
                               : StringView(u"La zone de données passée à un appel système est "
                                            u"insuffisante.");
  throw Exception(Format(RS_ErreurInterne_DSS, {aCode, texte, u"FoldString"}));
}

// A text already in the asked form (most are) is handed back without a copy.
String EnFormeNormale(String s, TFormeNormale aForme) {
  switch (Normaliser(s, aForme, s.size() * 3)) {
    case TResultatNormalisation::Normalise: return s;
    case TResultatNormalisation::TropLong: ErreurFoldString(ERROR_INSUFFICIENT_BUFFER);
    case TResultatNormalisation::Echec: break;
  }
  ErreurFoldString(ERROR_INVALID_FLAGS);
}

StringView Ligature(char16_t c) {
  switch (c) {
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

String ConvertirParFoldString(StringView aTexte, uint32_t aFlags) {
  if (aFlags != MAP_PRECOMPOSED && aFlags != MAP_COMPOSITE && aFlags != MAP_EXPAND_LIGATURES)
    ErreurFoldString(ERROR_INVALID_FLAGS);
  if (aTexte.empty()) return {};
  if (aFlags == MAP_PRECOMPOSED) return EnFormeNormale(String(aTexte), TFormeNormale::NFC);
  if (aFlags == MAP_COMPOSITE) return EnFormeNormale(String(aTexte), TFormeNormale::NFD);
  String r;
  r.reserve(aTexte.size());
  for (char16_t c : aTexte) {
    const StringView l = Ligature(c);
    if (l.empty())
      r += c;
    else
      r += l;
  }
  return r;
}

namespace {
String SansAccents(String s) {
  s = EnFormeNormale(std::move(s), TFormeNormale::NFD);
  std::erase_if(s, [](char16_t c) { return c >= 0x0300 && c <= 0x036F; });
  return EnFormeNormale(std::move(s), TFormeNormale::NFC);
}

void RemplacerITurcsSurPlace(String& s) {
  for (char16_t& c : s) {
    if (c == u'\u0131')
      c = u'i';
    else if (c == u'\u0130')
      c = u'I';
  }
}
}  // namespace

String SupprimerAccents(StringView aTexte) { return SansAccents(String(aTexte)); }

String DevelopperLigatures(StringView aTexte) {
  return ConvertirParFoldString(aTexte, MAP_EXPAND_LIGATURES);
}

String RemplacerITurcs(StringView aTexte) {
  String r(aTexte);
  RemplacerITurcsSurPlace(r);
  return r;
}

String NormaliserPourRecherche(StringView aTexte, TCompareOptions aOptions, bool aTurc) {
  String r(aTexte);
  if (!aOptions.EstVide() && aTurc) RemplacerITurcsSurPlace(r);
  if (aOptions.Contient(coIgnoreNonSpace)) r = SansAccents(std::move(r));
  if (aOptions.Contient(coIgnoreCase)) {
    // Simple (one to one) case mapping of the invariant locale: lengths kept.
    for (size_t i = 0; i < r.size();) {
      if (r[i] < 0x80) {
        if (r[i] >= u'A' && r[i] <= u'Z') r[i] = static_cast<char16_t>(r[i] + 32);
        ++i;
        continue;
      }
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
String NomFichierAscii(StringView aTexte, bool aSansEspace) {
  String r = ConvertirParEncodage(SupprimerAccents(DevelopperLigatures(aTexte)), TEncoding::ASCII());
  if (aSansEspace) std::replace(r.begin(), r.end(), u' ', u'_');
  SupprimerCaracteres(r, u"?*,\"~/\\<>:|");
  return r;
}
}  // namespace

String ConvertirEnNomFichierAscii(StringView aTexte) { return NomFichierAscii(aTexte, false); }
String ConvertirEnNomFichierAsciiSansEspace(StringView aTexte) { return NomFichierAscii(aTexte, true); }

// --- Encodings ---

String ConvertirParEncodage(StringView aTexte, const TEncoding& aEncodage) {
  const TBytes octets = aEncodage.GetBytes(aTexte);
  return aEncodage.GetString(octets);
}

int32_t DetecterEncodage(std::span<const uint8_t> aOctets, const TEncoding*& aEncodage,
                         const TEncoding* aDefaut) {
  aEncodage = nullptr;
  const int32_t longueur = TEncoding::DetecterBOM(aOctets, aEncodage);
  if (!aEncodage) aEncodage = aDefaut;
  return longueur;
}

void LibererEncodage(const TEncoding*& aEncodage) { aEncodage = nullptr; }

}  // namespace orv
