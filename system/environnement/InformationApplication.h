// The identity of the running application (one per process, registered in the extension
// dictionary) and of the remote applications it meets: the product and kind tables, the years of
// the old version numberings, the version labels, the deployment environment (command line,
// user registry or environment variable) and the distribution country read beside the program.
#pragma once

#include <cstdint>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/I_InformationApplication.h"

namespace orv {

inline constexpr StringView kCleEnvironnementDeploiement = u"\\Software\\Kerbel\\EnvironnementDeploiement";
inline constexpr StringView kVariableEnvironnement = u"KB_ENVIRONNEMENT";

// The code string of a kind ("ADMINSERVEUR"); empty outside the table.
String GetCodeGenre(TypeGenreApplicationKerbel AGenre);
// The application name of a kind for the product name AProduit.
String NomApplication(StringView AProduit, TypeGenreApplicationKerbel AGenre);
// The year of a first version number in the old numbering of a product; the number otherwise.
uint32_t Millesime(uint32_t ANumero, TypeProduitKerbel AProduit);
// "FR", "IT"...; "flagFR"...; every country but FRANCE has its flag shown.
String CodePays(TypePaysDistribution APays);
String NomDrapeauPays(TypePaysDistribution APays);
bool PaysAvecDrapeau(TypePaysDistribution APays);
// "32bit", "64bit", "64bit"; empty for another index.
String NomArchitecture(uint8_t AArchitecture);
// "production", "staging", "development"; the index of a name (case ignored), 0 when unknown.
String NomEnvironnement(uint8_t AEnvironnement);
uint8_t IndiceEnvironnement(StringView ANom);

class TInformationApplication : public TObjetInterfacable, public IInformationApplication {
  ORV_CLASSE(TInformationApplication, TObjetInterfacable, IInformationApplication)
public:
  TInformationApplication(bool AAutoLiberation, StringView AIdentifiant, TypeProduitKerbel AProduit,
                          TypeGenreApplicationKerbel AGenre, const TypeVersion& AVersion, uint8_t AArchitecture,
                          TypePaysDistribution APays, uint8_t AModeEnvironnement);
  // The version built into the program, architecture 1 (64-bit).
  static Ref<TInformationApplication> CreateDepuisExecutable(StringView AIdentifiant, TypeProduitKerbel AProduit,
                                                             TypeGenreApplicationKerbel AGenre,
                                                             TypePaysDistribution APays, uint8_t AModeEnvironnement);

  TypeVersion GetVersion() override { return FVersion; }
  String GetNomProduit() override { return FNomProduit; }
  String GetNomApplication() override { return FNomApplication; }
  String GetNomProduitEtMillesime() override { return FNomProduitEtMillesime; }
  String GetIdentifiant() override { return FIdentifiant; }
  String GetCodeGenre() override { return FCodeGenre; }
  TypePaysDistribution GetPaysDistribution() override { return FPays; }
  String GetMillesime() override { return FMillesime; }
  TypeProduitKerbel GetProduit() override { return FProduit; }
  uint8_t GetArchitecture() override { return FArchitecture; }
  TypeGenreApplicationKerbel GetGenre() override { return FGenre; }
  bool PaysParDefaut() override { return FPaysParDefaut; }
  uint8_t GetEnvironnement() override { return FEnvironnement; }
  void SetEnvironnement(uint8_t AEnvironnement) override;
  String LibelleVersion(int32_t ANombreNumeros, uint32_t AOptions) override;
  String LibelleVersionDe(const TypeVersion& AVersion, int32_t ANombreNumeros, uint32_t AOptions) override;
  String LibelleVersionProduit(const TypeVersion& AVersion, int32_t ANombreNumeros, uint32_t AOptions,
                               TypeProduitKerbel AProduit, TypeGenreApplicationKerbel AGenre) override;
  int64_t MillesimeDecale(TypeProduitKerbel AProduit, uint32_t ANumero, int32_t ADecalage) override;
  uint32_t MillesimeDeVersion(uint32_t ANumero) override;
  String MillesimeEnTexte(uint32_t ANumero) override;
  bool EnvironnementEnregistrable() override;

  // The country of the ".distrib" file beside the program (AFichier: another file, for tests);
  // ADefaut, and the country-defaulted flag set, when it cannot be read or names no country.
  TypePaysDistribution DeterminerPaysDistribution(TypePaysDistribution ADefaut, StringView AFichier = {});

protected:
  void DeterminerEnvironnement();
  void DefinirPays(TypePaysDistribution APays) { FPays = APays; }

private:
  String FIdentifiant;
  TypeProduitKerbel FProduit;
  TypeGenreApplicationKerbel FGenre;
  TypeVersion FVersion;
  uint8_t FArchitecture;
  TypePaysDistribution FPays;
  uint8_t FEnvironnement = 0;
  uint8_t FSourceEnvironnement;
  bool FPaysParDefaut = false;
  String FMillesime, FNomProduit, FNomApplication, FNomProduitEtMillesime, FCodeGenre;
};

// The application of a product, identified by the product's code, its country read from the
// ".distrib" file when ADeterminerPays.
class TInformationApplicationCommuneKerbel : public TInformationApplication {
  ORV_CLASSE(TInformationApplicationCommuneKerbel, TInformationApplication)
public:
  TInformationApplicationCommuneKerbel(bool AAutoLiberation, TypeProduitKerbel AProduit,
                                       TypeGenreApplicationKerbel AGenre, bool ADeterminerPays,
                                       TypePaysDistribution APays, uint8_t AModeEnvironnement);
};

// The ".distrib" file of the running program: its folder and name, extension replaced.
String FichierPaysDistribution();
// The running application's information from the extension dictionary; nil when absent and
// AAutoriserNil, else raises the extension error.
Ref<IInformationApplication> GetInformationApplication(bool AAutoriserNil);
// Same identifier, product, kind, country, and versions equal over ANombreNumeros numbers.
bool EstCompatibleAvec(IInformationApplication& AInfo, IInformationApplication& AAutre, int32_t ANombreNumeros);

}  // namespace orv
