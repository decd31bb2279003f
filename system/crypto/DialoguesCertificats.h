// The certificate windows: the import wizard into a store, the display of one certificate, and
// the choice of a certificate of a store. The skinned forms provide them as an application
// service (IDialoguesCertificats in the application's extension dictionary); these functions find
// it there, so that the screens that call them need not know the forms.
#pragma once

#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/String.h"
#include "system/crypto/Certificat.h"
#include "system/crypto/MagasinCertificats.h"

namespace orv {

class IDialoguesCertificats : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{D7B04E39-61A2-4C8F-B5E0-3F92C1A6D84E}");
  // Imports certificates only, into that store of the machine (AMachine) or of the user. AParent:
  // the window that owns the dialog (null: none). True when something was imported.
  virtual bool AssistantImportCertificat(void* AParent, StringView ATitre, StringView AMagasin, bool AMachine) = 0;
  // Shows it, without editing its properties nor adding it to a store.
  virtual void AfficherCertificat(const Ref<ICertificat>& ACertificat, void* AParent) = 0;
  // Nil when the user chose none.
  virtual Ref<ICertificat> ChoisirCertificat(const Ref<IMagasinCertificats>& AMagasin, void* AParent) = 0;
};

// Through the service of the application's dictionary (raises when none is registered).
bool AssistantImportCertificat(void* AParent, StringView ATitre, StringView AMagasin, bool AMachine);
void AfficherCertificat(const Ref<ICertificat>& ACertificat, void* AParent);
Ref<ICertificat> ChoisirCertificat(const Ref<IMagasinCertificats>& AMagasin, void* AParent);

}  // namespace orv
