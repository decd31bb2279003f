// The link of the password screens to the documentation page on account
// security: a link label whose click opens that page in the desktop's
// browser. The page's address comes from the assistance service
// (IServiceLiensAssistance); without it the label opens nothing. GUI thread.
#pragma once

#include "foundation/object/Interface.h"
#include "ui/controls/KBLabel.h"

namespace orv {

class IInformationApplication;
class TCustomForm;

class TLabelLienPolitiqueMdP : public TKBLabel {
public:
  // Owned by AOwner; captioned RS_ConsulterNotrePolitique, a link look, auto
  // sized, centred down its height, its address built for AInfosProduit in
  // the interface's language for the heavy client.
  TLabelLienPolitiqueMdP(TCustomForm* AOwner, const Ref<IInformationApplication>& AInfosProduit);

  const String& Lien() const { return FLien; }

  // Opens the address with the desktop ("open", shown normally); a failing
  // start raises "Impossible de lancer %0:s (%1:d - %2:s).". OnClick is not
  // raised: the click is the link's.
  void Click() override;

private:
  String FLien;
};

}  // namespace orv
