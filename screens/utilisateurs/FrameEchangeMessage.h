// The frame of an information box that hands a user a message (his new PIN): the message in an
// HTML viewer with its copy button, then the buttons that send it by e-mail, make its letter a PDF
// to print, or send it by SMS, each shown only when the kind of message and the recipient allow
// it. AfficherMessagePIN builds the PIN's texts and shows the box until it is closed. GUI thread.
#pragma once

#include <array>
#include <memory>

#include "screens/utilisateurs/EchangeMessage.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TKBFlatBoutonImage;
class TKBHTMLViewer;
class THtmlInLine;

class TFrameEchangeMessage : public TKBSkinFrame {
public:
  // ATextes: [0] the SMS, [1] the e-mail's HTML body, [2] the letter's HTML, [3] the copied text.
  TFrameEchangeMessage(TComponent* AOwner, StringView ATitre, StringView AHtml,
                       const Ref<IGestionEchangeMessage>& AGestion, const std::array<String, 4>& ATextes);
  ~TFrameEchangeMessage() override;

  // The PIN message for ADestinataire in an information box, until it is closed.
  static void AfficherMessagePIN(StringView APin, const typeInfoDestinataireEchange& ADestinataire,
                                 const Ref<IInformationApplication>& AInformationApplication);

  void BtnMailClick();
  void BtnImprimerClick();
  void HTMLViewerMessageButtonClick(THtmlInLine* AElement);

  TKBHTMLViewer* HTMLViewerMessage = nullptr;
  TKBFlatBoutonImage* BtnMail = nullptr;
  TKBFlatBoutonImage* BtnImprimer = nullptr;
  TKBFlatBoutonImage* BtnSMS = nullptr;

  TUtilitaireEchangeMessage& Utilitaire() { return *FUtilitaire; }
  // The HTML the viewer was given.
  const String& Html() const { return FHtml; }

protected:
  void ApresCreation() override;

private:
  std::unique_ptr<TUtilitaireEchangeMessage> FUtilitaire;
  Ref<IGestionEchangeMessage> FGestion;
  String FTitre;
  String FHtml;
  std::array<String, 4> FTextes;
};

}  // namespace orv
