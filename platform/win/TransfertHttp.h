// HTTP exchanges over the system's transfer library (libcurl), in the asynchronous form the
// console's HTTP client works with: one transfer runs on a thread of its own, and everything it
// has to tell (request sent, a piece of body written, headers or data available, a read done, a
// failure) comes back as a status with its bytes through a callback called on that thread, or on
// the caller's during a call. Failures are numbered in the console's HTTP error space (the codes
// of the system HTTP interface it was first written on: 12002 time-out, 12029 cannot connect...):
// one table maps the library's results to them, and the library's text of a result is the
// system text of its code. Also the URL parser and builder of the same library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/win/CertificatX509.h"

namespace orv {

// --- Errors ---

// The console's HTTP code for a result of the library (0 for success).
uint32_t CodeHttpDepuisResultatCurl(int AResultat);
// The library's text for a code of the console's HTTP space; empty for a code the library never
// gives (the caller then has its own text).
String TexteCodeHttpCurl(uint32_t ACode);

// --- URLs ---

// The parts of an absolute http or https URL, as written (no decoding); the port is the
// scheme's when the URL has none.
struct TPartiesUrlHttp {
  bool Https = false;
  std::string Hote;
  uint16_t Port = 0;
  std::string Utilisateur;
  std::string MotDePasse;
  std::string Chemin;
  std::string Extra;  // "?query#fragment", each part with its mark, as written
};

// False when the text is not an absolute http(s) URL with "//" and a host. Reads outside input.
bool DecouperUrlHttp(const std::string& AUrl, TPartiesUrlHttp& AParties);
// False when the parts make no URL (no host, a part the library refuses).
bool ComposerUrlHttp(const TPartiesUrlHttp& AParties, std::string& AUrl);

// --- Sessions and transfers ---

// What the transfers of one session share: cookies, name resolutions, TLS sessions and
// connections kept alive.
class TPartageHttp {
public:
  TPartageHttp();
  ~TPartageHttp();
  TPartageHttp(const TPartageHttp&) = delete;
  TPartageHttp& operator=(const TPartageHttp&) = delete;
  struct TDonnees;
  TDonnees& Donnees() { return *FDonnees; }

private:
  std::unique_ptr<TDonnees> FDonnees;
};

// Statuses of a transfer (numbered as the system HTTP interface's callbacks).
constexpr uint32_t kStatutEnTetesDisponibles = 0x20000;
constexpr uint32_t kStatutDonneesDisponibles = 0x40000;
constexpr uint32_t kStatutLectureTerminee = 0x80000;
constexpr uint32_t kStatutEcritureTerminee = 0x100000;
constexpr uint32_t kStatutErreurRequete = 0x200000;
constexpr uint32_t kStatutEnvoiTermine = 0x400000;

// The failed step carried by kStatutErreurRequete (8 bytes: step, then the code, little-endian).
constexpr uint32_t kEtapeReceptionReponse = 1;
constexpr uint32_t kEtapeDonneesDisponibles = 2;
constexpr uint32_t kEtapeLecture = 3;
constexpr uint32_t kEtapeEcriture = 4;
constexpr uint32_t kEtapeEnvoi = 5;

// TLS protocols (bits of the system HTTP interface).
constexpr uint32_t kTls10 = 0x80;
constexpr uint32_t kTls11 = 0x200;
constexpr uint32_t kTls12 = 0x800;
constexpr uint32_t kTls13 = 0x2000;

// Proxy authentication schemes (bits of the system HTTP interface).
constexpr uint32_t kAuthBasique = 1;
constexpr uint32_t kAuthNtlm = 2;
constexpr uint32_t kAuthPassport = 4;
constexpr uint32_t kAuthDigest = 8;
constexpr uint32_t kAuthNegociation = 16;

struct TParametresTransfertHttp {
  std::string Methode = "GET";
  std::string Url;      // absolute http(s) URL
  bool Http10 = false;  // HTTP/1.0 instead of 1.1
  std::string AgentUtilisateur;
  std::string Proxy;           // host:port; empty: direct
  uint32_t ProtocolesTls = 0;  // 0: the library's own choice
  // Trusted besides the system's authorities; the client certificate with its key (may be null).
  // Owned by the caller, alive until the transfer ends.
  std::vector<const TCertificatX509*> Confiance;
  // Authorities that may complete the server's chain, not trusted themselves; same ownership.
  std::vector<const TCertificatX509*> Intermediaires;
  const TCertificatX509* CertificatClient = nullptr;
  bool Cookies = true;
  bool Redirections = true;
  bool ConnexionPersistante = true;
  // Milliseconds; 0: none.
  int64_t DelaiConnexion = 60000;
  int64_t DelaiReception = 30000;
  std::vector<std::string> EnTetes;  // "Name: value"
};

class TTransfertHttp {
public:
  using TRappel = std::function<void(uint32_t AStatut, const uint8_t* AOctets, size_t ATaille)>;

  // ARappel is called on the transfer's thread, or on the caller's during a call of this object.
  TTransfertHttp(TPartageHttp& APartage, TRappel ARappel);
  // Ends a running transfer and waits for its thread.
  ~TTransfertHttp();
  TTransfertHttp(const TTransfertHttp&) = delete;
  TTransfertHttp& operator=(const TTransfertHttp&) = delete;

  // Proxy credentials, copied into the library for the following sends; an empty name removes them.
  void DefinirAuthProxy(uint32_t ASchema, const std::string& AIdentifiant, const std::string& AMotDePasse);

  // Starts a new exchange (a running one is ended first): the request with its first bytes of
  // body, ATotal bytes of body in all. Then kStatutEnvoiTermine once the first bytes are taken.
  // 0 or the code of a failure to start.
  uint32_t Envoyer(const TParametresTransfertHttp& AParametres, const uint8_t* ADonnees, size_t ATaille,
                   uint64_t ATotal);
  // The next piece of body; kStatutEcritureTerminee with its size (4 bytes) once taken.
  void Ecrire(std::vector<uint8_t> APiece);
  // The body is complete: the response is awaited (kStatutEnTetesDisponibles).
  void RecevoirReponse();
  // kStatutDonneesDisponibles once body bytes are there or the body has ended.
  void InterrogerDonneesDisponibles();
  // kStatutLectureTerminee with at most AMax bytes, none at the end of the body.
  void Lire(size_t AMax);
  // Ends the running exchange at once and waits for its thread (no status follows).
  void Abandonner();
  // Any thread: makes the running exchange stop at once, without a status; the caller's thread
  // still ends it with Abandonner, the next Envoyer or the destructor.
  void Interrompre();

  // The header block of the last response, as received (status line, lines ending CR LF, empty
  // line); valid once the body has ended.
  std::string EnTetesBruts() const;

  struct TEtat;

private:
  std::shared_ptr<TEtat> FEtat;
};

}  // namespace orv
