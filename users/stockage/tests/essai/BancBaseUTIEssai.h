// The users base of the loading benchmark and the check that two copies of it hold the same before
// they are timed against each other.
//
// Every run generates the same rows from one starting number: N users (surname and first name drawn from
// lists of French names with accents, each pair unique under the comparison of the names' index,
// a login, a salted password fingerprint, two address lines, an e-mail, both telephones, a town,
// a region and a country), 40 towns, 10 regions, 5 countries, 20 profiles with 32 bytes of rights,
// 20 data servers with their run states, one assignment per user (one server, one profile), 30
// families with one sub-family each and N/2 family relations of users. A base is filled with them
// through its tables, its strings enciphered with the ciphers of its secret.
//
// A copy is seen through ICoteBancUTIEssai: its row counts, a few fields of a user and the order
// of the users' (Nom, Prenom) index. DifferenceBancUTIEssai compares two copies.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "system/crypto/SecretChiffrementSymetrique.h"
#include "users/schema/SchemaUTI.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"
#include "users/schema/TableUTI_FamilleBU.h"
#include "users/schema/TableUTI_GroupeUtilisateurs.h"
#include "users/schema/TableUTI_RelationFamilleBU.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/schema/TableUTI_SousFamilleBU.h"

namespace orv::test {

// A user as generated: its enciphered values still in clear.
struct TypeUtilisateurBancUTI {
  String Nom;
  String Prenom;
  String Login;
  String MotDePasse;
  String Alea;  // the salt of the password fingerprint
  String Adresse1;
  String Adresse2;
  String Email;
  String Indicatif;
  String Fixe;
  String Portable;
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
};

// Article i + 1 of each table at index i; every Ident is its article number.
struct TypeDonneesBancUTIEssai {
  std::vector<TypePaysBU> Pays;
  std::vector<TypeRegionBU> Regions;
  std::vector<TypeVilleBU> Villes;
  std::vector<TypeGroupeUtilisateurs> Groupes;
  std::vector<TypeServeurDonnees> Serveurs;  // with their run states
  std::vector<TypeFamilleBU> Familles;
  std::vector<TypeSousFamilleBU> SousFamilles;
  std::vector<TypeUtilisateurBancUTI> Utilisateurs;
  std::vector<TypeAffectationUtilisateur> Affectations;
  std::vector<TypeRelationFamilleBU> Relations;
};

TypeDonneesBancUTIEssai GenererDonneesBancUTIEssai(uint32_t ANombreUtilisateurs, uint64_t AGraine);

// The in-memory user of a generated one: its strings enciphered with the normal and sensitive
// ciphers, its login and password fingerprints computed.
TypeUtilisateur UtilisateurBancUTIEssai(const TypeUtilisateurBancUTI& AUtilisateur, uint32_t AIdent,
                                        IChiffreur& ANormal, IChiffreur& ASensible);

// Adds every row to the tables (each table's last ident follows); the first refusal raises.
void RemplirBaseBancUTIEssai(const TTablesSchemaUTI& ATables, const TypeDonneesBancUTIEssai& ADonnees,
                             IChiffreur& ANormal, IChiffreur& ASensible);

// The tables the benchmark loads, by row of the schema, with the names the comparison gives them.
struct TypeTableBancUTI {
  int32_t Rang;
  StringView Nom;
};
inline constexpr std::array<TypeTableBancUTI, 10> cTablesBancUTIEssai{{{6, u"pays"},
                                                                       {8, u"regions"},
                                                                       {13, u"villes"},
                                                                       {3, u"groupes"},
                                                                       {9, u"serveurs"},
                                                                       {2, u"familles"},
                                                                       {11, u"sous_familles"},
                                                                       {14, u"utilisateurs"},
                                                                       {15, u"affectations"},
                                                                       {21, u"relations"}}};

// What the check reads of one user: the profile is that of its assignment (0: none).
struct TypeLectureUtilisateurBancUTI {
  String Nom;
  String Prenom;
  uint32_t NumeroVille = 0;
  uint32_t NumeroGroupe = 0;
  bool operator==(const TypeLectureUtilisateurBancUTI&) const = default;
};

// One copy of the base.
class ICoteBancUTIEssai {
public:
  virtual ~ICoteBancUTIEssai() = default;
  // The row count of each table of cTablesBancUTIEssai, in that order.
  virtual std::vector<int64_t> NombresLignes() = 0;
  // False when no user has that Ident.
  virtual bool LireUtilisateur(uint32_t AIdent, TypeLectureUtilisateurBancUTI& AUtilisateur) = 0;
  // The users' Idents in the order of the (Nom, Prenom) index.
  virtual std::vector<uint32_t> OrdreNomPrenom() = 0;
};

// A base's tables as a copy.
class TCoteXiBancUTIEssai : public ICoteBancUTIEssai {
public:
  explicit TCoteXiBancUTIEssai(const TTablesSchemaUTI& ATables) : FTables(ATables) {}
  std::vector<int64_t> NombresLignes() override;
  bool LireUtilisateur(uint32_t AIdent, TypeLectureUtilisateurBancUTI& AUtilisateur) override;
  std::vector<uint32_t> OrdreNomPrenom() override;

private:
  const TTablesSchemaUTI& FTables;
};

// The generated rows as a copy: what every loaded copy must hold (the order by the names' index
// comparison, as the base's index sorts).
class TCoteDonneesBancUTIEssai : public ICoteBancUTIEssai {
public:
  explicit TCoteDonneesBancUTIEssai(const TypeDonneesBancUTIEssai& ADonnees) : FDonnees(ADonnees) {}
  std::vector<int64_t> NombresLignes() override;
  bool LireUtilisateur(uint32_t AIdent, TypeLectureUtilisateurBancUTI& AUtilisateur) override;
  std::vector<uint32_t> OrdreNomPrenom() override;

private:
  const TypeDonneesBancUTIEssai& FDonnees;
};

// ANombre user Idents drawn from AGraine among ANombreUtilisateurs, and one no user has.
std::vector<uint32_t> EchantillonsBancUTIEssai(uint32_t ANombreUtilisateurs, uint32_t ANombre, uint64_t AGraine);

// The rows compared at each end of the walk of the (Nom, Prenom) index.
inline constexpr size_t cBoutsOrdreBancUTI = 1000;

// Empty when both copies hold as many rows in each table, read the same fields for every sampled
// user and walk the (Nom, Prenom) index in the same order at both ends; else the first difference.
String DifferenceBancUTIEssai(ICoteBancUTIEssai& AA, ICoteBancUTIEssai& AB, const std::vector<uint32_t>& AEchantillons);

// A certificate side of fixed keys: every secret it makes or reads has the same two ciphers,
// AES with the fixed test keys, or ciphers that give back their input (APassage).
class TGestionAsymBancUTIEssai : public TObjetInterfacable, public IGestionChiffrementAsymSecretChiffrementSymetrique {
  ORV_CLASSE(TGestionAsymBancUTIEssai, TObjetInterfacable, IGestionChiffrementAsymSecretChiffrementSymetrique)
public:
  TGestionAsymBancUTIEssai(bool AAutoLiberation, bool APassage);

  void ParametresRenouvellement(bool& ARenouvellementActif, int64_t& APeriodeSecondes) override;
  TBytes GenererSecretChiffrementSymetrique(const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                            TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
                                            TBytes& AEmpreinteSha1CertificatUtilise,
                                            TypeTableauChiffreurs& AChiffreursSymetrique, TBytes& ABlocClient,
                                            TBytes& ABlocSAV) override;
  void DechiffrerBlocClient(int32_t AVersion, const TBytes& AEmpreinteSecret, const TBytes& AContenuChiffre,
                            const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                            TBytes& AEmpreinteSha1CertificatLu, TDateTime& ADateGenerationClesSym,
                            TypeTableauChiffreurs& AChiffreursSymetrique) override;
  void DechiffrerBlocSAV(int32_t AVersion, const TBytes& AContenuChiffre, const TypeTableauTailleCles& ATailleCles,
                         int32_t ATailleIV, TypeTableauChiffreurs& AChiffreursSymetrique) override;
  TBytes ChiffrerBlocSAVDureeLimitee(const TBytes& AContenuChiffreClient, const TypeTableauTailleCles& ATailleCles,
                                     int32_t ATailleIV, TDateTime ADateFinValidite) override;
  TBytes ChiffrerBlocClient(TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
                            const TBytes& AContenuChiffreClient, const TBytes& ABlocSAV,
                            const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                            TBytes& AEmpreinteSha1CertificatUtilise) override;
  bool StrategieNecessiteRechiffrement(const TBytes& AEmpreinteSha1CertificatActuelle,
                                       TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement) override;
  bool EstDansUnContexteEmploye() override { return false; }

  const TypeTableauChiffreurs& Chiffreurs() const { return FChiffreurs; }

private:
  TypeTableauChiffreurs FChiffreurs;
};

}  // namespace orv::test
