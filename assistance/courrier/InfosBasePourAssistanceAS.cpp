/*
 * Answers a support mail's questions about a server's base by asking the server's extension and
 * service afresh. Both lookups accept a nil server or a missing extension: the caller then gets an
 * empty record or a nil service. The archive copy turns exceptions into a message and false.
 */
#include "assistance/courrier/InfosBasePourAssistanceAS.h"

#include "administration/entites/ServeurAdministre.h"
#include "administration/extensions/GestionASFichierBase.h"
#include "database/file/ErreursFichier.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"

namespace orv {

TInfosBasePourAssistanceAS::TInfosBasePourAssistanceAS(TGestionServeurAdministre* AServeur)
    : TObjetInterfacable(true), FServeur(AServeur) {}

TypeInfosBaseChargee TInfosBasePourAssistanceAS::InfosBaseChargee() {
  if (FServeur)
    if (const TGestionASFichierBase* fichierBase = FServeur->Get<TGestionASFichierBase>())
      return fichierBase->InfosBaseChargee();
  return {};
}

Ref<IServiceASFichierBase> TInfosBasePourAssistanceAS::ServiceFichierBase() {
  Ref<IServiceASFichierBase> service;
  if (FServeur) FServeur->TryGetServiceType(service);
  return service;
}

// True comes with the archive's bytes; a missing service or an exception gives false with ADonnees
// empty. The folder argument is unused.
bool TInfosBasePourAssistanceAS::CopierBaseFichier(int32_t ANbJours, const String& ANomBase, const String&,
                                                   bool AAvecJournal, TBytes& ADonnees) {
  ADonnees.clear();
  const Ref<IServiceASFichierBase> service = ServiceFichierBase();
  if (!service) return false;
  TypeFichiersAnnexesArchives annexes{FAA_FichierProfils};
  if (AAvecJournal) annexes.Inclure(FAA_JournalEvt);
  try {
    ADonnees = service->FabriquerArchiveBase(ANomBase, FA_ArchiveCompressee, u"", annexes, ANbJours);
    return true;
  } catch (const EExceptionGestionFichierADistance& e) {
    // Caught ahead of the general Exception, so that its own title reaches the message.
    AfficherInformation(e.Message(), e.FTitre);
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), u"");
  }
  ADonnees.clear();
  return false;
}

void TInfosBasePourAssistanceAS::GetParametresRecherche(String& AExtension, String& AEmplacement, String& AFiltre) {
  AExtension = String(RS_BAS_ExtensionBase);
  // The examples' folder, written with the separator of this system.
  AEmplacement = u"Exemples/";
  const String bases = LoadResString(RS_BAS_Bases);
  // With Bases and .orv the result is Bases (*.orv)|*.orv|Bases.
  AFiltre = Format(u"%s (*%s)|*%s|%s", {bases, String(RS_BAS_ExtensionBase), String(RS_BAS_ExtensionBase), bases});
}

}  // namespace orv
