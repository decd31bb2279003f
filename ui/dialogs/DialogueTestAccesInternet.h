// The internet access check the assistance features run before they reach the maker's web
// services: the current HTTP configuration is tested; when no address over HTTPS answers, a box
// explains what to check and offers the HTTP configuration window through its link, after which
// the test runs again. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/object/Attente.h"
#include "system/http/SessionsClientsHttp.h"
#include "ui/messages/KBMessages.h"

namespace orv {

class TComponent;

// The HTTP sessions of a program with windows also show the HTTP configuration window.
class ISessionsClientsHttpAppGraphique : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{8E2B7C41-5D0A-4F63-9B18-3C6E2A9D4F70}");
  // The HTTP configuration window, modal; AChercherMeilleureConfig: the search for a better
  // configuration starts as soon as it shows.
  virtual void AfficherConfiguration(TComponent* AOwner, const Ref<IAttente>& AAttente,
                                     bool AChercherMeilleureConfig) = 0;

protected:
  ~ISessionsClientsHttpAppGraphique() = default;
};

// An information box that remembers whether a link of its text was clicked.
class TKBInformationProblemeInternet : public TKBInformation {
  ORV_CLASSE(TKBInformationProblemeInternet, TKBInformation)
public:
  using TKBInformation::TKBInformation;
  bool FLienClique = false;
};

// Option bit 0 of VerifierAccesInternet: a success is also confirmed by a message.
inline constexpr uint32_t kVerifierAccesAvecConfirmation = 1;

// The advice text, filled with the application's name and the program's file name.
String TexteProblemeAccesInternet(StringView ANomApplication, StringView ANomProgramme);

// Shows the advice (HTML) modally; true when the user clicked its link.
using TypeAffichageProblemeInternet = std::function<bool(const String& AHtml)>;
bool AfficherProblemeAccesInternet(const String& AHtml);

// True when internet was reached (an HTTPS test address answered, even with a server error), or
// after a reconfiguration through the box's link when no test failed to connect. ASurSucces, when
// given, runs after a success. An error on the way is shown as an information; the result is then
// what was reached before it. AAfficherProbleme is the advice box (the console's when empty).
bool VerifierAccesInternet(const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente,
                           uint32_t AOptions, const std::function<void()>& ASurSucces,
                           const TypeAffichageProblemeInternet& AAfficherProbleme = {});

}  // namespace orv
