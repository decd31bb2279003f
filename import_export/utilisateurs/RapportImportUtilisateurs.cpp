/*
 * Holds the fixed choices of the users import: the texts its report pairs with each entity
 * counted, and a dialling code by country.
 */
#include "import_export/utilisateurs/RapportImportUtilisateurs.h"

#include "import_export/utilisateurs/Chaines_ImportUtilisateurs.h"

namespace orv {

std::vector<TypeMessageRapportImport> MessagesRapportImportUtilisateurs() {
  // Each entry gives the singular then the plural for creations, then the same for modifications;
  // families and sub-families are only ever added, hence their null pointers.
  return {{String(kEntiteUtilisateurs), &RS_UtilisateurAjoute, &RS_UtilisateursAjoutes, &RS_UtilisateurModifie,
           &RS_UtilisateursModifies},
          {String(kEntiteIdCAS), &RS_ErreurCreationIdCAS, &RS_ErreursCreationIdCAS, &RS_ErreurModificationIdCAS,
           &RS_ErreursModificationIdCAS},
          {String(kEntiteFamille), &RS_FamilleAjoutee, &RS_FamillesAjoutees, nullptr, nullptr},
          {String(kEntiteRubrique), &RS_RubriqueAjoutee, &RS_RubriquesAjoutees, nullptr, nullptr}};
}

String IndicatifPortableParDefaut(TypePaysDistribution APays) {
  switch (APays) {
    case ITALIE: return u"39";
    case ANGLETERRE: return u"44";
    default: return u"33";
  }
}

}  // namespace orv
