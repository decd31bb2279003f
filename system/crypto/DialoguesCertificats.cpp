/*
 * Forwards each certificate window to the IDialoguesCertificats service, so callers depend on the
 * interface alone.
 */
#include "system/crypto/DialoguesCertificats.h"

#include "foundation/object/InterfaceExtensible.h"

namespace orv {

namespace {

// Looked up at each call and not cached, so the service must be registered before the first window
// is opened, not before this module loads.
Ref<IDialoguesCertificats> Dialogues() {
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IDialoguesCertificats>();
}

}  // namespace

bool AssistantImportCertificat(void* AParent, StringView ATitre, StringView AMagasin, bool AMachine) {
  return Dialogues()->AssistantImportCertificat(AParent, ATitre, AMagasin, AMachine);
}

void AfficherCertificat(const Ref<ICertificat>& ACertificat, void* AParent) {
  Dialogues()->AfficherCertificat(ACertificat, AParent);
}

Ref<ICertificat> ChoisirCertificat(const Ref<IMagasinCertificats>& AMagasin, void* AParent) {
  return Dialogues()->ChoisirCertificat(AMagasin, AParent);
}

}  // namespace orv
