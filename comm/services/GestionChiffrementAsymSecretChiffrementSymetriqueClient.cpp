/*
 * Forwards the certificate work on a symmetric secret to a remote service and keeps no result
 * between calls. Service() asks the supplier for the interlocutor of the stored roles, then takes
 * the typed service from its proxy list; the methods that need the server start there, so a lost
 * or replaced connection is noticed at the next call. Methods with pure out parameters resolve the
 * service, clear the outputs, then call. The interface has to be declared through the function
 * below before its proxies are used.
 */
#include "comm/services/GestionChiffrementAsymSecretChiffrementSymetriqueClient.h"

#include "comm/services/Chaines_Services.h"
#include "comm/services/ListeProxiesServicesInvocables.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Format.h"

namespace orv {

// Registers the interface description first, because the options are then attached to the
// description that InfoServiceInvocable returns for that same interface.
void DeclarerServiceChiffrementAsymSecretChiffrementSymetrique() {
  DeclarerInterfaceInvocable<IServiceChiffrementAsymSecretChiffrementSymetrique>();
  // Expected with no option: no key 2 for the keys of a base.
  DeclarerOptionsServiceInvocable(*InfoServiceInvocable<IServiceChiffrementAsymSecretChiffrementSymetrique>());
}

// Nothing is looked up here, so the object can be built before any connection exists. The supplier
// must not be null, since Service() dereferences it without a test.
TGestionChiffrementAsymSecretChiffrementSymetriqueClient::TGestionChiffrementAsymSecretChiffrementSymetriqueClient(
    bool AAutoLiberation, Ref<IFournisseurInterlocuteur> AFournisseurInterlocuteur, uint32_t ARoles)
    : TObjetInterfacable(AAutoLiberation),
      FFournisseurInterlocuteur(std::move(AFournisseurInterlocuteur)),
      FRoles(ARoles) {}

// Runs the whole lookup on each call instead of caching the proxy, so the result belongs to the
// interlocutor that holds the role at that moment.
Ref<IServiceChiffrementAsymSecretChiffrementSymetrique>
TGestionChiffrementAsymSecretChiffrementSymetriqueClient::Service() {
  // The result is used untested: the supplier has to raise when it finds no interlocutor, as
  // TFournisseurInterlocuteurPublic::GetInterlocuteur does, and not return null.
  Ref<IInterlocuteur> interlocuteur = FFournisseurInterlocuteur->GetInterlocuteur(FRoles);
  TListeProxiesServicesInvocables* liste = interlocuteur->GetListeProxies();
  if (!liste)
    throw EProxyNonRecense_GraveNePasIgnorer(
        Format(RS_ServiceNonRecense, {IServiceChiffrementAsymSecretChiffrementSymetrique::IID.ToString()}));
  Ref<IServiceChiffrementAsymSecretChiffrementSymetrique> service =
      Interroger<IServiceChiffrementAsymSecretChiffrementSymetrique>(
          liste->GetServiceDeGuid(IServiceChiffrementAsymSecretChiffrementSymetrique::IID));
  // Callers chain directly on the result, so a null service is turned into an exception here and
  // is never returned.
  if (!service) throw EIntfCastError(String(SIntfCastError));
  return service;
}

// Answered locally without Service(), so it works with no connection.
void TGestionChiffrementAsymSecretChiffrementSymetriqueClient::ParametresRenouvellement(bool& ARenouvellementActif,
                                                                                        int64_t& APeriodeSecondes) {
  ARenouvellementActif = false;
  APeriodeSecondes = 0;
}

TBytes TGestionChiffrementAsymSecretChiffrementSymetriqueClient::GenererSecretChiffrementSymetrique(
    const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
    TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement, TBytes& AEmpreinteSha1CertificatUtilise,
    TypeTableauChiffreurs& AChiffreursSymetrique, TBytes& ABlocClient, TBytes& ABlocSAV) {
  // Resolved before the outputs are cleared: if the lookup raises, the caller's variables keep
  // their former contents. Once it succeeds they are emptied, so values from an earlier secret
  // cannot pass for results of this call.
  auto service = Service();
  AEmpreinteSha1CertificatUtilise.clear();
  AChiffreursSymetrique = {};
  ABlocClient.clear();
  ABlocSAV.clear();
  return service->GenererSecretChiffrementSymetrique(ATailleCles, ATailleIV, AStrategieCertificatChiffrement,
                                                     AEmpreinteSha1CertificatUtilise, AChiffreursSymetrique,
                                                     ABlocClient, ABlocSAV);
}

void TGestionChiffrementAsymSecretChiffrementSymetriqueClient::DechiffrerBlocClient(
    int32_t AVersion, const TBytes& AEmpreinteSecret, const TBytes& AContenuChiffre,
    const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV, TBytes& AEmpreinteSha1CertificatLu,
    TDateTime& ADateGenerationClesSym, TypeTableauChiffreurs& AChiffreursSymetrique) {
  auto service = Service();
  // The outputs must not be the same buffers as the inputs. If AEmpreinteSha1CertificatLu were the
  // buffer passed as AEmpreinteSecret, this line would empty the input before it is sent.
  AEmpreinteSha1CertificatLu.clear();
  ADateGenerationClesSym = 0;
  AChiffreursSymetrique = {};
  service->DechiffrerBlocClient(AVersion, AEmpreinteSecret, AContenuChiffre, ATailleCles, ATailleIV,
                                AEmpreinteSha1CertificatLu, ADateGenerationClesSym, AChiffreursSymetrique);
}

void TGestionChiffrementAsymSecretChiffrementSymetriqueClient::DechiffrerBlocSAV(
    int32_t AVersion, const TBytes& AContenuChiffre, const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
    TypeTableauChiffreurs& AChiffreursSymetrique) {
  // Same order as the other decryption: lookup, reset of the ciphers, then the remote call that
  // fills them.
  auto service = Service();
  AChiffreursSymetrique = {};
  service->DechiffrerBlocSAV(AVersion, AContenuChiffre, ATailleCles, ATailleIV, AChiffreursSymetrique);
}

TBytes TGestionChiffrementAsymSecretChiffrementSymetriqueClient::ChiffrerBlocSAVDureeLimitee(
    const TBytes& AContenuChiffreClient, const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
    TDateTime ADateFinValidite) {
  // There is no output to reset, so one expression is enough; the temporary reference returned by
  // Service() lives until the call has returned.
  return Service()->ChiffrerBlocSAVDureeLimitee(AContenuChiffreClient, ATailleCles, ATailleIV, ADateFinValidite);
}

// Unlike in GenererSecretChiffrementSymetrique, the fingerprint must not be cleared here, or the
// server would receive an empty one in place of the caller's.
TBytes TGestionChiffrementAsymSecretChiffrementSymetriqueClient::ChiffrerBlocClient(
    TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement, const TBytes& AContenuChiffreClient,
    const TBytes&, const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
    TBytes& AEmpreinteSha1CertificatUtilise) {
  // An in-out parameter: what the caller holds is sent.
  return Service()->ChiffrerBlocClient(AStrategieCertificatChiffrement, AContenuChiffreClient, ATailleCles, ATailleIV,
                                       AEmpreinteSha1CertificatUtilise);
}

bool TGestionChiffrementAsymSecretChiffrementSymetriqueClient::StrategieNecessiteRechiffrement(
    const TBytes& AEmpreinteSha1CertificatActuelle,
    TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement) {
  return Service()->StrategieNecessiteRechiffrement(AEmpreinteSha1CertificatActuelle, AStrategieCertificatChiffrement);
}

// The server gives the answer, so even this plain question can raise when the connection is
// missing.
bool TGestionChiffrementAsymSecretChiffrementSymetriqueClient::EstDansUnContexteEmploye() {
  return Service()->EstDansUnContexteEmploye();
}

}  // namespace orv
