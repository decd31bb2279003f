/*
 * Runs HTTP exchanges with libcurl, each on its own thread, and splits and builds http and https
 * URLs. Calls such as Ecrire and Lire note under TEtat's lock what the caller wants; Executer
 * drives the library, whose callbacks move bytes through Piece and Recu. Servir and PieceEntiere
 * turn that state into statuses, collected under the lock and sent by Emettre after its release.
 * TPartageHttp holds what a session's transfers share and must outlive them. Envoyer comes first;
 * each Ecrire waits for the previous piece's status, then RecevoirReponse asks for the answer and
 * Lire is repeated until it gives no bytes.
 */
#include "platform/win/TransfertHttp.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/win/CertificatX509Interne.h"
#include "platform/win/IntermediairesTls.h"

namespace orv {

namespace {

// The library is initialised once for the process, before any handle.
void InitialiserCurl() {
  // The language runs the initialiser of a static local once, even when several threads arrive
  // together; the others wait until it has finished.
  static const bool initialise = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)initialise;
}

// One line of the table, searched in both directions. Several results can share a code, so going
// from result to code and back may give the text of another result: CURLE_SEND_ERROR becomes
// 12030, whose text is that of CURLE_RECV_ERROR.
struct TCorrespondanceCurl {
  CURLcode Resultat;
  uint32_t Code;
};

// The first entry of a code gives its text.
constexpr TCorrespondanceCurl kCorrespondancesCurl[] = {
    {CURLE_OPERATION_TIMEDOUT, 12002},  // time-out
    {CURLE_OUT_OF_MEMORY, 12004},       // internal error
    {CURLE_FAILED_INIT, 12004},
    {CURLE_URL_MALFORMAT, 12005},         // invalid URL
    {CURLE_UNSUPPORTED_PROTOCOL, 12006},  // unrecognised scheme
    {CURLE_COULDNT_RESOLVE_HOST, 12007},  // name not resolved
    {CURLE_COULDNT_RESOLVE_PROXY, 12007},
    {CURLE_ABORTED_BY_CALLBACK, 12017},  // operation cancelled
    {CURLE_COULDNT_CONNECT, 12029},      // cannot connect
    {CURLE_RECV_ERROR, 12030},           // connection aborted
    {CURLE_SEND_ERROR, 12030},
    {CURLE_PARTIAL_FILE, 12030},
    {CURLE_PROXY, 12030},
    {CURLE_READ_ERROR, 12030},
    {CURLE_WRITE_ERROR, 12030},
    {CURLE_SEND_FAIL_REWIND, 12032},    // send the request again
    {CURLE_WEIRD_SERVER_REPLY, 12152},  // invalid server response
    {CURLE_GOT_NOTHING, 12152},
    {CURLE_HTTP2, 12152},
    {CURLE_BAD_CONTENT_ENCODING, 12152},
    {CURLE_TOO_MANY_REDIRECTS, 12156},  // redirection failed
    {CURLE_SSL_CONNECT_ERROR, 12175},   // secure failure
    {CURLE_PEER_FAILED_VERIFICATION, 12175},
    {CURLE_SSL_CERTPROBLEM, 12175},
    {CURLE_SSL_CIPHER, 12175},
    {CURLE_SSL_CACERT_BADFILE, 12175},
    {CURLE_SSL_ISSUER_ERROR, 12175},
    {CURLE_SSL_CRL_BADFILE, 12175},
    {CURLE_SSL_PINNEDPUBKEYNOTMATCH, 12175},
    {CURLE_SSL_INVALIDCERTSTATUS, 12175},
    {CURLE_SSL_CLIENTCERT, 12175},
    {CURLE_SSL_ENGINE_INITFAILED, 12175},
    {CURLE_SSL_ENGINE_NOTFOUND, 12175},
    {CURLE_SSL_ENGINE_SETFAILED, 12175},
    {CURLE_USE_SSL_FAILED, 12175},
};

bool CommencePar(const std::string& ATexte, size_t ADebut, const char* APrefixe) {
  const size_t n = std::strlen(APrefixe);
  if (ATexte.size() < ADebut + n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = ATexte[ADebut + i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != APrefixe[i]) return false;
  }
  return true;
}

// A host name no URL of a user holds, in place of a wildcard host while the library splits.
constexpr const char* kHoteRemplacantJoker = "joker.invalid";

// Copies one part into AValeur and frees the library's string. A missing user, password, query or
// fragment counts as success with an empty value; a failure on another part gives false, also with
// an empty value.
bool LirePartie(CURLU* AUrl, CURLUPart APartie, unsigned AFlags, std::string& AValeur) {
  char* valeur = nullptr;
  const CURLUcode rc = curl_url_get(AUrl, APartie, &valeur, AFlags);
  AValeur.clear();
  if (rc == CURLUE_OK) {
    AValeur = valeur;
    curl_free(valeur);
    return true;
  }
  return rc == CURLUE_NO_USER || rc == CURLUE_NO_PASSWORD || rc == CURLUE_NO_QUERY || rc == CURLUE_NO_FRAGMENT;
}

// A host written with escapes comes out of the library decoded but not put in its usual form (a
// numeric address is, only when written plainly): it is read again as written plainly, so that a
// URL made of the parts splits to the same host. A decoded host that would change the URL's other
// parts, or that still holds an escape (a second reading would decode it again), is refused.
bool RelireHoteDecode(std::string& AHote) {
  if (AHote.find_first_of("/?#@\\%") != std::string::npos) return false;
  CURLU* url = curl_url();
  if (!url) return false;
  // The scheme and the slash are there to make the host readable as a URL. LirePartie then
  // overwrites AHote with the form the library gives it.
  const std::string texte = "http://" + AHote + "/";
  const bool ok = curl_url_set(url, CURLUPART_URL, texte.c_str(), 0) == CURLUE_OK &&
                  LirePartie(url, CURLUPART_HOST, 0, AHote) && !AHote.empty();
  curl_url_cleanup(url);
  return ok;
}

}  // namespace

// A linear search is enough for so short a table. A result that is not listed falls back to 12004,
// the internal error, so a failure is not reported as 0.
uint32_t CodeHttpDepuisResultatCurl(int AResultat) {
  if (AResultat == CURLE_OK) return 0;
  for (const TCorrespondanceCurl& c : kCorrespondancesCurl)
    if (c.Resultat == AResultat) return c.Code;
  return 12004;
}

// Stops at the first line with this code, so the order of the table's lines decides the text:
// 12004 gives that of CURLE_OUT_OF_MEMORY, not of CURLE_FAILED_INIT.
String TexteCodeHttpCurl(uint32_t ACode) {
  for (const TCorrespondanceCurl& c : kCorrespondancesCurl)
    if (c.Code == ACode) return AsciiVersString(curl_easy_strerror(c.Resultat));
  return {};
}

// --- URLs ---

bool DecouperUrlHttp(const std::string& AUrl, TPartiesUrlHttp& AParties) {
  InitialiserCurl();
  // Only an absolute URL with its "//" and an http(s) scheme, as the system's cracker takes them.
  size_t debut;
  bool https;
  if (CommencePar(AUrl, 0, "http://")) {
    https = false;
    debut = 7;
  } else if (CommencePar(AUrl, 0, "https://")) {
    https = true;
    debut = 8;
  } else {
    return false;
  }
  if (debut >= AUrl.size() || AUrl[debut] == '/') return false;
  // The library gets the text as a C string, so it would stop at an embedded null character and
  // split less than the caller passed.
  if (AUrl.find('\0') != std::string::npos) return false;
  // The wildcard hosts of the HTTP server's URL prefixes ("+" every name, "*" the names nobody
  // else took), which the library refuses as host names: split with a stand-in, put back after.
  std::string texte = AUrl;
  std::string joker;
  const size_t finAutorite = std::min(AUrl.find_first_of("/?#", debut), AUrl.size());
  const size_t arobase = AUrl.rfind('@', finAutorite);
  const size_t debutHote = arobase != std::string::npos && arobase >= debut ? arobase + 1 : debut;
  // Serves to spot a host of one character and nothing else, so stopping at the first colon inside
  // a bracketed IPv6 address does no harm.
  const size_t finHote = std::min(AUrl.find(':', debutHote), finAutorite);
  if (finHote == debutHote + 1 && (AUrl[debutHote] == '+' || AUrl[debutHote] == '*')) {
    joker = AUrl.substr(debutHote, 1);
    texte.replace(debutHote, 1, kHoteRemplacantJoker);
  }
  CURLU* url = curl_url();
  if (!url) return false;
  // CURLU_PATH_AS_IS keeps "." and ".." segments in the path; without it the library would resolve
  // them and Chemin would differ from the text.
  bool ok = curl_url_set(url, CURLUPART_URL, texte.c_str(), CURLU_PATH_AS_IS) == CURLUE_OK;
  TPartiesUrlHttp p;
  p.Https = https;
  std::string port, requete, fragment;
  ok = ok && LirePartie(url, CURLUPART_HOST, 0, p.Hote) && !p.Hote.empty();
  // With CURLU_DEFAULT_PORT the library gives the scheme's port when the text has none, so a
  // missing port is not taken for a failure.
  ok = ok && LirePartie(url, CURLUPART_PORT, CURLU_DEFAULT_PORT, port);
  ok = ok && LirePartie(url, CURLUPART_USER, 0, p.Utilisateur);
  ok = ok && LirePartie(url, CURLUPART_PASSWORD, 0, p.MotDePasse);
  ok = ok && LirePartie(url, CURLUPART_PATH, 0, p.Chemin);
  ok = ok && LirePartie(url, CURLUPART_QUERY, 0, requete);
  ok = ok && LirePartie(url, CURLUPART_FRAGMENT, 0, fragment);
  curl_url_cleanup(url);
  if (!ok) return false;
  // Looks for an escape between the start of the host and the end of the authority; one in the
  // user name or password lies before and does not count. When there is none, npos is not below
  // finAutorite and the host is kept as read.
  if (AUrl.find('%', debutHote) < finAutorite && !RelireHoteDecode(p.Hote)) return false;
  if (!joker.empty()) p.Hote = joker;
  unsigned long numero = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    numero = numero * 10 + unsigned(c - '0');
    // Checked after each digit, so the number cannot overflow however long the text is: 65536 is
    // refused at its last digit, when 6553 becomes 65536.
    if (numero > 65535) return false;
  }
  // Port 0 is the scheme's, as when the parts are put together.
  p.Port = numero != 0 ? uint16_t(numero) : uint16_t(https ? 443 : 80);
  // The query and fragment as written: the "?" and "#" marks the text had.
  const size_t marque = AUrl.find_first_of("?#", debut);
  if (marque != std::string::npos) p.Extra = AUrl.substr(marque);
  (void)requete;
  (void)fragment;
  // Reached when every part has been read, so a refused URL leaves the caller's AParties
  // untouched.
  AParties = std::move(p);
  return true;
}

// Joins the parts as they are, without escaping them, then has DecouperUrlHttp split the result:
// what it refuses is refused here too. AUrl is emptied first and stays empty on failure.
bool ComposerUrlHttp(const TPartiesUrlHttp& AParties, std::string& AUrl) {
  AUrl.clear();
  // These characters in a host would end the authority early or move the start of the host, and so
  // change the meaning of the other parts.
  if (AParties.Hote.empty() || AParties.Hote.find_first_of("/?#@ ") != std::string::npos) return false;
  std::string url = AParties.Https ? "https://" : "http://";
  if (!AParties.Utilisateur.empty() || !AParties.MotDePasse.empty()) {
    url += AParties.Utilisateur;
    if (!AParties.MotDePasse.empty()) url += ":" + AParties.MotDePasse;
    url += "@";
  }
  url += AParties.Hote;
  const uint16_t parDefaut = AParties.Https ? 443 : 80;
  // The scheme's own port is left out: HTTPS with 443 or 0 adds nothing, HTTPS with 8443 adds
  // ":8443".
  if (AParties.Port != 0 && AParties.Port != parDefaut) url += ":" + std::to_string(AParties.Port);
  url += AParties.Chemin;
  url += AParties.Extra;
  TPartiesUrlHttp verifiees;
  if (!DecouperUrlHttp(url, verifiees)) return false;
  AUrl = std::move(url);
  return true;
}

// --- Sessions ---

struct TPartageHttp::TDonnees {
  // Null when the library could not create it; Configurer then leaves its transfers without
  // sharing.
  CURLSH* Partage = nullptr;
  // One mutex for each kind of shared data, indexed by the library's curl_lock_data, so that work
  // on name resolutions does not hold up work on TLS sessions.
  std::mutex Verrous[CURL_LOCK_DATA_LAST];
  std::mutex VerrouCookies;
  // Kept outside the library's share object, under VerrouCookies: Configurer loads the lines into
  // a new handle and Terminer replaces the whole list with the handle's own after a success.
  std::vector<std::string> Cookies;  // the library's cookie lines

  // Static because the library takes a plain function pointer; the object comes back through
  // CURLSHOPT_USERDATA. The kind of access is ignored: a std::mutex is exclusive, so readers also
  // wait for each other.
  static void Verrouiller(CURL*, curl_lock_data AData, curl_lock_access, void* AUtilisateur) {
    static_cast<TDonnees*>(AUtilisateur)->Verrous[AData].lock();
  }
  static void Deverrouiller(CURL*, curl_lock_data AData, void* AUtilisateur) {
    static_cast<TDonnees*>(AUtilisateur)->Verrous[AData].unlock();
  }
};

TPartageHttp::TPartageHttp() : FDonnees(std::make_unique<TDonnees>()) {
  InitialiserCurl();
  FDonnees->Partage = curl_share_init();
  if (FDonnees->Partage) {
    curl_share_setopt(FDonnees->Partage, CURLSHOPT_LOCKFUNC, &TDonnees::Verrouiller);
    curl_share_setopt(FDonnees->Partage, CURLSHOPT_UNLOCKFUNC, &TDonnees::Deverrouiller);
    // The library keeps this raw pointer. It stays valid because the data lives on the heap and
    // TPartageHttp cannot be copied.
    curl_share_setopt(FDonnees->Partage, CURLSHOPT_USERDATA, FDonnees.get());
    curl_share_setopt(FDonnees->Partage, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(FDonnees->Partage, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(FDonnees->Partage, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
  }
}

TPartageHttp::~TPartageHttp() {
  // The library refuses to free a share object that a handle still uses, so transfers have to be
  // destroyed before their session. The mutexes are still alive here, as FDonnees is destroyed
  // after this body.
  if (FDonnees->Partage) curl_share_cleanup(FDonnees->Partage);
}

// --- Transfers ---

struct TTransfertHttp::TEtat {
  TPartageHttp& Partage;
  TRappel Rappel;

  // Not recursive, and the caller's callback may call Lire or Ecrire, which take it. That is why
  // statuses are gathered under it and sent after its release.
  std::mutex Verrou;
  CURLM* Multi = nullptr;
  CURL* Facile = nullptr;
  curl_slist* EnTetes = nullptr;
  std::thread Fil;
  // Atomic because Interrompre sets it from any thread without taking the lock.
  std::atomic<bool> Abandon{false};
  bool Reprendre = false;  // the thread resumes a paused direction

  TParametresTransfertHttp Parametres;
  uint32_t SchemaAuthProxy = 0;
  std::string IdentifiantProxy, MotDePasseProxy;

  // Sending: the piece being taken by the library.
  std::vector<uint8_t> Piece;
  size_t PositionPiece = 0;
  // Donnes counts the body bytes handed to the library. Compared with Total, it tells a finished
  // body from one whose next piece has not come yet.
  uint64_t Total = 0, Donnes = 0;
  bool EnvoiSignale = false, PiecesEcrites = false, CorpsTermine = false;

  // Receiving.
  std::vector<uint8_t> Recu;
  size_t PositionRecu = 0;
  bool Termine = false, EnTetesSignales = false, ReceptionDemandee = false, InterrogationEnAttente = false;
  size_t LectureEnAttente = 0;  // bytes asked by a pending read (0: none)
  // BlocCourant collects the header lines as they arrive; DernierBloc keeps the last complete
  // block that is not a 1xx answer.
  std::string BlocCourant, DernierBloc;

  using TEmission = std::pair<uint32_t, std::vector<uint8_t>>;

  TEtat(TPartageHttp& APartage, TRappel ARappel) : Partage(APartage), Rappel(std::move(ARappel)) {
    Multi = curl_multi_init();
  }

  ~TEtat() {
    std::fill(MotDePasseProxy.begin(), MotDePasseProxy.end(), '\0');
    LibererFacile();
    if (Multi) curl_multi_cleanup(Multi);
  }

  // Also called before the first exchange, when there is nothing to free. The handle leaves the
  // multi handle before it is destroyed, and the header list goes last because the library uses it
  // without copying it.
  void LibererFacile() {
    if (Facile) {
      if (Multi) curl_multi_remove_handle(Multi, Facile);
      curl_easy_cleanup(Facile);
      Facile = nullptr;
    }
    curl_slist_free_all(EnTetes);
    EnTetes = nullptr;
  }

  // To be called without the lock, since Rappel may come back into this object. The statuses go
  // out in the order they were gathered.
  void Emettre(std::vector<TEmission>& AEmissions) {
    for (TEmission& e : AEmissions) Rappel(e.first, e.second.data(), e.second.size());
    AEmissions.clear();
  }

  size_t Disponible() const { return Recu.size() - PositionRecu; }

  // Under the lock: the statuses that waiting asks can now get.
  void Servir(std::vector<TEmission>& AEmissions) {
    // The end of the exchange counts as ready, so a request made on an empty buffer is still
    // answered: a size of 0, or a read without bytes, which marks the end of the body. Nothing is
    // answered before the first body byte or the end, the headers status included.
    const bool pret = Termine || Disponible() > 0;
    if (!pret) return;
    if (ReceptionDemandee && !EnTetesSignales) {
      EnTetesSignales = true;
      AEmissions.push_back({kStatutEnTetesDisponibles, {}});
    }
    // The request is cleared before it is answered, so each one gets a single status. The size is
    // limited to what the status's 4 bytes can hold.
    if (InterrogationEnAttente) {
      InterrogationEnAttente = false;
      const uint32_t n = uint32_t(std::min<size_t>(Disponible(), UINT32_MAX));
      std::vector<uint8_t> taille(4);
      std::memcpy(taille.data(), &n, 4);
      AEmissions.push_back({kStatutDonneesDisponibles, std::move(taille)});
    }
    if (LectureEnAttente > 0) {
      // Gives what is there without waiting for the full amount. With 10000 bytes unread, a read
      // of 4096 takes 4096 and leaves 5904; the next read of 8192 gets 5904.
      const size_t n = std::min(LectureEnAttente, Disponible());
      LectureEnAttente = 0;
      std::vector<uint8_t> octets(Recu.begin() + ptrdiff_t(PositionRecu), Recu.begin() + ptrdiff_t(PositionRecu + n));
      PositionRecu += n;
      if (PositionRecu == Recu.size()) {
        Recu.clear();
        PositionRecu = 0;
      }
      AEmissions.push_back({kStatutLectureTerminee, std::move(octets)});
    }
  }

  static size_t Ecriture(char* AOctets, size_t ATaille, size_t ANombre, void* AEtat) {
    TEtat& e = *static_cast<TEtat*>(AEtat);
    const size_t n = ATaille * ANombre;
    std::vector<TEmission> emissions;
    {
      std::lock_guard<std::mutex> verrou(e.Verrou);
      // A count other than the one received makes the library end the transfer; Executer then sees
      // Abandon and sends no status.
      if (e.Abandon) return 0;
      // The caller reads slowly: the library keeps the bytes until the thread resumes it.
      if (e.Disponible() >= 1 << 20) return CURL_WRITEFUNC_PAUSE;
      // Drops the bytes already read once they make up at least half of the buffer, so a move
      // never shifts more bytes than it frees. With 1000 bytes of which 500 are read, the last 500
      // move to the front.
      if (e.PositionRecu > 0 && e.PositionRecu >= e.Recu.size() / 2) {
        e.Recu.erase(e.Recu.begin(), e.Recu.begin() + ptrdiff_t(e.PositionRecu));
        e.PositionRecu = 0;
      }
      // The limit was tested before this piece, so the unread bytes can pass 1 MiB by at most one
      // piece of the library.
      e.Recu.insert(e.Recu.end(), AOctets, AOctets + n);
      e.Servir(emissions);
    }
    e.Emettre(emissions);
    return n;
  }

  static size_t Lecture(char* AOctets, size_t ATaille, size_t ANombre, void* AEtat) {
    TEtat& e = *static_cast<TEtat*>(AEtat);
    std::vector<TEmission> emissions;
    size_t n = 0;
    {
      std::lock_guard<std::mutex> verrou(e.Verrou);
      if (e.Abandon) return CURL_READFUNC_ABORT;
      // The piece in hand is looked at before CorpsTermine, so RecevoirReponse called right after
      // Ecrire does not cut it. With Total 10 and 4 first bytes: 4 are taken and
      // kStatutEnvoiTermine goes out, the next call pauses, Ecrire brings 6, they are taken and
      // kStatutEcritureTerminee says 6; the call after that returns 0, the end of the body.
      if (e.PositionPiece < e.Piece.size()) {
        n = std::min(ATaille * ANombre, e.Piece.size() - e.PositionPiece);
        std::memcpy(AOctets, e.Piece.data() + e.PositionPiece, n);
        e.PositionPiece += n;
        e.Donnes += n;
        if (e.PositionPiece == e.Piece.size()) e.PieceEntiere(emissions);
      } else if (e.Donnes >= e.Total) {
        n = 0;
      } else if (e.CorpsTermine) {
        return CURL_READFUNC_ABORT;  // fewer bytes than announced
      } else {
        // Nothing in hand: the caller is told (once per piece) and the library waits.
        e.PieceEntiere(emissions);
        // The pause lasts until Executer sees Reprendre. When Envoyer got no first bytes for a
        // body still to come, the call above is what sends kStatutEnvoiTermine.
        n = CURL_READFUNC_PAUSE;
      }
    }
    e.Emettre(emissions);
    return n;
  }

  // Under the lock: the piece in hand has been taken whole.
  void PieceEntiere(std::vector<TEmission>& AEmissions) {
    // The first piece is reported by kStatutEnvoiTermine without a size, the later ones by
    // kStatutEcritureTerminee with theirs. A call with an empty Piece after that adds no status,
    // so a wait does not report the same piece twice.
    if (!EnvoiSignale) {
      EnvoiSignale = true;
      AEmissions.push_back({kStatutEnvoiTermine, {}});
    } else if (!Piece.empty()) {
      const uint32_t n = uint32_t(Piece.size());
      std::vector<uint8_t> taille(4);
      std::memcpy(taille.data(), &n, 4);
      AEmissions.push_back({kStatutEcritureTerminee, std::move(taille)});
    }
    Piece.clear();
    PositionPiece = 0;
  }

  static size_t EnTete(char* AOctets, size_t ATaille, size_t ANombre, void* AEtat) {
    TEtat& e = *static_cast<TEtat*>(AEtat);
    const size_t n = ATaille * ANombre;
    const std::string ligne(AOctets, n);
    std::lock_guard<std::mutex> verrou(e.Verrou);
    // A status line opens a new block, so the headers of a redirection or of the proxy's answer do
    // not mix with those of the next response.
    if (ligne.rfind("HTTP/", 0) == 0) e.BlocCourant.clear();
    // Bounded: a peer that sends endless headers does not grow the block further.
    if (e.BlocCourant.size() < 1 << 20) e.BlocCourant += ligne;
    if (ligne == "\r\n" || ligne == "\n") {
      // In "HTTP/1.1 100 Continue" the first digit of the status is at index 9. Such a block is
      // dropped and the final answer's block is still awaited.
      const bool provisoire = e.BlocCourant.size() > 9 && e.BlocCourant[9] == '1';  // 1xx
      if (!provisoire) e.DernierBloc = e.BlocCourant;
      e.BlocCourant.clear();
    }
    return n;
  }

  // The library calls this for a new TLS context before its handshake. The store takes its own
  // reference to each certificate, so the caller's objects keep their owner. A result other than
  // CURLE_OK ends the connection attempt.
  static int ContexteSsl(CURL*, void* AContexte, void* AEtat) {
    TEtat& e = *static_cast<TEtat*>(AEtat);
    SSL_CTX* ctx = static_cast<SSL_CTX*>(AContexte);
    X509_STORE* magasin = SSL_CTX_get_cert_store(ctx);
    for (const TCertificatX509* c : e.Parametres.Confiance)
      if (c) X509_STORE_add_cert(magasin, c->Donnees().Certificat);
    // Kept apart from the store on purpose: a certificate put in the store would count as a
    // trusted authority.
    if (!AjouterIntermediairesNonFiables(ctx, e.Parametres.Intermediaires)) return CURLE_SSL_CERTPROBLEM;
    // Recent OpenSSL releases refuse TLS 1.0 and 1.1 above security level 0, so the level is
    // lowered when the transfer asks for one of them and left alone otherwise.
    if (e.Parametres.ProtocolesTls & (kTls10 | kTls11)) SSL_CTX_set_security_level(ctx, 0);
    if (const TCertificatX509* c = e.Parametres.CertificatClient) {
      // The certificate goes first: OpenSSL then checks the key against it and refuses one that
      // does not match.
      if (SSL_CTX_use_certificate(ctx, c->Donnees().Certificat) != 1) return CURLE_SSL_CERTPROBLEM;
      if (c->Donnees().Cle && SSL_CTX_use_PrivateKey(ctx, c->Donnees().Cle) != 1) return CURLE_SSL_CERTPROBLEM;
    }
    return CURLE_OK;
  }

  // Builds a new handle and resets the state of the exchange. It writes the fields without the
  // lock, which holds because Envoyer has joined the previous thread and not yet started the next.
  // Gives 0, or 12004 when any step is refused.
  uint32_t Configurer(const uint8_t* ADonnees, size_t ATaille, uint64_t ATotal) {
    LibererFacile();
    Facile = curl_easy_init();
    if (!Facile) return 12004;
    const TParametresTransfertHttp& p = Parametres;
    CURL* f = Facile;
    bool ok = true;
    // Remembers the first refusal: once ok is false it stays so, and a single test after the last
    // option is enough.
    auto option = [&ok](CURLcode ARc) { ok = ok && ARc == CURLE_OK; };
    option(curl_easy_setopt(f, CURLOPT_URL, p.Url.c_str()));
    option(curl_easy_setopt(f, CURLOPT_PROTOCOLS_STR, "http,https"));
    // Without this the library may use signals for its time-outs, which does not suit a process
    // with several transfer threads.
    option(curl_easy_setopt(f, CURLOPT_NOSIGNAL, 1L));
    option(curl_easy_setopt(f, CURLOPT_HTTP_VERSION, p.Http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1));
    if (!p.AgentUtilisateur.empty()) option(curl_easy_setopt(f, CURLOPT_USERAGENT, p.AgentUtilisateur.c_str()));
    // The proxy is only the one given: never the environment's.
    option(curl_easy_setopt(f, CURLOPT_PROXY, p.Proxy.c_str()));
    if (!p.Proxy.empty() && !IdentifiantProxy.empty()) {
      // A scheme outside the four cases below, such as 0 or kAuthPassport, leaves the library to
      // choose among those the proxy offers.
      long schemas = CURLAUTH_ANY;
      switch (SchemaAuthProxy) {
        case kAuthBasique: schemas = CURLAUTH_BASIC; break;
        case kAuthNtlm: schemas = CURLAUTH_NTLM; break;
        case kAuthDigest: schemas = CURLAUTH_DIGEST; break;
        case kAuthNegociation: schemas = CURLAUTH_NEGOTIATE; break;
        default: break;
      }
      option(curl_easy_setopt(f, CURLOPT_PROXYAUTH, schemas));
      option(curl_easy_setopt(f, CURLOPT_PROXYUSERNAME, IdentifiantProxy.c_str()));
      option(curl_easy_setopt(f, CURLOPT_PROXYPASSWORD, MotDePasseProxy.c_str()));
    }
    // The server's certificate is always checked, its name too.
    option(curl_easy_setopt(f, CURLOPT_SSL_VERIFYPEER, 1L));
    option(curl_easy_setopt(f, CURLOPT_SSL_VERIFYHOST, 2L));
    option(curl_easy_setopt(f, CURLOPT_SSL_CTX_FUNCTION, &TEtat::ContexteSsl));
    option(curl_easy_setopt(f, CURLOPT_SSL_CTX_DATA, this));
    if (p.ProtocolesTls) {
      // The library takes a range, not a set: the lowest bit asked gives the minimum, and the
      // maximum is 1.3 or, without its bit, 1.2. kTls12 alone gives 1.2 to 1.2; kTls12 with kTls13
      // gives 1.2 to 1.3.
      long min = CURL_SSLVERSION_TLSv1_3, max = CURL_SSLVERSION_MAX_TLSv1_3;
      if (p.ProtocolesTls & kTls12) min = CURL_SSLVERSION_TLSv1_2;
      if (p.ProtocolesTls & kTls11) min = CURL_SSLVERSION_TLSv1_1;
      if (p.ProtocolesTls & kTls10) min = CURL_SSLVERSION_TLSv1_0;
      if (!(p.ProtocolesTls & kTls13)) max = CURL_SSLVERSION_MAX_TLSv1_2;
      option(curl_easy_setopt(f, CURLOPT_SSLVERSION, min | max));
    }
    // A client certificate keeps its connections to itself.
    if (p.CertificatClient) {
      // A kept connection carries the identity of its handshake: without these options this
      // transfer could take one opened without the certificate, or leave its own for others.
      option(curl_easy_setopt(f, CURLOPT_FRESH_CONNECT, 1L));
      option(curl_easy_setopt(f, CURLOPT_FORBID_REUSE, 1L));
    } else if (Partage.Donnees().Partage) {
      option(curl_easy_setopt(f, CURLOPT_SHARE, Partage.Donnees().Partage));
    }
    if (!p.ConnexionPersistante) option(curl_easy_setopt(f, CURLOPT_FORBID_REUSE, 1L));
    if (p.Cookies) {
      option(curl_easy_setopt(f, CURLOPT_COOKIEFILE, ""));
      // Another transfer of the session may be replacing the list in Terminer on its own thread.
      std::lock_guard<std::mutex> verrou(Partage.Donnees().VerrouCookies);
      for (const std::string& c : Partage.Donnees().Cookies) curl_easy_setopt(f, CURLOPT_COOKIELIST, c.c_str());
    }
    if (p.Redirections) {
      option(curl_easy_setopt(f, CURLOPT_FOLLOWLOCATION, 1L));
      // An eleventh redirection ends the exchange with CURLE_TOO_MANY_REDIRECTS, reported as
      // 12156.
      option(curl_easy_setopt(f, CURLOPT_MAXREDIRS, 10L));
      // Never from HTTPS down to HTTP.
      const bool https = CommencePar(p.Url, 0, "https:");
      option(curl_easy_setopt(f, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https"));
    }
    if (p.DelaiConnexion > 0) option(curl_easy_setopt(f, CURLOPT_CONNECTTIMEOUT_MS, long(p.DelaiConnexion)));
    if (p.DelaiReception > 0) {
      // No byte at all during the delay ends the exchange.
      option(curl_easy_setopt(f, CURLOPT_LOW_SPEED_LIMIT, 1L));
      // The library counts in whole seconds and 0 would turn the limit off, so the delay is
      // rounded up: 30000 gives 30, 1500 gives 2 and 1 gives 1.
      option(curl_easy_setopt(f, CURLOPT_LOW_SPEED_TIME, long((p.DelaiReception + 999) / 1000)));
    }
    for (const std::string& l : p.EnTetes) EnTetes = curl_slist_append(EnTetes, l.c_str());
    // A name without a value removes the header the library would add by itself, so it does not
    // hold back a large body while waiting for a 100 answer.
    EnTetes = curl_slist_append(EnTetes, "Expect:");
    option(curl_easy_setopt(f, CURLOPT_HTTPHEADER, EnTetes));
    option(curl_easy_setopt(f, CURLOPT_HEADERFUNCTION, &TEtat::EnTete));
    option(curl_easy_setopt(f, CURLOPT_HEADERDATA, this));
    option(curl_easy_setopt(f, CURLOPT_WRITEFUNCTION, &TEtat::Ecriture));
    option(curl_easy_setopt(f, CURLOPT_WRITEDATA, this));

    // A method such as POST or PUT is sent as a request with a body even when ATotal is 0, so its
    // length is announced. GET, DELETE and OPTIONS take this path when they have bytes to send;
    // HEAD is handled first and sends none.
    const bool avecCorps =
        ATotal > 0 || (p.Methode != "GET" && p.Methode != "HEAD" && p.Methode != "DELETE" && p.Methode != "OPTIONS");
    if (p.Methode == "HEAD") {
      option(curl_easy_setopt(f, CURLOPT_NOBODY, 1L));
    } else if (avecCorps) {
      option(curl_easy_setopt(f, CURLOPT_POST, 1L));
      option(curl_easy_setopt(f, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(ATotal)));
      option(curl_easy_setopt(f, CURLOPT_READFUNCTION, &TEtat::Lecture));
      option(curl_easy_setopt(f, CURLOPT_READDATA, this));
      // CURLOPT_POST sets up the sending of the body; this changes just the method name in the
      // request.
      if (p.Methode != "POST") option(curl_easy_setopt(f, CURLOPT_CUSTOMREQUEST, p.Methode.c_str()));
    } else if (p.Methode != "GET") {
      option(curl_easy_setopt(f, CURLOPT_CUSTOMREQUEST, p.Methode.c_str()));
    }
    if (!ok) return 12004;

    // Copied, so the caller's buffer may go as soon as Envoyer returns.
    Piece.assign(ADonnees, ADonnees + ATaille);
    PositionPiece = 0;
    Total = ATotal;
    Donnes = 0;
    EnvoiSignale = PiecesEcrites = CorpsTermine = false;
    Recu.clear();
    PositionRecu = 0;
    Termine = EnTetesSignales = ReceptionDemandee = InterrogationEnAttente = false;
    LectureEnAttente = 0;
    BlocCourant.clear();
    DernierBloc.clear();
    Reprendre = false;
    Abandon = false;
    // Added once the state is ready. Nothing is transferred yet: that begins with
    // curl_multi_perform in Executer.
    if (!Multi || curl_multi_add_handle(Multi, f) != CURLM_OK) return 12004;
    return 0;
  }

  // The body of the transfer's thread: resume what was paused, let the library work, look for the
  // end, then wait. An abandoned exchange leaves without a status, even if it had just finished.
  void Executer() {
    CURLcode resultat = CURLE_OK;
    for (;;) {
      bool reprendre;
      {
        std::lock_guard<std::mutex> verrou(Verrou);
        reprendre = Reprendre;
        Reprendre = false;
      }
      if (Abandon) return;
      // Done here because a handle must be driven by one thread at a time; other threads just set
      // the flag. The lock is released first, since this call can run Ecriture at once with the
      // bytes held back. Both directions resume, and one that still cannot go on pauses again
      // through its callback.
      if (reprendre) curl_easy_pause(Facile, CURLPAUSE_CONT);
      int actifs = 0;
      curl_multi_perform(Multi, &actifs);
      bool fini = false;
      int restants = 0;
      while (CURLMsg* m = curl_multi_info_read(Multi, &restants))
        if (m->msg == CURLMSG_DONE) {
          resultat = m->data.result;
          fini = true;
        }
      if (fini) break;
      // Returns on network activity, after a second at most, or on curl_multi_wakeup. A wake-up
      // sent just before this call is not lost: it makes the call return at once.
      curl_multi_poll(Multi, nullptr, 0, 1000, nullptr);
    }
    if (Abandon) return;
    Terminer(resultat);
  }

  void Terminer(CURLcode AResultat) {
    long codeConnect = 0;
    curl_easy_getinfo(Facile, CURLINFO_HTTP_CONNECTCODE, &codeConnect);
    if (Parametres.Cookies && AResultat == CURLE_OK) {
      curl_slist* liste = nullptr;
      if (curl_easy_getinfo(Facile, CURLINFO_COOKIELIST, &liste) == CURLE_OK) {
        std::vector<std::string> cookies;
        // The handle's list includes the cookies loaded by Configurer, so replacing the session's
        // list does not lose those still valid. The lines are copied because the library's list is
        // freed just after.
        for (curl_slist* l = liste; l; l = l->next) cookies.emplace_back(l->data);
        curl_slist_free_all(liste);
        std::lock_guard<std::mutex> verrou(Partage.Donnees().VerrouCookies);
        Partage.Donnees().Cookies = std::move(cookies);
      }
    }
    std::vector<TEmission> emissions;
    {
      std::lock_guard<std::mutex> verrou(Verrou);
      // From here Servir answers every request, even with an empty buffer.
      Termine = true;
      // A tunnel the proxy refused with 407 is that answer: the caller reads it and may authenticate.
      if (AResultat == CURLE_OK || codeConnect == 407) {
        // The answer may come before the whole body was taken (a server that refuses early): it
        // is given to the caller, whatever piece it still has in hand.
        ReceptionDemandee = true;
        Servir(emissions);
      } else {
        // Nothing of the request went out: the send failed (connection, name, TLS handshake).
        long envoyes = 0;
        curl_easy_getinfo(Facile, CURLINFO_REQUEST_SIZE, &envoyes);
        uint32_t etape;
        // Both tests are needed: without a body, Envoyer sets EnvoiSignale before any connection
        // exists, and the request size of 0 is what shows that nothing left. After that, 40 bytes
        // given out of 100 means the writing step; a whole body without a header block, the wait
        // for the response; otherwise, the reading.
        if (!EnvoiSignale || envoyes == 0)
          etape = kEtapeEnvoi;
        else if (Donnes < Total)
          etape = kEtapeEcriture;
        else if (DernierBloc.empty())
          etape = kEtapeReceptionReponse;
        else
          etape = kEtapeLecture;
        const uint32_t code = CodeHttpDepuisResultatCurl(AResultat);
        std::vector<uint8_t> octets(8);
        // A refused connection gives step 5 in the first 4 bytes and 12029 in the last 4.
        std::memcpy(octets.data(), &etape, 4);
        std::memcpy(octets.data() + 4, &code, 4);
        emissions.push_back({kStatutErreurRequete, std::move(octets)});
      }
    }
    Emettre(emissions);
  }

  // To be called with the lock held, as Reprendre is a plain bool that Executer reads under it.
  // The flag stays set until the thread's next turn, so a piece written from within a callback,
  // before the library has paused, still resumes it.
  void Reveiller() {
    Reprendre = true;
    if (Multi) curl_multi_wakeup(Multi);
  }

  // Any thread: the exchange stops at once, without a status.
  void Interrompre() {
    // Set before the wake-up, so the thread finds it when it leaves its wait.
    Abandon = true;
    if (Multi) curl_multi_wakeup(Multi);
  }

  // The caller's thread.
  void Arreter() {
    Interrompre();
    // A thread cannot join itself, so Envoyer, Abandonner and the destructor are not to be called
    // from a callback running on the transfer's thread; Interrompre can be.
    if (Fil.joinable()) Fil.join();
  }
};

TTransfertHttp::TTransfertHttp(TPartageHttp& APartage, TRappel ARappel)
    : FEtat(std::make_shared<TEtat>(APartage, std::move(ARappel))) {
  InitialiserCurl();
}

TTransfertHttp::~TTransfertHttp() { FEtat->Arreter(); }

void TTransfertHttp::DefinirAuthProxy(uint32_t ASchema, const std::string& AIdentifiant,
                                      const std::string& AMotDePasse) {
  // Takes effect at the next Envoyer: a running handle has its own copies of the name and
  // password.
  std::lock_guard<std::mutex> verrou(FEtat->Verrou);
  std::fill(FEtat->MotDePasseProxy.begin(), FEtat->MotDePasseProxy.end(), '\0');
  FEtat->SchemaAuthProxy = ASchema;
  FEtat->IdentifiantProxy = AIdentifiant;
  FEtat->MotDePasseProxy = AIdentifiant.empty() ? std::string() : AMotDePasse;
}

uint32_t TTransfertHttp::Envoyer(const TParametresTransfertHttp& AParametres, const uint8_t* ADonnees, size_t ATaille,
                                 uint64_t ATotal) {
  TEtat& e = *FEtat;
  // Comes before the parameters are replaced, because the running thread reads them without the
  // lock.
  e.Arreter();
  e.Parametres = AParametres;
  const uint32_t code = e.Configurer(ADonnees, ATaille, ATotal);
  if (code != 0) return code;
  if (ATotal == 0) {
    // No body to take: the request is as good as sent.
    std::vector<TEtat::TEmission> emissions;
    {
      std::lock_guard<std::mutex> verrou(e.Verrou);
      // With no body the library does not call Lecture, which would otherwise send this status.
      // Sent before the thread starts, it precedes every other status of the exchange.
      e.EnvoiSignale = true;
      emissions.push_back({kStatutEnvoiTermine, {}});
    }
    e.Emettre(emissions);
  }
  // The thread holds its own reference, so the state lives as long as Executer runs.
  std::shared_ptr<TEtat> etat = FEtat;
  e.Fil = std::thread([etat] { etat->Executer(); });
  return 0;
}

void TTransfertHttp::Ecrire(std::vector<uint8_t> APiece) {
  TEtat& e = *FEtat;
  std::lock_guard<std::mutex> verrou(e.Verrou);
  // Replaces the piece in hand, so the caller waits for the status of the previous one before
  // writing again.
  e.Piece = std::move(APiece);
  // Never more than the size announced: the library would not take the rest.
  const uint64_t reste = e.Total > e.Donnes ? e.Total - e.Donnes : 0;
  if (e.Piece.size() > reste) e.Piece.resize(size_t(reste));
  e.PositionPiece = 0;
  e.PiecesEcrites = true;
  e.Reveiller();
}

void TTransfertHttp::RecevoirReponse() {
  TEtat& e = *FEtat;
  std::vector<TEtat::TEmission> emissions;
  {
    std::lock_guard<std::mutex> verrou(e.Verrou);
    // Lets a paused Lecture decide: if the announced size is not reached, it aborts and the caller
    // gets kEtapeEcriture with 12017.
    e.CorpsTermine = true;
    e.ReceptionDemandee = true;
    e.Servir(emissions);
    e.Reveiller();
  }
  e.Emettre(emissions);
}

void TTransfertHttp::InterrogerDonneesDisponibles() {
  TEtat& e = *FEtat;
  std::vector<TEtat::TEmission> emissions;
  {
    std::lock_guard<std::mutex> verrou(e.Verrou);
    // A flag, not a count: asking again before the answer still gives one status.
    e.InterrogationEnAttente = true;
    e.Servir(emissions);
  }
  e.Emettre(emissions);
}

void TTransfertHttp::Lire(size_t AMax) {
  TEtat& e = *FEtat;
  std::vector<TEtat::TEmission> emissions;
  {
    std::lock_guard<std::mutex> verrou(e.Verrou);
    // 0 means that no read is pending, so a request for 0 bytes is raised to 1 and still gets its
    // status.
    e.LectureEnAttente = std::max<size_t>(AMax, 1);
    e.Servir(emissions);
    e.Reveiller();  // a reception paused on a full buffer goes on
  }
  e.Emettre(emissions);
}

void TTransfertHttp::Abandonner() { FEtat->Arreter(); }

void TTransfertHttp::Interrompre() { FEtat->Interrompre(); }

std::string TTransfertHttp::EnTetesBruts() const {
  // The transfer's thread may be replacing the block in EnTete, so a copy is made under the lock.
  // The next Envoyer empties it.
  std::lock_guard<std::mutex> verrou(FEtat->Verrou);
  return FEtat->DernierBloc;
}

}  // namespace orv
