// Short messages a server pushes to the administration console (a title, a text, plain or HTML):
// the notification the server calls and the record the console queues them as.
#pragma once

#include "foundation/serialisation/InterfaceInvocable.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"

namespace orv {

struct TypeMessagesServeur {
  String Message;
  String Titre;
  TDateTime Date = 0;  // local time of reception
  bool FormatHTML = false;
};

ORV_INTERFACE_INVOCABLE(INotificationMessagesServeur, IInterface, "{757DC463-0148-4955-9BF3-E6E829CC350D}",
                        (void, SurAjoutMessage, (const, String, AMessage), (const, String, ATitre),
                         (valeur, bool, AFormatHTML)));

// Declares the notification (the folder's start-up declarations).
void DeclarerNotificationMessagesServeur();

}  // namespace orv
