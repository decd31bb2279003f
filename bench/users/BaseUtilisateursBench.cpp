// Loading a users base as the console does at every login and reload, through the users-base
// manager over the console's client instanciator (LibererBase, CreerBase, LireBaseEtEtats: the
// base file of version 13 as a block, its users and profiles persisted enciphered with AES, then
// the servers' run states; the initial-article managers only look, as after every real load),
// against SQLite 3 loading the same rows. The anchor is an in-memory SQLite database (UTF-16le,
// journal in memory) with one table per loaded table and the same columns, the same unique and
// non-unique indexes as the schema declares (the unique Ident index of every table included), the
// texts compared by the engine's comparison of texts (the collation "ORV"), every row inserted by a
// statement prepared once, inside one transaction; it also deciphers a body of the size of each
// stored user and profile with the same AES call, the work the format imposes. Each repetition
// starts from the same bytes or rows: our base is freed and recreated, the SQLite database closed
// and reopened. A second pair uses ciphers that give back their input on both sides, so that a
// regression of the cipher path and one of the engine show apart.
//
// Rows: the users test kit's generator, the same at every run. Before anything is timed, the loaded base
// and the SQLite database must hold as many rows in each table, read the same fields for 100
// sampled users and walk the (Nom, Prenom) index in the same order at both ends (else exit code 1).
//
// Sizes: 10 000 users; with --grand, also 100 000. --accord=N only runs the check at N users (exit
// code 0 when both sides agree). "ratio_sqlite" is our time over SQLite's; target 1.0 or less.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/Fumee.h"
#include "bench/database/AncreSqlite.h"
#include "bench/foundation/Ancre.h"
#include "comm/DeclarerClassesComm.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "foundation/DeclarerClasses.h"
#include "users/DeclarerClassesUtilisateurs.h"
#include "users/connexion/InstanciateurBaseUTIOVClient.h"
#include "users/gestion/GestionBaseUtilisateurs.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/stockage/tests/essai/ChargementBancUTIEssai.h"

namespace orv {

namespace {

using bench::EchecBancBase;
using bench::TRequeteSqliteBanc;

constexpr uint64_t kGraineBancUTI = 20261213;
constexpr uint32_t kEchantillonsBancUTI = 100;

void DeclarerClassesBancUTI() {
  static const bool declarees = [] {
    DeclarerClassesFondation();
    DeclarerClassesComm();
    DeclarerClassesBaseDonnees();
    DeclarerClassesUtilisateurs();
    return true;
  }();
  (void)declarees;
}

// The bytes of a value as the stored records hold them: a length and UTF-8.
void AjouterTexteCorps(TBytes& ACorps, const String& ATexte) {
  const std::string utf8 = UTF8Encode(ATexte);
  ACorps.insert(ACorps.end(), 4, 0);
  ACorps.insert(ACorps.end(), utf8.begin(), utf8.end());
}
void AjouterOctetsCorps(TBytes& ACorps, const TBytes& AOctets) {
  ACorps.insert(ACorps.end(), 4, 0);
  ACorps.insert(ACorps.end(), AOctets.begin(), AOctets.end());
}

// The rows of one size for one cipher, as both sides receive them.
struct TypeJeuBancUTI {
  const test::TypeDonneesBancUTIEssai* Donnees = nullptr;
  TBytes Image;                               // the transfer stream
  std::vector<TypeUtilisateur> Utilisateurs;  // enciphered as in the base
  // The enciphered bodies the anchor deciphers: about the size of each stored user and profile.
  std::vector<TBytes> CorpsUtilisateurs;
  std::vector<TBytes> CorpsGroupes;
  std::unique_ptr<test::TChargementBancUTIEssai> Chargement;  // our side, its cipher
};

const test::TypeDonneesBancUTIEssai& DonneesBancUTI(uint32_t AUtilisateurs) {
  static std::map<uint32_t, std::unique_ptr<test::TypeDonneesBancUTIEssai>> donnees;
  std::unique_ptr<test::TypeDonneesBancUTIEssai>& d = donnees[AUtilisateurs];
  if (!d)
    d = std::make_unique<test::TypeDonneesBancUTIEssai>(
        test::GenererDonneesBancUTIEssai(AUtilisateurs, kGraineBancUTI));
  return *d;
}

TBytes CorpsUtilisateurBancUTI(const TypeUtilisateur& AUtilisateur) {
  TBytes corps(6, 0);
  AjouterTexteCorps(corps, AUtilisateur.Civilite);
  AjouterTexteCorps(corps, AUtilisateur.Nom);
  AjouterTexteCorps(corps, AUtilisateur.Prenom);
  const TypeSecretAuthentification& s = AUtilisateur.SecretAuthentification;
  for (const TBytes& o :
       {s.EmpreinteMotDePasse_.ValeurOffusquee.Octets(), s.Alea_.ValeurOffusquee.Octets(),
        s.MotDePasseInitial_.ValeurOffusquee.Octets(), s.Login.ValeurOffusquee.Octets(), s.EmpreinteEmpreinteLogin,
        AUtilisateur.Adresse1.FValeurChiffree.Octets(), AUtilisateur.Adresse2.FValeurChiffree.Octets(),
        AUtilisateur.Email.FValeurChiffree.Octets(), AUtilisateur.TelephoneFixe.FIndicatif.FValeurChiffree.Octets(),
        AUtilisateur.TelephoneFixe.FNumero.FValeurChiffree.Octets(),
        AUtilisateur.TelephonePortable.FIndicatif.FValeurChiffree.Octets(),
        AUtilisateur.TelephonePortable.FNumero.FValeurChiffree.Octets()})
    AjouterOctetsCorps(corps, o);
  corps.insert(corps.end(), 48, 0);  // dates, numbers, Booleans, the empty values
  return corps;
}

TypeJeuBancUTI& JeuBancUTI(uint32_t AUtilisateurs, bool APassage) {
  static std::map<std::pair<uint32_t, bool>, std::unique_ptr<TypeJeuBancUTI>> jeux;
  std::unique_ptr<TypeJeuBancUTI>& jeu = jeux[{AUtilisateurs, APassage}];
  if (jeu) return *jeu;
  DeclarerClassesBancUTI();
  jeu = std::make_unique<TypeJeuBancUTI>();
  jeu->Donnees = &DonneesBancUTI(AUtilisateurs);
  jeu->Chargement = std::make_unique<test::TChargementBancUTIEssai>(
      APassage, &test::GestionConsoleBancUTI<TGestionBaseUtilisateurs, TInstanciateurBaseUTIOVClient>);
  test::TChargementBancUTIEssai& chargement = *jeu->Chargement;
  jeu->Image = chargement.EcrireImage(*jeu->Donnees);
  IChiffreur& sensible = chargement.Chiffreur(SD_Sensible);
  for (size_t i = 0; i < jeu->Donnees->Utilisateurs.size(); ++i) {
    jeu->Utilisateurs.push_back(test::UtilisateurBancUTIEssai(
        jeu->Donnees->Utilisateurs[i], static_cast<uint32_t>(i + 1), chargement.Chiffreur(SD_Normale), sensible));
    jeu->CorpsUtilisateurs.push_back(sensible.ChiffrerOctets(CorpsUtilisateurBancUTI(jeu->Utilisateurs.back())));
  }
  for (const TypeGroupeUtilisateurs& g : jeu->Donnees->Groupes) {
    TBytes corps(4, 0);
    AjouterTexteCorps(corps, g.Nom);
    AjouterOctetsCorps(corps, g.Droits);
    corps.insert(corps.end(), 16, 0);
    jeu->CorpsGroupes.push_back(sensible.ChiffrerOctets(corps));
  }
  return *jeu;
}

// ---- The anchor

// The loaded tables of the users base: their columns (strings as TEXT in the engine's collation,
// byte arrays and enciphered values as BLOB, numbers as INTEGER, dates as REAL) and the indexes
// the schema declares for them.
constexpr const char* kSchemaSqliteUTI[] = {
    "CREATE TABLE pays (numero INTEGER PRIMARY KEY, ident INTEGER NOT NULL, code TEXT COLLATE ORV, "
    "nom TEXT COLLATE ORV, nationalite TEXT COLLATE ORV)",
    "CREATE UNIQUE INDEX pays_ident ON pays (ident)",
    "CREATE UNIQUE INDEX pays_nom ON pays (nom)",
    "CREATE UNIQUE INDEX pays_nationalite ON pays (nationalite)",
    "CREATE TABLE regions (numero INTEGER PRIMARY KEY, ident INTEGER NOT NULL, nom TEXT COLLATE ORV)",
    "CREATE UNIQUE INDEX regions_ident ON regions (ident)",
    "CREATE UNIQUE INDEX regions_nom ON regions (nom)",
    "CREATE TABLE villes (numero INTEGER PRIMARY KEY, ident INTEGER NOT NULL, nom TEXT COLLATE ORV)",
    "CREATE UNIQUE INDEX villes_ident ON villes (ident)",
    "CREATE UNIQUE INDEX villes_nom ON villes (nom)",
    "CREATE TABLE groupes (numero INTEGER PRIMARY KEY, ident INTEGER NOT NULL, nom TEXT COLLATE ORV, "
    "autorisations INTEGER, connexion INTEGER, droits BLOB, deconnexion_auto INTEGER, delai INTEGER, "
    "origine INTEGER)",
    "CREATE UNIQUE INDEX groupes_ident ON groupes (ident)",
    "CREATE UNIQUE INDEX groupes_nom ON groupes (nom)",
    "CREATE INDEX groupes_autorisations_nom ON groupes (autorisations, nom)",
    "CREATE UNIQUE INDEX groupes_origine ON groupes (origine) WHERE origine BETWEEN 1 AND 9",
    "CREATE TABLE serveurs (numero INTEGER PRIMARY KEY, ident INTEGER NOT NULL, guid TEXT COLLATE ORV, "
    "nom_systeme TEXT COLLATE ORV, nom_publie TEXT COLLATE ORV, fichier_base TEXT, etat INTEGER, utilise_par BLOB)",
    "CREATE UNIQUE INDEX serveurs_ident ON serveurs (ident)",
    "CREATE UNIQUE INDEX serveurs_guid ON serveurs (guid)",
    "CREATE UNIQUE INDEX serveurs_nom_systeme ON serveurs (nom_systeme)",
    "CREATE UNIQUE INDEX serveurs_nom_publie ON serveurs (nom_publie) WHERE nom_publie <> ''",
    "CREATE TABLE familles (numero INTEGER PRIMARY KEY, ident INTEGER NOT NULL, guid BLOB, nom TEXT COLLATE ORV, "
    "genres INTEGER)",
    "CREATE UNIQUE INDEX familles_ident ON familles (ident)",
    "CREATE UNIQUE INDEX familles_guid ON familles (guid)",
    "CREATE UNIQUE INDEX familles_nom ON familles (nom)",
    "CREATE TABLE sous_familles (numero INTEGER PRIMARY KEY, ident INTEGER NOT NULL, guid BLOB, "
    "nom TEXT COLLATE ORV, famille INTEGER)",
    "CREATE UNIQUE INDEX sous_familles_ident ON sous_familles (ident)",
    "CREATE UNIQUE INDEX sous_familles_famille_nom ON sous_familles (famille, nom)",
    "CREATE UNIQUE INDEX sous_familles_guid ON sous_familles (guid)",
    "CREATE TABLE utilisateurs (numero INTEGER PRIMARY KEY, ident INTEGER NOT NULL, fonctions INTEGER, "
    "caracteristiques INTEGER, civilite TEXT COLLATE ORV, nom TEXT COLLATE ORV, prenom TEXT COLLATE ORV, "
    "statut_mdp INTEGER, empreinte_mdp BLOB, alea BLOB, date_modif REAL, mdp_initial BLOB, login BLOB, "
    "empreinte_empreinte_login BLOB, adresse1 BLOB, adresse2 BLOB, email BLOB, fixe_indicatif BLOB, fixe_numero BLOB, "
    "portable_indicatif BLOB, portable_numero BLOB, ville INTEGER, region INTEGER, pays INTEGER)",
    "CREATE UNIQUE INDEX utilisateurs_ident ON utilisateurs (ident)",
    "CREATE UNIQUE INDEX utilisateurs_login ON utilisateurs (empreinte_empreinte_login)",
    "CREATE UNIQUE INDEX utilisateurs_nom_prenom ON utilisateurs (nom, prenom)",
    "CREATE INDEX utilisateurs_pays ON utilisateurs (pays)",
    "CREATE INDEX utilisateurs_region ON utilisateurs (region)",
    "CREATE INDEX utilisateurs_ville ON utilisateurs (ville)",
    "CREATE TABLE affectations (numero INTEGER PRIMARY KEY, ident INTEGER NOT NULL, serveur INTEGER, groupe INTEGER, "
    "utilisateur INTEGER)",
    "CREATE UNIQUE INDEX affectations_ident ON affectations (ident)",
    "CREATE UNIQUE INDEX affectations_serveur_utilisateur ON affectations (serveur, utilisateur)",
    "CREATE INDEX affectations_groupe ON affectations (groupe)",
    "CREATE INDEX affectations_utilisateur ON affectations (utilisateur)",
    "CREATE TABLE relations (numero INTEGER PRIMARY KEY, ident INTEGER NOT NULL, genre INTEGER, element INTEGER, "
    "famille INTEGER, sous_famille INTEGER)",
    "CREATE UNIQUE INDEX relations_ident ON relations (ident)",
    "CREATE UNIQUE INDEX relations_element ON relations (genre, element, famille, sous_famille)",
    "CREATE INDEX relations_famille_genre ON relations (famille, genre)",
    "CREATE INDEX relations_sous_famille ON relations (sous_famille)",
};

TBytes OctetsGuidBancUTI(const Guid& AGuid) {
  TBytes octets(sizeof(Guid));
  std::memcpy(octets.data(), &AGuid, sizeof(Guid));
  return octets;
}

class TAncreSqliteUTI : public test::ICoteBancUTIEssai {
public:
  TAncreSqliteUTI() = default;
  ~TAncreSqliteUTI() override { Fermer(); }
  TAncreSqliteUTI(const TAncreSqliteUTI&) = delete;
  TAncreSqliteUTI& operator=(const TAncreSqliteUTI&) = delete;

  // Closes the database (when open), opens a new one and loads the rows into it.
  void Charger(const TypeJeuBancUTI& AJeu, IChiffreur& ASensible) {
    Fermer();
    VerifierSqlite(sqlite3_open(":memory:", &FBase), "ouverture");
    Executer("PRAGMA encoding = 'UTF-16le'");
    Executer("PRAGMA journal_mode = MEMORY");
    bench::EnregistrerCollationBanc(FBase);
    for (const char* sql : kSchemaSqliteUTI) Executer(sql);
    const test::TypeDonneesBancUTIEssai& d = *AJeu.Donnees;
    Executer("BEGIN");
    {
      TRequeteSqliteBanc r(FBase, "INSERT INTO pays VALUES (NULL, ?, ?, ?, ?)");
      for (const TypePaysBU& p : d.Pays)
        r.Entier(1, p.Ident).Texte(2, p.Code).Texte(3, p.Nom).Texte(4, p.Nationalite).Executer();
    }
    {
      TRequeteSqliteBanc r(FBase, "INSERT INTO regions VALUES (NULL, ?, ?)");
      for (const TypeRegionBU& l : d.Regions) r.Entier(1, l.Ident).Texte(2, l.Nom).Executer();
    }
    {
      TRequeteSqliteBanc r(FBase, "INSERT INTO villes VALUES (NULL, ?, ?)");
      for (const TypeVilleBU& v : d.Villes) r.Entier(1, v.Ident).Texte(2, v.Nom).Executer();
    }
    {
      TRequeteSqliteBanc r(FBase, "INSERT INTO groupes VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?)");
      for (size_t i = 0; i < d.Groupes.size(); ++i) {
        benchmark::DoNotOptimize(ASensible.DechiffrerOctets(AJeu.CorpsGroupes[i]));
        const TypeGroupeUtilisateurs& g = d.Groupes[i];
        r.Entier(1, g.Ident)
            .Texte(2, g.Nom)
            .Entier(3, g.Autorisations)
            .Entier(4, (g.ConnexionAutorisee[GCM_Tabrix] ? 1 : 0) | (g.ConnexionAutorisee[GCM_VIESCOLAIRE] ? 2 : 0))
            .Octets(5, g.Droits)
            .Entier(6, g.DeconnexionAuto ? 1 : 0)
            .Entier(7, g.DelaiDeconnexion)
            .Entier(8, g.OrigineCreation)
            .Executer();
      }
    }
    {
      TRequeteSqliteBanc r(FBase, "INSERT INTO serveurs VALUES (NULL, ?, ?, ?, ?, ?, ?, ?)");
      for (const TypeServeurDonnees& s : d.Serveurs) {
        const TBytes utilisePar = OctetsGuidBancUTI(s.UtilisePar);
        r.Entier(1, s.Ident)
            .Texte(2, s.GUID)
            .Texte(3, s.NomSysteme)
            .Texte(4, s.NomPublie)
            .Texte(5, s.FichierBase)
            .Entier(6, s.Etat)
            .Octets(7, utilisePar)
            .Executer();
      }
    }
    {
      TRequeteSqliteBanc r(FBase, "INSERT INTO familles VALUES (NULL, ?, ?, ?, ?)");
      for (const TypeFamilleBU& f : d.Familles) {
        const TBytes guid = OctetsGuidBancUTI(f.GUID);
        r.Entier(1, f.Ident)
            .Octets(2, guid)
            .Texte(3, f.Nom)
            .Entier(4, f.GenresFamilles.Contient(GFBU_Utilisateur))
            .Executer();
      }
    }
    {
      TRequeteSqliteBanc r(FBase, "INSERT INTO sous_familles VALUES (NULL, ?, ?, ?, ?)");
      for (const TypeSousFamilleBU& s : d.SousFamilles) {
        const TBytes guid = OctetsGuidBancUTI(s.GUID);
        r.Entier(1, s.Ident).Octets(2, guid).Texte(3, s.Nom).Entier(4, s.NumeroFamille).Executer();
      }
    }
    {
      TRequeteSqliteBanc r(FBase,
                           "INSERT INTO utilisateurs VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?)");
      for (size_t i = 0; i < AJeu.Utilisateurs.size(); ++i) {
        benchmark::DoNotOptimize(ASensible.DechiffrerOctets(AJeu.CorpsUtilisateurs[i]));
        const TypeUtilisateur& u = AJeu.Utilisateurs[i];
        const TypeSecretAuthentification& s = u.SecretAuthentification;
        r.Entier(1, u.Ident)
            .Entier(2, u.FonctionsUtilisateur.Contient(FU_UtilisateurBase))
            .Entier(3, u.CaracteristiquesUtilisateur.Contient(CU_ConnexionInterdite))
            .Texte(4, u.Civilite)
            .Texte(5, u.Nom)
            .Texte(6, u.Prenom)
            .Entier(7, s.StatutMDP_)
            .Octets(8, s.EmpreinteMotDePasse_.ValeurOffusquee.Octets())
            .Octets(9, s.Alea_.ValeurOffusquee.Octets())
            .Reel(10, s.DateModif_)
            .Octets(11, s.MotDePasseInitial_.ValeurOffusquee.Octets())
            .Octets(12, s.Login.ValeurOffusquee.Octets())
            .Octets(13, s.EmpreinteEmpreinteLogin)
            .Octets(14, u.Adresse1.FValeurChiffree)
            .Octets(15, u.Adresse2.FValeurChiffree)
            .Octets(16, u.Email.FValeurChiffree)
            .Octets(17, u.TelephoneFixe.FIndicatif.FValeurChiffree)
            .Octets(18, u.TelephoneFixe.FNumero.FValeurChiffree)
            .Octets(19, u.TelephonePortable.FIndicatif.FValeurChiffree)
            .Octets(20, u.TelephonePortable.FNumero.FValeurChiffree)
            .Entier(21, u.NumeroVille)
            .Entier(22, u.NumeroRegion)
            .Entier(23, u.NumeroPays)
            .Executer();
      }
    }
    {
      TRequeteSqliteBanc r(FBase, "INSERT INTO affectations VALUES (NULL, ?, ?, ?, ?)");
      for (const TypeAffectationUtilisateur& a : d.Affectations)
        r.Entier(1, a.Ident)
            .Entier(2, a.NumeroServeurDonnees)
            .Entier(3, a.NumeroGroupeUtilisateurs)
            .Entier(4, a.NumeroUtilisateur)
            .Executer();
    }
    {
      TRequeteSqliteBanc r(FBase, "INSERT INTO relations VALUES (NULL, ?, ?, ?, ?, ?)");
      for (const TypeRelationFamilleBU& l : d.Relations)
        r.Entier(1, l.Ident)
            .Entier(2, l.GenreElement)
            .Entier(3, l.NumeroElement)
            .Entier(4, l.NumeroFamille)
            .Entier(5, l.NumeroSousFamille)
            .Executer();
    }
    Executer("COMMIT");
  }

  std::vector<int64_t> NombresLignes() override {
    std::vector<int64_t> nombres;
    for (const test::TypeTableBancUTI& t : test::cTablesBancUTIEssai) {
      const std::string sql = "SELECT count(*) FROM " + UTF8Encode(t.Nom);
      TRequeteSqliteBanc r(FBase, sql.c_str());
      nombres.push_back(r.Premier());
    }
    return nombres;
  }
  bool LireUtilisateur(uint32_t AIdent, test::TypeLectureUtilisateurBancUTI& AUtilisateur) override {
    TRequeteSqliteBanc r(FBase,
                         "SELECT u.nom, u.prenom, u.ville, "
                         "(SELECT a.groupe FROM affectations a WHERE a.utilisateur = u.numero) "
                         "FROM utilisateurs u WHERE u.ident = ?");
    r.Entier(1, AIdent);
    if (!r.Ligne()) return false;
    AUtilisateur = {r.ColonneTexte(0), r.ColonneTexte(1), static_cast<uint32_t>(r.Colonne(2)),
                    static_cast<uint32_t>(r.Colonne(3))};
    return true;
  }
  std::vector<uint32_t> OrdreNomPrenom() override {
    return TRequeteSqliteBanc(FBase, "SELECT ident FROM utilisateurs ORDER BY nom, prenom").Tous();
  }

  void Fermer() {
    if (FBase != nullptr) sqlite3_close(FBase);
    FBase = nullptr;
  }

private:
  void VerifierSqlite(int ACode, const char* AQuoi) { bench::VerifierSqliteBanc(ACode, FBase, AQuoi); }
  void Executer(const char* ASql) { VerifierSqlite(sqlite3_exec(FBase, ASql, nullptr, nullptr, nullptr), ASql); }

  sqlite3* FBase = nullptr;
};

// Both sides loaded from the rows of the size, checked to agree; the first difference ends the run.
String AccordBancUTI(TypeJeuBancUTI& AJeu, TAncreSqliteUTI& AAncre) {
  TBytesStream flux(AJeu.Image);
  AJeu.Chargement->Recharger(flux);
  AAncre.Charger(AJeu, AJeu.Chargement->Chiffreur(SD_Sensible));
  test::TCoteXiBancUTIEssai notre(AJeu.Chargement->Tables());
  const uint32_t n = static_cast<uint32_t>(AJeu.Donnees->Utilisateurs.size());
  return test::DifferenceBancUTIEssai(notre, AAncre, test::EchantillonsBancUTIEssai(n, kEchantillonsBancUTI, 93));
}

void ExigerAccordBancUTI(TypeJeuBancUTI& AJeu, TAncreSqliteUTI& AAncre) {
  const String difference = AccordBancUTI(AJeu, AAncre);
  if (!difference.empty()) EchecBancBase("La base chargée et SQLite diffèrent : " + UTF8Encode(difference));
}

// ---- The measures

void MesurerChargementBancUTI(benchmark::State& AState, bool APassage) {
  const uint32_t n = static_cast<uint32_t>(AState.range(0));
  TypeJeuBancUTI& jeu = JeuBancUTI(n, APassage);
  TAncreSqliteUTI ancre;
  ExigerAccordBancUTI(jeu, ancre);
  TBytesStream flux(jeu.Image);
  IChiffreur& sensible = jeu.Chargement->Chiffreur(SD_Sensible);
  bench::MesurerContreAncres(
      AState, [&] { return bench::ChronometrerCpu([&] { jeu.Chargement->Recharger(flux); }); },
      {{"sqlite", [&] { return bench::ChronometrerCpu([&] { ancre.Charger(jeu, sensible); }); }}});
}

void BM_LireBaseEtEtats(benchmark::State& AState) { MesurerChargementBancUTI(AState, false); }
void BM_LireBaseEtEtatsSansChiffrement(benchmark::State& AState) { MesurerChargementBancUTI(AState, true); }

// The peak resident size of the process (kB of /proc/self/status), 0 when unknown.
double PicResidentBancUTI() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char ligne[256];
  double ko = 0;
  while (std::fgets(ligne, sizeof ligne, status) != nullptr)
    if (std::strncmp(ligne, "VmHWM:", 6) == 0) ko = std::strtod(ligne + 6, nullptr);
  std::fclose(status);
  return ko;
}

// After one load of each side: the peak resident size of the process, the heap the loaded base
// keeps and SQLite's own count of its memory for the same rows, in MB.
void BM_MemoireApresChargement(benchmark::State& AState) {
  const uint32_t n = static_cast<uint32_t>(AState.range(0));
  TypeJeuBancUTI& jeu = JeuBancUTI(n, false);
  TBytesStream flux(jeu.Image);
  double notre = 0, ancre = 0, pic = 0;
  for (auto _ : AState) {
    jeu.Chargement->Recharger(flux);  // the previous base freed first
    {
      test::TChargementBancUTIEssai seul(
          false, &test::GestionConsoleBancUTI<TGestionBaseUtilisateurs, TInstanciateurBaseUTIOVClient>);
      const double avant = bench::TasOccupeBancBase();
      seul.Recharger(flux);
      notre = bench::TasOccupeBancBase() - avant;
      pic = PicResidentBancUTI();
    }
    TAncreSqliteUTI sqlite;
    const int64_t avant = sqlite3_memory_used();
    sqlite.Charger(jeu, jeu.Chargement->Chiffreur(SD_Sensible));
    ancre = static_cast<double>(sqlite3_memory_used() - avant);
  }
  AState.counters["pic_resident_mo"] = pic / 1024;
  AState.counters["tas_base_mo"] = notre / (1024 * 1024);
  AState.counters["sqlite_mo"] = ancre / (1024 * 1024);
}

std::vector<int64_t> TaillesBancUTI(bool AGrand) {
  return AGrand ? std::vector<int64_t>{10000, 100000} : std::vector<int64_t>{bench::TailleBanc<int64_t>(10000)};
}

}  // namespace

}  // namespace orv

int main(int argc, char** argv) {
  using namespace orv;
  bool grand = false;
  std::vector<char*> arguments;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--grand") == 0) {
      grand = true;
    } else if (std::strncmp(argv[i], "--accord=", 9) == 0) {
      const long n = std::strtol(argv[i] + 9, nullptr, 10);
      if (n <= 0) EchecBancBase("--accord=N : N utilisateurs, N > 0");
      TAncreSqliteUTI ancre;
      const String difference = AccordBancUTI(JeuBancUTI(static_cast<uint32_t>(n), false), ancre);
      std::printf("%s\n", difference.empty() ? "accord" : UTF8Encode(difference).c_str());
      return difference.empty() ? 0 : 1;
    } else {
      arguments.push_back(argv[i]);
    }
  }
  for (const int64_t n : TaillesBancUTI(grand)) {
    benchmark::RegisterBenchmark("BM_LireBaseEtEtats", BM_LireBaseEtEtats)
        ->Arg(n)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LireBaseEtEtatsSansChiffrement", BM_LireBaseEtEtatsSansChiffrement)
        ->Arg(n)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("BM_MemoireApresChargement", BM_MemoireApresChargement)
      ->Arg(TaillesBancUTI(grand).back())
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  int nombre = static_cast<int>(arguments.size());
  benchmark::Initialize(&nombre, arguments.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
