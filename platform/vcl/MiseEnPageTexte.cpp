#include "platform/vcl/MiseEnPageTexte.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/vcl/MetriquesPoliceQt.h"

namespace orv {

namespace {

constexpr StringView kPointsSuspension = u"...";

bool EstBlanc(char16_t AC) { return AC == u' ' || AC == u'\t'; }
bool EstFinDeLigne(char16_t AC) { return AC == u'\r' || AC == u'\n'; }

// Widths of parts of one text in one font; the text is never copied.
class Mesureur {
public:
  // APrefixes: storage for the advances of the paragraph's prefixes.
  Mesureur(const TFont& AFont, std::vector<int64_t>& APrefixes)
      : FPolice(AFont), FMetriques(MetriquesPolice(AFont)), FPrefixes(APrefixes) {}

  // The paragraph whose parts are measured next: where its characters are
  // measured one by one, each part's width is read from the advances of its
  // prefixes, taken in one pass.
  void Preparer(StringView AParagraphe) {
    FParagraphe = AParagraphe;
    FAvecPrefixes = !AParagraphe.empty() && AvancesPrefixesPolice(FPolice, AParagraphe, FPrefixes);
  }

  // Kept per font: a cell's text is laid out again at every paint.
  int Largeur(StringView ATexte) const {
    if (ATexte.empty()) return 0;
    if (LuDansParagraphe(ATexte)) {
      const size_t debut = static_cast<size_t>(ATexte.data() - FParagraphe.data());
      return LargeurAvance(FPrefixes[debut + ATexte.size()] - FPrefixes[debut]);
    }
    return LargeurTexte(FPolice, ATexte);
  }
  int HauteurLigne() const { return FMetriques.ascent() + FMetriques.descent(); }

  // How many characters of ATexte, from its start, fit in ALargeur: the
  // longest prefix that does, widths growing with the prefix. Read from the
  // paragraph's prefixes, a width costs nothing and the search halves the
  // whole text. Otherwise each width shapes its prefix: the search starts from
  // the prefix whose characters' own advances fit, the answer or near it,
  // doubles its step away from it, then halves what it has bracketed.
  size_t Tenant(StringView ATexte, int64_t ALargeur) const {
    if (ALargeur < 0 || ATexte.empty()) return 0;
    const size_t n = ATexte.size();
    const auto tient = [&](size_t AN) { return AN == 0 || Largeur(ATexte.substr(0, AN)) <= ALargeur; };
    size_t bas = 0;       // fits
    size_t haut = n + 1;  // does not fit (n + 1: past the text)
    if (!LuDansParagraphe(ATexte)) {
      EstimerLargeursPrefixesPolice(FPolice, ATexte, FEstimees);
      size_t depart = 0;
      while (depart < n && FEstimees[depart + 1] <= ALargeur) ++depart;
      size_t pas = 1;
      if (tient(depart)) {
        bas = depart;
        while (bas + pas <= n && tient(bas + pas)) {
          bas += pas;
          pas *= 2;
        }
        haut = std::min(n + 1, bas + pas);
      } else {
        haut = depart;
        while (haut > pas && !tient(haut - pas)) {
          haut -= pas;
          pas *= 2;
        }
        bas = haut > pas ? haut - pas : 0;
      }
    }
    while (haut - bas > 1) {
      const size_t milieu = bas + (haut - bas) / 2;
      if (tient(milieu))
        bas = milieu;
      else
        haut = milieu;
    }
    return bas;
  }

private:
  // Whether ATexte is a part of the paragraph whose prefixes were read.
  bool LuDansParagraphe(StringView ATexte) const {
    const std::less_equal<const char16_t*> avant;
    return FAvecPrefixes && avant(FParagraphe.data(), ATexte.data()) &&
           avant(ATexte.data() + ATexte.size(), FParagraphe.data() + FParagraphe.size());
  }

  const TFont& FPolice;
  const QFontMetrics& FMetriques;
  std::vector<int64_t>& FPrefixes;
  StringView FParagraphe;
  bool FAvecPrefixes = false;
  mutable std::vector<int> FEstimees;
};

// The text as drawn, in ATexte (its storage reused): access-key marks
// resolved, and with DT_SINGLELINE the line breaks dropped. ASouligne
// receives the index of the underlined character, or -1.
void TexteAffiche(StringView AText, unsigned AFormat, int64_t& ASouligne, String& ATexte) {
  String& texte = ATexte;
  texte.clear();
  texte.reserve(AText.size());
  ASouligne = -1;
  const bool prefixes = !(AFormat & DT_NOPREFIX);
  const bool uneLigne = AFormat & DT_SINGLELINE;
  for (size_t i = 0; i < AText.size(); ++i) {
    const char16_t c = AText[i];
    if (uneLigne && EstFinDeLigne(c)) continue;
    if (prefixes && c == u'&') {
      if (i + 1 >= AText.size()) break;
      const char16_t suivant = AText[i + 1];
      if (suivant == u'&') {
        texte += u'&';
        ++i;
      } else if (!EstFinDeLigne(suivant)) {
        ASouligne = static_cast<int64_t>(texte.size());
      }
      continue;
    }
    texte += c;
  }
}

// Builds the lines of TexteAffiche.
class Metteur {
public:
  Metteur(const Mesureur& AMesureur, StringView ATexte, int64_t ASouligne, int ALargeur, unsigned AFormat)
      : FMesureur(AMesureur), FTexte(ATexte), FSouligne(ASouligne), FLargeur(ALargeur), FFormat(AFormat) {}

  // The lines set so far; AResultat's lines past them are storage for the next ones.
  size_t Nombre() const { return FNombre; }

  void Paragraphe(size_t ADebut, size_t AFin, bool ADernier, TMiseEnPageTexte& AResultat) const {
    if (!(FFormat & DT_WORDBREAK)) {
      Ligne(ADebut, AFin, ADernier, false, AResultat);
      return;
    }
    size_t debut = ADebut;
    do {
      const StringView reste = FTexte.substr(debut, AFin - debut);
      const size_t tient = FMesureur.Tenant(reste, FLargeur);
      if (tient == reste.size()) {
        Ligne(debut, AFin, ADernier, false, AResultat);
        return;
      }
      // The last blank that fits, after the line's first word has begun.
      const size_t premier = std::min(reste.find_first_not_of(u" \t"), reste.size());
      size_t coupure = StringView::npos;
      if (EstBlanc(reste[tient]) && tient > premier) {
        coupure = tient;
      } else {
        for (size_t i = tient; i-- > premier + 1;)
          if (EstBlanc(reste[i])) {
            coupure = i;
            break;
          }
      }
      bool motSeul = false;
      if (coupure == StringView::npos) {
        // The word does not fit: alone on its line, whole.
        coupure = std::min(reste.find_first_of(u" \t", premier), reste.size());
        motSeul = true;
      }
      size_t fin = coupure;
      while (fin > 0 && EstBlanc(reste[fin - 1])) --fin;
      size_t suite = coupure;
      while (suite < reste.size() && EstBlanc(reste[suite])) ++suite;
      Ligne(debut, debut + fin, ADernier && suite == reste.size(), motSeul, AResultat);
      debut += suite;
    } while (debut < AFin);
  }

private:
  void Ligne(size_t ADebut, size_t AFin, bool ADernier, bool AMotSeul, TMiseEnPageTexte& AResultat) const {
    const StringView texte = FTexte.substr(ADebut, AFin - ADebut);
    if (FNombre == AResultat.Lignes.size()) AResultat.Lignes.emplace_back();
    TLigneTexte& ligne = AResultat.Lignes[FNombre++];
    ligne.Texte.clear();
    ligne.Souligne = -1;
    ligne.Largeur = FMesureur.Largeur(texte);
    size_t garde = texte.size();
    StringView ajout;
    const bool ellipse = AMotSeul ? (FFormat & DT_WORD_ELLIPSIS) || ((FFormat & DT_END_ELLIPSIS) && ADernier)
                                  : (FFormat & (DT_WORD_ELLIPSIS | DT_END_ELLIPSIS)) != 0;
    if (ellipse && ligne.Largeur > FLargeur) {
      const int points = FMesureur.Largeur(kPointsSuspension);
      if (points <= FLargeur) {
        garde = FMesureur.Tenant(texte, int64_t{FLargeur} - points);
        ajout = kPointsSuspension;
      } else {
        garde = 0;
        ajout = kPointsSuspension.substr(0, FMesureur.Tenant(kPointsSuspension, FLargeur));
      }
    }
    ligne.Texte.reserve(garde + ajout.size());
    ligne.Texte.append(texte.substr(0, garde));
    ligne.Texte.append(ajout);
    if (!ajout.empty() || garde < texte.size()) ligne.Largeur = FMesureur.Largeur(ligne.Texte);
    if (FSouligne >= static_cast<int64_t>(ADebut) && FSouligne < static_cast<int64_t>(ADebut + garde))
      ligne.Souligne = static_cast<int>(FSouligne - static_cast<int64_t>(ADebut));
    AResultat.Largeur = std::max(AResultat.Largeur, ligne.Largeur);
  }

  const Mesureur& FMesureur;
  StringView FTexte;
  int64_t FSouligne;
  int FLargeur;
  unsigned FFormat;
  mutable size_t FNombre = 0;
};

int Sature(int64_t AValeur) { return static_cast<int>(std::clamp<int64_t>(AValeur, INT32_MIN, INT32_MAX)); }

// Lays the text out into AResultat, whose storage (lines and their texts,
// ATexte for the text as drawn) is reused.
void MettreEnPage(StringView AText, int ALargeur, unsigned AFormat, const TFont& AFont, TMiseEnPageTexte& AResultat,
                  String& ATexte, std::vector<int64_t>& APrefixes) {
  Mesureur mesureur(AFont, APrefixes);
  AResultat.HauteurLigne = mesureur.HauteurLigne();
  AResultat.Largeur = 0;
  int64_t souligne = -1;
  TexteAffiche(AText, AFormat, souligne, ATexte);
  const StringView vue = ATexte;
  const Metteur metteur(mesureur, vue, souligne, ALargeur, AFormat);
  size_t debut = 0;
  while (debut < vue.size()) {
    size_t fin = debut;
    while (fin < vue.size() && !EstFinDeLigne(vue[fin])) ++fin;
    size_t suite = fin;
    if (suite < vue.size()) suite += (vue[suite] == u'\r' && suite + 1 < vue.size() && vue[suite + 1] == u'\n') ? 2 : 1;
    mesureur.Preparer(vue.substr(debut, fin - debut));
    metteur.Paragraphe(debut, fin, suite >= vue.size(), AResultat);
    debut = suite;
  }
  AResultat.Lignes.resize(metteur.Nombre());
}

// The flags the lines depend on.
constexpr unsigned kFormatMiseEnPage = DT_WORDBREAK | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;

// The last text DrawTextW laid out, with what its lines depend on: a text is
// often laid out again at once, measured before it is drawn, drawn nine times
// for a halo, drawn again at the next paint of the same cell.
struct MiseEnPageRetenue {
  uint64_t Police = 0;  // TPoliceDessin::Numero; 0: nothing kept
  int Largeur = 0;
  unsigned Format = 0;
  String Texte;
  TMiseEnPageTexte Mise;
  String Affiche;  // storage of MettreEnPage
  std::vector<int64_t> Prefixes;
  bool Prise = false;  // in use by a DrawTextW below on the stack
};

}  // namespace

int TMiseEnPageTexte::Hauteur() const { return Sature(int64_t{HauteurLigne} * static_cast<int64_t>(Lignes.size())); }

TMiseEnPageTexte MiseEnPageTexte(StringView AText, int ALargeur, unsigned AFormat, const TFont& AFont) {
  TMiseEnPageTexte resultat;
  String texte;
  std::vector<int64_t> prefixes;
  MettreEnPage(AText, ALargeur, AFormat, AFont, resultat, texte, prefixes);
  return resultat;
}

int DrawTextW(TCanvas& ACanvas, StringView AText, TRect& ARect, unsigned AFormat) {
  const int largeur = Sature(int64_t{ARect.Right} - ARect.Left);
  thread_local MiseEnPageRetenue retenue;
  // A canvas that would lay a text out while drawing one gets a layout of its own.
  MiseEnPageRetenue autre;
  MiseEnPageRetenue& m = retenue.Prise ? autre : retenue;
  const uint64_t police = PoliceDessinRetenue(ACanvas.Font()).Numero;
  const unsigned format = AFormat & kFormatMiseEnPage;
  if (m.Police != police || m.Largeur != largeur || m.Format != format || StringView(m.Texte) != AText) {
    m.Police = 0;
    MettreEnPage(AText, largeur, format, ACanvas.Font(), m.Mise, m.Affiche, m.Prefixes);
    m.Texte.assign(AText);
    m.Police = police;
    m.Largeur = largeur;
    m.Format = format;
  }
  struct Prise {
    bool& Drapeau;
    explicit Prise(bool& ADrapeau) : Drapeau(ADrapeau) { Drapeau = true; }
    ~Prise() { Drapeau = false; }
  } prise(m.Prise);
  const TMiseEnPageTexte& mise = m.Mise;
  const int hauteur = mise.Hauteur();
  if (AFormat & DT_CALCRECT) {
    ARect.Right = Sature(int64_t{ARect.Left} + mise.Largeur);
    ARect.Bottom = Sature(int64_t{ARect.Top} + hauteur);
    return hauteur;
  }
  int64_t decalage = 0;  // from the rectangle's top to the first line
  if (AFormat & DT_SINGLELINE) {
    if (AFormat & DT_VCENTER)
      decalage = (int64_t{ARect.Bottom} - ARect.Top - mise.HauteurLigne) / 2;
    else if (AFormat & DT_BOTTOM)
      decalage = int64_t{ARect.Bottom} - ARect.Top - mise.HauteurLigne;
  }
  if (mise.Lignes.empty()) return hauteur;
  // The block turns with the font about the rectangle's top-left corner.
  const double angle = ACanvas.Font().Orientation() * M_PI / 1800.0;
  const double cosinus = std::cos(angle);
  const double sinus = std::sin(angle);
  const auto place = [&](int64_t ADx, int64_t ADy) {
    return TPoint{Sature(std::llround(ARect.Left + ADx * cosinus + ADy * sinus)),
                  Sature(std::llround(ARect.Top - ADx * sinus + ADy * cosinus))};
  };
  ACanvas.SaveDC();
  ACanvas.SetTextAlign(TA_LEFT | TA_TOP | TA_NOUPDATECP);
  if (!(AFormat & DT_NOCLIP)) ACanvas.IntersectClipRect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
  int64_t y = decalage;
  for (const TLigneTexte& ligne : mise.Lignes) {
    int64_t x = 0;
    if (AFormat & DT_CENTER)
      x = (int64_t{largeur} - ligne.Largeur) / 2;
    else if (AFormat & DT_RIGHT)
      x = int64_t{largeur} - ligne.Largeur;
    const TPoint point = place(x, y);
    ACanvas.TextOut(point.X, point.Y, ligne.Texte);
    if (ligne.Souligne >= 0) {
      // The access key again, underlined, over itself.
      const StringView texte = ligne.Texte;
      const int avant = ACanvas.TextWidth(texte.substr(0, static_cast<size_t>(ligne.Souligne)));
      const TPoint cle = place(x + avant, y);
      const int mode = ACanvas.SetBkMode(TRANSPARENT);
      const TFontStyles style = ACanvas.Font().Style();
      TFontStyles souligne = style;
      ACanvas.Font().SetStyle(souligne.Inclure(fsUnderline));
      const size_t position = static_cast<size_t>(ligne.Souligne);
      const bool paire = position + 1 < texte.size() && texte[position] >= 0xD800 && texte[position] < 0xDC00;
      ACanvas.TextOut(cle.X, cle.Y, texte.substr(position, paire ? 2 : 1));
      ACanvas.Font().SetStyle(style);
      ACanvas.SetBkMode(mode);
    }
    y += mise.HauteurLigne;
  }
  ACanvas.RestoreDC(-1);
  return Sature(decalage + hauteur);
}

}  // namespace orv
