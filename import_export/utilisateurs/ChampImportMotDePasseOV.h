// The initial password column of the users import: a text of at most 32 characters that must
// follow the security policy of administrative users (minimum length, kinds of characters, not the
// user's surname nor login). A password the policy refuses is imported as empty (no password
// sent); the simulation shows the rules it breaks as advice. The value never appears in a message:
// the problems name it masked.
#pragma once

#include <cstdint>
#include <vector>

#include "import_export/moteur/ImportExportChampsStd.h"
#include "users/login/SecurisationCompte.h"
#include "users/schema/TableUTI_PolitiqueSecurite.h"

namespace orv {

class TChampImportMotDePasseOV : public TChampImportString {
  ORV_CLASSE(TChampImportMotDePasseOV, TChampImportString)
public:
  static constexpr int32_t kLongueurMax = 32;

  explicit TChampImportMotDePasseOV(String ANom);
  ~TChampImportMotDePasseOV() override;

  // The policy read at the start of a run.
  void DefinirPolitique(int32_t ATailleMin, TypeOptionsGenerationMotDePasse AOptions);
  // The forbidden strings: the user's surname and login.
  void ViderChainesInterdites() { FChainesInterdites.clear(); }
  void AjouterChaineInterdite(StringView AChaine);

  // A value the policy refuses becomes empty.
  void AffecterValeurSource(StringView AValeur, TOptionsFormatImportExport& AFormat, bool ACorriger) override;
  // Wipes both values.
  void InitialiserValeur() override;
  // The value as given (trimmed), even when the policy refused it: the simulation's advice checks it
  // again with the line's forbidden strings. Wiped with the line.
  const String& GetValeurSaisie() const { return FValeurSaisie; }
  // The rules the value breaks: CRLF, "Le mot de passe doit :", CRLF, then a line each (each
  // followed by CRLF); empty when it breaks none.
  String TexteRegles(StringView AValeur) const;

  TypeGenreIndividuAuthentifiable FGenre = GIAU_Administratif;
  TypeOptionsGenerationMotDePasse FOptionsGeneration;
  std::vector<String> FChainesInterdites;

private:
  String FValeurSaisie;
};

}  // namespace orv
