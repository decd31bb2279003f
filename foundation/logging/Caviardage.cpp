#include "foundation/logging/Caviardage.h"

#include <algorithm>
#include <array>

namespace orv {

namespace {

constexpr StringView kCommande = u">> ";
constexpr StringView kReponse = u"<< ";
constexpr StringView kFinLigneTracee = u"<cr><lf>";

// Names whose values are secrets, in JSON members and in form fields.
constexpr std::array<StringView, 7> kNomsSecrets = {
    u"access_token", u"refresh_token", u"id_token", u"client_secret",
    u"password",     u"code_verifier", u"assertion",
};

char16_t MinusculeAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + 32 : c; }

bool CommenceParSansCasse(StringView texte, StringView prefixe) {
  if (texte.size() < prefixe.size()) return false;
  for (size_t i = 0; i < prefixe.size(); ++i)
    if (MinusculeAscii(texte[i]) != MinusculeAscii(prefixe[i])) return false;
  return true;
}

size_t ChercherSansCasse(StringView texte, StringView motif, size_t depuis) {
  for (size_t i = depuis; i + motif.size() <= texte.size(); ++i)
    if (CommenceParSansCasse(texte.substr(i), motif)) return i;
  return StringView::npos;
}

bool EstBlanc(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The part of a traced command after its prefix, and what ends it.
StringView SansFinLigne(StringView texte) {
  if (texte.ends_with(kFinLigneTracee)) texte.remove_suffix(kFinLigneTracee.size());
  return texte;
}

// ">> " + kept + mask, with the traced line end kept.
String CommandeMasquee(StringView ligne, size_t garde) {
  String resultat(ligne.substr(0, garde));
  resultat += kSecretMasque;
  if (ligne.ends_with(kFinLigneTracee)) resultat += kFinLigneTracee;
  return resultat;
}

// "AUTH <mechanism> <initial answer>": the initial answer is hidden.
String MasquerCommandeAuth(StringView ligne) {
  const StringView commande = SansFinLigne(ligne);
  size_t i = kCommande.size() + 4;
  while (i < commande.size() && EstBlanc(commande[i])) ++i;
  while (i < commande.size() && !EstBlanc(commande[i])) ++i;
  size_t argument = i;
  while (argument < commande.size() && EstBlanc(commande[argument])) ++argument;
  if (argument >= commande.size()) return String(ligne);
  return CommandeMasquee(ligne, argument);
}

// Hides, in place, the value of every "Authorization:" header after its scheme.
void MasquerEntetesAutorisation(String& texte) {
  constexpr StringView kEntete = u"authorization:";
  for (size_t p = ChercherSansCasse(texte, kEntete, 0); p != StringView::npos;
       p = ChercherSansCasse(texte, kEntete, p + 1)) {
    size_t i = p + kEntete.size();
    while (i < texte.size() && texte[i] == u' ') ++i;
    size_t schema = i;
    while (schema < texte.size() && !EstBlanc(texte[schema])) ++schema;
    size_t valeur = schema;
    while (valeur < texte.size() && texte[valeur] == u' ') ++valeur;
    if (valeur >= texte.size() || texte[valeur] == u'\r' || texte[valeur] == u'\n' ||
        StringView(texte).substr(valeur).starts_with(u"<cr>")) {
      // A bare credential without scheme: hide it.
      valeur = i;
    }
    size_t fin = valeur;
    while (fin < texte.size() && texte[fin] != u'\r' && texte[fin] != u'\n' &&
           !StringView(texte).substr(fin).starts_with(u"<cr>"))
      ++fin;
    if (fin > valeur) texte.replace(valeur, fin - valeur, kSecretMasque);
  }
}

// "name": "value" and name=value, the value hidden.
void MasquerValeursNommees(String& texte) {
  for (StringView nom : kNomsSecrets) {
    // JSON member.
    const String cle = u"\"" + String(nom) + u"\"";
    for (size_t p = texte.find(cle); p != String::npos; p = texte.find(cle, p + 1)) {
      size_t i = p + cle.size();
      while (i < texte.size() && EstBlanc(texte[i])) ++i;
      if (i >= texte.size() || texte[i] != u':') continue;
      ++i;
      while (i < texte.size() && EstBlanc(texte[i])) ++i;
      if (i >= texte.size() || texte[i] != u'"') continue;
      const size_t debut = i + 1;
      size_t fin = debut;
      while (fin < texte.size() && texte[fin] != u'"') fin += (texte[fin] == u'\\') ? 2 : 1;
      fin = std::min(fin, texte.size());
      texte.replace(debut, fin - debut, kSecretMasque);
    }
    // Form field or query parameter.
    const String champ = String(nom) + u"=";
    for (size_t p = texte.find(champ); p != String::npos; p = texte.find(champ, p + 1)) {
      if (p > 0 && texte[p - 1] != u'&' && texte[p - 1] != u'?' && !EstBlanc(texte[p - 1])) continue;
      const size_t debut = p + champ.size();
      size_t fin = debut;
      while (fin < texte.size() && texte[fin] != u'&' && !EstBlanc(texte[fin]) && texte[fin] != u'<')
        ++fin;
      if (fin > debut) texte.replace(debut, fin - debut, kSecretMasque);
    }
  }
}

}  // namespace

String TCaviardageSecrets::operator()(StringView AChaine) {
  String texte;
  if (AChaine.starts_with(kCommande)) {
    const StringView commande = AChaine.substr(kCommande.size());
    if (CommenceParSansCasse(commande, u"AUTH") &&
        (commande.size() == 4 || EstBlanc(commande[4]) || commande.substr(4).starts_with(u"<cr>"))) {
      FAuthentification = true;
      texte = MasquerCommandeAuth(AChaine);
    } else if (FAuthentification) {
      // An answer to the server's challenge: a user name, a password or a token.
      texte = CommandeMasquee(AChaine, kCommande.size());
    } else {
      texte = AChaine;
    }
  } else {
    if (FAuthentification && AChaine.starts_with(kReponse) &&
        !AChaine.substr(kReponse.size()).starts_with(u"334"))
      FAuthentification = false;
    texte = AChaine;
  }
  MasquerEntetesAutorisation(texte);
  MasquerValeursNommees(texte);
  return texte;
}

}  // namespace orv
