// The database engine against SQLite 3 on the persons of the test schema: bulk insertion into the
// indexed table, loading a base image, key searches on the unique Ident index and on the
// (Nom, Prenom) index, the walk by rank of that index, and base transactions rolled back or
// committed. The anchor is an in-memory SQLite database (UTF-16le, journal in memory) with the same
// tables and indexes, every statement prepared once. Like our indexes, which compare keys prepared
// once, its indexes of names hold each name's prepared sort key (that of the engine's comparison of
// texts, made as the row is written) compared as bytes by SQLite's binary collation, and a search
// prepares the searched name's key.
//
// Both sides get the same rows, generated once per size by a random generator that always starts
// from the same value. Nothing is reported until both sides hold those rows and give the same
// answers to 1 000 sample searches (otherwise the run ends with exit code 1): the sides the first
// timed insertion built are checked and kept for the measures that follow, and the base the first
// timed load read is checked likewise, so that a 1 000 000-row set is built no more often than
// the measures need (the whole run ends within ten minutes on a shared core).
//
// Size: 1 000 000 persons, or the value of ORV_BANC_PERSONNES (10 000 for a quick check).
// "ratio_sqlite" is our time over SQLite's; targets: insertion and loading 1.0 or less, searches
// and walks 0.5 or less, the rollback of a large transaction 0.7, a one-change transaction 0.5.
// Above 10 000 persons, the searches also print how their cost per search grows from 10 000 persons
// to the size run, measured in the same run: "croissance" ours, "croissance_sqlite" the anchor's,
// and "croissance_relative" ours over the anchor's (target: 1.3 or less, so that the growth is judged
// against what the same sizes cost the anchor on the same machine, caches and all).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "bench/database/AncreSqlite.h"
#include "bench/foundation/Ancre.h"
#include "comm/DeclarerClassesComm.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "database/tests/BaseTransEssai.h"
#include "database/tests/essai/BancBaseEssai.h"
#include "database/tests/essai/NetBaseEssai.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/text/ComparaisonLocale.h"
#include "foundation/text/TypesUtiles.h"

namespace orv {

namespace {

using bench::EchecBancBase;
using bench::TasOccupeBancBase;
using bench::TRequeteSqliteBanc;
using bench::VerifierSqliteBanc;

constexpr uint64_t kGraineBancBase = 20261213;
constexpr uint32_t kVillesBancBase = 1000;
constexpr uint32_t kEchantillonsBancBase = 1000;

uint32_t PersonnesBancBase() {
  const char* valeur = std::getenv("ORV_BANC_PERSONNES");
  const long n = valeur != nullptr ? std::strtol(valeur, nullptr, 10) : 0;
  return n > 0 ? static_cast<uint32_t>(n) : 1000000u;
}

void DeclarerClassesBancBase() {
  static const bool declarees = [] {
    DeclarerClassesFondation();
    DeclarerClassesComm();
    DeclarerClassesBaseDonnees();
    return true;
  }();
  (void)declarees;
}

// The rows of one size and the work of the measures drawn from them.
struct TypeJeuBancBase {
  test::TypeDonneesBancEssai Donnees;
  std::vector<test::TypePersonneEssai> Echantillons;
  std::vector<uint32_t> Tirages;                    // persons (indexes) searched, as many as persons
  std::vector<uint32_t> IdentsTires;                // their Idents, in the same order
  std::vector<test::TypePersonneEssai> ClesTirees;  // their (Nom, Prenom), in the same order
  std::vector<uint32_t> TiragesNom;                 // persons (indexes) whose Nom is searched, a tenth
  std::vector<test::TypePersonneEssai> NomsTires;   // those Noms, in the same order
  std::vector<uint32_t> Modifies;                   // numbers of the persons renamed in the large transaction
  std::vector<uint32_t> Supprimes;                  // numbers of the persons deleted (nobody's parent)
  std::vector<test::TypePersonneEssai> Ajouts;      // persons added (Idents above the others)
};

const TypeJeuBancBase& JeuBancBase(uint32_t APersonnes) {
  static std::map<uint32_t, std::unique_ptr<TypeJeuBancBase>> jeux;
  std::unique_ptr<TypeJeuBancBase>& jeu = jeux[APersonnes];
  if (jeu) return *jeu;
  jeu = std::make_unique<TypeJeuBancBase>();
  jeu->Donnees = test::GenererDonneesBancEssai(kVillesBancBase, APersonnes, kGraineBancBase);
  jeu->Echantillons = test::EchantillonsBancEssai(jeu->Donnees, kEchantillonsBancBase, kGraineBancBase + 1);
  std::mt19937_64 generateur(kGraineBancBase + 2);
  for (uint32_t i = 0; i < APersonnes; ++i) jeu->Tirages.push_back(static_cast<uint32_t>(generateur() % APersonnes));
  // The searched keys gathered before any timing: reading them from the persons in draw order would
  // be a miss in a large array (and one more for each text) at every search, on both sides, that is
  // no part of a search. The keys of texts are copies made in draw order, so that their texts lie
  // in that order too.
  for (uint32_t i : jeu->Tirages) {
    const test::TypePersonneEssai& p = jeu->Donnees.Personnes[i];
    jeu->IdentsTires.push_back(p.Ident);
    test::TypePersonneEssai cle{};
    cle.Nom = p.Nom;
    cle.Prenom = p.Prenom;
    jeu->ClesTirees.push_back(std::move(cle));
  }
  for (uint32_t i = 0; i < APersonnes / 10; ++i)
    jeu->TiragesNom.push_back(static_cast<uint32_t>(generateur() % APersonnes));
  for (uint32_t i : jeu->TiragesNom) {
    test::TypePersonneEssai cle{};
    cle.Nom = jeu->Donnees.Personnes[i].Nom;
    jeu->NomsTires.push_back(std::move(cle));
  }
  // A tenth renamed, a tenth of those nobody points to deleted, a tenth added.
  std::vector<bool> parent(APersonnes + 1, false);
  for (const test::TypePersonneEssai& p : jeu->Donnees.Personnes) parent[p.Parent] = true;
  std::vector<uint32_t> libres;
  for (uint32_t numero = 1; numero <= APersonnes; ++numero)
    if (!parent[numero]) libres.push_back(numero);
  std::shuffle(libres.begin(), libres.end(), generateur);
  libres.resize(std::min<size_t>(libres.size(), APersonnes / 10));
  jeu->Supprimes = libres;
  for (uint32_t i = 0; i < APersonnes / 10; ++i)
    jeu->Modifies.push_back(static_cast<uint32_t>(1 + generateur() % APersonnes));
  const test::TypeDonneesBancEssai ajouts =
      test::GenererDonneesBancEssai(kVillesBancBase, std::max<uint32_t>(1, APersonnes / 10), kGraineBancBase + 3);
  for (test::TypePersonneEssai p : ajouts.Personnes) {
    p.Ident = 4100000000u + static_cast<uint32_t>(jeu->Ajouts.size());  // above the others'
    p.Parent = 0;
    jeu->Ajouts.push_back(std::move(p));
  }
  return *jeu;
}

// ---- The anchor

// The same tables and indexes as the test schema's: towns (unique Nom), persons with the unique
// Ident index, the (Nom, Prenom) index, the index on Ville of the active persons, and the indexes
// on the two references (Ville, Parent) through which the engine finds who refers to an article.
class TAncreSqliteBanc : public test::ICoteBancEssai {
public:
  TAncreSqliteBanc() {
    VerifierSqliteBanc(sqlite3_open(":memory:", &FBase), FBase, "ouverture");
    Executer("PRAGMA encoding = 'UTF-16le'");
    Executer("PRAGMA journal_mode = MEMORY");
    Executer("CREATE TABLE villes (numero INTEGER PRIMARY KEY, ident INTEGER NOT NULL, nom TEXT, cle_nom BLOB)");
    Executer("CREATE UNIQUE INDEX villes_ident ON villes (ident)");
    Executer("CREATE UNIQUE INDEX villes_nom ON villes (cle_nom)");
    Executer(
        "CREATE TABLE personnes (numero INTEGER PRIMARY KEY, ident INTEGER NOT NULL, nom TEXT, prenom TEXT, "
        "actif INTEGER NOT NULL, ville INTEGER NOT NULL, parent INTEGER NOT NULL, cle_nom BLOB, cle_prenom BLOB)");
    Executer("CREATE UNIQUE INDEX personnes_ident ON personnes (ident)");
    Executer("CREATE INDEX personnes_nom_prenom ON personnes (cle_nom, cle_prenom)");
    Executer("CREATE INDEX personnes_actifs ON personnes (ville) WHERE actif");
    Executer("CREATE INDEX personnes_ville ON personnes (ville)");
    Executer("CREATE INDEX personnes_parent ON personnes (parent)");
    FInsererVille = std::make_unique<TRequeteSqliteBanc>(FBase, "INSERT INTO villes VALUES (NULL, ?, ?, ?)");
    FInserer =
        std::make_unique<TRequeteSqliteBanc>(FBase, "INSERT INTO personnes VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?)");
    FParIdent = std::make_unique<TRequeteSqliteBanc>(FBase, "SELECT numero FROM personnes WHERE ident = ?");
    FParNomPrenom = std::make_unique<TRequeteSqliteBanc>(
        FBase,
        "SELECT numero FROM personnes WHERE cle_nom = ? AND cle_prenom = ? ORDER BY cle_nom, cle_prenom, numero "
        "LIMIT 1");
    FParNom = std::make_unique<TRequeteSqliteBanc>(
        FBase, "SELECT numero FROM personnes WHERE cle_nom = ? ORDER BY cle_nom, cle_prenom, numero");
    FOrdre = std::make_unique<TRequeteSqliteBanc>(FBase,
                                                  "SELECT numero FROM personnes ORDER BY cle_nom, cle_prenom, numero");
    FLignes = std::make_unique<TRequeteSqliteBanc>(FBase, "SELECT * FROM personnes ORDER BY numero");
    FRenommer =
        std::make_unique<TRequeteSqliteBanc>(FBase, "UPDATE personnes SET nom = ?, cle_nom = ? WHERE numero = ?");
    FSupprimer = std::make_unique<TRequeteSqliteBanc>(FBase, "DELETE FROM personnes WHERE numero = ?");
    FDebut = std::make_unique<TRequeteSqliteBanc>(FBase, "BEGIN");
    FValider = std::make_unique<TRequeteSqliteBanc>(FBase, "COMMIT");
    FAnnuler = std::make_unique<TRequeteSqliteBanc>(FBase, "ROLLBACK");
  }
  ~TAncreSqliteBanc() override {
    FInsererVille.reset();
    FInserer.reset();
    FParIdent.reset();
    FParNomPrenom.reset();
    FParNom.reset();
    FOrdre.reset();
    FLignes.reset();
    FRenommer.reset();
    FSupprimer.reset();
    FDebut.reset();
    FValider.reset();
    FAnnuler.reset();
    sqlite3_close(FBase);
  }

  void InsererVilles(const std::vector<test::TypeVilleEssai>& AVilles) {
    FDebut->Executer();
    for (const test::TypeVilleEssai& v : AVilles)
      FInsererVille->Entier(1, v.Ident).Texte(2, v.Nom).Cle(3, CleTriSansCasse(v.Nom)).Executer();
    FValider->Executer();
  }
  void Ajouter(const test::TypePersonneEssai& APersonne) {
    FInserer->Entier(1, APersonne.Ident)
        .Texte(2, APersonne.Nom)
        .Texte(3, APersonne.Prenom)
        .Entier(4, APersonne.Actif ? 1 : 0)
        .Entier(5, APersonne.Ville)
        .Entier(6, APersonne.Parent)
        .Cle(7, CleTriSansCasse(APersonne.Nom))
        .Cle(8, CleTriSansCasse(APersonne.Prenom))
        .Executer();
  }
  void Renommer(uint32_t ANumero, const String& ANom) {
    FRenommer->Texte(1, ANom).Cle(2, CleTriSansCasse(ANom)).Entier(3, ANumero).Executer();
  }
  void InsererPersonnes(const std::vector<test::TypePersonneEssai>& APersonnes) {
    FDebut->Executer();
    for (const test::TypePersonneEssai& p : APersonnes) Ajouter(p);
    FValider->Executer();
  }

  std::vector<test::TypeLigneBancEssai> Lignes() override {
    std::vector<test::TypeLigneBancEssai> lignes;
    while (FLignes->Ligne()) {
      test::TypeLigneBancEssai ligne;
      ligne.Numero = static_cast<uint32_t>(FLignes->Colonne(0));
      ligne.Personne.Ident = static_cast<uint32_t>(FLignes->Colonne(1));
      ligne.Personne.Nom = FLignes->ColonneTexte(2);
      ligne.Personne.Prenom = FLignes->ColonneTexte(3);
      ligne.Personne.Actif = FLignes->Colonne(4) != 0;
      ligne.Personne.Ville = static_cast<uint32_t>(FLignes->Colonne(5));
      ligne.Personne.Parent = static_cast<uint32_t>(FLignes->Colonne(6));
      lignes.push_back(std::move(ligne));
    }
    FLignes->Reinitialiser();
    return lignes;
  }
  uint32_t NumeroDIdent(uint32_t AIdent) override { return FParIdent->Entier(1, AIdent).Premier(); }
  uint32_t ChercherNomPrenom(const String& ANom, const String& APrenom) override {
    return FParNomPrenom->Cle(1, CleTriSansCasse(ANom)).Cle(2, CleTriSansCasse(APrenom)).Premier();
  }
  TNumerosArticles ChercherNom(const String& ANom) override { return FParNom->Cle(1, CleTriSansCasse(ANom)).Tous(); }
  TNumerosArticles OrdreNomPrenom() override { return FOrdre->Tous(); }

  void Executer(const char* ASql) {
    VerifierSqliteBanc(sqlite3_exec(FBase, ASql, nullptr, nullptr, nullptr), FBase, ASql);
  }

  sqlite3* FBase = nullptr;
  std::unique_ptr<TRequeteSqliteBanc> FInsererVille, FInserer, FParIdent, FParNomPrenom, FParNom, FOrdre, FLignes,
      FRenommer, FSupprimer, FDebut, FValider, FAnnuler;
};

// ---- Our side

// Every index of the table counted: the insertions they deferred are applied.
void CompterIndexBancBase(const TCustomXi& ATable) {
  for (const std::unique_ptr<THookXi>& hook : ATable.GetHooks())
    if (auto* index = dynamic_cast<TIndexXi*>(hook.get())) benchmark::DoNotOptimize(index->Nombre());
}

// A base of the test schema with its towns, and its transactional base.
class TBaseBancBase {
public:
  explicit TBaseBancBase(const std::vector<test::TypeVilleEssai>& AVilles)
      : FBase(CreerPossede<test::TBaseXiEssai>()), FTrans(CreerPossede<test::TBaseTransEssai>(FBase.get())) {
    for (test::TypeVilleEssai v : AVilles) {
      if (FBase->FVilles->AjouterArticle(&v) == 0) EchecBancBase("ville refusée");
    }
  }
  ~TBaseBancBase() {
    FTrans.reset();
    FBase.reset();
  }

  void InsererPersonnes(const std::vector<test::TypePersonneEssai>& APersonnes) {
    test::TXiPersonnesEssai& personnes = *FBase->FPersonnes;
    for (const test::TypePersonneEssai& p : APersonnes) {
      if (personnes.AjouterArticle(&p) == 0) EchecBancBase("personne refusée");
    }
    CompterIndexBancBase(personnes);
  }
  test::TXiPersonnesEssai& Personnes() { return *FBase->FPersonnes; }

  std::unique_ptr<test::TBaseXiEssai> FBase;
  std::unique_ptr<test::TBaseTransEssai> FTrans;
};

// Both sides loaded with the rows of the size, checked to agree (once per size).
struct TypeCotesBancBase {
  std::unique_ptr<TBaseBancBase> Notre;
  std::unique_ptr<TAncreSqliteBanc> Ancre;
};

std::map<uint32_t, TypeCotesBancBase>& CotesConstruitesBancBase() {
  static std::map<uint32_t, TypeCotesBancBase> cotes;
  return cotes;
}

// Keeps sides that hold the rows of the size, once checked to agree, unless some are kept already.
void GarderCotesBancBase(uint32_t APersonnes, std::unique_ptr<TBaseBancBase>& ANotre,
                         std::unique_ptr<TAncreSqliteBanc>& AAncre) {
  TypeCotesBancBase& c = CotesConstruitesBancBase()[APersonnes];
  if (c.Notre) return;
  test::TCoteXiBancEssai notre(ANotre->Personnes());
  test::ExigerAccordBancEssai(notre, *AAncre, JeuBancBase(APersonnes).Echantillons);
  c.Notre = std::move(ANotre);
  c.Ancre = std::move(AAncre);
}

TypeCotesBancBase& CotesBancBase(uint32_t APersonnes) {
  TypeCotesBancBase& c = CotesConstruitesBancBase()[APersonnes];
  if (c.Notre) return c;
  DeclarerClassesBancBase();
  const TypeJeuBancBase& jeu = JeuBancBase(APersonnes);
  auto notre = std::make_unique<TBaseBancBase>(jeu.Donnees.Villes);
  notre->InsererPersonnes(jeu.Donnees.Personnes);
  auto ancre = std::make_unique<TAncreSqliteBanc>();
  ancre->InsererVilles(jeu.Donnees.Villes);
  ancre->InsererPersonnes(jeu.Donnees.Personnes);
  GarderCotesBancBase(APersonnes, notre, ancre);
  return c;
}

// The image of a stored base holding the rows (the block LireBaseDepuisStream reads with flags 3),
// made once per size; the first base read back from it is checked against the anchor.
const TBytes& ImageBancBase(uint32_t APersonnes) {
  static std::map<uint32_t, TBytes> images;
  TBytes& image = images[APersonnes];
  if (!image.empty()) return image;
  DeclarerClassesBancBase();
  const TypeJeuBancBase& jeu = JeuBancBase(APersonnes);
  {
    test::TEnvironnementNetBaseEssai source;
    source.FNetBase->FUnitePersonnes = true;
    source.Preparer();
    for (const test::TypeVilleEssai& v : jeu.Donnees.Villes) source.AjouterVille(v.Ident, v.Nom);
    test::TXiPersonnesEssai& personnes = *source.FBaseXi->FPersonnes;
    for (const test::TypePersonneEssai& p : jeu.Donnees.Personnes) {
      if (personnes.AjouterArticle(&p) == 0) EchecBancBase("personne refusée");
      if (p.Ident > personnes.GetDernierIdent()) personnes.SetDernierIdent(p.Ident);
    }
    image = source.ImageEnBloc();
  }
  return image;
}

// ---- The measures

// The first iteration's sides, once checked to agree, serve the measures that follow.
void BM_InsertionEnBloc(benchmark::State& AState) {
  DeclarerClassesBancBase();
  const uint32_t n = static_cast<uint32_t>(AState.range(0));
  const TypeJeuBancBase& jeu = JeuBancBase(n);
  std::unique_ptr<TAncreSqliteBanc> ancre;
  bench::MesurerContreAncres(AState,
                             [&] {
                               auto base = std::make_unique<TBaseBancBase>(jeu.Donnees.Villes);
                               const double t =
                                   bench::ChronometrerCpu([&] { base->InsererPersonnes(jeu.Donnees.Personnes); });
                               GarderCotesBancBase(n, base, ancre);
                               return t;
                             },
                             {{"sqlite", [&] {
                                 ancre = std::make_unique<TAncreSqliteBanc>();
                                 ancre->InsererVilles(jeu.Donnees.Villes);
                                 return bench::ChronometrerCpu([&] { ancre->InsererPersonnes(jeu.Donnees.Personnes); });
                               }}});
}

// Also the bytes a person after the load: the heap the loaded base keeps (articles, their allocator
// blocks, the table's lists and the index trees, and the base's small fixed part) against SQLite's
// own count of its memory for the same rows ("ratio_memoire_sqlite"), from the last iteration.
void BM_Chargement(benchmark::State& AState) {
  const uint32_t n = static_cast<uint32_t>(AState.range(0));
  const TypeJeuBancBase& jeu = JeuBancBase(n);
  const TBytes& image = ImageBancBase(n);
  static std::set<uint32_t> verifiees;  // sizes whose loaded base was checked
  double octetsNotre = 0;
  double octetsAncre = 0;
  bench::MesurerContreAncres(AState,
                             [&] {
                               const double avant = TasOccupeBancBase();
                               test::TEnvironnementNetBaseEssai lue;
                               lue.FNetBase->FUnitePersonnes = true;
                               // The indexes counted after the load, as after the insertions: the anchor's are
                               // complete.
                               const double t = bench::ChronometrerCpu([&] {
                                 lue.LireFlux(image, 3);
                                 CompterIndexBancBase(*lue.FBaseXi->FPersonnes);
                               });
                               octetsNotre = (TasOccupeBancBase() - avant) / n;
                               if (verifiees.insert(n).second) {
                                 test::TCoteXiBancEssai cote(*lue.FBaseXi->FPersonnes);
                                 test::ExigerAccordBancEssai(cote, *CotesBancBase(n).Ancre, jeu.Echantillons);
                               }
                               return t;
                             },
                             {{"sqlite", [&] {
                                 const int64_t avant = sqlite3_memory_used();
                                 TAncreSqliteBanc ancre;
                                 ancre.InsererVilles(jeu.Donnees.Villes);
                                 const double t =
                                     bench::ChronometrerCpu([&] { ancre.InsererPersonnes(jeu.Donnees.Personnes); });
                                 octetsAncre = static_cast<double>(sqlite3_memory_used() - avant) / n;
                                 return t;
                               }}});
  AState.counters["octets_par_article"] = octetsNotre;
  AState.counters["octets_par_article_sqlite"] = octetsAncre;
  AState.counters["ratio_memoire_sqlite"] = octetsAncre > 0 ? octetsNotre / octetsAncre : 0;
}

// ---- Searches, and how their cost grows with the size

// The size whose cost per search the growth counters divide by.
constexpr uint32_t kTailleReferenceCroissance = 10000;
// Passes of each side at the reference size in one round (the first ones warm the caches the pass
// at the large size emptied), and rounds of the growth at least.
constexpr int kPassesReferenceCroissance = 5;
constexpr int kToursCroissance = 5;
// Searches of an added round at the large size: the first ones drawn (random, so that their cost per
// search is that of the whole pass), a few seconds a round for the slowest measure's anchor.
constexpr size_t kRecherchesTourCroissance = 100000;

// A search measure of a given size: our seconds for the first ANombre searches drawn for it (all of
// them: a pass), the anchor's, and the number of searches of a pass.
struct TypeMesureRecherche {
  std::function<double(uint32_t APersonnes, size_t ANombre)> Notre;
  std::function<double(uint32_t APersonnes, size_t ANombre)> Ancre;
  std::function<size_t(uint32_t APersonnes)> Recherches;
};

double MedianeBancBase(std::vector<double> AValeurs) {
  std::sort(AValeurs.begin(), AValeurs.end());
  return AValeurs[AValeurs.size() / 2];
}

// One round of the growth: ARecherches searches of each side at the large size (anchor's first),
// then passes of each side at the reference size, alternated; each side's growth is its cost per
// search at the large size over the median of its costs per search at the reference size.
struct TypeTourCroissance {
  double Notre = 0;
  double Ancre = 0;
};

TypeTourCroissance TourCroissance(const TypeMesureRecherche& AMesure, size_t ARecherches, double AAncre,
                                  double ANotre) {
  std::vector<double> notreReference;
  std::vector<double> ancreReference;
  for (int i = 0; i < kPassesReferenceCroissance; ++i) {
    ancreReference.push_back(AMesure.Ancre(kTailleReferenceCroissance, SIZE_MAX));
    notreReference.push_back(AMesure.Notre(kTailleReferenceCroissance, SIZE_MAX));
  }
  const auto recherches = static_cast<double>(ARecherches);
  const auto recherchesReference = static_cast<double>(AMesure.Recherches(kTailleReferenceCroissance));
  const double notreRef = MedianeBancBase(notreReference) / recherchesReference;
  const double ancreRef = MedianeBancBase(ancreReference) / recherchesReference;
  TypeTourCroissance tour;
  if (notreRef > 0) tour.Notre = ANotre / recherches / notreRef;
  if (ancreRef > 0) tour.Ancre = AAncre / recherches / ancreRef;
  return tour;
}

// Runs the searches side by side at the benchmark's size; above the reference size, also prints
// "croissance" (our cost per search at this size over our cost per search at 10 000 persons),
// "croissance_sqlite", the same for the anchor, and "croissance_relative", the first over the
// second. Each is the median over rounds (see TourCroissance): every timed iteration is one, and
// shorter rounds are added up to kToursCroissance. A round compares costs measured within seconds of each
// other, so that the load of a shared machine, which changes over a run, weighs on both sizes and
// both sides alike, and one disturbed round does not move the median.
void MesurerRecherches(benchmark::State& AState, const TypeMesureRecherche& AMesure) {
  const uint32_t n = static_cast<uint32_t>(AState.range(0));
  const bool croissance = n > kTailleReferenceCroissance;
  double ancre = 0;
  std::vector<TypeTourCroissance> tours;
  bench::MesurerContreAncres(AState,
                             [&] {
                               const double t = AMesure.Notre(n, SIZE_MAX);
                               if (croissance)
                                 tours.push_back(TourCroissance(AMesure, AMesure.Recherches(n), ancre, t));
                               return t;
                             },
                             {{"sqlite", [&] {
                                 ancre = AMesure.Ancre(n, SIZE_MAX);
                                 return ancre;
                               }}});
  if (!croissance || tours.empty()) return;
  const size_t recherches = std::min(AMesure.Recherches(n), kRecherchesTourCroissance);
  while (tours.size() < static_cast<size_t>(kToursCroissance)) {
    const double a = AMesure.Ancre(n, recherches);
    const double t = AMesure.Notre(n, recherches);
    tours.push_back(TourCroissance(AMesure, recherches, a, t));
  }
  std::vector<double> notre;
  std::vector<double> sqlite;
  std::vector<double> relative;
  for (const TypeTourCroissance& tour : tours) {
    notre.push_back(tour.Notre);
    sqlite.push_back(tour.Ancre);
    if (tour.Ancre > 0) relative.push_back(tour.Notre / tour.Ancre);
  }
  AState.counters["croissance"] = MedianeBancBase(notre);
  AState.counters["croissance_sqlite"] = MedianeBancBase(sqlite);
  if (!relative.empty()) AState.counters["croissance_relative"] = MedianeBancBase(relative);
}

// Processor time of one search per searched key of the first ANombre of AClefs; AChercher answers a
// number folded into a sum, so that no search is left out.
template <class Clef, class Chercher>
double ChronometrerCles(const std::vector<Clef>& AClefs, size_t ANombre, Chercher AChercher) {
  uint64_t somme = 0;
  const size_t nombre = std::min(ANombre, AClefs.size());
  const double t = bench::ChronometrerCpu([&] {
    for (size_t i = 0; i < nombre; ++i) somme += AChercher(AClefs[i]);
  });
  benchmark::DoNotOptimize(somme);
  return t;
}

void BM_RechercheIdent(benchmark::State& AState) {
  MesurerRecherches(AState, {[](uint32_t APersonnes, size_t ANombre) {
                               const TypeJeuBancBase& jeu = JeuBancBase(APersonnes);
                               TIndexComparaison_& index =
                                   *CotesBancBase(APersonnes).Notre->Personnes().GetIndexIdent();
                               test::TypePersonneEssai clef{};
                               return ChronometrerCles(jeu.IdentsTires, ANombre, [&](uint32_t AIdent) {
                                 clef.Ident = AIdent;
                                 return index.ChercherArticle(&clef, 0);
                               });
                             },
                             [](uint32_t APersonnes, size_t ANombre) {
                               const TypeJeuBancBase& jeu = JeuBancBase(APersonnes);
                               TAncreSqliteBanc& ancre = *CotesBancBase(APersonnes).Ancre;
                               return ChronometrerCles(jeu.IdentsTires, ANombre,
                                                       [&](uint32_t AIdent) { return ancre.NumeroDIdent(AIdent); });
                             },
                             [](uint32_t APersonnes) { return JeuBancBase(APersonnes).Tirages.size(); }});
}

void BM_RechercheNomPrenom(benchmark::State& AState) {
  MesurerRecherches(AState,
                    {[](uint32_t APersonnes, size_t ANombre) {
                       const TypeJeuBancBase& jeu = JeuBancBase(APersonnes);
                       TIndexComparaison_& index = *CotesBancBase(APersonnes).Notre->Personnes().FIndexNomPrenom;
                       return ChronometrerCles(jeu.ClesTirees, ANombre, [&](const test::TypePersonneEssai& AClef) {
                         return index.ChercherArticle(&AClef, 0);
                       });
                     },
                     [](uint32_t APersonnes, size_t ANombre) {
                       const TypeJeuBancBase& jeu = JeuBancBase(APersonnes);
                       TAncreSqliteBanc& ancre = *CotesBancBase(APersonnes).Ancre;
                       return ChronometrerCles(jeu.ClesTirees, ANombre, [&](const test::TypePersonneEssai& AClef) {
                         return ancre.ChercherNomPrenom(AClef.Nom, AClef.Prenom);
                       });
                     },
                     [](uint32_t APersonnes) { return JeuBancBase(APersonnes).Tirages.size(); }});
}

void BM_RechercheNom(benchmark::State& AState) {
  MesurerRecherches(AState,
                    {[](uint32_t APersonnes, size_t ANombre) {
                       const TypeJeuBancBase& jeu = JeuBancBase(APersonnes);
                       TIndexComparaison_& index = *CotesBancBase(APersonnes).Notre->Personnes().FIndexNomPrenom;
                       return ChronometrerCles(jeu.NomsTires, ANombre, [&](const test::TypePersonneEssai& AClef) {
                         return index.ChercherArticles(&AClef, 1).size();
                       });
                     },
                     [](uint32_t APersonnes, size_t ANombre) {
                       const TypeJeuBancBase& jeu = JeuBancBase(APersonnes);
                       TAncreSqliteBanc& ancre = *CotesBancBase(APersonnes).Ancre;
                       return ChronometrerCles(jeu.NomsTires, ANombre, [&](const test::TypePersonneEssai& AClef) {
                         return ancre.ChercherNom(AClef.Nom).size();
                       });
                     },
                     [](uint32_t APersonnes) { return JeuBancBase(APersonnes).TiragesNom.size(); }});
}

void BM_ParcoursParRang(benchmark::State& AState) {
  const uint32_t n = static_cast<uint32_t>(AState.range(0));
  TypeCotesBancBase& cotes = CotesBancBase(n);
  TIndexComparaison_& index = *cotes.Notre->Personnes().FIndexNomPrenom;
  bench::MesurerContreAncres(AState,
                             [&] {
                               TNumerosArticles numeros(n);
                               int64_t somme = 0;
                               const double t = bench::ChronometrerCpu([&] {
                                 const int32_t nombre = index.Nombre();
                                 for (int32_t rang = 1; rang <= nombre; ++rang)
                                   numeros[rang - 1] = index.NumeroDuRang(rang);
                                 for (uint32_t numero : numeros) somme += index.RangDuNumero(numero);
                               });
                               benchmark::DoNotOptimize(somme);
                               return t;
                             },
                             {{"sqlite", [&] {
                                 uint64_t somme = 0;
                                 const double t = bench::ChronometrerCpu([&] {
                                   TRequeteSqliteBanc& ordre = *cotes.Ancre->FOrdre;
                                   while (ordre.Ligne()) somme += static_cast<uint64_t>(ordre.Colonne(0));
                                   ordre.Reinitialiser();
                                 });
                                 benchmark::DoNotOptimize(somme);
                                 return t;
                               }}});
}

void BM_TransactionAnnulee(benchmark::State& AState) {
  const uint32_t n = static_cast<uint32_t>(AState.range(0));
  const TypeJeuBancBase& jeu = JeuBancBase(n);
  TypeCotesBancBase& cotes = CotesBancBase(n);
  test::TXiPersonnesEssai& personnes = cotes.Notre->Personnes();
  // The new Noms: those of other persons.
  std::vector<String> nouveauxNoms;
  for (size_t i = 0; i < jeu.Modifies.size(); ++i) nouveauxNoms.push_back(jeu.Donnees.Personnes[jeu.Tirages[i]].Nom);
  bench::MesurerContreAncres(AState,
                             [&] {
                               return bench::ChronometrerCpu([&] {
                                 Ref<ITransactionBase> transaction = cotes.Notre->FTrans->Demarrer();
                                 for (size_t i = 0; i < jeu.Modifies.size(); ++i) {
                                   test::TypePersonneEssai p = personnes.Lire(jeu.Modifies[i]);
                                   p.Nom = nouveauxNoms[i];
                                   if (!personnes.ModifierArticle(jeu.Modifies[i], &p))
                                     EchecBancBase("modification refusée");
                                 }
                                 for (uint32_t numero : jeu.Supprimes)
                                   if (!personnes.SupprimerArticle(numero)) EchecBancBase("suppression refusée");
                                 for (const test::TypePersonneEssai& p : jeu.Ajouts)
                                   if (personnes.AjouterArticle(&p) == 0) EchecBancBase("ajout refusé");
                                 transaction->Rollback();
                               });
                             },
                             {{"sqlite", [&] {
                                 TAncreSqliteBanc& ancre = *cotes.Ancre;
                                 return bench::ChronometrerCpu([&] {
                                   ancre.FDebut->Executer();
                                   for (size_t i = 0; i < jeu.Modifies.size(); ++i)
                                     ancre.Renommer(jeu.Modifies[i], nouveauxNoms[i]);
                                   for (uint32_t numero : jeu.Supprimes) ancre.FSupprimer->Entier(1, numero).Executer();
                                   for (const test::TypePersonneEssai& p : jeu.Ajouts) ancre.Ajouter(p);
                                   ancre.FAnnuler->Executer();
                                 });
                               }}});
}

void BM_TransactionUnChangement(benchmark::State& AState) {
  const uint32_t n = static_cast<uint32_t>(AState.range(0));
  const TypeJeuBancBase& jeu = JeuBancBase(n);
  TypeCotesBancBase& cotes = CotesBancBase(n);
  test::TXiPersonnesEssai& personnes = cotes.Notre->Personnes();
  constexpr int kRepetitionsUnChangement = 1000;
  const uint32_t numero = jeu.Modifies.empty() ? 1 : jeu.Modifies.front();
  const String nomOriginal = personnes.Lire(numero).Nom;
  const String nomNouveau = jeu.Donnees.Personnes[jeu.Tirages.back()].Nom;
  const String nomAnnule = jeu.Donnees.Personnes[jeu.Tirages.front()].Nom;
  bench::MesurerContreAncres(
      AState,
      [&] {
        return bench::ChronometrerCpu([&] {
          for (int i = 0; i < kRepetitionsUnChangement; ++i) {
            test::TypePersonneEssai p = personnes.Lire(numero);
            Ref<ITransactionBase> validee = cotes.Notre->FTrans->Demarrer();
            p.Nom = i % 2 == 0 ? nomNouveau : nomOriginal;
            personnes.ModifierArticle(numero, &p);
            validee->Commit();
            Ref<ITransactionBase> annulee = cotes.Notre->FTrans->Demarrer();
            p.Nom = nomAnnule;
            personnes.ModifierArticle(numero, &p);
            annulee->Rollback();
          }
        });
      },
      {{"sqlite", [&] {
          TAncreSqliteBanc& ancre = *cotes.Ancre;
          return bench::ChronometrerCpu([&] {
            for (int i = 0; i < kRepetitionsUnChangement; ++i) {
              ancre.FDebut->Executer();
              ancre.Renommer(numero, i % 2 == 0 ? nomNouveau : nomOriginal);
              ancre.FValider->Executer();
              ancre.FDebut->Executer();
              ancre.Renommer(numero, nomAnnule);
              ancre.FAnnuler->Executer();
            }
          });
        }}});
}

void TailleBancBase(benchmark::internal::Benchmark* ABanc) {
  ABanc->Arg(PersonnesBancBase())->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_InsertionEnBloc)->Apply(TailleBancBase);
BENCHMARK(BM_Chargement)->Apply(TailleBancBase);
BENCHMARK(BM_RechercheIdent)->Apply(TailleBancBase);
BENCHMARK(BM_RechercheNomPrenom)->Apply(TailleBancBase);
BENCHMARK(BM_RechercheNom)->Apply(TailleBancBase);
BENCHMARK(BM_ParcoursParRang)->Apply(TailleBancBase);
BENCHMARK(BM_TransactionAnnulee)->Apply(TailleBancBase);
BENCHMARK(BM_TransactionUnChangement)->Apply(TailleBancBase);

}  // namespace

}  // namespace orv
