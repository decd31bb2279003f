/*
 * Sends a support request over HTTP: first each attachment in chunks, then the request itself as
 * JSON. EnvoyerAttente prepares the progress display and the result, then runs Envoyer, which
 * calls Televerser for each piece before posting the mail. Both go through Requete and share one
 * HTTP client and the service's session cookie. A piece that is refused is listed in the result
 * and the sending goes on, whereas an exception makes the whole request fail. The two free
 * functions that read the answers work on the body alone and need no connection.
 */
#include "assistance/service/GestionContactAssistance.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "assistance/modele/LiensKerbel.h"
#include "assistance/service/MailAssistance.h"
#include "foundation/object/Attente.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Json.h"
#include "platform/rtl/Stream.h"
#include "platform/win/Ressources.h"
#include "system/http/ClientHttp.h"
#include "system/http/UrlDecomposee.h"

namespace orv {

namespace {

constexpr StringView kCheminAssistance = u"/assistance/v1/";
constexpr int32_t kDelaiConnexionAssistanceMs = 60000;
// What an answer of the service may weigh: a few members.
constexpr uint64_t kTailleMaxReponseAssistance = 1 << 20;
// The status code among the answer's headers, by the HTTP layer's index.
constexpr uint32_t kStatutHttp = 19;

// Accepts any three-character status starting with 2. That includes 206, so code that treats
// partial content differently must test for it first.
bool EstSucces(StringView AStatut) { return AStatut.size() == 3 && AStatut[0] == u'2'; }

// The integer member, or false.
bool Entier(const TJSONValue& AObjet, const char* ANom, int64_t& AValeur) {
  const auto it = AObjet.find(ANom);
  // A number written as text or with a decimal point is refused as well, and AValeur then keeps
  // its previous value.
  if (it == AObjet.end() || !it->is_number_integer()) return false;
  AValeur = it->get<int64_t>();
  return true;
}

// A member that is missing, null or of another type reads as an empty string.
String Chaine(const TJSONValue& AObjet, const char* ANom) {
  const auto it = AObjet.find(ANom);
  return it != AObjet.end() && it->is_string() ? UTF8ToString(it->get<std::string>()) : String();
}

// The name=value pairs of a Set-Cookie value: its attributes (Path, Expires...) stay out.
String PairesCookie(StringView ASetCookie) {
  // Written in lower case, because names are lowered before the comparison. For "sid=ab; Path=/;
  // Secure" only "sid=ab" remains.
  static constexpr StringView kAttributs[] = {u"path",   u"domain",   u"expires",  u"max-age",
                                              u"secure", u"httponly", u"samesite", u"partitioned"};
  String resultat;
  size_t debut = 0;
  // The end position is still a valid start: a trailing semicolon gives one last empty part, which
  // is skipped. The loop ends because the next start is one past the end.
  while (debut <= ASetCookie.size()) {
    size_t fin = ASetCookie.find(u';', debut);
    if (fin == StringView::npos) fin = ASetCookie.size();
    String partie(Trim(ASetCookie.substr(debut, fin - debut)));
    const String nom = MinusculesInvariant(partie.substr(0, partie.find(u'=')));
    const bool attribut = std::find(std::begin(kAttributs), std::end(kAttributs), nom) != std::end(kAttributs);
    if (!partie.empty() && !attribut && partie.find(u'=') != String::npos) {
      if (!resultat.empty()) resultat += u"; ";
      resultat += partie;
    }
    debut = fin + 1;
  }
  return resultat;
}

}  // namespace

// --- Reading the answers ---

TypeReponseTeleversement LireReponseTeleversementAssistance(std::string_view ACorps) {
  TypeReponseTeleversement r;
  const std::unique_ptr<TJSONValue> json = ParserJSON(ACorps);
  int64_t statut = -1, etat = 0;
  // Without an integer "Statut" equal to 0 nothing else in the answer is used, and the refusal
  // carries no reason.
  if (!json || !json->is_object() || !Entier(*json, "Statut", statut) || statut != 0) {
    r.Refuse = true;
    return r;
  }
  const bool avecEtat = json->contains("UploadStatus");
  // An absent "UploadStatus" leaves the state at 0, which leads to the accepting branch. One that
  // is present but not an integer becomes -1 and is refused.
  if (avecEtat && !Entier(*json, "UploadStatus", etat)) etat = -1;
  // The only state that comes with a reason, the name of the infection.
  if (etat == 1) {
    r.Refuse = true;
    r.Raison = Chaine(*json, "NomInfection");
  } else if (etat != 0) {
    r.Refuse = true;
  } else {
    r.NomFichier = Chaine(*json, "NomFichier");
    r.Identifiant = Chaine(*json, "IdentifiantFichier");
    // Acceptance needs both values, since both are copied into the piece afterwards.
    r.Accepte = !r.NomFichier.empty() && !r.Identifiant.empty();
  }
  return r;
}

// Returns the text of the error to report, or an empty string when the answer names no known
// error. Envoyer turns a text into an exception.
String LireReponseDemandeAssistance(std::string_view ACorps) {
  const std::unique_ptr<TJSONValue> json = ParserJSON(ACorps);
  int64_t statut = 0;
  if (!json || !json->is_object() || !Entier(*json, "Statut", statut)) return {};
  switch (statut) {
    case 1: {
      const String message = Chaine(*json, "Exception");
      // The service's own explanation is preferred, and the general text serves when it gives
      // none.
      return message.empty() ? LoadResString(RS_DemandeNonEnvoyee) : message;
    }
    case 2: return LoadResString(RS_ConnexionBaseAssistance);
    case 3:
    case 4:
    case 5: return Format(LoadResString(RS_EnvoiCourrierAdresse), {Chaine(*json, "Adresse")});
    default: return {};
  }
}

// --- The result ---

String TResultatContactAssistance::GetMessage() {
  String texte = FTexte;
  // The pieces are listed only when the request itself went out. After a failure the error text
  // stands alone.
  if (FEchec || FPiecesEnEchec.Count() == 0) return texte;
  texte += u"\r\n";
  texte += LoadResString(FPiecesEnEchec.Count() == 1 ? RS_PieceJointeNonEnvoyee : RS_PiecesJointesNonEnvoyees);
  // Each item already holds its tab, file name and reason, put together when the piece failed.
  for (int i = 0; i < FPiecesEnEchec.Count(); ++i) texte += u"\r\n" + FPiecesEnEchec.GetItem(i);
  return texte;
}

// --- The client ---

TGestionContactAssistance::TGestionContactAssistance(Ref<ISessionsClientsHttp> ASessionsHttp, Ref<IAttente> AAttente,
                                                     StringView AUrl)
    : FSessionsHttp(std::move(ASessionsHttp)), FAttente(std::move(AAttente)) {
  // An address given by the caller replaces the one built from the settings, and an active test
  // address replaces either.
  FUrl = AUrl.empty() ? ParametresKerbel().HoteAssistance + String(kCheminAssistance) : String(AUrl);
  const TypeOptionsCommunProduits& options = OptionsCommunProduits();
  if (options.CourrierAssistance.urltestactive) FUrl = options.CourrierAssistance.urltest;
  if (FUrl.empty() || FUrl.back() != u'/') FUrl += u'/';
}

TGestionContactAssistance::~TGestionContactAssistance() = default;

Ref<IResultat> TGestionContactAssistance::EnvoyerAttente(TMailAssistance& AMail) {
  // The progress display counts in 32-bit integers, so large totals are divided by a scale. For
  // 3221225472 bytes, above the limit of 2147483647, the scale becomes 1024 and the maximum
  // 3145728.
  FEchelle = 1;
  while (AMail.TailleTotale / FEchelle > 0x7FFFFFFF) FEchelle *= 1024;
  FEnvoyes = 0;
  if (FProgression && AMail.TailleTotale > 0) {
    // The endless style is removed before the range is set, as the total is known here.
    TKBPatienceOptions options = FProgression->GetOptions();
    options.Exclure(KBPOInfinie);
    FProgression->SetOptions(options);
    FProgression->SetMin(0);
    FProgression->SetMax(static_cast<int32_t>(AMail.TailleTotale / FEchelle));
    FProgression->SetTitre(LoadResString(RS_EnvoiDemandeEnCours));
  }
  // Created before sending, because Televerser adds the failed pieces to it, and renewed on each
  // call so that results do not mix.
  FResultat = Creer<TResultatContactAssistance>();
  try {
    Envoyer(AMail);
    // Reached only when Envoyer has not thrown. Pieces in failure do not prevent this text;
    // GetMessage adds them below it.
    FResultat->FTexte = LoadResString(RS_DemandeEnvoyee);
  } catch (const Exception& e) {
    FResultat->FEchec = true;
    FResultat->FTexte = Format(u"%0:s%1:s%2:s", {LoadResString(RS_DemandeNonEnvoyee), u"\r\n", e.Message()});
  }
  return Ref<IResultat>(FResultat->CommeIResultat());
}

String TGestionContactAssistance::EntetesCommunes(StringView AContentType) const {
  // No line break at the end: callers add further headers by starting them with one.
  String entetes = u"Content-Type: " + String(AContentType) + u"\r\nApi-Key: " + ParametresKerbel().CleApiAssistance;
  return entetes;
}

void TGestionContactAssistance::Envoyer(TMailAssistance& AMail) {
  // The pieces go first, since the upload gives them their final name and identifier, and the JSON
  // is built only afterwards. Each stream is released as soon as its piece is done, not held until
  // the end.
  for (auto& [nom, piece] : AMail.ListePJ) {
    Televerser(*piece);
    piece->LibererFlux();
  }
  const std::string json = AMail.JSONValue();
  String entetes = EntetesCommunes(u"application/json; charset=utf-8");
  if (!FCookie.empty()) entetes += u"\r\nCookie: " + FCookie;
  const Reponse reponse = Requete(u"POST", u"Mail", TBytes(json.begin(), json.end()), entetes);
  // Two levels of failure: the HTTP status, then the status inside the body, which can report an
  // error although HTTP succeeded.
  if (!EstSucces(reponse.Statut)) throw Exception(u"HTTP " + reponse.Statut);
  const String echec = LireReponseDemandeAssistance(reponse.Corps);
  if (!echec.empty()) throw Exception(echec);
}

void TGestionContactAssistance::Televerser(TPieceJointeAssistance& APiece) {
  TStream& flux = APiece.FluxFichier();
  const uint64_t taille = static_cast<uint64_t>(flux.Size());
  // The buffer is never larger than the file, so a small file goes in a single request. An empty
  // file gives an empty buffer, and the loop does not run.
  TBytes morceau(static_cast<size_t>(std::min<uint64_t>(kTailleMorceauAssistance, taille)));
  for (uint64_t position = 0; position < taille;) {
    if (FProgression) {
      FProgression->SetTexte(APiece.NomFichier);
      // Counts the pieces already handled plus the position in this one, divided by the same scale
      // as the maximum.
      FProgression->SetValeur(static_cast<int32_t>((FEnvoyes + position) / FEchelle));
    }
    const int64_t lus = flux.Read(morceau.data(), static_cast<int64_t>(morceau.size()));
    if (lus <= 0) break;
    // Only the last chunk is shorter than the buffer.
    if (static_cast<size_t>(lus) < morceau.size()) morceau.resize(static_cast<size_t>(lus));
    const TBytes& corps = morceau;
    String entetes = EntetesCommunes(u"application/octet-stream") + u"\r\nX-Upload-Content-Name: " + APiece.NomFichier;
    // The range is sent only when the file takes several chunks. Its end is inclusive: 10 bytes
    // read by 4 would give 0-3/10, 4-7/10 and 8-9/10.
    if (static_cast<uint64_t>(lus) != taille)
      entetes += Format(
          u"\r\nContent-Range: bytes %0:d-%1:d/%2:d",
          {static_cast<int64_t>(position), static_cast<int64_t>(position + lus - 1), static_cast<int64_t>(taille)});
    if (!FCookie.empty()) entetes += u"\r\nCookie: " + FCookie;
    const Reponse reponse = Requete(u"PUT", u"Upload", corps, entetes);
    position += static_cast<uint64_t>(lus);
    // Partial content means that more chunks are expected. The cookie received here goes with the
    // next requests, the final mail included. This test must come before EstSucces, which would
    // also accept 206.
    if (reponse.Statut == u"206") {
      FCookie = PairesCookie(reponse.SetCookie);
    } else if (!EstSucces(reponse.Statut)) {
      // The service did not take this piece: the rest of the file would not make a whole.
      FResultat->FPiecesEnEchec.Ajouter(
          Format(u"%0:s%1:s : %2:s", {u"\t", APiece.NomFichier, u"HTTP " + reponse.Statut}));
      break;
    } else {
      LireReponseTeleversement(APiece, reponse);
    }
  }
  // The full size is added even when the piece was given up, so the next one starts at its proper
  // place in the progress.
  FEnvoyes += taille;
}

void TGestionContactAssistance::LireReponseTeleversement(TPieceJointeAssistance& APiece, const Reponse& AReponse) {
  const TypeReponseTeleversement r = LireReponseTeleversementAssistance(AReponse.Corps);
  if (r.Accepte) {
    // From here on the piece bears the name returned by the service, not the local one.
    APiece.NomFichier = r.NomFichier;
    APiece.Identifiant = r.Identifiant;
  } else if (r.Refuse) {
    FResultat->FPiecesEnEchec.Ajouter(Format(u"%0:s%1:s : %2:s", {u"\t", APiece.NomFichier, r.Raison}));
  }
}

TGestionContactAssistance::Reponse TGestionContactAssistance::Requete(StringView AMethode, StringView ASuffixe,
                                                                      const TBytes& ACorps, StringView AEntetes) {
  const String adresse = FUrl + String(ASuffixe);
  const TypeUrlDecomposee url = TypeUrlDecomposee::Create(adresse);
  // A support request carries the user's text and files: in clear only for a developer.
  if (!url.Https && !OptionsCommunProduits().debug)
    throw Exception(Format(LoadResString(RS_AdresseNonSecurisee), {FUrl}));
  // Created at the first request and reused for the later chunks and the mail. The server and port
  // are therefore those of the first address, which holds because FUrl is set only in the
  // constructor.
  if (!FClientHttp)
    FClientHttp = std::make_unique<TClientHttp>(FSessionsHttp->GetSession(), url.NomServeur, url.PortTcp);
  TRequeteHttp requete(*FClientHttp, FAttente, AMethode, url.ParamUrl + url.ExtraInfo, url.Https, false, u"HTTP/1.1");
  requete.AffecterTimeOuts(0, kDelaiConnexionAssistanceMs, FDelaiEchangeMs, FDelaiEchangeMs);
  requete.SetTailleMaxReponse(kTailleMaxReponseAssistance);
  // The service's session cookie is kept here, as it hands it out: not by the HTTP layer too.
  requete.DesactiverCookies();
  requete.Executer(ACorps, AEntetes, true);
  Reponse r;
  // Copied out, because the request object ends with this function.
  r.Corps.assign(requete.FReponse.begin(), requete.FReponse.end());
  // Kept as text and judged by the callers: a bad status costs Televerser one piece, but makes
  // Envoyer throw.
  r.Statut = requete.GetEnteteHttpParIndice(kStatutHttp);
  r.SetCookie = requete.GetEnteteHttpParNom(u"Set-Cookie");
  return r;
}

}  // namespace orv
