/*
 * Unpacks a picture into float pixels, resamples them in two passes and rounds them back to bytes.
 * Both overloads follow this path and differ only in how they read and write their rows. The
 * weights are computed once per axis, since they depend only on the two lengths, and then serve
 * every row or column. Sides that are not positive are turned away before any of this, as the
 * weight computation needs at least one source pixel.
 */
#include "platform/vcl/ImageCubique.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv {

namespace {

// Premultiplied B, G, R, A per pixel, rows top first.
struct TPlanRgba {
  int Largeur = 0;
  int Hauteur = 0;
  // Largeur * Hauteur * 4 values on the scale of 0 to 255. After a pass they may lie outside it,
  // because the kernel has negative weights; only the conversion to bytes clamps them.
  std::vector<float> Valeurs;
};

// 1 at 0, and 0 at every other whole distance, so a resize to the same size gives the pixels back
// unchanged. In between, 0.5 gives 0.5625 and 1.5 gives -0.0625; the negative part keeps edges
// sharp.
double NoyauCatmullRom(double AX) {
  AX = std::fabs(AX);
  if (AX < 1) return (1.5 * AX - 2.5) * AX * AX + 1;
  if (AX < 2) return ((-0.5 * AX + 2.5) * AX - 4) * AX + 2;
  return 0;
}

// The weights of target pixel x run from Debuts[x] up to but not including Debuts[x + 1], so
// Debuts has one entry more than there are target pixels.
struct TContributions {
  std::vector<int> Debuts;   // per target pixel: index in Indices/Poids
  std::vector<int> Indices;  // source pixels, edges repeated
  std::vector<float> Poids;  // normalised weights
};

// Both lengths must be at least 1: the ratio divides by ACible, and the clamp below needs a range
// that is not empty.
TContributions Contributions(int ASource, int ACible) {
  TContributions c;
  const double rapport = static_cast<double>(ASource) / ACible;
  // Enlarging keeps the kernel's reach of 2 source pixels; shrinking widens it by the ratio, so
  // that no source pixel is skipped.
  const double etirement = std::max(1.0, rapport);
  const double rayon = 2 * etirement;
  for (int x = 0; x < ACible; ++x) {
    c.Debuts.push_back(static_cast<int>(c.Indices.size()));
    // From 4 pixels to 2, rapport is 2 and target pixel 0 has its centre at 0.5; with a rayon of 4
    // it takes the source pixels -3 to 4.
    const double centre = (x + 0.5) * rapport - 0.5;
    const int premier = static_cast<int>(std::floor(centre - rayon)) + 1;
    const int dernier = static_cast<int>(std::floor(centre + rayon));
    double somme = 0;
    const size_t debut = c.Poids.size();
    for (int i = premier; i <= dernier; ++i) {
      const double poids = NoyauCatmullRom((i - centre) / etirement);
      if (poids == 0) continue;
      // The weight belongs to the position before the clamp. In the example above, -3 to 0 all
      // become pixel 0, which is listed four times and has its weights added up.
      c.Indices.push_back(std::clamp(i, 0, ASource - 1));
      c.Poids.push_back(static_cast<float>(poids));
      somme += poids;
    }
    // A widened kernel sums to about etirement instead of 1; without the division, shrinking would
    // brighten the picture.
    if (somme != 0)
      for (size_t k = debut; k < c.Poids.size(); ++k) c.Poids[k] = static_cast<float>(c.Poids[k] / somme);
  }
  // Closes the range of the last target pixel.
  c.Debuts.push_back(static_cast<int>(c.Indices.size()));
  return c;
}

TPlanRgba Redimensionner(const TPlanRgba& ASource, int ALargeur, int AHauteur) {
  // Across the rows first, then down the columns.
  const TContributions cx = Contributions(ASource.Largeur, ALargeur);
  // Already as wide as the target but still as high as the source, so the second pass only has to
  // mix rows.
  TPlanRgba intermediaire{ALargeur, ASource.Hauteur, {}};
  intermediaire.Valeurs.assign(static_cast<size_t>(ALargeur) * ASource.Hauteur * 4, 0.0f);
  for (int y = 0; y < ASource.Hauteur; ++y) {
    const float* ligne = ASource.Valeurs.data() + static_cast<size_t>(y) * ASource.Largeur * 4;
    float* cible = intermediaire.Valeurs.data() + static_cast<size_t>(y) * ALargeur * 4;
    for (int x = 0; x < ALargeur; ++x)
      for (int k = cx.Debuts[x]; k < cx.Debuts[x + 1]; ++k)
        for (int canal = 0; canal < 4; ++canal) cible[4 * x + canal] += cx.Poids[k] * ligne[4 * cx.Indices[k] + canal];
  }
  const TContributions cy = Contributions(ASource.Hauteur, AHauteur);
  TPlanRgba resultat{ALargeur, AHauteur, {}};
  resultat.Valeurs.assign(static_cast<size_t>(ALargeur) * AHauteur * 4, 0.0f);
  const size_t pas = static_cast<size_t>(ALargeur) * 4;
  for (int y = 0; y < AHauteur; ++y) {
    float* cible = resultat.Valeurs.data() + y * pas;
    for (int k = cy.Debuts[y]; k < cy.Debuts[y + 1]; ++k) {
      const float* ligne = intermediaire.Valeurs.data() + cy.Indices[k] * pas;
      const float poids = cy.Poids[k];
      // All the values of a row share the same vertical weight, so the row is added as a whole
      // without telling pixels or channels apart.
      for (size_t i = 0; i < pas; ++i) cible[i] += poids * ligne[i];
    }
  }
  return resultat;
}

// Rounds to the nearest and absorbs the kernel's overshoot: -3.2 gives 0, 260 gives 255.
uint8_t Octet(double AV) { return static_cast<uint8_t>(std::clamp(std::lround(AV), 0L, 255L)); }

// Straight B, G, R and opacity of a premultiplied pixel.
void Deprecalculer(const float* APixel, uint8_t* ABgr, uint8_t& AAlpha) {
  const double a = std::clamp<double>(APixel[3], 0, 255);
  AAlpha = Octet(a);
  // The test is on the rounded opacity: below 0.5 the pixel becomes black and fully transparent,
  // which also keeps the division away from 0.
  for (int canal = 0; canal < 3; ++canal) ABgr[canal] = AAlpha == 0 ? 0 : Octet(APixel[canal] * 255.0 / a);
}

// Floats keep what bytes would lose: a colour of 128 at opacity 128 becomes about 64.25, from
// which Deprecalculer finds 128 again.
void Precalculer(float* APixel, const uint8_t* ABgr, uint8_t AAlpha) {
  for (int canal = 0; canal < 3; ++canal) APixel[canal] = ABgr[canal] * AAlpha / 255.0f;
  APixel[3] = AAlpha;
}

bool Vide(int ALargeurSource, int AHauteurSource, int ALargeur, int AHauteur) {
  return ALargeurSource <= 0 || AHauteurSource <= 0 || ALargeur <= 0 || AHauteur <= 0;
}

}  // namespace

std::unique_ptr<TBitmap> RedimensionnerImageCubique(const TBitmap& ASource, int ALargeur, int AHauteur) {
  auto resultat = std::make_unique<TBitmap>();
  const bool alpha = ASource.PixelFormat() == pf32bit;
  resultat->SetPixelFormat(ASource.PixelFormat());
  // The empty result already has the source's pixel format.
  if (Vide(ASource.Width(), ASource.Height(), ALargeur, AHauteur)) return resultat;
  const int octets = alpha ? 4 : 3;
  TPlanRgba source{ASource.Width(), ASource.Height(), {}};
  source.Valeurs.resize(static_cast<size_t>(source.Largeur) * source.Hauteur * 4);
  for (int y = 0; y < source.Hauteur; ++y) {
    const uint8_t* ligne = ASource.ScanLine(y);
    float* cible = source.Valeurs.data() + static_cast<size_t>(y) * source.Largeur * 4;
    for (int x = 0; x < source.Largeur; ++x)
      Precalculer(cible + 4 * x, ligne + octets * x, alpha ? ligne[octets * x + 3] : 255);
  }
  const TPlanRgba plan = Redimensionner(source, ALargeur, AHauteur);
  resultat->SetSize(ALargeur, AHauteur);
  for (int y = 0; y < AHauteur; ++y) {
    uint8_t* ligne = resultat->ScanLine(y);
    const float* valeurs = plan.Valeurs.data() + static_cast<size_t>(y) * ALargeur * 4;
    for (int x = 0; x < ALargeur; ++x) {
      // Without an opacity byte each source pixel counted as 255, and the weights sum to 1, so a
      // comes back as 255 and is not written.
      uint8_t a = 255;
      Deprecalculer(valeurs + 4 * x, ligne + octets * x, a);
      if (alpha) ligne[octets * x + 3] = a;
    }
  }
  return resultat;
}

std::unique_ptr<TPngImage> RedimensionnerImageCubique(const TPngImage& ASource, int ALargeur, int AHauteur) {
  auto resultat = std::make_unique<TPngImage>();
  // The copy is there for the source's format; its pixels are all rewritten after SetSize.
  resultat->Assign(ASource);
  if (Vide(ASource.Width(), ASource.Height(), ALargeur, AHauteur)) {
    resultat->SetSize(0, 0);
    return resultat;
  }
  TPlanRgba source{ASource.Width(), ASource.Height(), {}};
  source.Valeurs.resize(static_cast<size_t>(source.Largeur) * source.Hauteur * 4);
  for (int y = 0; y < source.Hauteur; ++y) {
    const uint8_t* bgr = ASource.Scanline(y);
    // May be null, in which case the pixels count as opaque and no opacity is written back below.
    const uint8_t* a = ASource.AlphaScanline(y);
    float* cible = source.Valeurs.data() + static_cast<size_t>(y) * source.Largeur * 4;
    for (int x = 0; x < source.Largeur; ++x) Precalculer(cible + 4 * x, bgr + 3 * x, a ? a[x] : 255);
  }
  const TPlanRgba plan = Redimensionner(source, ALargeur, AHauteur);
  resultat->SetSize(ALargeur, AHauteur);
  for (int y = 0; y < AHauteur; ++y) {
    uint8_t* bgr = resultat->Scanline(y);
    uint8_t* a = resultat->AlphaScanline(y);
    const float* valeurs = plan.Valeurs.data() + static_cast<size_t>(y) * ALargeur * 4;
    for (int x = 0; x < ALargeur; ++x) {
      uint8_t opacite = 255;
      Deprecalculer(valeurs + 4 * x, bgr + 3 * x, opacite);
      if (a) a[x] = opacite;
    }
  }
  return resultat;
}

}  // namespace orv
