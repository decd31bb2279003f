// The secondary servers of the users base (HTTP, web-service, relay and data-exchange servers):
// each hangs off one data server, with its own publication parameters.
#pragma once

#include <cstdint>

#include "users/schema/TableUTI_ServeurDonnees.h"

namespace orv {

ORV_ENUMERATION(TypeGenreServeurSecondaire, uint8_t, GSS_ServeurHttp, GSS_ServeurServiceWeb, GSS_Relais,
                GSS_ClientEchangeData);

struct TypeServeurSecondaire {
  uint32_t Ident = 0;
  String GUID;
  String NomPublie;
  TypeGenreServeurSecondaire Genre = GSS_ServeurHttp;
  // Its data server's article number.
  uint32_t NumeroServeurDonnees = 0;
  TypeParametresPublication ParametresPublication;
  TypeEtatServeur Etat = ES_Arrete;
  Guid UtilisePar{};
  bool Synchronise = false;
};
ORV_ENREGISTREMENT(TypeServeurSecondaire, Ident, GUID, NomPublie, Genre, NumeroServeurDonnees, ParametresPublication,
                   Etat, UtilisePar, Synchronise);

class TXiServeurSecondaire_Base : public TXiClientServeur<TypeServeurSecondaire> {
  ORV_CLASSE(TXiServeurSecondaire_Base, TXiClientServeur<TypeServeurSecondaire>)
public:
  explicit TXiServeurSecondaire_Base(TXiServeurDonnees* AServeursDonnees);

  // The inherited references, then NumeroServeurDonnees to the data servers (0 refused).
  void DeclarerReferencements() override;

  // Unique: the GUID; unique: data server, kind and published name.
  TIndexComparaison<TypeServeurSecondaire>* FIndexGUID;
  TIndexComparaison<TypeServeurSecondaire>* FIndexServeurGenreNom;

protected:
  TXiServeurDonnees* FServeursDonnees;  // the base's
};

class TXiServeurSecondaire : public TXiServeurSecondaire_Base {
  ORV_CLASSE(TXiServeurSecondaire, TXiServeurSecondaire_Base)
public:
  using TXiServeurSecondaire_Base::TXiServeurSecondaire_Base;

  // Synchronise True.
  void InitialiserArticle(TypeServeurSecondaire& AArticle) override;
  // False (and the default record) when absent.
  bool LireServeurSecondaire(uint32_t ANumero, TypeServeurSecondaire& AServeur) const;
};

}  // namespace orv
