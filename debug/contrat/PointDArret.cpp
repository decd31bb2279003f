/*
 * Shows the developer tools' message boxes with the program's other registered threads suspended,
 * and turns the break-point dialog's buttons into an answer. Each box holds a freeze for as long
 * as it is open, and gImbrication tells the boxes nested in a break-point dialog that the threads
 * are already stopped. The dialog keeps asking until it has an answer that can be carried out or
 * has been confirmed.
 */
#include "debug/contrat/PointDArret.h"

#include <algorithm>
#include <atomic>

#include "debug/contrat/Chaines_Debug.h"
#include "platform/rtl/Debogueur.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ProcessusSysteme.h"
#include "platform/rtl/SuspensionThreads.h"
#include "platform/rtl/Thread.h"
#include "platform/vcl/BoiteMessageSysteme.h"
#include "platform/win/Ressources.h"
#include "platform/win/Systeme.h"

namespace orv {

namespace {

// Break-point dialogs now open; from 1 upwards, new boxes suspend nothing.
std::atomic<int32_t> gImbrication{0};

// Lets the frozen threads go whatever happens.
class TGelThreads {
public:
  // Remembers just the threads this object suspended, so a nested one with an empty list wakes
  // none of those held by the outer dialog.
  TGelThreads() : FThreads(SuspendreAutresThreads()) {}
  ~TGelThreads() { ReprendreThreads(FThreads); }
  TGelThreads(const TGelThreads&) = delete;
  TGelThreads& operator=(const TGelThreads&) = delete;

private:
  std::vector<uint32_t> FThreads;
};

class TImbrication {
public:
  TImbrication() { gImbrication.fetch_add(1); }
  ~TImbrication() { gImbrication.fetch_sub(1); }
  TImbrication(const TImbrication&) = delete;
  TImbrication& operator=(const TImbrication&) = delete;
};

}  // namespace

void TypeNomsBoutons::Clear() {
  for (String& n : Nom) n.clear();
}

std::vector<uint32_t> ListerThreadsProcessus(bool AAvecAppelant) {
  std::vector<uint32_t> threads = ThreadsDuProcessus();
  if (!AAvecAppelant) std::erase(threads, GetCurrentThreadId());
  return threads;
}

std::vector<uint32_t> SuspendreAutresThreads() {
  // The outer dialog's freeze is still in force and ends with that dialog, not with a box opened
  // over it.
  if (gImbrication.load() >= 1) return {};
  return SuspendreThreadsInscrits(DelaiSuspensionThreadMs);
}

int32_t MessageBoxAvecBoutons(StringView ACaption, StringView AText, uint32_t AFlags, const TypeNomsBoutons& ANoms) {
  TGelThreads gel;
  return MessageBoxSysteme(ACaption, AText, AFlags | MB_TASKMODAL, ANoms.Nom);
}

int32_t MessageBoxStd(StringView ACaption, StringView AText, uint32_t AFlags) {
  return MessageBoxAvecBoutons(ACaption, AText, AFlags, TypeNomsBoutons{});
}

int32_t DialoguePointDArret(StringView ACaption, StringView AText, StringView AConfirmation) {
  // Must come before the count is raised: at 1, SuspendreAutresThreads would return an empty list
  // and the threads would keep running. Destruction goes the other way, lowering the count before
  // the threads resume.
  TGelThreads gel;
  TImbrication imbrication;
  TypeNomsBoutons noms;
  // Button identifiers start at 1 and the array at 0: IDYES is 6, so its caption goes to Nom[5].
  noms.Nom[IDYES - 1] = LoadResString(RS_ArreterInt3);
  noms.Nom[IDNO - 1] = LoadResString(RS_Continuer);
  noms.Nom[IDCANCEL - 1] = LoadResString(RS_ToujoursIgnorer);
  for (;;) {
    switch (MessageBoxAvecBoutons(ACaption, AText, MB_YESNOCANCEL | MB_ICONERROR, noms)) {
      case IDYES:
        // The stop answer is given only with a debugger attached, because the caller breaks on it.
        if (IsDebuggerPresent()) return PointDArretArreter;
        // The developer may attach a debugger before answering again.
        MessageBoxStd(LoadResString(RS_OperationImpossible),
                      LoadResString(RS_AucunDebogueur) + CheminExecutable() + u" (" +
                          Format(u"%d", {NumeroProcessusCourant()}) + u")",
                      MB_ICONERROR);
        // Leaves only the switch; the loop shows the dialog again.
        break;
      case IDNO: return PointDArretContinuer;
      // Cancel, like any result other than Yes or No, has to be confirmed; a refusal returns to
      // the dialog.
      default:
        if (MessageBoxStd(LoadResString(RS_Confirmation),
                          String(AConfirmation) + u"\r\n\r\n" + LoadResString(RS_RevenirEcranPrecedent),
                          MB_YESNO | MB_ICONQUESTION) == IDYES)
          return PointDArretIgnorerToujours;
    }
  }
}

// Counts break-point dialogs alone; plain message boxes do not raise it.
int32_t NombreDialoguesPointDArret() { return gImbrication.load(); }

}  // namespace orv
