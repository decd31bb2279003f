// The console's display of one certificate: to whom and by whom it was issued, its validity, its
// friendly name, whether its private key is there, its serial number and fingerprints, its usages
// and DNS names, and the certification path built from the machine's and the user's stores.
// Read-only: nothing of the certificate nor of a store changes here. GUI thread only.
#pragma once

#include "platform/rtl/String.h"
#include "system/crypto/Certificat.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBLabel;
class TKBListView;

// The name a person knows a certificate by: the common name of its subject (of its issuer with
// AEmetteur), else the whole name.
String NomAffichageCertificat(ICertificat& ACertificat, bool AEmetteur = false);
// Its end of validity as a local date "dd/mm/yyyy".
String DateExpirationCertificat(ICertificat& ACertificat);

class TFicheAfficherCertificat : public TKBSkinForm {
public:
  TFicheAfficherCertificat(TComponent* AOwner, const Ref<ICertificat>& ACertificat);

  TKBListView* ListeChamps = nullptr;
  TKBLabel* LabelChemin = nullptr;
  TKBListView* ListeChemin = nullptr;
  TKBButton* BoutonFermer = nullptr;

  // The text shown for a field (its caption in the first column); empty when there is none.
  String Valeur(StringView AChamp) const;

private:
  void AjouterChamp(StringView AChamp, StringView AValeur);
  void RemplirChemin(ICertificat& ACertificat);
};

}  // namespace orv
