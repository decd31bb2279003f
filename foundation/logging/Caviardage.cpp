/*
 * Rewrites each traced line with its secrets replaced by a fixed mask. A line is first treated as
 * part of an SMTP dialogue, where a flag kept between calls tells whether a client line answers an
 * authentication challenge, so lines must arrive in the order they were traced. Two stateless
 * passes then cover authorization headers and named values in JSON or form syntax, whatever the
 * kind of line.
 */
#include "foundation/logging/Caviardage.h"

#include <algorithm>
#include <array>

namespace orv {

namespace {

constexpr StringView kCommande = u">> ";
constexpr StringView kReponse = u"<< ";
constexpr StringView kFinLigneTracee = u"<cr><lf>";

// Names whose values are secrets, in JSON members and in form fields.
constexpr std::array<StringView, 9> kNomsSecrets = {
    u"access_token",  u"refresh_token", u"id_token", u"client_secret", u"password",
    u"code_verifier", u"assertion",     u"code",     u"device_code",
};

// Folds only A to Z, which is enough for protocol keywords and does not depend on the locale.
char16_t MinusculeAscii(char16_t AC) { return (AC >= u'A' && AC <= u'Z') ? AC + 32 : AC; }

bool CommenceParSansCasse(StringView ATexte, StringView APrefixe) {
  if (ATexte.size() < APrefixe.size()) return false;
  for (size_t i = 0; i < APrefixe.size(); ++i)
    if (MinusculeAscii(ATexte[i]) != MinusculeAscii(APrefixe[i])) return false;
  return true;
}

size_t ChercherSansCasse(StringView ATexte, StringView AMotif, size_t ADepuis) {
  // Adding to i, rather than subtracting the sizes, avoids unsigned wrap-around when the pattern
  // is longer than the text.
  for (size_t i = ADepuis; i + AMotif.size() <= ATexte.size(); ++i)
    if (CommenceParSansCasse(ATexte.substr(i), AMotif)) return i;
  return StringView::npos;
}

bool EstBlanc(char16_t AC) { return AC == u' ' || AC == u'\t' || AC == u'\r' || AC == u'\n'; }

// The part of a traced command after its prefix, and what ends it.
StringView SansFinLigne(StringView ATexte) {
  if (ATexte.ends_with(kFinLigneTracee)) ATexte.remove_suffix(kFinLigneTracee.size());
  return ATexte;
}

// ">> " + kept + mask, with the traced line end kept.
String CommandeMasquee(StringView ALigne, size_t AGarde) {
  // AGarde counts from the start of the line, the ">> " included. An empty answer is masked too:
  // ">> <cr><lf>" becomes ">> ********<cr><lf>".
  String resultat(ALigne.substr(0, AGarde));
  resultat += kSecretMasque;
  if (ALigne.ends_with(kFinLigneTracee)) resultat += kFinLigneTracee;
  return resultat;
}

// "AUTH <mechanism> <initial answer>": the initial answer is hidden.
String MasquerCommandeAuth(StringView ALigne) {
  const StringView commande = SansFinLigne(ALigne);
  // Starts just after "AUTH", at 3 + 4 = 7. For ">> AUTH PLAIN abc<cr><lf>" the mechanism ends at
  // 13 and the argument starts at 14, giving ">> AUTH PLAIN ********<cr><lf>".
  size_t i = kCommande.size() + 4;
  while (i < commande.size() && EstBlanc(commande[i])) ++i;
  while (i < commande.size() && !EstBlanc(commande[i])) ++i;
  size_t argument = i;
  while (argument < commande.size() && EstBlanc(commande[argument])) ++argument;
  // Without an initial answer there is nothing to hide on this line; the credentials come in later
  // lines, which the caller masks while its flag is set.
  if (argument >= commande.size()) return String(ALigne);
  return CommandeMasquee(ALigne, argument);
}

// Hides, in place, the value of every "Authorization:" header after its scheme.
void MasquerEntetesAutorisation(String& ATexte) {
  constexpr StringView kEntete = u"authorization:";
  // A replacement changes the text only after p, so resuming at p + 1 stays valid even though the
  // length has changed.
  for (size_t p = ChercherSansCasse(ATexte, kEntete, 0); p != StringView::npos;
       p = ChercherSansCasse(ATexte, kEntete, p + 1)) {
    size_t i = p + kEntete.size();
    while (i < ATexte.size() && ATexte[i] == u' ') ++i;
    size_t schema = i;
    while (schema < ATexte.size() && !EstBlanc(ATexte[schema])) ++schema;
    size_t valeur = schema;
    while (valeur < ATexte.size() && ATexte[valeur] == u' ') ++valeur;
    if (valeur >= ATexte.size() || ATexte[valeur] == u'\r' || ATexte[valeur] == u'\n' ||
        StringView(ATexte).substr(valeur).starts_with(u"<cr>")) {
      // A bare credential without scheme: hide it.
      valeur = i;
    }
    // The value runs to a real line break or a traced "<cr>", spaces included, so credentials made
    // of several parts are hidden whole.
    size_t fin = valeur;
    while (fin < ATexte.size() && ATexte[fin] != u'\r' && ATexte[fin] != u'\n' &&
           !StringView(ATexte).substr(fin).starts_with(u"<cr>"))
      ++fin;
    if (fin > valeur) ATexte.replace(valeur, fin - valeur, kSecretMasque);
  }
}

// "name": "value" and name=value, the value hidden.
void MasquerValeursNommees(String& ATexte) {
  for (StringView nom : kNomsSecrets) {
    // JSON member.
    const String cle = u"\"" + String(nom) + u"\"";
    for (size_t p = ATexte.find(cle); p != String::npos; p = ATexte.find(cle, p + 1)) {
      size_t i = p + cle.size();
      while (i < ATexte.size() && EstBlanc(ATexte[i])) ++i;
      if (i >= ATexte.size() || ATexte[i] != u':') continue;
      ++i;
      while (i < ATexte.size() && EstBlanc(ATexte[i])) ++i;
      // Only string values are masked; a number or null after the colon is left as it is.
      if (i >= ATexte.size() || ATexte[i] != u'"') continue;
      const size_t debut = i + 1;
      size_t fin = debut;
      while (fin < ATexte.size() && ATexte[fin] != u'"') fin += (ATexte[fin] == u'\\') ? 2 : 1;
      // A backslash skips two characters so that an escaped quote does not end the value. If the
      // text is cut right after a backslash, fin overshoots by one: with 10 characters and the
      // backslash at 9 it reaches 11, and is brought back to 10.
      fin = std::min(fin, ATexte.size());
      ATexte.replace(debut, fin - debut, kSecretMasque);
    }
    // Form field or query parameter.
    const String champ = String(nom) + u"=";
    for (size_t p = ATexte.find(champ); p != String::npos; p = ATexte.find(champ, p + 1)) {
      // The name must be a whole field name. "code=" is also found inside "device_code=", but the
      // "_" before it rejects that match.
      if (p > 0 && ATexte[p - 1] != u'&' && ATexte[p - 1] != u'?' && !EstBlanc(ATexte[p - 1])) continue;
      const size_t debut = p + champ.size();
      // Stopping at "<" keeps a traced "<cr><lf>" out of the masked part.
      size_t fin = debut;
      while (fin < ATexte.size() && ATexte[fin] != u'&' && !EstBlanc(ATexte[fin]) && ATexte[fin] != u'<') ++fin;
      if (fin > debut) ATexte.replace(debut, fin - debut, kSecretMasque);
    }
  }
}

}  // namespace

String TCaviardageSecrets::operator()(StringView AChaine) {
  String texte;
  if (AChaine.starts_with(kCommande)) {
    const StringView commande = AChaine.substr(kCommande.size());
    // "AUTH" must stand as a whole word, followed by nothing, a blank or the traced line end; a
    // longer word that merely begins with it doesn't start an authentication.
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
    // 334 is the SMTP reply asking for more authentication data, so the flag survives it; any
    // other reply ends the exchange, and later commands are traced in clear again.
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
