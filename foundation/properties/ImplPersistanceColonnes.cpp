/*
 * Reads and writes a list's column layout in one property tree, turning a column name and a field
 * into a dotted path such as "Colonne_Prix.Rang". Access to a single column goes through the path
 * helpers, while searches by rank or visibility walk the top-level entries in tree order. A pixel
 * width has a meaning only together with the saved DPI, so that DPI is set before widths are
 * stored through SetLargeur. Two groups of methods share the same keys: GetTailleEnPX gives no
 * width without a saved DPI, whereas GetLargeur falls back to the reference DPI.
 */
#include "foundation/properties/ImplPersistanceColonnes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/rtl/Format.h"

namespace orv {

namespace {

// These strings are the keys of the stored tree: after a change to one of them, layouts already
// saved under the old key would no longer be found.
constexpr StringView kPrefixeColonne = u"Colonne_";
constexpr StringView kRang = u"Rang";
constexpr StringView kVisible = u"Visible";
constexpr StringView kTailleEnPX = u"TailleEnPX";
constexpr StringView kTailleEnMM = u"TailleEnMM";
constexpr StringView kTri = u"Tri";
constexpr StringView kSensTri = u"SensTri";
constexpr StringView kDisponible = u"Disponible";
constexpr StringView kEditable = u"Editable";
constexpr StringView kDPIMemorise = u"DPIMemorise";
constexpr StringView kNombreNiveaux = u"NombreNiveaux";
constexpr StringView kNiveauCourant = u"NiveauCourant";
constexpr StringView kCumul = u"Cumul";

String Chemin(StringView ACle, StringView AChamp) {
  String chemin(ACle);
  chemin += u'.';
  chemin += AChamp;
  return chemin;
}

// Folds ASCII letters only, so "colonne_A" and "COLONNE_A" both pass; a name shorter than the
// prefix fails before any character is read.
bool CommenceParColonneSansCasse(StringView ANom) {
  if (ANom.size() < kPrefixeColonne.size()) return false;
  for (size_t i = 0; i < kPrefixeColonne.size(); ++i) {
    char16_t a = ANom[i], b = kPrefixeColonne[i];
    if (a >= u'a' && a <= u'z') a = static_cast<char16_t>(a - u'a' + u'A');
    if (b >= u'a' && b <= u'z') b = static_cast<char16_t>(b - u'a' + u'A');
    if (a != b) return false;
  }
  return true;
}

// The sub-tree of a top-level entry; a plain value there is of the wrong kind.
const TProprietes& SousArbre(const TypeValeurProp& AValeur) { return *AValeur.EnProprietes(); }

// "Tri" of a top-level column entry, 0 when absent.
int32_t TriEntree(const TypeValeurProp& AEntree) { return SousArbre(AEntree).Get(kTri, int32_t{0}); }

}  // namespace

TImplPersistanceColonnes::TImplPersistanceColonnes()
    : TObjetInterfacable(true), FProprietes(CreerPossede<TProprietes>()) {}

TImplPersistanceColonnes::~TImplPersistanceColonnes() = default;

String TImplPersistanceColonnes::CleColonne(StringView ANom) { return Format(u"Colonne_%s", {ANom}); }

// Every path read goes through here, so callers see one exception type for a damaged entry,
// whether the path or the value's kind is wrong.
bool TImplPersistanceColonnes::Valeur(StringView AChemin, TypeValeurProp& AValeur) const {
  try {
    return FProprietes->ChercherValeur(AChemin, AValeur);
  } catch (const EExceptionProprietePathInvalide& e) {
    // A column entry that holds a plain value: the stored value is of the wrong kind.
    throw EExceptionProprieteTypeMismatch(e.Message());
  }
}

// AValeur is written only when the field exists; callers rely on this by loading their default
// into it first.
bool TImplPersistanceColonnes::LireEntier(StringView ANom, StringView AChamp, int32_t& AValeur) const {
  TypeValeurProp v;
  if (!Valeur(Chemin(CleColonne(ANom), AChamp), v)) return false;
  AValeur = v.EnInteger();
  return true;
}

bool TImplPersistanceColonnes::LireBooleen(StringView ANom, StringView AChamp, bool& AValeur) const {
  TypeValeurProp v;
  if (!Valeur(Chemin(CleColonne(ANom), AChamp), v)) return false;
  AValeur = v.EnBoolean();
  return true;
}

void TImplPersistanceColonnes::Ecrire(StringView ANom, StringView AChamp, TypeValeurProp AValeur) {
  FProprietes->Affecter(Chemin(CleColonne(ANom), AChamp), std::move(AValeur));
}

void TImplPersistanceColonnes::Supprimer(StringView ANom, StringView AChamp) {
  FProprietes->Supprimer(Chemin(CleColonne(ANom), AChamp), true);
}

bool TImplPersistanceColonnes::EstVide() { return FProprietes->NbProprietes() == 0; }

// Widths already stored are not rescaled: they are read as pixels at the new DPI from then on.
void TImplPersistanceColonnes::SetDPIMemorise(int32_t ADPI) { FProprietes->Affecter(kDPIMemorise, ADPI); }

bool TImplPersistanceColonnes::ColonneExiste(StringView ANom) { return FProprietes->ProprieteExiste(CleColonne(ANom)); }

// Needs both the stored width and a saved DPI above 0; otherwise ALargeur stays 0 and the result
// is false. A width of 100 saved at 96 DPI and asked at 144 gives 100 * 144 / 96 = 150.
bool TImplPersistanceColonnes::GetTailleEnPX(StringView ANom, int32_t& ALargeur, int32_t ADPICourant) {
  ALargeur = 0;
  int32_t pixels = 0;
  if (!LireEntier(ANom, kTailleEnPX, pixels)) return false;
  TypeValeurProp dpi;
  if (!Valeur(kDPIMemorise, dpi)) return false;
  const int32_t memorise = dpi.EnInteger();
  if (memorise <= 0 || ADPICourant <= 0) return false;
  ALargeur = ConvertirTaille(pixels, ADPICourant, memorise);
  return true;
}

bool TImplPersistanceColonnes::GetTailleEnMM(StringView ANom, int32_t& ALargeur) {
  // LireEntier leaves its output alone when the field is absent, so the 0 has to be set here.
  ALargeur = 0;
  return LireEntier(ANom, kTailleEnMM, ALargeur);
}

bool TImplPersistanceColonnes::GetDisponible(StringView ANom, bool& ADisponible) {
  return LireBooleen(ANom, kDisponible, ADisponible);
}

bool TImplPersistanceColonnes::GetEditable(StringView ANom, bool& AEditable) {
  return LireBooleen(ANom, kEditable, AEditable);
}

bool TImplPersistanceColonnes::GetRang(StringView ANom, int32_t& ARang) { return LireEntier(ANom, kRang, ARang); }

bool TImplPersistanceColonnes::GetVisible(StringView ANom, bool& AVisible) {
  return LireBooleen(ANom, kVisible, AVisible);
}

int32_t TImplPersistanceColonnes::ConvertirTaille(double AValeur, int32_t AMultiplicateur, int32_t ADiviseur) {
  // Computed in double, so the product cannot overflow an int32_t and a zero divisor yields an
  // infinity or NaN instead of an integer fault.
  const double resultat = AValeur * AMultiplicateur / ADiviseur;
  // A division by zero or a damaged value gives no width rather than an undefined conversion.
  if (std::isnan(resultat)) return 0;
  // The bounds are tested before the cast, because converting an out-of-range double to an int32_t
  // is undefined; infinities are caught here too.
  if (resultat >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (resultat <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(std::trunc(resultat));
}

// The rank and the direction are read independently, and each output is written only when its
// value is there: ARangTri keeps the caller's value when the result is false, ASens when AAvecSens
// is false.
bool TImplPersistanceColonnes::GetTri(StringView ANom, int32_t& ARangTri, bool& AAvecSens, int8_t& ASens) {
  AAvecSens = false;
  // -1 stands for "no rank stored", so a stored 0 still counts as a rank here, unlike in the
  // one-argument GetTri, where 0 means unsorted.
  int32_t rang = -1;
  LireEntier(ANom, kTri, rang);
  const bool trie = rang != -1;
  if (trie) ARangTri = rang;
  int32_t sens = 0;
  LireEntier(ANom, kSensTri, sens);
  AAvecSens = sens != 0;
  // Keeps the low byte and reads it as signed, so a stored 255 and a stored -1 both give -1.
  if (AAvecSens) ASens = static_cast<int8_t>(static_cast<uint8_t>(sens & 0xFF));
  return trie;
}

bool TImplPersistanceColonnes::GetCumul(int32_t& ACumul) {
  TypeValeurProp v;
  if (!Valeur(kCumul, v)) return false;
  ACumul = v.EnInteger();
  return true;
}

// True as soon as one of the two values is stored; the missing one is then returned as 0.
bool TImplPersistanceColonnes::GetNiveaux(int32_t& ANombreNiveaux, int32_t& ANiveauCourant) {
  const bool existe = FProprietes->ProprieteExiste(kNombreNiveaux) || FProprietes->ProprieteExiste(kNiveauCourant);
  ANombreNiveaux = FProprietes->Get(kNombreNiveaux, int32_t{0});
  ANiveauCourant = FProprietes->Get(kNiveauCourant, int32_t{0});
  return existe;
}

void TImplPersistanceColonnes::SetRang(StringView ANom, int32_t ARang) { Ecrire(ANom, kRang, ARang); }

void TImplPersistanceColonnes::SetTailleEnPX(StringView ANom, int32_t ALargeur) { Ecrire(ANom, kTailleEnPX, ALargeur); }

void TImplPersistanceColonnes::SetTailleEnMM(StringView ANom, int32_t ALargeur) { Ecrire(ANom, kTailleEnMM, ALargeur); }

void TImplPersistanceColonnes::SetVisible(StringView ANom, bool AVisible) { Ecrire(ANom, kVisible, AVisible); }

void TImplPersistanceColonnes::SetDisponible(StringView ANom, bool ADisponible) {
  Ecrire(ANom, kDisponible, ADisponible);
}

void TImplPersistanceColonnes::SetEditable(StringView ANom, bool AEditable) { Ecrire(ANom, kEditable, AEditable); }

void TImplPersistanceColonnes::SetCumul(int32_t ACumul) { FProprietes->Affecter(kCumul, ACumul); }

void TImplPersistanceColonnes::SetNiveaux(int32_t ANombreNiveaux, int32_t ANiveauCourant) {
  FProprietes->Affecter(kNombreNiveaux, ANombreNiveaux);
  FProprietes->Affecter(kNiveauCourant, ANiveauCourant);
}

// Keeps a sort rank on one column at a time. With A at rank 1 and B at rank 2, giving rank 1 to B
// removes both sort fields from A, and rank 2 is left without a column.
void TImplPersistanceColonnes::SetTri(StringView ANom, bool ATrie, int32_t ARangTri, bool AAvecSens, int8_t ASens) {
  if (!ATrie) {
    Supprimer(ANom, kTri);
    Supprimer(ANom, kSensTri);
    return;
  }
  Ecrire(ANom, kTri, ARangTri);
  // Without a direction, one stored earlier for this column is kept.
  if (AAvecSens) Ecrire(ANom, kSensTri, static_cast<int32_t>(ASens));
  const String cle = CleColonne(ANom);
  for (int32_t i = 0; i < FProprietes->NbProprietes(); ++i) {
    String nom;
    TypeValeurProp entree;
    FProprietes->GetPropNumero(i, nom, entree);
    // The column just written now holds the rank as well, so it must be skipped or it would lose
    // its own sort.
    if (!CommenceParColonneSansCasse(nom) || nom == cle) continue;
    if (TriEntree(entree) != ARangTri) continue;
    // Only one other column held the rank.
    FProprietes->Supprimer(Chemin(nom, kTri), true);
    FProprietes->Supprimer(Chemin(nom, kSensTri), true);
    break;
  }
}

// Lists the column names by ascending rank, ties by name. With B at 2, A without a rank and C at
// 0, A and C both count as 1 and the result is A, C, B.
std::vector<String> TImplPersistanceColonnes::ListeColonnesParRang() {
  struct TypeRang {
    String Nom;
    int32_t Rang;
  };
  std::vector<TypeRang> rangs;
  for (int32_t i = 0; i < FProprietes->NbProprietes(); ++i) {
    String nom;
    TypeValeurProp entree;
    FProprietes->GetPropNumero(i, nom, entree);
    // This prefix test is case-sensitive, unlike the one used by the sort searches.
    if (!StringView(nom).starts_with(kPrefixeColonne)) continue;
    int32_t rang = 1;
    TypeValeurProp valeur;
    if (SousArbre(entree).ChercherValeur(kRang, valeur)) rang = std::max(1, valeur.EnInteger());
    rangs.push_back({nom.substr(kPrefixeColonne.size()), rang});
  }
  std::stable_sort(rangs.begin(), rangs.end(), [](const TypeRang& AA, const TypeRang& AB) {
    return AA.Rang != AB.Rang ? AA.Rang < AB.Rang : AA.Nom < AB.Nom;
  });
  std::vector<String> noms;
  noms.reserve(rangs.size());
  for (TypeRang& r : rangs) noms.push_back(std::move(r.Nom));
  return noms;
}

// Returns the first match in tree order, or an empty string when there is none. TriEntree reads a
// missing rank as 0, so asking for rank 0 finds a column that is not sorted.
String TImplPersistanceColonnes::GetColonneDeTri(int32_t ARangTri) {
  for (int32_t i = 0; i < FProprietes->NbProprietes(); ++i) {
    String nom;
    TypeValeurProp entree;
    FProprietes->GetPropNumero(i, nom, entree);
    if (CommenceParColonneSansCasse(nom) && TriEntree(entree) == ARangTri) return nom.substr(kPrefixeColonne.size());
  }
  return {};
}

bool TImplPersistanceColonnes::GetSensDeTri(int32_t ARangTri, int8_t& ASens) {
  // 1 is the direction given both when no column has the rank and when the column found has no
  // stored direction; only the result tells the two apart.
  ASens = 1;
  for (int32_t i = 0; i < FProprietes->NbProprietes(); ++i) {
    String nom;
    TypeValeurProp entree;
    FProprietes->GetPropNumero(i, nom, entree);
    if (!CommenceParColonneSansCasse(nom) || TriEntree(entree) != ARangTri) continue;
    ASens = static_cast<int8_t>(static_cast<uint8_t>(SousArbre(entree).Get(kSensTri, int32_t{1}) & 0xFF));
    return true;
  }
  return false;
}

// Differs from GetVisible in that AVisible is set to false when nothing is stored, instead of
// keeping the caller's value.
bool TImplPersistanceColonnes::GetVisibiliteMemorisee(StringView ANom, bool& AVisible) {
  AVisible = false;
  return LireBooleen(ANom, kVisible, AVisible);
}

// Removes the whole sub-tree of each column, so its rank, widths, sort and flags go together.
void TImplPersistanceColonnes::SupprimerColonnes(const std::vector<String>& ANoms) {
  for (const String& nom : ANoms) FProprietes->Supprimer(CleColonne(nom), true);
}

void TImplPersistanceColonnes::SupprimerTailles(StringView ANom) {
  Supprimer(ANom, kTailleEnPX);
  Supprimer(ANom, kTailleEnMM);
}

std::vector<String> TImplPersistanceColonnes::ListeColonnesVisibles() {
  std::vector<String> noms;
  for (int32_t i = 0; i < FProprietes->NbProprietes(); ++i) {
    String nom;
    TypeValeurProp entree;
    FProprietes->GetPropNumero(i, nom, entree);
    // Top-level scalars such as the DPI have no sub-tree to look into and must be passed over
    // before SousArbre dereferences one. The prefix itself is not checked here.
    if (entree.TypeProp() != tvProprietes) continue;
    TypeValeurProp visible;
    if (SousArbre(entree).ChercherValeur(kVisible, visible) && visible.EnBoolean())
      noms.push_back(nom.size() > kPrefixeColonne.size() ? nom.substr(kPrefixeColonne.size()) : String());
  }
  return noms;
}

// ---- What the display-settings extension uses

bool TImplPersistanceColonnes::GetLargeur(StringView ANom, int32_t ADPI, int32_t& ALargeur) {
  int32_t pixels = 0;
  if (!LireEntier(ANom, kTailleEnPX, pixels)) return false;
  ALargeur = ConvertirLargeur(pixels, GetDPIMemorise(), ADPI);
  return true;
}

// Converts in the opposite direction to GetLargeur: 150 pixels at 144 DPI with a saved DPI of 96
// are stored as 150 * 96 / 144 = 100.
void TImplPersistanceColonnes::SetLargeur(StringView ANom, int32_t ALargeur, int32_t ADPI) {
  Ecrire(ANom, kTailleEnPX, ConvertirLargeur(ALargeur, ADPI, GetDPIMemorise()));
}

int32_t TImplPersistanceColonnes::GetTri(StringView ANom) {
  int32_t rang = 0;
  return LireEntier(ANom, kTri, rang) ? rang : 0;
}

// Unlike the five-argument SetTri, this does not take the rank away from another column; the
// caller keeps ranks distinct.
void TImplPersistanceColonnes::SetTri(StringView ANom, int32_t ARangTri) { Ecrire(ANom, kTri, ARangTri); }

int32_t TImplPersistanceColonnes::GetDPIMemorise() const {
  TypeValeurProp v;
  // A saved DPI of another kind, or of 0 or less, is treated as absent, so the result is always
  // above 0 and can serve as a divisor.
  if (!Valeur(kDPIMemorise, v) || v.TypeProp() != tvInteger || v.EnInteger() <= 0) return kDPIReferenceColonnes;
  return v.EnInteger();
}

int32_t TImplPersistanceColonnes::ConvertirLargeur(int32_t ALargeur, int32_t ADPIDe, int32_t ADPIVers) {
  if (ADPIDe <= 0 || ADPIVers <= 0 || ADPIDe == ADPIVers) return ALargeur;
  // The 64-bit product holds any two int32_t factors, and multiplying before dividing keeps
  // precision: 101 * 144 / 96 gives 151, whereas dividing first would give 101.
  const int64_t largeur = static_cast<int64_t>(ALargeur) * ADPIVers / ADPIDe;
  return static_cast<int32_t>(
      std::clamp<int64_t>(largeur, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace orv
