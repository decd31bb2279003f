// Modules of the program and their resources: where the console's interface texts, translations
// and forms come from.
//
// The program is one module (HInstance()). Its resource strings are the RS_ constants of the code,
// declared here by table with a name ("<unit>_<constant>") and an identifier each; loading one goes
// through LoadResString, which the translation dictionary hooks. A resource module is a data file
// beside the program holding the translations and forms; loaded as data, it becomes the resource
// instance of the program's modules.
//
// A resource module file is a zip archive with one entry per resource, named
//   <type>/<name>/<language>
// where <type> is "RCDATA" (raw data), "VERSION", "BITMAP", a decimal type number or a type name
// ("JPEG", "PNG"; compared without regard to case), <name> the resource's name (compared without
// regard to case) and <language> the decimal language identifier (0 for a language-neutral
// resource), for example "RCDATA/CHAINES/12" or "JPEG/FOND/0". Other entries are ignored.
//
// The program module holds "DRC" (raw data, language 0), the listing of its resource strings in the
// form the translation reads (see ListingChainesRessources), and the resources its folders declare
// from the tables built into the program (DeclarerRessourcesModule).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/String.h"

namespace orv {

using HMODULE = uint64_t;

inline constexpr uint16_t RT_BITMAP = 2;
inline constexpr uint16_t RT_RCDATA = 10;
inline constexpr uint16_t RT_VERSION = 16;
inline constexpr uint16_t RT_HTML = 23;

// The type of a resource: a number, or a name compared without regard to case. A name written
// "#<decimal number>" is that number.
class TTypeRessource {
public:
  TTypeRessource(uint16_t ANumero) : FNumero(ANumero) {}
  TTypeRessource(const char16_t* ANom) : TTypeRessource(StringView(ANom)) {}
  TTypeRessource(StringView ANom);

  uint16_t Numero() const { return FNumero; }  // 0 for a named type
  const String& Nom() const { return FNom; }   // upper-cased; empty for a numbered type

private:
  uint16_t FNumero = 0;
  String FNom;
};

inline constexpr char16_t RS_RessourceIntrouvable_S[] = u"Ressource %s introuvable";
inline constexpr char16_t RS_TropDeChainesRessources[] = u"Trop de chaînes de ressources dans un module";
inline constexpr char16_t RS_TypeRessourceNonValide_S[] = u"Type de ressource %s non valide";

ORV_EXCEPTION(EResNotFound, Exception);

// ---- Resource strings

// One resource string of the code: the constant (its address is its identity), its name and its text.
struct TChaineRessource {
  const void* Adresse;
  StringView Nom;
  StringView Texte;
};

// The text of a constant in either form the code declares them.
inline StringView VueChaineRessource(const StringView& AChaine) { return AChaine; }
template <size_t N>
StringView VueChaineRessource(const char16_t (&AChaine)[N]) {
  return StringView(AChaine, N - 1);
}

// The RS_ constants of platform/rtl and platform/win (generated at build time, as every folder's
// table is: cmake/ChainesRessources.cmake).
std::span<const TChaineRessource> ChainesRessourcesPlateforme();

// Declares the resource strings of a module (HInstance() for the program's code). Each gets the
// module's next identifier, from 65535 down. Declaring a table a second time does nothing; a
// constant already declared keeps its first identifier.
void DeclarerChainesRessources(HMODULE AModule, std::span<const TChaineRessource> AChaines);
// The declared strings of a module, in declaration order, with their identifiers.
struct TChaineRessourceDeclaree {
  uint32_t Identifiant;
  TChaineRessource Chaine;
};
std::vector<TChaineRessourceDeclaree> ChainesRessourcesDeclarees(HMODULE AModule);

// The listing of a module's resource strings as the "DRC" resource holds it: text in code page
// 1252 with CR LF line ends, one line "#define <name> <5-digit identifier>" per string, then one line
// "<tab><name>,<tab>L\"<text>\"" per string in the same order. In the literal, backslash, double
// quote, CR, LF and tab are escaped (\\ \" \r \n \t), and any other character outside printable
// ASCII is written \xHHHH (one UTF-16 unit).
TBytes ListingChainesRessources(HMODULE AModule);

// The text of a resource string: through the hook when one is installed and answers, else the
// module's own text (the code's). A string that was never declared gives its text unchanged.
String LoadResString(const StringView& AChaine);
template <size_t N>
String LoadResString(const char16_t (&AChaine)[N]);
String LoadResStringAdresse(const void* AAdresse, StringView ATexte);
// A string by identifier alone: the first non-empty text that a registered module gives, in module
// order; empty when none does.
String LoadStr(uint32_t AIdentifiant);
String FmtLoadStr(uint32_t AIdentifiant, std::initializer_list<FormatArg> AArguments);

// Replaces the loading of resource strings: answers true with the text of (module, identifier), or
// false to let the module's own text be used. Installed once at start-up; null removes it.
using TLoadResStringHook = bool (*)(HMODULE AModule, uint32_t AIdentifiant, String& ATexte);
void DefinirLoadResStringHook(TLoadResStringHook AHook);
// The hook installed now (null when none), for a caller that puts it back after its own.
TLoadResStringHook LoadResStringHook();

// ---- Modules

struct TLibModule {
  HMODULE Instance = 0;
  HMODULE ResInstance = 0;  // where the module's resources are looked up; Instance when none other
  String NomFichier;        // full path of the module's file
};

// The program's module, registered on first use under the program's path.
HMODULE HInstance();
// Calls aAction on every registered module, the program's first, under the modules' lock (the
// action may change ResInstance).
void EnumModules(const std::function<void(TLibModule& AModule)>& AAction);
// Registers another module of the process (a data module whose resources count as code, in tests).
void RegisterModule(HMODULE AInstance, StringView ANomFichier);
void UnregisterModule(HMODULE AInstance);
// For tests: the program's module takes this file name (empty: the program's path again).
void DefinirNomFichierModulePrincipal(StringView ANomFichier);

// The resource instance of a module. The first time it is asked for a module, the resource-module
// hook (when installed) is asked for it by the module's file name; a non-null answer becomes the
// module's resource instance. An unknown handle answers itself.
HMODULE FindResourceHInstance(HMODULE AInstance);
using TLoadResourceModuleHook = HMODULE (*)(StringView ANomFichierModule);
void DefinirLoadResourceModuleHook(TLoadResourceModuleHook AHook);
// Forgets which modules had their resource instance looked up (tests, and after a module change).
void OublierResolutionsRessources();

// ---- Resources

// Loads a resource module file as data: 0 when the file cannot be read or is not a resource module
// (errno then says why). Each call gives a new handle, owned by the caller.
HMODULE LoadLibraryDonnees(StringView ANomFichier);
bool FreeLibrary(HMODULE AModule);
// The bytes of a resource in one language; false when the module or the resource is missing.
bool TrouverRessource(HMODULE AModule, const TTypeRessource& AType, StringView ANom, uint16_t ALangue,
                      TBytes& AContenu);
// Any language: the neutral one when present, else the lowest identifier.
bool TrouverRessource(HMODULE AModule, const TTypeRessource& AType, StringView ANom, TBytes& AContenu);
// The languages in which a module holds a resource, in increasing order; false (errno ENOENT) when
// the module or the resource is missing.
bool EnumResourceLanguages(HMODULE AModule, const TTypeRessource& AType, StringView ANom,
                           std::vector<uint16_t>& ALangues);

// A resource built into the program (cmake/RessourcesIntegrees.cmake writes the tables): its type
// as a resource-module entry writes it ("RCDATA", "10", "JPEG"), name, language and bytes (static:
// they are not copied).
struct TRessourceIntegree {
  StringView Type;
  StringView Nom;
  uint16_t Langue = 0;
  std::span<const uint8_t> Octets;
};
// Adds the resources to a registered module (HInstance() for the program's own), beside its "DRC"
// listing; called by the start-up function of the folder that owns the table. A resource declared
// again replaces the former one. Raises EArgumentException for an entry whose type is not valid.
void DeclarerRessourcesModule(HMODULE AModule, std::span<const TRessourceIntegree> ARessources);

// A resource read whole into memory. Raises EResNotFound when the module does not hold it.
class TResourceStream : public TBytesStream {
public:
  TResourceStream(HMODULE AModule, StringView ANom, const TTypeRessource& AType);
};

template <size_t N>
String LoadResString(const char16_t (&AChaine)[N]) {
  return LoadResStringAdresse(&AChaine, StringView(AChaine, N - 1));
}

}  // namespace orv
