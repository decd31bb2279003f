/*
 * Wraps file, folder and drive operations so that most failures come back as a plain value (0,
 * false, an empty list or a status) instead of an exception; only the temporary-file functions
 * throw on purpose. Paths go through Chemin and Texte, which convert between the program's strings
 * and UTF-8 paths. Folder deletion is a mutual recursion between Delete and DeleteContent. Drive
 * questions explore the folder once, turn the result into an errno value and map that to a status,
 * from which LeDisqueEstPret draws its yes or no.
 */
#include "system/windows/Fichiers.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>

#include "platform/rtl/Casse.h"
#include "platform/rtl/DateTimeChrono.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Guid.h"
#include "platform/win/Systeme.h"
#include "platform/win/Volumes.h"

namespace orv {

namespace fs = std::filesystem;

namespace {

constexpr int kEssaisNomTemporaire = 5;

fs::path Chemin(StringView AS) { return fs::path(UTF8Encode(AS)); }
String Texte(const fs::path& AP) { return UTF8ToString(AP.string()); }

// Windows masks: "*" any run, "?" one character, case ignored; "*.*" matches every name.
bool CorrespondAuMasque(StringView ANomOriginal, StringView AMasqueOriginal) {
  // Taken literally, "*.*" would need a dot in the name and miss "README".
  if (AMasqueOriginal == u"*.*") AMasqueOriginal = u"*";
  const String nom = MinusculesInvariant(ANomOriginal);
  const String masque = MinusculesInvariant(AMasqueOriginal);
  // Greedy matching with one point of return: etoile is the last star met and reprise the end of
  // the run it absorbs. On a mismatch that run grows by one character and matching resumes after
  // the star. With "*.txt" and "a.b.txt", the run grows from empty to "a", "a." and "a.b", after
  // which ".txt" matches to the end.
  size_t n = 0, m = 0, etoile = StringView::npos, reprise = 0;
  while (n < nom.size()) {
    if (m < masque.size() && (masque[m] == u'?' || masque[m] == nom[n])) {
      ++n;
      ++m;
    } else if (m < masque.size() && masque[m] == u'*') {
      etoile = m++;
      reprise = n;
    } else if (etoile != StringView::npos) {
      m = etoile + 1;
      n = ++reprise;
    } else {
      return false;
    }
  }
  while (m < masque.size() && masque[m] == u'*') ++m;
  // The name is used up: trailing stars match an empty run, so "a*" accepts "a", but any other
  // leftover means the name is too short, as with "a?".
  return m == masque.size();
}

fs::path NomTemporaire(StringView ADossier, StringView APrefixe, StringView AExtension) {
  fs::path d = ADossier.empty() ? Chemin(DossierTemporaireSysteme()) : Chemin(ADossier);
  // Each call draws a new GUID, so a retry gets a different name.
  return d / Chemin(Format(u"%s_%s", {APrefixe, TKBFactoryGUID::CreateGUID() + String(AExtension)}));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TFile

TDateTime TFile::LastWriteTime(StringView AChemin) {
  std::error_code ec;
  auto t = fs::last_write_time(Chemin(AChemin), ec);
  if (ec) return 0;
  // The file clock may count from another epoch, so the time is moved to the system clock before
  // the conversion.
  return TimePointEnDateTime(std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(t)));
}

int64_t TFile::GetSize(StringView AChemin) {
  std::error_code ec;
  auto taille = fs::file_size(Chemin(AChemin), ec);
  // On error file_size returns the largest unsigned value, which the cast would turn into -1.
  return ec ? 0 : static_cast<int64_t>(taille);
}

String TFile::TailleEnChaine(int64_t ATaille) {
  static const std::array<StringView, 5> kUnites = {RS_TailleOctets, RS_TailleKilo, RS_TailleMega,
                                                    RS_TailleGiga, RS_TailleTera};
  int i = 0;
  // Keeps the largest unit that fits at least once: for 1536, the shift by 10 gives 1 and the
  // shift by 20 gives 0, so i is 1 and x is 1.5. Sizes past the last unit stay in that unit.
  for (int k = 1; k <= 4 && (ATaille >> (10 * k)) > 0; ++k) i = k;
  double x = static_cast<double>(ATaille) / static_cast<double>(int64_t{1} << (10 * i));
  int decimales = x < 10 ? 2 : x < 100 ? 1 : 0;
  return Format(u"%.*f%s", {decimales, x, kUnites[static_cast<size_t>(i)]});
}

String TFile::ExpandName(StringView AChemin) {
  fs::path p = Chemin(AChemin);
  // Any folder part is enough, even a relative one: "./a" is returned as it is.
  if (p.has_parent_path()) return String(AChemin);
  std::error_code ec;
  fs::path courant = fs::current_path(ec);
  return ec ? String(AChemin) : Texte(courant / p);
}

bool TFile::DroitReelDEcrireDansRepertoire(StringView ADossier) {
  fs::path p = Chemin(ADossier) / Chemin(TKBFactoryGUID::CreateGUID());
  // A real creation is tried rather than reading permission bits, so a read-only mount also gives
  // false. The answer is then that of the removal.
  if (CreerFichierVide(Texte(p)) != 0) return false;
  std::error_code ec;
  return fs::remove(p, ec);
}

String TFile::GetNomFichierTemporaire(StringView ADossier, StringView APrefixe, StringView AExtension) {
  for (int essai = 0; essai < kEssaisNomTemporaire; ++essai) {
    fs::path p = NomTemporaire(ADossier, APrefixe, AExtension);
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    if (!fs::exists(fs::symlink_status(p, ec))) return Texte(p);
  }
  throw Exception(String(RS_CreationFichierTemporaireImpossible));
}

String TFile::CreerFichierTemporaire(StringView ADossier, StringView APrefixe, StringView AExtension) {
  // The name is taken by creating the file, in one step: a name created by someone else between
  // a test and the creation is never opened.
  for (int essai = 0; essai < kEssaisNomTemporaire; ++essai) {
    fs::path p = NomTemporaire(ADossier, APrefixe, AExtension);
    const int code = CreerFichierVide(Texte(p));
    if (code == 0) return Texte(p);
    // Only a taken name is worth another try; other errors are reported at once with the system's
    // text.
    if (code != EEXIST)
      throw EFCreateError(Format(u"Impossible de créer le fichier \"%s\". %s",
                                 {Texte(p), MessageErreurSysteme(code)}));
  }
  throw Exception(String(RS_CreationFichierTemporaireImpossible));
}

// ---------------------------------------------------------------------------------------------
// TDirectory

bool TDirectory::CreateDirectory(StringView APath) {
  if (APath.empty()) return false;
  // The error_code covers system errors; the catch covers what the path conversion or an
  // allocation may throw.
  try {
    std::error_code ec;
    fs::create_directories(Chemin(APath), ec);
    // Existence is tested because create_directories returns false when the folder is already
    // there.
    return DossierExiste(APath);
  } catch (const std::exception&) {
    return false;
  }
}

bool TDirectory::DeleteContent(StringView ADirectory, StringView AFiltre) {
  bool resultat = true;
  std::error_code ec;
  fs::directory_iterator it(Chemin(ADirectory), ec);
  if (ec) return false;
  // When increment fails, the iterator becomes the end one and the loop stops; ec then tells this
  // apart from a normal end.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& p = it->path();
    if (!CorrespondAuMasque(Texte(p.filename()), AFiltre)) continue;
    std::error_code e;
    // is_directory follows links. Without the second test, a link to a folder would have its
    // target emptied.
    bool dossier = it->is_directory(e) && !it->is_symlink(e);
    bool ok = dossier ? Delete(Texte(p), true) : fs::remove(p, e);
    if (!ok) resultat = false;
  }
  return ec ? false : resultat;
}

bool TDirectory::Delete(StringView APath, bool ARecursif) {
  bool contenu = ARecursif ? DeleteContent(APath, u"*.*") : true;
  // Removal needs an empty folder, so the content goes first. It is attempted even when some
  // content could not be deleted, and the result is then false.
  return SupprimerDossierVide(APath) == 0 && contenu;
}

bool TDirectory::Exists(StringView AChemin) { return DossierExiste(AChemin); }

std::vector<String> TDirectory::GetFiles(StringView APath, StringView AMasque, bool AUniquementLesFichiers) {
  std::vector<String> noms;
  std::error_code ec;
  // An unreadable folder gives an empty list, and an error on the way ends the list early; the
  // caller is not told.
  for (fs::directory_iterator it(Chemin(APath), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code e;
    if (AUniquementLesFichiers && it->is_directory(e)) continue;
    String nom = Texte(it->path().filename());
    if (CorrespondAuMasque(nom, AMasque)) noms.push_back(std::move(nom));
  }
  return noms;
}

// ---------------------------------------------------------------------------------------------
// GUID, partitions, drives

String TKBFactoryGUID::CreateGUID() { return orv::CreateGUID().ToString(); }

uint32_t TKBPartition::GetVolumeInformation(StringView AChemin) {
  if (AChemin.empty() || TypeLecteur(AChemin) != DRIVE_FIXED) return 0;
  return NumeroSerieVolume(AChemin);
}

bool TKBPartition::EstDisqueDistant(StringView AChemin) {
  return !AChemin.empty() && TypeLecteur(AChemin) != DRIVE_FIXED;
}

EDiskStatus TDisqueInfos::StatutDeErreur(int ACode) {
  switch (ACode) {
    case 0: return DS_DiskHasFiles;
    case ENODATA: return DS_DiskIsEmpty;
    case ENOENT:
    case ENOTDIR: return DS_PathNotFound;
    case ENOMEDIUM: return DS_NoDiskInDrive;
    case EACCES:
    case EPERM: return DS_DiskIsUnAccessible;
    case ENOSPC:
    case EDQUOT: return DS_DiskIsFull;
    case EHOSTUNREACH:
    case ENETUNREACH:
    case EHOSTDOWN:
    case ENETDOWN:
    case ETIMEDOUT:
    case ECONNREFUSED:
    case ENOTCONN: return DS_NetworkUnReachable;
    case EUCLEAN: return DS_DiskIsCorrupted;
    case EMEDIUMTYPE: return DS_DiskIsUnFormatted;
    case EROFS: return DS_DiskIsWriteProtected;
    default: return DS_UnKnown;
  }
}

EDiskStatus TDisqueInfos::GetStatutDisque(StringView AStrLecteur, String* AMessage, bool AEstUnLecteur) {
  String lecteur(AStrLecteur);
  if (!AEstUnLecteur) {
    String montage = PointDeMontage(AStrLecteur);
    if (!montage.empty()) lecteur = montage;
  }
  bool contientEntree = false;
  int code = ExplorerDossier(lecteur, contientEntree);
  // A readable but empty folder is no error in itself, so ENODATA stands for it and StatutDeErreur
  // can tell it from code 0, which means files were found.
  if (code == 0 && !contientEntree) code = ENODATA;
  EDiskStatus statut = StatutDeErreur(code);
  if (AMessage && code != 0) {
    String avecSeparateur = lecteur;
    if (avecSeparateur.empty() || avecSeparateur.back() != u'/') avecSeparateur += u'/';
    // An errno without a status of its own gets the general text instead of the system's.
    String raison = statut == DS_UnKnown ? String(RS_DisqueInaccessible) : MessageErreurSysteme(code);
    *AMessage = raison + Format(u" (%s)", {avecSeparateur});
  }
  return statut;
}

bool TDisqueInfos::LeDisqueEstPret(StringView AStrLecteur, String* AMessage, bool AEstUnLecteur) {
  // Ready means that the drive could be looked into, so an empty or a full one counts as ready.
  switch (GetStatutDisque(AStrLecteur, AMessage, AEstUnLecteur)) {
    case DS_Success:
    case DS_FileNotFound:
    case DS_DiskHasFiles:
    case DS_DiskIsEmpty:
    case DS_DiskIsFull: return true;
    default: return false;
  }
}

}  // namespace orv
