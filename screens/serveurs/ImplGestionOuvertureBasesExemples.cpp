/*
 * Builds a list of example bases from two sources, a semicolon-separated option and an ini file
 * found by searching folders, then opens one through the interface the caller passes. The short
 * Ouvrir supplies the module's folder to the long one, which calls ListerBasesExemples and
 * branches on how many entries come back. ListerBasesExemples relies on ChercherExConfig for the
 * ini file, whose folder becomes the root of the paths listed in it. No state is kept between
 * calls, so the list is rebuilt at each opening.
 */
#include "screens/serveurs/ImplGestionOuvertureBasesExemples.h"

#include <filesystem>
#include <system_error>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "foundation/text/KBPath.h"
#include "lists/selection/KBSelec.h"
#include "lists/selection/KBSelecStd.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFiles.h"
#include "platform/vcl/Classes.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_BasesExemples.h"

namespace orv {

namespace {

namespace fs = std::filesystem;

// Deeper folders than this are not searched: an installation is not that deep.
constexpr int kProfondeurMaxExConfig = 16;

fs::path CheminBaseExemple(const String& AChemin) { return fs::path(UTF8Encode(AChemin)); }
String TexteCheminBaseExemple(const fs::path& AChemin) { return UTF8ToString(AChemin.string()); }

// A folder's own file is tested before its subfolders, so within one branch the shallowest file
// wins. The search starts at depth 0; a folder at depth 16 still has its own file tested, but its
// subfolders are not entered.
String ChercherExConfigDans(const fs::path& ADossier, int AProfondeur) {
  std::error_code erreur;
  const fs::path fichier = ADossier / "ExConfig.ini";
  if (fs::is_regular_file(fichier, erreur)) return TexteCheminBaseExemple(fichier);
  if (AProfondeur >= kProfondeurMaxExConfig) return {};
  // With the error_code overloads an unreadable folder ends this loop instead of throwing, and the
  // search goes on with the caller's next folder.
  for (fs::directory_iterator it(ADossier, erreur), fin; !erreur && it != fin; it.increment(erreur)) {
    // Following a link that points back to a parent folder would make the search go round in
    // circles until the depth limit.
    if (it->is_symlink(erreur) || !it->is_directory(erreur)) continue;
    if (String trouve = ChercherExConfigDans(it->path(), AProfondeur + 1); !trouve.empty()) return trouve;
  }
  return {};
}

}  // namespace

String TGestionOuvertureBasesExemples::ChercherExConfig(const String& ADossier) {
  return ChercherExConfigDans(CheminBaseExemple(ADossier), 0);
}

std::vector<TypeBaseExemple> TGestionOuvertureBasesExemples::ListerBasesExemples(const String& ADossierProgramme) {
  std::vector<TypeBaseExemple> bases;
  const auto& options = OptionsCommunProduits().PersonnalisationBasesExemples;
  const String& miennes = options.MesBasesExemples;
  if (!miennes.empty()) {
    size_t debut = 0;
    // For "a;b" (size 3) the first pass ends at 1 and restarts at 2, the second ends at 3 and sets
    // debut to 4, which stops the loop. Doubled or trailing semicolons give empty parts, skipped
    // below.
    while (debut <= miennes.size()) {
      size_t fin = miennes.find(u';', debut);
      if (fin == String::npos) fin = miennes.size();
      const String partie = miennes.substr(debut, fin - debut);
      debut = fin + 1;
      if (partie.empty()) continue;
      std::error_code erreur;
      const fs::path chemin = CheminBaseExemple(partie);
      // A folder gives its direct files without descending, whereas a file named outright is taken
      // whatever its extension. A part that is neither is dropped silently.
      if (fs::is_directory(chemin, erreur)) {
        std::vector<fs::path> fichiers;
        for (fs::directory_iterator it(chemin, erreur), f; !erreur && it != f; it.increment(erreur))
          if (it->is_regular_file(erreur) && EgalSansCasse(UTF8ToString(it->path().extension().string()), u".orv"))
            fichiers.push_back(it->path());
        for (const fs::path& fichier : fichiers)
          bases.push_back({TPath::Make(partie, UTF8ToString(fichier.filename().string()), true), u"", false});
      } else if (fs::is_regular_file(chemin, erreur)) {
        bases.push_back({partie, u"", false});
      }
    }
    // Read inside the test on the option's text: when that text is empty, the ini file is used
    // whatever this flag says.
    if (options.IgnorerBasesOfficielles) return bases;
  }
  const String exConfig = ChercherExConfig(ADossierProgramme);
  if (exConfig.empty()) return bases;
  const String dossier = TexteCheminBaseExemple(CheminBaseExemple(exConfig).parent_path());
  const TMemIniFile ini(exConfig);
  for (const String& section : ini.ReadSections()) {
    if (section.rfind(u"Base_", 0) != 0) continue;
    TypeBaseExemple base;
    base.NomFichier = TPath::Make(dossier, ini.ReadString(section, u"Chemin", u""), true);
    // A missing or non-numeric value counts as 0, so the base is then not an archive.
    base.EstUneArchive = StrToIntDef(ini.ReadString(section, u"Archive", u"0"), 0) != 0;
    std::error_code erreur;
    if (fs::is_regular_file(CheminBaseExemple(base.NomFichier), erreur)) bases.push_back(base);
  }
  return bases;
}

void TGestionOuvertureBasesExemples::Ouvrir(const Ref<IGestionOuvertureFichierBaseExemple>& AGestionOuverture) {
  Ouvrir(AGestionOuverture, TPath::RepertoireModule(true));
}

void TGestionOuvertureBasesExemples::Ouvrir(const Ref<IGestionOuvertureFichierBaseExemple>& AGestionOuverture,
                                            const String& ADossierProgramme) {
  const std::vector<TypeBaseExemple> bases = ListerBasesExemples(ADossierProgramme);
  if (bases.empty()) {
    AfficherInformation(LoadResString(RS_BEX_AucuneBaseExemple), u"");
    return;
  }
  if (bases.size() == 1) {
    AGestionOuverture->OuvrirBaseExemple(bases.front());
    return;
  }
  // The names go in by the order of the bases, because the index chosen in the window is used
  // directly on that vector.
  TStringList noms;
  for (const TypeBaseExemple& base : bases)
    noms.Add(UTF8ToString(CheminBaseExemple(base.NomFichier).filename().string()));
  const auto contenu = CreerPossede<TContenuSelecStrings>(false, &noms, u"");
  TKBSelec& fenetre = TKBSelec::Create(LoadResString(RS_BEX_BasesExemples), nullptr);
  int32_t choix = -1;
  try {
    choix = fenetre.SaisirChoixUnique(contenu.get(), static_cast<int32_t>(bases.size()), -1, -1, 0,
                                      TypeOptionsSelec{cSelecModale, cSelecResizeable}, TypeOptionsListeSelec{});
  } catch (...) {
    Liberer(&fenetre);
    throw;
  }
  // The window is released on both paths, and here before the base opens. An index outside the
  // list, such as the initial -1, opens nothing.
  Liberer(&fenetre);
  if (choix >= 0 && static_cast<size_t>(choix) < bases.size()) AGestionOuverture->OuvrirBaseExemple(bases[choix]);
}

}  // namespace orv
