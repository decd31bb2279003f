// The console's windowed display of network events (a disconnection, a log-out, a successful
// connection test): the controller client posts messages of a kind and asks for the oldest of a
// kind to be shown, one at a time, in a skinned box. A message posted while the connection is being
// re-established is held back: only the first one survives, and it is queued only when the
// re-establishment fails. Made when the main window is built and registered under
// IGestionMessagesEvenementsReseau. GUI thread only.
#pragma once

#include "administration/controleur/MessagesEvenementsReseau.h"

namespace orv {

// Starts a diagnosis of the network connection (second operation, with false).
class IDiagnostiqueurReseau : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{566D1F6A-408C-49D0-A7E2-3D11BE82E270}");
  virtual void Operation1() = 0;
  virtual void Diagnostiquer(bool AOption) = 0;

protected:
  ~IDiagnostiqueurReseau() = default;
};

// Built auto-free.
class TAfficheurMessagesEvenementsReseau : public TAfficheurMessagesEvenementsReseauSimple {
  ORV_CLASSE(TAfficheurMessagesEvenementsReseau, TAfficheurMessagesEvenementsReseauSimple)
public:
  // AToujoursMinute, or AReference present: every message closes by itself after 10 s.
  TAfficheurMessagesEvenementsReseau(bool AToujoursMinute, Ref<IInterface> AReference,
                                     Ref<IDiagnostiqueurReseau> ADiagnostiqueur, Ref<IInvocateurMultiple> ANotifieur)
      : TAfficheurMessagesEvenementsReseauSimple(AToujoursMinute, std::move(AReference), std::move(ANotifieur)),
        FDiagnostiqueur(std::move(ADiagnostiqueur)) {}

protected:
  // The information box, with "Diagnostiquer ..." when there is a diagnostician to start.
  void AfficherAvecDiagnostic(const TypeInfosMessageReseau& AMessage) override;

private:
  Ref<IDiagnostiqueurReseau> FDiagnostiqueur;
  bool FDiagnosticDemande = false;
};

}  // namespace orv
