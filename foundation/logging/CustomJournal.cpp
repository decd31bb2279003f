/*
 * Writes journal lines to a current file and manages the family of files sharing its folder and
 * extension: listing, deleting, and trimming to a total size. The public write methods check that
 * the journal is active, convert their input to text and hand it to EcrireBrut.
 * EcrireLigneFichierCourant puts a line into the current file through a cache that keeps one file
 * open, and a change to a file that does not exist yet triggers the trimming.
 */
#include "foundation/logging/CustomJournal.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "foundation/logging/FormatSansErreur.h"
#include "foundation/text/KBPath.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/DateTimeChrono.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/Json.h"

namespace orv {

namespace {

namespace fs = std::filesystem;

fs::path CheminJournal(StringView AS) { return fs::path(UTF8Encode(AS)); }

TDateTime DateDerniereEcriture(const fs::directory_entry& AEntree) {
  std::error_code ec;
  const auto date = AEntree.last_write_time(ec);
  // An unreadable date counts as 0, so by date such a file sorts among the oldest and is among the
  // first that Purger gives up.
  if (ec) return 0;
  return TimePointEnDateTime(std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(date)));
}

}  // namespace

// ---- TCacheFormateurFichierTexte

TCacheFormateurFichierTexte::TCacheFormateurFichierTexte(String AEntete) : FEntete(std::move(AEntete)) {}

TCacheFormateurFichierTexte::~TCacheFormateurFichierTexte() = default;

// The returned formatter belongs to the cache and is valid only until a call with another file
// name or the cache's destruction.
IFormatter& TCacheFormateurFichierTexte::GetFormateur(const String& AFichier) {
  if (!FFormateur || AFichier != FNomFichier) {
    // The old file is closed and its name forgotten before the new one is opened. If opening
    // throws, the cache is left empty and the next call tries again.
    FFormateur.reset();
    FNomFichier.clear();
    // Opened for writing, other writers denied (the exclusive file lock).
    auto flux = CheminExiste(AFichier)
                    ? std::make_unique<TFileStream>(AFichier, fmOpenWrite | fmShareExclusive)
                    : std::make_unique<TFileStream>(AFichier, fmCreate | fmShareExclusive);
    // An existing file is continued, not overwritten.
    flux->Seek(0, soEnd);
    FFormateur = CreerPossede<TFormateurTexte>(&TEncoding::UTF8(), flux.get(), true, FEntete, u"  ");
    // Released only once the formatter exists; until then a failure still closes the stream.
    flux.release();  // now the formatter's
    FNomFichier = AFichier;
  }
  return *FFormateur;
}

// ---- TCustomJournal

TCustomJournal::TCustomJournal(StringView ANom, StringView AFichier, uint8_t ATriFichiers,
                               uint8_t AModeLiberation, bool AActif, int ATailleMaxMo, bool AIndicateur)
    : TObjetInterfacable(AModeLiberation == 1),
      FNom(ANom),
      FNomFichier(AFichier),
      FActif(AActif),
      FTailleMaxMo(ATailleMaxMo),
      FIndicateur(AIndicateur),
      FTriFichiers(ATriFichiers),
      FModeLiberation(AModeLiberation) {}

TCustomJournal::~TCustomJournal() = default;

void TCustomJournal::Ecrire(StringView ATexte) {
  if (FActif) EcrireBrut(ATexte);
}

void TCustomJournal::EcrireJSON(const TJSONValue* AValeur) {
  // Tested before the conversion, so an inactive journal does no JSON work. A value that cannot be
  // converted is dropped without an error for the caller.
  if (!FActif || !AValeur) return;
  String texte;
  try {
    texte = UTF8ToString(JSONEnTexteUtf8(*AValeur));
  } catch (const std::exception&) {
    return;
  }
  EcrireBrut(texte);
}

void TCustomJournal::FormaterEtEcrire(StringView AFormat, std::initializer_list<FormatArg> AArgs) {
  if (!FActif) return;
  if (const auto texte = FormatSansErreur(AFormat, AArgs)) EcrireBrut(*texte);
}

String TCustomJournal::DossierFamille() const { return DossierDuChemin(FNomFichier); }

String TCustomJournal::ExtensionFamille() const { return ExtensionDuChemin(FNomFichier); }

std::vector<TypeInfosFichier> TCustomJournal::ListerFichiers() {
  std::vector<TypeInfosFichier> fichiers;
  const String extension = ExtensionFamille();
  std::error_code ec;
  for (fs::directory_iterator it(CheminJournal(DossierFamille()), ec), fin; !ec && it != fin; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    TypeInfosFichier infos;
    infos.Nom = UTF8ToString(it->path().filename().string());
    // A name made of the extension alone is ignored.
    if (!StringView(infos.Nom).ends_with(extension) || infos.Nom.size() <= extension.size()) continue;
    infos.Date = DateDerniereEcriture(*it);
    infos.Taille = static_cast<int64_t>(it->file_size(ec));
    // The loop's next increment resets ec, so one unreadable file is skipped without ending the
    // listing.
    if (ec) continue;
    // Equal keys go before the files already listed.
    auto position =
        FTriFichiers == kTriFichiersParDate
            ? std::lower_bound(fichiers.begin(), fichiers.end(), infos,
                               [](const TypeInfosFichier& AA, const TypeInfosFichier& AB) { return AA.Date < AB.Date; })
            : std::lower_bound(fichiers.begin(), fichiers.end(), infos,
                               [](const TypeInfosFichier& AA, const TypeInfosFichier& AB) { return AA.Nom < AB.Nom; });
    // Inserting in place keeps the list ascending, by date or by name; Purger relies on this when
    // it walks from the end.
    fichiers.insert(position, std::move(infos));
  }
  return fichiers;
}

// Accepts a name with or without the extension: for a ".log" family, "a" and "a.log" give the same
// path.
String TCustomJournal::CheminFichier(StringView ANom) {
  const String extension = ExtensionFamille();
  // A name listed by ListerFichiers carries the extension already.
  if (!extension.empty() && ANom.size() > extension.size() && ANom.ends_with(extension))
    ANom.remove_suffix(extension.size());
  return TPath::CombinerNomExterieur(DossierFamille(), String(ANom) + extension);
}

void TCustomJournal::SupprimerFichier(StringView ANom) {
  try {
    const String chemin = CheminFichier(ANom);
    // The cache holds its file open with exclusive sharing, which would prevent the deletion on
    // Windows, so it is dropped first. The next write creates it again.
    if (FCache && FCache->NomFichier() == chemin) FCache.reset();
    std::error_code ec;
    fs::remove(CheminJournal(chemin), ec);
  } catch (const std::exception&) {
  }
}

void TCustomJournal::Purger() {
  // A limit of 0 means no trimming.
  if (FTailleMaxMo == 0) return;
  try {
    // Widened before multiplying, as 2048 MB would already overflow a 32-bit int.
    const int64_t limite = int64_t(FTailleMaxMo) * 1048576;
    const std::vector<TypeInfosFichier> fichiers = ListerFichiers();
    int64_t total = 0;
    // Walks from the last file backwards, adding sizes; once the limit is passed, that file and
    // all before it go. With a limit of 1048576 and sizes 400000, 500000, 600000, the last is kept
    // (600000), and the others are removed at 1100000 and 1500000. When sorted by name, names must
    // sort chronologically for the oldest to go.
    for (auto it = fichiers.rbegin(); it != fichiers.rend(); ++it) {
      total += it->Taille;
      if (total > limite) {
        std::error_code ec;
        fs::remove(CheminJournal(DossierFamille() + it->Nom), ec);
      }
    }
  } catch (const std::exception&) {
  }
}

void TCustomJournal::EcrireLigneFichierCourant(StringView ALigne) {
  if (!FCache)
    FCache = CreerPossede<TCacheFormateurFichierTexte>(FEntete.empty() ? String() : FEntete + u"\r\n");
  const String fichier = NomFichierCourant();
  // Folder creation and trimming happen only when the current name changes, not on each line.
  if (fichier != FDernierFichier) {
    const fs::path chemin = CheminJournal(fichier);
    std::error_code ec;
    if (chemin.has_parent_path()) fs::create_directories(chemin.parent_path(), ec);
    // Trimming comes before the new file is created, so that file is neither counted nor removed.
    // Continuing an existing file doesn't trim.
    if (!CheminExiste(fichier)) Purger();
  }
  FDernierFichier = fichier;
  FCache->GetFormateur(fichier).WriteString(ALigne);
}

}  // namespace orv
