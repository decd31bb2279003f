/*
 * Turns a batch of HTML mails into SMTP mails that carry their sender, recipients and full text.
 * The constructor keeps its own copy of the parameters and a source for the date. Convertir
 * settles one sender and one date for the batch, then finalises, copies out and empties each mail
 * in turn. The factory builds such a converter with the default date source.
 */
#include "mail/ConvertisseurEMail.h"

#include <utility>

#include "platform/rtl/Format.h"

namespace orv {

namespace {

// ConfigSmtp goes through Dupliquer instead of plain assignment, so that the converter gets a
// configuration of its own.
TypeParametresSmtp CopieParametres(const TypeParametresSmtp& AParametres) {
  TypeParametresSmtp copie;
  copie.ComptesExpediteur = AParametres.ComptesExpediteur;
  copie.ConfigSmtp = AParametres.ConfigSmtp.Dupliquer();
  return copie;
}

}  // namespace

TConvertisseurEMail::TConvertisseurEMail(bool AAutoLiberation, const TypeParametresSmtp& AParametres,
                                         std::function<String()> ASourceDate)
    : TObjetInterfacable(AAutoLiberation),
      FParametres(CopieParametres(AParametres)),
      FSourceDate(ASourceDate ? std::move(ASourceDate) : std::function<String()>(&TCourrierHtml::GetDateRfc822)) {}

TypeCourriersSmtp TConvertisseurEMail::Convertir(std::span<TCourrierHtml* const> ACourriers,
                                                 const TypeNomEtAdresseEMail& AIdentiteEnvoi) {
  TypeInfoExpediteurSmtp info = FParametres.GetInfoExpediteur();
  if (!AIdentiteEnvoi.Adresse.empty()) {
    TypeNomEtAdresseEMail& expediteur = info.NomEtAdresse;
    // The account's address must be saved here, before either branch below overwrites it with the
    // identity's address.
    info.AdresseReponse = expediteur.Adresse;
    // An account "Compta" and an identity "Support" give "Compta via Support". If either name is
    // missing, the account's name stays as it is, even empty, and only the address changes.
    if (!expediteur.Nom.empty() && !AIdentiteEnvoi.Nom.empty())
      expediteur = TypeNomEtAdresseEMail::Create(Format(u"%0:s via %1:s", {expediteur.Nom, AIdentiteEnvoi.Nom}),
                                                 AIdentiteEnvoi.Adresse);
    else
      expediteur.Adresse = AIdentiteEnvoi.Adresse;
  }
  const String date = FSourceDate();
  TypeCourriersSmtp courriers;
  courriers.reserve(ACourriers.size());
  for (TCourrierHtml* courrier : ACourriers) {
    // The date has to be set before EntetesEtContenu, which writes it into the header.
    courrier->Finaliser(date);
    courriers.push_back(TypeCourrierSmtp::Create(courrier->Identifiant(), info.NomEtAdresse, courrier->Destinataires(),
                                                 courrier->Objet(), courrier->AvecAttachement(),
                                                 courrier->EntetesEtContenu(info), u""));
    // Emptied only once Create has received everything it needs; the caller's mail is therefore
    // changed by the conversion.
    courrier->Vider();
  }
  return courriers;
}

Ref<IConvertisseurEMail> TInstanciateurConvertisseurStandard::CreerConvertisseur(
    const TypeParametresSmtp& AParametres) {
  return Creer<TConvertisseurEMail>(true, AParametres);
}

}  // namespace orv
