/*
 * Polls an identity provider until its answer no longer says that the authorisation is pending.
 * The windowless class waits, offers a chance to cancel, posts one request and tests the answer,
 * over and over. Each poll overwrites the same answer record, so the caller finds the last one
 * there.
 */
#include "mail/settings/LancementAuthNavigateur.h"

#include <algorithm>
#include <cstring>

#include "foundation/logging/Caviardage.h"
#include "foundation/logging/CustomTraceur.h"
#include "foundation/object/AttenteBloquante.h"
#include "system/http/ClientHttp.h"

namespace orv {

// Either sign is enough: status 400 with the body {"error":"authorization_pending"} is pending
// through its body. Another error, such as "access_denied", is not, and so ends the polling as a
// final answer.
bool AutorisationEnAttente(StringView ACodeStatut, const TBytes& ACorps) {
  if (ACodeStatut == kStatutAutorisationEnAttente) return true;
  const char* const motif = kJsonAutorisationEnAttente;
  const size_t taille = std::strlen(motif);
  return std::search(ACorps.begin(), ACorps.end(), motif, motif + taille) != ACorps.end();
}

void InterrogerLancementAuthNavigateur(const TypeParametresLancementAuthNavigateur& AParametres,
                                       TypeReponseLancementAuthNavigateur& AReponse, TRequeteHttp** ARequeteEnCours) {
  {
    TRequeteHttp requete(*AParametres.ClientHttp, AParametres.Attente, u"POST", AParametres.CheminInterrogation,
                         AParametres.Https, false, u"HTTP/1.1");
    requete.SetTailleMaxReponse(kTailleMaxReponseHttpJetons);
    // Declared after requete, this guard is destroyed before it, so the caller's pointer is nil
    // before the request goes away, even when Executer raises.
    struct TEnCours {
      TRequeteHttp** Pointeur;
      ~TEnCours() {
        if (Pointeur) *Pointeur = nullptr;
      }
    } enCours{ARequeteEnCours};
    if (ARequeteEnCours) *ARequeteEnCours = &requete;
    requete.Executer(AParametres.CorpsInterrogation, AParametres.EntetesSupplementaires, true);
    AReponse.CodeStatut = requete.GetEnteteHttpParIndice(WINHTTP_QUERY_STATUS_CODE);
    AReponse.TexteStatut = requete.GetEnteteHttpParIndice(WINHTTP_QUERY_STATUS_TEXT);
    AReponse.TypeContenu = requete.GetEnteteHttpParIndice(WINHTTP_QUERY_CONTENT_TYPE);
    AReponse.Corps = std::move(requete.FReponse);
  }
  if (TCustomTraceur* traceur = AParametres.Traceur) {
    // A device grant's answer carries the tokens: the tracer's own redaction may be none.
    TCaviardageSecrets caviardage;
    traceur->TracerChaine(u"[TFicheLancementAuthNavigateur.tmPullTimer]");
    traceur->TracerChaine(caviardage(AReponse.CodeStatut + u", " + AReponse.TypeContenu));
    traceur->TracerChaine(caviardage(
        UTF8ToString(std::string_view(reinterpret_cast<const char*>(AReponse.Corps.data()), AReponse.Corps.size()))));
  }
}

bool TLancementAuthNavigateurSansFenetre::ExecuterModal(const TypeParametresLancementAuthNavigateur& AParametres,
                                                        TypeReponseLancementAuthNavigateur& AReponse) {
  Parametres = AParametres;
  Interrogations = 0;
  // A delay of 0 is a real value meaning no wait; only a negative one selects the given interval.
  const int64_t delai = DelaiEntreInterrogationsMs >= 0 ? DelaiEntreInterrogationsMs : AParametres.IntervalleMs;
  for (;;) {
    AttendreDelai(AParametres.Attente, delai);
    // The number offered is that of the request about to go out, and it is counted only
    // afterwards: cancelling at 3 leaves Interrogations at 2.
    if (Annulation && Annulation(Interrogations + 1)) return false;
    ++Interrogations;
    InterrogerLancementAuthNavigateur(AParametres, AReponse);
    if (!AutorisationEnAttente(AReponse.CodeStatut, AReponse.Corps)) return true;
  }
}

}  // namespace orv
