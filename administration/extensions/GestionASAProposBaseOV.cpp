/*
 * Answers each question about the base by one call to a service of the server, looked up through
 * the entity. Names, file facts and operations come from the base-file service, import reports
 * from the other. Nothing is kept between calls, so two successive answers may reflect different
 * states of the base.
 */
#include "administration/extensions/GestionASAProposBaseOV.h"

#include "administration/entites/ServeurAdministre.h"

namespace orv {

TGestionASAProposBaseOV::TGestionASAProposBaseOV(TGestionServeurAdministre& AGestionServeurAdministre)
    : TObjetInterfacable(true), FGestionServeurAdministre(&AGestionServeurAdministre) {}

// Looked up again at every question rather than stored. The returned reference is a temporary that
// lives until the end of the calling statement, which covers the call made through it.
Ref<IServiceASFichierBase> TGestionASAProposBaseOV::ServiceFichierBase() {
  return FGestionServeurAdministre->GetService<IServiceASFichierBase>();
}

Ref<IServiceASRapportImport> TGestionASAProposBaseOV::ServiceRapportImport() {
  return FGestionServeurAdministre->GetService<IServiceASRapportImport>();
}

String TGestionASAProposBaseOV::NomBase(bool AComplet) { return ServiceFichierBase()->NomBase(AComplet); }

void TGestionASAProposBaseOV::InfosFichierBase(String& ANomBase, int64_t& ATailleFichier,
                                               TDateTime& ADateDerniereModification, TypeVersion& AVersion,
                                               String& AIdent) {
  ServiceFichierBase()->InfosFichierBase(ANomBase, ATailleFichier, ADateDerniereModification, AVersion, AIdent);
}

TypeIdentite TGestionASAProposBaseOV::GetIdentiteBase() { return ServiceFichierBase()->GetIdentiteBase(); }

std::vector<uint32_t> TGestionASAProposBaseOV::ListeDerniersRapportImports() {
  return ServiceRapportImport()->ListeDerniersRapportImports();
}

// The server's boolean goes back unchanged, and the caller should test it before reading
// ARapportImport.
bool TGestionASAProposBaseOV::GetRapportDImportNumero(uint32_t ANumeroRapport,
                                                      TypeRapportImportImpacteBase& ARapportImport) {
  return ServiceRapportImport()->GetRapportDImportNumero(ANumeroRapport, ARapportImport);
}

std::vector<uint32_t> TGestionASAProposBaseOV::NumerosInfosBase() { return ServiceFichierBase()->NumerosInfosBase(); }

// ANumero is forwarded without any check here.
TypeAffOperationBase TGestionASAProposBaseOV::GetAffOperationBase(uint32_t ANumero) {
  return ServiceFichierBase()->GetAffOperationBase(ANumero);
}

void TGestionASAProposBaseOV::GetDateOperationCreationBase(TDateTime& ADate) {
  ServiceFichierBase()->GetDateOperationCreationBase(ADate);
}

}  // namespace orv
