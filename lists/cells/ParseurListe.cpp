// The installed type-ahead matcher, and the lists' own.
#include "lists/cells/ParseurListe.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/time/FormatsDate.h"
#include "platform/rtl/DateTime.h"

namespace orv {

namespace {

// What a matcher is handed at most: the typed text's first units, enough for
// kLongueurMaxParseur characters once folded.
constexpr size_t kLongueurMaxTexteTape = 4 * kLongueurMaxParseur;

TParseurListe& ParseurInstalle() {
  static TParseurListe parseur;
  return parseur;
}

bool EstGenreValeur(TypeDrawCell AGenre) {
  return AGenre == dwNombre || AGenre == dwTime || AGenre == dwDuree || AGenre == dwValTexte;
}

// The date typed in a date column: day, month and year as typed, the missing
// ones from the first dated cell (else today); 0 when it is no date.
double DateTapee(StringView ATexte, const std::vector<TypeInfosCell>& ACellules) {
  uint16_t annee = 0, mois = 0, jour = 0;
  if (!DecomposerDateSaisie(ATexte, annee, mois, jour)) return 0;
  TDateTime reference = 0;
  for (const TypeInfosCell& c : ACellules)
    if (c.FDrawCell == dwDate && c.FValue > 0) {
      reference = c.FValue;
      break;
    }
  if (reference <= 0) reference = Date();
  int anneeRef = 0, moisRef = 0, jourRef = 0;
  DecodeDate(reference, anneeRef, moisRef, jourRef);
  TDateTime date = 0;
  if (!TryEncodeDate(annee != 0 ? annee : anneeRef, mois != 0 ? mois : moisRef, jour, date)) return 0;
  return date;
}

}  // namespace

TMatchParse ParserListe(StringView ATexte, const std::vector<TypeInfosCell>& ACellules, TypeDrawCell AGenre) {
  const TParseurListe& parseur = ParseurInstalle();
  if (!parseur) return TMatchParse{};
  return parseur(ATexte.substr(0, kLongueurMaxTexteTape), ACellules, AGenre);
}

TParseurListe InstallerParseurListe(TParseurListe AParseur) {
  return std::exchange(ParseurInstalle(), std::move(AParseur));
}

void TParseurListeKerbel::AjouterCorrespondance(TypeMethodeParseur AMethode, uint8_t APonderation, int32_t AIndex,
                                                TypeDrawCell ATypeCell, double ADistance, int32_t AProfondeur,
                                                bool AAvant) {
  const double distance = std::fabs(ADistance);
  const int8_t place = FPlaces[AMethode];
  if (place >= 0) {
    TMatchParse& c = FCorrespondances[static_cast<size_t>(place)];
    const bool meilleure = AProfondeur > c.Profondeur || (AProfondeur == c.Profondeur && distance < c.Distance) ||
                           (AProfondeur == c.Profondeur && distance == c.Distance && !c.Avant);
    if (meilleure) {
      c.Index = AIndex;
      c.TypeCell = ATypeCell;
      c.Distance = distance;
      c.Profondeur = AProfondeur;
      c.Avant = AAvant;
    }
    return;
  }
  FPlaces[AMethode] = static_cast<int8_t>(FCorrespondances.size());
  FCorrespondances.push_back(TMatchParse{AMethode, APonderation, AIndex, distance, AProfondeur, AAvant, ATypeCell});
}

bool TParseurListeKerbel::ComparerTextes(int32_t AIndex, TypeDrawCell ATypeCell, StringView ATexteCellule,
                                         StringView ATexteTape, uint8_t APonderation, bool AApproche) {
  if (ATexteCellule.empty() || ATexteTape.empty()) return false;
  const size_t n = std::min(ATexteCellule.size(), ATexteTape.size());
  const size_t i =
      static_cast<size_t>(std::mismatch(ATexteCellule.begin(), ATexteCellule.begin() + n, ATexteTape.begin()).first -
                          ATexteCellule.begin());
  if (i == ATexteTape.size()) {
    AjouterCorrespondance(apStartsWith, 4, AIndex, ATypeCell, 0, 0, false);
    return true;
  }
  // Differing within the positions both texts have: how far, and where.
  if (AApproche && i < n) {
    const char16_t cellule = ATexteCellule[i], tape = ATexteTape[i];
    AjouterCorrespondance(apOrd, APonderation, AIndex, ATypeCell, double(cellule) - double(tape),
                          static_cast<int32_t>(i + 1), tape < cellule);
  }
  return false;
}

bool TParseurListeKerbel::APonderation4() const {
  for (const TMatchParse& c : FCorrespondances)
    if (c.Ponderation == 4) return true;
  return false;
}

TMatchParse TParseurListeKerbel::Choisir(size_t ANombreCellules) const {
  TMatchParse resultat;
  resultat.Ponderation = 0;
  resultat.Distance = 2.0 * static_cast<double>(ANombreCellules);
  for (const TMatchParse& c : FCorrespondances) {
    const bool remplace = c.Distance < resultat.Distance ||
                          (resultat.Profondeur > 0 && resultat.Profondeur < c.Profondeur) ||
                          (c.Distance == resultat.Distance && !resultat.Avant && !c.Avant) ||
                          (c.Distance > resultat.Distance && c.Ponderation > resultat.Ponderation);
    if (remplace) resultat = c;
  }
  return resultat;
}

const TypeInfosCell* TParseurListeKerbel::PremierePasseTextes(const std::vector<TypeInfosCell>& ACellules,
                                                              StringView ATape, TypeDrawCell AGenreTape) {
  // The same rows and candidates as ComparerTextes row by row, but the
  // closest row is followed here and its place and kind read once at the end,
  // and only the beginning each record holds of its search text is compared
  // (the typed text is no longer): over a long column the walk reads one
  // cache line a row, asked for ahead.
  static_assert(kLongueurMaxParseur <= TypeInfosCell::kUnitesDebutParseur);
  constexpr size_t kAvance = 32;
  struct TCandidat {
    const TypeInfosCell* Cellule = nullptr;
    double Distance = 0;
    int32_t Profondeur = 0;
    bool Avant = false;
  } proche;
  const TypeInfosCell* debut = nullptr;  // the row that begins with the typed text
  const size_t nombre = ACellules.size();
  size_t i = 0;
  for (; i < nombre; ++i) {
    if (i + kAvance < nombre) ACellules[i + kAvance].PrechargerDebutParseur();
    const StringView texte = ACellules[i].DebutParseur();
    if (texte.empty() || ATape.empty()) continue;
    const size_t n = std::min(texte.size(), ATape.size());
    const auto j =
        static_cast<size_t>(std::mismatch(texte.begin(), texte.begin() + n, ATape.begin()).first - texte.begin());
    if (j == ATape.size()) {
      debut = &ACellules[i];
      break;
    }
    if (j == n) continue;
    // As AjouterCorrespondance ranks them: deeper, then closer, then one that
    // does not sort before.
    const double distance = std::fabs(double(texte[j]) - double(ATape[j]));
    const auto profondeur = static_cast<int32_t>(j + 1);
    if (proche.Cellule == nullptr || profondeur > proche.Profondeur ||
        (profondeur == proche.Profondeur && distance < proche.Distance) ||
        (profondeur == proche.Profondeur && distance == proche.Distance && !proche.Avant))
      proche = TCandidat{&ACellules[i], distance, profondeur, ATape[j] < texte[j]};
  }
  if (proche.Cellule != nullptr)
    AjouterCorrespondance(apOrd, 4, proche.Cellule->FCellPos.Y, proche.Cellule->FDrawCell, proche.Distance,
                          proche.Profondeur, proche.Avant);
  if (debut != nullptr) AjouterCorrespondance(apStartsWith, 4, debut->FCellPos.Y, debut->FDrawCell, 0, 0, false);
  // The rows before the decisive one whose kind is the typed text's: the
  // last of them is kept.
  while (i > 0)
    if (ACellules[--i].FDrawCell == AGenreTape) return &ACellules[i];
  return nullptr;
}

TMatchParse TParseurListeKerbel::ParserListe(StringView ATexte, const std::vector<TypeInfosCell>& ACellules,
                                             TypeDrawCell AGenre) {
  TParseurListeKerbel parseur;
  String tape = FormeParseur(ATexte);
  if (tape.size() > kLongueurMaxParseur) tape.resize(kLongueurMaxParseur);
  TypeInfosCell t;
  t.CreateDepuisTexte(ATexte.substr(0, kLongueurMaxParseur));
  const double dateTapee = AGenre == dwDate ? DateTapee(ATexte, ACellules) : 0;

  int32_t retenue = -1;
  TypeDrawCell genreRetenu = dwDefault;
  auto retenir = [&](const TypeInfosCell& AC) {
    retenue = AC.FCellPos.Y;
    genreRetenu = AC.FDrawCell;
  };

  // First pass: the first decisive row ends it.
  const bool colonneValeurs =
      AGenre == dwNombre || AGenre == dwTime || AGenre == dwDuree || AGenre == dwDate || AGenre == dwValTexte;
  if (!colonneValeurs) {
    if (const TypeInfosCell* c = parseur.PremierePasseTextes(ACellules, tape, t.FDrawCell)) retenir(*c);
  } else {
    for (const TypeInfosCell& c : ACellules) {
      const int32_t r = c.FCellPos.Y;
      const TypeDrawCell k = c.FDrawCell;
      bool fin = false;
      bool plusPetite = false;
      switch (AGenre) {
        case dwNombre:
        case dwTime:
        case dwDuree:
          if (c.FValue == t.FValue) {
            parseur.AjouterCorrespondance(apValeur, 4, r, k, 0, 0, false);
            fin = true;
          } else if (c.FValue > t.FValue) {
            if (parseur.FCorrespondances.empty())
              parseur.AjouterCorrespondance(apValeurPresque, 3, r, k, c.FValue - t.FValue, 0, true);
            fin = true;
          } else {
            plusPetite = true;
          }
          break;
        case dwDate:
          if (c.FValue == dateTapee) {
            parseur.AjouterCorrespondance(apValeur, 4, r, k, 0, 0, false);
            fin = true;
          } else if (c.FValue > dateTapee) {
            parseur.AjouterCorrespondance(apValeurPresque, 3, r, k, c.FValue - t.FValue, 0, true);
            fin = true;
          }
          break;
        case dwValTexte:
          if (c.FValue > t.FValue) {
            if (parseur.FCorrespondances.empty())
              parseur.AjouterCorrespondance(apValeurTextePresque, 3, r, k, c.FValue - t.FValue, 0, true);
            fin = true;
          } else if (c.FValue == t.FValue) {
            if (t.FSuffix.empty() || t.FDrawCell != dwValTexte) {
              parseur.AjouterCorrespondance(apValeur, 4, r, k, 0, 0, false);
              fin = true;
            } else if (parseur.ComparerTextes(r, k, c.FSuffix, t.FSuffix, 4, true)) {
              fin = true;
            } else {
              plusPetite = true;
            }
          } else {
            plusPetite = true;
          }
          break;
        default: break;
      }
      if (fin) break;
      if (plusPetite && EstGenreValeur(t.FDrawCell)) retenir(c);
      if (k == t.FDrawCell) retenir(c);
    }
  }

  // Second pass: any row that begins with the typed text. A column of texts
  // had each of its rows compared so in the first pass already.
  if (colonneValeurs && !parseur.APonderation4())
    for (const TypeInfosCell& c : ACellules)
      if (parseur.ComparerTextes(c.FCellPos.Y, c.FDrawCell, c.ToString(iceParseur), tape, 4, false)) break;

  if (parseur.FCorrespondances.empty() && retenue >= 0)
    parseur.AjouterCorrespondance(apPire, 1, retenue, genreRetenu, static_cast<double>(ACellules.size()), 0, false);
  return parseur.Choisir(ACellules.size());
}

}  // namespace orv
