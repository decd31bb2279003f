// The telephone fields of an import: a composite named after the telephone ("Fixe", "Port") made
// of a number ("Numero" + name, at most 12 characters) and, usually, a dialling code ("Indic" +
// name, at most 4), each accepting digits and "+" only. The mobile kind completes a missing or
// inconsistent dialling code with a default chosen by country, and the simulation says so. The
// users import compares them with a stored telephone to send only what changed.
#pragma once

#include "foundation/text/Telephone.h"
#include "import_export/moteur/ImportExportChampsStd.h"

namespace orv {

class TCorrespondanceImportExport;

class TChampImportTelephone : public TChampImportInteger {
  ORV_CLASSE(TChampImportTelephone, TChampImportInteger)
public:
  // A number or dialling-code part: digits and "+" only ("+" removed, any other character an
  // error to remove), then the text checks.
  class TChampImportNumeroTelephone : public TChampImportString {
    ORV_CLASSE(TChampImportNumeroTelephone, TChampImportString)
  public:
    using TChampImportString::TChampImportString;
    void AffecterValeurSource(StringView AValeur, TOptionsFormatImportExport& AFormat, bool ACorriger) override;
  };

  static constexpr int32_t kLongueurNumero = 12;
  static constexpr int32_t kLongueurIndicatif = 4;

  TChampImportTelephone(String ANom, bool AObligatoire, bool AAvecIndicatif = true);

  bool EstRenseigne() const override;
  // The form sent to SMS services.
  String GetValeurTexte() const override;
  // The number and the code when each has a value.
  virtual TypeTelephone GetTelephone() const;
  virtual bool IndicatifDifferent(const TypeTelephone& ATelephone) const;
  bool NumeroDifferent(const TypeTelephone& ATelephone) const;
  bool EstDifferent(const TypeTelephone& ATelephone) const {
    return NumeroDifferent(ATelephone) || IndicatifDifferent(ATelephone);
  }

  TChampImportNumeroTelephone* Numero() const { return FNumero; }
  // Nil for a field without dialling code.
  TChampImportNumeroTelephone* Indicatif() const { return FIndicatif; }

  String FNomTelephone;

private:
  TChampImportNumeroTelephone* FNumero;
  TChampImportNumeroTelephone* FIndicatif = nullptr;
};

class TChampImportTelephonePortable : public TChampImportTelephone {
  ORV_CLASSE(TChampImportTelephonePortable, TChampImportTelephone)
public:
  TChampImportTelephonePortable(String ANom, bool AObligatoire, String AIndicatifParDefaut);

  // Completed with the default dialling code.
  TypeTelephone GetTelephone() const override;
  bool IndicatifDifferent(const TypeTelephone& ATelephone) const override;
  // When the completed code differs from the imported one and the code has a column, tells the
  // handler (code 4) that the completed code will be imported instead.
  void VerifierCoherenceIndicatif(const TCorrespondanceImportExport& ACorresp, const TypeHandlerImportExport& AHandler,
                                  int32_t ANumTuple) const;

  String FIndicatifParDefaut;
};

}  // namespace orv
