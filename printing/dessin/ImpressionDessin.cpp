#include "printing/dessin/ImpressionDessin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"
#include "ui/drawing/KBPngImage.h"

namespace orv {

namespace {

constexpr StringView kMarqueCoupure = u".";
// The longest face name a font takes.
constexpr size_t kLongueurMaxNomPolice = 31;

// Puts the font's height back when the scope ends, also when drawing raised.
class TGardeHauteurPolice {
public:
  explicit TGardeHauteurPolice(TFont& AFont) : FFont(AFont), FHauteur(AFont.Height()) {}
  TGardeHauteurPolice(const TGardeHauteurPolice&) = delete;
  TGardeHauteurPolice& operator=(const TGardeHauteurPolice&) = delete;
  ~TGardeHauteurPolice() { FFont.SetHeight(FHauteur); }

private:
  TFont& FFont;
  int FHauteur;
};

String Concatener(StringView AA, StringView AB) {
  String resultat;
  resultat.reserve(AA.size() + AB.size());
  resultat.append(AA);
  resultat.append(AB);
  return resultat;
}

// The 1-based position of the last character of AChaine[0, ALongueur) that is one of the
// separators; 0 when none is.
size_t DernierSeparateur(StringView AChaine, StringView ASeparateurs, size_t ALongueur) {
  for (size_t i = ALongueur; i > 0; --i) {
    if (ASeparateurs.find(AChaine[i - 1]) != StringView::npos) return i;
  }
  return 0;
}

// The first index of [AAvant, AApres) at which ATient holds, AApres when none does; ATient holds
// from some index on (it is asked of widths that shrink with the index).
template <class FTient>
size_t PremierQuiTient(size_t AAvant, size_t AApres, const FTient& ATient) {
  while (AAvant < AApres) {
    const size_t milieu = AAvant + (AApres - AAvant) / 2;
    if (ATient(milieu)) {
      AApres = milieu;
    } else {
      AAvant = milieu + 1;
    }
  }
  return AAvant;
}

// The same starting from a guess in [AAvant, AApres]: two measures when the guess is right.
template <class FTient>
size_t PremierQuiTientDepuis(size_t AEstime, size_t AAvant, size_t AApres, const FTient& ATient) {
  AEstime = std::clamp(AEstime, AAvant, AApres);
  if (AEstime < AApres && ATient(AEstime)) {
    if (AEstime == AAvant || !ATient(AEstime - 1)) return AEstime;
    return PremierQuiTient(AAvant, AEstime - 1, ATient);
  }
  if (AEstime == AApres) {
    if (AApres == AAvant || !ATient(AApres - 1)) return AApres;
    return PremierQuiTient(AAvant, AApres - 1, ATient);
  }
  return PremierQuiTient(AEstime + 1, AApres, ATient);
}

// The longest length in [ADedans, ADehors) that ATient takes, knowing that ATient takes ADedans
// (or that ADedans is 0, never asked) and not ADehors; ATient holds up to some length.
template <class FTient>
size_t PlusLongQuiTient(size_t ADedans, size_t ADehors, const FTient& ATient) {
  while (ADehors - ADedans > 1) {
    const size_t milieu = ADedans + (ADehors - ADedans) / 2;
    if (ATient(milieu)) {
      ADedans = milieu;
    } else {
      ADehors = milieu;
    }
  }
  return ADedans;
}

// The same starting from a guess: two measures when the guess is right, a search on the side
// where it is wrong otherwise.
template <class FTient>
size_t PlusLongQuiTientDepuis(size_t AEstime, size_t ALongueur, const FTient& ATient) {
  AEstime = std::min(AEstime, ALongueur - 1);
  if (AEstime > 0 && !ATient(AEstime)) return PlusLongQuiTient(0, AEstime, ATient);
  if (AEstime + 1 >= ALongueur || !ATient(AEstime + 1)) return AEstime;
  return PlusLongQuiTient(AEstime + 1, ALongueur, ATient);
}

}  // namespace

bool TDessinImp::AdapterResolutionFont(int APixelsPerInch, TFont& AFont) {
  if (AFont.PixelsPerInch() == APixelsPerInch) return false;
  const int taille = AFont.Size();
  AFont.SetPixelsPerInch(APixelsPerInch);
  AFont.SetSize(taille);
  return true;
}

void TDessinImp::EncadrerRect(TCanvas& ACanvas, const TRect& ARect, TypeTraitsCellule ATraits) {
  if (ATraits.Contient(impTraitCadre)) {
    const TPoint contour[] = {{ARect.Left, ARect.Top},
                              {ARect.Right, ARect.Top},
                              {ARect.Right, ARect.Bottom},
                              {ARect.Left, ARect.Bottom},
                              {ARect.Left, ARect.Top}};
    ACanvas.Polyline(contour);
    return;
  }
  if (ATraits.Contient(impTraitHaut)) TracerTrait(ACanvas, ARect.Left, ARect.Top, ARect.Right, ARect.Top);
  if (ATraits.Contient(impTraitDroite)) TracerTrait(ACanvas, ARect.Right, ARect.Top, ARect.Right, ARect.Bottom);
  if (ATraits.Contient(impTraitBas)) TracerTrait(ACanvas, ARect.Right, ARect.Bottom, ARect.Left, ARect.Bottom);
  if (ATraits.Contient(impTraitGauche)) TracerTrait(ACanvas, ARect.Left, ARect.Bottom, ARect.Left, ARect.Top);
}

void TDessinImp::TracerTrait(TCanvas& ACanvas, int AX1, int AY1, int AX2, int AY2) {
  ACanvas.MoveTo(AX1, AY1);
  ACanvas.LineTo(AX2, AY2);
}

std::unique_ptr<TFont> TDessinImp::CreerPoliceInclinee(const TFont& AModele, int AAngle) {
  auto police = std::make_unique<TFont>();
  police->SetPixelsPerInch(AModele.PixelsPerInch());
  police->Assign(AModele);
  police->SetName(AModele.Name().substr(0, kLongueurMaxNomPolice));
  police->SetHeight(AModele.Height());
  police->SetOrientation(AAngle);
  return police;
}

void TDessinImp::EcrireTexte(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, TAlignment AAlignHoriz,
                             TAlignment AAlignVert, bool ACouperSiDepasse, StringView ATexteCoupure) {
  const String texte = ACouperSiDepasse ? CouperTexte(ACanvas, ARect.Width(), ATexte, ATexteCoupure) : String(ATexte);
  const TSize taille = ACanvas.TextExtent(texte);
  // A text turned a quarter turn reads upwards from its reference point: it spans its width
  // above that point and its height to the right of it.
  const bool quartDeTour = ACanvas.Font().Orientation() == 900;
  int y = ARect.Top;
  if (AAlignVert == taRightJustify) {
    y = ARect.Bottom - taille.cy;
  } else if (AAlignVert == taCenter) {
    y = quartDeTour ? (ARect.Top + ARect.Bottom + taille.cx) / 2 : (ARect.Top + ARect.Bottom - taille.cy) / 2;
  }
  int x = ARect.Left;
  if (AAlignHoriz == taRightJustify) {
    x = ARect.Right - taille.cx;
  } else if (AAlignHoriz == taCenter) {
    x = quartDeTour ? (ARect.Left + ARect.Right - taille.cy) / 2 : (ARect.Left + ARect.Right - taille.cx) / 2;
  }
  const TBrushStyle style = ACanvas.Brush().Style();
  ACanvas.Brush().SetStyle(bsClear);
  try {
    ACanvas.TextOut(x, y, texte);
  } catch (...) {
    ACanvas.Brush().SetStyle(style);
    throw;
  }
  ACanvas.Brush().SetStyle(style);
}

void TDessinImp::EcrireTexteAjuste(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, int ATailleMin,
                                   TAlignment AAlignHoriz, TAlignment AAlignVert, bool ACouperSiDepasse,
                                   StringView ATexteCoupure) {
  TGardeHauteurPolice garde(ACanvas.Font());
  if (ATailleMin > 0) ACanvas.Font().SetHeight(-std::max(ATailleMin, CalculerTaillePolice(ACanvas, ARect, ATexte)));
  EcrireTexte(ACanvas, ARect, ATexte, AAlignHoriz, AAlignVert, ACouperSiDepasse, ATexteCoupure);
}

void TDessinImp::EcrireTextesDroiteEtGaucheAjustes(TCanvas& ACanvas, const TRect& ARect, StringView ATexteDroite,
                                                   StringView ATexteGauche, int ATailleMin, TAlignment AAlignVert) {
  const double rapport =
      static_cast<double>(ACanvas.TextWidth(ATexteGauche) + ACanvas.TextWidth(ATexteDroite) + ACanvas.TextWidth(u" ")) /
      ARect.Width();
  if (rapport > 0.999) {
    const double reduite = std::floor(std::abs(ACanvas.Font().Height()) / rapport);
    ACanvas.Font().SetHeight(-std::max(std::abs(ATailleMin), static_cast<int>(reduite)));
  }
  if (!ATexteGauche.empty()) {
    TRect gauche = ARect;
    gauche.Right = ARect.Right - ACanvas.TextWidth(ATexteDroite) - ACanvas.TextWidth(u" ");
    if (gauche.Left < gauche.Right) {
      EcrireTexte(ACanvas, gauche, ATexteGauche, taLeftJustify, AAlignVert, true, kMarqueCoupure);
    }
  }
  if (!ATexteDroite.empty())
    EcrireTexte(ACanvas, ARect, ATexteDroite, taRightJustify, AAlignVert, true, kMarqueCoupure);
}

String TDessinImp::CouperTexte(TCanvas& ACanvas, int ALargeur, StringView ATexte, StringView ATexteCoupure) {
  // An empty text has nothing to drop, whatever the width.
  if (ATexte.empty() || ACanvas.TextWidth(ATexte) <= ALargeur) return String(ATexte);
  // Characters come off the end one by one until what is left, followed by the mark, fits; the
  // mark alone is kept whatever it measures.
  std::vector<int> suivies;
  if (ACanvas.LargeursPrefixesSuivies(ATexte, ATexteCoupure, suivies)) {
    size_t dedans = ATexte.size() - 1;
    while (dedans > 0 && suivies[dedans] > ALargeur) --dedans;
    return Concatener(ATexte.substr(0, dedans), ATexteCoupure);
  }
  // Otherwise each candidate is measured. The widths of the prefixes followed by the mark grow
  // with the prefix (the fonts are drawn without kerning, so a character added never narrows a
  // text): the longest prefix that fits is searched for, starting where the characters' own
  // advances put it.
  std::vector<int> guide;
  ACanvas.EstimerLargeursPrefixes(ATexte, guide);
  const int marque = ACanvas.TextWidth(ATexteCoupure);
  const auto fin = std::upper_bound(guide.begin(), guide.end(), ALargeur - marque);
  const size_t estime = fin == guide.begin() ? 0 : static_cast<size_t>(fin - guide.begin()) - 1;
  const size_t dedans = PlusLongQuiTientDepuis(estime, ATexte.size(), [&](size_t ALongueur) {
    return ACanvas.TextWidth(Concatener(ATexte.substr(0, ALongueur), ATexteCoupure)) <= ALargeur;
  });
  return Concatener(ATexte.substr(0, dedans), ATexteCoupure);
}

int TDessinImp::CalculerTaillePolice(TCanvas& ACanvas, const TRect& ARect, StringView ATexte) {
  if (ARect.Top >= ARect.Bottom || ARect.Left >= ARect.Right) return 0;
  TFont& police = ACanvas.Font();
  TGardeHauteurPolice garde(police);
  if (ARect.Height() < std::abs(police.Height())) police.SetHeight(-ARect.Height());
  const int largeur = ACanvas.TextWidth(ATexte);
  const int disponible = ARect.Width();
  if (largeur <= disponible) return std::abs(police.Height());
  const double reduite = std::floor(static_cast<double>(disponible) / largeur * std::abs(police.Height()));
  police.SetHeight(-std::max(1, static_cast<int>(reduite)));
  const int hauteur = std::abs(police.Height());
  return ACanvas.TextWidth(ATexte) > disponible ? std::max(1, hauteur - 1) : hauteur;
}

namespace {

// One word taken off the end of a text that does not fit: the head that stays and the word.
struct TypeMotRetire {
  StringView Tete;
  StringView Queue;
};

// The words taken off the end of ATexte one after the other, each head the next text, until a
// word is empty or a head is. Each head is a prefix of the one before.
void RetirerMots(StringView ATexte, StringView ASeparateur, std::vector<TypeMotRetire>& AMots) {
  AMots.clear();
  StringView texte = ATexte;
  while (true) {
    size_t p = DernierSeparateur(texte, ASeparateur, texte.size());
    if (p == texte.size() && texte.size() > 1) p = DernierSeparateur(texte, ASeparateur, texte.size() - 1);
    const TypeMotRetire mot{Trim(texte.substr(0, p)), p == 0 ? texte : Trim(texte.substr(p))};
    AMots.push_back(mot);
    if (mot.Queue.empty() || mot.Tete.empty()) return;
    texte = mot.Tete;
  }
}

// Brings a head wider than a line down to a line: its words go one by one to the front of the
// rest (each followed by a space) while it holds a space; then its characters, one by one, and the
// word counts as cut. Every shorter head is a prefix of the one before, so the first that fits is
// searched for at each stage.
template <class FTient>
void CouperTete(String& ATete, String& AQueue, bool& AMotCoupe, const FTient& ATient) {
  struct TypeEtape {
    StringView Tete;
    StringView Mot;
  };
  std::vector<TypeEtape> etapes{{ATete, {}}};
  while (true) {
    const StringView nette = Trim(etapes.back().Tete);
    const size_t q = nette.rfind(u' ');
    if (q == StringView::npos || q == 0) break;
    etapes.push_back({Trim(nette.substr(0, q + 1)), Trim(nette.substr(q + 1))});
  }
  const size_t avant = PremierQuiTient(1, etapes.size(), [&](size_t AEtape) { return ATient(etapes[AEtape].Tete); });
  const size_t arret = std::min(avant, etapes.size() - 1);
  String devant;
  for (size_t i = arret; i > 0; --i) {
    devant.append(etapes[i].Mot);
    devant += u' ';
  }
  String tete(etapes[arret].Tete);
  AQueue.insert(0, devant);
  if (!tete.empty() && !ATient(tete)) {
    const size_t dedans = PlusLongQuiTient(
        0, tete.size(), [&](size_t ALongueur) { return ATient(StringView(tete).substr(0, ALongueur)); });
    AQueue.insert(0, StringView(tete).substr(dedans));
    tete.resize(dedans);
    AMotCoupe = true;
  }
  ATete = std::move(tete);
}

}  // namespace

bool TDessinImp::DecomposerTexte(TCanvas& ACanvas, StringView AChaineADecouper, int ALargeurMax, StringView ASeparateur,
                                 std::vector<String>* ATableauChaine, bool ACouperChaineSansSeparateur) {
  if (!ATableauChaine) return false;
  const auto tient = [&](StringView ATexte) { return ACanvas.TextWidth(ATexte) <= ALargeurMax; };
  bool resultat = true;
  String s(Trim(AChaineADecouper));
  if (s.empty()) ATableauChaine->emplace_back();
  String reste;  // what follows the line being looked for, already cut off
  std::vector<TypeMotRetire> mots;
  std::vector<int> guide;
  while (!s.empty()) {
    if (tient(s)) {
      ATableauChaine->push_back(s);
      break;
    }
    // The words come off the end one by one until the head fits. The heads are prefixes of one
    // another, so their widths shrink with each word: the first head that fits is searched for
    // rather than reached word by word.
    RetirerMots(s, ASeparateur, mots);
    size_t vide = 0;  // the first word found empty: the text cannot be broken there
    while (vide < mots.size() && !mots[vide].Queue.empty()) ++vide;
    // The characters' own advances tell where to look.
    ACanvas.EstimerLargeursPrefixes(s, guide);
    const auto largeurEstimee = [&](StringView ATete) {
      const size_t debut = static_cast<size_t>(ATete.data() - s.data());
      return guide[debut + ATete.size()] - guide[debut];
    };
    size_t estime = 0;
    while (estime < vide && largeurEstimee(mots[estime].Tete) > ALargeurMax) ++estime;
    const size_t arret = PremierQuiTientDepuis(estime, 0, vide, [&](size_t AMot) { return tient(mots[AMot].Tete); });
    if (arret == vide && vide < mots.size()) {
      resultat = false;
      break;
    }
    if (arret == mots.size()) break;  // not even an empty head fits: nothing more is laid out
    // The words before the stop go to the front of the rest, last taken first.
    String suite;
    for (size_t i = arret; i-- > 0;) {
      if (!suite.empty()) suite += u' ';
      suite.append(mots[i].Queue);
    }
    if (!suite.empty()) reste = reste.empty() ? std::move(suite) : suite + u" " + reste;
    String queue(mots[arret].Queue);
    String tete(mots[arret].Tete);
    bool motCoupe = false;
    if (!tient(queue)) {
      // The last word alone is wider than a line: the line is cut inside the text itself.
      tete = String(arret == 0 ? StringView(s) : mots[arret - 1].Tete);
      queue.clear();
      // Long texts are first halved, the halves set aside going to the rest rather than lost.
      while (!tete.empty() && int64_t{ACanvas.TextWidth(tete)} > 4 * int64_t{ALargeurMax}) {
        const size_t moitie = tete.size() / 2;
        queue.insert(0, StringView(tete).substr(moitie));
        tete.resize(moitie);
        motCoupe = true;
      }
      if (!tete.empty() && !tient(tete)) CouperTete(tete, queue, motCoupe, tient);
      resultat = false;
    }
    if (!(motCoupe && !ACouperChaineSansSeparateur)) {
      reste = reste.empty() ? queue : queue + u" " + reste;
    }
    s = std::move(tete);
    if (!s.empty() && tient(s)) {
      String ligne = s;
      if (motCoupe && !ACouperChaineSansSeparateur && !queue.empty()) ligne += queue.front();
      ATableauChaine->push_back(std::move(ligne));
      s = std::move(reste);
      reste.clear();
      resultat = true;
    }
  }
  return resultat;
}

bool TDessinImp::DecomposerTexteAvecRetourChariot(TCanvas& ACanvas, StringView AChaineADecouper, int ALargeurMax,
                                                  StringView ASeparateur, std::vector<String>* ATableauChaine,
                                                  bool ACouperChaineSansSeparateur) {
  const StringView texte = Trim(AChaineADecouper);
  bool resultat = true;
  size_t debut = 0;
  while (true) {
    const size_t fin = texte.find(u"\r\n", debut);
    const StringView paragraphe = texte.substr(debut, fin == StringView::npos ? StringView::npos : fin - debut);
    if (!DecomposerTexte(ACanvas, paragraphe, ALargeurMax, ASeparateur, ATableauChaine, ACouperChaineSansSeparateur)) {
      resultat = false;
    }
    if (fin == StringView::npos) break;
    debut = fin + 2;
  }
  return resultat;
}

bool TDessinImp::EcrireTexteMultiligne(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, TAlignment AAlignHoriz,
                                       TAlignment AAlignVert, int AMargeVertical, StringView ASeparateur,
                                       StringView ATexteCoupure, bool ACouperChaineSansSeparateur) {
  const int hauteurLigne = std::abs(ACanvas.Font().Height()) + AMargeVertical;
  if (hauteurLigne <= 0) return false;
  const int visibles = (ARect.Bottom - ARect.Top) / hauteurLigne;
  if (visibles <= 0 || Trim(ATexte).empty()) return false;
  std::vector<String> lignes;
  if (!DecomposerTexteAvecRetourChariot(ACanvas, ATexte, ARect.Width(), ASeparateur, &lignes,
                                        ACouperChaineSansSeparateur)) {
    TRect ligne = ARect;
    if (AAlignVert == taLeftJustify) {
      ligne.Bottom = std::min(ARect.Top + hauteurLigne, ARect.Bottom);
    } else if (AAlignVert == taRightJustify) {
      ligne.Top = std::max(ARect.Bottom - hauteurLigne, ARect.Top);
    }
    EcrireTexte(ACanvas, ligne, ATexte, AAlignHoriz, taCenter, true, ATexteCoupure);
    return false;
  }
  const size_t n = std::min(lignes.size(), static_cast<size_t>(visibles));
  if (lignes.size() > n) {
    // The last visible line runs on into the next one, so that its cut shows there is more.
    lignes[n - 1] += ASeparateur;
    lignes[n - 1] += lignes[n];
  }
  TRect zone = ARect;
  const int hauteurTexte = static_cast<int>(n) * hauteurLigne;
  if (AAlignVert == taCenter) {
    const int moitie = (ARect.Bottom - ARect.Top) / 2;
    zone.Top = ARect.Top + moitie - hauteurTexte / 2;
    zone.Bottom = ARect.Bottom - moitie + hauteurTexte / 2;
  }
  for (size_t i = 0; i < n; ++i) {
    const int rang = static_cast<int>(i);
    TRect ligne{zone.Left, 0, zone.Right, 0};
    if (AAlignVert == taRightJustify) {
      const int dessous = static_cast<int>(n) - rang;
      ligne.Top = std::max(zone.Top, zone.Bottom - dessous * hauteurLigne);
      ligne.Bottom = zone.Bottom - (dessous - 1) * hauteurLigne;
    } else {
      ligne.Top = zone.Top + rang * hauteurLigne;
      ligne.Bottom = std::min(zone.Top + (rang + 1) * hauteurLigne, zone.Bottom);
    }
    EcrireTexte(ACanvas, ligne, lignes[i], AAlignHoriz, taCenter, true, ATexteCoupure);
  }
  return true;
}

void TDessinImp::FixerPolice(TFont& APolice, StringView ANomPolice, TypePica AHauteur) {
  APolice.SetName(ANomPolice);
  APolice.SetHeight(-ConvertisseurImpression().PicasEnPixelsY(AHauteur));
}

TRect TDessinImp::ReduireRect(const TRect& ARect, double ARatio) {
  const int dy = ArrondiImpression(ARect.Height() * (1 - ARatio) / 2);
  const int dx = ArrondiImpression(ARect.Width() * (1 - ARatio) / 2);
  TRect resultat{ARect.Left + dx, ARect.Top + dy, ARect.Right - dx, ARect.Bottom - dy};
  if (resultat.Right < resultat.Left) resultat.Right = resultat.Left;
  if (resultat.Bottom < resultat.Top) resultat.Bottom = resultat.Top;
  return resultat;
}

void TDessinImp::DessinerImageSurCanvas(TCanvas& ACanvas, const TRect& ARect, const TGraphic* AImage,
                                        bool ANiveauDeGris, TColor AColorFondImage) {
  if (!AImage) return;
  const TColor fond = AColorFondImage == kCouleurFondParDefaut ? ACanvas.Brush().Color() : AColorFondImage;
  TBitmap travail;
  if (const auto* png = dynamic_cast<const TKBPngImage*>(AImage)) {
    png->InitTransparentBitmap(travail, fond);
  } else if (const auto* bitmap = dynamic_cast<const TBitmap*>(AImage); bitmap && !AImage->Transparent()) {
    travail.Assign(*bitmap);
  } else {
    travail.SetSize(AImage->Width(), AImage->Height());
    travail.Canvas().Brush().SetColor(fond);
    travail.Canvas().Brush().SetStyle(bsSolid);
    travail.Canvas().FillRect(TRect{0, 0, AImage->Width(), AImage->Height()});
    travail.Canvas().Draw(0, 0, *AImage);
  }
  // The working copy is drawn whole: its pixels are the picture over its background.
  travail.SetTransparent(false);
  travail.SetAlphaFormat(afIgnored);
  travail.SetPixelFormat(pf32bit);
  if (ANiveauDeGris) {
    for (int ligne = 0; ligne < travail.Height(); ++ligne) {
      uint8_t* pixel = travail.ScanLine(ligne);
      for (int colonne = 0; colonne < travail.Width(); ++colonne, pixel += 4) {
        const int gris = ArrondiImpression(0.3 * pixel[2] + 0.59 * pixel[1] + 0.11 * pixel[0]);
        const auto octet = static_cast<uint8_t>(std::clamp(gris, 0, 255));
        pixel[0] = pixel[1] = pixel[2] = octet;
        pixel[3] = 0;
      }
    }
  }
  ACanvas.StretchDraw(ARect, travail);
}

}  // namespace orv
