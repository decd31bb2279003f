// The execution context of a server-side component: an identifier and a kind that choose its
// working folder (0 server, 1 planning, 2 installation, 3 versioned application), plus one free
// text. Implemented by system/environnement/ContexteExecution.h.
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"

namespace orv {

inline constexpr int32_t kGenreContexteServeur = 0;
inline constexpr int32_t kGenreContextePlanning = 1;
inline constexpr int32_t kGenreContexteInstallation = 2;
inline constexpr int32_t kGenreContexteAppliVersionnee = 3;

class IContexteExecution : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C3A81F52-6E07-4B9D-8D24-71F0B5E2A938}");
  virtual String GetIdentifiant() = 0;
  virtual String GetComplement() = 0;
  virtual void SetComplement(StringView ATexte) = 0;
  virtual int32_t GetGenre() = 0;

protected:
  ~IContexteExecution() = default;
};

}  // namespace orv
