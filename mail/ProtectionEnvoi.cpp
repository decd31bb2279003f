/*
 * Decides whether a batch of mails may leave when its sender belongs to an internal domain. The
 * factory tests the sender's address and gives back either no guard or a new one holding its own
 * copy of the domains. The guard must receive its mails through SetCourriers before
 * AutoriserEnvoi, which sorts out the outside recipients and either refuses or hands them to an
 * overridable confirmation step.
 */
#include "mail/ProtectionEnvoi.h"

#include <map>

#include "mail/Chaines_Messagerie.h"
#include "mail/CourrierHtml.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"

namespace orv {

TDomainesInternes::TDomainesInternes(const std::vector<String>& ADomaines) {
  for (const String& domaine : ADomaines) {
    StringView nom(domaine);
    // One leading "@" goes, so "@ecole.fr" is kept as "ecole.fr". An entry left empty is dropped,
    // because an empty domain would match an address that ends in "@".
    if (nom.starts_with(u'@')) nom.remove_prefix(1);
    if (!nom.empty()) FDomaines.push_back(MinusculesInvariant(nom));
  }
}

bool TDomainesInternes::Contient(StringView AAdresse) const {
  const size_t arobase = AAdresse.rfind(u'@');
  // An address without "@" belongs to no domain: as a recipient it counts as outside, as a sender
  // it gets no guard.
  if (arobase == StringView::npos) return false;
  const String domaine = MinusculesInvariant(AAdresse.substr(arobase + 1));
  for (const String& interne : FDomaines) {
    if (domaine == interne) return true;
    // The character before the suffix must be a dot: for "ecole.fr" (8), "mail.ecole.fr" (13) has
    // one at index 4 and matches, "monecole.fr" (11) has "n" at index 2 and does not. The strict
    // size test keeps that index from going below zero.
    if (domaine.size() > interne.size() && domaine.ends_with(interne) &&
        domaine[domaine.size() - interne.size() - 1] == u'.')
      return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------

TProtectionEnvoi::TProtectionEnvoi(bool AStrict, TDomainesInternes ADomaines)
    : TObjetInterfacable(true), FStrict(AStrict), FDomaines(std::move(ADomaines)) {}

// Only the view is kept: the array and its mails must stay alive until AutoriserEnvoi has run.
void TProtectionEnvoi::SetCourriers(std::span<TCourrierHtml* const> ACourriers) { FCourriers = ACourriers; }

bool TProtectionEnvoi::AutoriserEnvoi() {
  // Each header text once, in its sorted order, with the address it holds.
  std::map<String, String> destinataires;
  for (const TCourrierHtml* courrier : FCourriers) {
    if (courrier == nullptr) continue;
    for (const TypeNomsEtAdressesEMail& liste : courrier->Destinataires())
      for (const TypeNomEtAdresseEMail& destinataire : liste)
        destinataires.emplace(String(destinataire), destinataire.Adresse);
  }
  std::vector<String> externes;
  for (const auto& [texte, adresse] : destinataires) {
    if (FDomaines.Contient(adresse)) continue;
    if (FStrict) return false;
    externes.push_back(texte);
  }
  // Without outside recipients, an empty batch included, the answer is yes and nobody is asked.
  return externes.empty() || ConfirmerAdressesExternes(externes);
}

bool TProtectionEnvoi::ConfirmerAdressesExternes(const std::vector<String>&) { return true; }

TProtectionEnvoiCasParCas::TProtectionEnvoiCasParCas(TDomainesInternes ADomaines, TConfirmationEnvoi AConfirmation)
    : TProtectionEnvoi(false, std::move(ADomaines)), FConfirmation(std::move(AConfirmation)) {}

bool TProtectionEnvoiCasParCas::ConfirmerAdressesExternes(const std::vector<String>& AAdresses) {
  String liste;
  for (const String& adresse : AAdresses) {
    if (!liste.empty()) liste += u", ";
    liste += adresse;
  }
  // Without a confirmation function the sending is refused, since nobody can accept it.
  return FConfirmation && FConfirmation(Format(RS_ConfirmerEnvoiAdressesExternes, {liste}),
                                        String(RS_TitreConfirmationEnvoiAdressesExternes));
}

// ---------------------------------------------------------------------------------------------

TInstanciateurProtectionEnvoi::TInstanciateurProtectionEnvoi(TDomainesInternes ADomaines)
    : TObjetInterfacable(true), FDomaines(std::move(ADomaines)) {}

Ref<IProtectionEnvoi> TInstanciateurProtectionEnvoi::CreerProtectionEnvoi(const TypeParametresSmtp& AParametres) {
  // With no internal domain set, this returns nil for every sender.
  if (!FDomaines.Contient(AParametres.GetInfoExpediteur().NomEtAdresse.Adresse)) return {};
  return CreerProtection();
}

Ref<IProtectionEnvoi> TInstanciateurProtectionEnvoi::CreerProtection() {
  return Ref<IProtectionEnvoi>(Creer<TProtectionEnvoi>(true, FDomaines).get());
}

TInstanciateurProtectionEnvoiCasParCas::TInstanciateurProtectionEnvoiCasParCas(TDomainesInternes ADomaines,
                                                                               TConfirmationEnvoi AConfirmation)
    : TInstanciateurProtectionEnvoi(std::move(ADomaines)), FConfirmation(std::move(AConfirmation)) {}

Ref<IProtectionEnvoi> TInstanciateurProtectionEnvoiCasParCas::CreerProtection() {
  return Ref<IProtectionEnvoi>(Creer<TProtectionEnvoiCasParCas>(Domaines(), FConfirmation).get());
}

}  // namespace orv
