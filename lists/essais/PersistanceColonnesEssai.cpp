/*
 * Column settings live in one sorted map, under keys that Cle builds from a column name and a
 * field. Values enter through Ecrire, which also feeds the optional journal, and the typed getters
 * fetch them through Lire, where a test's AvantLecture hook runs first. Getters return false for a
 * missing key, so callers must check the result. ColonneExiste searches the map directly and does
 * not trigger the hook.
 */
#include "lists/essais/PersistanceColonnesEssai.h"

#include "platform/rtl/Format.h"

namespace orv {

TPersistanceColonnesEssai::TPersistanceColonnesEssai(bool AAutoLiberation, std::vector<std::string>* AJournal)
    : TObjetInterfacable(AAutoLiberation), FJournal(AJournal) {}

String TPersistanceColonnesEssai::Cle(StringView ANom, StringView AChamp) {
  return Format(u"Colonne_%s.%s", {ANom, AChamp});
}

void TPersistanceColonnesEssai::Ecrire(const String& ACle, int32_t AValeur) {
  Valeurs[ACle] = AValeur;
  if (FJournal) FJournal->push_back(UTF8Encode(ACle) + "=" + std::to_string(AValeur));
}

bool TPersistanceColonnesEssai::Lire(const String& ACle, int32_t& AValeur) const {
  // The hook runs before the lookup, so it sees missing keys too, and if it raises, AValeur stays
  // untouched.
  if (AvantLecture) AvantLecture(ACle);
  const auto trouve = Valeurs.find(ACle);
  if (trouve == Valeurs.end()) return false;
  AValeur = trouve->second;
  return true;
}

bool TPersistanceColonnesEssai::LireBooleen(const String& ACle, bool& AValeur) const {
  int32_t valeur = 0;
  if (!Lire(ACle, valeur)) return false;
  AValeur = valeur != 0;
  return true;
}

void TPersistanceColonnesEssai::SetTri(StringView ANom, bool ATrie, int32_t ARangTri, bool AAvecSens, int8_t ASens) {
  if (!ATrie) {
    // Erasing does not pass through Ecrire, so the removal logs its own line, even when neither
    // key was there.
    Valeurs.erase(Cle(ANom, u"Tri"));
    Valeurs.erase(Cle(ANom, u"SensTri"));
    if (FJournal) FJournal->push_back(UTF8Encode(Cle(ANom, u"Tri")) + " removed");
    return;
  }
  Ecrire(Cle(ANom, u"Tri"), ARangTri);
  if (AAvecSens) Ecrire(Cle(ANom, u"SensTri"), ASens);
}

int32_t TPersistanceColonnesEssai::ConvertirTaille(double AValeur, int32_t AMultiplicateur, int32_t ADiviseur) {
  // The product is computed in double and the quotient cut toward zero: 25 * 3 / 2 gives 37.
  return ADiviseur == 0 ? 0 : static_cast<int32_t>(AValeur * AMultiplicateur / ADiviseur);
}

void TPersistanceColonnesEssai::SetNiveaux(int32_t ANombreNiveaux, int32_t ANiveauCourant) {
  Ecrire(u"NombreNiveaux", ANombreNiveaux);
  Ecrire(u"NiveauCourant", ANiveauCourant);
}

bool TPersistanceColonnesEssai::ColonneExiste(StringView ANom) {
  const String prefixe = Format(u"Colonne_%s.", {ANom});
  // Keys are sorted, so the first one not below the prefix decides; the final dot keeps column Nom
  // from matching Colonne_Nom2.Rang.
  const auto trouve = Valeurs.lower_bound(prefixe);
  return trouve != Valeurs.end() && trouve->first.starts_with(prefixe);
}

bool TPersistanceColonnesEssai::GetTailleEnMM(StringView ANom, int32_t& ALargeur) {
  ALargeur = 0;
  return Lire(Cle(ANom, u"TailleEnMM"), ALargeur);
}

bool TPersistanceColonnesEssai::GetTailleEnPX(StringView ANom, int32_t& ALargeur, int32_t ADpi) {
  ALargeur = 0;
  int32_t largeur = 0, dpiSauve = 0;
  if (!Lire(Cle(ANom, u"TailleEnPX"), largeur) || !Lire(u"DPIMemorise", dpiSauve)) return false;
  if (ADpi <= 0 || dpiSauve <= 0) return false;
  // A width of 100 saved at 96 DPI becomes 150 at 144; the product is 64-bit so that it cannot
  // overflow before the division.
  ALargeur = static_cast<int32_t>(int64_t{largeur} * ADpi / dpiSauve);
  return true;
}

bool TPersistanceColonnesEssai::GetDisponible(StringView ANom, bool& ADisponible) {
  return LireBooleen(Cle(ANom, u"Disponible"), ADisponible);
}

bool TPersistanceColonnesEssai::GetEditable(StringView ANom, bool& AEditable) {
  return LireBooleen(Cle(ANom, u"Editable"), AEditable);
}

bool TPersistanceColonnesEssai::GetVisible(StringView ANom, bool& AVisible) {
  return LireBooleen(Cle(ANom, u"Visible"), AVisible);
}

bool TPersistanceColonnesEssai::GetTri(StringView ANom, int32_t& ARangTri, bool& AAvecSens, int8_t& ASens) {
  AAvecSens = false;
  int32_t niveau = -1;
  // A stored rank of -1 counts as unsorted, like a missing key; ARangTri and ASens then keep the
  // caller's values.
  if (!Lire(Cle(ANom, u"Tri"), niveau) || niveau == -1) return false;
  ARangTri = niveau;
  int32_t sens = 0;
  AAvecSens = Lire(Cle(ANom, u"SensTri"), sens) && sens != 0;
  if (AAvecSens) ASens = static_cast<int8_t>(sens);
  return true;
}

bool TPersistanceColonnesEssai::GetCumul(int32_t& ACumul) { return Lire(u"Cumul", ACumul); }

bool TPersistanceColonnesEssai::GetNiveaux(int32_t& ANombreNiveaux, int32_t& ANiveauCourant) {
  int32_t nombre = 0, courant = 0;
  // Both values go into locals first, so a missing one leaves both outputs as they were.
  if (!Lire(u"NombreNiveaux", nombre) || !Lire(u"NiveauCourant", courant)) return false;
  ANombreNiveaux = nombre;
  ANiveauCourant = courant;
  return true;
}

void TPersistanceColonnesEssai::ListeDetruite() {
  if (FJournal) FJournal->push_back("ListeDetruite");
}

}  // namespace orv
