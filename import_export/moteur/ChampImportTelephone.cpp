/*
 * Reads a telephone from an import as one field made of a number and, if asked for, a dialling
 * code, each reduced to its digits before its value is checked. The parts that are filled are then
 * assembled into a single telephone, which serves for the text and for comparison with an existing
 * one. The mobile variant also completes the dialling code from a default, and tells the import's
 * handler when the completed code takes the place of the one imported.
 */
#include "import_export/moteur/ChampImportTelephone.h"

#include <algorithm>

#include "import_export/moteur/Chaines_ImportExportChampsStd.h"
#include "import_export/moteur/CorrespondanceImportExport.h"
#include "import_export/moteur/OptionsFormatImportExport.h"

namespace orv {

namespace {

// Accepts a plus sign anywhere, not just in front. An empty text would pass too, but the caller
// has already dealt with it.
bool ChiffresOuPlus(StringView AValeur) {
  return std::all_of(AValeur.begin(), AValeur.end(), [](char16_t c) { return (c >= u'0' && c <= u'9') || c == u'+'; });
}

}  // namespace

// Plus signs go silently: "+33612" becomes "33612". Any other character, as in "06 12", raises a
// proposed modification while ACorriger is false, and is dropped once it is true, giving "0612".
void TChampImportTelephone::TChampImportNumeroTelephone::AffecterValeurSource(StringView AValeur,
                                                                              TOptionsFormatImportExport& AFormat,
                                                                              bool ACorriger) {
  if (AFormat.FIgnorerValeurs || AValeur.empty()) {
    TChampImportString::AffecterValeurSource(AValeur, AFormat, ACorriger);
    return;
  }
  // Set before any exception, so a refused value leaves its raw text in the field.
  FValeur = AValeur;
  if (ChiffresOuPlus(AValeur)) {
    FValeur.erase(std::remove(FValeur.begin(), FValeur.end(), u'+'), FValeur.end());
  } else {
    if (!ACorriger)
      throw EExceptionImportExportCaractereIncorrect(SEI_Modification, String(AValeur), RS_CaracteresNonNumeriques,
                                                     {AValeur});
    FValeur = GarderChiffres(AValeur);
  }
  // Comes after the stripping, so that removed characters don't count in the check.
  VerifierValeur(ACorriger);
}

// The parts are created as optional, since the mandatory flag belongs to the whole field. FNumero
// and FIndicatif only point at them: ownership goes to PrendreSousChamps, and moving the owners
// leaves the objects in place.
TChampImportTelephone::TChampImportTelephone(String ANom, bool AObligatoire, bool AAvecIndicatif)
    : TChampImportInteger(ANom, AObligatoire), FNomTelephone(ANom) {
  std::vector<std::unique_ptr<TChampImportExport>> sousChamps;
  auto numero = std::make_unique<TChampImportNumeroTelephone>(u"Numero" + ANom, false, kLongueurNumero);
  FNumero = numero.get();
  sousChamps.push_back(std::move(numero));
  if (AAvecIndicatif) {
    auto indicatif = std::make_unique<TChampImportNumeroTelephone>(u"Indic" + ANom, false, kLongueurIndicatif);
    FIndicatif = indicatif.get();
    sousChamps.push_back(std::move(indicatif));
  }
  PrendreSousChamps(std::move(sousChamps));
}

// One filled part is enough, even a dialling code without a number.
bool TChampImportTelephone::EstRenseigne() const {
  return FNumero->EstRenseigne() || (FIndicatif && FIndicatif->EstRenseigne());
}

TypeTelephone TChampImportTelephone::GetTelephone() const {
  TypeTelephone telephone;
  if (FNumero->EstRenseigne()) telephone.SetNumero(FNumero->FValeur);
  if (FIndicatif && FIndicatif->EstRenseigne()) telephone.SetIndicatif(FIndicatif->FValeur);
  return telephone;
}

String TChampImportTelephone::GetValeurTexte() const {
  const TypeTelephone telephone = GetTelephone();
  return TypeTelephone::NumeroTelephoneFormatePourSMS(telephone.Indicatif(), telephone.Numero());
}

// A code that is absent or empty in the import is no difference, so it doesn't count as a change
// to the existing telephone.
bool TChampImportTelephone::IndicatifDifferent(const TypeTelephone& ATelephone) const {
  return FIndicatif && FIndicatif->EstRenseigne() && FIndicatif->FValeur != ATelephone.Indicatif();
}

bool TChampImportTelephone::NumeroDifferent(const TypeTelephone& ATelephone) const {
  return FNumero->EstRenseigne() && FNumero->FValeur != ATelephone.Numero();
}

TChampImportTelephonePortable::TChampImportTelephonePortable(String ANom, bool AObligatoire, String AIndicatifParDefaut)
    : TChampImportTelephone(std::move(ANom), AObligatoire), FIndicatifParDefaut(std::move(AIndicatifParDefaut)) {}

// Starts from the parts as imported, then lets the adjustment fill a separate telephone, so the
// sub-fields keep their raw values for VerifierCoherenceIndicatif to compare.
TypeTelephone TChampImportTelephonePortable::GetTelephone() const {
  const TypeTelephone importe = TChampImportTelephone::GetTelephone();
  TypeTelephone complete;
  AjusterIndicatifSansMessage(complete, importe, FIndicatifParDefaut);
  return complete;
}

// Compares the completed code, so a difference can show even when the import brought no dialling
// code.
bool TChampImportTelephonePortable::IndicatifDifferent(const TypeTelephone& ATelephone) const {
  return GetTelephone().Indicatif() != ATelephone.Indicatif();
}

void TChampImportTelephonePortable::VerifierCoherenceIndicatif(const TCorrespondanceImportExport& ACorresp,
                                                               const TypeHandlerImportExport& AHandler,
                                                               int32_t ANumTuple) const {
  if (!AHandler || !Indicatif()) return;
  const String importe = Indicatif()->FValeur;
  const String complete = GetTelephone().Indicatif();
  // An unmapped code has nothing to correct in the source, so its completion goes unreported.
  if (complete == importe || !ACorresp.EstAssocie(Indicatif())) return;
  // Handed to the handler rather than thrown, so the import goes on. The object lives only for the
  // duration of that call, and its arguments follow the text's order: imported code, then
  // replacement.
  const EExceptionImportStatut probleme(SEI_Modification, String(), RS_IncoherenceIndicatif, {importe, complete});
  AHandler(CVIE_ValeurChamp, Indicatif(), &probleme, ANumTuple, {});
}

}  // namespace orv
