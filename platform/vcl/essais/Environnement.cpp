/*
 * Sets the environment variables that Qt and fontconfig read when they start, then checks that
 * fonts resolve to known files. PreparerEnvironnementGraphique therefore has to run before either
 * library is initialised, and before VerifierPolicesEpinglees, which loads the configuration it
 * names. The check compares the file found for each family in the table, then looks up the
 * families of the substitution table in it.
 */
#include "platform/vcl/essais/Environnement.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <system_error>

#include "platform/rtl/String.h"
#include "platform/vcl/Graphics.h"

namespace orv {

namespace {

// A family to ask for, the file it must resolve to, and the package the error message tells the
// reader to install.
struct PoliceEpinglee {
  const char* Famille;
  const char* Fichier;
  const char* Paquet;
};

constexpr PoliceEpinglee kPolicesEpinglees[] = {
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
    {"Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", "fonts-liberation2"},
    {"Liberation Mono", "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf", "fonts-liberation2"},
    {"Carlito", "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf", "fonts-crosextra-carlito"},
    // The generic families, which the toolkit's own text (menus, default
    // font) asks for, and a name no folder holds.
    {"Sans Serif", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
    {"serif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", "fonts-dejavu-core"},
    {"monospace", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "fonts-dejavu-core"},
    {"Segoe UI", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
};

// The face fontconfig gives for a family name, as a file; empty when none.
std::string FichierPolice(FcConfig* AConfig, const char* AFamille) {
  FcPattern* motif = FcPatternCreate();
  FcPatternAddString(motif, FC_FAMILY, reinterpret_cast<const FcChar8*>(AFamille));
  // The configuration's rules and then the defaults have to be applied to the pattern before
  // FcFontMatch, or the aliases in fonts.conf would have no effect on the result.
  FcConfigSubstitute(AConfig, motif, FcMatchPattern);
  FcDefaultSubstitute(motif);
  FcResult resultat;
  FcPattern* police = FcFontMatch(AConfig, motif, &resultat);
  std::string fichier;
  FcChar8* chemin = nullptr;
  if (police && FcPatternGetString(police, FC_FILE, 0, &chemin) == FcResultMatch)
    fichier = reinterpret_cast<const char*>(chemin);
  // chemin points into this pattern, so the path is copied into fichier before the pattern is
  // destroyed.
  if (police) FcPatternDestroy(police);
  FcPatternDestroy(motif);
  return fichier;
}

bool MemeFichier(const std::string& AA, const char* AB) {
  std::error_code erreur;
  // Compares the files themselves, so a path through a symbolic link still matches. With the error
  // code, a missing file gives false instead of an exception.
  return !AA.empty() && std::filesystem::equivalent(AA, AB, erreur);
}

}  // namespace

void PreparerEnvironnementGraphique() {
  // The 0 keeps a platform the caller has already chosen; the other variables are overwritten.
  setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
  setenv("QT_FONT_DPI", "96", 1);
  setenv("QT_SCALE_FACTOR", "1", 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  setenv("FONTCONFIG_FILE", FichierFontsConfEssais(), 1);
}

std::string VerifierPolicesEpinglees() {
  // This configuration is separate from the library's current one and belongs to this function,
  // which destroys it at the end.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return std::string("fontconfig ne peut pas lire ") + FichierFontsConfEssais();
  std::string erreurs;
  for (const PoliceEpinglee& p : kPolicesEpinglees) {
    std::string fichier = FichierPolice(config, p.Famille);
    // A mismatch adds its line and the loop goes on, so one run reports all the wrong fonts.
    if (MemeFichier(fichier, p.Fichier)) continue;
    for (const std::string& morceau :
         {std::string("La police « "), std::string(p.Famille), std::string(" » donne « "),
          fichier.empty() ? std::string("aucun fichier") : fichier, std::string(" » au lieu de « "),
          std::string(p.Fichier), std::string(" » : installez le paquet "), std::string(p.Paquet),
          std::string(" (scripts/setup.sh).\n")})
      erreurs += morceau;
  }
  // Every face of the substitution table is one of the pinned faces (the
  // pictograms' face is the application's own, installed at start-up).
  for (const TSubstitutionPolice& s : SubstitutionsPolices()) {
    if (s.Famille == kFamillePictogrammes) continue;
    // Converted to UTF-8 to compare with the table's names. This loop checks only that the family
    // is listed; the loop above has already checked its file.
    const std::string famille = UTF8Encode(s.Famille);
    bool epinglee = false;
    for (const PoliceEpinglee& p : kPolicesEpinglees) epinglee = epinglee || famille == p.Famille;
    if (!epinglee)
      erreurs += "La police « " + UTF8Encode(s.Nom) + " » est dessinée par « " + famille +
                 " », qui n'est pas une police épinglée.\n";
  }
  FcConfigDestroy(config);
  return erreurs;
}

std::filesystem::path DossierResultatsEssais() {
  return std::filesystem::path(DossierConstructionEssais()) / "resultats-essais";
}

}  // namespace orv
