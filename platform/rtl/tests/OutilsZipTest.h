// Test support for the zip archives: a temporary folder, running the Info-ZIP
// and Python tools with an argument vector, small data and exception helpers,
// and a hand-built archive whose entry carries an Info-ZIP Unicode path record.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/rtl/Zip.h"

extern char** environ;

namespace orv::test {

class DossierTemporaire {
public:
  DossierTemporaire() {
    std::string modele = (std::filesystem::temp_directory_path() / "orv-zip-XXXXXX").string();
    if (!mkdtemp(modele.data())) std::abort();
    FChemin = modele;
  }
  ~DossierTemporaire() {
    std::error_code erreur;
    std::filesystem::remove_all(FChemin, erreur);
  }
  const std::filesystem::path& Chemin() const { return FChemin; }
  std::filesystem::path operator/(const std::string& nom) const { return FChemin / nom; }

private:
  std::filesystem::path FChemin;
};

inline String VersString(const std::filesystem::path& p) { return UTF8ToString(p.string()); }

inline bool CommandeDisponible(const std::string& nom) {
  const char* path = std::getenv("PATH");
  std::string chemins = path ? path : "/usr/bin:/bin";
  for (size_t debut = 0; debut <= chemins.size();) {
    size_t fin = chemins.find(':', debut);
    if (fin == std::string::npos) fin = chemins.size();
    const auto candidat = std::filesystem::path(chemins.substr(debut, fin - debut)) / nom;
    if (access(candidat.c_str(), X_OK) == 0) return true;
    debut = fin + 1;
  }
  return false;
}

// Runs a program (looked up in PATH) in `dossier`; its standard and error
// outputs go to `sortie`. Returns its exit status, -1 when it could not run.
inline int Executer(const std::vector<std::string>& args, std::string* sortie = nullptr,
                    const std::filesystem::path& dossier = {}) {
  int tube[2];
  if (pipe(tube) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 2);
  posix_spawn_file_actions_addclose(&actions, tube[0]);
  if (!dossier.empty()) posix_spawn_file_actions_addchdir_np(&actions, dossier.c_str());
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  const int erreur = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(tube[1]);
  std::string texte;
  char tampon[4096];
  for (ssize_t n; (n = read(tube[0], tampon, sizeof tampon)) > 0;) texte.append(tampon, size_t(n));
  close(tube[0]);
  if (sortie) *sortie = texte;
  if (erreur != 0) return -1;
  int etat = 0;
  if (waitpid(pid, &etat, 0) < 0 || !WIFEXITED(etat)) return -1;
  return WEXITSTATUS(etat);
}

inline TBytes LireFichier(const std::filesystem::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void EcrireFichier(const std::filesystem::path& chemin, const TBytes& octets) {
  std::filesystem::create_directories(chemin.parent_path());
  std::ofstream f(chemin, std::ios::binary);
  f.write(reinterpret_cast<const char*>(octets.data()), std::streamsize(octets.size()));
}

inline TBytes Octets(std::string_view s) { return TBytes(s.begin(), s.end()); }

// n bytes of repeated text.
inline TBytes Texte(size_t n) {
  const std::string_view phrase = "Le cours de mathematiques a lieu en salle 12. ";
  TBytes b;
  while (b.size() < n) b.push_back(uint8_t(phrase[b.size() % phrase.size()]));
  return b;
}

// The message of the exception f raises.
template <typename F>
String MessageDe(F&& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"(pas d'exception)";
}

// The data of an entry.
inline TBytes Lire(TZipFile& zip, int index) {
  TBytesStream flux;
  zip.Read(index, flux);
  return flux.Bytes();
}

// An archive of one stored entry "abc" whose name bytes (no UTF-8 flag) are
// `nom`, with an Info-ZIP Unicode path record (version 1) naming it `unicode`
// and holding `crcNom` as the CRC-32 of the name, in both headers.
inline TBytes ArchiveAvecNomUnicode(const TBytes& nom, std::string_view unicode, uint32_t crcNom) {
  const TBytes donnees = Octets("abc");
  TBytes extra;
  AjouterLE16(extra, kExtraNomUnicode);
  AjouterLE16(extra, uint16_t(5 + unicode.size()));
  extra.push_back(1);
  AjouterLE32(extra, crcNom);
  AjouterOctets(extra, Octets(unicode));
  const uint32_t crc = Crc32(donnees);
  TBytes a;
  AjouterLE32(a, kSignatureEnteteLocale);
  AjouterLE16(a, 10);
  AjouterLE16(a, 0);
  AjouterLE16(a, 0);
  AjouterLE32(a, 0x5A8C0000);  // 2025-04-12 00:00
  AjouterLE32(a, crc);
  AjouterLE32(a, 3);
  AjouterLE32(a, 3);
  AjouterLE16(a, uint16_t(nom.size()));
  AjouterLE16(a, uint16_t(extra.size()));
  AjouterOctets(a, nom);
  AjouterOctets(a, extra);
  AjouterOctets(a, donnees);
  const uint32_t repertoire = uint32_t(a.size());
  AjouterLE32(a, 0x02014B50);
  AjouterLE16(a, 20);  // made by MS-DOS
  AjouterLE16(a, 10);
  AjouterLE16(a, 0);
  AjouterLE16(a, 0);
  AjouterLE32(a, 0x5A8C0000);
  AjouterLE32(a, crc);
  AjouterLE32(a, 3);
  AjouterLE32(a, 3);
  AjouterLE16(a, uint16_t(nom.size()));
  AjouterLE16(a, uint16_t(extra.size()));
  AjouterLE16(a, 0);
  AjouterLE16(a, 0);
  AjouterLE16(a, 0);
  AjouterLE32(a, 0x20);
  AjouterLE32(a, 0);
  AjouterOctets(a, nom);
  AjouterOctets(a, extra);
  const uint32_t taille = uint32_t(a.size()) - repertoire;
  AjouterLE32(a, 0x06054B50);
  AjouterLE16(a, 0);
  AjouterLE16(a, 0);
  AjouterLE16(a, 1);
  AjouterLE16(a, 1);
  AjouterLE32(a, taille);
  AjouterLE32(a, repertoire);
  AjouterLE16(a, 0);
  return a;
}

}  // namespace orv::test
