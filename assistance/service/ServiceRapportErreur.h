// The error-report sender: each report becomes an XML document posted to the maker's error-report
// page on a request thread, polled from the idle loop; the outcome is ignored and the service
// frees itself once its thread has ended. The document is built on the calling (GUI) thread.
#pragma once

#include <memory>

#include "foundation/logging/GestionRapportErreur.h"
#include "system/http/RequeteHttpThreadSecondaire.h"

namespace orv {

// The report document, saved with its declaration (UTF-8). ADebug: the products' debug option.
TBytes DocumentRapportErreur(const TypeEmetteurRapportErreur& AEmetteur, const TypeContenuRapportErreur& AContenu,
                             bool ADebug);

// Each "<", ">" and "'" becomes a space; the length is kept.
String NettoyerCommentaireRapport(StringView ACommentaire);

// Where reports go: the test page of the options when active, else the maker's page.
String AdresseRapportErreur();

class TServiceRapportErreur : public TServiceRequeteHttpThreadSecondaire {
  ORV_CLASSE(TServiceRapportErreur, TServiceRequeteHttpThreadSecondaire)
public:
  using TServiceRequeteHttpThreadSecondaire::TServiceRequeteHttpThreadSecondaire;

  // Builds the request of one report, starts it and registers the service in the idle loop. An
  // address that is not https is used only with the products' debug option (nil: nothing sent).
  static Ref<TServiceRapportErreur> Envoyer(ISessionsClientsHttp& ASessions, const TypeEmetteurRapportErreur& AEmetteur,
                                            const TypeContenuRapportErreur& AContenu);

protected:
  // Whatever happened is dropped: nothing is shown, nothing retried.
  void TraiterReponse(const TBytes&, StringView, const TypeTabEntetesReponse&, std::exception_ptr) override {}
};

// The sender the report manager is given (SetEnvoi): one service per report, over the emitter's
// HTTP sessions (nothing is sent without them).
class TEnvoiRapportErreurHttp : public TObjetInterfacable, public IEnvoiRapportErreur {
  ORV_CLASSE(TEnvoiRapportErreurHttp, TObjetInterfacable, IEnvoiRapportErreur)
public:
  TEnvoiRapportErreurHttp() : TObjetInterfacable(true) {}
  void Envoyer(const TypeEmetteurRapportErreur& AEmetteur, const TypeContenuRapportErreur& AContenu) override;
};

}  // namespace orv
