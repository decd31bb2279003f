/*
 * Builds the record of one mail, duplicates it field by field, and flattens its recipient lists
 * into the addresses of the SMTP envelope.
 */
#include "mail/CourrierSmtp.h"

#include <algorithm>

#include "mail/Chaines_Messagerie.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

TypeCourrierSmtp TypeCourrierSmtp::Create(StringView AIdentifiant, const TypeNomEtAdresseEMail& AExpediteur,
                                          const TypeDestinatairesEMail& ADestinataires, StringView AObjet,
                                          bool AAvecAttachement, StringView ADonnees, StringView AComplErreur) {
  // Values are matched to fields by position, so this order must follow the declaration; two
  // swapped texts would still compile.
  return {String(AIdentifiant), AExpediteur,      ADestinataires,      String(AObjet),
          AAvecAttachement,     String(ADonnees), String(AComplErreur)};
}

TypeCourrierSmtp TypeCourrierSmtp::Dupliquer() const {
  TypeCourrierSmtp copie;
  copie.Identifiant = String(Identifiant.data(), Identifiant.size());
  copie.Expediteur = Expediteur.Dupliquer();
  // The copy's lists start empty, so appending keeps each recipient's kind and order.
  for (size_t genre = 0; genre < Destinataires.size(); ++genre)
    for (const TypeNomEtAdresseEMail& destinataire : Destinataires[genre])
      copie.Destinataires[genre].push_back(destinataire.Dupliquer());
  copie.Objet = String(Objet.data(), Objet.size());
  copie.AvecAttachement = AvecAttachement;
  copie.Donnees = String(Donnees.data(), Donnees.size());
  copie.ComplErreur = String(ComplErreur.data(), ComplErreur.size());
  return copie;
}

std::vector<String> TypeCourrierSmtp::AdressesDestinataires() const {
  std::vector<String> adresses;
  for (const TypeNomsEtAdressesEMail& liste : Destinataires)
    for (const TypeNomEtAdresseEMail& destinataire : liste) adresses.push_back(destinataire.Adresse);
  // Tested before the empty address is dropped: lists holding only empty addresses give an empty
  // result, without raising.
  if (adresses.empty()) throw Exception(String(RS_CourrierSansDestinataire));
  // Ordinal order; equal addresses (letter case included) follow each other and are kept once.
  std::sort(adresses.begin(), adresses.end());
  adresses.erase(std::unique(adresses.begin(), adresses.end()), adresses.end());
  // The empty text sorts first and is single by now, so looking at the front is enough: "b", "",
  // "a", "b" becomes "", "a", "b", then "a", "b".
  if (adresses.front().empty()) adresses.erase(adresses.begin());
  return adresses;
}

}  // namespace orv
