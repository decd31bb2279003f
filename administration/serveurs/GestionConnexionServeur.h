// How the connection tab drives a connection to the network controller: the state of the
// connection, the controller's address and port, their reset, and the connect/disconnect switch.
// A data server's connection extension gives it for the server's own connection to the controller;
// the console's controller client gives it for the console's. GUI thread only.
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"

namespace orv {

class IGestionConnexionServeur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6B927A2F-FD1C-46A9-906A-621795739739}");
  // 0 idle (no attempt), 1 looking for the controller, 2 connected.
  virtual uint8_t GetEtatConnexion() = 0;
  virtual uint16_t GetPort() = 0;
  virtual void SetPort(uint16_t APort) = 0;
  virtual String GetAdresse() = 0;
  virtual void SetAdresse(const String& AAdresse) = 0;
  // Back to the default address and port.
  virtual void Reinitialiser() = 0;
  // Connects when idle, disconnects otherwise.
  virtual void BasculerConnexion() = 0;

protected:
  ~IGestionConnexionServeur() = default;
};

class IGestionConnexionControleur : public IGestionConnexionServeur {
public:
  static constexpr Guid IID = Guid::Litteral("{5AF23EB3-7F78-48F6-8E22-7310911A694D}");
  // The link to the controller is switched on.
  virtual bool EstActif() = 0;

protected:
  ~IGestionConnexionControleur() = default;
};

}  // namespace orv
