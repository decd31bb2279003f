/*
 * Cleans display names and turns name and address pairs into header text, singly or by lists.
 */
#include "mail/NomEtAdresseEMail.h"

namespace orv {

TypeNomEtAdresseEMail TypeNomEtAdresseEMail::Create(StringView ANom, StringView AAdresse) {
  return {RemplacerCaracteresIndesirables(ANom), String(AAdresse)};
}

String TypeNomEtAdresseEMail::RemplacerCaracteresIndesirables(StringView ANom) {
  String nom(ANom);
  // Replaced one for one: Jean "JJ" becomes Jean _JJ_.
  for (char16_t& c : nom)
    if (c == u'"' || c == u'<' || c == u'>') c = u'_';
  return nom;
}

TypeNomEtAdresseEMail TypeNomEtAdresseEMail::Dupliquer() const {
  // The strings own their buffers: a copy shares nothing with this pair.
  return {String(Nom.data(), Nom.size()), String(Adresse.data(), Adresse.size())};
}

TypeNomEtAdresseEMail::operator String() const {
  if (Nom.empty()) return Adresse;
  String texte;
  // The 5 covers two quotes, a space and two angle brackets: a name of 3 and an address of 6 give
  // 14 characters.
  texte.reserve(Nom.size() + Adresse.size() + 5);
  texte += u'"';
  texte += Nom;
  texte += u"\" <";
  texte += Adresse;
  texte += u'>';
  return texte;
}

std::vector<String> NomsEtAdressesEnChaines(const TypeNomsEtAdressesEMail& AListe) {
  std::vector<String> textes;
  textes.reserve(AListe.size());
  for (const TypeNomEtAdresseEMail& paire : AListe) textes.push_back(static_cast<String>(paire));
  return textes;
}

// Flattens the lists in array order without marking the kind: two direct recipients, no copy and
// one blind copy give three strings, the blind one last.
std::vector<String> DestinatairesEnChaines(const TypeDestinatairesEMail& ADestinataires) {
  std::vector<String> textes;
  for (const TypeNomsEtAdressesEMail& liste : ADestinataires)
    for (const TypeNomEtAdresseEMail& paire : liste) textes.push_back(static_cast<String>(paire));
  return textes;
}

}  // namespace orv
