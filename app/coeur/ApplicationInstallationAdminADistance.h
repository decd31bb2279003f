// The role that an installer runs to put the console in remote-administration mode
// ("INSTALLATION_ADMINADISTANCE"): it switches the saved remote-servers list of the console's
// application parameter file on and ends at once, before any window. A list already on is left
// as it is (the file is not written again). The exit code is 0 once the switch is saved; a failure
// (the file cannot be written) is written on the error output and ends with 1, so that the
// installer does not take it for a success.
#pragma once

#include "shell/noyau/ApplicationKerbelVcl.h"

namespace orv {

class TApplicationInstallationAdminADistance : public TApplicationKerbelVcl {
  ORV_CLASSE(TApplicationInstallationAdminADistance, TApplicationKerbelVcl)
public:
  // ABoucle: as TApplicationKerbelVcl's (tests give one over a manual clock).
  explicit TApplicationInstallationAdminADistance(const Ref<IInformationApplication>& AInformationApplication,
                                                  TBoucleMessages* ABoucle = nullptr);

protected:
  void AvantBouclePrincipale() override;
  void ErreurInitialisation(StringView AClasse, StringView AMessage) override;
  void ErreurExecution(StringView AClasse, StringView AMessage) override;
  // A failure before the loop (the switch not saved) comes here.
  void AfficherErreurApplication(StringView AMessage) override;

private:
  void SignalerEchec(StringView AMessage);
};

}  // namespace orv
