// A lock shared by every process of the machine that names the same file: the
// parameter files of the console, the servers and the other programs of the
// product are read and written under it. It is an advisory lock (flock) on a
// lock file that everybody may open; the file itself is never removed, so
// that two processes can never hold locks on two different files of one name.
#pragma once

#include <string>

#include "platform/rtl/String.h"

namespace orv {

class TVerrouFichier {
public:
  // Opens (creating it, readable and writable by all) the lock file. Raises
  // EFOpenError naming the file and the system's reason.
  explicit TVerrouFichier(const String& AFichier);
  ~TVerrouFichier();
  TVerrouFichier(const TVerrouFichier&) = delete;
  TVerrouFichier& operator=(const TVerrouFichier&) = delete;

  // Waits for the lock; a lock is not re-entrant for one object.
  void Prendre();
  // Waits for the lock at most ADelaiMs milliseconds of LireTickCount: false when another holder
  // kept it all that time.
  bool Prendre(int64_t ADelaiMs);
  void Rendre() noexcept;
  const String& Fichier() const { return FFichier; }

private:
  String FFichier;
  int FHandle = -1;
};

// Creates the folder (and its missing parents) where processes of every user
// put their lock files: sticky and writable by all, like /run/lock. 0, or the
// errno of the failure (the folder exists but is not such a folder: EACCES).
int PreparerDossierVerrousPartage(StringView ADossier);

// The exclusive lock of a private store whose answers are errno codes (the registry hives, the
// HTTP server configuration): the lock file is created with the store's mode and held from
// construction to destruction. It raises nothing: Code() is 0, or the errno of the failure.
class TVerrouExclusifStore {
public:
  TVerrouExclusifStore(const std::string& AChemin, unsigned AMode);
  ~TVerrouExclusifStore();
  TVerrouExclusifStore(const TVerrouExclusifStore&) = delete;
  TVerrouExclusifStore& operator=(const TVerrouExclusifStore&) = delete;
  int Code() const { return FCode; }

private:
  int FFd = -1;
  int FCode = 0;
};

// Creates a folder and its missing parents with the given mode: 0, or the errno of the failure.
int CreerDossiersAvecMode(const std::string& ADossier, unsigned AMode);

}  // namespace orv
