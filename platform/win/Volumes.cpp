/*
 * Answers questions about the volume behind a path through statfs and stat. The type, serial
 * number and mount point are all taken from the path that PremierExistant returns, so a file not
 * yet created is judged by the folder that would hold it. ExplorerDossier instead opens the folder
 * exactly as given, since there a missing folder is an error to report.
 */
#include "platform/win/Volumes.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace orv {

namespace {

// File system magic numbers (statfs f_type) of network and disc file systems.
constexpr unsigned long kSystemesDistants[] = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x5346414F,  // AFS
    0x73757245,  // Coda
    0x564C,      // NCP
    0x01021997,  // 9P
    0x00C36400,  // Ceph
    0x65735546,  // FUSE (sshfs and the like)
    0x47504653,  // GPFS
    0x0BD00BD0,  // Lustre
};
constexpr unsigned long kSystemesDisques[] = {
    0x9660,      // ISO 9660
    0x15013346,  // UDF
};

// The path itself, or its nearest existing parent.
std::string PremierExistant(StringView AChemin) {
  if (AChemin.empty()) return {};
  std::error_code ec;
  // The path is made absolute first, so that the climb below ends at "/"; ".." is resolved in the
  // text alone, without following links.
  std::string p = std::filesystem::absolute(UTF8Encode(AChemin), ec).lexically_normal().string();
  if (ec) return {};
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  struct stat st {};
  // Each failed stat drops the last component: /a/b/c, then /a/b, then /a.
  while (!p.empty() && ::stat(p.c_str(), &st) != 0) {
    size_t pos = p.find_last_of('/');
    if (pos == std::string::npos) return {};
    // The slash at position 0 is kept, so /x becomes "/" and not an empty string. The break is
    // needed because "/" would shorten to itself for ever.
    p.resize(pos == 0 ? 1 : pos);
    if (p == "/") break;
  }
  return p;
}

}  // namespace

int TypeLecteur(StringView AChemin) {
  std::string p = PremierExistant(AChemin);
  struct statfs sf {};
  if (p.empty() || ::statfs(p.c_str(), &sf) != 0) return DRIVE_NO_ROOT_DIR;
  unsigned long type = static_cast<unsigned long>(sf.f_type);
  for (unsigned long t : kSystemesDistants)
    if (t == type) return DRIVE_REMOTE;
  for (unsigned long t : kSystemesDisques)
    if (t == type) return DRIVE_CDROM;
  return DRIVE_FIXED;
}

uint32_t NumeroSerieVolume(StringView AChemin) {
  std::string p = PremierExistant(AChemin);
  struct statfs sf {};
  if (p.empty() || ::statfs(p.c_str(), &sf) != 0) return 0;
  int valeurs[2];
  static_assert(sizeof valeurs == sizeof sf.f_fsid);
  // The fields of f_fsid are not portably accessible, so its bytes are copied out; the assertion
  // above keeps the sizes equal.
  std::memcpy(valeurs, &sf.f_fsid, sizeof valeurs);
  return static_cast<uint32_t>(valeurs[0]) ^ static_cast<uint32_t>(valeurs[1]);
}

String PointDeMontage(StringView AChemin) {
  std::string p = PremierExistant(AChemin);
  struct stat st {};
  if (p.empty() || ::stat(p.c_str(), &st) != 0) return {};
  // Up the tree while the parent is on the same device.
  while (p != "/") {
    size_t pos = p.find_last_of('/');
    std::string parent = pos == 0 || pos == std::string::npos ? "/" : p.substr(0, pos);
    struct stat sp {};
    // With a volume mounted on /mnt/data, /mnt/data/x climbs to /mnt/data and stops there, because
    // /mnt is on another device.
    if (::stat(parent.c_str(), &sp) != 0 || sp.st_dev != st.st_dev) break;
    p = parent;
  }
  return UTF8ToString(p);
}

int ExplorerDossier(StringView ADossier, bool& AContientEntree) {
  AContientEntree = false;
  DIR* d = opendir(UTF8Encode(ADossier).c_str());
  if (!d) return errno;
  // readdir returns null both at the end and on failure; only errno, cleared beforehand, tells
  // them apart.
  errno = 0;
  while (dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
      AContientEntree = true;
      break;
    }
  }
  // Taken before closedir, which may change errno. An empty folder gives 0 with AContientEntree
  // false.
  int code = AContientEntree ? 0 : errno;
  closedir(d);
  return code;
}

}  // namespace orv
