// What the console asks of the operating system itself: the system's text of an error code,
// the current user and his groups, the kernel's description, the process's memory and session,
// the temporary folder and the standard user folders. The Windows wrappers of the system layer
// build their answers on these.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/String.h"

namespace orv {

// The system's text for an errno value (as strerror gives it).
String MessageErreurSysteme(int ACode);

// Whether the process runs as root, or with the named group among its groups (effective or
// supplementary). 0, or the errno of the failed call; an unknown group is no error (false).
int EstRootOuMembreDuGroupe(const std::string& AGroupe, bool& AMembre);

// The login of the effective user, or with APrenomNom his full name from the account's comment
// field when it has one; empty when the account cannot be read.
String NomUtilisateurSysteme(bool APrenomNom);

struct TInfosNoyau {
  String Systeme;       // "Linux"
  String Version;       // the release, "6.1.0-18-amd64"
  String Compilation;   // the build text of the kernel
  String Architecture;  // "x86_64", "aarch64", "i686"...
  String Distribution;  // PRETTY_NAME of /etc/os-release, empty when unknown
};
// Raises EOSError when the kernel cannot be asked.
TInfosNoyau InfosNoyau();

// The private memory of the process in bytes (anonymous resident memory plus what is swapped
// out). Raises EOSError ("/proc/self/status : <system text>") when it cannot be read.
uint64_t MemoirePriveeProcessus();

// The login session the process belongs to (the kernel's audit session), 0 when the process
// belongs to none (a service). 0 or errno.
int LireSessionProcessus(uint32_t& ASession);

// The id of the running process.
uint32_t IdentifiantProcessusCourant();

// The user's temporary folder ($TMPDIR, else /tmp), without a trailing "/".
String DossierTemporaireSysteme();

// Standard folders, by the Windows folder number that callers pass: 35 the common application
// data of the machine (/var/lib), 5 the user's documents (the XDG documents folder). Empty for
// any other number.
constexpr int CSIDL_PERSONAL = 5;
constexpr int CSIDL_MYDOCUMENTS = 5;
constexpr int CSIDL_COMMON_APPDATA = 35;
String DossierStandard(int ACsidl);

// The full name of the running program.
String CheminExecutable();

// The user's data folder: $XDG_DATA_HOME when it is an absolute path, else "~/.local/share".
String DossierDonneesUtilisateur();

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else "~/.config".
String DossierConfigurationUtilisateur();

// The value of an environment variable; empty when it is not set.
String VariableEnvironnement(const char* ANom);

}  // namespace orv
