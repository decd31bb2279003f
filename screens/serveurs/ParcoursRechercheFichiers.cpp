/*
 * Walks a folder tree on a worker thread and delivers matching files in batches to callbacks on
 * the GUI thread. The worker fills a shared state under a mutex and posts at most one pending
 * task, which empties the batch. The state is held by shared pointers, so a task still queued
 * after the owner's destruction finds it valid and does nothing.
 */
#include "screens/serveurs/ParcoursRechercheFichiers.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Encodages.h"
#include "screens/serveurs/MotifsRechercheFichiers.h"
#include "system/windows/Fichiers.h"

namespace orv {

namespace fs = std::filesystem;

struct TParcoursRechercheFichiers::Etat {
  // Not owned: the loop must outlive the walk, which posts to it.
  TBoucleMessages* Boucle = nullptr;
  String Motifs;
  TSurAvancement SurAvancement;
  TSurFin SurFin;
  TAvantDossier AvantDossier;
  // Atomic because the GUI thread sets it while the worker reads it without the lock.
  std::atomic<bool> Stop{false};
  // GUI thread only: false once the owner is gone.
  bool Vivant = true;

  std::mutex Verrou;
  // Under Verrou.
  std::vector<TypeLigne> Fichiers;
  // Counts folders as they are entered, the starting one included.
  int32_t Dossiers = 0;
  bool Fini = false;
  bool Interrompu = false;
  bool TachePostee = false;

  std::thread Fil;

  // Worker side: hands what changed to the GUI thread unless a task is already waiting for it.
  static void Signaler(const std::shared_ptr<Etat>& AEtat) {
    {
      const std::lock_guard garde(AEtat->Verrou);
      if (AEtat->TachePostee) return;
      AEtat->TachePostee = true;
    }
    // Posted outside the lock; the captured pointer keeps the state alive until the task has run.
    AEtat->Boucle->Poster([AEtat] { AEtat->Livrer(); });
  }

  // GUI side.
  void Livrer() {
    std::vector<TypeLigne> fichiers;
    int32_t dossiers = 0;
    bool fini = false;
    bool interrompu = false;
    {
      const std::lock_guard garde(Verrou);
      fichiers.swap(Fichiers);
      dossiers = Dossiers;
      fini = Fini;
      interrompu = Interrompu;
      // Cleared in the same locked section as the swap, so a file added afterwards posts a new
      // task instead of waiting unseen.
      TachePostee = false;
    }
    if (!Vivant) return;
    if (SurAvancement) SurAvancement(fichiers, dossiers);
    // Tested again because SurAvancement may have destroyed the owner.
    if (fini && Vivant) {
      Vivant = false;
      if (SurFin) SurFin(interrompu);
    }
  }

  void Parcourir(const fs::path& ADossier, const std::shared_ptr<Etat>& AMoi) {
    // Called on the worker thread, unlike the other two callbacks.
    if (AvantDossier) AvantDossier(UTF8ToString(ADossier.string()));
    {
      const std::lock_guard garde(Verrou);
      ++Dossiers;
    }
    std::error_code erreur;
    std::vector<fs::directory_entry> entrees;
    // A folder that cannot be opened simply yields no entries.
    for (fs::directory_iterator it(ADossier, erreur), fin; !erreur && it != fin && !Stop; it.increment(erreur))
      entrees.push_back(*it);
    // The names in order: the same tree gives the same walk.
    std::sort(entrees.begin(), entrees.end(),
              [](const fs::directory_entry& AA, const fs::directory_entry& AB) { return AA.path() < AB.path(); });
    for (const fs::directory_entry& entree : entrees) {
      if (Stop) return;
      const String nom = UTF8ToString(entree.path().filename().string());
      // The link itself is examined, not its target, so linked folders are not entered and cannot
      // make the walk loop.
      const fs::file_status statut = entree.symlink_status(erreur);
      if (erreur) continue;
      if (fs::is_directory(statut)) {
        if (!nom.starts_with(u".") && !MinusculesInvariant(nom).starts_with(u"$recycle"))
          Parcourir(entree.path(), AMoi);
      } else if (fs::is_regular_file(statut) && NomCorrespondAuxMotifs(nom, Motifs)) {
        const String chemin = UTF8ToString(entree.path().string());
        String dossier = UTF8ToString(ADossier.string());
        if (!dossier.ends_with(u'/')) dossier += u'/';
        // Released at the end of this block, before Signaler takes the same non-recursive mutex.
        const std::lock_guard garde(Verrou);
        Fichiers.push_back(TypeLigne{nom, dossier, TFile::GetSize(chemin), TFile::LastWriteTime(chemin)});
      }
      Signaler(AMoi);
    }
    Signaler(AMoi);
  }
};

TParcoursRechercheFichiers::TParcoursRechercheFichiers(TBoucleMessages& ABoucle, StringView ADossier,
                                                       StringView AMotifs, TSurAvancement ASurAvancement,
                                                       TSurFin ASurFin, TAvantDossier AAvantDossier)
    : FEtat(std::make_shared<Etat>()) {
  FEtat->AvantDossier = std::move(AAvantDossier);
  FEtat->Boucle = &ABoucle;
  FEtat->Motifs = String(AMotifs);
  FEtat->SurAvancement = std::move(ASurAvancement);
  FEtat->SurFin = std::move(ASurFin);
  // Started last, once every field the worker reads has been set.
  FEtat->Fil = std::thread([etat = FEtat, dossier = fs::path(UTF8Encode(ADossier))] {
    etat->Parcourir(dossier, etat);
    {
      const std::lock_guard garde(etat->Verrou);
      // Set before the final signal, so either the pending task or a new one sees the end.
      etat->Fini = true;
      etat->Interrompu = etat->Stop.load();
    }
    Etat::Signaler(etat);
  });
}

TParcoursRechercheFichiers::~TParcoursRechercheFichiers() {
  // Stop precedes the join so that the wait is shortened; the join is required because destroying
  // a joinable thread ends the program.
  FEtat->Stop = true;
  FEtat->Vivant = false;
  if (FEtat->Fil.joinable()) FEtat->Fil.join();
}

// Does not wait: the worker winds down and SurFin is still called, with true.
void TParcoursRechercheFichiers::Arreter() { FEtat->Stop = true; }

}  // namespace orv
