// The console's certificate windows as the application service the certificate screens call
// (AssistantImportCertificat, AfficherCertificat, ChoisirCertificat): registered in the extension
// dictionary by the windows part at start-up. GUI thread only.
#pragma once

#include "system/crypto/DialoguesCertificats.h"

namespace orv {

class TDialoguesCertificats : public TObjetInterfacable, public IDialoguesCertificats {
  ORV_CLASSE(TDialoguesCertificats, TObjetInterfacable, IDialoguesCertificats)
public:
  explicit TDialoguesCertificats(bool AAutoLiberation = true) : TObjetInterfacable(AAutoLiberation) {}
  bool AssistantImportCertificat(void* AParent, StringView ATitre, StringView AMagasin, bool AMachine) override;
  void AfficherCertificat(const Ref<ICertificat>& ACertificat, void* AParent) override;
  Ref<ICertificat> ChoisirCertificat(const Ref<IMagasinCertificats>& AMagasin, void* AParent) override;
};

}  // namespace orv
