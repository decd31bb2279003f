// Pictures taken from the clipboard (screen captures attached to support requests): a picture of
// the kind the caller wants, made from the clipboard's image. GUI thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/vcl/Graphics.h"

namespace orv {

class TKBClipboard {
public:
  TKBClipboard() = delete;

  // Makes an empty picture of the wanted kind.
  using TClasseGraphique = std::function<std::unique_ptr<TGraphic>()>;

  // A picture made by AClassGraphic holding the clipboard's image; nil when the clipboard holds
  // no image (or one the image limits refuse).
  static std::unique_ptr<TGraphic> CreateGraphicFromClipboard(const TClasseGraphique& AClassGraphic);

  // The same for a kind known when compiling: CreateGraphicFromClipboard<TPngImage>().
  template <class G>
  static std::unique_ptr<G> CreateGraphicFromClipboard() {
    std::unique_ptr<TGraphic> image = CreateGraphicFromClipboard([] { return std::make_unique<G>(); });
    return std::unique_ptr<G>(static_cast<G*>(image.release()));
  }
};

}  // namespace orv
