// This computer as error reports and support requests name it.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The computer's DNS name: the host name, then "." and the domain when the
// host name does not carry one and the system knows it; empty when the host
// name cannot be read.
String NomDnsCompletPoste();

}  // namespace orv
