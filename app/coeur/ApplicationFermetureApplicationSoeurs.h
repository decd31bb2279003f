// The role that finds, or stops, the other running copies of this program's executable file, for
// instance before an update replaces the file ("FERMETUREAPPSOEURS"; with the switch
// "RechercherUniquement" it only counts them). A copy is asked to stop with the inter-process stop
// request of the program's path; one still running after the delay is ended by a signal. The exit
// code tells the caller what was found: 2 when only searching and a copy runs, else 1; -500, -501,
// -502 for a failure of the initialisation, the execution or the finalisation.
#pragma once

#include <cstdint>

#include "shell/noyau/ApplicationKerbel.h"

namespace orv {

// How long a copy asked to stop may take before it is ended.
inline constexpr int64_t kDelaiArretApplicationSoeurMs = 10000;
// How long a copy sent SIGTERM may take before SIGKILL.
inline constexpr int64_t kDelaiSigtermApplicationSoeurMs = 2000;

// The other processes whose resolved executable path is AChemin exactly (paths are case-sensitive
// here), the processes of other users being out of sight. Unless AChercherSeulement, each is sent
// the stop request of the path in lower case and waited for at most ADelaiArretMs, then sent
// SIGTERM, then SIGKILL. Returns how many were found.
int32_t FermerApplicationsSoeurs(StringView AChemin, bool AChercherSeulement,
                                 int64_t ADelaiArretMs = kDelaiArretApplicationSoeurMs);

class TApplicationFermetureApplicationSoeurs : public TApplicationKerbel {
  ORV_CLASSE(TApplicationFermetureApplicationSoeurs, TApplicationKerbel)
public:
  TApplicationFermetureApplicationSoeurs();

protected:
  void Initialiser() override;
  void Executer() override;
  void ErreurInitialisation(StringView AClasse, StringView AMessage) override;
  void ErreurExecution(StringView AClasse, StringView AMessage) override;
  void ErreurFinalisation(StringView AClasse, StringView AMessage) override;

private:
  String FCheminCompletApplication;
  bool FChercherSeulement = false;
};

}  // namespace orv
