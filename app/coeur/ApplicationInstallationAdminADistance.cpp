/*
 * Turns on the saved remote-servers list in the hook that precedes the main loop, then asks the
 * application to end. AvantBouclePrincipale builds the parameter file object from the information
 * and folder extensions and gives it to the list, which is switched on through SetActive. The
 * three error handlers each let the inherited one run and then meet in SignalerEchec, which writes
 * the text and sets the exit code.
 */
#include "app/coeur/ApplicationInstallationAdminADistance.h"

#include <iostream>

#include "administration/serveurs/ListeServeursAdministresADistance.h"
#include "system/environnement/PersistanceParametresApplicatif.h"

namespace orv {

namespace {

constexpr int32_t kCodeEchecInstallation = 1;

}  // namespace

TApplicationInstallationAdminADistance::TApplicationInstallationAdminADistance(
    const Ref<IInformationApplication>& AInformationApplication, TBoucleMessages* ABoucle)
    : TApplicationKerbelVcl(AInformationApplication, nullptr, false, ABoucle) {}

void TApplicationInstallationAdminADistance::AvantBouclePrincipale() {
  Ref<IDossierSpecial> dossiers;
  GetExtension(dossiers, false);
  Ref<IInformationApplication> information;
  GetExtension(information, false);
  const Ref<TPersistanceParametresApplicatif> fichier =
      TPersistanceParametresApplicatif::CreatePourApplication(*information, *dossiers, nullptr);
  // No deferred treatments: nothing but the switch changes here.
  const Ref<TListeServeursAdministresADistance> liste = Creer<TListeServeursAdministresADistance>(
      true, Ref<IPersistanceParametresApplicatif>(fichier), nullptr, std::vector<uint16_t>{});
  // Comes before Terminer(): an exception here leaves the method early, and the failure path sets
  // exit code 1.
  liste->SetActive(true);
  Terminer();
}

void TApplicationInstallationAdminADistance::ErreurInitialisation(StringView AClasse, StringView AMessage) {
  TApplicationKerbelVcl::ErreurInitialisation(AClasse, AMessage);
  // Called after the inherited handler, so the code set here replaces any that one may have set.
  SignalerEchec(AMessage);
}

void TApplicationInstallationAdminADistance::ErreurExecution(StringView AClasse, StringView AMessage) {
  TApplicationKerbelVcl::ErreurExecution(AClasse, AMessage);
  SignalerEchec(AMessage);
}

void TApplicationInstallationAdminADistance::AfficherErreurApplication(StringView AMessage) {
  TApplicationKerbelVcl::AfficherErreurApplication(AMessage);
  SignalerEchec(AMessage);
}

void TApplicationInstallationAdminADistance::SignalerEchec(StringView AMessage) {
  // No window exists in this role: the installer reads the error output and the exit code.
  std::cerr << UTF8Encode(AMessage) << '\n';
  std::cerr.flush();
  SetCodeSortie(kCodeEchecInstallation);
}

}  // namespace orv
