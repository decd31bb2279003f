/*
 * Copies an in-memory table into rows of typed cells, then groups, filters and sorts the copy.
 * ChargerTable finds one kind per column, and AffecterValeur stores each number in the member for
 * that kind; RemplirCellule and ComparerChampsInfo read it back by the same kind, so the three
 * switches must agree. Grouping adds group rows and changes the parent number of data rows,
 * without touching their cells. Rows come from the table as const pointers, so a change is made on
 * a copy and given to ModifierArticle.
 */
#include "debug/tables/TableXiData.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "database/tables/DbgXi.h"
#include "debug/tables/Chaines_Tables.h"
#include "foundation/text/TypesUtiles.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"

namespace orv {

namespace {

// Dates count in days, and a day has 86,400,000 milliseconds.
constexpr double kMilliseconde = 1.0 / 86400000.0;

// The value of a displayable value as the member of its kind wants it.
struct TNombres {
  int64_t Entier = 0;
  uint64_t NonSigne = 0;
  double Reel = 0;
};

// Offers the number in three forms, so that the caller can pick by the field's kind whatever type
// the value was stored in. A value that is not a number leaves zeros.
TNombres Nombres(const TValue& AValeur) {
  TNombres n;
  const TValue::TContenu& c = AValeur.Contenu();
  if (const auto* i = std::get_if<int64_t>(&c)) {
    n.Entier = *i;
    // A negative number wraps modulo 2^64: -1 becomes 18446744073709551615, and its low 32 bits
    // are what a sUInt cell keeps.
    n.NonSigne = static_cast<uint64_t>(*i);
    n.Reel = static_cast<double>(*i);
  } else if (const auto* u = std::get_if<uint64_t>(&c)) {
    n.Entier = static_cast<int64_t>(*u);
    n.NonSigne = *u;
    n.Reel = static_cast<double>(*u);
  } else if (const auto* d = std::get_if<double>(&c)) {
    n.Reel = *d;
    // Converting a double outside the int64 range is undefined, so the limit sits just under 2^63
    // (about 9.223e18). Beyond it, or for NaN and infinities, the integer stays 0. Otherwise the
    // fraction is cut: -2.7 gives -2.
    if (std::isfinite(*d) && std::fabs(*d) < 9.2e18) n.Entier = static_cast<int64_t>(*d);
    // Goes through the signed integer because converting a negative double straight to unsigned is
    // undefined as well.
    n.NonSigne = static_cast<uint64_t>(n.Entier);
  }
  return n;
}

// Relies on TypeAff being set already; the members of the other kinds keep their zero.
void AffecterValeur(TChampInfo& ACellule, const TValue& AValeur) {
  const TNombres n = Nombres(AValeur);
  switch (ACellule.TypeAff) {
    case sDate:
    case sTime:
    case sDuree:
    case sFloat: ACellule.Value = n.Reel; break;
    case sColor:
    case sInt: ACellule.IntValue = static_cast<int32_t>(n.Entier); break;
    case sUInt: ACellule.UIntValue = static_cast<uint32_t>(n.NonSigne); break;
    case sInt64:
    case sPointer: ACellule.Int64Value = n.Entier; break;
    case sUInt64: ACellule.UInt64Value = n.NonSigne; break;
    // These kinds live by their text alone, which the caller stores in Champ.
    case sString:
    case sDynArray:
    case sOther: break;
  }
}

// Compares instead of subtracting, which could overflow between distant values or wrap for
// unsigned ones.
template <class T>
int32_t Signe(T AA, T AB) {
  return AA < AB ? -1 : AB < AA ? 1 : 0;
}

// NaN compares false both ways and would look equal to everything, which breaks the consistent
// order a sort needs; it is ranked as 0.
double SansNaN(double AValeur) { return std::isnan(AValeur) ? 0 : AValeur; }

}  // namespace

// ---------------------------------------------------------------------------
// Kinds

TypeAffichable TypeAffichableDeType(TTypeKind AKind, StringView ANomType) {
  // The type kind gives the family and the declared name refines it. Names are compared exactly,
  // so an integer type under another name is shown as a plain sInt.
  switch (AKind) {
    case tkInteger:
      if (ANomType == u"Cardinal") return sUInt;
      if (ANomType == u"TColor") return sColor;
      return sInt;
    case tkFloat:
      // TDate and TDateTime share a kind; RemplirCellule decides from the value whether the time
      // is shown.
      if (ANomType == u"TDate" || ANomType == u"TDateTime") return sDate;
      if (ANomType == u"TTime") return sTime;
      if (ANomType == u"TypeDuree") return sDuree;
      return sFloat;
    case tkInt64: return ANomType == u"UInt64" ? sUInt64 : sInt64;
    case tkChar:
    case tkString:
    case tkWChar:
    case tkLString:
    case tkWString:
    case tkUString: return sString;
    case tkDynArray: return sDynArray;
    case tkClassRef:
    case tkPointer: return sPointer;
    default: return sOther;
  }
}

TypeAffichable TypeAffichableDeChamp(const TInfoChamp* AChamp) {
  if (AChamp == nullptr) return sUInt;
  if (AChamp->GetTypeInfo() == nullptr) return sOther;
  return TypeAffichableDeType(AChamp->GetTypeKind(), AChamp->GetNomTypeDeclare());
}

// ---------------------------------------------------------------------------
// Rows

String TypeLigneTable::GetStrChamp(int32_t AIndex) const {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (AIndex < 0 || static_cast<size_t>(AIndex) >= Champs.size()) return String(kTexteErrField);
  return Champs[static_cast<size_t>(AIndex)].Champ;
}

bool TypeLigneTable::GetRefInvalide(int32_t AIndex) const {
  if (AIndex < 0 || static_cast<size_t>(AIndex) >= Champs.size()) return false;
  return Champs[static_cast<size_t>(AIndex)].RefInvalide;
}

std::vector<String> ListeNomsChamps(const TCustomXi& AXi) {
  std::vector<String> noms;
  for (const String& description : TDbgXi::NomsChampsApercu(AXi)) {
    const size_t espace = description.find(u' ');
    // A description without a space is taken whole.
    noms.push_back(espace == String::npos ? description : description.substr(0, espace));
  }
  // The first entry stands for the article number. Its place is kept, so that position p means the
  // same in the names, the values and the cells of a row.
  if (!noms.empty()) noms.front() = String(kNomColonneNumero);
  return noms;
}

int32_t ComparerChampsInfo(const TChampInfo& AA, const TChampInfo& AB) {
  // Only the kind of AA is looked at: both cells must come from the same column, whose rows share
  // one kind.
  switch (AA.TypeAff) {
    case sColor:
    case sInt: return Signe(AA.IntValue, AB.IntValue);
    case sInt64:
    case sPointer: return Signe(AA.Int64Value, AB.Int64Value);
    case sUInt: return Signe(AA.UIntValue, AB.UIntValue);
    case sUInt64: return Signe(AA.UInt64Value, AB.UInt64Value);
    case sString:
    case sDynArray:
    case sOther: {
      int32_t resultat = 0;
      ComparerTextes(AA.Champ, AB.Champ, resultat);
      return resultat;
    }
    case sDate:
    case sTime:
    case sDuree:
    case sFloat: return Signe(SansNaN(AA.Value), SansNaN(AB.Value));
  }
  return 0;
}

// ---------------------------------------------------------------------------
// The copy

TTableXiData::TTableXiData(TOnProgressProc AProgression) : FProgression(std::move(AProgression)) {
  // Tells the table which fields of TypeLigneTable hold the parent, the group mark, the unfolded
  // state, the rank and the visibility. They are given as text, so renaming a field there means
  // changing it here.
  DeclarerChamps(u"FNumeroPere", u"FEstUnPere", u"", u"FEstDeploye", u"FChampTri", u"FVisible");
}

// The answer False leaves the fallback to the caller: a coloured text in the grid, or the stored
// text for a group title.
bool TTableXiData::RemplirCellule(const TChampInfo& AValeur, TypeInfosCell& ACellule) {
  switch (AValeur.TypeAff) {
    case sDate: {
      TypeDateTimeFormat format{dfAnnee4Digits};
      // The time is added only when the value has a fraction of a millisecond or more: 46005.0
      // shows the date alone, 46005.5 the time as well. A smaller fraction counts as rounding.
      if (std::fabs(AValeur.Value - std::trunc(AValeur.Value)) >= kMilliseconde) {
        format.Inclure(dfAvecHeures);
        format.Inclure(dfAvecSecondes);
      }
      ACellule.CreateDate(AValeur.Value, format);
      return true;
    }
    case sTime: ACellule.CreateTime(AValeur.Value); return true;
    case sDuree: ACellule.CreateDuree(AValeur.Value, nullptr, azDefaut); return true;
    case sColor: {
      TShapeInfos forme;
      forme.CreateFull(csRect, u"", TCtrlColors::CreateOne(AValeur.IntValue, clNone), u"", pFin);
      // At least six hexadecimal digits, padded with zeros: 18 gives #000012.
      ACellule.CreateShapeText(forme, taLeftJustify, taVerticalCenter, Format(u"#%.6x", {AValeur.IntValue}),
                               taLeftJustify);
      return true;
    }
    case sFloat: ACellule.CreateNombre(AValeur.Value, 2, azDefaut, false); return true;
    case sInt: ACellule.CreateNombre(AValeur.IntValue, 0, azDefaut, false); return true;
    case sInt64: ACellule.CreateNombre(static_cast<double>(AValeur.Int64Value), 0, azDefaut, false); return true;
    case sUInt: ACellule.CreateNombre(AValeur.UIntValue, 0, azDefaut, false); return true;
    case sUInt64: ACellule.CreateNombre(static_cast<double>(AValeur.UInt64Value), 0, azDefaut, false); return true;
    case sPointer:
      // The address is carried as a number beside its hexadecimal text.
      ACellule.CreateValTexte(static_cast<double>(AValeur.Int64Value), u"", Format(u"$%x", {AValeur.Int64Value}), 0,
                              azDefaut);
      return true;
    case sString: ACellule.CreateStd(AValeur.Champ); return true;
    case sDynArray:
    case sOther: return false;
  }
  return false;
}

// Reads the names and kinds once, then makes one row per article. A null or empty source skips the
// copy and its progress, but the index is still refreshed.
void TTableXiData::ChargerTable(TCustomXi* ASource) {
  FSource = ASource;
  const int32_t nombre = ASource != nullptr ? ASource->NombreArticles() : 0;
  if (nombre > 0) {
    Progresser(LoadResString(RS_SerialisationTable), 0, nombre);
    try {
      const std::vector<String> noms = ListeNomsChamps(*ASource);
      const TInfosChamps& infos = ASource->GetInfosChamps();
      std::vector<TInfoChamp*> champs(noms.size(), nullptr);
      // Preset to sUInt because the loop below starts at 1: cell 0, the article number, keeps this
      // kind.
      std::vector<TypeAffichable> genres(noms.size(), sUInt);
      for (size_t p = 1; p < noms.size(); ++p) {
        champs[p] = infos.GetInfoChamp(noms[p]);
        genres[p] = TypeAffichableDeChamp(champs[p]);
      }
      const String decoupage = LoadResString(RS_DecoupageDonnees);
      Progresser(decoupage, 0, nombre);
      PrevoirArticles(nombre, int64_t{64} << 20);
      TypeInfosCell cellule;
      int32_t faites = 0;
      for (const uint32_t numero : ASource->GetNumeros()) {
        std::vector<TValueAffichable> valeurs = TDbgXi::ValeursApercu(*ASource, numero);
        TypeLigneTable ligne;
        std::vector<TChampInfo> cellules;
        cellules.reserve(noms.size());
        // Bounded by both lists, so a row with fewer values than names simply ends early.
        for (size_t p = 0; p < noms.size() && p < valeurs.size(); ++p) {
          TChampInfo c;
          c.TypeAff = genres[p];
          if (p == 0) {
            // The number is stored as a value for sorting, as text for display and grouping, and
            // in the row as the link back to the source article.
            c.UIntValue = numero;
            c.Champ = UIntToStr(numero);
            ligne.FNumeroDistant = numero;
          } else {
            AffecterValeur(c, valeurs[p].Value);
            // Moves the text out, which is fine as the list of values belongs to this row alone
            // and its number has just been read.
            c.Champ = std::move(valeurs[p].AsString);
          }
          // A value that came without text takes the one its drawn cell would show. Grouping
          // compares these texts, so rows left empty would fall into one group.
          if (c.Champ.empty() && RemplirCellule(c, cellule)) c.Champ = cellule.ToString(iceCsv);
          cellules.push_back(std::move(c));
        }
        // The cells are shared and constant from here on, so the rewrites of the row that follow
        // do not copy them.
        ligne.Champs = TCellulesLigne(std::move(cellules));
        AjouterArticleEnDeplacant(&ligne);
        Progresser(decoupage, ++faites, nombre);
      }
    } catch (...) {
      // A table the copy cannot read shows what was read of it.
    }
    // After the catch, so that the end is announced even when the copy stopped halfway.
    Progresser(u"", -1, nombre);
  }
  ActualiserIndex();
}

bool TTableXiData::GetLigneDonnee(uint32_t ANumero, TypeLigneTable& ALigne) const {
  const TypeLigneTable* ligne = Contenu(ANumero);
  if (ligne == nullptr || ligne->FEstUnPere) return false;
  ALigne = *ligne;
  return true;
}

void TTableXiData::MarquerFiltre(uint32_t ANumero, bool AFiltre) {
  const TypeLigneTable* ligne = Contenu(ANumero);
  // An unchanged mark returns early and spares a rewrite of the row.
  if (ligne == nullptr || ligne->FEstUnPere || ligne->FFiltre == AFiltre) return;
  TypeLigneTable copie = *ligne;
  copie.FFiltre = AFiltre;
  ModifierArticle(ANumero, &copie);
}

void TTableXiData::AnnulerFiltre() {
  for (const uint32_t numero : GetNumeros()) {
    const TypeLigneTable* ligne = Contenu(numero);
    // Rows not marked are left alone, so cancelling costs a rewrite only for the hidden ones.
    if (ligne == nullptr || !ligne->FFiltre) continue;
    TypeLigneTable copie = *ligne;
    copie.FFiltre = false;
    ModifierArticle(numero, &copie);
  }
}

// ---------------------------------------------------------------------------
// Grouping and sorting

void TAffichageTableXi::ChargerTable(TCustomXi* ASource) {
  // The inherited load adds rows without removing any, so the old ones go first. The grouping list
  // is emptied too, since it points to fields of the previous source.
  Vider();
  FGroupBy.clear();
  FColonneTri = 0;
  TTableXiData::ChargerTable(ASource);
  RecalculerVisibilite();
}

bool TAffichageTableXi::EstGroupBy(const TInfoChamp* AChamp) const {
  return std::find(FGroupBy.begin(), FGroupBy.end(), AChamp) != FGroupBy.end();
}

void TAffichageTableXi::SetColonneTri(int32_t AIndexCellule) {
  FColonneTri = AIndexCellule;
  // Refreshes the order, which ComparerContenus computes from the new column.
  ActualiserIndex();
}

// Ungrouping hands the children of each group on the field to that group's own parent; grouping
// splits the deepest groups further. Either way the child counts are redone at the end.
void TAffichageTableXi::BasculerGroupBy(TInfoChamp* AChamp, int32_t AIndexCellule) {
  std::vector<uint32_t> groupes;
  // Listed before anything changes, so that the groups created below are not split in their turn.
  for (const uint32_t numero : GetNumeros())
    if (Contenu(numero)->FEstUnPere) groupes.push_back(numero);

  if (EstGroupBy(AChamp)) {
    TNumerosArticles aSupprimer;
    for (const uint32_t groupe : groupes) {
      const TypeLigneTable* ligne = Contenu(groupe);
      if (ligne->FGroupByChamp != AChamp) continue;
      // With rows grouped on A then B, removing A gives its B groups the parent 0, and removing B
      // gives the data rows back to their A group.
      const uint32_t grandPere = ligne->FNumeroPere;
      for (const uint32_t fils : GetListeFils(groupe, true, false)) {
        TypeLigneTable copie = *Contenu(fils);
        copie.FNumeroPere = grandPere;
        ModifierArticle(fils, &copie);
      }
      aSupprimer.push_back(groupe);
    }
    // Done last, once the children hang from another parent.
    SupprimerArticles(aSupprimer);
    FGroupBy.erase(std::find(FGroupBy.begin(), FGroupBy.end(), AChamp));
  } else {
    FGroupBy.push_back(AChamp);
    if (groupes.empty()) {
      GrouperFils(0, AChamp, AIndexCellule);
    } else {
      // Called for the outer groups too, where it changes nothing: GrouperFils passes over
      // children that are groups themselves.
      for (const uint32_t groupe : groupes) GrouperFils(groupe, AChamp, AIndexCellule);
    }
  }

  for (const uint32_t numero : GetNumeros()) {
    const TypeLigneTable* ligne = Contenu(numero);
    if (!ligne->FEstUnPere) continue;
    const int32_t fils = NombreFils(numero);
    // Rewrites just the groups whose count moved.
    if (ligne->FCntFils == fils) continue;
    TypeLigneTable copie = *ligne;
    copie.FCntFils = fils;
    ModifierArticle(numero, &copie);
  }
}

void TAffichageTableXi::GrouperFils(uint32_t APere, TInfoChamp* AChamp, int32_t AIndexCellule) {
  // Keys compared exactly: texts differing by case make two groups.
  std::unordered_map<String, uint32_t> groupes;
  for (const uint32_t fils : GetListeFils(APere, true, false)) {
    TypeLigneTable copie = *Contenu(fils);
    if (copie.FEstUnPere) continue;
    // The key is the displayed text. A row without that cell gives "#ErrField", so such rows
    // gather in one group.
    const String cle = copie.GetStrChamp(AIndexCellule);
    // One lookup both finds and inserts; the 0 holds the place until the new group row has its
    // number.
    auto [it, nouveau] = groupes.try_emplace(cle, 0);
    if (nouveau) {
      TypeLigneTable groupe;
      groupe.FEstUnPere = true;
      // Created unfolded, so grouping does not make the rows disappear from view.
      groupe.FEstDeploye = true;
      groupe.FGroupByChamp = AChamp;
      // The title is the whole typed cell of the first row met, not just its text, so that groups
      // sort by value: 2 comes before 10.
      if (AIndexCellule >= 0 && static_cast<size_t>(AIndexCellule) < copie.Champs.size())
        groupe.FTitle = copie.Champs[static_cast<size_t>(AIndexCellule)];
      else
        groupe.FTitle.Champ = cle;
      groupe.FNumeroPere = APere;
      it->second = AjouterArticleEnDeplacant(&groupe);
    }
    copie.FNumeroPere = it->second;
    ModifierArticle(fils, &copie);
  }
}

void TAffichageTableXi::GetInfosCumulContenu(TypeInfoCumul& AInfos, uint32_t, const TypeLigneTable& AContenu) {
  const auto position = std::find(FGroupBy.begin(), FGroupBy.end(), AContenu.FGroupByChamp);
  // Levels start at 1 for the outermost grouping. With fields A then B, a group on B is at level 2
  // of 3, the third being the data rows.
  const int32_t niveau = static_cast<int32_t>(position - FGroupBy.begin()) + 1;
  AInfos = TypeInfoCumul::CreateLevel(AContenu.FEstDeploye, niveau, NombreNiveaux(), dcLigne);
  // A group row may be selected: the overview's commands answer for it.
  AInfos.OptionsCumul.Inclure(ocSelectionnable);
  AInfos.Initialized = true;
}

int32_t TAffichageTableXi::ComparerContenus(const TypeLigneTable& AA, const TypeLigneTable& AB) {
  int32_t resultat = 0;
  // Groups are compared by their title whatever the sort column is.
  if (AA.FEstUnPere) {
    resultat = ComparerChampsInfo(AA.FTitle, AB.FTitle);
  } else {
    // A negative column becomes a huge index and fails the test below, which leaves the rows
    // equal.
    const size_t c = static_cast<size_t>(FColonneTri);
    if (c < AA.Champs.size() && c < AB.Champs.size()) resultat = ComparerChampsInfo(AA.Champs[c], AB.Champs[c]);
  }
  // The direction is applied here once, so ComparerChampsInfo always answers in ascending order.
  return resultat * SensTri(1);
}

}  // namespace orv
