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

void RaiseLastOSError(StringView operation) {
  int code = errno;
  char buffer[256];
  // GNU strerror_r returns the text, which may not be in buffer.
  const char* texte = strerror_r(code, buffer, sizeof buffer);
  String message(operation);
  message += u" : ";
  message += UTF8ToString(texte);
  throw EOSError(std::move(message), code);
}

}  // namespace orv
