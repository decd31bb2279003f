// The devices and browsers from which a user has already connected: the system's identifier and
// label and the label the user typed, stored enciphered, with the dates of the first and last
// connections. A user has one source per kind and system identifier, and one per kind and pair of
// labels.
#pragma once

#include <cstdint>

#include "platform/rtl/DateTime.h"
#include "system/crypto/ChaineChiffree.h"
#include "users/login/SecurisationCompte.h"
#include "users/schema/XiCSType.h"

namespace orv {

struct TypeSourceConnexionConnue {
  uint32_t Ident = 0;
  uint32_t NumeroUtilisateur = 0;
  TypeGenreSourceConnexion Genre = GSC_ClientLourd;
  TypeChaineChiffree IdentifiantSysteme{};
  TypeChaineChiffree LibelleSysteme{};
  TypeChaineChiffree LibelleSaisi{};
  TDateTime DatePremiereConnexion = 0;
  TDateTime DateDerniereConnexion = 0;
};
ORV_ENREGISTREMENT(TypeSourceConnexionConnue, Ident, NumeroUtilisateur, Genre, IdentifiantSysteme, LibelleSysteme,
                   LibelleSaisi, DatePremiereConnexion, DateDerniereConnexion);

class TXiSourceConnexionConnue_Base : public TXiClientServeur<TypeSourceConnexionConnue> {
  ORV_CLASSE(TXiSourceConnexionConnue_Base, TXiClientServeur<TypeSourceConnexionConnue>)
public:
  explicit TXiSourceConnexionConnue_Base(TXiClientServeur_* AUtilisateurs);

  // NumeroUtilisateur to the users, 0 not allowed.
  void DeclarerReferencements() override;

  // User, kind, system identifier.
  TIndexComparaison<TypeSourceConnexionConnue>* FIndexIdentifiantSysteme;
  // User, kind, system label, typed label.
  TIndexComparaison<TypeSourceConnexionConnue>* FIndexLibelles;

protected:
  TXiClientServeur_* FUtilisateurs;  // the base's
};

class TXiSourceConnexionConnue : public TXiSourceConnexionConnue_Base {
  ORV_CLASSE(TXiSourceConnexionConnue, TXiSourceConnexionConnue_Base)
public:
  using TXiSourceConnexionConnue_Base::TXiSourceConnexionConnue_Base;
};

}  // namespace orv
