// The standard import fields: integers with bounds, texts with length limits and trimming, lists of
// elements split at the format's separator, and family lists whose elements may name a family
// ("<family>item"). Each checks the raw text of its column and either raises the problem with the
// remedy it announces (the simulation) or applies the remedy (the real run); the emptiness of a
// mandatory field is raised in both modes. Values come from outside files and directories: any
// text is taken, lengths are counted in UTF-16 units.
#pragma once

#include <cstdint>
#include <limits>

#include "import_export/moteur/ExceptionsImportStatut.h"
#include "import_export/moteur/ImportExportGenerique.h"
#include "platform/vcl/Classes.h"

namespace orv {

class TChampImportInteger : public TChampImport {
  ORV_CLASSE(TChampImportInteger, TChampImport)
public:
  static constexpr int32_t kSansMin = std::numeric_limits<int32_t>::min();
  static constexpr int32_t kSansMax = std::numeric_limits<int32_t>::max();

  // No bounds, default 0.
  TChampImportInteger(String ANom, bool AObligatoire);
  TChampImportInteger(String ANom, bool AObligatoire, int32_t AMin, int32_t AMax, int32_t ADefaut);

  bool EstRenseigne() const override { return FPresent; }
  void InitialiserValeur() override;
  void AffecterValeurSource(StringView AValeur, TOptionsFormatImportExport& AFormat, bool ACorriger) override;
  String GetValeurTexte() const override;
  // Copies the value into AValeur when the field has one, AValeur is not already it and (with
  // ASiDefaut) AValeur is the default: true when AValeur changed.
  bool AffecterSiModifie(int32_t& AValeur, bool ASiDefaut) const;

  int32_t FValeur = 0;
  int32_t FDefaut = 0;
  int32_t FMin = kSansMin;
  int32_t FMax = kSansMax;
  bool FPresent = false;
};

class TChampImportString : public TChampImport {
  ORV_CLASSE(TChampImportString, TChampImport)
public:
  TChampImportString(String ANom, bool AObligatoire, int32_t ALongueurMax = -1, int32_t ALongueurMin = -1);

  // The value differs from the default.
  bool EstRenseigne() const override { return FValeur != FDefaut; }
  void InitialiserValeur() override;
  void AffecterValeurSource(StringView AValeur, TOptionsFormatImportExport& AFormat, bool ACorriger) override;
  String GetValeurTexte() const override { return FValeur; }
  bool AffecterSiModifie(String& AValeur, bool ASiDefaut) const;

  String FValeur;
  bool FVideAutorise = true;
  int32_t FLongueurMax;
  int32_t FLongueurMin;
  String FDefaut;
  bool FTrim = true;

protected:
  // The checks of a value already taken into FValeur.
  void VerifierValeur(bool ACorriger);
};

class TChampImportListe : public TChampImport {
  ORV_CLASSE(TChampImportListe, TChampImport)
public:
  TChampImportListe(String ANom, bool AObligatoire, int32_t ALongueurMaxElement);

  bool EstRenseigne() const override { return FValeurs.Count() > 0; }
  void InitialiserValeur() override;
  void AffecterValeurSource(StringView AValeur, TOptionsFormatImportExport& AFormat, bool ACorriger) override;
  String GetValeurTexte() const override { return FValeurs.DelimitedText(); }
  int32_t GetNombreValeurs() const { return FValeurs.Count(); }
  // Trimmed; empty outside the elements.
  String GetValeur(int32_t APosition) const;

  int32_t FLongueurMaxElement;
  bool FConserverVides = true;
  TStringList FValeurs;
  bool FAuMoinsUnElement = false;

protected:
  // The list rules; the messages collected go in AMessages.
  void LireElements(StringView AValeur, const TOptionsFormatImportExport& AFormat, bool ACorriger,
                    std::vector<String>& AMessages);
};

class TChampImportFamille : public TChampImportListe {
  ORV_CLASSE(TChampImportFamille, TChampImportListe)
public:
  // The element limit is the sum of the two, plus 2 for the brackets when the sum is at least 1.
  TChampImportFamille(String ANom, bool AObligatoire, int32_t ALongueurMaxFamille, int32_t ALongueurMaxRubrique);

  bool EstRenseigne() const override { return FValeurs.Count() > 0 || EstComposite(); }
  bool AutoriseAssociationMultiple() const override { return true; }
  void AffecterValeurSource(StringView AValeur, TOptionsFormatImportExport& AFormat, bool ACorriger) override;
  // Each element of the field (or, with sub-fields, of each sub-field named after its family) to
  // TraiterElement, trimmed, in order.
  void TraiterElements(int32_t AContexte);

  int32_t FLongueurMaxFamille;
  int32_t FLongueurMaxRubrique;
  // The family being processed by TraiterElements.
  String FFamilleCourante;

protected:
  virtual void TraiterElement(StringView AValeur, int32_t AContexte) = 0;
};

// The family ("" when none) and the item of an element "<family>item"; the item at most 255 long.
void DecouperElementFamille(StringView AElement, String& AFamille, String& ARubrique);

}  // namespace orv
