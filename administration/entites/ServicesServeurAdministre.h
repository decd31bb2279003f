// The services of a server application that the administered server entity calls. A data server
// offers them through its service provider; the console reaches them by the entity's TryGetService
// with the interface's identifier.
#pragma once

#include <vector>

#include "foundation/object/Interface.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "platform/rtl/String.h"

namespace orv {

class IServiceAdministrationApplicatifServeur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{7C1E5A30-2B94-4F6D-9E81-3D5A0B7C4E12}");
  // The server's name and description as the user typed them.
  virtual void AffecterLibelles(StringView ANom, StringView ADescriptif) = 0;
  // Stops the server application.
  virtual void StopperApplication() = 0;
  // Makes the server raise an exception (the debugging tools' test of the error path).
  virtual void GenererException() = 0;

protected:
  ~IServiceAdministrationApplicatifServeur() = default;
};

// The server's files and folders, for the remote file and folder choosers.
class IServiceSystemeFichiersADistance : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{A4D2F871-6C3B-4E05-8B9A-12E7C5D0F394}");

protected:
  ~IServiceSystemeFichiersADistance() = default;
};

class IServiceASOptionsDynamiquesServeur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{3F8B6D24-91E7-4A5C-B0D3-6E2C8A17F5B9}");
  // The server's dynamic options as XML.
  virtual String GetFluxXML() = 0;
  // Saves the options named in AOptionsAEnregistrer from the XML and deletes the option files
  // named in AFichiersASupprimer.
  virtual void SetFluxXML(StringView AXml, const std::vector<String>& AOptionsAEnregistrer,
                          const std::vector<String>& AFichiersASupprimer) = 0;

protected:
  ~IServiceASOptionsDynamiquesServeur() = default;
};

// What the server tells the console about its administration: a notification, which the console's
// subscribers hear through the multicast invoker of its interlocutor.
ORV_INTERFACE_INVOCABLE(INotifieurCSAdministrationApplicatifServeur, IInterface,
                        "{D15E7A93-0C48-4B2F-A6E9-58B3F1C2D7A0}",
                        (void, SurChangementsLibelles, (const, String, ANom), (const, String, ADescriptif)));

}  // namespace orv
