// The helper program that evaluates one automatic proxy configuration script for the console:
//   orv_evaluateur_pac <script file> <address> <host> <answer file>
// It limits its own CPU time and memory before it reads the script, writes the script's answer
// (or the engine's complaint) to the answer file and ends with 0 on success, 1 otherwise.
#include <pacparser.h>
#include <sys/resource.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

// libpacparser does not free every string it makes while it answers; the program lives for one
// evaluation, so the leak checker of the sanitizer builds is told to leave the library's leaks out
// (the hook is never called in other builds).
extern "C" const char* __lsan_default_suppressions() { return "leak:libpacparser.so\n"; }

namespace {

constexpr size_t kTailleMaxScriptEvaluateurPac = 1024 * 1024;
std::string GErreursEvaluateurPac;

int NoterErreurEvaluateurPac(const char* AFormat, va_list AArguments) {
  char tampon[512];
  const int n = std::vsnprintf(tampon, sizeof tampon, AFormat, AArguments);
  if (GErreursEvaluateurPac.size() < 4096) GErreursEvaluateurPac += tampon;
  return n;
}

void LimiterEvaluateurPac(int ARessource, rlim_t AValeur) {
  rlimit limite{AValeur, AValeur};
  setrlimit(ARessource, &limite);
}

int RepondreEvaluateurPac(const char* AFichier, const std::string& ATexte, int ACode) {
  std::ofstream(AFichier, std::ios::binary) << ATexte;
  return ACode;
}

}  // namespace

int main(int AArgc, char** AArgv) {
  if (AArgc != 5) return 2;
  LimiterEvaluateurPac(RLIMIT_CPU, 8);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && !defined(ORV_EVALUATEUR_PAC_SANITAIRE)
  // The sanitizers reserve far more address space than they use.
  LimiterEvaluateurPac(RLIMIT_AS, rlim_t(1024) * 1024 * 1024);
#endif
  LimiterEvaluateurPac(RLIMIT_FSIZE, rlim_t(1024) * 1024);
  LimiterEvaluateurPac(RLIMIT_CORE, 0);
  std::ifstream flux(AArgv[1], std::ios::binary);
  std::string script(kTailleMaxScriptEvaluateurPac + 1, '\0');
  flux.read(script.data(), std::streamsize(script.size()));
  script.resize(size_t(flux.gcount()));
  if (script.size() > kTailleMaxScriptEvaluateurPac) return RepondreEvaluateurPac(AArgv[4], "script too large", 1);
  pacparser_set_error_printer(NoterErreurEvaluateurPac);
  if (!pacparser_init()) return RepondreEvaluateurPac(AArgv[4], GErreursEvaluateurPac, 1);
  if (!pacparser_parse_pac_string(script.c_str())) return RepondreEvaluateurPac(AArgv[4], GErreursEvaluateurPac, 1);
  char* reponse = pacparser_find_proxy(AArgv[2], AArgv[3]);
  if (!reponse) return RepondreEvaluateurPac(AArgv[4], GErreursEvaluateurPac, 1);
  const int code = RepondreEvaluateurPac(AArgv[4], reponse, 0);
  pacparser_cleanup();
  return code;
}
