/*
 * Stands in for the run time's assertion handler and decides, failure by failure, whether to pass
 * it on, ask the developer or break. The choice depends on the failing thread; in dialog mode the
 * silenced places are checked first, then Dialogue carries the question to the GUI thread if
 * needed. When no answer can be had, the failure falls back to the replaced handler. The silenced
 * set and the replaced handler are shared between threads under gVerrou, which is not held while a
 * dialog or a handler runs.
 */
#include "debug/contrat/IntercepteurAssertions.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "debug/contrat/Chaines_Debug.h"
#include "debug/contrat/PointDArret.h"
#include "foundation/containers/TypeEnsemble.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "platform/loop/BouclePrincipale.h"
#include "platform/rtl/Assertion.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/Debogueur.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Thread.h"
#include "platform/win/Ressources.h"

namespace orv {

namespace {

std::mutex gVerrou;
// The low 32 bits of the place of each silenced assertion.
TypeEnsemble<uint32_t> gIgnorees;
// The handler the interceptor replaced; nil while it is not installed.
TAssertErrorProc gPrecedent = nullptr;

// No answer: the dialog could not be shown.
constexpr int32_t kSansDialogue = -1;

// The dialog on the GUI thread, whichever thread asks.
int32_t Dialogue(const String& ACaption, const String& ATexte, const String& AConfirmation) {
  // Asked directly here: posting to its own loop and then waiting would block the GUI thread.
  if (GetCurrentThreadId() == MainThreadID()) return DialoguePointDArret(ACaption, ATexte, AConfirmation);
  TBoucleMessages* boucle = BouclePrincipale();
  if (!boucle) return kSansDialogue;
  struct Echange {
    std::mutex Verrou;
    std::condition_variable Signal;
    bool Pris = false;
    bool Abandon = false;
    bool Fini = false;
    int32_t Resultat = kSansDialogue;
  };
  // Shared with the posted closure, which may run after this function has given up and returned.
  auto echange = std::make_shared<Echange>();
  boucle->Poster([echange, ACaption, ATexte, AConfirmation] {
    {
      std::lock_guard verrou(echange->Verrou);
      // The asker has already handed the failure to the replaced handler, so a dialog now would
      // come too late.
      if (echange->Abandon) return;
      // Needs no notification: the waiter tests Pris again when its delay runs out, or sooner if
      // the end is signalled.
      echange->Pris = true;
    }
    int32_t resultat = kSansDialogue;
    // An exception counts as no dialog; if it escaped, Fini would stay false and the asker would
    // wait forever.
    try {
      resultat = DialoguePointDArret(ACaption, ATexte, AConfirmation);
    } catch (...) {
    }
    std::lock_guard verrou(echange->Verrou);
    echange->Resultat = resultat;
    echange->Fini = true;
    echange->Signal.notify_all();
  });
  std::unique_lock verrou(echange->Verrou);
  if (!echange->Signal.wait_for(verrou, std::chrono::milliseconds(DelaiPriseDialogueMs),
                                [&] { return echange->Pris; })) {
    echange->Abandon = true;
    return kSansDialogue;
  }
  // No time limit once the dialog is taken, since the developer may think as long as needed.
  echange->Signal.wait(verrou, [&] { return echange->Fini; });
  return echange->Resultat;
}

void Precedent(StringView AMessage, StringView AFileName, int32_t ALineNumber, uintptr_t AErrorAddr) {
  TAssertErrorProc precedent;
  {
    // The lock covers only the copy; the handler is called outside it, so it may block or throw
    // without holding gVerrou.
    std::lock_guard verrou(gVerrou);
    precedent = gPrecedent;
  }
  (precedent ? precedent : &AssertErrorHandlerStandard)(AMessage, AFileName, ALineNumber, AErrorAddr);
}

bool EstIgnoree(uint32_t ACode) {
  std::lock_guard verrou(gVerrou);
  return gIgnorees.Count() > 0 && gIgnorees.Contient(ACode);
}

void Intercepteur(StringView AMessage, StringView AFileName, int32_t ALineNumber, uintptr_t AErrorAddr) {
  const auto& options = OptionsLibrairies().assertions;
  const TypeOptionAssert option =
      GetCurrentThreadId() == MainThreadID() ? options.OptionAssertThreadPrincipal : options.OptionAssertAutreThread;
  if (option == cAssertStd) {
    Precedent(AMessage, AFileName, ALineNumber, AErrorAddr);
    return;
  }
  if (option == cAssertDialogue) {
    // The place is known by the low 32 bits of its address: 0x7FF612345678 gives 0x12345678.
    const auto code = static_cast<uint32_t>(AErrorAddr);
    if (EstIgnoree(code)) return;
    const String ligne = Format(u"%d", {ALineNumber});
    if (IsDebuggerPresent())
      OutputDebugString(u"Assertion non valide " + String(AFileName) + u"(" + ligne + u") :" + String(AMessage));
    const String place = NomDuChemin(AFileName) + LoadResString(RS_Ligne) + ligne + u")";
    String message;
    String titre;
    if (!Trim(AMessage).empty()) {
      message = String(AMessage);
      titre = AMessage == LoadResString(RS_EchecAssertion) ? message : LoadResString(RS_AssertionNonValide) + message;
    } else {
      message = LoadResString(RS_AucunMessage);
      titre = LoadResString(RS_AssertionNonValide) + place;
    }
    const int32_t resultat = Dialogue(titre, place + u"\r\n\r\n" + message,
                                      LoadResString(RS_ConfirmerDesactivationAssertion) + String(AFileName) + u"\r\n" +
                                          LoadResString(RS_LigneDeux) + ligne);
    if (resultat == kSansDialogue) {
      Precedent(AMessage, AFileName, ALineNumber, AErrorAddr);
      return;
    }
    if (resultat == PointDArretIgnorerToujours) {
      std::lock_guard verrou(gVerrou);
      gIgnorees.Ajouter(code);
    }
    // Continuing and silencing both end here; the stop answer goes on to the break, as does an
    // option that is neither of the two tested above.
    if (resultat != PointDArretArreter) return;
  }
  // A break without a debugger would end the process: nothing happens then.
  DebugBreak();
}

}  // namespace

void InstallerIntercepteurAssertions() {
  std::lock_guard verrou(gVerrou);
  gIgnorees.Vider();
  // Installing twice would store the interceptor as its own predecessor, and passing a failure on
  // would then recurse without end.
  if (gPrecedent) return;
  gPrecedent = DefinirAssertErrorProc(&Intercepteur);
}

void RetirerIntercepteurAssertions() {
  std::lock_guard verrou(gVerrou);
  gIgnorees.Vider();
  // If another handler has been put on top since, it stays, and gPrecedent is kept so that the
  // interceptor can still pass failures on when that handler calls it.
  if (AssertErrorProc() != &Intercepteur) return;
  DefinirAssertErrorProc(gPrecedent);
  gPrecedent = nullptr;
}

}  // namespace orv
