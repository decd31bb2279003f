// The choice of the resource module and of the interface language at start-up, from the language
// file beside the program ("<program>.lng"), the command line ("-Locale n", "-MettreAJourDll faux")
// and the language the user chose (stored under \Software\Kerbel\Locales), and the loading of that
// module as the resource instance of the program's modules.
//
// The language file (INI, UTF-8):
//   [Configuration]
//   CheminMiseAJour=https://…/        base address of module updates (optional)
//   [Module_Francais]                  every section whose name starts with "Module_", in order
//   Fichier=Ressources_fr.zip          the module, relative to the program's folder
//   Langues=1036,2057                  the module's languages
//   LangueParDefaut=1036               used when neither the command line nor the user chose one
// Without a language file, the French module the build puts beside the program is used.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/win/CleRegistre.h"

namespace orv {

struct TypeVersion;

struct TypeDefinitionLangue {
  uint16_t IdLangue = 0;
  uint16_t IdLangueNeutre = 0;
  // No other listed language has the same neutral language.
  bool SeuleLangueDeCetteLangueNeutre = false;
  // The language's own name ("Français"), with the country when another variant is listed
  // ("English (United Kingdom)").
  String Description;
  // The language chosen at start-up.
  bool Actif = false;
};
using TypeDefinitionsLangues = std::vector<TypeDefinitionLangue>;

inline constexpr StringView kCleRegistreLocales = u"\\Software\\Kerbel\\Locales";
// The module used when the program has no language file.
inline constexpr StringView kNomModuleRessourcesFrancais = u"Ressources_fr.zip";

class TChangementDeLangue {
public:
  // Reads the language file and chooses the module and the language; a language chosen becomes
  // the process's forced language. Raises Exception "Module de ressource introuvable" when no
  // module section qualifies.
  TChangementDeLangue();

  // Loads the module (updated first when an update address is set, else checked against the
  // program's version) and attaches it to every module of the process; true when it was loaded.
  bool ChargerModuleDeRessources();

  const String& NomFichierDll() const { return FNomFichierDll; }
  const String& CheminMiseAJour() const { return FCheminMiseAJour; }
  const TypeDefinitionsLangues& DefinitionsLangues() const { return FDefinitionsLangues; }

  // The process-wide object, created on first use (which may raise as the constructor does).
  static TChangementDeLangue& Instance();
  // Frees the process-wide object (with the translation dictionary).
  static void Liberer();
  static TypeDefinitionsLangues GetDefinitionsLangues();
  // Writes the chosen language under \Software\Kerbel\Locales, the value named aNom (the program's
  // full path). Raises EOSError when the registry refuses it.
  static void EcrireLocale(HKEY ARuche, StringView ANom, uint16_t ALangue);

  // The program's full path (the file name of its module), and its language file.
  static String CheminProgramme();
  static String CheminFichierLangue();

private:
  void ChoisirLangue(StringView ALangues, StringView ALangueParDefaut);

  String FNomFichierDll;
  String FCheminMiseAJour;
  TypeDefinitionsLangues FDefinitionsLangues;
};

// Whether a module of version aVersionModule may serve a program of version aVersionProgramme: a
// module of version 1 serves any program; otherwise their first three numbers must be equal
// (missing numbers count as 0).
bool VersionModuleCompatible(const TypeVersion& AVersionModule, const TypeVersion& AVersionProgramme);

}  // namespace orv
