// One mail ready for SMTP: the envelope (identifier, sender, recipients) and the
// finished mail text, as the converter makes them from HTML mails and the SMTP
// client sends them. A copy made with Dupliquer may go to the SMTP thread.
#pragma once

#include <vector>

#include "mail/NomEtAdresseEMail.h"
#include "platform/rtl/String.h"

namespace orv {

struct TypeCourrierSmtp {
  String Identifiant;  // the value of "Message-ID"
  TypeNomEtAdresseEMail Expediteur;
  TypeDestinatairesEMail Destinataires;
  String Objet;  // for the reports
  bool AvecAttachement = false;
  String Donnees;      // headers, empty line and body, pure ASCII
  String ComplErreur;  // added to the error reported for this mail

  static TypeCourrierSmtp Create(StringView AIdentifiant, const TypeNomEtAdresseEMail& AExpediteur,
                                 const TypeDestinatairesEMail& ADestinataires, StringView AObjet, bool AAvecAttachement,
                                 StringView ADonnees, StringView AComplErreur);
  // A copy sharing nothing with this one.
  TypeCourrierSmtp Dupliquer() const;
  // The RCPT TO addresses: those of the three lists (blind copies included),
  // sorted by their characters' codes, each once, the empty one left out.
  // Raises "Impossible d'envoyer un courrier électronique sans destinataire."
  // when the three lists are empty.
  std::vector<String> AdressesDestinataires() const;
};

using TypeCourriersSmtp = std::vector<TypeCourrierSmtp>;

}  // namespace orv
