#include "foundation/properties/ImplPersistanceColonnes.h"

#include <algorithm>
#include <limits>

namespace orv {

namespace {

constexpr StringView kPrefixeColonne = u"Colonne_";
constexpr StringView kRang = u"Rang";
constexpr StringView kVisible = u"Visible";
constexpr StringView kTailleEnPX = u"TailleEnPX";
constexpr StringView kTri = u"Tri";
constexpr StringView kDPIMemorise = u"DPIMemorise";

// A value of the expected kind; anything else (another writer's tree) counts as absent.
bool LireValeur(const TProprietes& AProprietes, StringView AChemin, TypeTypeProp AType, TypeValeurProp& AValeur) {
  return AProprietes.ProprieteExiste(AChemin) && AProprietes.ChercherValeur(AChemin, AValeur) &&
         AValeur.TypeProp() == AType;
}

}  // namespace

String TImplPersistanceColonnes::Chemin(StringView ACle, StringView AValeur) {
  String chemin(kPrefixeColonne);
  chemin += ACle;
  chemin += u'.';
  chemin += AValeur;
  return chemin;
}

bool TImplPersistanceColonnes::GetRang(StringView ACle, int32_t& ARang) const {
  TypeValeurProp valeur;
  if (!LireValeur(FProprietes, Chemin(ACle, kRang), tvInteger, valeur)) return false;
  ARang = valeur.EnInteger();
  return true;
}

void TImplPersistanceColonnes::SetRang(StringView ACle, int32_t ARang) {
  FProprietes.Affecter(Chemin(ACle, kRang), TypeValeurProp(ARang));
}

bool TImplPersistanceColonnes::GetVisible(StringView ACle, bool& AVisible) const {
  TypeValeurProp valeur;
  if (!LireValeur(FProprietes, Chemin(ACle, kVisible), tvBoolean, valeur)) return false;
  AVisible = valeur.EnBoolean();
  return true;
}

void TImplPersistanceColonnes::SetVisible(StringView ACle, bool AVisible) {
  FProprietes.Affecter(Chemin(ACle, kVisible), TypeValeurProp(AVisible));
}

bool TImplPersistanceColonnes::GetLargeur(StringView ACle, int32_t ADPI, int32_t& ALargeur) const {
  TypeValeurProp valeur;
  if (!LireValeur(FProprietes, Chemin(ACle, kTailleEnPX), tvInteger, valeur)) return false;
  ALargeur = ConvertirLargeur(valeur.EnInteger(), GetDPIMemorise(), ADPI);
  return true;
}

void TImplPersistanceColonnes::SetLargeur(StringView ACle, int32_t ALargeur, int32_t ADPI) {
  FProprietes.Affecter(Chemin(ACle, kTailleEnPX), TypeValeurProp(ConvertirLargeur(ALargeur, ADPI, GetDPIMemorise())));
}

int32_t TImplPersistanceColonnes::GetTri(StringView ACle) const {
  TypeValeurProp valeur;
  if (!LireValeur(FProprietes, Chemin(ACle, kTri), tvInteger, valeur)) return 0;
  return valeur.EnInteger();
}

void TImplPersistanceColonnes::SetTri(StringView ACle, int32_t ANiveau) {
  FProprietes.Affecter(Chemin(ACle, kTri), TypeValeurProp(ANiveau));
}

int32_t TImplPersistanceColonnes::GetDPIMemorise() const {
  TypeValeurProp valeur;
  if (!LireValeur(FProprietes, kDPIMemorise, tvInteger, valeur) || valeur.EnInteger() <= 0)
    return kDPIReferenceColonnes;
  return valeur.EnInteger();
}

void TImplPersistanceColonnes::SetDPIMemorise(int32_t ADPI) {
  if (ADPI <= 0) return;
  FProprietes.Affecter(kDPIMemorise, TypeValeurProp(ADPI));
}

int32_t TImplPersistanceColonnes::ConvertirLargeur(int32_t ALargeur, int32_t ADPIDe, int32_t ADPIVers) {
  if (ADPIDe <= 0 || ADPIVers <= 0 || ADPIDe == ADPIVers) return ALargeur;
  const int64_t largeur = static_cast<int64_t>(ALargeur) * ADPIVers / ADPIDe;
  return static_cast<int32_t>(
      std::clamp<int64_t>(largeur, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace orv
