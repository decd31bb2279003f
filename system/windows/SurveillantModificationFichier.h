// Watching one parameter file that another process may change while the console runs: a worker
// thread sleeps on the changes of the file's folder and, when the file's last write time really
// changed, raises a flag and wakes the main loop; the watcher, an application service run by that
// loop, then tells the file's owner on the main thread. A worker that fails is reported once and
// replaced a minute later.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "foundation/object/KBThread.h"
#include "foundation/object/ServicesApplication.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/rtl/SurveillanceDossier.h"

namespace orv {

// The owner of the watched file; called on the main thread only.
class ITraitementSurModificationFichier : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{7E49FB62-5916-45D5-9C12-9F934AF0CE0C}");
  virtual void FichierModifie(const String& ANomFichier) = 0;
  virtual void ErreurSurveillance(const String& ANomFichier, const Exception& AErreur) = 0;
};

class IServiceKerbelSurveillantModificationFichier : public IServiceKerbel {
public:
  static constexpr Guid IID = Guid::Litteral("{238DA224-5D7F-4B40-BDDD-6F8C61567D87}");
  // Forgets the owner: later invocations do nothing.
  virtual void Detacher() = 0;
};

// The worker: watches the file's folder until Arreter.
class TThreadNotificationsFichier : public TKBThread {
public:
  // Not started. Raises the internal-error text ("eventfd") when the end signal cannot be made.
  TThreadNotificationsFichier(const String& ANomFichier, uint32_t AFlagNotifications);
  // Stops the thread when it still runs.
  ~TThreadNotificationsFichier() override;

  // Asks the thread to end and waits for it (any thread but its own).
  void Arreter();

  // Set by the thread when the file's last write time changed; cleared by the watcher.
  std::atomic<bool>& FichierModifie() { return FFichierModifie; }
  // How many batches of folder changes the thread has seen (traces and tests).
  uint64_t NombreNotifications() const { return FNombreNotifications.load(std::memory_order_relaxed); }

protected:
  void Execute() override;

private:
  const String FNomFichier;
  TSignalFin FEventFinThreadPrincipal;
  std::atomic<bool> FFichierModifie{false};
  // 0 until a time was seen: the first notification with the file present counts as a change.
  std::atomic<TDateTime> FLastWriteTime{0};
  const uint32_t FFlagNotifications;
  std::atomic<uint64_t> FNombreNotifications{0};
};

class TSurveillantModificationFichier : public TServiceKerbelNonReentrant,
                                        public IServiceKerbelSurveillantModificationFichier {
  ORV_CLASSE(TSurveillantModificationFichier, TServiceKerbelNonReentrant,
             IServiceKerbelSurveillantModificationFichier)
public:
  // The delay before a failed worker is replaced.
  static constexpr uint64_t kDelaiRedemarrageMs = 60000;

  // Creates and starts the worker. AFlagNotifications: FILE_NOTIFY_CHANGE_* bits. AHorloge: the
  // time base of the restart (nullptr: the console's clock).
  TSurveillantModificationFichier(bool AAutoLiberation, const String& ANomFichier,
                                  const Ref<ITraitementSurModificationFichier>& ATraitement,
                                  uint32_t AFlagNotifications, SourceTickCount AHorloge = nullptr);
  // Stops the worker at once.
  ~TSurveillantModificationFichier() override;

  // On the main thread: reports a failed worker, hands on a change, restarts the worker once
  // its delay has passed. Always done.
  bool Executer() override;
  void Detacher() override { FTraitement = nullptr; }

  bool GetActif() override { return TServiceKerbelNonReentrant::GetActif(); }
  void SetActif(bool AActif) override { TServiceKerbelNonReentrant::SetActif(AActif); }
  bool Entrer() override { return TServiceKerbelNonReentrant::Entrer(); }
  void Sortir() override { TServiceKerbelNonReentrant::Sortir(); }

private:
  void DemarrerThread();

  std::unique_ptr<TThreadNotificationsFichier> FThread;
  Ref<ITraitementSurModificationFichier> FTraitement;
  const String FNomFichier;
  SourceTickCount FHorloge;
  uint64_t FTickRedemarrage = 0;  // 0: no restart planned
  const uint32_t FFlagNotifications;
};

}  // namespace orv
