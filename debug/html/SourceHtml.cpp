/*
 * Functions on plain text for the source editor: a line or a text and a column come in, and
 * strings, columns or character formats come out. The keywords are gathered once from the HTML
 * engine's tables; the suggestions read them as they are, the colouring through a lower-case set
 * made from them. Columns count from 0 and a word is the range from its start up to, but not
 * including, its end. Apart from these two tables, built on first use, nothing is kept between
 * calls.
 */
#include "debug/html/SourceHtml.h"

#include <algorithm>
#include <unordered_set>

#include "platform/rtl/Casse.h"
#include "ui/drawing/BalisesImages.h"
#include "ui/html/VocabulaireHtml.h"

namespace orv {

namespace {

// A TColor holds blue in its high byte and red in its low one, so 0xFF0000 is blue.
constexpr TColor kBleu = 0xFF0000;
constexpr TColor kRouge = 0x0000FF;
constexpr TColor kViolet = 0x800080;

template <class T>
void AjouterTous(std::vector<String>& AMots, const T& ATable) {
  for (const StringView m : ATable)
    if (!m.empty()) AMots.emplace_back(m);
}

// "=" and "-" are not delimiters, so "font-size" is one word.
bool EstDelimiteur(char16_t AC) { return StringView(u"\n\r \"#(),/:;<>[]{}").find(AC) != StringView::npos; }

// One pass from left to right that never searches the text it has put in, so ">" can be replaced
// by ">" and a line feed. AMotif must not be empty: the search would not advance.
String Remplacer(StringView ATexte, StringView AMotif, StringView APar) {
  String r;
  size_t debut = 0;
  for (size_t p = ATexte.find(AMotif); p != StringView::npos; p = ATexte.find(AMotif, debut)) {
    r.append(ATexte.substr(debut, p - debut)).append(APar);
    debut = p + AMotif.size();
  }
  r.append(ATexte.substr(debut));
  return r;
}

}  // namespace

const std::vector<String>& MotsClesSourceHtml() {
  // Built on the first call and then shared; a word found in two tables is kept twice, and the
  // order of the tables is the order of the suggestions.
  static const std::vector<String> mots = [] {
    std::vector<String> m;
    AjouterTous(m, MotsHtmlBlock.Elements);
    AjouterTous(m, MotsHtmlInLine.Elements);
    AjouterTous(m, ProprietesCss);
    AjouterTous(m, AttributsHtml);
    AjouterTous(m, PrefixesDonneesImage);
    AjouterTous(m, ValeursTextDecoration);
    AjouterTous(m, MotsFontStyle.Elements);
    AjouterTous(m, MotsTaillePolice);
    AjouterTous(m, MotsFontWeight.Elements);
    AjouterTous(m, MotsOlAttribute.Elements);
    AjouterTous(m, MotsUlAttribute.Elements);
    AjouterTous(m, MotsInputAttribute.Elements);
    AjouterTous(m, MotsHAlignment.Elements);
    AjouterTous(m, MotsVAlignment.Elements);
    AjouterTous(m, MotsOverflowAttribute.Elements);
    AjouterTous(m, MotsTxtOverflowAttr.Elements);
    AjouterTous(m, MotsWhiteSpace.Elements);
    return m;
  }();
  return mots;
}

bool EstMotCleSourceHtml(StringView ANom) {
  // Every tag of a document is looked up while colouring: the lower-case keywords are made once.
  static const std::unordered_set<String> minuscules = [] {
    std::unordered_set<String> m;
    for (const String& mot : MotsClesSourceHtml()) m.insert(MinusculesInvariant(mot));
    return m;
  }();
  // An ASCII name is lowered here by hand; other names go through the same function as the
  // keywords in the set.
  const bool ascii = std::all_of(ANom.begin(), ANom.end(), [](char16_t ACar) { return ACar < 0x80; });
  if (!ascii) return minuscules.count(MinusculesInvariant(ANom)) > 0;
  String nom(ANom);
  for (char16_t& c : nom)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return minuscules.count(nom) > 0;
}

// Works in two passes: line breaks are put round the tags and the pieces cleaned, then each piece
// is indented by the depth reached. "<p><b>x</b></p>" gives "<p>", "<b>" at 2, "x" at 4, "</b>" at
// 2 and "</p>" at 0.
std::vector<String> ReformaterSourceHtml(StringView ATexte) {
  // Tabs are removed, not turned into spaces.
  String texte = Remplacer(ATexte, u"\t", u"");
  texte = Remplacer(texte, u">", u">\n");
  texte = Remplacer(texte, u"</", u"\n</");
  // This also matches the "</" already broken just above; the blank lines that result are dropped
  // by the loop below.
  texte = Remplacer(texte, u"<", u"\n<");
  std::vector<String> lignes;
  size_t debut = 0;
  for (;;) {
    const size_t fin = texte.find_first_of(u"\r\n", debut);
    String ligne(Trim(StringView(texte).substr(debut, fin == String::npos ? String::npos : fin - debut)));
    if (!ligne.empty()) {
      // Runs of spaces become one.
      ligne.erase(std::unique(ligne.begin(), ligne.end(),
                              [](char16_t AGauche, char16_t ADroite) { return AGauche == u' ' && ADroite == u' '; }),
                  ligne.end());
      lignes.push_back(std::move(ligne));
    }
    if (fin == String::npos) break;
    debut = fin + 1;
  }
  int profondeur = 0;
  for (String& ligne : lignes) {
    // The length is checked first because the last-but-one character is read below to recognise
    // "/>".
    const bool longue = ligne.size() >= 2;
    if (longue && ligne.compare(0, 2, u"</") == 0) {
      // The depth drops before the indentation, which puts a closing tag under its opening one;
      // surplus closing tags stay at 0.
      profondeur = std::max(0, profondeur - 1);
      ligne.insert(0, static_cast<size_t>(2 * profondeur), u' ');
    } else if (longue && ligne[0] == u'<' && ligne[ligne.size() - 2] != u'/') {
      ligne.insert(0, static_cast<size_t>(2 * profondeur), u' ');
      ++profondeur;
    } else {
      ligne.insert(0, static_cast<size_t>(2 * profondeur), u' ');
    }
  }
  return lignes;
}

String TexteReformateSourceHtml(StringView ATexte) {
  String texte;
  for (const String& ligne : ReformaterSourceHtml(ATexte)) {
    // No line is empty, so an empty text means the first line, and no line feed starts or ends the
    // result.
    if (!texte.empty()) texte += u'\n';
    texte += ligne;
  }
  return texte;
}

// Layers of formats are laid one over the other, so their order matters: whole tags, then for each
// tag its attribute names, its quoted values and its name.
std::vector<TFormatCaracteres> ColorationLigneHtml(StringView ALigne) {
  std::vector<TFormatCaracteres> formats;
  const int n = static_cast<int>(ALigne.size());
  for (size_t lt = ALigne.find(u'<'); lt != StringView::npos; lt = ALigne.find(u'<', lt + 1)) {
    const size_t gt = ALigne.find(u'>', lt);
    if (gt == StringView::npos) break;
    formats.push_back({static_cast<int>(lt), static_cast<int>(gt - lt + 1), kBleu, true, false});
  }
  // A line without one complete tag stays plain, even with a "<" in it.
  if (formats.empty()) return formats;
  // The tag spans: each "<" opens one (closing the one left open just before
  // it), each ">" closes the last.
  struct Balise {
    int Debut;
    int Fin;  // the last character, included
  };
  std::vector<Balise> balises;
  bool ouverte = false;
  for (int i = 0; i < n; ++i) {
    if (ALigne[static_cast<size_t>(i)] == u'<') {
      if (ouverte) balises.back().Fin = i - 1;
      // The end is set to the line's last character in advance, for a tag that is never closed;
      // "<" or ">" shortens it. In "<a <b>" the spans are 0 to 2 and 3 to 5.
      balises.push_back({i, n - 1});
      ouverte = true;
    } else if (ALigne[static_cast<size_t>(i)] == u'>' && ouverte) {
      balises.back().Fin = i;
      ouverte = false;
    }
  }
  for (const Balise& b : balises) {
    const StringView t = ALigne.substr(static_cast<size_t>(b.Debut), static_cast<size_t>(b.Fin - b.Debut + 1));
    // Attribute names, from a space to the next "=".
    for (size_t e = t.find(u' '); e != StringView::npos; e = t.find(u' ', e + 1)) {
      const size_t egal = t.find(u'=', e);
      if (egal == StringView::npos) break;
      // In a tag starting with "<td title=" this covers 7 characters from column 3. A space inside
      // a quoted value starts such a range too, which the values' colour then covers.
      formats.push_back({b.Debut + static_cast<int>(e), static_cast<int>(egal - e + 1), kRouge, true, false});
    }
    // Quoted values.
    for (size_t q = t.find(u'"'); q != StringView::npos; q = t.find(u'"', q + 1)) {
      const size_t fin = t.find(u'"', q + 1);
      // A quote left open colours up to the end of the tag's span.
      const size_t f = fin == StringView::npos ? t.size() - 1 : fin;
      formats.push_back({b.Debut + static_cast<int>(q), static_cast<int>(f - q + 1), kViolet, true, false});
      if (fin == StringView::npos) break;
      // The search resumes after the closing quote, so that it is not taken for an opening one.
      q = fin;
    }
    // The tag's name.
    const size_t espace = t.find(u' ');
    // The search starts after "<", so for "</p>" it stops at once on the slash: the name is empty
    // and closing tags are not checked against the keywords.
    const size_t finNom = t.find_first_of(u" />", 1);
    formats.push_back(
        {b.Debut, static_cast<int>(espace == StringView::npos ? t.size() : espace + 1), kBleu, true, false});
    const StringView nom = t.substr(1, (finNom == StringView::npos ? t.size() : finNom) - 1);
    if (!nom.empty() && !EstMotCleSourceHtml(nom))
      formats.push_back({b.Debut + 1, static_cast<int>(nom.size()), kRouge, true, true});
  }
  return formats;
}

bool MotSousCurseurHtml(StringView ALigne, int AColonne, int& ADebut, int& AFin) {
  // The column may equal the line's length, the caret being after the last character; beyond it,
  // the bounds are left untouched.
  if (AColonne < 0 || AColonne > static_cast<int>(ALigne.size())) return false;
  ADebut = AColonne;
  while (ADebut > 0 && !EstDelimiteur(ALigne[static_cast<size_t>(ADebut - 1)])) --ADebut;
  AFin = AColonne;
  while (AFin < static_cast<int>(ALigne.size()) && !EstDelimiteur(ALigne[static_cast<size_t>(AFin)])) ++AFin;
  return AFin > ADebut;
}

bool DansBaliseOuverteHtml(StringView ALigne, int AColonne) {
  // The nearest bracket left of the caret decides. Only this line is read: a tag opened on a line
  // above does not count.
  for (int i = std::min(AColonne, static_cast<int>(ALigne.size())) - 1; i >= 0; --i) {
    if (ALigne[static_cast<size_t>(i)] == u'<') return true;
    if (ALigne[static_cast<size_t>(i)] == u'>') return false;
  }
  return false;
}

std::vector<String> SuggestionsHtml(StringView AMot) {
  std::vector<String> r;
  // An empty word would be the start of every keyword.
  if (AMot.empty()) return r;
  for (const String& m : MotsClesSourceHtml())
    if (StringView(m).substr(0, AMot.size()) == AMot) r.push_back(m);
  return r;
}

// "<di" with the word [1, 3) and "div" gives "<div></div>", the caret at 4. After "</" or a space
// the keyword goes in alone.
String InsererSuggestionHtml(StringView ALigne, int ADebut, int AFin, StringView AMotCle, int& AColonne) {
  const auto debut = static_cast<size_t>(std::clamp(ADebut, 0, static_cast<int>(ALigne.size())));
  const auto fin = static_cast<size_t>(std::clamp(AFin, static_cast<int>(debut), static_cast<int>(ALigne.size())));
  constexpr StringView kArrets = u" \"/:;>";
  // A word already followed by one of these characters belongs to markup that goes on, so no
  // closing tag is added.
  const bool suivi = fin < ALigne.size() && kArrets.find(ALigne[fin]) != StringView::npos;
  bool nouvelleBalise = false;
  for (size_t i = debut; i-- > 0;) {
    if (ALigne[i] == u'<') {
      nouvelleBalise = true;
      break;
    }
    if (kArrets.find(ALigne[i]) != StringView::npos) break;
  }
  String r(ALigne.substr(0, debut));
  r.append(AMotCle);
  AColonne = static_cast<int>(r.size());
  if (!suivi && nouvelleBalise) r.append(u"></").append(AMotCle).append(u">");
  r.append(ALigne.substr(fin));
  return r;
}

String IndentationLigne(StringView ALigne) {
  const size_t n = ALigne.find_first_not_of(u' ');
  // A line of spaces alone is all indentation.
  return String(ALigne.substr(0, n == StringView::npos ? ALigne.size() : n));
}

int ColonneDebutHtml(StringView ALigne, int AColonne) {
  const int retrait = static_cast<int>(IndentationLigne(ALigne).size());
  // 0 leaves Home to the editor: no indentation, a line of spaces, or the caret already at the
  // first character, so a second Home can go to column 0.
  return retrait > 0 && AColonne != retrait && retrait < static_cast<int>(ALigne.size()) ? retrait : 0;
}

// At column 6 of a line indented by 6, under a line indented by 4, 2 spaces go; under one indented
// by 6 or more, all 6 go.
int EspacesAEffacerHtml(StringView ALigne, int AColonne, StringView ALigneDessus) {
  const int col = std::min(AColonne, static_cast<int>(ALigne.size()));
  int debut = col;
  while (debut > 0 && ALigne[static_cast<size_t>(debut - 1)] == u' ') --debut;
  const int espaces = col - debut;
  if (espaces < 2) return 0;
  // Between words one space of the run is kept.
  if (debut > 0) return espaces - 1;
  const int dessus = static_cast<int>(IndentationLigne(ALigneDessus).size());
  return dessus >= col ? espaces : col - dessus;
}

std::vector<String> ConvertirEnChaineSource(const std::vector<String>& ALignes) {
  std::vector<String> r;
  for (size_t i = 0; i < ALignes.size(); ++i) r.push_back((i == 0 ? u"  '" : u"+ '") + String(Trim(ALignes[i])) + u"'");
  // An empty list has no last line to end with ";".
  if (!r.empty()) r.back() += u";";
  return r;
}

}  // namespace orv
