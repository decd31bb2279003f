// Moving the console's common data folder and documents folder away from the system's defaults,
// for the whole machine or for the programs of one folder: overrides kept as text values under
// HKEY_LOCAL_MACHINE "SOFTWARE\Kerbel\SurchargeRepertoiresWindows" (a value named after the
// program's folder, "CSIDL_COMMON_APPDATA", "CSIDL_MYDOCUMENTS"), and the program's private
// folder under the common data folder. The set of overrides travels to the special-folders service
// as an interface.
#pragma once

#include <map>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView kCleSurchargeRepertoiresWindows = u"SOFTWARE\\Kerbel\\SurchargeRepertoiresWindows";
inline constexpr StringView kSurchargeDonneesCommunes = u"CSIDL_COMMON_APPDATA";
inline constexpr StringView kSurchargeDocuments = u"CSIDL_MYDOCUMENTS";

// The common data folder override (the value named after the folder of the running program, or
// when that is empty or absent "CSIDL_COMMON_APPDATA") and the documents folder override; both
// empty when not set or when the key cannot be read (no error is reported).
void LireSurchargesRepertoires(String& ADonneesCommunes, String& ADocuments);

// The program's private folder: <common data folder>/Kerbel/_Interne/Applications/<name>/, the
// name being the program's path (the running program's when AExecutable is empty) without its
// extension, its separators turned to "#" and its ":" removed.
String RepertoireInterneApplication(StringView AExecutable = {});

// The folder of the running program, as the override key names it.
String DossierExecutable();

// A set of named folder overrides (names compared exactly), given to the special-folders service
// which writes it to the registry. Reading a name or the list marks the set consulted.
class ISurchargeRepertoiresWindows : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{7618C657-9DE0-46D4-B40D-44218E400B7D}");
  // False, and nothing changed, when the name exists.
  virtual bool Ajouter(StringView ANom, StringView ARepertoire) = 0;
  virtual std::vector<String> Noms() = 0;
  // Raises EListError for a missing name.
  virtual String Valeur(StringView ANom) = 0;
};

class TSurchargeRepertoireWindows : public TObjetInterfacable, public ISurchargeRepertoiresWindows {
  ORV_CLASSE(TSurchargeRepertoireWindows, TObjetInterfacable, ISurchargeRepertoiresWindows)
public:
  explicit TSurchargeRepertoireWindows(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}

  bool Ajouter(StringView ANom, StringView ARepertoire) override;
  std::vector<String> Noms() override;
  String Valeur(StringView ANom) override;
  bool Consulte() const { return FConsulte; }

private:
  std::map<String, String, std::less<>> FSurcharges;
  bool FConsulte = false;
};

// An empty set.
Ref<ISurchargeRepertoiresWindows> CreerSurchargeRepertoiresWindows();
// Writes every override of the set to the registry key; nothing, and no error, when the key
// cannot be opened for writing.
void EnregistrerSurchargesRepertoires(ISurchargeRepertoiresWindows& ASurcharges);

}  // namespace orv
