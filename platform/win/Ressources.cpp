/*
 * Keeps one process-wide state, under one lock, of the modules, the declared resource strings and
 * the binary resources, and answers lookups from it. Strings are declared by table, numbered
 * within their module and found again by address or by number, and a hook may replace their text.
 * Resources come either from archives loaded as data, each under its own handle, or from bytes
 * built into a registered module, which also offers a generated listing of its strings. Both hooks
 * are copied under the lock and called after it is released, so they may call back into these
 * functions.
 */
#include "platform/win/Ressources.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>

#include "platform/rtl/Casse.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/InstanceGlobale.h"
#include "platform/rtl/Zip.h"
#include "platform/win/Systeme.h"

namespace orv {

namespace {

constexpr HMODULE kModulePrincipal = 1;
// Numbers are handed out downwards from here to kDernierIdentifiant included, which leaves 55536
// for each module.
constexpr uint32_t kPremierIdentifiant = 65535;
constexpr uint32_t kDernierIdentifiant = 10000;  // identifiers keep five digits

// Limits of a resource module read as data: the file is outside input.
constexpr uint64_t kTailleMaxRessource = 64u << 20;
constexpr uint64_t kTailleMaxModule = 256u << 20;
constexpr int kNombreMaxRessources = 65536;

// The order of the fields is the sort order of the tables. Langue comes last so that the languages
// of one resource are neighbours, which AjouterLangues relies on.
struct CleRessource {
  uint16_t Type;
  String NomType;  // upper-cased; empty for a numbered type
  String Nom;      // upper-cased
  uint16_t Langue;
  auto operator<=>(const CleRessource&) const = default;
};

using TableRessources = std::map<CleRessource, TBytes>;

struct ChaineDeclaree {
  HMODULE Module;
  uint32_t Identifiant;
  TChaineRessource Chaine;
};

struct ModuleInscrit {
  TLibModule Module;
  // Set once the hook has been asked for this module, even when it gave nothing, so that it is not
  // asked at each lookup.
  bool ResolutionFaite = false;
};

struct Etat {
  // Recursive because EnumModules runs its action with the lock held, and the action may call a
  // function that takes it again, such as LoadStr.
  std::recursive_mutex Verrou;
  bool PrincipalInscrit = false;
  String NomFichierPrincipal;  // forced by tests when not empty
  std::vector<ModuleInscrit> Modules;
  std::map<HMODULE, std::shared_ptr<const TableRessources>> Donnees;
  // Resources built into the program, by module (their bytes are static).
  std::map<HMODULE, std::map<CleRessource, std::span<const uint8_t>>> Integrees;
  // Handles of data modules only count up: FreeLibrary does not give a number back for reuse.
  HMODULE ProchainHandle = 0x10000;

  std::set<const void*> TablesDeclarees;
  // Indexes rather than pointers, since Chaines may move its elements as it grows.
  std::unordered_map<const void*, size_t> ParAdresse;  // index in Chaines
  std::map<std::pair<HMODULE, uint32_t>, size_t> ParIdentifiant;
  std::vector<ChaineDeclaree> Chaines;
  std::map<HMODULE, uint32_t> ProchainIdentifiant;

  TLoadResStringHook HookChaines = nullptr;
  TLoadResourceModuleHook HookModule = nullptr;
};

TInstanceGlobale<Etat> GEtat;

Etat& LEtat() { return GEtat.Obtenir(); }

void InscrirePrincipal(Etat& AE) {
  if (AE.PrincipalInscrit) return;
  AE.PrincipalInscrit = true;
  ModuleInscrit m;
  m.Module.Instance = kModulePrincipal;
  m.Module.ResInstance = kModulePrincipal;
  m.Module.NomFichier = AE.NomFichierPrincipal.empty() ? CheminExecutable() : AE.NomFichierPrincipal;
  // Placed first so that LoadStr searches the program's own module before the others.
  AE.Modules.insert(AE.Modules.begin(), std::move(m));
}

// The pointer leads into the Modules vector: it holds only while the lock is kept and no module is
// added or removed.
ModuleInscrit* TrouverModule(Etat& AE, HMODULE AInstance) {
  InscrirePrincipal(AE);
  for (ModuleInscrit& m : AE.Modules)
    if (m.Module.Instance == AInstance) return &m;
  return nullptr;
}

// ---- Listing of the resource strings

void AjouterAscii(TBytes& ASortie, std::string_view ATexte) {
  ASortie.insert(ASortie.end(), ATexte.begin(), ATexte.end());
}

void AjouterLitteral(TBytes& ASortie, StringView ATexte) {
  static constexpr char kChiffres[] = "0123456789ABCDEF";
  for (const char16_t c : ATexte) {
    switch (c) {
      case u'\\': AjouterAscii(ASortie, "\\\\"); break;
      case u'"': AjouterAscii(ASortie, "\\\""); break;
      case u'\r': AjouterAscii(ASortie, "\\r"); break;
      case u'\n': AjouterAscii(ASortie, "\\n"); break;
      case u'\t': AjouterAscii(ASortie, "\\t"); break;
      default:
        if (c >= 0x20 && c < 0x7F) {
          ASortie.push_back(static_cast<uint8_t>(c));
        } else {
          AjouterAscii(ASortie, "\\x");
          // Four digits, highest first: U+00E9 is written \x00E9. A character outside the basic
          // plane comes out as two escapes, one for each surrogate.
          for (int decalage = 12; decalage >= 0; decalage -= 4)
            ASortie.push_back(static_cast<uint8_t>(kChiffres[(c >> decalage) & 0xF]));
        }
    }
  }
}

TBytes ListingDe(const std::vector<ChaineDeclaree>& AChaines) {
  TBytes sortie;
  const TEncoding& ansi = TEncoding::ANSI();
  for (const ChaineDeclaree& c : AChaines) {
    AjouterAscii(sortie, "#define ");
    const TBytes nom = ansi.GetBytes(c.Chaine.Nom);
    sortie.insert(sortie.end(), nom.begin(), nom.end());
    char identifiant[16];
    // Identifiers run from 10000 to 65535, so the text takes eight characters and its end mark,
    // well within the buffer.
    std::snprintf(identifiant, sizeof identifiant, " %05u\r\n", c.Identifiant);
    AjouterAscii(sortie, identifiant);
  }
  // A second pass, because all the definitions come before the first text; both passes keep the
  // order of declaration.
  for (const ChaineDeclaree& c : AChaines) {
    AjouterAscii(sortie, "\t");
    const TBytes nom = ansi.GetBytes(c.Chaine.Nom);
    sortie.insert(sortie.end(), nom.begin(), nom.end());
    AjouterAscii(sortie, ",\tL\"");
    AjouterLitteral(sortie, c.Chaine.Texte);
    AjouterAscii(sortie, "\"\r\n");
  }
  return sortie;
}

std::vector<ChaineDeclaree> ChainesDuModule(Etat& AE, HMODULE AModule) {
  std::vector<ChaineDeclaree> r;
  for (const ChaineDeclaree& c : AE.Chaines)
    if (c.Module == AModule) r.push_back(c);
  return r;
}

// ---- Resource modules read as data

bool LireNumeroRessource(StringView ATexte, uint32_t AMax, uint32_t& AValeur) {
  // Five digits at most keep v below 100000, so the sum cannot overflow; "65536" is then refused
  // by a limit of 0xFFFF, and "000001" by its length.
  if (ATexte.empty() || ATexte.size() > 5) return false;
  uint32_t v = 0;
  for (const char16_t c : ATexte) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + static_cast<uint32_t>(c - u'0');
  }
  if (v > AMax) return false;
  AValeur = v;
  return true;
}

// A type as resource-module entries write it: a known name, a decimal number or a name of its own.
bool AnalyserType(StringView AType, uint16_t& ANumero, String& ANom) {
  if (AType.empty()) return false;
  const String majuscules = MajusculesInvariant(AType);
  uint32_t numero = 0;
  ANom.clear();
  if (majuscules == u"RCDATA")
    numero = RT_RCDATA;
  else if (majuscules == u"VERSION")
    numero = RT_VERSION;
  else if (majuscules == u"BITMAP")
    numero = RT_BITMAP;
  else if (AType[0] >= u'0' && AType[0] <= u'9') {
    // A type that starts with a digit must be a number throughout: "10" and "#10" are the same
    // type, while "3D" is refused rather than taken as a name.
    if (!LireNumeroRessource(AType, 0xFFFF, numero) || numero == 0) return false;
  } else if (AType[0] == u'#') {
    if (!LireNumeroRessource(AType.substr(1), 0xFFFF, numero) || numero == 0) return false;
  } else {
    // numero stays 0, which marks a type known by its name; this is why a written 0 is refused
    // above.
    ANom = majuscules;
  }
  ANumero = static_cast<uint16_t>(numero);
  return true;
}

// "<type>/<name>/<language>", or false for an entry that is not a resource.
bool AnalyserNomEntree(StringView AEntree, CleRessource& ACle) {
  // Cutting at the first and the last slash lets the name hold slashes itself: "RCDATA/a/b/1033"
  // gives the name "A/B" and the language 1033. A single slash, an empty type or an empty name is
  // refused.
  const size_t p1 = AEntree.find(u'/');
  const size_t p2 = AEntree.rfind(u'/');
  if (p1 == StringView::npos || p1 == p2 || p1 == 0 || p2 == p1 + 1) return false;
  if (!AnalyserType(AEntree.substr(0, p1), ACle.Type, ACle.NomType)) return false;
  uint32_t langue = 0;
  if (!LireNumeroRessource(AEntree.substr(p2 + 1), 0xFFFF, langue)) return false;
  ACle.Nom = MajusculesInvariant(AEntree.substr(p1 + 1, p2 - p1 - 1));
  ACle.Langue = static_cast<uint16_t>(langue);
  return true;
}

// Throws when the archive cannot be opened or read or exceeds a limit; LoadLibraryDonnees turns
// that into errno. Entries whose names are not resource names are skipped, and of two entries with
// the same key the later one stays.
std::shared_ptr<const TableRessources> LireModule(StringView ANomFichier) {
  auto table = std::make_shared<TableRessources>();
  TZipFile zip;
  zip.Open(String(ANomFichier), zmRead);
  if (zip.FileCount() > kNombreMaxRessources) throw EZipException(RS_ZipErreurLecture);
  uint64_t total = 0;
  for (int i = 0; i < zip.FileCount(); ++i) {
    CleRessource cle;
    if (!AnalyserNomEntree(zip.FileName(i), cle)) continue;
    const uint64_t taille = zip.FileInfo(i).UncompressedSize64();
    // The declared size is counted before the entry is unpacked, so that a refusal comes before
    // the memory is spent. The sum cannot wrap round unnoticed: a size that large already fails
    // the first test.
    total += taille;
    if (taille > kTailleMaxRessource || total > kTailleMaxModule) throw EZipException(RS_ZipErreurLecture);
    TBytesStream contenu;
    zip.Read(i, contenu);
    (*table)[cle] = contenu.Bytes();
  }
  return table;
}

}  // namespace

// ---- Resource strings

void DeclarerChainesRessources(HMODULE AModule, std::span<const TChaineRessource> AChaines) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  InscrirePrincipal(e);
  // The address of its first element identifies a table, so declaring it again does nothing and
  // its strings keep their numbers.
  if (AChaines.empty() || !e.TablesDeclarees.insert(AChaines.data()).second) return;
  // Later tables of a module continue where the last one stopped, so the numbers depend on the
  // order of the declarations.
  uint32_t& prochain = e.ProchainIdentifiant.try_emplace(AModule, kPremierIdentifiant).first->second;
  for (const TChaineRessource& c : AChaines) {
    if (e.ParAdresse.count(c.Adresse)) continue;
    // prochain is the next free number: 10000 is still given out, then prochain is 9999 and the
    // next new string throws.
    if (prochain < kDernierIdentifiant) throw ERangeError(RS_TropDeChainesRessources);
    const uint32_t id = prochain--;
    e.ParAdresse[c.Adresse] = e.Chaines.size();
    e.ParIdentifiant[{AModule, id}] = e.Chaines.size();
    e.Chaines.push_back(ChaineDeclaree{AModule, id, c});
  }
}

std::vector<TChaineRessourceDeclaree> ChainesRessourcesDeclarees(HMODULE AModule) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  std::vector<TChaineRessourceDeclaree> r;
  for (const ChaineDeclaree& c : ChainesDuModule(e, AModule)) r.push_back({c.Identifiant, c.Chaine});
  return r;
}

TBytes ListingChainesRessources(HMODULE AModule) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  return ListingDe(ChainesDuModule(e, AModule));
}

// The address of the view is the key, so the caller must pass the declared object itself; a copy
// of it is not found and just gives back its own text, without the hook being asked.
String LoadResString(const StringView& AChaine) { return LoadResStringAdresse(&AChaine, AChaine); }

String LoadResStringAdresse(const void* AAdresse, StringView ATexte) {
  Etat& e = LEtat();
  HMODULE module = 0;
  uint32_t identifiant = 0;
  TLoadResStringHook hook = nullptr;
  {
    std::lock_guard verrou(e.Verrou);
    const auto it = e.ParAdresse.find(AAdresse);
    if (it == e.ParAdresse.end()) return String(ATexte);
    module = e.Chaines[it->second].Module;
    identifiant = e.Chaines[it->second].Identifiant;
    hook = e.HookChaines;
  }
  String texte;
  // An answer from the hook is final here, even an empty one, whereas LoadStr goes on to the next
  // module.
  if (hook && hook(module, identifiant, texte)) return texte;
  return String(ATexte);
}

String LoadStr(uint32_t AIdentifiant) {
  Etat& e = LEtat();
  std::vector<HMODULE> modules;
  TLoadResStringHook hook = nullptr;
  {
    std::lock_guard verrou(e.Verrou);
    InscrirePrincipal(e);
    // The handles are copied so that the hook can run without the lock, even if it changes the
    // list of modules.
    for (const ModuleInscrit& m : e.Modules) modules.push_back(m.Module.Instance);
    hook = e.HookChaines;
  }
  for (const HMODULE module : modules) {
    String texte;
    if (hook && hook(module, AIdentifiant, texte)) {
      // An empty answer hides the string this module declares under that number, and the search
      // moves on to the next module.
      if (!texte.empty()) return texte;
      continue;
    }
    std::lock_guard verrou(e.Verrou);
    const auto it = e.ParIdentifiant.find({module, AIdentifiant});
    if (it != e.ParIdentifiant.end() && !e.Chaines[it->second].Chaine.Texte.empty())
      return String(e.Chaines[it->second].Chaine.Texte);
  }
  return {};
}

String FmtLoadStr(uint32_t AIdentifiant, std::initializer_list<FormatArg> AArguments) {
  return Format(LoadStr(AIdentifiant), AArguments);
}

void DefinirLoadResStringHook(TLoadResStringHook AHook) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  e.HookChaines = AHook;
}

TLoadResStringHook LoadResStringHook() {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  return e.HookChaines;
}

// ---- Modules

HMODULE HInstance() { return kModulePrincipal; }

// The action gets the live entry and may change it, for instance its ResInstance. It runs inside
// the loop over the vector, so it must not register or unregister modules.
void EnumModules(const std::function<void(TLibModule& AModule)>& AAction) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  InscrirePrincipal(e);
  for (ModuleInscrit& m : e.Modules) AAction(m.Module);
}

void RegisterModule(HMODULE AInstance, StringView ANomFichier) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  // Registering an instance again keeps the first entry, with its file name and its resolved
  // resources.
  if (TrouverModule(e, AInstance)) return;
  ModuleInscrit m;
  m.Module.Instance = AInstance;
  m.Module.ResInstance = AInstance;
  m.Module.NomFichier = String(ANomFichier);
  e.Modules.push_back(std::move(m));
}

void UnregisterModule(HMODULE AInstance) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  InscrirePrincipal(e);
  // The program's own module is kept whatever is asked; DefinirNomFichierModulePrincipal counts on
  // finding it.
  std::erase_if(e.Modules, [&](const ModuleInscrit& AM) {
    return AM.Module.Instance == AInstance && AInstance != kModulePrincipal;
  });
}

void DefinirNomFichierModulePrincipal(StringView ANomFichier) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  // Stored before the search, because InscrirePrincipal reads it if the module is not registered
  // yet. An empty name brings back the path of the executable.
  e.NomFichierPrincipal = String(ANomFichier);
  ModuleInscrit* m = TrouverModule(e, kModulePrincipal);
  m->Module.NomFichier = e.NomFichierPrincipal.empty() ? CheminExecutable() : e.NomFichierPrincipal;
}

HMODULE FindResourceHInstance(HMODULE AInstance) {
  Etat& e = LEtat();
  String nom;
  TLoadResourceModuleHook hook = nullptr;
  {
    std::lock_guard verrou(e.Verrou);
    ModuleInscrit* m = TrouverModule(e, AInstance);
    if (!m) return AInstance;
    // Without a hook the module is not marked as resolved, so a hook installed later is still
    // asked.
    if (m->ResolutionFaite || !e.HookModule) return m->Module.ResInstance;
    // Marked before the call, so that a lookup of the same module made by the hook or by another
    // thread does not call the hook again; until the hook returns, it gets the current
    // ResInstance.
    m->ResolutionFaite = true;
    nom = m->Module.NomFichier;
    hook = e.HookModule;
  }
  // The hook loads and attaches the resource module to every module: no lock held meanwhile.
  const HMODULE ressources = hook(nom);
  std::lock_guard verrou(e.Verrou);
  // Searched again because the list may have changed while the lock was free. When the hook gives
  // 0, ResInstance keeps its value, including one the hook itself set through EnumModules.
  ModuleInscrit* m = TrouverModule(e, AInstance);
  if (!m) return AInstance;
  if (ressources != 0) m->Module.ResInstance = ressources;
  return m->Module.ResInstance;
}

void DefinirLoadResourceModuleHook(TLoadResourceModuleHook AHook) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  e.HookModule = AHook;
}

void OublierResolutionsRessources() {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  // Only the marks are cleared: each module keeps its ResInstance until the hook, asked again,
  // gives another.
  for (ModuleInscrit& m : e.Modules) m.ResolutionFaite = false;
}

// ---- Resources

HMODULE LoadLibraryDonnees(StringView ANomFichier) {
  std::shared_ptr<const TableRessources> table;
  try {
    // The archive is read before the lock is taken, so a slow file does not hold up other lookups;
    // only its entry in Donnees needs the lock.
    table = LireModule(ANomFichier);
  } catch (const EFOpenError&) {
    errno = ENOENT;
    return 0;
  } catch (const Exception&) {
    errno = EBADMSG;
    return 0;
  }
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  const HMODULE h = e.ProchainHandle++;
  e.Donnees[h] = std::move(table);
  return h;
}

bool FreeLibrary(HMODULE AModule) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  // False for a handle that is not a data module, a registered module included: those leave
  // through UnregisterModule.
  return e.Donnees.erase(AModule) != 0;
}

namespace {

CleRessource Cle(const TTypeRessource& AType, StringView ANom, uint16_t ALangue) {
  // The name is upper-cased just as AnalyserNomEntree does it, which makes lookups ignore case.
  return CleRessource{AType.Numero(), AType.Nom(), MajusculesInvariant(ANom), ALangue};
}

// The bytes of a resource of a module: a data module's, or for a registered module one of the
// resources built into the program or the listing of its strings ("DRC").
bool Chercher(Etat& AE, HMODULE AModule, const CleRessource& ACle, TBytes& AContenu) {
  // A data module answers alone: a key it lacks is not sought among the built-in resources.
  const auto donnees = AE.Donnees.find(AModule);
  if (donnees != AE.Donnees.end()) {
    const auto it = donnees->second->find(ACle);
    if (it == donnees->second->end()) return false;
    AContenu = it->second;
    return true;
  }
  if (!TrouverModule(AE, AModule)) return false;
  const auto integrees = AE.Integrees.find(AModule);
  if (integrees != AE.Integrees.end()) {
    const auto it = integrees->second.find(ACle);
    if (it != integrees->second.end()) {
      AContenu.assign(it->second.begin(), it->second.end());
      return true;
    }
  }
  // Reached only when no built-in resource has this key, so a built-in "DRC" in language 0 takes
  // the place of the listing. The listing is made anew at each call and so includes strings
  // declared since the last one.
  if (!(ACle == CleRessource{RT_RCDATA, {}, u"DRC", 0})) return false;
  const std::vector<ChaineDeclaree> chaines = ChainesDuModule(AE, AModule);
  if (chaines.empty()) return false;
  AContenu = ListingDe(chaines);
  return true;
}

template <class Table>
void AjouterLangues(const Table& ATable, const CleRessource& ACle, std::vector<uint16_t>& ALangues) {
  // The caller passes language 0, the lowest, so lower_bound lands on the first language of the
  // resource and the rest follow in ascending order.
  for (auto it = ATable.lower_bound(ACle); it != ATable.end() && it->first.Type == ACle.Type &&
                                           it->first.NomType == ACle.NomType && it->first.Nom == ACle.Nom;
       ++it)
    ALangues.push_back(it->first.Langue);
}

}  // namespace

TTypeRessource::TTypeRessource(StringView ANom) {
  if (!AnalyserType(ANom, FNumero, FNom)) throw EArgumentException(Format(RS_TypeRessourceNonValide_S, {ANom}));
}

void DeclarerRessourcesModule(HMODULE AModule, std::span<const TRessourceIntegree> ARessources) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  InscrirePrincipal(e);
  auto& table = e.Integrees[AModule];
  for (const TRessourceIntegree& r : ARessources) {
    const TTypeRessource type(r.Type);
    // A key declared again replaces the earlier bytes. Only the span is kept, so the bytes must
    // outlive the table.
    table[Cle(type, r.Nom, r.Langue)] = r.Octets;
  }
}

bool TrouverRessource(HMODULE AModule, const TTypeRessource& AType, StringView ANom, uint16_t ALangue,
                      TBytes& AContenu) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  return Chercher(e, AModule, Cle(AType, ANom, ALangue), AContenu);
}

bool TrouverRessource(HMODULE AModule, const TTypeRessource& AType, StringView ANom, TBytes& AContenu) {
  std::vector<uint16_t> langues;
  // Without a language the lowest one is taken: of 1033 and 1036, 1033. The lock is released
  // between the two calls, so the second can still fail if the module is freed meanwhile.
  if (!EnumResourceLanguages(AModule, AType, ANom, langues)) return false;
  return TrouverRessource(AModule, AType, ANom, langues.front(), AContenu);
}

bool EnumResourceLanguages(HMODULE AModule, const TTypeRessource& AType, StringView ANom,
                           std::vector<uint16_t>& ALangues) {
  ALangues.clear();
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  const CleRessource cle = Cle(AType, ANom, 0);
  const auto donnees = e.Donnees.find(AModule);
  if (donnees != e.Donnees.end()) {
    AjouterLangues(*donnees->second, cle, ALangues);
  } else if (TrouverModule(e, AModule)) {
    const auto integrees = e.Integrees.find(AModule);
    if (integrees != e.Integrees.end()) AjouterLangues(integrees->second, cle, ALangues);
    // Chercher is asked whether the listing exists, since a module without strings has none; the
    // search in ALangues avoids a second 0 when a built-in resource already gave it.
    TBytes listing;
    if (cle == CleRessource{RT_RCDATA, {}, u"DRC", 0} && Chercher(e, AModule, cle, listing) &&
        std::find(ALangues.begin(), ALangues.end(), 0) == ALangues.end())
      ALangues.push_back(0);
    // The listing's 0 is added after the built-in languages, while TrouverRessource expects the
    // lowest in front.
    std::sort(ALangues.begin(), ALangues.end());
  }
  if (ALangues.empty()) errno = ENOENT;
  return !ALangues.empty();
}

TResourceStream::TResourceStream(HMODULE AModule, StringView ANom, const TTypeRessource& AType) {
  TBytes contenu;
  if (!TrouverRessource(AModule, AType, ANom, contenu)) throw EResNotFound(Format(RS_RessourceIntrouvable_S, {ANom}));
  WriteBuffer(contenu.data(), static_cast<int64_t>(contenu.size()));
  // Writing leaves the position at the end; the stream is rewound so that the first read starts
  // with the first byte.
  SetPosition(0);
}

}  // namespace orv
