// The walk of the base file search: a folder of this machine and its sub-folders, depth first,
// on a thread of its own, keeping the files whose names match the pattern text. Hidden folders
// (a name starting with "."), symbolic links to folders and recycle bins are not entered, so the
// walk always ends; folders that cannot be read are passed over. What it finds reaches the GUI
// thread through the loop's posted tasks, gathered so that at most one task waits at a time; the
// owner is told nothing more once the walk object is gone. Made and freed on the GUI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"

namespace orv {

class TBoucleMessages;

// One file found.
struct TypeLigne {
  String Nom;
  // With a trailing separator.
  String Dossier;
  int64_t Taille = 0;
  // Local time.
  TDateTime DateModif = 0;
};

class TParcoursRechercheFichiers {
public:
  // The files found since the last call and the folders counted so far, on the GUI thread.
  using TSurAvancement = std::function<void(std::vector<TypeLigne>& AFichiers, int32_t ADossiers)>;
  // Once, after the last progress: AStoppe when the walk was stopped before its end.
  using TSurFin = std::function<void(bool AStoppe)>;
  // On the walk's thread, before each folder is read: a caller that must hold the walk at a
  // known point (a test) waits there.
  using TAvantDossier = std::function<void(const String& ADossier)>;

  // Starts walking ADossier with the pattern text AMotifs.
  TParcoursRechercheFichiers(TBoucleMessages& ABoucle, StringView ADossier, StringView AMotifs,
                             TSurAvancement ASurAvancement, TSurFin ASurFin, TAvantDossier AAvantDossier = {});
  // Stops the walk and waits for its thread; nothing is told afterwards.
  ~TParcoursRechercheFichiers();
  TParcoursRechercheFichiers(const TParcoursRechercheFichiers&) = delete;
  TParcoursRechercheFichiers& operator=(const TParcoursRechercheFichiers&) = delete;

  // The walk ends after the entry it is reading, at every level. Any thread.
  void Arreter();

private:
  struct Etat;
  std::shared_ptr<Etat> FEtat;
};

}  // namespace orv
