/*
 * Downloads a resource module with a blocking GET over the shared sessions and computes MD5
 * digests of streams, leaving the caller to judge the returned HTTP status.
 */
#include "system/http/ServicesMiseAJourModuleHttp.h"

#include "foundation/object/AttenteBloquante.h"
#include "system/crypto/Hachage.h"
#include "system/http/UrlDecomposee.h"

namespace orv {

namespace {
// 256 MiB, that is 268,435,456 bytes.
constexpr uint64_t kTailleMaxReponseModule = uint64_t{256} << 20;
}  // namespace

TBytes TServicesMiseAJourModuleHttp::Md5Flux(TStream& AFlux) { return CalculerMd5Flux(AFlux); }

String TServicesMiseAJourModuleHttp::Get(StringView AUrl, StringView AUserAgent, TBytes& ACorps) {
  const TypeUrlDecomposee url = TypeUrlDecomposee::Create(AUrl);
  const Ref<IAttente> attente = Creer<TAttenteBloquante>(true);
  TClientHttp client(FSessions->GetSession(), url.NomServeur, url.PortTcp);
  TRequeteHttp requete(client, attente, u"GET", url.ParamUrl + url.ExtraInfo, url.Https, false, u"HTTP/1.1");
  // A module is larger than the answers the default bound is made for.
  requete.SetTailleMaxReponse(kTailleMaxReponseModule);
  String agent;
  // Without line breaks the agent stays a single header line; if nothing is left, no header is
  // added.
  for (const char16_t c : AUserAgent)
    if (c != u'\r' && c != u'\n') agent += c;
  requete.Executer({}, agent.empty() ? String() : u"User-Agent: " + agent, true);
  ACorps = requete.FReponse;
  // WinHTTP's index of the status code, returned as text such as "200"; ACorps is filled whatever
  // the status.
  return requete.GetEnteteHttpParIndice(19);
}

}  // namespace orv
