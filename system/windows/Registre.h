// Reading and writing text values of the registry for the file dialogs (folders remembered per
// user), the support requests (the sender's details) and the debugging windows. Failures are
// kept in the object, never raised: callers test fWasError.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

class TRegistre {
public:
  TRegistre() = default;

  // Value AKey of key APath under HKEY_LOCAL_MACHINE, as text (the value's bytes up to the first
  // null character); empty with fWasError when the key or the value is missing.
  String LireClef(StringView APath, StringView AKey);
  // Same under HKEY_CURRENT_USER.
  String LireUserClef(StringView APath, StringView AKey);
  // Writes a text value under HKEY_CURRENT_USER, creating the key.
  void EcrireUserClef(StringView APath, StringView AKey, StringView AValue);

  bool fWasError = false;
  String fErrorMessage;

private:
  String Lire(uint32_t ARacine, StringView APath, StringView AKey);
};

}  // namespace orv
