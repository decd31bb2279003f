#include "platform/rtl/Exceptions.h"

#include <cerrno>
#include <cstring>

namespace orv {

Exception::Exception(String message)
    : FMessage(std::move(message)), FMessageUtf8(UTF8Encode(FMessage)) {}

Exception::~Exception() = default;

void Exception::SetMessage(String message) {
  FMessage = std::move(message);
  FMessageUtf8 = UTF8Encode(FMessage);
}

String SysErrorMessage(int errorCode) {
  char buffer[256];
  // GNU strerror_r returns the text, which may not be in buffer.
  return UTF8ToString(strerror_r(errorCode, buffer, sizeof buffer));
}

void RaiseLastOSError(StringView operation) { RaiseOSError(errno, operation); }

void RaiseOSError(int code, StringView operation) {
  String message(operation);
  message += u" : ";
  message += SysErrorMessage(code);
  throw EOSError(std::move(message), code);
}

}  // namespace orv
