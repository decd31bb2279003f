// A small in-memory table of the overview's tests: one field of each display kind, the aliases
// named by the record.
#pragma once

#include <cstdint>

#include "database/tables/Xi.h"

namespace orv {

ORV_ENUMERATION(TypeEssaiRoleApercu, uint8_t, roleLecteur, roleAuteur);

struct TypeEssaiApercu {
  String Nom;
  int32_t Age = 0;
  uint32_t Options = 0;
  double Quand = 0;
  double Moyenne = 0;
  int32_t Couleur = 0;
  int64_t Grand = 0;
  uint64_t Enorme = 0;
  double Duree = 0;
  double Heure = 0;
  TypeEssaiRoleApercu Role = roleLecteur;
  TBytes Photo;
};
ORV_TYPES_DECLARES(TypeEssaiApercu, (Quand, TDateTime), (Couleur, TColor), (Duree, TypeDuree), (Heure, TTime));
ORV_ENREGISTREMENT(TypeEssaiApercu, Nom, Age, Options, Quand, Moyenne, Couleur, Grand, Enorme, Duree, Heure, Role,
                   Photo);

// Cell indexes of the fields in a copied row (0: the article number).
enum TypeCelluleEssaiApercu : int32_t {
  cNom = 1,
  cAge,
  cOptions,
  cQuand,
  cMoyenne,
  cCouleur,
  cGrand,
  cEnorme,
  cDuree,
  cHeure,
  cRole,
  cPhoto
};

class TXiEssaiApercu : public TXi<TypeEssaiApercu> {
  ORV_CLASSE(TXiEssaiApercu, TXi<TypeEssaiApercu>)
public:
  uint32_t Ajouter(StringView ANom, int32_t AAge, double AMoyenne = 0) {
    TypeEssaiApercu a;
    a.Nom = String(ANom);
    a.Age = AAge;
    a.Moyenne = AMoyenne;
    return AjouterArticle(a);
  }
};

}  // namespace orv
