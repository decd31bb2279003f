/*
 * Checks a rendered image against a stored PNG pixel by pixel and reports the outcome as a
 * GoogleTest result. The overloads narrow down to ComparerAvecReferenceDans: a bitmap becomes an
 * image, the caller's source file becomes a folder. There an environment variable first decides
 * between rewriting the reference and comparing. A comparison removes the earlier result files,
 * then checks presence, size and pixels in that order, and writes images only when it fails.
 */
#include "platform/vcl/essais/Reference.h"

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/essais/Environnement.h"

namespace orv {

namespace {

namespace fs = std::filesystem;

// Only the exact value "1" asks for a rewrite; unset, empty or "true" means compare.
bool MiseAJourDemandee() {
  const char* v = std::getenv("ORV_MAJ_REFERENCES");
  return v && std::strcmp(v, "1") == 0;
}

// Differing pixels in pure red over a pale copy of the image obtained (no
// pale pixel can be pure red: every channel stays at 191 or more).
QImage ImageDifferences(const QImage& AObtenu, const QImage& AReference, int ATolerance, long& ANombre) {
  QImage diff(AObtenu.size(), QImage::Format_ARGB32);
  ANombre = 0;
  for (int y = 0; y < AObtenu.height(); ++y) {
    // Reading rows as QRgb needs 32-bit pixels, and the same x and y must exist in both images:
    // the caller converts both to ARGB32 and turns away unequal sizes before calling.
    auto* ligneO = reinterpret_cast<const QRgb*>(AObtenu.constScanLine(y));
    auto* ligneR = reinterpret_cast<const QRgb*>(AReference.constScanLine(y));
    auto* ligneD = reinterpret_cast<QRgb*>(diff.scanLine(y));
    for (int x = 0; x < AObtenu.width(); ++x) {
      QRgb o = ligneO[x], r = ligneR[x];
      // Each channel is judged alone and the bound is allowed: with a tolerance of 8, red 100
      // against 108 matches, against 109 differs.
      bool differe = std::abs(qRed(o) - qRed(r)) > ATolerance || std::abs(qGreen(o) - qGreen(r)) > ATolerance ||
                     std::abs(qBlue(o) - qBlue(r)) > ATolerance || std::abs(qAlpha(o) - qAlpha(r)) > ATolerance;
      if (differe) {
        ++ANombre;
        ligneD[x] = qRgb(255, 0, 0);
      } else {
        // Integer division maps 0 to 191 and 255 to 191 + 63 = 254. qRgb makes the result opaque,
        // so the alpha of the image obtained does not show here.
        auto pale = [](int AC) { return 191 + AC / 4; };
        ligneD[x] = qRgb(pale(qRed(o)), pale(qGreen(o)), pale(qBlue(o)));
      }
    }
  }
  return diff;
}

std::string Chemin(const fs::path& AP) { return AP.string(); }

}  // namespace

fs::path DossierReferences(const char* AFichierSource) {
  fs::path source(AFichierSource);
  if (source.is_absolute()) return source.parent_path() / "references";
  // A compiler cache with a base folder names sources relative to the folder
  // the compiler ran in (the build folder under Ninja); failing that, the
  // path is taken below the source root, past its leading "..".
  fs::path depuisConstruction = (fs::path(DossierConstructionEssais()) / source).lexically_normal();
  // The test is on the source file, not on its references folder, which may not exist before the
  // first reference is written.
  if (fs::exists(depuisConstruction)) return depuisConstruction.parent_path() / "references";
  fs::path relatif;
  bool debut = true;
  for (const fs::path& partie : source) {
    // Only the leading dots go: "../../essais/a.cpp" becomes "essais/a.cpp", while a ".." after
    // the first real name is kept as part of the path.
    if (debut && (partie == ".." || partie == ".")) continue;
    debut = false;
    relatif /= partie;
  }
  return (fs::path(RacineSourcesEssais()) / relatif).parent_path() / "references";
}

testing::AssertionResult ComparerAvecReference(const QImage& AImage, std::string_view ANom, int ATolerance,
                                               double APartMaximale, const char* AFichierAppelant) {
  return ComparerAvecReferenceDans(DossierReferences(AFichierAppelant), AImage, ANom, ATolerance, APartMaximale);
}

testing::AssertionResult ComparerAvecReference(const TBitmap& ABitmap, std::string_view ANom, int ATolerance,
                                               double APartMaximale, const char* AFichierAppelant) {
  return ComparerAvecReference(ImageQt(ABitmap), ANom, ATolerance, APartMaximale, AFichierAppelant);
}

testing::AssertionResult ComparerAvecReferenceDans(const fs::path& ADossier, const QImage& AImage,
                                                   std::string_view ANom, int ATolerance, double APartMaximale) {
  const std::string nom(ANom);
  const fs::path reference = ADossier / (nom + ".png");
  const QImage obtenu = AImage.convertToFormat(QImage::Format_ARGB32);
  // A rewrite returns before the tolerance, the share or the old result files are looked at.
  if (MiseAJourDemandee()) {
    fs::create_directories(ADossier);
    if (!obtenu.save(QString::fromStdString(Chemin(reference)), "PNG"))
      return testing::AssertionFailure() << "impossible d'écrire la référence " << reference;
    return testing::AssertionSuccess() << "référence réécrite : " << reference;
  }

  const fs::path resultats = DossierResultatsEssais();
  fs::create_directories(resultats);
  const fs::path fichierObtenu = resultats / (nom + ".obtenu.png");
  const fs::path fichierDiff = resultats / (nom + ".diff.png");
  // Cleared before any check, so that an image found after a passing comparison is not a leftover
  // from an earlier failure. Removing a file that is not there is no error.
  fs::remove(fichierObtenu);
  fs::remove(fichierDiff);

  QImage attendu;
  if (!fs::exists(reference) || !attendu.load(QString::fromStdString(Chemin(reference)), "PNG")) {
    obtenu.save(QString::fromStdString(Chemin(fichierObtenu)), "PNG");
    return testing::AssertionFailure() << "référence absente ou illisible : " << reference
                                       << " ; image obtenue : " << fichierObtenu
                                       << " (ORV_MAJ_REFERENCES=1 l'écrit comme référence)";
  }
  // The PNG reader chooses the pixel format from the file, so the reference needs the same
  // conversion as the image obtained.
  attendu = attendu.convertToFormat(QImage::Format_ARGB32);

  if (attendu.size() != obtenu.size()) {
    obtenu.save(QString::fromStdString(Chemin(fichierObtenu)), "PNG");
    return testing::AssertionFailure() << "taille " << obtenu.width() << " x " << obtenu.height()
                                       << " au lieu de " << attendu.width() << " x " << attendu.height()
                                       << " (référence " << reference << ") ; image obtenue : " << fichierObtenu;
  }

  long differents = 0;
  QImage diff = ImageDifferences(obtenu, attendu, ATolerance, differents);
  const long total = long(obtenu.width()) * obtenu.height();
  // With a share of 0, a single differing pixel fails. With 0.25, a 100 x 50 image may have 1250
  // of its 5000 pixels differ.
  if (double(differents) <= APartMaximale * double(total)) return testing::AssertionSuccess();
  obtenu.save(QString::fromStdString(Chemin(fichierObtenu)), "PNG");
  diff.save(QString::fromStdString(Chemin(fichierDiff)), "PNG");
  return testing::AssertionFailure() << differents << " pixels sur " << total << " diffèrent de plus de "
                                     << ATolerance << " (au plus " << APartMaximale * 100
                                     << " % admis) de la référence " << reference << " ; image obtenue : "
                                     << fichierObtenu << " ; différences en rouge : " << fichierDiff;
}

}  // namespace orv
