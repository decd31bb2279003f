// Root of every exception the console raises, and the run-time exceptions
// that streams, conversions and system calls report. Messages are French
// interface texts; what() gives them in UTF-8 for logs and test output.
#pragma once

#include <exception>
#include <string>

#include "platform/rtl/String.h"

namespace orv {

class Exception : public std::exception {
public:
  explicit Exception(String AMessage);
  ~Exception() override;

  const String& Message() const noexcept { return FMessage; }
  void SetMessage(String AMessage);
  const char* what() const noexcept override { return FMessageUtf8.c_str(); }

private:
  String FMessage;
  std::string FMessageUtf8;
};

// The message of any exception: an Exception's own, the UTF-8 text of another's what().
String MessageDe(const std::exception& AException);

#define ORV_EXCEPTION(Nom, Parent)                          \
  class Nom : public Parent {                               \
  public:                                                   \
    using Parent::Parent;                                   \
  }

// A silent abort: the main loop swallows it without any message.
ORV_EXCEPTION(EAbort, Exception);
ORV_EXCEPTION(EConvertError, Exception);
ORV_EXCEPTION(ERangeError, Exception);
ORV_EXCEPTION(EInvalidOperation, Exception);
ORV_EXCEPTION(EArgumentException, Exception);
// An argument outside the values the operation accepts.
ORV_EXCEPTION(EArgumentOutOfRangeException, EArgumentException);
ORV_EXCEPTION(ENotSupportedException, Exception);
ORV_EXCEPTION(EStreamError, Exception);
ORV_EXCEPTION(EReadError, EStreamError);
ORV_EXCEPTION(EWriteError, EStreamError);
ORV_EXCEPTION(EFOpenError, EStreamError);
ORV_EXCEPTION(EFCreateError, EStreamError);
// Errors of the containers (a key entered twice, a key looked up that is not there).
ORV_EXCEPTION(EListError, Exception);
// A checked conversion of an object to a class it is not an instance of.
ORV_EXCEPTION(EInvalidCast, Exception);
// An interface asked of an object that does not provide it.
ORV_EXCEPTION(EIntfCastError, Exception);

inline constexpr StringView SGenericDuplicateItem = u"Doublons non autorisés";
inline constexpr StringView SGenericItemNotFound = u"Élément introuvable";
// An index outside a list (raised with EListError, formatted with the index).
inline constexpr StringView SListIndexError = u"Index de liste hors limites (%d)";
// An index outside its container (raised with ERangeError).
inline constexpr StringView SRangeError = u"Erreur de vérification d'étendue";
// An argument outside the values the operation accepts (raised with EArgumentOutOfRangeException).
inline constexpr StringView SArgumentOutOfRange = u"Argument hors limites";
inline constexpr StringView SInvalidCast = u"Transtypage de classe incorrect";
inline constexpr StringView SIntfCastError = u"Interface non supportée";
// An argument out of what the operation accepts (raised with EArgumentException).
inline constexpr StringView SArgumentInvalid = u"Argument non valide";

// A failed system call; ErrorCode is the errno value.
class EOSError : public Exception {
public:
  EOSError(String AMessage, int AErrorCode) : Exception(std::move(AMessage)), ErrorCode(AErrorCode) {}
  int ErrorCode;
};

// The system's text for an errno value.
String SysErrorMessage(int AErrorCode);

// Raises EOSError for the current errno, "<operation> : <system text>".
[[noreturn]] void RaiseLastOSError(StringView AOperation);
// The same for a given errno value: how the platform layer reports a failed call.
[[noreturn]] void RaiseOSError(int AErrorCode, StringView AOperation);

}  // namespace orv
