#include "platform/vcl/MetriquesPoliceQt.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/vcl/GraphicsQt.h"

namespace orv {

namespace {

// What decides how a font is realised; the name stands for its face.
struct ClePolice {
  String Nom;
  int Hauteur = 0;
  int PixelsPerInch = 0;
  TFontStyles Style;
  TFontQuality Qualite = fqDefault;

  bool Designe(const TFont& AFont) const {
    return Hauteur == AFont.Height() && PixelsPerInch == AFont.PixelsPerInch() && Style == AFont.Style() &&
           Qualite == AFont.Quality() && Nom == AFont.Name();
  }
};

struct MetriquesRetenues {
  ClePolice Cle;
  std::unique_ptr<QFontMetrics> Metriques;
};

// A handful of fonts are in use at a time; the most recent come first.
constexpr size_t kPolicesRetenues = 32;

}  // namespace

const QFontMetrics& MetriquesPolice(const TFont& AFont) {
  // Never freed: fonts must not be released after the application object.
  thread_local auto& retenues = *new std::vector<MetriquesRetenues>;
  const auto trouvee = std::find_if(retenues.begin(), retenues.end(),
                                    [&](const MetriquesRetenues& AM) { return AM.Cle.Designe(AFont); });
  if (trouvee != retenues.end()) {
    std::rotate(retenues.begin(), trouvee, trouvee + 1);
    return *retenues.front().Metriques;
  }
  if (retenues.size() >= kPolicesRetenues) retenues.pop_back();
  MetriquesRetenues nouvelles{ClePolice{AFont.Name(), AFont.Height(), AFont.PixelsPerInch(), AFont.Style(),
                                        AFont.Quality()},
                              std::make_unique<QFontMetrics>(PoliceQt(AFont))};
  retenues.insert(retenues.begin(), std::move(nouvelles));
  return *retenues.front().Metriques;
}

}  // namespace orv
