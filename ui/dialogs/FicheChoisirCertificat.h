// The console's choice of a certificate of a store: its certificates listed (issued to, issued
// by, expiry, friendly name), one shown in the certificate window on request, OK once one is
// selected. GUI thread only.
#pragma once

#include <vector>

#include "system/crypto/Certificat.h"
#include "system/crypto/MagasinCertificats.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBLabel;
class TKBListView;

class TFicheChoisirCertificat : public TKBSkinForm {
public:
  TFicheChoisirCertificat(TComponent* AOwner, const Ref<IMagasinCertificats>& AMagasin);

  TKBLabel* LabelConsigne = nullptr;
  TKBListView* ListeCertificats = nullptr;
  TKBButton* BoutonAfficher = nullptr;
  TKBButton* BoutonOK = nullptr;
  TKBButton* BoutonAnnuler = nullptr;

  // The certificate of the selected row; nil when none.
  Ref<ICertificat> Selection() const;

private:
  void ActualiserBoutons();

  std::vector<Ref<ICertificat>> FCertificats;
};

}  // namespace orv
