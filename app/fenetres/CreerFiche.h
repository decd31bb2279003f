// The making of the application's forms: each is owned by the windows' application (which frees
// the forms left at its end), the first one made becomes the main form, and each takes the skin's
// background colour, style elements and font. GUI thread only, while the windows' application
// exists.
#pragma once

#include <type_traits>
#include <utility>

#include "platform/vcl/Forms.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

template <class T, class... Args>
T& CreerFiche(Args&&... AArgs) {
  T& fiche = Creer<T>(ComposantApplication(), std::forward<Args>(AArgs)...);
  if constexpr (std::is_base_of_v<TCustomForm, T>) {
    if (Application() && !Application()->MainForm()) Application()->SetMainForm(&fiche);
    PreparerFiche(&fiche);
  }
  return fiche;
}

}  // namespace orv
