// What the console does before it sends e-mail (the support mail, documents from the print
// preview, the message-exchange screens): make sure the SMTP settings are complete and the OAuth
// access token usable, and let the user fix them in the settings dialog when they are not. The
// process-wide internet-parameters store is found in the extension dictionary. GUI thread only.
#pragma once

#include <cstdint>

#include "foundation/properties/AfficheurInformation.h"
#include "mail/settings/StockageParametresInternet.h"

namespace orv {

// The process's store; when it is not registered, nil with AAutoriserNil, otherwise
// "Extension non recensée %s".
Ref<IStockageParametresInternet> GetStockageParametresInternet(bool AAutoriserNil = false);

class TDemandeParametresInternet {
public:
  // Opens the store's settings editor on its parameters and writes them back when the user
  // confirms (even when they are still incomplete); the editor's answer.
  static bool EditerParametres(const Ref<IStockageParametresInternet>& AStockage, bool AMasquerCopieSauvegardeMail,
                               TCustomTraceur* ATraceur);
};

// The sending parameters ready for use: when the settings are incomplete or the token refresh
// failed (said first), the editor is opened; EAbort with the reason when the user does not confirm.
TypeParametresEmail ObtenirParametresEmailValides();

class TUtilitaireMailSMTP {
public:
  // True when e-mail can be sent; while the settings are incomplete, asks the user to complete
  // them and opens the editor, as long as the user confirms. Never raises for a refusal.
  static bool VerificationParamSMTP();
};

}  // namespace orv
