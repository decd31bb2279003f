// A TrueType or OpenType font read from memory and looked at without being installed: its family
// and style names, the characters it has a glyph for and each glyph's outline. Used to check a
// font the program carries; GUI thread only (the font engine needs the graphical application).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"

namespace orv {

class TBitmap;

// One element of a glyph's outline, in pixels at the size the font was opened with (y downwards).
struct TElementContour {
  enum TGenre : uint8_t { ecDebut, ecLigne, ecCourbe, ecControleCourbe };
  TGenre Genre;
  double X;
  double Y;
  friend bool operator==(const TElementContour&, const TElementContour&) = default;
};

class TPoliceBrute {
public:
  // The font of the bytes (copied), opened at a pixel size; not Valide when the bytes are no font.
  TPoliceBrute(std::span<const uint8_t> AOctets, double ATaillePixels);
  ~TPoliceBrute();
  TPoliceBrute(const TPoliceBrute&) = delete;
  TPoliceBrute& operator=(const TPoliceBrute&) = delete;

  bool Valide() const;
  String Famille() const;
  String Style() const;
  // True when the font has a glyph of its own (not glyph 0) for the character.
  bool SupporteCaractere(char32_t ACaractere) const;
  // The outline of the character's glyph, in drawing order; empty when it has no ink.
  std::vector<TElementContour> Contour(char32_t ACaractere) const;
  // Fills the character's glyph, anti-aliased, in a colour on a bitmap: its em square (the size the
  // font was opened with) from (AX, AY), the baseline at the font's ascent below AY. Nothing is
  // drawn for a character without a glyph of its own.
  void Dessiner(char32_t ACaractere, TBitmap& ABitmap, int AX, int AY, TColor ACouleur) const;

private:
  struct Donnees;
  std::unique_ptr<Donnees> FDonnees;
};

}  // namespace orv
