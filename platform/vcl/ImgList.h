// Image lists: small pictures of one size kept side by side, drawn by index
// with their transparent parts left out and, for a disabled command, in grey.
// The menus and actions give their items' ImageIndex against one; the
// context-menu builder copies a sub-menu's list with its items.
#pragma once

#include <memory>

#include "platform/rtl/Couleurs.h"
#include "platform/vcl/Classes.h"

namespace orv {

class TBitmap;
class TCanvas;

// "The usual colour": for AddMasked, the colour of the bitmap's corner.
inline constexpr TColor clDefault = 0x20000000;

class TCustomImageList : public TComponent {
public:
  explicit TCustomImageList(TComponent* AOwner);
  ~TCustomImageList() override;

  // The size of every image; changing it empties the list.
  int Width() const { return FWidth; }
  void SetWidth(int AWidth);
  int Height() const { return FHeight; }
  void SetHeight(int AHeight);
  int Count() const;

  // Adds the bitmap cut into images of Width from the left (one at least:
  // a narrower bitmap gives one image, padded transparent); the pixels whose
  // mask pixel is not black are transparent (no mask: those of the bitmap's
  // transparent colour when it is transparent, else none). Answers the
  // index of the first image added.
  int Add(const TBitmap& AImage, const TBitmap* AMask);
  // The same with the pixels of AMaskColor transparent; clDefault takes the
  // colour of the bitmap's bottom-left pixel.
  int AddMasked(const TBitmap& AImage, TColor AMaskColor);
  // Draws image AIndex with its top-left corner at (X, Y); a disabled one is
  // drawn in light grey. Nothing for an index outside the list.
  void Draw(TCanvas& ACanvas, int AX, int AY, int AIndex, bool AEnabled = true) const;
  // Takes the size and the images of ASource.
  void Assign(const TCustomImageList& ASource);
  void Clear();

  // Raised after the images or their size changed.
  TNotifyEvent OnChange;

private:
  friend struct AccesImagesListe;
  struct Impl;
  void Change();
  int FWidth = 16;
  int FHeight = 16;
  std::unique_ptr<Impl> FImpl;
};

class TImageList : public TCustomImageList {
public:
  using TCustomImageList::TCustomImageList;
};

}  // namespace orv
