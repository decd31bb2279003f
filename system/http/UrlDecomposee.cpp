/*
 * Splits a URL into fields and builds it back, leaving the syntax to DecouperUrlHttp and
 * ComposerUrlHttp, which work on UTF-8. Protocole links the two directions: a foreign scheme is
 * replaced by http before the split and put back after composing. The Try methods report failure
 * by their result, and the others call them and raise instead.
 */
#include "system/http/UrlDecomposee.h"

#include "foundation/text/Base64Ansi.h"
#include "platform/win/TransfertHttp.h"
#include "system/http/ExceptionWinhttp.h"

namespace orv {

namespace {

// The code of a URL the cracker refuses (the system HTTP interface's "invalid URL").
constexpr uint32_t kCodeUrlInvalide = 12005;

bool EstLettreOuChiffre(char16_t AC) {
  return (AC >= u'a' && AC <= u'z') || (AC >= u'A' && AC <= u'Z') || (AC >= u'0' && AC <= u'9');
}

// APrefixe must be in lower case, since only the letters of ATexte are lowered: "HTTP:" matches
// u"http:", but a prefix written u"HTTP:" would match nothing.
bool CommenceParSansCasse(StringView ATexte, StringView APrefixe) {
  if (ATexte.size() < APrefixe.size()) return false;
  for (size_t i = 0; i < APrefixe.size(); ++i) {
    char16_t c = ATexte[i];
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    if (c != APrefixe[i]) return false;
  }
  return true;
}

}  // namespace

TypeUrlDecomposee TypeUrlDecomposee::Create(StringView AUrlComplete) {
  TypeUrlDecomposee u;
  u.SetUrlComplete(AUrlComplete);
  return u;
}

bool TypeUrlDecomposee::TrySetUrlComplete(StringView AUrl) {
  String texte(AUrl);
  // The colon belongs to the prefix: without it "https:" would pass this first test and be
  // recorded as "http".
  if (CommenceParSansCasse(texte, u"http:")) {
    Protocole = u"http";
  } else if (CommenceParSansCasse(texte, u"https:")) {
    Protocole = u"https";
  } else {
    size_t n = 0;
    while (n < texte.size() && EstLettreOuChiffre(texte[n])) ++n;
    if (n < texte.size() && texte[n] == u':') {
      // Any other scheme is split as HTTP would be.
      Protocole = texte.substr(0, n);
      texte = u"http" + texte.substr(n);
    } else {
      Protocole.clear();
    }
  }
  TPartiesUrlHttp parties;
  if (!DecouperUrlHttp(UTF8Encode(texte), parties)) return false;
  Https = parties.Https;
  NomServeur = UTF8ToString(parties.Hote);
  PortTcp = parties.Port;
  Identifiant = UTF8ToString(parties.Utilisateur);
  MotDePasse = UTF8ToString(parties.MotDePasse);
  ParamUrl = UTF8ToString(parties.Chemin);
  ExtraInfo = UTF8ToString(parties.Extra);
  return true;
}

void TypeUrlDecomposee::SetUrlComplete(StringView AUrl) {
  if (!TrySetUrlComplete(AUrl)) throw EExceptionWinhttp(kCodeUrlInvalide, u"WinHttpCrackUrl");
}

bool TypeUrlDecomposee::TryGetUrlComplete(String& AUrl) const {
  AUrl.clear();
  TPartiesUrlHttp parties;
  parties.Https = Https;
  parties.Hote = UTF8Encode(NomServeur);
  parties.Port = PortTcp;
  parties.Utilisateur = UTF8Encode(Identifiant);
  parties.MotDePasse = UTF8Encode(MotDePasse);
  parties.Chemin = UTF8Encode(ParamUrl);
  parties.Extra = UTF8Encode(ExtraInfo);
  std::string url;
  if (!ComposerUrlHttp(parties, url)) return false;
  AUrl = UTF8ToString(url);
  // The scheme as it was written.
  if (!Protocole.empty()) {
    const size_t deuxPoints = AUrl.find(u':');
    if (deuxPoints != String::npos) AUrl = Protocole + AUrl.substr(deuxPoints);
  }
  return true;
}

String TypeUrlDecomposee::GetUrlComplete() const {
  String url;
  if (!TryGetUrlComplete(url)) throw EExceptionWinhttp(kCodeUrlInvalide, u"WinHttpCreateUrl");
  return url;
}

String TypeUrlDecomposee::AuthentificationBasique() const {
  if (Identifiant.empty()) return {};
  return u"Authorization: Basic " + EncoderBase64Ansi(Identifiant + u":" + MotDePasse);
}

}  // namespace orv
