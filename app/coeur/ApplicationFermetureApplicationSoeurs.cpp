/*
 * Compares the executable path of the other listed processes with a given one and, unless told to
 * search only, stops the matches. The application class takes its own path and the switch in
 * Initialiser, hands both to FermerApplicationsSoeurs in Executer, and turns the count into an
 * exit code. The search finishes before the stop request goes out, so the number returned is that
 * of the copies found, whether or not they had to be signalled.
 */
#include "app/coeur/ApplicationFermetureApplicationSoeurs.h"

#include <memory>
#include <vector>

#include "foundation/text/LigneDeCommande.h"
#include "platform/rtl/ProcessusSysteme.h"
#include "system/threads/MessagesInterProcessus.h"

namespace orv {

namespace {

constexpr StringView kCommutateurRechercherUniquement = u"RechercherUniquement";

}  // namespace

int32_t FermerApplicationsSoeurs(StringView AChemin, bool AChercherSeulement, int64_t ADelaiArretMs) {
  const std::string chemin = UTF8Encode(AChemin);
  const int moi = NumeroProcessusCourant();
  std::vector<std::unique_ptr<TProcessusSysteme>> soeurs;
  for (int pid : NumerosProcessusSysteme()) {
    if (pid == moi) continue;
    auto processus = std::make_unique<TProcessusSysteme>(pid);
    // A process that cannot be opened is left out of the count as well as of the stopping.
    if (!processus->Ouvert() || processus->CheminExecutable() != chemin) continue;
    soeurs.push_back(std::move(processus));
  }
  if (AChercherSeulement || soeurs.empty()) return int32_t(soeurs.size());

  // One request reaches every copy; each is then given the same delay to end.
  DiffuserMessageInterProcessus(EnregistrerMessageInterProcessus(AChemin, OIP_ArretDemande), false);
  // The waits follow one another: with three copies that ignore the request, the default delay
  // alone adds up to 3 x 10000 ms.
  for (const auto& soeur : soeurs) {
    if (!soeur->AttendreFin(ADelaiArretMs)) soeur->Terminer(kDelaiSigtermApplicationSoeurMs);
  }
  return int32_t(soeurs.size());
}

TApplicationFermetureApplicationSoeurs::TApplicationFermetureApplicationSoeurs()
    : TApplicationKerbel(nullptr, nullptr, false) {}

void TApplicationFermetureApplicationSoeurs::Initialiser() {
  TApplicationKerbel::Initialiser();
  FCheminCompletApplication = UTF8ToString(CheminExecutableProcessusCourant());
  FChercherSeulement = TLigneDeCommande::ParametrePresent(kCommutateurRechercherUniquement);
}

void TApplicationFermetureApplicationSoeurs::Executer() {
  const int32_t trouvees = FermerApplicationsSoeurs(FCheminCompletApplication, FChercherSeulement);
  // Finding two copies while searching gives 2; finding none, or having stopped some, gives 1.
  SetCodeSortie(trouvees > 0 && FChercherSeulement ? 2 : 1);
}

void TApplicationFermetureApplicationSoeurs::ErreurInitialisation(StringView, StringView) { SetCodeSortie(-500); }
void TApplicationFermetureApplicationSoeurs::ErreurExecution(StringView, StringView) { SetCodeSortie(-501); }
void TApplicationFermetureApplicationSoeurs::ErreurFinalisation(StringView, StringView) { SetCodeSortie(-502); }

}  // namespace orv
