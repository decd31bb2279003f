/*
 * Decides whether the mail settings are complete enough to send, and fills in, copies and compares
 * them. Questions go down from both halves to the accounts, then to the server, then to its OAuth
 * part, and each level stops at the first answer that settles the matter. The Verifier methods
 * turn a true ParametresIncomplets into an exception. Secrets are tested and compared through the
 * helpers at the top, so these answers do not depend on CompleterValeursParDefaut having run
 * first.
 */
#include "mail/ParametresSmtp.h"

#include "comm/channels/IdentiteMachine.h"
#include "mail/Chaines_Messagerie.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"

namespace orv {

namespace {

// Whether a secret is the empty text; its clear value is wiped at once. A secret without stored
// value is empty.
template <class T>
bool SecretVide(const T& ASecret) {
  // The size is tested first, so an array that holds nothing is never asked for its clear value.
  if (ASecret.ValeurOffusquee.Taille() == 0) return true;
  String clair = ASecret.ValeurEnClair();
  const bool vide = clair.empty();
  EffacerChaine(clair);
  return vide;
}

// The secret itself, or the empty value under its mode when it has no stored value, so that
// comparisons never reveal an array that holds nothing.
template <class T>
T AvecValeur(const T& ASecret) {
  // The mode is carried over with the empty value, so the replacement compares under the same rule
  // as the secret it stands for.
  if (ASecret.ValeurOffusquee.Taille() != 0) return ASecret;
  return T{TValeurOffusquee(OffusquerChaine(u"")), ASecret.ModeComparaison};
}

// Both sides are normalised first: a record whose secret was never set and one where it was
// completed to the empty text must not differ for that reason alone.
template <class T>
bool MemeSecret(const T& AA, const T& AB) {
  return AvecValeur(AA).MemeValeurQue(AvecValeur(AB));
}

void LeverParametresIncomplets() { throw Exception(String(RS_ParametresEnvoiEMailsIncomplets)); }

}  // namespace

TypeLoginOffusque LoginVideExact() { return TypeLoginOffusque{TValeurOffusquee(OffusquerChaine(u"")), {}}; }

TypeMotDePasseOffusque MotDePasseVide() { return TypeMotDePasseOffusque::Create(u""); }

// ---- Sender accounts

bool TypeInfoExpediteurSmtp::ParametresIncomplets() const {
  // Only emptiness is tested, so a malformed address passes. The copy address counts only while
  // ConserverUneCopie is set; one left over from earlier is ignored.
  return !Confirmes || NomEtAdresse.Nom.empty() || NomEtAdresse.Adresse.empty() ||
         (ConserverUneCopie && AdresseDesCopies.empty());
}

bool TypeComptesExpediteur::ParametresIncomplets() const {
  // An empty CompteUtilise can only match an account without address, which is itself incomplete,
  // so the answer is true whether or not one is found.
  for (const TypeInfoExpediteurSmtp& info : InfoExpediteurs)
    if (info.NomEtAdresse.Adresse == CompteUtilise) return info.ParametresIncomplets();
  return true;
}

TypeInfoExpediteurSmtp TypeComptesExpediteur::GetInfoExpediteur() const {
  for (const TypeInfoExpediteurSmtp& info : InfoExpediteurs)
    if (info.NomEtAdresse.Adresse == CompteUtilise) return info;
  // This account has no name and is not confirmed, so its own ParametresIncomplets is true. The
  // caller always gets a copy: changes reach the list only through AjouterInfoExpediteur.
  TypeInfoExpediteurSmtp vide;
  vide.NomEtAdresse.Adresse = CompteUtilise;
  return vide;
}

void TypeComptesExpediteur::AjouterInfoExpediteur(const TypeInfoExpediteurSmtp& AInfoExpediteur) {
  // Set before the search, which compares with it. An account whose address was edited matches no
  // old entry, so it is appended and the entry under the former address stays.
  CompteUtilise = AInfoExpediteur.NomEtAdresse.Adresse;
  for (TypeInfoExpediteurSmtp& info : InfoExpediteurs)
    if (info.NomEtAdresse.Adresse == CompteUtilise) {
      // The whole record is replaced, Confirmes and CleRecuperation included; nothing of the old
      // entry is merged.
      info = AInfoExpediteur;
      return;
    }
  InfoExpediteurs.push_back(AInfoExpediteur);
}

// ---- OAuth

void TypeConfigOAuthSmtp::CompleterValeursParDefaut() {
  if (IdClient.ValeurOffusquee.Taille() == 0) IdClient = LoginVideExact();
  if (SecretClient.ValeurOffusquee.Taille() == 0) SecretClient = MotDePasseVide();
  // The tokens get an empty value but AvecJetons is not touched, so the record still says that it
  // holds none.
  if (JetonAcces.ValeurOffusquee.Taille() == 0) JetonAcces = MotDePasseVide();
  if (JetonActualisation.ValeurOffusquee.Taille() == 0) JetonActualisation = MotDePasseVide();
}

bool TypeConfigOAuthSmtp::ParametresIncomplets(bool AJetonObligatoire) const {
  // With AJetonObligatoire false, a configuration that has not obtained its tokens yet can pass.
  // The secret is tested last, so its clear value is made only when the rest is present.
  if (PointTermJeton.empty() || Etendue.empty() || (AJetonObligatoire && !AvecJetons) || SecretVide(IdClient))
    return true;
  // Each scenario needs its own endpoint only; the other one may stay empty.
  switch (Scenario) {
    case soaCodeGrant:
      return PointTermAutorisation.empty();
    case soaDeviceGrant:
      return PointTermPeripherique.empty();
  }
  return false;
}

bool TypeConfigOAuthSmtp::JetonsOAuthAMettreAJour() const {
  // Strict comparison: with an expiry of 5000 the answer is false at tick 5000 and true at 5001.
  // AvecJetons is not consulted, so an expiry left at 0 counts as expired.
  return ExpirationJetonAcces < static_cast<int64_t>(LireTickCount());
}

TypeConfigOAuthSmtp TypeConfigOAuthSmtp::Dupliquer() const {
  // The plain fields come with this assignment, then each secret is replaced by its own duplicate.
  // A secret added to the record needs a line here too.
  TypeConfigOAuthSmtp copie = *this;
  copie.IdClient = IdClient.Dupliquer();
  copie.SecretClient = SecretClient.Dupliquer();
  copie.JetonAcces = JetonAcces.Dupliquer();
  copie.JetonActualisation = JetonActualisation.Dupliquer();
  return copie;
}

bool TypeConfigOAuthSmtp::MemeValeurQue(const TypeConfigOAuthSmtp& AConfig) const {
  if (Scenario != AConfig.Scenario || PointTermAutorisation != AConfig.PointTermAutorisation ||
      PointTermJeton != AConfig.PointTermJeton || PointTermPeripherique != AConfig.PointTermPeripherique ||
      Etendue != AConfig.Etendue || Pkce != AConfig.Pkce || AvecJetons != AConfig.AvecJetons ||
      ExpirationJetonAcces != AConfig.ExpirationJetonAcces)
    return false;
  if (!MemeSecret(IdClient, AConfig.IdClient) || !MemeSecret(SecretClient, AConfig.SecretClient)) return false;
  // AvecJetons was found equal above, so testing one side is enough. The expiry was compared there
  // as well, even when neither side has tokens.
  return !AvecJetons ||
         (MemeSecret(JetonAcces, AConfig.JetonAcces) && MemeSecret(JetonActualisation, AConfig.JetonActualisation));
}

bool TypeConfigOAuthSmtp::EstVide() const {
  // Scenario, Pkce and the tokens are not looked at: a record where only these are set still
  // counts as empty.
  return PointTermAutorisation.empty() && PointTermJeton.empty() && PointTermPeripherique.empty() &&
         Etendue.empty() && SecretVide(IdClient) && SecretVide(SecretClient);
}

// ---- SMTP server

void TypeConfigSmtp::CompleterValeursParDefaut() {
  if (NomClient.empty()) NomClient = MinusculesInvariant(NomCompletMachine());
  if (Identifiant.ValeurOffusquee.Taille() == 0) Identifiant = TypeLoginOffusque::Create(u"");
  if (MotDePasse.ValeurOffusquee.Taille() == 0) MotDePasse = MotDePasseVide();
  ConfigOAuth.CompleterValeursParDefaut();
}

bool TypeConfigSmtp::ParametresIncomplets() const {
  if (!Confirmes || NomServeur.empty() || PortTcpServeur == 0) return true;
  // Without authentication, a missing login, password or OAuth setting does not matter.
  if (!AvecAuthentification) return false;
  // Required for both kinds of authentication, before the one in use is examined.
  if (SecretVide(Identifiant)) return true;
  switch (GenreAuthentification) {
    case gasIdentifiantMotDePasse:
      return SecretVide(MotDePasse);
    case gasOAuth:
      // The tokens must already be held. Expired ones still pass here; JetonsOAuthAMettreAJour
      // reports them separately.
      return ConfigOAuth.ParametresIncomplets(true);
  }
  return false;
}

bool TypeConfigSmtp::JetonsOAuthAMettreAJour() const {
  // The first two tests keep an unused OAuth part, whose expiry may still be 0, from asking for a
  // token refresh.
  return AvecAuthentification && GenreAuthentification == gasOAuth && ConfigOAuth.JetonsOAuthAMettreAJour();
}

void TypeConfigSmtp::Verifier() const {
  if (ParametresIncomplets()) LeverParametresIncomplets();
}

TypeConfigSmtp TypeConfigSmtp::Dupliquer() const {
  TypeConfigSmtp copie = *this;
  copie.Identifiant = Identifiant.Dupliquer();
  copie.MotDePasse = MotDePasse.Dupliquer();
  copie.ConfigOAuth = ConfigOAuth.Dupliquer();
  return copie;
}

bool TypeConfigSmtp::Equals(const TypeConfigSmtp& AConfig) const {
  // The OAuth part is compared even when it is not in use, so a difference left there makes two
  // password configurations unequal. Renewed tokens also make a configuration differ from its
  // earlier copy.
  return AvecAuthentification == AConfig.AvecAuthentification &&
         GenreAuthentification == AConfig.GenreAuthentification && TLSImplicite == AConfig.TLSImplicite &&
         SansChiffrement == AConfig.SansChiffrement &&
         AccepterAnciennesVersionsTLS == AConfig.AccepterAnciennesVersionsTLS &&
         PortTcpServeur == AConfig.PortTcpServeur && TimeOut == AConfig.TimeOut &&
         NomServeur == AConfig.NomServeur && NomClient == AConfig.NomClient &&
         MemeSecret(Identifiant, AConfig.Identifiant) && MemeSecret(MotDePasse, AConfig.MotDePasse) &&
         ConfigOAuth.MemeValeurQue(AConfig.ConfigOAuth);
}

String TypeConfigSmtp::Adresse() const { return NomServeur + u":" + IntToStr(PortTcpServeur); }

// ---- Both halves

void TypeParametresSmtp::CompleterValeursParDefaut() { ConfigSmtp.CompleterValeursParDefaut(); }

bool TypeParametresSmtp::ParametresIncomplets() const {
  if (ComptesExpediteur.ParametresIncomplets()) return true;
  // This is the flag of the accounts as a whole, not the field of the same name in each account.
  if (ComptesExpediteur.EnvoyerSurLeServeur) return false;
  return ConfigSmtp.ParametresIncomplets();
}

bool TypeParametresSmtp::JetonsOAuthAMettreAJour() const {
  return !ComptesExpediteur.EnvoyerSurLeServeur && ConfigSmtp.JetonsOAuthAMettreAJour();
}

void TypeParametresSmtp::Verifier() const {
  if (ParametresIncomplets()) LeverParametresIncomplets();
}

TypeInfoExpediteurSmtp TypeParametresSmtp::GetInfoExpediteur() const { return ComptesExpediteur.GetInfoExpediteur(); }

// ---- Sending strategy

bool TypeParametresEmail::ParametresIncomplets() const {
  return !MethodeEnvoiEMail || !MethodeEnvoiEMail->ParametresComplets();
}

void TypeParametresEmail::Verifier() const {
  if (ParametresIncomplets()) LeverParametresIncomplets();
}

// ---- Server settings

bool TypeInfosEnvoiMailServeur::Equals(const TypeInfosEnvoiMailServeur& AInfos) const {
  return EnvoiMailParApiPossible == AInfos.EnvoiMailParApiPossible && EnvoiMailParApi == AInfos.EnvoiMailParApi &&
         NomExpediteurServeur == AInfos.NomExpediteurServeur &&
         AdresseExpediteurServeurApi == AInfos.AdresseExpediteurServeurApi &&
         AdresseExpediteurServeurSmtp == AInfos.AdresseExpediteurServeurSmtp &&
         DomaineServeurSmtp == AInfos.DomaineServeurSmtp && ListeDomainesAutorises == AInfos.ListeDomainesAutorises &&
         DesactivationProtectionDomaineNonAutorise == AInfos.DesactivationProtectionDomaineNonAutorise;
}

bool AdresseDansDomainesAutorises(StringView AAdresse, StringView ADomaine, StringView AListeDomaines) {
  // Without "@" the whole text is taken as the domain. The dot put in front makes the suffix test
  // start at a label: ".bb.cc" ends "aa.bb.cc", but ".b.cc" does not.
  const size_t arobase = AAdresse.find(u'@');
  const String domaine = u"." + String(arobase == StringView::npos ? AAdresse : AAdresse.substr(arobase + 1));
  if (ADomaine.ends_with(domaine)) return true;
  const String cle = MinusculesInvariant(domaine);
  size_t debut = 0;
  for (;;) {
    const size_t fin = AListeDomaines.find(u';', debut);
    // With "aa.bb;cc.dd", the first turn finds the separator at 5 and takes "aa.bb", then the
    // search restarts at 6. The last piece has no separator after it, so it must be compared
    // before the loop gives up.
    const StringView morceau = AListeDomaines.substr(debut, fin == StringView::npos ? StringView::npos : fin - debut);
    if (MinusculesInvariant(u"." + String(morceau)) == cle) return true;
    if (fin == StringView::npos) return false;
    debut = fin + 1;
  }
}

}  // namespace orv
