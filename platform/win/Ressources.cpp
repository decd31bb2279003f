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
constexpr uint32_t kPremierIdentifiant = 65535;
constexpr uint32_t kDernierIdentifiant = 10000;  // identifiers keep five digits

// Limits of a resource module read as data: the file is outside input.
constexpr uint64_t kTailleMaxRessource = 64u << 20;
constexpr uint64_t kTailleMaxModule = 256u << 20;
constexpr int kNombreMaxRessources = 65536;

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
  bool ResolutionFaite = false;
};

struct Etat {
  std::recursive_mutex Verrou;
  bool PrincipalInscrit = false;
  String NomFichierPrincipal;  // forced by tests when not empty
  std::vector<ModuleInscrit> Modules;
  std::map<HMODULE, std::shared_ptr<const TableRessources>> Donnees;
  // Resources built into the program, by module (their bytes are static).
  std::map<HMODULE, std::map<CleRessource, std::span<const uint8_t>>> Integrees;
  HMODULE ProchainHandle = 0x10000;

  std::set<const void*> TablesDeclarees;
  std::unordered_map<const void*, size_t> ParAdresse;  // index in Chaines
  std::map<std::pair<HMODULE, uint32_t>, size_t> ParIdentifiant;
  std::vector<ChaineDeclaree> Chaines;
  std::map<HMODULE, uint32_t> ProchainIdentifiant;

  TLoadResStringHook HookChaines = nullptr;
  TLoadResourceModuleHook HookModule = nullptr;
};

TInstanceGlobale<Etat> GEtat;

Etat& LEtat() { return GEtat.Obtenir(); }

void InscrirePrincipal(Etat& e) {
  if (e.PrincipalInscrit) return;
  e.PrincipalInscrit = true;
  ModuleInscrit m;
  m.Module.Instance = kModulePrincipal;
  m.Module.ResInstance = kModulePrincipal;
  m.Module.NomFichier = e.NomFichierPrincipal.empty() ? CheminExecutable() : e.NomFichierPrincipal;
  e.Modules.insert(e.Modules.begin(), std::move(m));
}

ModuleInscrit* TrouverModule(Etat& e, HMODULE aInstance) {
  InscrirePrincipal(e);
  for (ModuleInscrit& m : e.Modules)
    if (m.Module.Instance == aInstance) return &m;
  return nullptr;
}

// ---- Listing of the resource strings

void AjouterAscii(TBytes& aSortie, std::string_view aTexte) {
  aSortie.insert(aSortie.end(), aTexte.begin(), aTexte.end());
}

void AjouterLitteral(TBytes& aSortie, StringView aTexte) {
  static constexpr char kChiffres[] = "0123456789ABCDEF";
  for (const char16_t c : aTexte) {
    switch (c) {
      case u'\\': AjouterAscii(aSortie, "\\\\"); break;
      case u'"': AjouterAscii(aSortie, "\\\""); break;
      case u'\r': AjouterAscii(aSortie, "\\r"); break;
      case u'\n': AjouterAscii(aSortie, "\\n"); break;
      case u'\t': AjouterAscii(aSortie, "\\t"); break;
      default:
        if (c >= 0x20 && c < 0x7F) {
          aSortie.push_back(static_cast<uint8_t>(c));
        } else {
          AjouterAscii(aSortie, "\\x");
          for (int decalage = 12; decalage >= 0; decalage -= 4)
            aSortie.push_back(static_cast<uint8_t>(kChiffres[(c >> decalage) & 0xF]));
        }
    }
  }
}

TBytes ListingDe(const std::vector<ChaineDeclaree>& aChaines) {
  TBytes sortie;
  const TEncoding& ansi = TEncoding::ANSI();
  for (const ChaineDeclaree& c : aChaines) {
    AjouterAscii(sortie, "#define ");
    const TBytes nom = ansi.GetBytes(c.Chaine.Nom);
    sortie.insert(sortie.end(), nom.begin(), nom.end());
    char identifiant[16];
    std::snprintf(identifiant, sizeof identifiant, " %05u\r\n", c.Identifiant);
    AjouterAscii(sortie, identifiant);
  }
  for (const ChaineDeclaree& c : aChaines) {
    AjouterAscii(sortie, "\t");
    const TBytes nom = ansi.GetBytes(c.Chaine.Nom);
    sortie.insert(sortie.end(), nom.begin(), nom.end());
    AjouterAscii(sortie, ",\tL\"");
    AjouterLitteral(sortie, c.Chaine.Texte);
    AjouterAscii(sortie, "\"\r\n");
  }
  return sortie;
}

std::vector<ChaineDeclaree> ChainesDuModule(Etat& e, HMODULE aModule) {
  std::vector<ChaineDeclaree> r;
  for (const ChaineDeclaree& c : e.Chaines)
    if (c.Module == aModule) r.push_back(c);
  return r;
}

// ---- Resource modules read as data

bool LireNumeroRessource(StringView aTexte, uint32_t aMax, uint32_t& aValeur) {
  if (aTexte.empty() || aTexte.size() > 5) return false;
  uint32_t v = 0;
  for (const char16_t c : aTexte) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + static_cast<uint32_t>(c - u'0');
  }
  if (v > aMax) return false;
  aValeur = v;
  return true;
}

// A type as resource-module entries write it: a known name, a decimal number or a name of its own.
bool AnalyserType(StringView aType, uint16_t& aNumero, String& aNom) {
  if (aType.empty()) return false;
  const String majuscules = MajusculesInvariant(aType);
  uint32_t numero = 0;
  aNom.clear();
  if (majuscules == u"RCDATA")
    numero = RT_RCDATA;
  else if (majuscules == u"VERSION")
    numero = RT_VERSION;
  else if (majuscules == u"BITMAP")
    numero = RT_BITMAP;
  else if (aType[0] >= u'0' && aType[0] <= u'9') {
    if (!LireNumeroRessource(aType, 0xFFFF, numero) || numero == 0) return false;
  } else if (aType[0] == u'#') {
    if (!LireNumeroRessource(aType.substr(1), 0xFFFF, numero) || numero == 0) return false;
  } else {
    aNom = majuscules;
  }
  aNumero = static_cast<uint16_t>(numero);
  return true;
}

// "<type>/<name>/<language>", or false for an entry that is not a resource.
bool AnalyserNomEntree(StringView aEntree, CleRessource& aCle) {
  const size_t p1 = aEntree.find(u'/');
  const size_t p2 = aEntree.rfind(u'/');
  if (p1 == StringView::npos || p1 == p2 || p1 == 0 || p2 == p1 + 1) return false;
  if (!AnalyserType(aEntree.substr(0, p1), aCle.Type, aCle.NomType)) return false;
  uint32_t langue = 0;
  if (!LireNumeroRessource(aEntree.substr(p2 + 1), 0xFFFF, langue)) return false;
  aCle.Nom = MajusculesInvariant(aEntree.substr(p1 + 1, p2 - p1 - 1));
  aCle.Langue = static_cast<uint16_t>(langue);
  return true;
}

std::shared_ptr<const TableRessources> LireModule(StringView aNomFichier) {
  auto table = std::make_shared<TableRessources>();
  TZipFile zip;
  zip.Open(String(aNomFichier), zmRead);
  if (zip.FileCount() > kNombreMaxRessources) throw EZipException(RS_ZipErreurLecture);
  uint64_t total = 0;
  for (int i = 0; i < zip.FileCount(); ++i) {
    CleRessource cle;
    if (!AnalyserNomEntree(zip.FileName(i), cle)) continue;
    const uint64_t taille = zip.FileInfo(i).UncompressedSize64();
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

void DeclarerChainesRessources(HMODULE aModule, std::span<const TChaineRessource> aChaines) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  InscrirePrincipal(e);
  if (aChaines.empty() || !e.TablesDeclarees.insert(aChaines.data()).second) return;
  uint32_t& prochain = e.ProchainIdentifiant.try_emplace(aModule, kPremierIdentifiant).first->second;
  for (const TChaineRessource& c : aChaines) {
    if (e.ParAdresse.count(c.Adresse)) continue;
    if (prochain < kDernierIdentifiant) throw ERangeError(RS_TropDeChainesRessources);
    const uint32_t id = prochain--;
    e.ParAdresse[c.Adresse] = e.Chaines.size();
    e.ParIdentifiant[{aModule, id}] = e.Chaines.size();
    e.Chaines.push_back(ChaineDeclaree{aModule, id, c});
  }
}

std::vector<TChaineRessourceDeclaree> ChainesRessourcesDeclarees(HMODULE aModule) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  std::vector<TChaineRessourceDeclaree> r;
  for (const ChaineDeclaree& c : ChainesDuModule(e, aModule)) r.push_back({c.Identifiant, c.Chaine});
  return r;
}

TBytes ListingChainesRessources(HMODULE aModule) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  return ListingDe(ChainesDuModule(e, aModule));
}

String LoadResString(const StringView& aChaine) { return LoadResStringAdresse(&aChaine, aChaine); }

String LoadResStringAdresse(const void* aAdresse, StringView aTexte) {
  Etat& e = LEtat();
  HMODULE module = 0;
  uint32_t identifiant = 0;
  TLoadResStringHook hook = nullptr;
  {
    std::lock_guard verrou(e.Verrou);
    const auto it = e.ParAdresse.find(aAdresse);
    if (it == e.ParAdresse.end()) return String(aTexte);
    module = e.Chaines[it->second].Module;
    identifiant = e.Chaines[it->second].Identifiant;
    hook = e.HookChaines;
  }
  String texte;
  if (hook && hook(module, identifiant, texte)) return texte;
  return String(aTexte);
}

String LoadStr(uint32_t aIdentifiant) {
  Etat& e = LEtat();
  std::vector<HMODULE> modules;
  TLoadResStringHook hook = nullptr;
  {
    std::lock_guard verrou(e.Verrou);
    InscrirePrincipal(e);
    for (const ModuleInscrit& m : e.Modules) modules.push_back(m.Module.Instance);
    hook = e.HookChaines;
  }
  for (const HMODULE module : modules) {
    String texte;
    if (hook && hook(module, aIdentifiant, texte)) {
      if (!texte.empty()) return texte;
      continue;
    }
    std::lock_guard verrou(e.Verrou);
    const auto it = e.ParIdentifiant.find({module, aIdentifiant});
    if (it != e.ParIdentifiant.end() && !e.Chaines[it->second].Chaine.Texte.empty())
      return String(e.Chaines[it->second].Chaine.Texte);
  }
  return {};
}

String FmtLoadStr(uint32_t aIdentifiant, std::initializer_list<FormatArg> aArguments) {
  return Format(LoadStr(aIdentifiant), aArguments);
}

void DefinirLoadResStringHook(TLoadResStringHook aHook) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  e.HookChaines = aHook;
}

// ---- Modules

HMODULE HInstance() { return kModulePrincipal; }

void EnumModules(const std::function<void(TLibModule& aModule)>& aAction) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  InscrirePrincipal(e);
  for (ModuleInscrit& m : e.Modules) aAction(m.Module);
}

void RegisterModule(HMODULE aInstance, StringView aNomFichier) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  if (TrouverModule(e, aInstance)) return;
  ModuleInscrit m;
  m.Module.Instance = aInstance;
  m.Module.ResInstance = aInstance;
  m.Module.NomFichier = String(aNomFichier);
  e.Modules.push_back(std::move(m));
}

void UnregisterModule(HMODULE aInstance) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  InscrirePrincipal(e);
  std::erase_if(e.Modules, [&](const ModuleInscrit& m) {
    return m.Module.Instance == aInstance && aInstance != kModulePrincipal;
  });
}

void DefinirNomFichierModulePrincipal(StringView aNomFichier) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  e.NomFichierPrincipal = String(aNomFichier);
  ModuleInscrit* m = TrouverModule(e, kModulePrincipal);
  m->Module.NomFichier = e.NomFichierPrincipal.empty() ? CheminExecutable() : e.NomFichierPrincipal;
}

HMODULE FindResourceHInstance(HMODULE aInstance) {
  Etat& e = LEtat();
  String nom;
  TLoadResourceModuleHook hook = nullptr;
  {
    std::lock_guard verrou(e.Verrou);
    ModuleInscrit* m = TrouverModule(e, aInstance);
    if (!m) return aInstance;
    if (m->ResolutionFaite || !e.HookModule) return m->Module.ResInstance;
    m->ResolutionFaite = true;
    nom = m->Module.NomFichier;
    hook = e.HookModule;
  }
  // The hook loads and attaches the resource module to every module: no lock held meanwhile.
  const HMODULE ressources = hook(nom);
  std::lock_guard verrou(e.Verrou);
  ModuleInscrit* m = TrouverModule(e, aInstance);
  if (!m) return aInstance;
  if (ressources != 0) m->Module.ResInstance = ressources;
  return m->Module.ResInstance;
}

void DefinirLoadResourceModuleHook(TLoadResourceModuleHook aHook) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  e.HookModule = aHook;
}

void OublierResolutionsRessources() {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  for (ModuleInscrit& m : e.Modules) m.ResolutionFaite = false;
}

// ---- Resources

HMODULE LoadLibraryDonnees(StringView aNomFichier) {
  std::shared_ptr<const TableRessources> table;
  try {
    table = LireModule(aNomFichier);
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

bool FreeLibrary(HMODULE aModule) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  return e.Donnees.erase(aModule) != 0;
}

namespace {

CleRessource Cle(const TTypeRessource& aType, StringView aNom, uint16_t aLangue) {
  return CleRessource{aType.Numero(), aType.Nom(), MajusculesInvariant(aNom), aLangue};
}

// The bytes of a resource of a module: a data module's, or for a registered module one of the
// resources built into the program or the listing of its strings ("DRC").
bool Chercher(Etat& e, HMODULE aModule, const CleRessource& aCle, TBytes& aContenu) {
  const auto donnees = e.Donnees.find(aModule);
  if (donnees != e.Donnees.end()) {
    const auto it = donnees->second->find(aCle);
    if (it == donnees->second->end()) return false;
    aContenu = it->second;
    return true;
  }
  if (!TrouverModule(e, aModule)) return false;
  const auto integrees = e.Integrees.find(aModule);
  if (integrees != e.Integrees.end()) {
    const auto it = integrees->second.find(aCle);
    if (it != integrees->second.end()) {
      aContenu.assign(it->second.begin(), it->second.end());
      return true;
    }
  }
  if (!(aCle == CleRessource{RT_RCDATA, {}, u"DRC", 0})) return false;
  const std::vector<ChaineDeclaree> chaines = ChainesDuModule(e, aModule);
  if (chaines.empty()) return false;
  aContenu = ListingDe(chaines);
  return true;
}

template <class Table>
void AjouterLangues(const Table& aTable, const CleRessource& aCle, std::vector<uint16_t>& aLangues) {
  for (auto it = aTable.lower_bound(aCle); it != aTable.end() && it->first.Type == aCle.Type &&
                                           it->first.NomType == aCle.NomType && it->first.Nom == aCle.Nom;
       ++it)
    aLangues.push_back(it->first.Langue);
}

}  // namespace

TTypeRessource::TTypeRessource(StringView aNom) {
  if (!AnalyserType(aNom, FNumero, FNom)) throw EArgumentException(Format(RS_TypeRessourceNonValide_S, {aNom}));
}

void DeclarerRessourcesModule(HMODULE aModule, std::span<const TRessourceIntegree> aRessources) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  InscrirePrincipal(e);
  auto& table = e.Integrees[aModule];
  for (const TRessourceIntegree& r : aRessources) {
    const TTypeRessource type(r.Type);
    table[Cle(type, r.Nom, r.Langue)] = r.Octets;
  }
}

bool TrouverRessource(HMODULE aModule, const TTypeRessource& aType, StringView aNom, uint16_t aLangue,
                      TBytes& aContenu) {
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  return Chercher(e, aModule, Cle(aType, aNom, aLangue), aContenu);
}

bool TrouverRessource(HMODULE aModule, const TTypeRessource& aType, StringView aNom, TBytes& aContenu) {
  std::vector<uint16_t> langues;
  if (!EnumResourceLanguages(aModule, aType, aNom, langues)) return false;
  return TrouverRessource(aModule, aType, aNom, langues.front(), aContenu);
}

bool EnumResourceLanguages(HMODULE aModule, const TTypeRessource& aType, StringView aNom,
                           std::vector<uint16_t>& aLangues) {
  aLangues.clear();
  Etat& e = LEtat();
  std::lock_guard verrou(e.Verrou);
  const CleRessource cle = Cle(aType, aNom, 0);
  const auto donnees = e.Donnees.find(aModule);
  if (donnees != e.Donnees.end()) {
    AjouterLangues(*donnees->second, cle, aLangues);
  } else if (TrouverModule(e, aModule)) {
    const auto integrees = e.Integrees.find(aModule);
    if (integrees != e.Integrees.end()) AjouterLangues(integrees->second, cle, aLangues);
    TBytes listing;
    if (cle == CleRessource{RT_RCDATA, {}, u"DRC", 0} && Chercher(e, aModule, cle, listing) &&
        std::find(aLangues.begin(), aLangues.end(), 0) == aLangues.end())
      aLangues.push_back(0);
    std::sort(aLangues.begin(), aLangues.end());
  }
  if (aLangues.empty()) errno = ENOENT;
  return !aLangues.empty();
}

TResourceStream::TResourceStream(HMODULE aModule, StringView aNom, const TTypeRessource& aType) {
  TBytes contenu;
  if (!TrouverRessource(aModule, aType, aNom, contenu))
    throw EResNotFound(Format(RS_RessourceIntrouvable_S, {aNom}));
  WriteBuffer(contenu.data(), static_cast<int64_t>(contenu.size()));
  SetPosition(0);
}

}  // namespace orv
