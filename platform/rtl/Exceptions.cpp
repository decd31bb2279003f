/*
 * Builds exceptions that hold their text twice, in UTF-16 for display and in UTF-8 for what(), and
 * turns errno values into EOSError through one path, RaiseOSError.
 */
#include "platform/rtl/Exceptions.h"

#include <cerrno>
#include <cstring>

namespace orv {

Exception::Exception(String AMessage) : FMessage(std::move(AMessage)), FMessageUtf8(UTF8Encode(FMessage)) {}

Exception::~Exception() = default;

String MessageDe(const std::exception& AException) {
  if (const auto* e = dynamic_cast<const Exception*>(&AException)) return e->Message();
  return UTF8ToString(AException.what());
}

void Exception::SetMessage(String AMessage) {
  FMessage = std::move(AMessage);
  // Without this refresh, what() would go on returning the former text.
  FMessageUtf8 = UTF8Encode(FMessage);
}

String SysErrorMessage(int AErrorCode) {
  char buffer[256];
  // GNU strerror_r returns the text, which may not be in buffer.
  return UTF8ToString(strerror_r(AErrorCode, buffer, sizeof buffer));
}

// errno is read before the message is built, as building it may change errno.
void RaiseLastOSError(StringView AOperation) { RaiseOSError(errno, AOperation); }

void RaiseOSError(int ACode, StringView AOperation) {
  String message(AOperation);
  message += u" : ";
  message += SysErrorMessage(ACode);
  throw EOSError(std::move(message), ACode);
}

}  // namespace orv
