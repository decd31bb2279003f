// Which application runs (or which remote application is described): product, kind, version,
// architecture, distribution country and deployment environment, and the names and version
// labels built from them for the user, folder names, pipe names and instance names. The running
// application's object is registered in the extension dictionary; the implementation lives in
// system/environnement/InformationApplication.h.
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/serialisation/Version.h"
#include "platform/rtl/String.h"

namespace orv {

// Options of the version labels (bits).
inline constexpr uint32_t kLibelleVersionSansNom = 1;
inline constexpr uint32_t kLibelleVersionNomApplication = 2;
inline constexpr uint32_t kLibelleVersionAvecArchitecture = 16;

// Where the deployment environment is read from and written back to.
inline constexpr uint8_t kSourceEnvironnementAucune = 0;
inline constexpr uint8_t kSourceEnvironnementRegistre = 1;
inline constexpr uint8_t kSourceEnvironnementVariable = 2;

class IInformationApplication : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5B0E2C71-94D3-4A8F-B6E1-3C7D20A9F416}");

  virtual TypeVersion GetVersion() = 0;
  virtual String GetNomProduit() = 0;
  virtual String GetNomApplication() = 0;
  // The product name, " " and the year of the version (the name alone without version).
  virtual String GetNomProduitEtMillesime() = 0;
  virtual String GetIdentifiant() = 0;
  virtual String GetCodeGenre() = 0;
  virtual TypePaysDistribution GetPaysDistribution() = 0;
  // The year of the version as text, empty without version.
  virtual String GetMillesime() = 0;
  virtual TypeProduitKerbel GetProduit() = 0;
  // 0 "32bit", 1 "64bit", 2 "64bit".
  virtual uint8_t GetArchitecture() = 0;
  virtual TypeGenreApplicationKerbel GetGenre() = 0;
  // True when the country could not be read from the distribution file.
  virtual bool PaysParDefaut() = 0;
  // 0 production, 1 staging, 2 development.
  virtual uint8_t GetEnvironnement() = 0;
  virtual void SetEnvironnement(uint8_t AEnvironnement) = 0;
  virtual String LibelleVersion(int32_t ANombreNumeros, uint32_t AOptions) = 0;
  virtual String LibelleVersionDe(const TypeVersion& AVersion, int32_t ANombreNumeros, uint32_t AOptions) = 0;
  virtual String LibelleVersionProduit(const TypeVersion& AVersion, int32_t ANombreNumeros, uint32_t AOptions,
                                       TypeProduitKerbel AProduit, TypeGenreApplicationKerbel AGenre) = 0;
  virtual int64_t MillesimeDecale(TypeProduitKerbel AProduit, uint32_t ANumero, int32_t ADecalage) = 0;
  virtual uint32_t MillesimeDeVersion(uint32_t ANumero) = 0;
  virtual String MillesimeEnTexte(uint32_t ANumero) = 0;
  virtual bool EnvironnementEnregistrable() = 0;

protected:
  ~IInformationApplication() = default;
};

}  // namespace orv
