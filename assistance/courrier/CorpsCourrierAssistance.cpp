/*
 * Turns one support request, a TypeContenuCourrierAssistance, into the subject, the HTML body and
 * the extra headers of a mail. The three builders share no state and call nothing in a set order;
 * the body calls the subject builder for its title. Body text grows line by line in a single
 * string, through small helpers that flatten a value to one line and escape it before it enters
 * the markup. The description alone keeps its line breaks, and the finished body is cut to the
 * mail line limit at the very end.
 */
#include "assistance/courrier/CorpsCourrierAssistance.h"

#include "foundation/text/Chaine.h"
#include "foundation/text/EntiteHtml.h"
#include "foundation/text/FragmentSgml.h"
#include "mail/CourrierHtml.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"

namespace orv {

namespace {

constexpr StringView kFinDeLigne = u"\r\n";
// The longest line a mail may carry (without its line end).
constexpr int32_t kLargeurLigneMail = 998;

// A one-line field: line ends and other control characters become spaces.
String SurUneLigne(StringView ATexte) {
  // Works on a copy and replaces one character by one, so the length stays the same: a CR LF pair
  // becomes two spaces.
  String texte(ATexte);
  for (char16_t& c : texte)
    if (c < u' ' || c == 0x7F) c = u' ';
  return texte;
}

// Optional fields pass through here first, so that the callers' empty() tests decide on the
// trimmed text.
String Trimmed(StringView ATexte) { return SurUneLigne(Trim(ATexte)); }

void Ligne(String& ACorps, StringView ATexte) {
  ACorps += ATexte;
  ACorps += kFinDeLigne;
}

// A meta tag; the value is an attribute: quotes escaped too.
void Meta(String& ACorps, StringView ANom, StringView AValeur) {
  // Only the value is flattened and escaped; the name goes in as given, so it must already be
  // valid in an attribute.
  Ligne(ACorps, Format(u"<meta name=\"%0:s\" content=\"%1:s\"/>",
                       {String(ANom), EchapperCaracteresHtml(SurUneLigne(AValeur), true)}));
}

// The label is inserted as markup, without escaping, while the value is flattened and escaped.
// Pass request data only as the value.
void Rangee(String& ACorps, StringView ALibelle, StringView AValeur) {
  Ligne(ACorps, u"   <tr>");
  Ligne(ACorps, u"      <td>" + String(ALibelle) + u"</td>");
  Ligne(ACorps, u"      <td><b>" + EchapperCaracteresHtml(SurUneLigne(AValeur), false) + u"</b></td>");
  Ligne(ACorps, u"   </tr>");
}

String Res(StringView ATexte) { return LoadResString(ATexte); }

// The description: escaped, pure ASCII, its line ends kept as "<br>", in bold.
String ParagrapheDescription(StringView ADescription) {
  // Escaping comes before the entity replacement: the other way round, the ampersands of the new
  // entities would be escaped in their turn.
  String texte = RemplacerCaracteresNonEncodablesParEntites(EchapperCaracteresHtml(ADescription, false),
                                                            TEncoding::ASCII(), TEntitesHtmlParDefaut::GetEntites());
  String avecSauts;
  avecSauts.reserve(texte.size());
  for (size_t i = 0; i < texte.size(); ++i) {
    // Only a full CR LF pair gives a break: "a\r\nb" becomes "a<br>\r\nb", and the extra increment
    // skips the LF already written. A lone CR or LF is copied as it is. The tag is added after
    // escaping, which would otherwise turn it into visible text.
    if (texte[i] == u'\r' && i + 1 < texte.size() && texte[i + 1] == u'\n') {
      avecSauts += u"<br>\r\n";
      ++i;
    } else {
      avecSauts += texte[i];
    }
  }
  return CouperLignes(u"<p><b>" + avecSauts + u"</b></p>", kFinDeLigne, kLargeurLigneMail);
}

}  // namespace

String TexteTelephoneAssistance(const TypeTelephone& ATelephone) {
  // The prefix is shown only when both parts are filled, so a prefix without a number never
  // appears alone.
  if (!ATelephone.Indicatif().empty() && !ATelephone.Numero().empty())
    return ATelephone.IndicatifFormate() + u" " + ATelephone.NumeroFormate();
  return ATelephone.NumeroFormate();
}

String ObjetCourrierAssistance(const TypeContenuCourrierAssistance& AContenu) {
  String objet =
      AContenu.NomProduit + u" - " + Res(RS_CA_Client) + u" : " + AContenu.NumeroClient + u" - " + Res(RS_CA_SAV);
  const String demande = Trimmed(AContenu.ObjetDemande);
  if (!demande.empty()) objet += u" - " + demande;
  // The product name and client number were joined unflattened, so the whole subject is flattened
  // here; a line end left in it would break the header line.
  return SurUneLigne(objet);
}

String CorpsCourrierAssistance(const TypeContenuCourrierAssistance& AContenu) {
  const TypeContenuCourrierAssistance& c = AContenu;
  String corps;
  Ligne(corps, u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">");
  Ligne(corps, u"<html>");
  Ligne(corps, u"  <head>");
  Ligne(corps, u"    <meta http-equiv=\"Content-Type\"");
  Ligne(corps, u"          content=\"text/html; charset=us-ascii\">");
  const String rne = Trimmed(c.RneEtablissement);
  const String etablissement = Trimmed(c.NomEtablissement);
  const String ticket = Trimmed(c.NumTicket);
  // A code of zero or less means no function: both the meta tag and the table row are then left
  // out.
  const bool avecFonction = c.CodeFonction > 0;
  Meta(corps, u"ref_client", c.NumeroClient);
  // No technician ever sends these requests.
  Meta(corps, u"zeldirect", u"False");
  if (!rne.empty()) Meta(corps, u"rne", rne);
  if (!etablissement.empty()) Meta(corps, u"etablissement", etablissement);
  Meta(corps, u"heberge", c.VersionHebergee ? u"True" : u"False");
  Meta(corps, u"logiciel_version", Trimmed(c.VersionLogicielCourte));
  Meta(corps, u"plateforme", c.Plateforme);
  Meta(corps, u"gamme", c.Gamme);
  Meta(corps, u"pays_distribution", c.CodePays);
  Meta(corps, u"langue_logiciel", c.Langue);
  // Code and name share one value, split by a bar: code 12 with name "Notes" gives "12|Notes".
  if (avecFonction) Meta(corps, u"fonction", Format(u"%d|%s", {c.CodeFonction, c.FonctionDemande}));
  if (!ticket.empty()) Meta(corps, u"ref_ticket", ticket);
  Ligne(corps, u"    <title>" + EchapperCaracteresHtml(ObjetCourrierAssistance(c), false) + u"</title>");
  Ligne(corps, u"  </head>");
  Ligne(corps, u"  <body>");
  if (!ticket.empty()) {
    Ligne(corps, u"<table>");
    Rangee(corps, Res(RS_CA_NumeroTicket), ticket);
    Ligne(corps, u"</table>");
    Ligne(corps, u"<br>");
  }
  Ligne(corps, u"<table>");
  String compte = c.NumeroClient;
  if (c.VersionHebergee) compte += u" (" + Res(RS_CA_Heberge) + u")";
  Rangee(corps, Res(RS_CA_NumeroCompte), compte);
  if (!rne.empty()) Rangee(corps, Res(RS_CA_Rne), rne);
  if (!etablissement.empty()) Rangee(corps, Res(RS_CA_Etablissement), etablissement);
  Rangee(corps, Res(RS_CA_Expediteur), c.NomExpediteur);
  Rangee(corps, Res(RS_CA_Ligne) + u" " + Res(c.TelephoneDirect ? RS_CA_Directe : RS_CA_Standard) + u" :",
         TexteTelephoneAssistance(c.Telephone));
  Rangee(corps, Res(RS_CA_Portable), TexteTelephoneAssistance(c.Portable));
  Ligne(corps, u"</table>");
  Ligne(corps, u"<br><br>");
  Ligne(corps, u"<p><b>" + EchapperCaracteresHtml(SurUneLigne(c.DesignationApplication), false) + u"</b></p>");
  Ligne(corps, u"<table>");
  // The flag decides, not the text: an empty base version still gets its row when the flag is set.
  if (c.AvecVersionBase) Rangee(corps, Res(RS_CA_VersionBase), c.VersionBase);
  Rangee(corps, Res(RS_CA_VersionLogiciel), c.VersionLogiciel);
  if (avecFonction) Rangee(corps, Res(RS_CA_Fonction), c.FonctionDemande);
  Ligne(corps, u"</table>");
  Ligne(corps, u"<br><br>");
  Ligne(corps, u"<p>" + Res(RS_CA_DescriptionProbleme) + u"</p>");
  Ligne(corps, ParagrapheDescription(c.Description));
  corps += TCourrierHtml::FinHTML();
  // The fields of one line may be long too: no line of a mail passes the limit.
  return CouperLignes(corps, kFinDeLigne, kLargeurLigneMail);
}

std::vector<String> EntetesCourrierAssistance(const TypeContenuCourrierAssistance& AContenu) {
  const TypeContenuCourrierAssistance& c = AContenu;
  // Unlike the optional meta tags, all six headers are returned even when their fields are empty.
  // Without a function, X-Fonction carries "0|". Each text value is flattened, since a line end
  // inside it would start another header line.
  return {
      Format(u"X-NClient: %s", {SurUneLigne(c.NumeroClient)}),
      Format(u"X-Gamme: %s", {SurUneLigne(c.Gamme)}),
      Format(u"X-Fonction: %d|%s",
             {c.CodeFonction > 0 ? c.CodeFonction : 0, c.CodeFonction > 0 ? SurUneLigne(c.FonctionDemande) : String()}),
      Format(u"X-PaysDistribution: %s", {SurUneLigne(c.CodePays)}),
      Format(u"X-LangueLogiciel: %s", {SurUneLigne(c.Langue)}),
      Format(u"X-NTicket : %s", {Trimmed(c.NumTicket)}),
  };
}

}  // namespace orv
