// A display table of users-like rows for the tests of the selection lists: a name, a first name,
// groups and a parent (a group row heads its members when the table is built as a tree). Columns:
// 0 the name, 1 the first name, 2 the groups, which are computed on demand (counted); -1 the number.
#pragma once

#include <cstdint>

#include "database/tables/Xi.h"
#include "lists/tables/TableAff.h"

namespace orv {

struct TypeAffUtilisateurEssai {
  uint32_t FValeurTri = 0;
  uint32_t Numero = 0;
  String Nom;
  String Prenom;
  String Groupes;
  uint32_t NumeroPere = 0;
  bool FEstVisible = false;
  bool FEstDeployable = false;
  bool FEstDeploye = false;
};
ORV_ENREGISTREMENT(TypeAffUtilisateurEssai, FValeurTri, Numero, Nom, Prenom, Groupes, NumeroPere, FEstVisible,
                   FEstDeployable, FEstDeploye);

enum : int32_t { cColNomEssai = 0, cColPrenomEssai = 1, cColGroupesEssai = 2 };

class TTableAffUtilisateursEssai : public TTableAff<TypeAffUtilisateurEssai> {
public:
  // AArbre: the parent, visible, deployable and expanded fields are bound; else the table is flat.
  explicit TTableAffUtilisateursEssai(bool AArbre);

  // Adds a user; its groups are left to compute unless given.
  uint32_t Ajouter(uint32_t ANumero, StringView ANom, StringView APrenom, uint32_t APere = 0, bool AGroupe = false,
                   StringView AGroupes = u"");

  int32_t ComparerColonne(const TypeAffUtilisateurEssai& AA, const TypeAffUtilisateurEssai& AB, int32_t ACol) override;
  String GetTexteColonne(uint32_t ANumeroArticle, const TypeAffUtilisateurEssai& AContenu, int32_t ACol) override;
  bool ColonneACalculer(const TypeAffUtilisateurEssai& AContenu, int32_t ACol) override;
  bool CalculerColonne(TypeAffUtilisateurEssai& AContenu, int32_t ACol) override;

  int32_t Calculs = 0;
};

}  // namespace orv
