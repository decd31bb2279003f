/*
 * Links TCP connections to programs through /proc. The kernel's table is parsed into rows that
 * carry a socket inode; that inode leads to a process holding the socket, and the process id to a
 * program name. Each step is a separate snapshot, so a connection or process may vanish in
 * between, and callers must expect 0 or an empty name.
 */
#include "platform/win/TableTcp.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/rtl/Chemins.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

namespace {

// "0100007F:1F90": the address as the kernel's 32-bit value in hexadecimal (its bytes in memory
// order are the network order), then the port in hexadecimal.
bool LireAdressePort(const std::string& ATexte, uint8_t (&AAdresse)[4], uint16_t& APort) {
  // Eight digits, a colon and four digits make 13 characters; any other layout is refused.
  if (ATexte.size() != 13 || ATexte[8] != ':') return false;
  uint32_t adresse = 0;
  uint16_t port = 0;
  const char* debut = ATexte.data();
  // The end pointers are checked as well as the errors, since from_chars accepts "12xx" and merely
  // stops after "12".
  const auto [finAdresse, erreurAdresse] = std::from_chars(debut, debut + 8, adresse, 16);
  const auto [finPort, erreurPort] = std::from_chars(debut + 9, debut + 13, port, 16);
  if (erreurAdresse != std::errc() || finAdresse != debut + 8 || erreurPort != std::errc() || finPort != debut + 13)
    return false;
  // The copy keeps the memory order: on a little-endian machine 0100007F is stored as 7F 00 00 01,
  // which is 127.0.0.1. The port needs no such care and is in host order: 1F90 is 8080.
  std::memcpy(AAdresse, &adresse, 4);
  APort = port;
  return true;
}

// Picks the process folders and descriptors out of a /proc listing: "1234" passes, "self", "." and
// ".." do not.
bool EstNombre(const char* ATexte) {
  if (!*ATexte) return false;
  for (const char* c = ATexte; *c; ++c)
    if (*c < '0' || *c > '9') return false;
  return true;
}

// Closes the folder on every way out; unique_ptr does not call it for a null pointer, so a failed
// opendir needs no special case.
struct FermerDossier {
  void operator()(DIR* ADossier) const { ::closedir(ADossier); }
};
using Dossier = std::unique_ptr<DIR, FermerDossier>;

std::string LireLien(const std::string& AChemin) {
  char cible[4096];
  const ssize_t n = ::readlink(AChemin.c_str(), cible, sizeof cible);
  return n > 0 ? std::string(cible, static_cast<size_t>(n)) : std::string();
}

}  // namespace

std::vector<TLigneTableTcp> TableTcpIPv4() {
  std::vector<TLigneTableTcp> lignes;
  std::ifstream fichier("/proc/net/tcp");
  if (!fichier) RaiseOSError(errno ? errno : ENOENT, u"/proc/net/tcp");
  std::string ligne;
  std::getline(fichier, ligne);  // the column titles
  while (std::getline(fichier, ligne)) {
    // sl local rem st tx:rx tr:when retrnsmt uid timeout inode ...
    std::istringstream champs(ligne);
    std::string numero, locale, distante, etat, files, minuteur, renvois, uid, delai;
    uint64_t inode = 0;
    // Reading stops at the inode and ignores later columns; a line too short to reach it is
    // skipped.
    if (!(champs >> numero >> locale >> distante >> etat >> files >> minuteur >> renvois >> uid >> delai >> inode))
      continue;
    TLigneTableTcp l;
    if (!LireAdressePort(locale, l.AdresseLocale, l.PortLocal) ||
        !LireAdressePort(distante, l.AdresseDistante, l.PortDistant))
      continue;
    // The state is hexadecimal: "0A" gives 10, a listening socket.
    l.Etat = static_cast<uint8_t>(std::strtoul(etat.c_str(), nullptr, 16));
    l.Inode = inode;
    lignes.push_back(l);
  }
  return lignes;
}

int ProcessusDuSocket(uint64_t AInode) {
  // The kernel shows inode 0 for connections that no longer belong to a process, such as those in
  // TIME_WAIT.
  if (AInode == 0) return 0;
  const std::string cible = "socket:[" + std::to_string(AInode) + "]";
  Dossier proc(::opendir("/proc"));
  if (!proc) return 0;
  // Walks the descriptors of each readable process, so the cost grows with the whole system. When
  // several processes share the socket after a fork, the first one listed is returned.
  while (const dirent* processus = ::readdir(proc.get())) {
    if (!EstNombre(processus->d_name)) continue;
    const std::string dossierFd = std::string("/proc/") + processus->d_name + "/fd";
    Dossier fds(::opendir(dossierFd.c_str()));
    if (!fds) continue;  // another user's process
    while (const dirent* fd = ::readdir(fds.get())) {
      if (EstNombre(fd->d_name) && LireLien(dossierFd + "/" + fd->d_name) == cible)
        return std::atoi(processus->d_name);
    }
  }
  return 0;
}

String NomProgrammeProcessus(int APid) {
  if (APid <= 0) return {};
  const std::string dossier = "/proc/" + std::to_string(APid);
  std::string programme = LireLien(dossier + "/exe");
  if (!programme.empty()) {
    // A program replaced while it runs reads "/usr/bin/x (deleted)".
    constexpr std::string_view efface = " (deleted)";
    // The strict comparison guarantees that some text remains once the suffix is cut.
    if (programme.size() > efface.size() && programme.ends_with(efface))
      programme.resize(programme.size() - efface.size());
    return NomDuChemin(UTF8ToString(programme));
  }
  // Another user's process: its short name is still readable.
  std::ifstream comm(dossier + "/comm");
  // If the process has ended, nothing is read and the name stays empty.
  std::string nom;
  std::getline(comm, nom);
  return UTF8ToString(nom);
}

}  // namespace orv
