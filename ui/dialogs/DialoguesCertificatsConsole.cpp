/*
 * Runs each certificate window as a modal form that lives on the stack for one call. The parent
 * pointer is ignored and the forms have no owner.
 */
#include "ui/dialogs/DialoguesCertificatsConsole.h"

#include "ui/dialogs/FicheAfficherCertificat.h"
#include "ui/dialogs/FicheChoisirCertificat.h"
#include "ui/dialogs/FicheImportCertificats.h"

namespace orv {

bool TDialoguesCertificats::AssistantImportCertificat(void*, StringView ATitre, StringView AMagasin, bool AMachine) {
  TFicheImportCertificats fiche(nullptr, ATitre, AMagasin, AMachine);
  return fiche.ShowModal() == mrOk;
}

void TDialoguesCertificats::AfficherCertificat(const Ref<ICertificat>& ACertificat, void*) {
  // The window dereferences its certificate, so a null one stops here.
  if (!ACertificat) return;
  TFicheAfficherCertificat fiche(nullptr, ACertificat);
  fiche.ShowModal();
}

Ref<ICertificat> TDialoguesCertificats::ChoisirCertificat(const Ref<IMagasinCertificats>& AMagasin, void*) {
  TFicheChoisirCertificat fiche(nullptr, AMagasin);
  if (fiche.ShowModal() != mrOk) return nullptr;
  // Taken while the form still exists; the reference returned outlives it.
  return fiche.Selection();
}

}  // namespace orv
