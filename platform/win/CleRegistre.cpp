/*
 * Maps a root and key path to one of three hive files (user, machine, machine secrets) and runs
 * each registry operation as a complete cycle on that file. Reads parse the file anew without a
 * lock; ChargerRuche takes the lock only when the content turns out corrupt. Changes go through
 * ModifierRuche, which locks, loads, hands the parsed hive to a lambda and replaces the file when
 * the lambda reports a change. An open TCleRegistre holds just a root, a path and the rights asked
 * for, which each call checks. The report receiver is process-wide, guarded by a mutex.
 */
#include "platform/win/CleRegistre.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "platform/rtl/Casse.h"
#include "platform/rtl/FluxRemplacement.h"
#include "platform/rtl/InstanceGlobale.h"
#include "platform/rtl/VerrouFichier.h"

namespace orv {

void (*GCrochetAvantRemplacementRuche)() = nullptr;

namespace {

constexpr const char* kNomFichier = "registre.ruche";
constexpr const char* kNomVerrou = "registre.verrou";
constexpr const char* kNomFichierSecrets = "secrets.ruche";
constexpr const char* kNomVerrouSecrets = "secrets.verrou";

// Where one hive lives and the modes its folder and file are created with; ModeFichier is passed
// for the lock file too.
struct Emplacement {
  std::string Dossier;
  std::string Fichier;
  std::string Verrou;
  mode_t ModeDossier;
  mode_t ModeFichier;
  // Only its owner may read the file: a wider mode found is narrowed.
  bool Privee = false;
};

std::string EnvironnementOuVide(const char* ANom) {
  const char* v = std::getenv(ANom);
  return v ? std::string(v) : std::string();
}

// Whether a machine key lies under kCleSecretsMachine (names compare as the hive compares them).
bool EstCleSecrete(StringView AChemin) {
  std::vector<String> cle, secrets;
  if (!DecouperCheminCle(AChemin, cle) || !DecouperCheminCle(kCleSecretsMachine, secrets) ||
      cle.size() < secrets.size())
    return false;
  // Comparing whole components keeps siblings apart: software\kerbel\secrets\a matches on its
  // first three components, while SOFTWARE\Kerbel\Secrets2 differs at the third and stays in the
  // shared hive.
  for (size_t i = 0; i < secrets.size(); ++i)
    if (MajusculesInvariant(cle[i]) != MajusculesInvariant(secrets[i])) return false;
  return true;
}

Emplacement EmplacementRuche(HKEY ARacine, StringView AChemin = {}) {
  Emplacement e;
  if (ARacine == HKEY_LOCAL_MACHINE) {
    e.Dossier = EnvironnementOuVide("ORV_REGISTRE_MACHINE");
    if (e.Dossier.empty()) e.Dossier = "/etc/kerbel";
    e.ModeDossier = 0755;
    e.ModeFichier = 0644;
  } else {
    e.Dossier = EnvironnementOuVide("ORV_REGISTRE_UTILISATEUR");
    if (e.Dossier.empty()) {
      std::string config = EnvironnementOuVide("XDG_CONFIG_HOME");
      // A relative XDG_CONFIG_HOME is ignored, since it would make the hive depend on the current
      // directory. With HOME set to /home/a the folder becomes /home/a/.config/kerbel; without
      // HOME, the password database gives the home of the effective user.
      if (config.empty() || config.front() != '/') {
        std::string home = EnvironnementOuVide("HOME");
        if (home.empty()) {
          if (const passwd* pw = getpwuid(geteuid())) home = pw->pw_dir;
        }
        config = home + "/.config";
      }
      e.Dossier = config + "/kerbel";
    }
    // The user's hive may hold obfuscated credentials: only its owner reads it.
    e.ModeDossier = 0700;
    e.ModeFichier = 0600;
  }
  e.Fichier = e.Dossier + "/" + kNomFichier;
  e.Verrou = e.Dossier + "/" + kNomVerrou;
  if (ARacine == HKEY_LOCAL_MACHINE && EstCleSecrete(AChemin)) {
    // The machine's secrets have a hive of their own, beside the shared one, that only its owner
    // reads: the other machine settings stay readable by every account.
    e.Fichier = e.Dossier + "/" + kNomFichierSecrets;
    e.Verrou = e.Dossier + "/" + kNomVerrouSecrets;
    e.ModeFichier = 0600;
    e.Privee = true;
  }
  return e;
}

// Where broken hives are reported: standard error unless the program says otherwise.
struct EtatRapport {
  std::mutex Verrou;
  TRapportRuche Rapport = [](const String& AMessage) { std::fprintf(stderr, "%s\n", UTF8Encode(AMessage).c_str()); };
};
TInstanceGlobale<EtatRapport> GRapport;

TRapportRuche& Rapport() { return GRapport.Obtenir().Rapport; }
std::mutex& VerrouRapport() { return GRapport.Obtenir().Verrou; }

// The receiver is copied under the mutex and called after its release, so a receiver that itself
// calls DefinirRapportRuche does not deadlock. An empty receiver silences the reports.
void Signaler(const String& AMessage) {
  TRapportRuche r;
  {
    std::lock_guard<std::mutex> l(VerrouRapport());
    r = Rapport();
  }
  if (r) r(AMessage);
}

// A private hive of ours that others may read (made by hand or copied) is narrowed to its owner, and
// the change told.
void RestreindreMode(int AFd, const struct stat& ASt, const std::string& AChemin, mode_t AMode) {
  // Only bits outside AMode count: 0644 against 0600 leaves 0044, so the file is narrowed, while
  // 0400 leaves nothing and stays as it is. Working on the open descriptor changes the very file
  // that is being read, even if its name now leads to another.
  const mode_t actuel = ASt.st_mode & 07777;
  if ((actuel & ~AMode) == 0 || ASt.st_uid != geteuid()) return;
  if (::fchmod(AFd, AMode) != 0) return;
  char modes[32];
  std::snprintf(modes, sizeof modes, "%04o en %04o", static_cast<unsigned>(actuel), static_cast<unsigned>(AMode));
  Signaler(u"Les droits de la ruche de registre \"" + UTF8ToString(AChemin) + u"\" étaient trop larges : passés de " +
           UTF8ToString(modes) + u".");
}

// Reads the whole file; ENOENT when absent. The size is checked before anything is allocated. A
// private hive (AModePrive not 0) is narrowed to that mode.
int LireFichier(const std::string& AChemin, std::string& AContenu, struct stat& ASt, mode_t AModePrive) {
  int fd = ::open(AChemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int code = 0;
  if (fstat(fd, &ASt) != 0) {
    code = errno;
  } else if (static_cast<uint64_t>(ASt.st_size) > kTailleMaxFichierRuche) {
    code = EFBIG;
  } else {
    AContenu.resize(static_cast<size_t>(ASt.st_size));
    size_t lu = 0;
    // A read may return fewer bytes than asked or be interrupted by a signal, hence the loop. If
    // the file has shrunk since fstat, the read of 0 bytes ends it and the final resize drops the
    // unread tail.
    while (lu < AContenu.size()) {
      ssize_t n = ::read(fd, AContenu.data() + lu, AContenu.size() - lu);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        code = errno;
        break;
      }
      if (n == 0) break;
      lu += static_cast<size_t>(n);
    }
    AContenu.resize(lu);
    if (AModePrive != 0) RestreindreMode(fd, ASt, AChemin, AModePrive);
  }
  ::close(fd);
  return code;
}

// Called with the exclusive lock held.
void MettreDeCote(const Emplacement& AE, const std::string& ADetail) {
  char horodatage[32];
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  std::strftime(horodatage, sizeof horodatage, "%Y%m%d-%H%M%S", &tm);
  // The time and the process id set this copy apart from hives put aside earlier or by other
  // processes, which rename would otherwise overwrite.
  std::string aCote = AE.Fichier + ".corrompue-" + horodatage + "-" + std::to_string(getpid());
  String message =
      u"La ruche de registre \"" + UTF8ToString(AE.Fichier) + u"\" est corrompue (" + UTF8ToString(ADetail) + u")";
  if (::rename(AE.Fichier.c_str(), aCote.c_str()) == 0)
    message += u" ; elle est conservée sous \"" + UTF8ToString(aCote) + u"\".";
  else
    message += u" ; elle n'a pas pu être mise de côté.";
  Signaler(message);
}

// Reads and parses the hive. With the lock held a corrupt file is moved aside at once; without it,
// the lock is taken first and the file read again (a writer may just have replaced it).
int ChargerRuche(const Emplacement& AE, TRucheRegistre& ARuche, bool AVerrouTenu) {
  std::string contenu;
  struct stat st {};
  // A mode of 0 leaves the file's rights alone: only the machine's secrets are narrowed on
  // reading.
  int code = LireFichier(AE.Fichier, contenu, st, AE.Privee ? AE.ModeFichier : 0);
  std::string detail;
  TRucheRegistre::ResultatLecture r = TRucheRegistre::ResultatLecture::Corrompue;
  // A missing file counts as an empty hive, so the first change can create it and a lookup simply
  // finds no key.
  if (code == ENOENT) {
    ARuche = TRucheRegistre();
    return 0;
  }
  if (code == EFBIG) {
    detail = "fichier trop grand";
  } else if (code != 0) {
    // Other failures, such as a refused access, say nothing about the content, so the file stays
    // in place and the code goes to the caller. A file over the size limit, in contrast, is
    // handled as corrupt.
    return code;
  } else {
    r = TRucheRegistre::DepuisTexte(contenu, ARuche, &detail);
    if (r == TRucheRegistre::ResultatLecture::Lue) return 0;
    // This return comes before the corruption handling, so a hive in an unknown version is not
    // moved aside.
    if (r == TRucheRegistre::ResultatLecture::VersionInconnue) return ENOTSUP;
  }
  if (AVerrouTenu) {
    MettreDeCote(AE, detail);
    return EBADMSG;
  }
  TVerrouExclusifStore verrou(AE.Verrou, AE.ModeFichier);
  if (verrou.Code() != 0) {
    Signaler(u"La ruche de registre \"" + UTF8ToString(AE.Fichier) + u"\" est corrompue (" + UTF8ToString(detail) +
             u").");
    return EBADMSG;
  }
  // The lock object lives until this second load has returned. That load gets AVerrouTenu true, so
  // it either succeeds or moves the file aside, and the recursion stops there.
  return ChargerRuche(AE, ARuche, true);
}

// Replaces the hive file; called with the lock held.
int RemplacerFichier(const Emplacement& AE, const std::string& ATexte) {
  // The limit is the one LireFichier applies, so a hive too large to be loaded again never
  // replaces a readable one.
  if (ATexte.size() > kTailleMaxFichierRuche) return EFBIG;
  return TFluxRemplacementFichier::Remplacer(UTF8ToString(AE.Fichier), ATexte, AE.ModeFichier,
                                             GCrochetAvantRemplacementRuche);
}

// Applies a change to the hive as it is on disk now, under the lock.
int ModifierRuche(const Emplacement& AE, const std::function<int(TRucheRegistre&, bool&)>& AChanger) {
  // The folder comes first because the lock file is created inside it.
  if (int code = CreerDossiersAvecMode(AE.Dossier, AE.ModeDossier)) return code;
  TVerrouExclusifStore verrou(AE.Verrou, AE.ModeFichier);
  if (verrou.Code() != 0) return verrou.Code();
  // Done under the lock, when no other writer that respects it can still be filling a temporary
  // file.
  TFluxRemplacementFichier::SupprimerTemporairesAbandonnes(UTF8ToString(AE.Fichier));
  TRucheRegistre ruche;
  // A corrupt hive makes this change fail with EBADMSG; if it could be moved aside, the next
  // attempt finds no file and starts from an empty hive.
  if (int code = ChargerRuche(AE, ruche, true)) return code;
  bool modifiee = false;
  // An error from the change leaves the file untouched, even if the hive in memory was already
  // altered.
  if (int code = AChanger(ruche, modifiee)) return code;
  return modifiee ? RemplacerFichier(AE, ruche.EnTexte()) : 0;
}

// Write access needs a writable folder (and file, when an administrator made it read-only).
int VerifierDroitEcriture(const Emplacement& AE) {
  // A file or folder that does not exist yet passes, since writing will create it. The second
  // access call is evaluated last, so errno is its own.
  if (::access(AE.Fichier.c_str(), F_OK) == 0 && ::access(AE.Fichier.c_str(), W_OK) != 0) return errno;
  if (::access(AE.Dossier.c_str(), F_OK) == 0 && ::access(AE.Dossier.c_str(), W_OK) != 0) return errno;
  return 0;
}

bool EstValide(HKEY ARacine) { return ARacine == HKEY_LOCAL_MACHINE || ARacine == HKEY_CURRENT_USER; }

}  // namespace

std::string FichierRuche(HKEY ARacine, StringView AChemin) { return EmplacementRuche(ARacine, AChemin).Fichier; }

TRapportRuche DefinirRapportRuche(TRapportRuche ARapport) {
  std::lock_guard<std::mutex> l(VerrouRapport());
  TRapportRuche ancien = std::move(Rapport());
  Rapport() = std::move(ARapport);
  return ancien;
}

int TCleRegistre::Ouvrir(HKEY ARacine, StringView AChemin, REGSAM AAcces) {
  return OuvrirOuCreer(ARacine, AChemin, AAcces, false);
}

int TCleRegistre::Creer(HKEY ARacine, StringView AChemin, REGSAM AAcces) {
  return OuvrirOuCreer(ARacine, AChemin, AAcces, true);
}

int TCleRegistre::OuvrirOuCreer(HKEY ARacine, StringView AChemin, REGSAM AAcces, bool ACreer) {
  // Closed first and opened again only at the end: a failed opening leaves the object closed, even
  // if it held another key before.
  FOuverte = false;
  std::vector<String> composants;
  if (!EstValide(ARacine) || !DecouperCheminCle(AChemin, composants)) return EINVAL;
  Emplacement e = EmplacementRuche(ARacine, AChemin);
  // Creation goes through the lock even for a key that exists, but then AModifiee stays false and
  // the file is not rewritten.
  if (ACreer) {
    int code = ModifierRuche(e, [&](TRucheRegistre& ARuche, bool& AModifiee) {
      if (ARuche.CleExiste(AChemin)) return 0;
      AModifiee = true;
      return ARuche.CreerCle(AChemin);
    });
    if (code != 0) return code;
  } else {
    TRucheRegistre ruche;
    if (int code = ChargerRuche(e, ruche, false)) return code;
    if (!ruche.CleExiste(AChemin)) return ENOENT;
  }
  // Lack of write access shows at opening rather than at the first write. KEY_WRITE (0x20006)
  // contains both bits and is checked; KEY_READ (0x20019) contains neither.
  if (AAcces & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY))
    if (int code = VerifierDroitEcriture(e)) return code;
  FRacine = ARacine;
  FChemin = String(AChemin);
  FAcces = AAcces;
  FOuverte = true;
  return 0;
}

int TCleRegistre::LireValeur(StringView ANom, TValeurRegistre& AValeur) const {
  if (!FOuverte) return EBADF;
  if (!(FAcces & KEY_QUERY_VALUE)) return EACCES;
  TRucheRegistre ruche;
  if (int code = ChargerRuche(EmplacementRuche(FRacine, FChemin), ruche, false)) return code;
  const TValeurRegistre* v = ruche.Valeur(FChemin, ANom);
  if (!v) return ENOENT;
  // The value found belongs to the local hive, which is destroyed on return, so it is copied. On
  // any error AValeur keeps what it held.
  AValeur = *v;
  return 0;
}

int LireValeurRegistre(HKEY ARacine, StringView AChemin, StringView ANom, TValeurRegistre& AValeur,
                       REGSAM AAcces) {
  TCleRegistre cle;
  if (int code = cle.Ouvrir(ARacine, AChemin, AAcces)) return code;
  return cle.LireValeur(ANom, AValeur);
}

String LireTexteRegistre(HKEY ARacine, StringView AChemin, StringView ANom, StringView ADefaut) {
  TValeurRegistre valeur;
  String texte;
  if (LireValeurRegistre(ARacine, AChemin, ANom, valeur) == 0 && valeur.LireChaine(texte) && !texte.empty())
    return texte;
  return String(ADefaut);
}

int TCleRegistre::EcrireValeur(StringView ANom, const TValeurRegistre& AValeur) {
  if (!FOuverte) return EBADF;
  if (!(FAcces & KEY_SET_VALUE)) return EACCES;
  // Sizes are checked before ModifierRuche, so an oversized value costs neither a lock nor a read
  // of the file.
  if (ANom.size() > kTailleMaxNomValeur || AValeur.Donnees.size() > kTailleMaxDonneesValeur) return EINVAL;
  return ModifierRuche(EmplacementRuche(FRacine, FChemin), [&](TRucheRegistre& ARuche, bool& AModifiee) {
    const TValeurRegistre* actuelle = ARuche.Valeur(FChemin, ANom);
    // Writing the same type and bytes again succeeds without replacing the file.
    if (actuelle &&
        *actuelle == TValeurRegistre::DepuisOctets(AValeur.Type, AValeur.Donnees.data(), AValeur.Donnees.size()))
      return 0;
    if (!ARuche.CleExiste(FChemin)) return ENOENT;
    AModifiee = true;
    return ARuche.EcrireValeur(FChemin, ANom, AValeur);
  });
}

int TCleRegistre::SupprimerValeur(StringView ANom) {
  if (!FOuverte) return EBADF;
  if (!(FAcces & KEY_SET_VALUE)) return EACCES;
  return ModifierRuche(EmplacementRuche(FRacine, FChemin), [&](TRucheRegistre& ARuche, bool& AModifiee) {
    // A missing key is an error here, whereas a missing value is the result wanted and returns 0
    // without a rewrite.
    if (!ARuche.CleExiste(FChemin)) return ENOENT;
    if (!ARuche.Valeur(FChemin, ANom)) return 0;
    AModifiee = true;
    return ARuche.SupprimerValeur(FChemin, ANom);
  });
}

}  // namespace orv
