// The asymmetric manager of a base's secret on the console side: it holds no key and forwards each
// certificate operation to the secret service of the server that plays the wanted role, reached
// through the proxies of that server's interlocutor. The client-side users base and the controller
// client give one to the secret manager of the bases they open.
//
// The service's calls carry a base's keys: they travel under the channel's key 1 (the local
// description asks for no key 2), and a peer whose description of the service asks for other
// options is refused when its proxies are received.
#pragma once

#include <cstdint>

#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "system/crypto/SecretChiffrementSymetrique.h"

namespace orv {

// The server's secret service; methods on the wire at positions 3 to 9, in this order.
ORV_INTERFACE_INVOCABLE(
    IServiceChiffrementAsymSecretChiffrementSymetrique, IInterface, "{D2FFC42D-6ACA-466C-9E6F-3410BC025190}",
    (void, DechiffrerBlocClient, (valeur, int32_t, AVersion), (const, TBytes, AEmpreinteSecret),
     (const, TBytes, AContenuChiffre), (const, TypeTableauTailleCles, ATailleCles), (valeur, int32_t, ATailleIV),
     (out, TBytes, AEmpreinteSha1CertificatLu), (out, TDateTime, ADateGenerationClesSym),
     (out, TypeTableauChiffreurs, AChiffreursSymetrique)),
    (TBytes, ChiffrerBlocSAVDureeLimitee, (const, TBytes, AContenuChiffreClient),
     (const, TypeTableauTailleCles, ATailleCles), (valeur, int32_t, ATailleIV), (valeur, TDateTime, ADateFinValidite)),
    (TBytes, ChiffrerBlocClient, (valeur, TypeStrategieCertificatChiffrement, AStrategieCertificatChiffrement),
     (const, TBytes, AContenuChiffreClient), (const, TypeTableauTailleCles, ATailleCles), (valeur, int32_t, ATailleIV),
     (var, TBytes, AEmpreinteSha1CertificatUtilise)),
    (TBytes, GenererSecretChiffrementSymetrique, (const, TypeTableauTailleCles, ATailleCles),
     (valeur, int32_t, ATailleIV), (valeur, TypeStrategieCertificatChiffrement, AStrategieCertificatChiffrement),
     (out, TBytes, AEmpreinteSha1CertificatUtilise), (out, TypeTableauChiffreurs, AChiffreursSymetrique),
     (out, TBytes, ABlocClient), (out, TBytes, ABlocSAV)),
    (bool, StrategieNecessiteRechiffrement, (const, TBytes, AEmpreinteSha1CertificatActuelle),
     (valeur, TypeStrategieCertificatChiffrement, AStrategieCertificatChiffrement)),
    (bool, EstDansUnContexteEmploye),
    (void, DechiffrerBlocSAV, (valeur, int32_t, AVersion), (const, TBytes, AContenuChiffre),
     (const, TypeTableauTailleCles, ATailleCles), (valeur, int32_t, ATailleIV),
     (out, TypeTableauChiffreurs, AChiffreursSymetrique)));

// The role of the interlocutor both creators of the client ask for.
inline constexpr uint32_t kRolesServiceSecretChiffrement = 8;

// Declares the interface (the layer's start-up declarations).
void DeclarerServiceChiffrementAsymSecretChiffrementSymetrique();

class TGestionChiffrementAsymSecretChiffrementSymetriqueClient
    : public TObjetInterfacable,
      public IGestionChiffrementAsymSecretChiffrementSymetrique {
  ORV_CLASSE(TGestionChiffrementAsymSecretChiffrementSymetriqueClient, TObjetInterfacable,
             IGestionChiffrementAsymSecretChiffrementSymetrique)
public:
  TGestionChiffrementAsymSecretChiffrementSymetriqueClient(bool AAutoLiberation,
                                                           Ref<IFournisseurInterlocuteur> AFournisseurInterlocuteur,
                                                           uint32_t ARoles);

  // False and 0: the console never renews a secret by age.
  void ParametresRenouvellement(bool& ARenouvellementActif, int64_t& APeriodeSecondes) override;
  // The others are remote calls (out parameters cleared first); no interlocutor for the role, a
  // service that is not registered ("Service non recensé %s"), a remote failure or a broken
  // connection raise as they come; nothing is retried nor kept.
  TBytes GenererSecretChiffrementSymetrique(const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                            TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
                                            TBytes& AEmpreinteSha1CertificatUtilise,
                                            TypeTableauChiffreurs& AChiffreursSymetrique, TBytes& ABlocClient,
                                            TBytes& ABlocSAV) override;
  void DechiffrerBlocClient(int32_t AVersion, const TBytes& AEmpreinteSecret, const TBytes& AContenuChiffre,
                            const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                            TBytes& AEmpreinteSha1CertificatLu, TDateTime& ADateGenerationClesSym,
                            TypeTableauChiffreurs& AChiffreursSymetrique) override;
  void DechiffrerBlocSAV(int32_t AVersion, const TBytes& AContenuChiffre, const TypeTableauTailleCles& ATailleCles,
                         int32_t ATailleIV, TypeTableauChiffreurs& AChiffreursSymetrique) override;
  TBytes ChiffrerBlocSAVDureeLimitee(const TBytes& AContenuChiffreClient, const TypeTableauTailleCles& ATailleCles,
                                     int32_t ATailleIV, TDateTime ADateFinValidite) override;
  // The support block is not sent: the service does not take it.
  TBytes ChiffrerBlocClient(TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
                            const TBytes& AContenuChiffreClient, const TBytes& ABlocSAV,
                            const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                            TBytes& AEmpreinteSha1CertificatUtilise) override;
  bool StrategieNecessiteRechiffrement(const TBytes& AEmpreinteSha1CertificatActuelle,
                                       TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement) override;
  bool EstDansUnContexteEmploye() override;

private:
  Ref<IServiceChiffrementAsymSecretChiffrementSymetrique> Service();

  Ref<IFournisseurInterlocuteur> FFournisseurInterlocuteur;
  uint32_t FRoles;
};

}  // namespace orv
