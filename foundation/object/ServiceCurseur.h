// The screen's cursor as code below the windows sees it: a long wait shows the hourglass and puts
// the previous cursor back afterwards. The window layer registers its implementation in the
// process-wide extension dictionary under IServiceCurseurEcran::IID; without one, nothing is shown.
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"

namespace orv {

// The cursor values of the window layer.
inline constexpr int32_t kCurseurEcranParDefaut = 0;
inline constexpr int32_t kCurseurEcranSablier = -11;

class IServiceCurseurEcran : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{A3C86F12-5E07-4B9D-8D21-6F4E0B93C7A8}");
  virtual int32_t GetCurseur() = 0;
  virtual void SetCurseur(int32_t ACurseur) = 0;

protected:
  ~IServiceCurseurEcran() = default;
};

}  // namespace orv
