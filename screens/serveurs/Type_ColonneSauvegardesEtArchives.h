// The columns of the list of a data server's backups and archives: the kind and date of each file,
// then one column per count of the base's identity card. Each column's name is its identity in the
// grid and the key its layout is saved under; its title is the identity card's word, capitalised.
#pragma once

#include <cstdint>

#include "foundation/object/TypeInfo.h"
#include "platform/rtl/String.h"

namespace orv {

struct TypeIdentite;

ORV_ENUMERATION(TypeColonneSauvegardesEtArchives, uint8_t, ColSA_Type, ColSA_Date, ColSA_Matiere, ColSA_Modules,
                ColSA_Cursus, ColSA_Profs, ColSA_Classes, ColSA_TDS, ColSA_Options, ColSA_Groupes, ColSA_Salles,
                ColSA_Sites, ColSA_Eleves, ColSA_Responsables, ColSA_Appariteurs, ColSA_Cours, ColSA_Demandes,
                ColSA_Oraux, ColSA_Calendriers, ColSA_Familles, ColSA_ServicesEnseignement, ColSA_Programmes, ColSA_QCM,
                ColSA_Evaluations, ColSA_Devoirs, ColSA_Notes, ColSA_Appreciations, ColSA_CalendriersNotation,
                ColSA_Absences, ColSA_Retards, ColSA_Dispenses, ColSA_Stages, ColSA_Entreprises, ColSA_Contacts,
                ColSA_ModelesDocuments, ColSA_SMSTypes, ColSA_PanneauxLumineux);

inline constexpr int32_t kNombreColonnesSauvegardesEtArchives = ColSA_PanneauxLumineux + 1;

class TUtilitaireColonneSauvegardesEtArchives {
public:
  TUtilitaireColonneSauvegardesEtArchives() = delete;

  // The enumerator's name ("ColSA_Matiere"); empty out of range.
  static String NomColonne(TypeColonneSauvegardesEtArchives AColonne);
  // The identity card's word with its first character upper-cased; empty out of range.
  static String LibelleColonne(TypeColonneSauvegardesEtArchives AColonne);
  // The kind and the date cannot be hidden.
  static bool EstToujoursVisible(TypeColonneSauvegardesEtArchives AColonne);
  // 80 for the kind, 120 for the date, 70 for a count.
  static int32_t LargeurParDefaut(TypeColonneSauvegardesEtArchives AColonne);
  static bool VisibleParDefaut(TypeColonneSauvegardesEtArchives AColonne);
  // Whether the column shows a count of the identity card, and that count.
  static bool EstColonneCompte(TypeColonneSauvegardesEtArchives AColonne);
  static int32_t Compte(TypeColonneSauvegardesEtArchives AColonne, const TypeIdentite& AIdentite);
};

}  // namespace orv
