// The machine-wide list of the data servers installed on the machine and of the server
// executables ("ListeServeursAdministrables.xml" in the console's versioned common folder), which
// the servers' installer writes and the console reads whenever it loads the local servers or looks
// for a compatible executable. The console drops the entries whose executable is gone and deletes
// the entry of a server the administrator removes; it never adds any.
//
// Every access holds a lock file of the machine (taken before the parameter file's own lock) for
// the whole reading, pruning and writing, so consoles and installers of every account meet one
// after the other; its folder is open to every account, so the wait is bounded (10 s) and then
// fails rather than freezing the console. The file is outside input: texts are taken as they are,
// a name of platform or country outside the lists gives the values kPlateformeInconnue and
// kPaysInconnu, a damaged version the empty version (neither is ever compatible), and an
// identifier given to SupprimerServeur is compared as a text, never made part of a query.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/serialisation/Version.h"
#include "platform/rtl/VerrouFichier.h"

namespace orv {

inline constexpr StringView kFichierServeursAdministrables = u"ListeServeursAdministrables.xml";
// The longest wait for the list's lock, in milliseconds.
inline constexpr int64_t kDelaiVerrouServeursAdministresMs = 10000;
// A name the file gives that no value has.
inline constexpr TypePlateforme kPlateformeInconnue = static_cast<TypePlateforme>(0xFF);
inline constexpr TypePaysDistribution kPaysInconnu = static_cast<TypePaysDistribution>(0xFF);

struct TypeInfosServeurAdministre {
  String NomTubeNomme;
  String Nom;
  String Descriptif;
  // The key of the server in the console.
  String IdentifiantServiceWindows;
  String CheminCompletExe;
  TypeVersion Version;
  TypePlateforme Plateforme = win32;
  TypePaysDistribution PaysDistribution = FRANCE;
  String GUID;
};

struct TypeInfosExecutable {
  String CheminCompletExe;
  TypeVersion Version;
  TypePlateforme Plateforme = win32;
  TypePaysDistribution PaysDistribution = FRANCE;
};

struct TypeInfosServeurs {
  std::vector<TypeInfosExecutable> InfosExecutables;
  std::vector<TypeInfosServeurAdministre> InfosServeursSignales;
};

// The name of the list's lock file: the application's identifier, the kind code, the first number
// of the version, the second shifted right by 8 bits and the country's two letters.
String NomVerrouServeursAdministres(IInformationApplication& AInformationApplication, StringView AIDComposant);

class TPersistanceInfosServeursAdministres {
public:
  // AIDComposant: the kind code whose versioned common folder holds the file (the console's own).
  TPersistanceInfosServeursAdministres(const Ref<IInformationApplication>& AInformationApplication,
                                       IDossierSpecial& ADossierSpecial, StringView AIDComposant);
  ~TPersistanceInfosServeursAdministres();
  TPersistanceInfosServeursAdministres(const TPersistanceInfosServeursAdministres&) = delete;
  TPersistanceInfosServeursAdministres& operator=(const TPersistanceInfosServeursAdministres&) = delete;

  // Raises "Le fichier %s est en cours d'utilisation par un autre programme." when the lock stays
  // taken; the parameter file's own errors otherwise.
  TypeInfosServeurs GetInfosServeursAdministres();
  // True when an entry was removed and the file written.
  bool SupprimerServeur(StringView AIdentifiantServiceWindows);

  const String& GetNomFichier() const { return FNomFichier; }

private:
  std::unique_ptr<TVerrouFichier> FMutex;
  String FNomFichier;
  Ref<IInformationApplication> FInformationApplication;
};

}  // namespace orv
