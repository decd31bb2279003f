/*
 * Starts programs, or hands files and addresses to the desktop opener, and can wait for the
 * started process to end. Lancer chooses the route and returns an errno, which
 * LancerProcessusExterne turns into false or an exception. The process handle travels back through
 * the caller's IHandle when there is one. LancerProcessusExterneEtAttendre adds the wait, either
 * directly or by having an IAttente poll TConditionAttenteFinProcessus, and both ways end a
 * process that exceeds its delay.
 */
#include "system/windows/ProcessusExternes.h"

#include <cerrno>
#include <limits>
#include <vector>

#include "platform/rtl/Casse.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/rtl/Processus.h"
#include "platform/win/GestionnaireFichiers.h"
#include "platform/win/Ressources.h"
#include "platform/win/Systeme.h"
#include "system/windows/LigneDeCommandeWindows.h"

namespace orv {

namespace {

constexpr StringView OuvreurBureau = u"xdg-open";

// "http://...", "mailto:...": a scheme of two characters or more, then ":".
bool EstAdresse(StringView ACible) {
  const size_t deuxPoints = ACible.find(u':');
  // A colon at index 1, as in "C:\dossier", is a drive letter and not a scheme.
  if (deuxPoints == StringView::npos || deuxPoints < 2) return false;
  for (size_t i = 0; i < deuxPoints; ++i) {
    const char16_t c = ACible[i];
    const bool lettre = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    const bool autre = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
    // Digits and signs are accepted after the first character only, so "h2:x" passes and "2h:x"
    // does not.
    if (!lettre && !(i > 0 && autre)) return false;
  }
  return true;
}

// The path as the started process sees it from its folder, for the checks made here.
String CheminDepuisDossier(StringView AFichier, StringView ADossier) {
  // An absolute path ignores the folder. Reading front() needs a name that is not empty, which
  // Lancer has checked.
  if (ADossier.empty() || AFichier.front() == u'/') return String(AFichier);
  String chemin(ADossier);
  if (chemin.back() != u'/') chemin += u'/';
  chemin += AFichier;
  return chemin;
}

// Hands the target to the desktop opener. Without a receiver the opener is waited for: it
// reports a missing file (2) or no application for the target (other codes).
int OuvrirAvecBureau(StringView ACible, StringView ADossier, int* AProcessus) {
  String cible(ACible);
  // A relative name that starts like an option stays a file name.
  if (cible.front() == u'-') cible.insert(0, u"./");
  const std::vector<String> arguments{String(OuvreurBureau), std::move(cible)};
  int processus = -1;
  // Whatever kept the opener from starting, the caller sees ENOEXEC, as when no application suits
  // the target.
  if (DemarrerProcessus(arguments, ADossier, processus) != 0) return ENOEXEC;
  // With a receiver, 0 means only that the opener started; its own verdict is left to whoever
  // waits on the handle.
  if (AProcessus) {
    *AProcessus = processus;
    return 0;
  }
  int32_t code = 0;
  AttendreFinProcessus(processus, 0, code);
  // No receiver took the handle, so it is closed here.
  CloseHandle(processus);
  if (code == 0) return 0;
  return code == 2 ? ENOENT : ENOEXEC;
}

int LancerProgrammeExterne(StringView AProgramme, StringView AParametres, StringView ADossier, bool AAvecParametres,
                           int* AProcessus) {
  std::vector<String> arguments{String(AProgramme)};
  // Without AAvecParametres the parameters are dropped, even when the text is not empty.
  if (AAvecParametres)
    for (String& a : DecouperLigneDeCommandeWindows(AParametres)) arguments.push_back(std::move(a));
  int processus = -1;
  if (const int code = DemarrerProcessus(arguments, ADossier, processus); code != 0) return code;
  // The handle passes to the caller, or is given up at once when nobody asked for it, so it must
  // not be used after this point.
  if (AProcessus) *AProcessus = processus;
  else AbandonnerProcessus(processus);
  return 0;
}

// 0, or the errno of the failure.
int Lancer(StringView AFichier, StringView AParametres, StringView ADossier, StringView AVerbe, bool AAvecParametres,
           int* AProcessus) {
  // The helpers below read the first character of the name, so an empty one has to stop here.
  if (AFichier.empty()) return EINVAL;
  const String verbe = MinusculesInvariant(AVerbe);
  // "explore" goes to the desktop before any check, so even an executable file is shown and not
  // run.
  if (verbe == u"explore") return OuvrirAvecBureau(AFichier, ADossier, AProcessus);
  if (!verbe.empty() && verbe != u"open") return ENOEXEC;

  const String chemin = CheminDepuisDossier(AFichier, ADossier);
  const bool sansDossier = AFichier.find(u'/') == StringView::npos;
  // A name with a slash, or one found in the folder, is treated as a file. With "outil" and the
  // folder "/opt", "/opt/outil" is tested and "./outil" is started from "/opt". A path that does
  // not exist also goes to the opener, whose code then tells that it is missing.
  if (!sansDossier || CheminExiste(chemin)) {
    if (!EstFichierExecutable(chemin)) return OuvrirAvecBureau(AFichier, ADossier, AProcessus);
    // A program of the folder, not one of the same name found in PATH.
    const String programme = sansDossier ? u"./" + String(AFichier) : String(AFichier);
    return LancerProgrammeExterne(programme, AParametres, ADossier, AAvecParametres, AProcessus);
  }
  if (EstAdresse(AFichier)) return OuvrirAvecBureau(AFichier, ADossier, AProcessus);
  return LancerProgrammeExterne(AFichier, AParametres, ADossier, AAvecParametres, AProcessus);
}

}  // namespace

bool LancerProcessusExterne(StringView AFichier, StringView AParametres, StringView ADossier, StringView AVerbe,
                            bool AAvecParametres, int32_t /*AAffichage*/, bool ALeverErreur,
                            void* /*AFenetreParent*/, const Ref<IHandle>& ARecepteurProcessus) {
  int processus = -1;
  // Passing null when there is no receiver is what makes the opener be waited for and the handle
  // be given up.
  const int code = Lancer(AFichier, AParametres, ADossier, AVerbe, AAvecParametres,
                          ARecepteurProcessus ? &processus : nullptr);
  if (code == 0) {
    if (ARecepteurProcessus) ARecepteurProcessus->SetHandle(processus);
    return true;
  }
  if (ALeverErreur)
    throw Exception(Format(LoadResString(RS_ImpossibleDeLancer_SDS), {AFichier, code, MessageErreurSysteme(code)}));
  return false;
}

// When the start fails without raising, false is returned and ACodeSortie is left untouched, so
// the caller cannot tell this from a delay by the result alone.
bool LancerProcessusExterneEtAttendre(StringView AFichier, StringView AParametres, StringView ADossier,
                                      StringView AVerbe, bool AAvecParametres, int32_t AAffichage,
                                      bool ALeverErreur, void* AFenetreParent, uint32_t& ACodeSortie,
                                      const Ref<IAttente>& AAttente, int64_t ADelaiMaxMs) {
  // Pairs DebutAttente with FinAttente through the destructor, so the wait is closed on each
  // return below and also when an exception leaves the function.
  struct FinDAttente {
    const Ref<IAttente>& Attente;
    Ref<IInterface> Jeton;
    ~FinDAttente() {
      if (Attente) Attente->FinAttente(Jeton);
    }
  } fin{AAttente, AAttente ? AAttente->DebutAttente() : nullptr};

  // Starts with no valid handle; LancerProcessusExterne sets it on success. As a receiver is
  // given, a target passed to the opener is waited for here, through the opener's process.
  const Ref<IHandle> processus = CreerHandle(INVALID_HANDLE_VALUE);
  if (!LancerProcessusExterne(AFichier, AParametres, ADossier, AVerbe, AAvecParametres, AAffichage, ALeverErreur,
                              AFenetreParent, processus))
    return false;

  if (AAttente) {
    const Ref<TConditionAttenteFinProcessus> condition =
        Creer<TConditionAttenteFinProcessus>(true, processus, ADelaiMaxMs);
    AAttente->Attendre(condition, 1000);
    const uint64_t resultat = condition->Resultat();
    // Unpacks what Resultat packed. The stop of the application is tested first and raised, so
    // ACodeSortie is not written in that case; a passed delay gives false with the code already
    // stored.
    if ((resultat >> 40) & 0xFF) throw CreerExceptionArretApplication();
    ACodeSortie = static_cast<uint32_t>(resultat);
    return ((resultat >> 32) & 0xFF) == 0;
  }

  int32_t code = 0;
  if (AttendreFinProcessus(processus->GetHandle(), ADelaiMaxMs, code)) {
    ACodeSortie = static_cast<uint32_t>(code);
    return true;
  }
  // The delay has passed: the process is ended and the result matches that of the branch with an
  // IAttente.
  TerminerProcessus(processus->GetHandle());
  ACodeSortie = CodeSortieDelaiDepasse;
  return false;
}

// The largest tick value stands for no limit, which a delay of 0 or less selects. A delay of 2000
// taken at tick 5000 gives 7000, and the wait expires from tick 7001.
TConditionAttenteFinProcessus::TConditionAttenteFinProcessus(bool AAutoLiberation, const Ref<IHandle>& AProcessus,
                                                             int64_t ADelaiMaxMs)
    : TObjetInterfacable(AAutoLiberation),
      FProcessus(AProcessus),
      FFin(ADelaiMaxMs > 0 ? LireTickCount() + static_cast<uint64_t>(ADelaiMaxMs)
                           : std::numeric_limits<uint64_t>::max()) {}

bool TConditionAttenteFinProcessus::EstAtteinte(bool AArretApplication, bool /*ATraitementAutorise*/) {
  // The first outcome is final: later polls neither change the code nor end the process again.
  if (FAtteinte) return true;
  int32_t code = 0;
  // Tested before the stop and the delay, so a process that has already ended reports its own exit
  // code even if one of them applies at the same poll.
  if (ProcessusTermine(FProcessus->GetHandle(), code)) {
    // The cast keeps a negative exit code within 32 bits, clear of the flags that Resultat places
    // above.
    FCodeSortie = static_cast<uint32_t>(code);
    FAtteinte = true;
  } else if (AArretApplication) {
    FAbandon = true;
    FAtteinte = true;
    FCodeSortie = 0;
    TerminerProcessus(FProcessus->GetHandle());
  } else if (FFin != std::numeric_limits<uint64_t>::max() && LireTickCount() > FFin) {
    FDelaiDepasse = true;
    FCodeSortie = CodeSortieDelaiDepasse;
    FAtteinte = true;
    TerminerProcessus(FProcessus->GetHandle());
  }
  return FAtteinte;
}

// The exit code fills bits 0 to 31, bit 32 tells a passed delay and bit 40 a stop. A normal exit
// with 3 gives 3; a stop gives 0x10000000000, its code being 0.
uint64_t TConditionAttenteFinProcessus::Resultat() const {
  return static_cast<uint64_t>(FCodeSortie) | (static_cast<uint64_t>(FDelaiDepasse ? 1 : 0) << 32) |
         (static_cast<uint64_t>(FAbandon ? 1 : 0) << 40);
}

void OuvrirDansExplorateur(StringView AChemin) {
  const String dossier = DossierDuChemin(AChemin);
  // A path without a final slash is first shown as an item by the file manager. If that fails its
  // folder is opened instead: "/a/b.txt" opens "/a", and a bare "b.txt" opens "./".
  if (!AChemin.empty() && AChemin.back() != u'/') {
    if (MontrerDansGestionnaireFichiers(AChemin)) return;
    LancerProcessusExterne(dossier.empty() ? StringView(u"./") : StringView(dossier), {}, {}, u"explore", false,
                           AffichageFenetre, true);
    return;
  }
  // Takes folders written with a final slash, and also the empty path, which Lancer refuses with
  // EINVAL and which therefore raises.
  LancerProcessusExterne(AChemin, {}, {}, u"explore", false, AffichageFenetre, true);
}

}  // namespace orv
