/*
 * Shows a message in an HTML viewer and lets the user pass its text on by clipboard, e-mail or
 * PDF. AfficherMessagePIN writes the texts, then makes the message manager, the frame and the box,
 * and frees the last two when the box closes. The constructor only stores what it is given;
 * ApresCreation makes the controls and decides which buttons are visible. The click handlers do
 * not read the viewer back: each one hands its own slot of FTextes to FUtilitaire.
 */
#include "screens/utilisateurs/FrameEchangeMessage.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "mail/OutilsAdresseMail.h"
#include "platform/win/Ressources.h"
#include "screens/utilisateurs/Chaines_OperationsUtilisateurs.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/html/InLineHtml.h"
#include "ui/html/KBHTMLViewer.h"
#include "ui/messages/KBMessages.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int kLargeurFrameEchange = 395;
constexpr int kHauteurFrameEchange = 261;
constexpr int kHauteurVueEchange = 164;
constexpr int kHauteurBoutonEchange = 26;
constexpr TypeCodeChar kPictoImprimer = 0xF02F;
constexpr TypeCodeChar kPictoMail = 0xF1FA;
constexpr TypeCodeChar kPictoSMS = 0xF10B;
constexpr TColor kSansCouleurEchange = 0x1FFFFFFF;

// The button docks under what is already at the top of the frame. Its margins leave 12 pixels on
// the left and 120 on the right, so in a frame 395 wide it is about 263 wide.
TKBFlatBoutonImage& CreerBoutonEchange(TFrameEchangeMessage& AFrame, TypeCodeChar APicto, StringView ACaption) {
  auto& bouton = Creer<TKBFlatBoutonImage>(AFrame);
  bouton.SetParent(&AFrame);
  bouton.SetAlign(alTop);
  bouton.SetAlignWithMargins(true);
  bouton.Margins().SetBounds(12, 3, 120, 0);
  bouton.SetHeight(kHauteurBoutonEchange);
  bouton.SetAutosize(false);
  bouton.SetCaptionLayout(ftlRight);
  bouton.SetCaptionLineCount(1);
  bouton.DefinirPicto(APicto, kSansCouleurEchange);
  bouton.SetCaption(u"  " + LoadResString(ACaption));
  return bouton;
}

}  // namespace

// No control exists yet when this returns: the public pointers stay null until ApresCreation.
// FUtilitaire and FGestion share the same manager, one to send and the other to say what is
// possible.
TFrameEchangeMessage::TFrameEchangeMessage(TComponent* AOwner, StringView ATitre, StringView AHtml,
                                           const Ref<IGestionEchangeMessage>& AGestion,
                                           const std::array<String, 4>& ATextes)
    : TKBSkinFrame(AOwner),
      FUtilitaire(std::make_unique<TUtilitaireEchangeMessage>(AGestion)),
      FGestion(AGestion),
      FTitre(ATitre),
      FHtml(AHtml),
      FTextes(ATextes) {
  SetBounds(0, 0, kLargeurFrameEchange, kHauteurFrameEchange);
}

TFrameEchangeMessage::~TFrameEchangeMessage() = default;

void TFrameEchangeMessage::ApresCreation() {
  HTMLViewerMessage = &Creer<TKBHTMLViewer>(*this);
  HTMLViewerMessage->SetParent(this);
  HTMLViewerMessage->SetAlign(alTop);
  HTMLViewerMessage->SetHeight(kHauteurVueEchange);
  HTMLViewerMessage->OnButtonClick = [this](TComponent&, THtmlInLine* AElement) {
    HTMLViewerMessageButtonClick(AElement);
  };
  BtnMail = &CreerBoutonEchange(*this, kPictoMail, RS_PINEnvoyerMail);
  BtnMail->OnClick = [this](TComponent&) { BtnMailClick(); };
  BtnImprimer = &CreerBoutonEchange(*this, kPictoImprimer, RS_PINGenererPdf);
  BtnImprimer->OnClick = [this](TComponent&) { BtnImprimerClick(); };
  BtnSMS = &CreerBoutonEchange(*this, kPictoSMS, RS_PINEnvoyerSMS);

  // A button needs both a text in its slot and a channel that works for this recipient.
  // AfficherMessagePIN leaves slot 0 empty, so the SMS button stays hidden there whatever the
  // recipient accepts.
  const typeInfoDestinataireEchange destinataire = FGestion->GetDestinataire();
  BtnSMS->SetVisible(!FTextes[0].empty() && FGestion->PeutEnvoyerSMS() && destinataire.AccepteSMS);
  BtnMail->SetVisible(!FTextes[1].empty() && FGestion->PeutEnvoyerMail() && destinataire.AccepteMail &&
                      TOutilsAdresseMail::EstUtilisable(destinataire.AdresseMail));
  // The letter becomes a PDF only where the console can make one.
  BtnImprimer->SetVisible(!FTextes[2].empty() && TSingletonDictionnaireExtensions::Connait(IGenerateurPdfHtml::IID));

  HTMLViewerMessage->SetLargeurEtHauteurMax(HTMLViewerMessage->Width(), HTMLViewerMessage->Height());
  HTMLViewerMessage->ChargerHtml(FHtml);
  // The order on screen is set explicitly, since all four controls are aligned to the top. The
  // height is computed last, once visibility and order are settled, and replaces the provisional
  // 261 of the constructor.
  OrdonnerControlesAlignes({HTMLViewerMessage, BtnMail, BtnImprimer, BtnSMS});
  SetHeight(CalculerTailleContenu(this, false).Y);
}

// The viewer reports clicks on its own HTML buttons here; a null element or another name is
// ignored. What is copied is slot 3, the bare PIN in the PIN message, and not the HTML on screen.
void TFrameEchangeMessage::HTMLViewerMessageButtonClick(THtmlInLine* AElement) {
  if (AElement == nullptr || AElement->Name() != u"BtnCopie") return;
  FUtilitaire->ConvertirVersPressePapier(FTextes[3]);
}

// Nothing in the frame enables the button again, so it stays disabled whatever result is then
// displayed.
void TFrameEchangeMessage::BtnMailClick() {
  // One sending per box.
  BtnMail->SetEnabled(false);
  AfficherResultat(FUtilitaire->EnvoyerMessageParMail(FTitre, FTextes[1]), LoadResString(RS_PINTitreEnvoiEmails), false,
                   0, false);
}

// A null result means there is nothing to report and no message appears, whereas the result of an
// e-mail is displayed in all cases.
void TFrameEchangeMessage::BtnImprimerClick() {
  const Ref<IResultat> resultat = FUtilitaire->ImprimerMessage(FTextes[2]);
  if (resultat) AfficherResultat(resultat, LoadResString(RS_PINTitreImpressionImpossible), false, 0, false);
}

void TFrameEchangeMessage::AfficherMessagePIN(StringView APin, const typeInfoDestinataireEchange& ADestinataire,
                                              const Ref<IInformationApplication>& AInformationApplication) {
  const Ref<IStockageParametresInternet> stockage =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IStockageParametresInternet>(true);
  // Without application information the product name is simply empty in the letter.
  const String produit = AInformationApplication ? GetLibelleProduit(AInformationApplication->GetProduit()) : String();
  const String lettre = LettreCodePIN(ADestinataire, produit, APin);
  // The same letter serves as the e-mail's body and as the page to print.
  const std::array<String, 4> textes{String(), lettre, lettre, String(APin)};
  const Ref<IGestionEchangeMessage> gestion(
      Creer<TGestionEchangeMessagePIN>(ADestinataire, AInformationApplication, stockage).get());
  // The form on top owns the box, or the application when there is none.
  TCustomForm* dessus = FicheDuDessus(nullptr);
  TComponent* proprietaire = dessus != nullptr ? static_cast<TComponent*>(dessus) : &ComposantApplication();
  auto* frame = &Creer<TFrameEchangeMessage>(*proprietaire, LoadResString(RS_PINReinitialise), HtmlMessageCodePIN(APin),
                                             gestion, textes);
  auto& boite = Creer<TKBInformation>(*proprietaire, frame);
  // The owner lives on after the box closes, so both objects are freed by hand, the box before the
  // frame it was given. The catch does the same before passing the exception on.
  try {
    boite.SetEmpilable(true);
    boite.Afficher(true);
  } catch (...) {
    Liberer(&boite);
    Liberer(frame);
    throw;
  }
  Liberer(&boite);
  Liberer(frame);
}

}  // namespace orv
