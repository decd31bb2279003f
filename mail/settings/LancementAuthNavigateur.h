// The authorisation window of the interactive OAuth token requests: while the user authorises the
// console at the identity provider (in a browser of this computer, or on another device through
// the address or a QR code of it), the window posts a polling request at a fixed interval and ends
// with OK as soon as an answer no longer says that the authorisation is pending; the caller then
// reads that last answer. A cancel ends it without one.
//
// The token requests see the window through ILancementAuthNavigateur: the console's skinned
// window opens over its owner form; TLancementAuthNavigateurSansFenetre polls the same way without
// a window, for the tests and for the roles that have none.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/object/Attente.h"
#include "platform/rtl/String.h"

namespace orv {

class TClientHttp;
class TCustomTraceur;
class TRequeteHttp;

// What the window is given: the code shown (the gateway code, or the user code of a device grant),
// the address to open, and the polling request (client, wait handle, path, secure flag, extra
// headers, body) with its interval. The client and the tracer are borrowed for the window's life.
struct TypeParametresLancementAuthNavigateur {
  String Code;
  String Adresse;
  TClientHttp* ClientHttp = nullptr;
  Ref<IAttente> Attente;
  String CheminInterrogation;
  bool Https = false;
  String EntetesSupplementaires;
  TBytes CorpsInterrogation;
  int32_t IntervalleMs = 5000;
  TCustomTraceur* Traceur = nullptr;  // may be nil
  String HtmlExplications;
  // A device grant whose answer gave no complete verification address: the user opens the
  // address and types the code, which the window then shows too.
  bool AvecCodeUtilisateur = false;
};

// The last answer to the polling, read when the window has closed.
struct TypeReponseLancementAuthNavigateur {
  String CodeStatut;
  String TexteStatut;
  String TypeContenu;
  TBytes Corps;
};

// The status that says the authorisation is still pending, and the quoted JSON string that says the
// same in an answer body (searched as bytes).
inline constexpr StringView kStatutAutorisationEnAttente = u"428";
inline constexpr char kJsonAutorisationEnAttente[] = "\"authorization_pending\"";

// Whether a polling answer says that the authorisation is still pending.
bool AutorisationEnAttente(StringView ACodeStatut, const TBytes& ACorps);

// Posts one polling request and keeps its answer in AReponse; traces it (secrets hidden) when a
// tracer is given. The request's own error (an interruption, a transport failure) is raised.
// ARequeteEnCours, when given, points to the request while it runs and is nil again on every way
// out, so that a window closing meanwhile can interrupt it.
void InterrogerLancementAuthNavigateur(const TypeParametresLancementAuthNavigateur& AParametres,
                                       TypeReponseLancementAuthNavigateur& AReponse,
                                       TRequeteHttp** ARequeteEnCours = nullptr);

class ILancementAuthNavigateur {
public:
  virtual ~ILancementAuthNavigateur() = default;
  // Shows the window modally and returns once it has closed: true when it ended with OK (AReponse
  // then holds the last answer), false when the user cancelled or closed it.
  virtual bool ExecuterModal(const TypeParametresLancementAuthNavigateur& AParametres,
                             TypeReponseLancementAuthNavigateur& AReponse) = 0;
};

// Polls as the window does, without showing anything: waits the interval, polls, and again while
// the answer says the authorisation is pending. What it was given stays readable afterwards. An
// error of a polling request ends the wait with that error (there is no application loop here to
// report it and poll on).
class TLancementAuthNavigateurSansFenetre : public ILancementAuthNavigateur {
public:
  // Asked before each polling request with its number (from 1): true cancels the window there.
  using TDemandeAnnulation = std::function<bool(int ANumero)>;

  bool ExecuterModal(const TypeParametresLancementAuthNavigateur& AParametres,
                     TypeReponseLancementAuthNavigateur& AReponse) override;

  // The wait before each polling request; below 0 (the default), the interval given.
  int64_t DelaiEntreInterrogationsMs = -1;
  TDemandeAnnulation Annulation;

  // What the last window was given, and how many polling requests it sent.
  TypeParametresLancementAuthNavigateur Parametres;
  int Interrogations = 0;
};

}  // namespace orv
