// The assignments prepared in a data-server model: one user, one profile, at most once per user in
// a model.
#pragma once

#include <cstdint>

#include "users/schema/TableUTI_GroupeUtilisateurs.h"
#include "users/schema/TableUTI_ModeleServeurDonnees.h"
#include "users/schema/TableUTI_Utilisateur.h"

namespace orv {

struct TypeModeleAffectationUtilisateur {
  uint32_t Ident = 0;
  uint32_t NumeroModeleServeurDonnees = 0;
  uint32_t NumeroGroupeUtilisateurs = 0;
  uint32_t NumeroUtilisateur = 0;
  // False on a new one.
  bool Synchronise = false;
};
ORV_ENREGISTREMENT(TypeModeleAffectationUtilisateur, Ident, NumeroModeleServeurDonnees, NumeroGroupeUtilisateurs,
                   NumeroUtilisateur, Synchronise);

class TXiModeleAffectationUtilisateur_Base : public TXiClientServeur<TypeModeleAffectationUtilisateur> {
  ORV_CLASSE(TXiModeleAffectationUtilisateur_Base, TXiClientServeur<TypeModeleAffectationUtilisateur>)
public:
  TXiModeleAffectationUtilisateur_Base(TXiGroupeUtilisateurs* AGroupes, TXiModeleServeurDonnees* AModeles,
                                       TXiUtilisateur* AUtilisateurs);

  // The inherited references, then the profile, the model and the user (0 refused).
  void DeclarerReferencements() override;

  // Unique: model then user; non-unique: the profile; non-unique: the user.
  TIndexComparaison<TypeModeleAffectationUtilisateur>* FIndexModeleUtilisateur;
  TIndexComparaison<TypeModeleAffectationUtilisateur>* FIndexGroupe;
  TIndexComparaison<TypeModeleAffectationUtilisateur>* FIndexUtilisateur;

protected:
  // The base's.
  TXiGroupeUtilisateurs* FGroupes;
  TXiModeleServeurDonnees* FModeles;
  TXiUtilisateur* FUtilisateurs;
};

class TXiModeleAffectationUtilisateur : public TXiModeleAffectationUtilisateur_Base {
  ORV_CLASSE(TXiModeleAffectationUtilisateur, TXiModeleAffectationUtilisateur_Base)
public:
  using TXiModeleAffectationUtilisateur_Base::TXiModeleAffectationUtilisateur_Base;

  // The model's assignments, in index order.
  TNumerosArticles AffectationsDuModele(uint32_t ANumeroModele);
  // The profiles the model uses, ascending, each once.
  TNumerosArticles GroupesDuModele(uint32_t ANumeroModele);
  // The users of the model having that profile, ascending, each once.
  TNumerosArticles UtilisateursDuModeleDansGroupe(uint32_t ANumeroModele, uint32_t ANumeroGroupe);
};

}  // namespace orv
