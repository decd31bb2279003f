// The information messages of the console's message service (one closing button), given by the
// user interface and found in the extension dictionary. Any layer that must show a message to the
// user goes through AfficherInformation; without a registered service, nothing is shown.
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"

namespace orv {

class IAfficheurInformation : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{3E9B5D27-71C4-4A06-9F28-D6A41B0E8C53}");
  // An information message with one closing button; the modal result.
  virtual int32_t AfficherInformation(StringView ATexte, StringView ATitre, bool AHtml) = 0;

protected:
  ~IAfficheurInformation() = default;
};

// Shows ATexte through the registered message service, when there is one and the caller is the
// main thread.
void AfficherInformation(StringView ATexte);

}  // namespace orv
