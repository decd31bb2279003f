/*
 * Answers the base-file extension's questions with fixed values: the base extension, the filters
 * of the open dialog and two separate sets of annex files.
 */
#include "administration/serveurov/FournisseurInfosFichierServeurOV.h"

#include <vector>

#include "administration/extensions/Chaines_Extensions.h"
#include "platform/win/Ressources.h"

namespace orv {

String TFournisseurInfosFichierServeurOV::GetExtensionBase() { return u".orv"; }

TypeDefinitionsFiltre TFournisseurInfosFichierServeurOV::GetFiltresOuverture(bool ASansFiltre) {
  std::vector<TypeDefinitionFiltre> filtres;
  // When ASansFiltre is true the list stays empty and the definitions are built from no filter at
  // all.
  if (!ASansFiltre) {
    const String titre = LoadResString(RS_FiltreBases);
    // The four filters share one title and differ only by extension.
    for (const StringView extension : {u".orv", u".bak", u".sauv", u".arch"})
      filtres.push_back(TypeDefinitionFiltre::Create(titre, extension));
  }
  return TypeDefinitionsFiltre::Create(std::move(filtres), false);
}

TypeFichiersAnnexesArchives TFournisseurInfosFichierServeurOV::GetFichiersAnnexesProposes() {
  return {FAA_Photos, FAA_EnvoiDocumentArchive, FAA_DocumentsJoints, FAA_QCM, FAA_ImageFondEcran, FAA_ModelesDocuments};
}

// No kind appears both here and in the proposed set.
TypeFichiersAnnexesArchives TFournisseurInfosFichierServeurOV::GetFichiersAnnexesObligatoires() {
  return {FAA_JournalEvt, FAA_FichierProfils, FAA_FormatImp, FAA_SignatureEmail, FAA_FormatImpExp};
}

}  // namespace orv
