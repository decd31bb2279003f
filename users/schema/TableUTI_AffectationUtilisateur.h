// The assignments of the users base: one assignment gives one user one usage profile on one data
// server (at most one profile per user and data server). The reserved user is the administrator
// of every data server without any assignment.
#pragma once

#include <cstdint>

#include "users/schema/TableUTI_GroupeUtilisateurs.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/schema/TableUTI_Utilisateur.h"

namespace orv {

struct TypeAffectationUtilisateur {
  uint32_t Ident = 0;
  uint32_t NumeroServeurDonnees = 0;
  uint32_t NumeroGroupeUtilisateurs = 0;
  uint32_t NumeroUtilisateur = 0;
  bool Synchronise = false;
};
ORV_ENREGISTREMENT(TypeAffectationUtilisateur, Ident, NumeroServeurDonnees, NumeroGroupeUtilisateurs, NumeroUtilisateur,
                   Synchronise);

class TXiAffectationUtilisateur_Base : public TXiClientServeur<TypeAffectationUtilisateur> {
  ORV_CLASSE(TXiAffectationUtilisateur_Base, TXiClientServeur<TypeAffectationUtilisateur>)
public:
  TXiAffectationUtilisateur_Base(TXiGroupeUtilisateurs* AGroupes, TXiServeurDonnees* AServeursDonnees,
                                 TXiUtilisateur* AUtilisateurs);

  // The inherited references, then the profile, the data server and the user (0 refused).
  void DeclarerReferencements() override;

  // Unique: data server then user; non-unique: the profile; non-unique: the user.
  TIndexComparaison<TypeAffectationUtilisateur>* FIndexServeurUtilisateur;
  TIndexComparaison<TypeAffectationUtilisateur>* FIndexGroupe;
  TIndexComparaison<TypeAffectationUtilisateur>* FIndexUtilisateur;

protected:
  // The base's.
  TXiGroupeUtilisateurs* FGroupes;
  TXiServeurDonnees* FServeursDonnees;
  TXiUtilisateur* FUtilisateurs;
};

class TXiAffectationUtilisateur : public TXiAffectationUtilisateur_Base {
  ORV_CLASSE(TXiAffectationUtilisateur, TXiAffectationUtilisateur_Base)
public:
  using TXiAffectationUtilisateur_Base::TXiAffectationUtilisateur_Base;

  // Synchronise True.
  void InitialiserArticle(TypeAffectationUtilisateur& AArticle) override;

  // The assignment of a user on a data server; 0 when none.
  uint32_t NumeroAffectation(uint32_t ANumeroServeurDonnees, uint32_t ANumeroUtilisateur);
  // The same, copied into AAffectation.
  uint32_t ChercherAffectation(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees,
                               TypeAffectationUtilisateur& AAffectation);
  // The administrators profile for the reserved user (never for 0, which names no user); otherwise the profile of the
  // user's assignment on the data server, 0 when none.
  uint32_t GroupeDeUtilisateur(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees);
  // True for the reserved user; otherwise whether the user's assignment on the data server has an
  // existing GA_Admin profile.
  bool EstAdministrateurServeurDonnees(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees);
  // The user exists and is the reserved user or has an assignment.
  bool UtilisateurAffecte(uint32_t ANumeroUtilisateur);
  // No assignment uses the profile.
  bool GroupeSansAffectation(uint32_t ANumeroGroupe);
  // In index order.
  TNumerosArticles AffectationsDuGroupe(uint32_t ANumeroGroupe);
  // The users having the profile on the data server, in index order.
  TNumerosArticles UtilisateursDuGroupeSurServeur(uint32_t ANumeroGroupe, uint32_t ANumeroServeurDonnees);

private:
  bool EstReserve(uint32_t ANumeroUtilisateur) const;
};

}  // namespace orv
