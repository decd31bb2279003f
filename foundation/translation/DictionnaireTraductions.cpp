/*
 * Builds and serves the dictionary that gives each resource string its text in the user's
 * language. The constructor reads the "CHAINES" texts of the resource module, then the "DRC"
 * listings of the loaded modules, which link numeric identifiers to keys and supply French texts
 * that are still undefined. The two maps share the same entries: one owns them by key, the other
 * points to them by module and identifier. The string hook set by DeclarerTraduction reaches the
 * dictionary through a singleton, created on the main thread at first request. Lookups and
 * customisation run under the dictionary's lock.
 */
#include "foundation/translation/DictionnaireTraductions.h"

#include <algorithm>
#include <cerrno>

#include "foundation/text/Chaine.h"
#include "foundation/text/EntiteHtml.h"
#include "foundation/text/FluxTexte.h"
#include "foundation/text/FragmentSgml.h"
#include "foundation/text/Hexa.h"
#include "foundation/text/LigneDeCommande.h"
#include "foundation/translation/ChainesRessources.h"
#include "foundation/translation/Chaines_Traduction.h"
#include "foundation/translation/ChangementDeLangue.h"
#include "foundation/translation/GestionDonneesAnnexesPreferencesLinguistiques.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/InstanceGlobale.h"
#include "platform/rtl/Thread.h"

namespace orv {

namespace {

constexpr StringView kNumero = u"numero=\"";
constexpr StringView kCle = u"cle=\"";
constexpr StringView kFinChaine = u"</chaine>";
constexpr StringView kDefine = u"#define ";

// The entities a translation may hold: those of HTML and apos of XML.
class TEntitesTraductions : public TEntitesHtml {
public:
  TEntitesTraductions() { AjouterEntite(39, u"apos"); }
};

const TEntitesSgml& EntitesTraductions() {
  static const TEntitesTraductions entites;
  return entites;
}

String Decoder(StringView ATexte) { return DecoderEntitesSgml(ATexte, EntitesTraductions(), false); }

// The text of a wide string literal starting after its opening quote; aFin is left after the
// closing quote (or at the end of the text).
String LireLitteral(StringView ATexte, size_t& APosition) {
  String r;
  size_t i = APosition;
  while (i < ATexte.size() && ATexte[i] != u'"') {
    const char16_t c = ATexte[i++];
    // A backslash that ends the text has nothing to escape and is kept as it is.
    if (c != u'\\' || i >= ATexte.size()) {
      r += c;
      continue;
    }
    const char16_t e = ATexte[i++];
    switch (e) {
      case u'r': r += u'\r'; break;
      case u'n': r += u'\n'; break;
      case u't': r += u'\t'; break;
      case u'x': {
        uint16_t valeur = 0;
        size_t chiffres = 0;
        uint8_t v = 0;
        // At most four hexadecimal digits are taken, so "\x0041B" reads as "A" followed by an
        // ordinary "B".
        while (chiffres < 4 && i < ATexte.size() && ValeurChiffreHexa(ATexte[i], v)) {
          valeur = static_cast<uint16_t>(valeur << 4 | v);
          ++i;
          ++chiffres;
        }
        r += static_cast<char16_t>(valeur);
        break;
      }
      // Covers the escaped quote and backslash: the character stands for itself and doesn't end
      // the literal.
      default: r += e;
    }
  }
  // At the end of the text there is no closing quote to step over.
  APosition = i < ATexte.size() ? i + 1 : i;
  return r;
}

bool EstThreadPrincipal() { return GetCurrentThreadId() == MainThreadID(); }

// The command line holds the text "-NumerosClesTraduction" somewhere.
bool NumerosClesDemandes() {
  String ligne;
  for (int32_t i = 1; i <= TLigneDeCommande::ParamCount(); ++i)
    AjouterAvecSeparateur(ligne, TLigneDeCommande::ParamStr(i), u" ");
  return ligne.find(u"-NumerosClesTraduction") != String::npos;
}

// ---- The process-wide dictionary

struct EtatSingleton {
  std::mutex Verrou;
  Ref<IDictionnaireTraductions> Dictionnaire;
  bool CreationEnCours = false;
  bool CreationTentee = false;
};

TInstanceGlobale<EtatSingleton> GSingleton;

EtatSingleton& LeSingleton() { return GSingleton.Obtenir(); }

// False means that there is no dictionary, as during its own construction, and leaves ATexte
// untouched. With a dictionary the answer is true even when the identifier is unknown and the text
// empty.
bool ChargerChaineRessource(HMODULE AModule, uint32_t AIdentifiant, String& ATexte) {
  const Ref<IDictionnaireTraductions> dictionnaire = TSingletonDictionnaireTraductions::GetDictionnaire();
  if (!dictionnaire) return false;
  ATexte = dictionnaire->GetTraductionRessource(AModule, AIdentifiant);
  return true;
}

// Loading attaches the resource module to the process's modules, after which the requested one is
// looked up by file name and its resource instance returned. An exception, or a name that matches
// no module, gives 0.
HMODULE ChargerModuleRessources(StringView ANomFichierModule) {
  try {
    TChangementDeLangue::Instance().ChargerModuleDeRessources();
  } catch (...) {
    return 0;
  }
  HMODULE r = 0;
  EnumModules([&](TLibModule& AModule) {
    if (r == 0 && AModule.NomFichier == ANomFichierModule) r = AModule.ResInstance;
  });
  return r;
}

}  // namespace

// ---- TChaineMultilingue

TChaineMultilingue::TChaineMultilingue(size_t ANombreLangues)
    : FTraductions(ANombreLangues),
      FDefinies(ANombreLangues),
      FTraductionsInit(ANombreLangues),
      FPersonnalisees(ANombreLangues) {}

// An undefined text is told apart from an empty one: an empty translation that was set returns
// true. On false AValeur is unchanged.
bool TChaineMultilingue::GetTraductionDeLangue(int32_t AIndiceLangue, String& AValeur) const {
  const auto i = static_cast<size_t>(AIndiceLangue);
  if (AIndiceLangue < 0 || i >= FDefinies.size() || !FDefinies[i]) return false;
  AValeur = FTraductions[i];
  return true;
}

void TChaineMultilingue::SetTraductionDeLangue(int32_t AIndiceLangue, StringView AValeur) {
  const auto i = static_cast<size_t>(AIndiceLangue);
  // A negative index becomes a huge size_t, so at() raises instead of writing outside the vector.
  FTraductions.at(i) = String(AValeur);
  FDefinies.at(i) = true;
}

String TChaineMultilingue::GetTraduction(const TypeLanguesPreferees& ALangues, int32_t AIndiceLangueParDefaut,
                                         bool AAjouterPrefixe) const {
  // With a single language there is nothing to choose: its text is returned directly, without the
  // prefix.
  if (ALangues.size() == 1) return FTraductions.at(0);
  const String prefixe = AAjouterPrefixe ? FPrefixe : String();
  // The user's order decides, not the order of ALangues. If the user prefers 2057 then 1036 and
  // only 1036 has a text here, 2057 is passed over and the 1036 text returned.
  for (const uint16_t langue : LanguesUtilisateurPreferees()) {
    const auto it = std::find(ALangues.begin(), ALangues.end(), langue);
    if (it == ALangues.end()) continue;
    const auto i = static_cast<size_t>(it - ALangues.begin());
    if (FDefinies.at(i)) return prefixe + FTraductions[i];
  }
  // The default language's text is returned even if it was never set; it is then empty, apart from
  // the prefix.
  return prefixe + FTraductions.at(static_cast<size_t>(AIndiceLangueParDefaut));
}

// Gives the languages that GetTraduction would try, in the user's order, or the default alone when
// none of them is available.
TypeLanguesPreferees TChaineMultilingue::LanguesEvaluees(const TypeLanguesPreferees& ALangues,
                                                         int32_t AIndiceLangueParDefaut) {
  if (ALangues.size() == 1) return ALangues;
  TypeLanguesPreferees r;
  for (const uint16_t langue : LanguesUtilisateurPreferees())
    if (std::find(ALangues.begin(), ALangues.end(), langue) != ALangues.end()) r.push_back(langue);
  if (r.empty()) r.push_back(ALangues.at(static_cast<size_t>(AIndiceLangueParDefaut)));
  return r;
}

// True the first time only; LireListingRessources uses this to detect a key defined twice.
bool TChaineMultilingue::Referencer() {
  if (FDejaReferencee) return false;
  FDejaReferencee = true;
  return true;
}

void TChaineMultilingue::PersonnaliserTraductions(IPersonnalisationTraductions& APersonnalisation,
                                                  int32_t AIndiceLangue, uint16_t AIdLangue) {
  const auto i = static_cast<size_t>(AIndiceLangue);
  if (!FDefinies.at(i)) return;
  // A later customisation starts again from the text saved by the first one, so that replacements
  // don't pile up. FTraductionsInit holds a meaningful text only where FPersonnalisees is set.
  if (FPersonnalisees[i]) {
    FTraductions[i] = FTraductionsInit[i];
  } else {
    FTraductionsInit[i] = FTraductions[i];
    FPersonnalisees[i] = true;
  }
  APersonnalisation.PersonnaliserTraduction(AIdLangue, FTraductions[i]);
}

// ---- TDictionnaireTraductions

TDictionnaireTraductions::TDictionnaireTraductions(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {
  FAjouterPrefixe = NumerosClesDemandes();

  const HMODULE ressources = FindResourceHInstance(HInstance());
  // Getting the program's own module back means that no separate resource module was attached, and
  // there is nothing to translate from.
  if (ressources == HInstance()) throw Exception(LoadResString(RS_InstallationIncorrecte));

  if (!EnumResourceLanguages(ressources, RT_RCDATA, u"CHAINES", FLangues))
    RaiseLastOSError(u"EnumResourceLanguages");
  // French needs a place even if the module lacks it, because the listings supply French texts.
  // The list must be complete before the first call to Entree, which sizes each entry by its
  // length.
  if (std::find(FLangues.begin(), FLangues.end(), kIdLangueFrancais) == FLangues.end()) {
    FLangues.push_back(kIdLangueFrancais);
    FLangueDevAjoutee = true;
  }
  // Taken after French may have been added, so it is never -1.
  FIndiceLangueParDefaut = IndiceLangue(kIdLangueFrancais);

  for (size_t i = 0; i < FLangues.size(); ++i) {
    TBytes octets;
    // A language added above has no resource of its own and is skipped; its texts come from the
    // listings.
    if (!TrouverRessource(ressources, RT_RCDATA, u"CHAINES", FLangues[i], octets)) continue;
    TFluxMemoireTexte flux(octets);
    String texte;
    flux.LireContenu(texte, TEncoding::UTF8());
    LireChaines(texte, static_cast<int32_t>(i));
  }

  std::vector<HMODULE> modules;
  EnumModules([&](TLibModule& AModule) { modules.push_back(AModule.Instance); });
  // Read after the "CHAINES" texts, so that a French text from the resource module takes
  // precedence over the one in the listing.
  for (const HMODULE module : modules) {
    std::vector<uint16_t> langues;
    if (!EnumResourceLanguages(module, RT_RCDATA, u"DRC", langues)) continue;
    TRessourceTexte ressource(module, u"DRC", RT_RCDATA);
    String texte;
    ressource.LireContenu(texte, TEncoding::ANSI());
    LireListingRessources(module, texte);
  }
}

// Frees the language choice too, so that a dictionary built later starts from a new choice.
TDictionnaireTraductions::~TDictionnaireTraductions() { TChangementDeLangue::Liberer(); }

int32_t TDictionnaireTraductions::IndiceLangue(uint16_t AIdLangue) const {
  const auto it = std::find(FLangues.begin(), FLangues.end(), AIdLangue);
  return it == FLangues.end() ? -1 : static_cast<int32_t>(it - FLangues.begin());
}

// Finds or creates the entry. Keys ignore case, and an unknown key gets an entry without texts.
// Each entry has its own allocation, so the pointers held by the identifier map stay valid while
// the key map grows.
TChaineMultilingue& TDictionnaireTraductions::Entree(StringView ACle) {
  std::unique_ptr<TChaineMultilingue>& entree = FDictParCle[MinusculesInvariant(ACle)];
  if (!entree) entree = std::make_unique<TChaineMultilingue>(FLangues.size());
  return *entree;
}

// Searches for the attributes and the closing tag as plain text, without an XML parser, and stops
// at the first incomplete element; the strings read before it are kept.
void TDictionnaireTraductions::LireChaines(StringView ATexte, int32_t AIndiceLangue) {
  size_t position = 0;
  for (;;) {
    const size_t cle = ATexte.find(kCle, position);
    if (cle == StringView::npos) return;
    // The number belongs to this element only when it comes before its key.
    String prefixe;
    const size_t numero = ATexte.find(kNumero, position);
    // For numero="12" in front of the key, the prefix is "12 ". A number found after the key
    // belongs to a later element and is ignored.
    if (numero != StringView::npos && numero < cle) {
      const size_t debut = numero + kNumero.size();
      const size_t fin = ATexte.find(u'"', debut);
      if (fin != StringView::npos && fin < cle) prefixe = String(ATexte.substr(debut, fin - debut)) + u" ";
    }
    const size_t debutCle = cle + kCle.size();
    const size_t finCle = ATexte.find(u'"', debutCle);
    if (finCle == StringView::npos) return;
    const String nom = Decoder(ATexte.substr(debutCle, finCle - debutCle));
    String texte;
    // A slash right after the key's quote marks an element without text. It is still recorded as
    // defined, with an empty text, so GetTraduction doesn't pass over it.
    if (finCle + 1 < ATexte.size() && ATexte[finCle + 1] == u'/') {
      position = finCle + 1;
    } else {
      // Skips the closing quote and the ">" after it; the minimum keeps the position within a text
      // cut off at that point.
      const size_t debutTexte = std::min(finCle + 2, ATexte.size());
      const size_t finTexte = ATexte.find(kFinChaine, debutTexte);
      if (finTexte == StringView::npos) return;
      // Trimmed before the entities are decoded: a blank the module writes as an entity at either
      // end belongs to the text.
      const String brut = AjusterFinsDeLigne(ATexte.substr(debutTexte, finTexte - debutTexte), TypeFinDeLigne::CRLF);
      texte = Decoder(Rogner(brut));
      position = finTexte + kFinChaine.size();
    }
    TChaineMultilingue& entree = Entree(nom);
    // Keys containing "_RS_SP_" are stored without their number, so their text comes back
    // unprefixed even when numbers are requested.
    if (nom.find(u"_RS_SP_") == String::npos) entree.SetPrefixe(prefixe);
    entree.SetTraductionDeLangue(AIndiceLangue, texte);
  }
}

// Walks the "#define name number" lines to link identifiers to keys, and looks for the French
// literal of each name further on. Two positions advance separately: position over the lines,
// curseur over the literals.
void TDictionnaireTraductions::LireListingRessources(HMODULE AModule, StringView ATexte) {
  size_t curseur = 0;
  size_t position = 0;
  while (position < ATexte.size()) {
    size_t fin = ATexte.find_first_of(u"\r\n", position);
    if (fin == StringView::npos) fin = ATexte.size();
    const StringView ligne = ATexte.substr(position, fin - position);
    // Steps over one character only. With CR LF the next turn sees an empty line, which the test
    // below discards.
    position = fin + 1;
    if (!ligne.starts_with(kDefine)) continue;
    const StringView reste = ligne.substr(kDefine.size());
    const size_t espace = reste.find(u' ');
    if (espace == StringView::npos) continue;
    const String nom(reste.substr(0, espace));
    int32_t identifiant = 0;
    if (!TryStrToInt(Rogner(reste.substr(espace + 1)), identifiant) || identifiant < 0) continue;

    TChaineMultilingue& entree = Entree(nom);
    // An entry can be linked once, whatever the module: the same name in two listings, or two
    // names differing only in case, raises here and ends the construction.
    if (!entree.Referencer()) throw Exception(Format(LoadResString(RS_CleTraductionEnDoublon_S), {nom}));
    FDictParModuleEtIdRessource[{AModule, static_cast<uint32_t>(identifiant)}] = &entree;
    String francais;
    if (entree.GetTraductionDeLangue(FIndiceLangueParDefaut, francais)) continue;
    // Matches a table line made of a tab, the name, a comma, a tab and the opening of a wide
    // literal, such as RS_Titre followed by L"Bonjour".
    const String debutLitteral = u"\t" + nom + u",\tL\"";
    // The search resumes after the last literal read, so literals have to come in the order of
    // their definitions. A name that isn't found leaves curseur where it was and its French text
    // undefined.
    const size_t litteral = ATexte.find(debutLitteral, curseur);
    if (litteral == StringView::npos) continue;
    curseur = litteral + debutLitteral.size();
    entree.SetTraductionDeLangue(FIndiceLangueParDefaut, Rogner(LireLitteral(ATexte, curseur)));
  }
}

TypeLanguesPreferees TDictionnaireTraductions::GetLangues() {
  std::lock_guard verrou(FSectionCritique);
  return FLangues;
}

TypeLanguesPreferees TDictionnaireTraductions::GetLanguesEvaluees() {
  std::lock_guard verrou(FSectionCritique);
  return TChaineMultilingue::LanguesEvaluees(FLangues, FIndiceLangueParDefaut);
}

String TDictionnaireTraductions::GetTraduction(StringView ACle) {
  // The lock is needed even for a lookup, since Entree may insert the key.
  std::lock_guard verrou(FSectionCritique);
  return Entree(ACle).GetTraduction(FLangues, FIndiceLangueParDefaut, FAjouterPrefixe);
}

String TDictionnaireTraductions::GetTraductionRessource(HMODULE AModule, uint32_t AIdRessource) {
  std::lock_guard verrou(FSectionCritique);
  const auto it = FDictParModuleEtIdRessource.find({AModule, AIdRessource});
  // Unlike GetTraduction, an unknown identifier adds nothing and gives an empty text.
  if (it == FDictParModuleEtIdRessource.end()) return {};
  return it->second->GetTraduction(FLangues, FIndiceLangueParDefaut, FAjouterPrefixe);
}

void TDictionnaireTraductions::PersonnaliserTraductions(const Ref<IPersonnalisationTraductions>& APersonnalisation,
                                                        uint16_t AIdLangue) {
  std::lock_guard verrou(FSectionCritique);
  if (!APersonnalisation) return;
  const int32_t indice = IndiceLangue(AIdLangue);
  const int32_t indiceNeutre = IndiceLangue(LangueNeutre(AIdLangue));
  for (auto& [cle, chaine] : FDictParCle) {
    if (indice >= 0) chaine->PersonnaliserTraductions(*APersonnalisation, indice, AIdLangue);
    // The neutral language is customised too if it is listed. The comparison avoids handling the
    // same text twice when AIdLangue is itself neutral.
    if (indiceNeutre >= 0 && indiceNeutre != indice)
      chaine->PersonnaliserTraductions(*APersonnalisation, indiceNeutre, LangueNeutre(AIdLangue));
  }
}

bool TDictionnaireTraductions::EstCharge() {
  std::lock_guard verrou(FSectionCritique);
  // Texts alone are not enough: at least one identifier must be linked, or no resource string
  // could be found by number.
  return !FDictParCle.empty() && !FDictParModuleEtIdRessource.empty();
}

// ---- TSingletonDictionnaireTraductions

Ref<IDictionnaireTraductions> TSingletonDictionnaireTraductions::GetDictionnaire() {
  EtatSingleton& e = LeSingleton();
  {
    std::lock_guard verrou(e.Verrou);
    // Other threads never start the build; they get the dictionary if it exists and null
    // otherwise. The same return answers a request made during the build and those following a
    // failed attempt.
    if (e.Dictionnaire || e.CreationEnCours || e.CreationTentee || !EstThreadPrincipal())
      return e.Dictionnaire;
    e.CreationTentee = true;
    e.CreationEnCours = true;
  }
  // Resource strings loaded while the dictionary is being built come from the code.
  Ref<IDictionnaireTraductions> dictionnaire;
  try {
    // Built without holding the lock, because the constructor can load resource strings, and that
    // comes back into this function on the same thread; locking the mutex again would deadlock.
    dictionnaire = Creer<TDictionnaireTraductions>(true);
  } catch (...) {
    // A failed build leaves a null dictionary, and strings keep coming from the code;
    // VerifierDictionnaireTraductions is what turns this into an error.
    dictionnaire = nullptr;
  }
  {
    std::lock_guard verrou(e.Verrou);
    e.Dictionnaire = dictionnaire;
    e.CreationEnCours = false;
  }
  EnregistrerFinaliseur<TSingletonDictionnaireTraductions>(cfFinalisationTardive);
  return dictionnaire;
}

void TSingletonDictionnaireTraductions::Finaliser() {
  EtatSingleton& e = LeSingleton();
  Ref<IDictionnaireTraductions> dictionnaire;
  {
    std::lock_guard verrou(e.Verrou);
    // The reference is moved out under the lock, so later requests no longer see it. Clearing
    // CreationTentee allows a new dictionary to be built afterwards.
    dictionnaire = std::move(e.Dictionnaire);
    e.Dictionnaire = nullptr;
    e.CreationTentee = false;
  }
  // Released outside the lock: its destruction frees the language choice.
  dictionnaire = nullptr;
  // Needed as well when construction failed: the destructor, which otherwise does this, doesn't
  // run for an object whose constructor raised.
  TChangementDeLangue::Liberer();
}

// ---- Start-up

void DeclarerTraduction() {
  DeclarerChainesRessources(HInstance(), ChainesRessourcesFondation());
  // After the foundation's, whose identifiers stay as they were.
  DeclarerChainesRessources(HInstance(), ChainesRessourcesPlateforme());
  DeclarerClasseSerialisable<TGestionDonneesAnnexesPreferencesLinguistiques>();
  // From here on, loading a string can trigger the creation of the dictionary, so the strings are
  // declared before the hooks are set.
  DefinirLoadResStringHook(&ChargerChaineRessource);
  DefinirLoadResourceModuleHook(&ChargerModuleRessources);
}

// Creates the dictionary if it doesn't exist yet, which works only on the main thread; called
// first from another thread, this raises. A dictionary without linked identifiers raises as well.
void VerifierDictionnaireTraductions() {
  const Ref<IDictionnaireTraductions> dictionnaire = TSingletonDictionnaireTraductions::GetDictionnaire();
  if (!dictionnaire || !dictionnaire->EstCharge()) throw Exception(LoadResString(RS_InstallationIncorrecte));
}

bool LireRessourceFiche(HMODULE AModuleClasse, StringView ANomFiche, TBytes& AContenu) {
  // Read from the resource module attached to the class's module, so a form follows the same
  // module choice as the strings.
  return TrouverRessource(FindResourceHInstance(AModuleClasse), RT_RCDATA, ANomFiche, AContenu);
}

}  // namespace orv
