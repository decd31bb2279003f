// The users of the users base: one article per person who may log in to the servers or be named
// in the base (administrators, teachers, staff, the reserved supervisor account). The users list
// reads it; the rights of the connected user consult it. Addresses, e-mail and telephones are
// stored enciphered with the base's ciphers, the login and passwords obfuscated, and they are read
// back in clear only through the operations below.
#pragma once

#include <cstdint>

#include "foundation/containers/TypeEnsemble.h"
#include "foundation/object/KbSet.h"
#include "system/crypto/ChaineChiffree.h"
#include "users/login/DoubleAuthentification.h"
#include "users/login/SecretAuthentification.h"
#include "users/schema/TableUTI_PaysBU.h"
#include "users/schema/TableUTI_RegionBU.h"
#include "users/schema/TableUTI_VilleBU.h"
#include "users/schema/XiCSType.h"

namespace orv {

// The functions of a user; the set is one byte, bit n for value n.
ORV_ENUMERATION(TypeFonctionUtilisateur, uint8_t, FU_UtilisateurBase, FU_AdministrateurReseau, FU_AdminBasePotentiel,
                FU_Enseignant, FU_Directeur, FU_Supprime, FU_SuperAdministrateur, FU_SPRHistorique);
using TypeFonctionsUtilisateur = KbSet<TypeFonctionUtilisateur, FU_UtilisateurBase, FU_SPRHistorique>;
static_assert(sizeof(TypeFonctionsUtilisateur) == 1);

// Flags of an account.
ORV_ENUMERATION(TypeCaracteristiqueUtilisateur, uint8_t, CU_ConnexionInterdite);
using TypeCaracteristiquesUtilisateur =
    KbSet<TypeCaracteristiqueUtilisateur, CU_ConnexionInterdite, CU_ConnexionInterdite>;
static_assert(sizeof(TypeCaracteristiquesUtilisateur) == 1);

struct TypeUtilisateur {
  uint32_t Ident = 0;
  TypeFonctionsUtilisateur FonctionsUtilisateur{};
  TypeCaracteristiquesUtilisateur CaracteristiquesUtilisateur{};
  String Civilite;
  String Nom;
  String Prenom;
  TypeSecretAuthentification SecretAuthentification;
  TypeGestionDoubleAuthentification GestionDoubleAuthentification;
  TypeChaineChiffree Adresse1;
  TypeChaineChiffree Adresse2;
  TypeChaineChiffree Adresse3;
  TypeChaineChiffree Adresse4;
  TypeChaineChiffree CodePostal;
  // Article numbers in the towns, regions and countries tables; 0 for none.
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  TypeChaineChiffreeSensible Email;
  TypeTelephoneChiffre TelephoneFixe;
  TypeTelephoneChiffre TelephonePortable;
  bool AutorisationAccesConsoleHebergement = false;
  TypeMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat = 0;
  bool Synchronise = false;
};
ORV_ENREGISTREMENT(TypeUtilisateur, Ident, FonctionsUtilisateur, CaracteristiquesUtilisateur, Civilite, Nom, Prenom,
                   SecretAuthentification, GestionDoubleAuthentification, Adresse1, Adresse2, Adresse3, Adresse4,
                   CodePostal, NumeroVille, NumeroRegion, NumeroPays, Email, TelephoneFixe, TelephonePortable,
                   AutorisationAccesConsoleHebergement, MotDePasseTelechargementCertificat,
                   DateGenerationMotDePasseTelechargementCertificat, Synchronise);

class TXiUtilisateur_Base : public TXiClientServeur<TypeUtilisateur> {
  ORV_CLASSE(TXiUtilisateur_Base, TXiClientServeur<TypeUtilisateur>)
public:
  TXiUtilisateur_Base(TXiPaysBU* APays, TXiRegionBU* ARegions, TXiVilleBU* AVilles);

  // The inherited references, then NumeroPays, NumeroRegion and NumeroVille to their tables, 0
  // allowed.
  void DeclarerReferencements() override;

  // The index of a key record: when an article is found, it is copied into AClef; its number, 0
  // when none.
  uint32_t ChercherEtLireArticle(TIndexComparaison<TypeUtilisateur>* AIndex, TypeUtilisateur& AClef);

  // Unique: the fingerprint of the login fingerprint; unique: surname and first name; then
  // non-unique on the country, the region and the town.
  TIndexComparaison<TypeUtilisateur>* FIndexEmpreinteEmpreinteLogin;
  TIndexComparaison<TypeUtilisateur>* FIndexNomPrenom;
  TIndexComparaison<TypeUtilisateur>* FIndexPays;
  TIndexComparaison<TypeUtilisateur>* FIndexRegion;
  TIndexComparaison<TypeUtilisateur>* FIndexVille;

protected:
  // The base's.
  TXiPaysBU* FPays;
  TXiRegionBU* FRegions;
  TXiVilleBU* FVilles;
};

// What a transaction level keeps of the users table besides the client-server state.
class TEtatTransactionXiUtilisateur : public TEtatTransactionXiClientServeur {
public:
  TypeEnsemble<uint32_t> FUtilisateursProteges;
  uint32_t FUtilisateurReserve = 0;
};

class TXiUtilisateur : public TXiUtilisateur_Base {
  ORV_CLASSE(TXiUtilisateur, TXiUtilisateur_Base)
public:
  using TXiUtilisateur_Base::TXiUtilisateur_Base;

  // --- Overrides, in this order ---
  // Also takes back the reserved user and the protected set.
  void RecopierEtat(const TEtatTransactionXi& AEtat) override;
  // The inherited answer, and false for a protected user.
  bool ModificationAutorisee(uint32_t ANumero) override;
  bool SuppressionAutorisee(uint32_t ANumero) override;
  // Also empties the protected set and forgets the reserved user.
  void Vider() override;
  // The zero record with the authentication data and the double authentication initialised,
  // Synchronise True and the functions {FU_UtilisateurBase, FU_AdminBasePotentiel}.
  void InitialiserArticle(TypeUtilisateur& AArticle) override;
  std::unique_ptr<TEtatTransactionXi> SauverEtat() const override;

  // --- Reserved and protected users ---
  void ProtegerUtilisateur(uint32_t ANumero) { FUtilisateursProteges.Ajouter(ANumero); }
  bool EstUtilisateurProtege(uint32_t ANumero) const { return FUtilisateursProteges.Contient(ANumero); }
  bool EstUtilisateurReserve(uint32_t ANumero) const { return ANumero == FUtilisateurReserve; }
  uint32_t GetUtilisateurReserve() const { return FUtilisateurReserve; }
  void SetUtilisateurReserve(uint32_t ANumero) { FUtilisateurReserve = ANumero; }

  // --- Reads of one user (absent: no article has the number) ---
  // False (and the default record) when absent.
  bool LireUtilisateur(uint32_t ANumero, TypeUtilisateur& AUtilisateur) const;
  static bool EstSuperAdministrateur(const TypeUtilisateur& AUtilisateur);
  bool EstSuperAdministrateurNumero(uint32_t ANumero) const;
  bool EstAdminBasePotentiel(uint32_t ANumero) const;
  // Empty when absent.
  TypeFonctionsUtilisateur FonctionsDeUtilisateur(uint32_t ANumero) const;
  // The obfuscated login; an empty one when absent.
  TypeLoginOffusque LoginUtilisateur(uint32_t ANumero) const;
  // The obfuscated password fingerprint; an empty one when absent.
  TypeMotDePasseOffusque EmpreinteMotDePasseUtilisateur(uint32_t ANumero) const;
  // The address in clear (the base's sensitive cipher); empty when absent.
  String EmailUtilisateur(uint32_t ANumero);
  // Empty when absent; the login in clear when the surname is empty; otherwise the name in the
  // person-name layout ALayout, with the civility as prefix.
  String GetLibelleUtilisateur(uint32_t ANumero, int32_t ALayout) const;
  // False when absent.
  bool ConnexionInterdite(uint32_t ANumero) const;
  static bool EstConnexionInterdite(const TypeUtilisateur& AUtilisateur);
  static void AffecterConnexionInterdite(TypeUtilisateur& AUtilisateur, bool AValeur);
  // The first user in number order whose functions hold AFonction; 0 when none (a value above 7
  // matches none).
  uint32_t PremierUtilisateurDeFonction(TypeFonctionUtilisateur AFonction) const;
  // The user whose login fingerprint has that fingerprint; 0 when none.
  uint32_t NumeroUtilisateurDEmpreinteLogin(const TBytes& AEmpreinteEmpreinteLogin);

private:
  TypeEnsemble<uint32_t> FUtilisateursProteges;
  uint32_t FUtilisateurReserve = 0;
};

}  // namespace orv
