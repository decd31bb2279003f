/*
 * Asks a Yes or No question in an HTML message box with a check box inside the text, and reads the
 * check box back from the HTML by its id.
 */
#include "screens/communs/ConfirmationCodePIN.h"

#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "screens/communs/Chaines_EcransUtilisateurs.h"
#include "ui/html/EchappementHtml.h"
#include "ui/messages/KBMessagesNCheckBox.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

String HtmlConfirmationNouveauCodePIN(StringView AQuestion) {
  // The question is escaped, so a "<" or "&" in it shows as typed. The id must stay the one
  // ConfirmerNouveauCodePIN reads.
  return u"<p>" + EncoderEnHtml(AQuestion) +
         u"</p><input type=\"checkbox\" value=\"1\" id=\"CB_Suppression\" checked><label for=\"CB_Suppression\">" +
         LoadResString(RS_SupprimerAppareilsEnregistres) + u" <span style=\"font-style: italic; color: #444444;\">(" +
         LoadResString(RS_SaisirANouveauCodePIN) + u")</span></label>";
}

bool ConfirmerNouveauCodePIN(StringView AQuestion, bool& ASupprimerAppareils) {
  TComponent proprietaire(nullptr);
  TComponent* principale = Application() ? Application()->MainForm() : nullptr;
  // The owner is passed by reference, so the local component stands in when there is no main form.
  auto& boite = Creer<TKBConfirmationNCheckBox>(principale ? *principale : proprietaire, TKBBDBoutons{KBBYes, KBBNo});
  boite.SetDisplayHTML(true);
  boite.SetTexteMessage(HtmlConfirmationNouveauCodePIN(AQuestion));
  const bool confirme = boite.ShowModal() == mrYes;
  // Must come before Liberer; it is written on a No as well.
  ASupprimerAppareils = boite.NCheckBox().GetHtmlNodeChecked(u"CB_Suppression");
  Liberer(&boite);
  return confirme;
}

}  // namespace orv
