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

#include "platform/rtl/FluxRemplacement.h"
#include "platform/rtl/InstanceGlobale.h"
#include "platform/rtl/VerrouFichier.h"

namespace orv {

void (*GCrochetAvantRemplacementRuche)() = nullptr;

namespace {

constexpr const char* kNomFichier = "registre.ruche";
constexpr const char* kNomVerrou = "registre.verrou";

struct Emplacement {
  std::string Dossier;
  std::string Fichier;
  mode_t ModeDossier;
  mode_t ModeFichier;
};

std::string EnvironnementOuVide(const char* nom) {
  const char* v = std::getenv(nom);
  return v ? std::string(v) : std::string();
}

Emplacement EmplacementRuche(HKEY racine) {
  Emplacement e;
  if (racine == HKEY_LOCAL_MACHINE) {
    e.Dossier = EnvironnementOuVide("ORV_REGISTRE_MACHINE");
    if (e.Dossier.empty()) e.Dossier = "/etc/kerbel";
    e.ModeDossier = 0755;
    e.ModeFichier = 0644;
  } else {
    e.Dossier = EnvironnementOuVide("ORV_REGISTRE_UTILISATEUR");
    if (e.Dossier.empty()) {
      std::string config = EnvironnementOuVide("XDG_CONFIG_HOME");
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
  return e;
}

// Where broken hives are reported: standard error unless the program says otherwise.
struct EtatRapport {
  std::mutex Verrou;
  TRapportRuche Rapport = [](const String& message) {
    std::fprintf(stderr, "%s\n", UTF8Encode(message).c_str());
  };
};
TInstanceGlobale<EtatRapport> GRapport;

TRapportRuche& Rapport() { return GRapport.Obtenir().Rapport; }
std::mutex& VerrouRapport() { return GRapport.Obtenir().Verrou; }

void Signaler(const String& message) {
  TRapportRuche r;
  {
    std::lock_guard<std::mutex> l(VerrouRapport());
    r = Rapport();
  }
  if (r) r(message);
}

// Reads the whole file; ENOENT when absent. The size is checked before anything is allocated.
int LireFichier(const std::string& chemin, std::string& contenu, struct stat& st) {
  int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int code = 0;
  if (fstat(fd, &st) != 0) {
    code = errno;
  } else if (static_cast<uint64_t>(st.st_size) > kTailleMaxFichierRuche) {
    code = EFBIG;
  } else {
    contenu.resize(static_cast<size_t>(st.st_size));
    size_t lu = 0;
    while (lu < contenu.size()) {
      ssize_t n = ::read(fd, contenu.data() + lu, contenu.size() - lu);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        code = errno;
        break;
      }
      if (n == 0) break;
      lu += static_cast<size_t>(n);
    }
    contenu.resize(lu);
  }
  ::close(fd);
  return code;
}


// Called with the exclusive lock held.
void MettreDeCote(const Emplacement& e, const std::string& detail) {
  char horodatage[32];
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  std::strftime(horodatage, sizeof horodatage, "%Y%m%d-%H%M%S", &tm);
  std::string aCote = e.Fichier + ".corrompue-" + horodatage + "-" + std::to_string(getpid());
  String message = u"La ruche de registre \"" + UTF8ToString(e.Fichier) + u"\" est corrompue (" +
                   UTF8ToString(detail) + u")";
  if (::rename(e.Fichier.c_str(), aCote.c_str()) == 0)
    message += u" ; elle est conservée sous \"" + UTF8ToString(aCote) + u"\".";
  else
    message += u" ; elle n'a pas pu être mise de côté.";
  Signaler(message);
}

// Reads and parses the hive. With the lock held a corrupt file is moved aside at once; without it,
// the lock is taken first and the file read again (a writer may just have replaced it).
int ChargerRuche(const Emplacement& e, TRucheRegistre& ruche, bool verrouTenu) {
  std::string contenu;
  struct stat st {};
  int code = LireFichier(e.Fichier, contenu, st);
  std::string detail;
  TRucheRegistre::ResultatLecture r = TRucheRegistre::ResultatLecture::Corrompue;
  if (code == ENOENT) {
    ruche = TRucheRegistre();
    return 0;
  }
  if (code == EFBIG) {
    detail = "fichier trop grand";
  } else if (code != 0) {
    return code;
  } else {
    r = TRucheRegistre::DepuisTexte(contenu, ruche, &detail);
    if (r == TRucheRegistre::ResultatLecture::Lue) return 0;
    if (r == TRucheRegistre::ResultatLecture::VersionInconnue) return ENOTSUP;
  }
  if (verrouTenu) {
    MettreDeCote(e, detail);
    return EBADMSG;
  }
  TVerrouExclusifStore verrou(e.Dossier + "/" + kNomVerrou, e.ModeFichier);
  if (verrou.Code() != 0) {
    Signaler(u"La ruche de registre \"" + UTF8ToString(e.Fichier) + u"\" est corrompue (" +
             UTF8ToString(detail) + u").");
    return EBADMSG;
  }
  return ChargerRuche(e, ruche, true);
}


// Replaces the hive file; called with the lock held.
int RemplacerFichier(const Emplacement& e, const std::string& texte) {
  if (texte.size() > kTailleMaxFichierRuche) return EFBIG;
  return TFluxRemplacementFichier::Remplacer(UTF8ToString(e.Fichier), texte, e.ModeFichier,
                                             GCrochetAvantRemplacementRuche);
}

// Applies a change to the hive as it is on disk now, under the lock.
int ModifierRuche(const Emplacement& e, const std::function<int(TRucheRegistre&, bool&)>& changer) {
  if (int code = CreerDossiersAvecMode(e.Dossier, e.ModeDossier)) return code;
  TVerrouExclusifStore verrou(e.Dossier + "/" + kNomVerrou, e.ModeFichier);
  if (verrou.Code() != 0) return verrou.Code();
  TFluxRemplacementFichier::SupprimerTemporairesAbandonnes(UTF8ToString(e.Fichier));
  TRucheRegistre ruche;
  if (int code = ChargerRuche(e, ruche, true)) return code;
  bool modifiee = false;
  if (int code = changer(ruche, modifiee)) return code;
  return modifiee ? RemplacerFichier(e, ruche.EnTexte()) : 0;
}

// Write access needs a writable folder (and file, when an administrator made it read-only).
int VerifierDroitEcriture(const Emplacement& e) {
  if (::access(e.Fichier.c_str(), F_OK) == 0 && ::access(e.Fichier.c_str(), W_OK) != 0) return errno;
  if (::access(e.Dossier.c_str(), F_OK) == 0 && ::access(e.Dossier.c_str(), W_OK) != 0) return errno;
  return 0;
}

bool EstValide(HKEY racine) { return racine == HKEY_LOCAL_MACHINE || racine == HKEY_CURRENT_USER; }

}  // namespace

std::string FichierRuche(HKEY racine) { return EmplacementRuche(racine).Fichier; }

TRapportRuche DefinirRapportRuche(TRapportRuche rapport) {
  std::lock_guard<std::mutex> l(VerrouRapport());
  TRapportRuche ancien = std::move(Rapport());
  Rapport() = std::move(rapport);
  return ancien;
}

int TCleRegistre::Ouvrir(HKEY racine, StringView chemin, REGSAM acces) {
  return OuvrirOuCreer(racine, chemin, acces, false);
}

int TCleRegistre::Creer(HKEY racine, StringView chemin, REGSAM acces) {
  return OuvrirOuCreer(racine, chemin, acces, true);
}

int TCleRegistre::OuvrirOuCreer(HKEY racine, StringView chemin, REGSAM acces, bool creer) {
  FOuverte = false;
  std::vector<String> composants;
  if (!EstValide(racine) || !DecouperCheminCle(chemin, composants)) return EINVAL;
  Emplacement e = EmplacementRuche(racine);
  if (creer) {
    int code = ModifierRuche(e, [&](TRucheRegistre& ruche, bool& modifiee) {
      if (ruche.CleExiste(chemin)) return 0;
      modifiee = true;
      return ruche.CreerCle(chemin);
    });
    if (code != 0) return code;
  } else {
    TRucheRegistre ruche;
    if (int code = ChargerRuche(e, ruche, false)) return code;
    if (!ruche.CleExiste(chemin)) return ENOENT;
  }
  if (acces & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY))
    if (int code = VerifierDroitEcriture(e)) return code;
  FRacine = racine;
  FChemin = String(chemin);
  FAcces = acces;
  FOuverte = true;
  return 0;
}

int TCleRegistre::LireValeur(StringView nom, TValeurRegistre& valeur) const {
  if (!FOuverte) return EBADF;
  if (!(FAcces & KEY_QUERY_VALUE)) return EACCES;
  TRucheRegistre ruche;
  if (int code = ChargerRuche(EmplacementRuche(FRacine), ruche, false)) return code;
  const TValeurRegistre* v = ruche.Valeur(FChemin, nom);
  if (!v) return ENOENT;
  valeur = *v;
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

int TCleRegistre::EcrireValeur(StringView nom, const TValeurRegistre& valeur) {
  if (!FOuverte) return EBADF;
  if (!(FAcces & KEY_SET_VALUE)) return EACCES;
  if (nom.size() > kTailleMaxNomValeur || valeur.Donnees.size() > kTailleMaxDonneesValeur) return EINVAL;
  return ModifierRuche(EmplacementRuche(FRacine), [&](TRucheRegistre& ruche, bool& modifiee) {
    const TValeurRegistre* actuelle = ruche.Valeur(FChemin, nom);
    if (actuelle && *actuelle == TValeurRegistre::DepuisOctets(valeur.Type, valeur.Donnees.data(),
                                                               valeur.Donnees.size()))
      return 0;
    if (!ruche.CleExiste(FChemin)) return ENOENT;
    modifiee = true;
    return ruche.EcrireValeur(FChemin, nom, valeur);
  });
}

int TCleRegistre::SupprimerValeur(StringView ANom) {
  if (!FOuverte) return EBADF;
  if (!(FAcces & KEY_SET_VALUE)) return EACCES;
  return ModifierRuche(EmplacementRuche(FRacine), [&](TRucheRegistre& ruche, bool& modifiee) {
    if (!ruche.CleExiste(FChemin)) return ENOENT;
    if (!ruche.Valeur(FChemin, ANom)) return 0;
    modifiee = true;
    return ruche.SupprimerValeur(FChemin, ANom);
  });
}

}  // namespace orv
