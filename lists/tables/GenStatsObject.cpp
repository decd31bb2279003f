/*
 * Turns the cells picked in a list into ordered numeric rows, aggregates per kind of cell, and
 * keyed groups with a value and a colour. Calculer drives it: it empties the former results,
 * shares the cell list with the numeric table, fills that table, then counts the distinct values.
 * Those counts and the table's extremes decide how coarse the groups are, so they come before the
 * pass that gives each cell its key. Rows hold indices into the shared list, so the engine copies
 * or replaces a shared list and never changes it.
 */
#include "lists/tables/GenStatsObject.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <numeric>
#include <set>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"

namespace orv {

namespace {

constexpr size_t kMaxTextesDistincts = 30;
constexpr size_t kMinNombresDistincts = 30;
constexpr double kMsParJour = 86400000.0;

enum class UniteDate : uint8_t { Jour, Mois, Annee };
enum class UniteHeure : uint8_t { Seconde, Minute, Heure };

// The distinct numbers added, in an open-addressed table of their bits kept by the caller (zero
// and minus zero are one number; NaN is never added).
class TEnsembleNombres {
public:
  // For at most AMax numbers.
  TEnsembleNombres(std::vector<uint64_t>& ATable, size_t AMax) : FTable(ATable) {
    // A power of two, so that FMasque can stand for a modulo, and at least twice AMax, so that a
    // free slot is left to end each search: 100 numbers give 256 slots.
    size_t taille = 16;
    while (taille < 2 * AMax) taille *= 2;
    FMasque = taille - 1;
    FTable.assign(taille, kVide);
  }
  void Ajouter(double AValeur) {
    const uint64_t bits = std::bit_cast<uint64_t>(AValeur == 0 ? 0.0 : AValeur);
    // Walks from the home slot, wrapping at the end, until it meets the same bits or a free slot;
    // a full table would never end the walk.
    for (size_t i = Case(bits);; i = (i + 1) & FMasque) {
      if (FTable[i] == bits) return;
      if (FTable[i] == kVide) {
        FTable[i] = bits;
        ++FNombre;
        return;
      }
    }
  }
  size_t Count() const { return FNombre; }

private:
  // A NaN's bits: no number added has them.
  static constexpr uint64_t kVide = 0x7FF8000000000001ULL;
  size_t Case(uint64_t ABits) const {
    // Doubles such as 1.0 and 2.0 differ only in their top bits, so masking the raw bits would
    // send them all to slot 0; the shift and the product mix those bits in.
    return static_cast<size_t>(((ABits ^ (ABits >> 29)) * 0x9E3779B97F4A7C15ULL) >> 32) & FMasque;
  }

  std::vector<uint64_t>& FTable;
  size_t FMasque = 0;
  size_t FNombre = 0;
};

TypeInfosCell CelluleZero() {
  TypeInfosCell cellule;
  cellule.CreateNombre(0, 0, azDefaut, false);
  return cellule;
}

}  // namespace

bool EstTypeNumerique(TypeDrawCell AType) {
  switch (AType) {
    case dwNombre:
    case dwCurrency:
    case dwDate:
    case dwPeriode:
    case dwTime:
    case dwDuree:
    case dwCoche:
    case dwValTexte:
    case dwNote:
    case dwNoteBareme:
    case dwCoeff:
    case dwBareme:
    case dwBonus: return true;
    default: return false;
  }
}

bool EstTypeTexte(TypeDrawCell AType) {
  return AType == dwTexte || AType == dwTel || AType == dwMail || AType == dwLink;
}

bool EstTypeHorloge(TypeDrawCell AType) { return AType == dwTime || AType == dwDuree; }

bool EstTypeValorise(TypeDrawCell AType) { return AType == dwNombre || AType == dwValTexte; }

// --- The numeric table ---

TXiStatsData::TXiStatsData() { DeclarerChamps(u"", u"", u"", u"", u"FChampTri", u""); }

// DefinirCellules must have been called since the last Vider, which drops the list read here.
void TXiStatsData::AjouterCellulesNumeriques() {
  const std::vector<TypeInfosCell>& cellules = *FValeurs;
  OrdonnerCellulesNumeriques(cellules, FLignesOrdonnees);
  PrevoirArticles(static_cast<int32_t>(FLignesOrdonnees.size()), int64_t{64} << 20);
  for (TLigneData& ligne : FLignesOrdonnees) AjouterArticle(&ligne);
  FLignesOrdonnees.clear();
}

void TXiStatsData::OrdonnerCellulesNumeriques(const std::vector<TypeInfosCell>& ACellules,
                                              std::vector<TLigneData>& ALignes) {
  // One pass over the cells, which are large: the rows are ordered from a copy in cell order.
  std::vector<TLigneData>& lignes = FLignesCellules;
  lignes.clear();
  int64_t typeMin = INT64_MAX, typeMax = INT64_MIN, colMin = INT64_MAX, colMax = INT64_MIN;
  int64_t niveauMin = INT64_MAX, niveauMax = INT64_MIN;
  for (size_t i = 0; i < ACellules.size(); ++i) {
    const TypeInfosCell& cellule = ACellules[i];
    if (!EstTypeNumerique(cellule.FDrawCell)) continue;
    TLigneData& ligne = lignes.emplace_back();
    ligne.FColonne = cellule.FCellPos.X;
    ligne.FLevel = cellule.Level;
    ligne.FType = cellule.FDrawCell;
    ligne.FIndexValeur = static_cast<int32_t>(i);
    ++NbCellulesParType[static_cast<size_t>(ligne.FType)];
    typeMin = std::min<int64_t>(typeMin, ligne.FType);
    typeMax = std::max<int64_t>(typeMax, ligne.FType);
    colMin = std::min<int64_t>(colMin, ligne.FColonne);
    colMax = std::max<int64_t>(colMax, ligne.FColonne);
    niveauMin = std::min<int64_t>(niveauMin, ligne.FLevel);
    niveauMax = std::max<int64_t>(niveauMax, ligne.FLevel);
  }
  ALignes.clear();
  if (lignes.empty()) return;
  const int64_t nbColonnes = colMax - colMin + 1;
  const int64_t nbNiveaux = niveauMax - niveauMin + 1;
  // The counting sort needs one slot per possible (kind, column, level), so it is kept for when
  // these stay within 65536 or the number of rows, whichever is larger; widely scattered columns
  // take the comparison sort.
  const int64_t limite = std::max<int64_t>(int64_t{1} << 16, static_cast<int64_t>(lignes.size()));
  // Each factor is checked before the product, which could overflow otherwise.
  if (nbColonnes > limite || nbNiveaux > limite || nbColonnes * nbNiveaux > limite ||
      (typeMax - typeMin + 1) * nbColonnes * nbNiveaux > limite) {
    ALignes = lignes;
    std::stable_sort(ALignes.begin(), ALignes.end(),
                     [this](const TLigneData& AA, const TLigneData& AB) { return ComparerContenus(AA, AB) < 0; });
  } else {
    // A selection holds few kinds, columns and levels: each row goes straight to its place, after
    // the rows of the (kind, column, level) before its own and of its own before it.
    const auto seau = [&](const TLigneData& ALigne) {
      // With kinds 2 to 4, columns 1 to 5 and levels 0 to 1, a row of kind 3, column 4, level 1
      // gets ((3 - 2) * 5 + (4 - 1)) * 2 + 1 = 17, among slots 0 to 29.
      return static_cast<size_t>(((ALigne.FType - typeMin) * nbColonnes + (ALigne.FColonne - colMin)) * nbNiveaux +
                                 (ALigne.FLevel - niveauMin));
    };
    FDebutsSeaux.assign(static_cast<size_t>((typeMax - typeMin + 1) * nbColonnes * nbNiveaux) + 1, 0);
    // Counts are kept one slot further on, so that the running sum leaves in each slot the place
    // of its first row: counts 2, 0, 3 become starts 0, 2, 2, then the total 5.
    for (const TLigneData& ligne : lignes) ++FDebutsSeaux[seau(ligne) + 1];
    for (size_t i = 1; i < FDebutsSeaux.size(); ++i) FDebutsSeaux[i] += FDebutsSeaux[i - 1];
    ALignes.resize(lignes.size());
    // The start moves on with each row placed, so equal rows keep their cell order, just as the
    // stable sort would leave them.
    for (const TLigneData& ligne : lignes) ALignes[static_cast<size_t>(FDebutsSeaux[seau(ligne)]++)] = ligne;
  }
  for (size_t i = 0; i < ALignes.size(); ++i) ALignes[i].FChampTri = static_cast<uint32_t>(i + 1);
}

void TXiStatsData::Vider() {
  NbCellulesParType.fill(0);
  TXiTableAffListe<TLigneData>::Vider();
  FValeurs.reset();
}

// This order must match the slot numbers in OrdonnerCellulesNumeriques, or the table's order would
// depend on which of the two sorts was used.
int32_t TXiStatsData::ComparerContenus(const TLigneData& AA, const TLigneData& AB) {
  const auto comparer = [](auto AX, auto AY) { return AX < AY ? -1 : AY < AX ? 1 : 0; };
  if (const int32_t c = comparer(AA.FType, AB.FType)) return c;
  if (const int32_t c = comparer(AA.FColonne, AB.FColonne)) return c;
  return comparer(AA.FLevel, AB.FLevel);
}

// One pass in rank order gathers the sum, the count and the rows of the two extremes; the switch
// then builds the sum and the average as cells suited to the kind.
bool TXiStatsData::CalculerFonctions(TypeDrawCell AType, int32_t AColonne, int32_t ANiveau,
                                     TFuncResult& AResultat) const {
  // Done first, so that a false return, or a kind that sets no average, leaves zero cells and not
  // the caller's former values.
  AResultat.fill(CelluleZero());
  if (!EstTypeNumerique(AType)) return false;
  const bool horloge = EstTypeHorloge(AType);
  double somme = 0;
  // Clock values are summed in whole milliseconds: the seconds count too,
  // and a long run of equal durations adds up exactly.
  int64_t sommeMs = 0;
  int32_t n = 0;
  const TLigneData* min = nullptr;
  const TLigneData* max = nullptr;
  double vMin = 0, vMax = 0;
  const TypeInfosCell* modele = nullptr;
  for (int32_t rang = 1; rang <= NombreArticles(); ++rang) {
    const TLigneData* ligne = Contenu(NumeroDuRang(rang));
    if (!ligne || ligne->FType != AType) continue;
    if (AColonne >= 0 && ligne->FColonne != AColonne) continue;
    if (ANiveau >= 0 && ligne->FLevel != ANiveau) continue;
    const TypeInfosCell& cellule = Valeur(*ligne);
    const double v = cellule.GetStatDouble();
    if (std::isnan(v)) continue;
    // A duration of 90 seconds, 90 / 86400 of a day, adds 90000. The clamp keeps each rounded
    // value within 64 bits.
    if (horloge)
      sommeMs += std::llround(std::clamp(v * kMsParJour, -9.0e15, 9.0e15));
    else
      somme += v;
    if (!min || v < vMin) {
      min = ligne;
      vMin = v;
    }
    if (!max || v > vMax) {
      max = ligne;
      vMax = v;
    }
    // The last cell used lends its suffix, formats and FBareme to the sum and the average,
    // whatever the other cells have.
    modele = &cellule;
    ++n;
  }
  if (n == 0) return false;
  if (horloge) somme = static_cast<double>(sommeMs) / kMsParJour;
  const double moyenne = somme / n;
  AResultat[ftMin] = Valeur(*min);
  AResultat[ftMin].ConvertToStat();
  AResultat[ftMax] = Valeur(*max);
  AResultat[ftMax].ConvertToStat();
  AResultat[ftCnt].CreateNombre(n, 0, azDefaut, false);
  TypeInfosCell& s = AResultat[ftSum];
  TypeInfosCell& m = AResultat[ftAvg];
  switch (AType) {
    case dwNombre:
      s.CreateNombre(somme, 2, azDefaut, false);
      m.CreateNombre(moyenne, 2, azDefaut, false);
      break;
    case dwCurrency:
      s.CreateMonetaire(std::llround(somme * kEchelleMonetaire), 0, modele->FSuffix, false);
      m.CreateMonetaire(std::llround(moyenne * kEchelleMonetaire), 0, modele->FSuffix, false);
      break;
    case dwDate:
      s.CreateDate(0, TypeDateTimeFormat{dfAnnee4Digits}, 0);
      m.CreateDate(moyenne, modele->FDateFormat, 0);
      break;
    case dwTime:
      s.CreateTime(0);
      m.CreateTime(moyenne);
      break;
    case dwDuree:
      if (modele->FAvecFormatDuree)
        s.CreateDureeAvecFormat(somme, modele->FIOutilDuree, modele->FFormatDuree, azDefaut);
      else
        s.CreateDuree(somme, modele->FIOutilDuree, azDefaut);
      m.CreateDuree(moyenne, modele->FIOutilDuree, azDefaut);
      break;
    case dwCoche: s.CreateNombre(n, 0, azDefaut, false); break;
    case dwValTexte:
      s.CreateValTexte(somme, modele->FSuffix, u"", 2, azDefaut);
      m.CreateValTexte(moyenne, modele->FSuffix, u"", 2, azDefaut);
      break;
    case dwNote:
      s.CreateNote(nullptr, somme, true, false, true, false);
      m.CreateNote(nullptr, moyenne, true, false, true, false);
      break;
    case dwNoteBareme:
      s.CreateNoteBareme(nullptr, somme, modele->FBareme);
      // The sum is passed whole but the average as a share of FBareme: 45 over 3 cells with
      // FBareme 20 gives 0.75. The test avoids dividing by zero.
      m.CreateNoteBareme(nullptr, modele->FBareme != 0 ? somme / modele->FBareme / n : 0, modele->FBareme);
      break;
    case dwCoeff:
      s.CreateCoefficient(nullptr, somme, true);
      m.CreateCoefficient(nullptr, moyenne, true);
      break;
    case dwBareme:
      s.CreateBareme(nullptr, somme, true);
      m.CreateBareme(nullptr, moyenne, true);
      break;
    case dwBonus:
      s.CreateBonus(nullptr, somme);
      m.CreateBonus(nullptr, moyenne);
      break;
    default: break;
  }
  return true;
}

// --- The group positions ---

void TPositionsGroupes::Vider() {
  FCles.clear();
  FEnsembles.clear();
  FIndices.clear();
}

// Count() is read before FCles grows, so one index serves for both FCles and FEnsembles. The key
// is copied, so the caller's view need not outlive the call.
int32_t TPositionsGroupes::Ajouter(StringView ACle, int32_t APosition, bool& ANouvelle) {
  auto place = FIndices.find(ACle);
  ANouvelle = place == FIndices.end();
  if (ANouvelle) {
    place = FIndices.emplace(String(ACle), Count()).first;
    FCles.emplace_back(ACle);
    FEnsembles.emplace_back();
  }
  FEnsembles[static_cast<size_t>(place->second)].Ajouter(APosition);
  return place->second;
}

const TypeEnsemble<int32_t>* TPositionsGroupes::Positions(StringView ACle) const {
  const auto place = FIndices.find(ACle);
  return place == FIndices.end() ? nullptr : &FEnsembles[static_cast<size_t>(place->second)];
}

// --- The engine ---

void TGenStatsObject::AnalyserCellules(int32_t ANiveau, std::optional<std::vector<TypeInfosCell>> ACellules) {
  FFiltreNiveau = ANiveau;
  if (!ACellules) return;
  FCellules = std::make_shared<std::vector<TypeInfosCell>>(std::move(*ACellules));
  Calculer();
}

// The numeric table is not emptied here, so a list it still shares must keep its cells; the engine
// takes a new empty one instead.
void TGenStatsObject::Vider() {
  FPositionsGroupes.Vider();
  if (FCellules.use_count() > 1)
    FCellules = std::make_shared<std::vector<TypeInfosCell>>();
  else
    FCellules->clear();
}

// The first call after a computation copies the list, and later ones return that same copy.
// Changing the cells through it recomputes nothing by itself.
std::vector<TypeInfosCell>& TGenStatsObject::GetCellules() {
  if (FCellules.use_count() > 1) FCellules = std::make_shared<std::vector<TypeInfosCell>>(*FCellules);
  return *FCellules;
}

void TGenStatsObject::Calculer() {
  FPositionsGroupes.Vider();
  FGroupes.clear();
  FStatsData.Vider();
  const std::vector<TypeInfosCell>& cellules = *FCellules;
  if (cellules.empty()) return;

  FStatsData.DefinirCellules(FCellules);
  FStatsData.AjouterCellulesNumeriques();
  FStatsData.ActualiserIndex();

  // Distinct values: only their number matters for the numbers.
  const auto& parType = FStatsData.NbCellulesParType;
  // Sized for the numeric cells of every level, so it is large enough whatever the level filter
  // lets through.
  TEnsembleNombres nombres(FNombresDistincts, static_cast<size_t>(std::accumulate(parType.begin(), parType.end(), 0)));
  std::set<String> textes;
  for (const TypeInfosCell& cellule : cellules) {
    if (FFiltreNiveau >= 0 && cellule.Level != FFiltreNiveau) continue;
    if (EstTypeNumerique(cellule.FDrawCell)) {
      const double v = cellule.GetStatDouble();
      if (!std::isnan(v)) nombres.Ajouter(v);
    } else if (EstTypeTexte(cellule.FDrawCell) && textes.size() < kMaxTextesDistincts) {
      textes.insert(cellule.ToString(iceStat));
    }
  }
  const size_t nombresDistincts = nombres.Count();
  // With 29 distinct texts each whole text is a key; from 30 on, only its first character.
  const bool parInitiale = textes.size() >= kMaxTextesDistincts;

  // Grouping units.
  double largeurClasse = 0;
  UniteDate uniteDate = UniteDate::Jour;
  UniteHeure uniteHeure = UniteHeure::Seconde;
  TFuncResult resultat;
  for (const TypeDrawCell type : {dwNombre, dwDate, dwTime, dwDuree, dwValTexte}) {
    if (FStatsData.NbCellulesParType[static_cast<size_t>(type)] <= 0) continue;
    if (type == dwDuree) {
      uniteHeure = UniteHeure::Heure;
      continue;
    }
    if (!FStatsData.CalculerFonctions(type, -1, FFiltreNiveau, resultat)) continue;
    const double min = resultat[ftMin].GetStatDouble();
    const double max = resultat[ftMax].GetStatDouble();
    if (type == dwNombre || type == dwValTexte) {
      const double n = resultat[ftCnt].FValue;
      // Classes are used only when the numbers are many and mostly different: 40 distinct values
      // for 50 cells pass (40 > 30 and 0.8 > 0.5), and a range of 0 to 200 gives a width of 20. A
      // width left at 0 means each number is grouped by its text.
      if (nombresDistincts > kMinNombresDistincts && n > 0 && static_cast<double>(nombresDistincts) / n > 0.5)
        largeurClasse = (max - min) / static_cast<double>(std::min<size_t>(nombresDistincts, 10));
    } else if (type == dwDate) {
      int a1, m1, j1, a2, m2, j2;
      DecodeDate(min, a1, m1, j1);
      DecodeDate(max, a2, m2, j2);
      // Calendar years and months are compared, not elapsed days: November 2021 to March 2022
      // gives 3 + 12 - 11 = 4, more than 3, hence months.
      if (a2 - a1 > 2)
        uniteDate = UniteDate::Annee;
      else if (m2 + 12 * (a2 - a1) - m1 > 3)
        uniteDate = UniteDate::Mois;
    } else if (type == dwTime && uniteHeure != UniteHeure::Heure) {
      // From the whole span: hours and minutes compared apart would put
      // 10:50 and 12:05 in one group per second.
      const double minutes = (max - min) * 1440;
      if (minutes > 60)
        uniteHeure = UniteHeure::Heure;
      else if (minutes > 2)
        uniteHeure = UniteHeure::Minute;
    }
  }

  // Groups.
  std::vector<TGroupedValues> groupes;
  // The keys written once: those of the classes, and the whole numbers of the dates and times.
  std::unordered_map<int64_t, String> clesClasses;
  std::unordered_map<int32_t, String> textesEntiers;
  const auto texteEntier = [&](int32_t AValeur) -> StringView {
    String& texte = textesEntiers[AValeur];
    // An empty text marks a number not written yet. The view stays valid as the map grows, since
    // unordered_map does not move its elements.
    if (texte.empty()) texte = Format(u"%d", {AValeur});
    return texte;
  };
  const TFormatSettings& reglages = TFormatSettings::Processus();
  for (size_t p = 0; p < cellules.size(); ++p) {
    const TypeInfosCell& cellule = cellules[p];
    if (FFiltreNiveau > 0 && cellule.Level != FFiltreNiveau) continue;
    const TypeDrawCell type = cellule.FDrawCell;
    if (type == dwHtml) continue;
    // A view of the cell's own text or of a key written above.
    StringView cle;
    const double v = cellule.GetStatDouble();
    switch (type) {
      case dwTexte:
        cle = cellule.ToString(iceStat);
        if (parInitiale && !cle.empty()) cle = cle.substr(0, 1);
        break;
      case dwNombre:
      case dwValTexte:
        if (largeurClasse > 0 && std::isfinite(v)) {
          // The class below the value, negative values included.
          const double k = std::floor(v / largeurClasse);
          // With a width of 20, -5 gives k = -1, the class from -20 to 0, while 5 falls in 0 to
          // 20; truncating would merge the two. The clamp keeps the conversion to 64 bits defined.
          String& ecrite = clesClasses[static_cast<int64_t>(std::clamp(k, -9.0e15, 9.0e15))];
          if (ecrite.empty()) ecrite = Format(u"%.1f < X < %.1f", {k * largeurClasse, (k + 1) * largeurClasse});
          cle = ecrite;
        } else {
          cle = cellule.ToString(iceStat);
        }
        break;
      case dwDate:
        if (v > 0) {
          int a, m, j;
          DecodeDate(v, a, m, j);
          // The key holds a single part of the date: by day, 5 March and 5 April share the group
          // 5; by month, so does the same month of two years.
          if (uniteDate == UniteDate::Annee)
            cle = texteEntier(a);
          else if (uniteDate == UniteDate::Mois)
            cle = reglages.ShortMonthNames[static_cast<size_t>(std::clamp(m, 1, 12) - 1)];
          else
            cle = texteEntier(j);
        }
        break;
      case dwTime: {
        int h, n, s, ms;
        DecodeTime(v, h, n, s, ms);
        cle = texteEntier(uniteHeure == UniteHeure::Heure ? h : uniteHeure == UniteHeure::Minute ? n : s);
        break;
      }
      case dwCoche:
        if (cellule.EstCoche()) cle = u"X";
        break;
      default: cle = cellule.ToString(iceStat); break;
    }
    // Empty texts, unticked boxes and dates of zero or less all end up in this one group.
    if (cle.empty()) cle = u"<vide>";
    // A NaN is counted as 0, because once added it would spoil its group's sum and the comparisons
    // of the sort below.
    const double contribution = EstTypeValorise(type) ? (std::isnan(v) ? 0 : v) : 1;
    bool nouveau = false;
    // The position is the one in the whole list, cells skipped by the level included, so it can
    // index that list directly.
    const int32_t indice = FPositionsGroupes.Ajouter(cle, static_cast<int32_t>(p), nouveau);
    // Both lists start empty and grow together, so the index returned is also the group's place in
    // groupes. The sort below ends this: from then on a group's cells are found by its FCaption.
    if (nouveau)
      groupes.push_back(TGroupedValues{String(cle), contribution, 0, type});
    else
      groupes[static_cast<size_t>(indice)].FValue += contribution;
  }

  // Largest value first; equal values keep the order their keys appeared in.
  std::stable_sort(groupes.begin(), groupes.end(),
                   [](const TGroupedValues& AA, const TGroupedValues& AB) { return AA.FValue > AB.FValue; });
  // Colours follow the final rank, hence after the sort; the eleventh group takes the first colour
  // again.
  for (size_t i = 0; i < groupes.size(); ++i) groupes[i].FColor = CouleursStatistiques[i % CouleursStatistiques.size()];
  FGroupes = std::move(groupes);
}

}  // namespace orv
