/*
 * Builds a hyperlink label whose address is worked out once, at construction, from the product
 * information and the language code. A click opens the stored address, so later changes to the
 * product information do not reach an existing label.
 */
#include "ui/controls/LabelLienPolitiqueMdP.h"

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/Chaines_EnumerationsPartagees.h"
#include "foundation/properties/I_InformationApplication.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "ui/controls/ActionAssistance.h"
#include "ui/controls/Glossaire_LienPolitiqueMdP.h"
#include "ui/controls/ServiceLiensAssistance.h"

namespace orv {

TLabelLienPolitiqueMdP::TLabelLienPolitiqueMdP(TCustomForm* AOwner, const Ref<IInformationApplication>& AInfosProduit)
    : TKBLabel(AOwner) {
  SetCaption(LoadResString(RS_ConsulterNotrePolitique));
  const Ref<IServiceLiensAssistance> service =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IServiceLiensAssistance>(true);
  // Without the service FLien stays empty: the label still appears with its caption and link
  // style, but Click returns at once.
  if (service)
    FLien = service->LienPageRenforcerSecurite(AInfosProduit, LoadResString(RS_SP_CodeLangueIso639_1), u"clientlourd");
  SetLblStyle(lHyperText);
  SetAutoSize(true);
  SetLayout(tlCenter);
}

void TLabelLienPolitiqueMdP::Click() {
  if (FLien.empty()) return;
  // The address comes from the settings of the assistance: only a web page is opened.
  OuvrirAdresseAssistance(FLien);
}

}  // namespace orv
