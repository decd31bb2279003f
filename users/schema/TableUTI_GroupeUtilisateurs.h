// The usage profiles of the users base: a profile carries an authorisation level and functional
// rights, and an assignment (TableUTI_AffectationUtilisateur) gives it to one user on one data
// server. Profiles made by the base itself for a role (origins 1 to 9) are unique per origin; the
// administrators profile is either fixed by the base or the first GA_Admin profile by name.
#pragma once

#include <cstdint>

#include "foundation/containers/TypeEnsemble.h"
#include "users/schema/XiCSType.h"

namespace orv {

ORV_ENUMERATION(TypeGenreAutorisation, uint8_t, GA_Admin, GA_Modif, GA_ModifRestreinte, GA_Consult);
ORV_ENUMERATION(TypeGenreClientMetier, uint8_t, GCM_Tabrix, GCM_VIESCOLAIRE);
using TypeConnexionAutoriseeGenreClientMetier = TTableauEnum<TypeGenreClientMetier, bool, GCM_VIESCOLAIRE>;
// Why a profile exists: made by a user, or by the base for a role (1 to 9).
ORV_ENUMERATION(TypeOrigineCreationGroupeUtilisateur, uint8_t, OCGU_Utilisateur, OCGU_Admin, OCGU_CPE, OCGU_Surveillant,
                OCGU_Conseiller, OCGU_Encadrement, OCGU_Infirmerie, OCGU_Medecin, OCGU_ConseildeClasse, OCGU_Mairie);

// The delay before the automatic disconnection of a new profile.
inline constexpr uint32_t cDelaiDeconnexionGroupeDefaut = 7200;

struct TypeGroupeUtilisateurs {
  uint32_t Ident = 0;
  String Nom;
  TypeGenreAutorisation Autorisations = GA_Admin;
  TypeConnexionAutoriseeGenreClientMetier ConnexionAutorisee{};
  // The functional rights.
  TBytes Droits;
  bool DeconnexionAuto = false;
  uint32_t DelaiDeconnexion = 0;
  bool Synchronise = false;
  TypeOrigineCreationGroupeUtilisateur OrigineCreation = OCGU_Utilisateur;
};
ORV_ENREGISTREMENT(TypeGroupeUtilisateurs, Ident, Nom, Autorisations, ConnexionAutorisee, Droits, DeconnexionAuto,
                   DelaiDeconnexion, Synchronise, OrigineCreation);

class TXiGroupeUtilisateurs_Base : public TXiClientServeur<TypeGroupeUtilisateurs> {
  ORV_CLASSE(TXiGroupeUtilisateurs_Base, TXiClientServeur<TypeGroupeUtilisateurs>)
public:
  TXiGroupeUtilisateurs_Base();

  // Whether a profile is in the origin index, and with which uniqueness.
  virtual TypeModeIndexation ModeIndexOrigineCreation(const TypeGroupeUtilisateurs& AGroupe);

  // Unique: the name; non-unique: authorisation then name; by ModeIndexOrigineCreation: the
  // origin.
  TIndexComparaison<TypeGroupeUtilisateurs>* FIndexNom;
  TIndexComparaison<TypeGroupeUtilisateurs>* FIndexAutorisationsNom;
  TIndexComparaison<TypeGroupeUtilisateurs>* FIndexOrigineCreation;
};

// What a transaction level keeps of the profiles table besides the client-server state.
class TEtatTransactionXiGroupeUtilisateurs : public TEtatTransactionXiClientServeur {
public:
  uint32_t FGroupeAdministrateurs = 0;
};

class TXiGroupeUtilisateurs : public TXiGroupeUtilisateurs_Base {
  ORV_CLASSE(TXiGroupeUtilisateurs, TXiGroupeUtilisateurs_Base)
public:
  // AGroupeAdministrateursFixe: the base allows a fixed administrators profile.
  explicit TXiGroupeUtilisateurs(bool AGroupeAdministrateursFixe = false);

  // --- Overrides ---
  // In the index, unique, for the origins 1 to 9; out of it for OCGU_Utilisateur.
  TypeModeIndexation ModeIndexOrigineCreation(const TypeGroupeUtilisateurs& AGroupe) override;
  // GA_Modif, no automatic disconnection, delay 7200, Synchronise True, made by a user.
  void InitialiserArticle(TypeGroupeUtilisateurs& AArticle) override;
  // Takes back the administrators profile only.
  void RecopierEtat(const TEtatTransactionXi& AEtat) override;
  std::unique_ptr<TEtatTransactionXi> SauverEtat() const override;
  // Also sets the administrators profile back to 0; the protected set stays.
  void Vider() override;
  // The inherited answer, and false for a protected profile.
  bool ModificationAutorisee(uint32_t ANumero) override;
  bool SuppressionAutorisee(uint32_t ANumero) override;

  // --- Reads ---
  // Raises EExceptionArticleInexistant when absent.
  TypeGroupeUtilisateurs GetGroupe(uint32_t ANumero) const;
  // False (and the default record) when absent.
  bool LireGroupe(uint32_t ANumero, TypeGroupeUtilisateurs& AGroupe) const;
  // 0 when none.
  uint32_t NumeroGroupeDeNom(StringView ANom);
  // The profile made for an origin 1 to 9; 0 when none and for OCGU_Utilisateur.
  uint32_t NumeroGroupeDOrigine(TypeOrigineCreationGroupeUtilisateur AOrigine);
  // In name order.
  TNumerosArticles NumerosGroupesDAutorisation(TypeGenreAutorisation AAutorisation);
  // Raises EExceptionArticleInexistant when absent.
  bool EstGroupeAdministrateurs(uint32_t ANumero) const;
  // The fixed profile when the table allows one (even 0); otherwise the first GA_Admin profile
  // by name, 0 when none.
  uint32_t NumeroGroupeAdministrateurs();

  // --- Protection ---
  void ProtegerGroupe(uint32_t ANumero) { FGroupesProteges.Ajouter(ANumero); }
  bool EstGroupeProtege(uint32_t ANumero) const { return FGroupesProteges.Contient(ANumero); }
  // Stores the fixed administrators profile and protects it; raises Exception
  // ("Appel de cette fonction interdite dans ce contexte") when the table does not allow one.
  void DefinirGroupeAdministrateurs(uint32_t ANumero);
  bool GroupeAdministrateursFixe() const { return FGroupeAdministrateursFixe; }

private:
  bool FGroupeAdministrateursFixe;
  uint32_t FGroupeAdministrateurs = 0;
  TypeEnsemble<uint32_t> FGroupesProteges;
};

}  // namespace orv
