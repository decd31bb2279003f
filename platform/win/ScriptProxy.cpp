/*
 * Evaluates a proxy script by handing it to a helper process and exchanging files with it.
 * EvaluerScriptProxy puts the script in a fresh temporary folder, starts the helper with the
 * script path, the address, the host name and the path for the answer, then waits within the
 * delay. The exit code decides whether the answer file is returned or becomes the text of an
 * EScriptProxy. The folder object removes the files on return and on exceptions alike.
 * DomaineRechercheResolveur stands apart and only queries the resolver configuration.
 */
#include "platform/win/ScriptProxy.h"

#include <resolv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/rtl/Format.h"
#include "platform/rtl/Processus.h"
#include "platform/win/Systeme.h"

namespace orv {

namespace {

constexpr size_t kTailleMaxReponseScriptProxy = 64 * 1024;

// The helper beside the running executable wins over the path compiled in. The result is empty
// when neither is executable.
String ProgrammeEvaluateurScriptProxy() {
  std::error_code erreur;
  const std::filesystem::path moi = std::filesystem::read_symlink("/proc/self/exe", erreur);
  if (!erreur) {
    const std::filesystem::path voisin = moi.parent_path() / "orv_evaluateur_pac";
    if (EstFichierExecutable(UTF8ToString(voisin.string()))) return UTF8ToString(voisin.string());
  }
#ifdef ORV_PROGRAMME_EVALUATEUR_PAC
  if (EstFichierExecutable(UTF8ToString(ORV_PROGRAMME_EVALUATEUR_PAC)))
    return UTF8ToString(ORV_PROGRAMME_EVALUATEUR_PAC);
#endif
  return {};
}

// A private folder removed with its content when the object goes.
class DossierPriveScriptProxy {
public:
  DossierPriveScriptProxy() {
    std::string modele = UTF8Encode(DossierTemporaireSysteme());
    if (!modele.empty() && modele.back() != '/') modele += '/';
    modele += "orv-pac-XXXXXX";
    // mkdtemp replaces the X's in place, so modele then holds the real name. On failure FChemin
    // stays empty, which the caller tests.
    if (::mkdtemp(modele.data())) FChemin = modele;
  }
  ~DossierPriveScriptProxy() {
    std::error_code erreur;
    // The error_code form reports a failed removal without throwing, as a destructor must.
    if (!FChemin.empty()) std::filesystem::remove_all(FChemin, erreur);
  }
  const std::string& Chemin() const { return FChemin; }

private:
  std::string FChemin;
};

// Reads at most the limit: a longer file is cut there, and one that cannot be opened gives an
// empty text.
std::string LireFichierBorneScriptProxy(const std::string& AChemin) {
  std::ifstream flux(AChemin, std::ios::binary);
  std::string texte(kTailleMaxReponseScriptProxy, '\0');
  flux.read(texte.data(), std::streamsize(texte.size()));
  texte.resize(size_t(flux.gcount()));
  return texte;
}

}  // namespace

String EvaluerScriptProxy(const TBytes& AScript, StringView AUrl, StringView ANomServeur, int64_t ADelaiMs) {
  if (AScript.size() > kTailleMaxScriptProxy) throw EScriptProxy(String(RS_ScriptProxyTropGrand), false);
  const String programme = ProgrammeEvaluateurScriptProxy();
  if (programme.empty()) throw EScriptProxy(String(RS_ScriptProxyEvaluateurAbsent), false);
  DossierPriveScriptProxy dossier;
  if (dossier.Chemin().empty()) RaiseLastOSError(u"mkdtemp");
  const std::string script = dossier.Chemin() + "/script.pac";
  const std::string sortie = dossier.Chemin() + "/reponse";
  {
    // The inner block closes the stream, so the script is flushed to disk before the helper opens
    // it.
    std::ofstream flux(script, std::ios::binary);
    flux.write(reinterpret_cast<const char*>(AScript.data()), std::streamsize(AScript.size()));
    if (!flux) RaiseOSError(EIO, u"write");
  }
  const std::array<String, 5> arguments = {programme, UTF8ToString(script), String(AUrl), String(ANomServeur),
                                           UTF8ToString(sortie)};
  int processus = -1;
  if (const int erreur = DemarrerProcessus(arguments, u"", processus); erreur != 0) RaiseOSError(erreur, u"exec");
  int32_t code = 0;
  if (!AttendreFinProcessus(processus, ADelaiMs, code)) {
    TerminerProcessus(processus);
    ::close(processus);
    throw EScriptProxy(String(RS_ScriptProxyDelaiDepasse), true);
  }
  ::close(processus);
  // Read before the exit code is examined, because on failure the same file supplies the error
  // text.
  const std::string reponse = LireFichierBorneScriptProxy(sortie);
  if (code != 0) {
    // Ended by a signal (the CPU or memory limit) or refused by the engine.
    if (code >= 128) throw EScriptProxy(String(RS_ScriptProxyDelaiDepasse), true);
    throw EScriptProxy(Format(RS_ScriptProxyEchec, {UTF8ToString(reponse)}), false);
  }
  return UTF8ToString(reponse);
}

String DomaineRechercheResolveur() {
  // A zeroed local state keeps this query apart from the resolver's global state.
  struct __res_state etat {};
  if (::res_ninit(&etat) != 0) return {};
  String domaine;
  if (etat.dnsrch[0] && etat.dnsrch[0][0]) domaine = UTF8ToString(etat.dnsrch[0]);
  ::res_nclose(&etat);
  return domaine;
}

}  // namespace orv
