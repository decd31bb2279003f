/*
 * Stores a sender account, an SMTP server and its OAuth settings as child elements of a node
 * supplied by the caller, and reads them back. Each writer has a reader that relies on the same
 * element names, so the two must change together. The server functions call the OAuth ones on the
 * same node, which puts all their elements side by side. Secrets travel in their hexadecimal
 * storage form, not as clear text. For a missing element most fields are reset, while the
 * enumerations and the tokens keep what the record held.
 */
#include "mail/PersistanceXmlParametresSmtp.h"

#include "foundation/text/XMLUtils.h"
#include "foundation/time/HeureSysteme.h"

namespace orv {

namespace {

// These four texts are part of the file format. If one changed, files already written would no
// longer be recognised, and the reader would silently keep the record's current value.
constexpr StringView kGenreIdentifiantMotDePasse = u"IdentifiantMotDePasse";
constexpr StringView kGenreOAuth = u"OAuth";
constexpr StringView kScenarioCodeGrant = u"CodeGrant";
constexpr StringView kScenarioDeviceGrant = u"DeviceGrant";

String Texte(const Ref<IDOMNode>& ANoeud, StringView ANom) { return TXMLUtils::ValeurTexte(ANoeud, ANom, u""); }
bool Booleen(const Ref<IDOMNode>& ANoeud, StringView ANom) { return TXMLUtils::ValeurBool(ANoeud, ANom, false); }

// A secret from its storage form; a missing or empty element gives the value without stored value
// (the form an empty obfuscated array is written in reads back the same way).
template <class T>
T SecretDepuisStockage(const Ref<IDOMNode>& ANoeud, StringView ANom) {
  // The secret is built afresh, so a value already held by the record does not survive a missing
  // element.
  const String texte = Texte(ANoeud, ANom);
  T secret;
  if (!texte.empty()) secret.InitHexa(texte);
  return secret;
}

}  // namespace

// EnvoyerSurLeServeur, EstPartage, CleRecuperation and Confirmes are not written; a caller that
// needs them must keep them elsewhere.
void EcrireInfoExpediteurXml(const Ref<IDOMNode>& ANoeud, const TypeInfoExpediteurSmtp& AInfoExpediteur) {
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"NomExpediteur", AInfoExpediteur.NomEtAdresse.Nom);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"AdresseExpediteur", AInfoExpediteur.NomEtAdresse.Adresse);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"AdresseReponse", AInfoExpediteur.AdresseReponse);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"ConserverUneCopie", AInfoExpediteur.ConserverUneCopie);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"AdresseDesCopies", AInfoExpediteur.AdresseDesCopies);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"TousEnCopieCachee", AInfoExpediteur.TousEnCopieCachee);
  // The element name ends with one more "e" than the field; the reader uses the same spelling.
  TXMLUtils::AjouterNoeudBool(ANoeud, u"UtiliserIdentiteConnectee", AInfoExpediteur.UtiliserIdentiteConnecte);
}

// The fields that have no element, Confirmes among them, keep the value they had in the record
// passed in.
void LireInfoExpediteurXml(const Ref<IDOMNode>& ANoeud, TypeInfoExpediteurSmtp& AInfoExpediteur) {
  AInfoExpediteur.NomEtAdresse =
      TypeNomEtAdresseEMail::Create(Texte(ANoeud, u"NomExpediteur"), Texte(ANoeud, u"AdresseExpediteur"));
  AInfoExpediteur.AdresseReponse = Texte(ANoeud, u"AdresseReponse");
  AInfoExpediteur.ConserverUneCopie = Booleen(ANoeud, u"ConserverUneCopie");
  AInfoExpediteur.AdresseDesCopies = Texte(ANoeud, u"AdresseDesCopies");
  AInfoExpediteur.TousEnCopieCachee = Booleen(ANoeud, u"TousEnCopieCachee");
  AInfoExpediteur.UtiliserIdentiteConnecte = Booleen(ANoeud, u"UtiliserIdentiteConnectee");
}

// Confirmes is not written. A record with both TLSImplicite and SansChiffrement set reads back
// with TLSImplicite false, so it no longer equals the original.
void EcrireConfigSmtpXml(const Ref<IDOMNode>& ANoeud, const TypeConfigSmtp& AConfig) {
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"NomServeur", AConfig.NomServeur);
  TXMLUtils::AjouterNoeudInt(ANoeud, u"PortIpServeur", AConfig.PortTcpServeur);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"NomClient", AConfig.NomClient);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"AvecAuthentification", AConfig.AvecAuthentification);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"IdentifiantChiffre", AConfig.Identifiant.ValeurHexa());
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"GenreAuthentification",
                               AConfig.GenreAuthentification == gasOAuth ? kGenreOAuth : kGenreIdentifiantMotDePasse);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"MotDePasseChiffre", AConfig.MotDePasse.ValeurHexa());
  // Written whatever the authentication kind, so the OAuth settings are not lost from the file
  // while a password is in use.
  EcrireConfigOAuthXml(ANoeud, AConfig.ConfigOAuth);
  // Without encryption there is no TLS at all, implicit or not.
  TXMLUtils::AjouterNoeudBool(ANoeud, u"TLSImplicite", AConfig.TLSImplicite && !AConfig.SansChiffrement);
  // The element is named after STARTTLS but carries SansChiffrement, which also clears the
  // implicit TLS element above.
  TXMLUtils::AjouterNoeudBool(ANoeud, u"IgnorerStartTls", AConfig.SansChiffrement);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"AccepterAnciennesVersionsTLS", AConfig.AccepterAnciennesVersionsTLS);
  TXMLUtils::AjouterNoeudInt64(ANoeud, u"TimeOut", AConfig.TimeOut);
}

// Confirmes is left as the record had it: in a new record it is false, and ParametresIncomplets
// stays true until the caller sets it.
void LireConfigSmtpXml(const Ref<IDOMNode>& ANoeud, TypeConfigSmtp& AConfig) {
  AConfig.NomServeur = Texte(ANoeud, u"NomServeur");
  // The mask keeps the low 16 bits: 65561 becomes 25, and 65536 becomes 0, which
  // ParametresIncomplets treats as no port.
  AConfig.PortTcpServeur = static_cast<uint16_t>(TXMLUtils::ValeurInt(ANoeud, u"PortIpServeur", 0) & 0xFFFF);
  AConfig.NomClient = Texte(ANoeud, u"NomClient");
  AConfig.AvecAuthentification = Booleen(ANoeud, u"AvecAuthentification");

  const String identifiant = Texte(ANoeud, u"IdentifiantChiffre");
  if (identifiant.empty())
    AConfig.Identifiant = LoginVideExact();
  else
    AConfig.Identifiant.InitHexa(identifiant);

  // When the element is absent or holds an unknown text, the record keeps its authentication kind
  // and its whole OAuth part, and the OAuth elements are not read. With either known kind they are
  // read, as the writer puts them there for both.
  if (NoeudExiste(ANoeud, u"GenreAuthentification")) {
    const String genre = Texte(ANoeud, u"GenreAuthentification");
    if (genre == kGenreIdentifiantMotDePasse || genre == kGenreOAuth) {
      AConfig.GenreAuthentification = genre == kGenreOAuth ? gasOAuth : gasIdentifiantMotDePasse;
      LireConfigOAuthXml(ANoeud, AConfig.ConfigOAuth);
    }
  }

  const String motDePasse = Texte(ANoeud, u"MotDePasseChiffre");
  // Unlike the authentication kind, a missing password is not kept from the record: it becomes the
  // empty one.
  if (motDePasse.empty())
    AConfig.MotDePasse = MotDePasseVide();
  else
    AConfig.MotDePasse.InitHexa(motDePasse);

  // Both flags are taken as they stand in the file; the writer's rule that no encryption excludes
  // implicit TLS is not applied again here.
  AConfig.TLSImplicite = Booleen(ANoeud, u"TLSImplicite");
  AConfig.SansChiffrement = Booleen(ANoeud, u"IgnorerStartTls");
  AConfig.AccepterAnciennesVersionsTLS = Booleen(ANoeud, u"AccepterAnciennesVersionsTLS");
  AConfig.TimeOut = TXMLUtils::ValeurInt64(ANoeud, u"TimeOut", 0);
}

void EcrireConfigOAuthXml(const Ref<IDOMNode>& ANoeud, const TypeConfigOAuthSmtp& AConfig) {
  // Anything other than the device grant is written as the code grant.
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"Scenario",
                               AConfig.Scenario == soaDeviceGrant ? kScenarioDeviceGrant : kScenarioCodeGrant);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"IdClient", AConfig.IdClient.ValeurHexa());
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"SecretClient", AConfig.SecretClient.ValeurHexa());
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"PointTermAutorisation", AConfig.PointTermAutorisation);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"PointTermJeton", AConfig.PointTermJeton);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"PointTermPeripherique", AConfig.PointTermPeripherique);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"Etendue", AConfig.Etendue);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"Pkce", AConfig.Pkce);
  // Neither token element is written then, and with them goes the expiry that tells the reader
  // there are tokens.
  if (!AConfig.AvecJetons) return;
  // The file keeps a date: the tick count means nothing once the computer restarts.
  Ref<IDOMElement> jeton = TXMLUtils::AjouterNoeudTexte(ANoeud, u"JetonAcces", AConfig.JetonAcces.ValeurHexa());
  // This attribute does double duty: it gives the expiry, and its presence is what makes the
  // reader load both tokens.
  TXMLUtils::AffecterAttribut(jeton, u"Expiration",
                              TickCountEnChaineISO8601(static_cast<uint64_t>(AConfig.ExpirationJetonAcces)));
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"JetonActualisation", AConfig.JetonActualisation.ValeurHexa());
}

void LireConfigOAuthXml(const Ref<IDOMNode>& ANoeud, TypeConfigOAuthSmtp& AConfig) {
  const String scenario = Texte(ANoeud, u"Scenario");
  // An absent or unknown scenario leaves the record's own in place.
  if (scenario == kScenarioCodeGrant)
    AConfig.Scenario = soaCodeGrant;
  else if (scenario == kScenarioDeviceGrant)
    AConfig.Scenario = soaDeviceGrant;
  // From here to Pkce, a missing element erases the former value. The secrets are then without
  // stored value, which CompleterValeursParDefaut can replace by the empty one.
  AConfig.IdClient = SecretDepuisStockage<TypeLoginOffusque>(ANoeud, u"IdClient");
  AConfig.SecretClient = SecretDepuisStockage<TypeMotDePasseOffusque>(ANoeud, u"SecretClient");
  AConfig.PointTermAutorisation = Texte(ANoeud, u"PointTermAutorisation");
  AConfig.PointTermJeton = Texte(ANoeud, u"PointTermJeton");
  AConfig.PointTermPeripherique = Texte(ANoeud, u"PointTermPeripherique");
  AConfig.Etendue = Texte(ANoeud, u"Etendue");
  AConfig.Pkce = Booleen(ANoeud, u"Pkce");

  const String expiration = TXMLUtils::ValeurAttribut(SelectionnerNoeud(ANoeud, u"JetonAcces"), u"Expiration");
  // AvecJetons is not reset here: a new record stays without tokens, but one that already held
  // some keeps them, along with their expiry.
  if (expiration.empty()) return;
  // Every conversion first, so that a bad value leaves the tokens held as they were.
  const int64_t expiry = static_cast<int64_t>(ChaineISO8601EnTickCount(expiration));
  // Held in locals until both are read. Only the tokens are protected this way: the scenario,
  // client values and endpoints above have already been replaced if a conversion raises.
  TypeMotDePasseOffusque acces = SecretDepuisStockage<TypeMotDePasseOffusque>(ANoeud, u"JetonAcces");
  TypeMotDePasseOffusque actualisation = SecretDepuisStockage<TypeMotDePasseOffusque>(ANoeud, u"JetonActualisation");
  // The flag, the expiry and the two tokens change together, once nothing remains to be converted.
  // An absent refresh token does not prevent this; it is left without stored value.
  AConfig.AvecJetons = true;
  AConfig.ExpirationJetonAcces = expiry;
  AConfig.JetonAcces = std::move(acces);
  AConfig.JetonActualisation = std::move(actualisation);
}

}  // namespace orv
