/*
 * Answers questions about the machine, the user and the process from the C library, the
 * environment and text files, mostly those under /proc. Nothing is cached between calls. Text is
 * handled as UTF-8 and becomes a String only on the way out. Failures take three forms, namely a
 * returned errno, an exception or an empty text, so a caller must know which one its function
 * uses.
 */
#include "platform/win/Systeme.h"

#include <grp.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace orv {

namespace {

// Unset and empty variables both give an empty text, so callers fall back in the same way for
// either.
std::string Env(const char* ANom) {
  const char* v = std::getenv(ANom);
  return v ? std::string(v) : std::string();
}

std::string DossierPersonnel() {
  std::string home = Env("HOME");
  if (home.empty())
    if (const passwd* pw = getpwuid(geteuid())) home = pw->pw_dir;
  return home;
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs: "$HOME/Documents" or "/absolute".
std::string DossierDocumentsXdg() {
  std::string config = Env("XDG_CONFIG_HOME");
  // A relative value is ignored, as if the variable were not set.
  if (config.empty() || config.front() != '/') config = DossierPersonnel() + "/.config";
  std::ifstream f(config + "/user-dirs.dirs");
  std::string ligne;
  // The opening quote is part of the key, so the value starts right after it.
  const std::string_view cle = "XDG_DOCUMENTS_DIR=\"";
  while (std::getline(f, ligne)) {
    if (ligne.compare(0, cle.size(), cle) != 0) continue;
    size_t fin = ligne.rfind('"');
    // Without a closing quote, rfind finds the opening one at position 18, below the key's length
    // of 19, and the default folder is used.
    if (fin < cle.size()) break;
    std::string valeur = ligne.substr(cle.size(), fin - cle.size());
    // Only a leading $HOME is expanded: "$HOME/Docs" keeps "/Docs" and gets the home folder in
    // front.
    if (valeur.compare(0, 5, "$HOME") == 0) return DossierPersonnel() + valeur.substr(5);
    if (!valeur.empty() && valeur.front() == '/') return valeur;
    break;
  }
  return DossierPersonnel() + "/Documents";
}

}  // namespace

String MessageErreurSysteme(int ACode) {
  char tampon[256];
  // GNU strerror_r returns the text, which may not be in the buffer.
  return UTF8ToString(strerror_r(ACode, tampon, sizeof tampon));
}

// Root is accepted before any lookup, so it passes even when the group does not exist.
int EstRootOuMembreDuGroupe(const std::string& AGroupe, bool& AMembre) {
  AMembre = geteuid() == 0;
  if (AMembre) return 0;
  std::vector<char> tampon(16384);
  group gr{};
  group* trouve = nullptr;
  int code = getgrnam_r(AGroupe.c_str(), &gr, tampon.data(), tampon.size(), &trouve);
  if (code != 0) return code;
  if (!trouve) return 0;
  // Tested on its own because getgroups need not list the effective group.
  if (getegid() == gr.gr_gid) {
    AMembre = true;
    return 0;
  }
  // A size of 0 asks for the count only. The extra entry below keeps the second call's size above
  // 0, so that it really fills the table.
  int n = getgroups(0, nullptr);
  if (n < 0) return errno;
  std::vector<gid_t> groupes(static_cast<size_t>(n) + 1);
  n = getgroups(static_cast<int>(groupes.size()), groupes.data());
  if (n < 0) return errno;
  for (int i = 0; i < n; ++i)
    if (groupes[static_cast<size_t>(i)] == gr.gr_gid) AMembre = true;
  return 0;
}

String NomUtilisateurSysteme(bool APrenomNom) {
  std::vector<char> tampon(16384);
  passwd pw{};
  passwd* trouve = nullptr;
  if (getpwuid_r(geteuid(), &pw, tampon.data(), tampon.size(), &trouve) != 0 || !trouve) return {};
  if (APrenomNom && pw.pw_gecos) {
    std::string_view gecos = pw.pw_gecos;
    // The full name is the part before the first comma: "Full Name,Room 12" gives "Full Name".
    // Without a comma, find returns npos and the whole field is kept. An empty name falls through
    // to the login.
    gecos = gecos.substr(0, gecos.find(','));
    if (!gecos.empty()) return UTF8ToString(gecos);
  }
  return UTF8ToString(pw.pw_name);
}

TInfosNoyau InfosNoyau() {
  TInfosNoyau infos;
  utsname u{};
  if (uname(&u) != 0) RaiseLastOSError(u"uname");
  infos.Systeme = UTF8ToString(u.sysname);
  infos.Version = UTF8ToString(u.release);
  infos.Compilation = UTF8ToString(u.version);
  infos.Architecture = UTF8ToString(u.machine);
  infos.Distribution.clear();
  std::ifstream f("/etc/os-release");
  std::string ligne;
  while (std::getline(f, ligne)) {
    // The loop does not stop at a match, so the last such line wins, as in a shell assignment.
    if (ligne.compare(0, 12, "PRETTY_NAME=") != 0) continue;
    std::string valeur = ligne.substr(12);
    // Quotes go only as a matching pair; the size test keeps a lone quote from being taken for
    // both ends.
    if (valeur.size() >= 2 && (valeur.front() == '"' || valeur.front() == '\'') &&
        valeur.back() == valeur.front())
      valeur = valeur.substr(1, valeur.size() - 2);
    infos.Distribution = UTF8ToString(valeur);
  }
  return infos;
}

uint64_t MemoirePriveeProcessus() {
  constexpr StringView kFichier = u"/proc/self/status";
  std::ifstream f("/proc/self/status");
  // A stream need not set errno when it fails to open, hence the substitute code.
  if (!f) RaiseOSError(errno ? errno : EIO, kFichier);
  uint64_t octets = 0;
  bool trouve = false;
  std::string ligne;
  while (std::getline(f, ligne)) {
    for (std::string_view cle : {"RssAnon:", "VmSwap:"}) {
      if (ligne.compare(0, cle.size(), cle) != 0) continue;
      // strtoull skips the blanks and stops at the unit: "RssAnon:  1200 kB" adds 1,228,800 bytes.
      octets += std::strtoull(ligne.c_str() + cle.size(), nullptr, 10) * 1024;  // in kB
      trouve = true;
    }
  }
  // Finding neither line is a failure, not a size of 0.
  if (!trouve) RaiseOSError(EIO, kFichier);
  return octets;
}

int LireSessionProcessus(uint32_t& ASession) {
  std::ifstream f("/proc/self/sessionid");
  if (!f) return errno ? errno : ENOENT;
  uint64_t valeur = 0;
  // ASession is left untouched when the file cannot be opened or holds no number.
  if (!(f >> valeur)) return EIO;
  // All bits set: the process belongs to no login session.
  ASession = valeur >= 0xFFFFFFFFull ? 0 : static_cast<uint32_t>(valeur);
  return 0;
}

uint32_t IdentifiantProcessusCourant() { return static_cast<uint32_t>(::getpid()); }

String DossierTemporaireSysteme() {
  std::string d = Env("TMPDIR");
  // A relative folder is refused because its meaning would change with the current directory. The
  // loop below turns "/var/tmp//" into "/var/tmp" but leaves a lone "/" intact.
  if (d.empty() || d.front() != '/') d = "/tmp";
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  return UTF8ToString(d);
}

String DossierStandard(int ACsidl) {
  switch (ACsidl) {
    case CSIDL_COMMON_APPDATA: return u"/var/lib";
    // CSIDL_MYDOCUMENTS has the same value 5 and arrives here too; a label of its own would be a
    // duplicate case.
    case CSIDL_PERSONAL: return UTF8ToString(DossierDocumentsXdg());
    default: return {};
  }
}

String CheminExecutable() {
  std::vector<char> tampon(4096);
  // readlink writes no final NUL, so the text is built from the length returned.
  ssize_t n = readlink("/proc/self/exe", tampon.data(), tampon.size() - 1);
  if (n <= 0) return {};
  return UTF8ToString(std::string_view(tampon.data(), static_cast<size_t>(n)));
}

String DossierDonneesUtilisateur() {
  std::string donnees = Env("XDG_DATA_HOME");
  if (donnees.empty() || donnees.front() != '/') donnees = DossierPersonnel() + "/.local/share";
  return UTF8ToString(donnees);
}

String DossierConfigurationUtilisateur() {
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty() || config.front() != '/') config = DossierPersonnel() + "/.config";
  return UTF8ToString(config);
}

String VariableEnvironnement(const char* ANom) { return UTF8ToString(Env(ANom)); }

}  // namespace orv
