/*
 * Draws pairs of symmetric keys with their IV, seals them in blocks and turns such blocks back
 * into ciphers. GenererSecretChiffrementSymetrique makes the keys and returns them as ciphers, as
 * a client block and as a support block; the deciphering methods go the other way, and the
 * enciphering ones open a client block and seal its keys again. Fermer and Ouvrir alone know the
 * block layout and must change together. The sealing key is drawn for each service object, so a
 * block opens only with the object that made it.
 */
#include "tests/peers/ServiceSecretFaux.h"

#include <cstdio>
#include <cstring>

#include "comm/services/GestionChiffrementAsymSecretChiffrementSymetriqueClient.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Format.h"

namespace orv {
namespace {

// The keys a block carries, with its dates.
struct TClesSecretFaux {
  // As long as the first requested size, the sensitive key as long as the second: 16, 24 or 32
  // bytes each.
  TBytes Normale;
  TBytes Sensible;
  TBytes IV;
  // Set when the keys are drawn and carried unchanged when a block is sealed again.
  TDateTime Generation = 0;
  // Stays 0 except in support blocks made by ChiffrerBlocSAVDureeLimitee.
  TDateTime FinValidite = 0;
};

// The kind is the first byte of the sealed content, which lets Ouvrir refuse a support block where
// a client block is expected, and the reverse.
constexpr uint8_t kGenreBlocClientSecretFaux = 'C';
constexpr uint8_t kGenreBlocSupportSecretFaux = 'S';
// Kind, then the two dates as 8-byte doubles, then the keys and the IV.
constexpr size_t kEnTeteBlocSecretFaux = 1 + 2 * sizeof(TDateTime);

// AES takes keys of 16, 24 or 32 bytes and an IV of one 16-byte block. Run before any size is
// converted to size_t, this also stops negative sizes, which would become huge lengths.
void VerifierTaillesSecretFaux(const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV) {
  for (const int32_t taille : ATailleCles)
    if (taille != 16 && taille != 24 && taille != 32)
      throw Exception(Format(u"Taille de clé non prise en charge : %d", {taille}));
  if (ATailleIV != 16) throw Exception(Format(u"Taille de vecteur non prise en charge : %d", {ATailleIV}));
}

// An AES cipher as the server sends it: made by reading its serialised form, obfuscated key and IV.
Ref<IChiffreur> ChiffreurSerialisableSecretFaux(const TBytes& ACle, const TBytes& AIV) {
  TBytesStream flux;
  {
    // The inner scope ends the writer's life before the stream is rewound and a reader is made on
    // it.
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    formateur->WriteBytes(OffusquerOctets(ACle));
    formateur->WriteBytes(OffusquerOctets(AIV));
  }
  // Writing leaves the position at the end; without the rewind the reader would find nothing.
  flux.SetPosition(0);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  auto chiffreur = Creer<TChiffreurAESSerialisable>(true);
  chiffreur->Deserialiser(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
  return Ref<IChiffreur>(chiffreur.get());
}

// The generic proxy of the service, which notes each request before running it. It travels under
// the generic proxy's class name, the only one a console creates proxies of.
class TProxyServiceSecretFaux : public TProxyGeneriqueServiceInvocable {
  ORV_CLASSE_NOMMEE(TProxyServiceSecretFaux, u"TProxyGeneriqueServiceInvocable", TProxyGeneriqueServiceInvocable)
public:
  using TProxyGeneriqueServiceInvocable::TProxyGeneriqueServiceInvocable;

  void ExecuterRequete(TBytes& AReponse, int32_t AIndice, const Ref<IContexteSerialisation>& AContexte,
                       const TBytes& ARequete, uint32_t AAutorisations,
                       IJournalInvocationsServices* AJournal) override {
    // Prints the index of the method and the key shown by the authorisations: 2 when the kAutCle2
    // bit is set, 1 otherwise. As this precedes the inherited call, a request that raises is noted
    // too.
    std::printf("secret %d cle %d\n", static_cast<int>(AIndice), (AAutorisations & kAutCle2) != 0 ? 2 : 1);
    std::fflush(stdout);
    TProxyGeneriqueServiceInvocable::ExecuterRequete(AReponse, AIndice, AContexte, ARequete, AAutorisations, AJournal);
  }
};

// Also the peer's own asymmetric manager: the bases it makes are enciphered under secrets of this
// service, as a controller's are.
class TServiceSecretFaux : public TServiceInvocable,
                           public IServiceChiffrementAsymSecretChiffrementSymetrique,
                           public IGestionChiffrementAsymSecretChiffrementSymetrique {
  ORV_CLASSE(TServiceSecretFaux, TServiceInvocable, IServiceChiffrementAsymSecretChiffrementSymetrique,
             IGestionChiffrementAsymSecretChiffrementSymetrique)
public:
  // An AES cipher with a random 32-byte key and 16-byte IV plays the certificate's part, and 20
  // random bytes, the length of a SHA-1 digest, serve as its fingerprint. Both last as long as the
  // object.
  TServiceSecretFaux(bool AAutoLiberation, TListeProxiesServicesInvocables& AListe, bool ADescriptionCle2)
      : TServiceInvocable(AAutoLiberation, AListe),
        FDescriptionCle2(ADescriptionCle2),
        FCertificat(CreerChiffreurAes(OctetsAleatoires(32), OctetsAleatoires(16))),
        FEmpreinteCertificat(OctetsAleatoires(20)) {}

  // The outputs are assigned only after the version and the block have been accepted, so a refusal
  // leaves the caller's variables as they were.
  void DechiffrerBlocClient(int32_t AVersion, const TBytes&, const TBytes& AContenuChiffre,
                            const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                            TBytes& AEmpreinteSha1CertificatLu, TDateTime& ADateGenerationClesSym,
                            TypeTableauChiffreurs& AChiffreursSymetrique) override {
    VerifierVersion(AVersion);
    const TClesSecretFaux cles = Ouvrir(AContenuChiffre, kGenreBlocClientSecretFaux, ATailleCles, ATailleIV);
    AEmpreinteSha1CertificatLu = FEmpreinteCertificat;
    ADateGenerationClesSym = cles.Generation;
    AChiffreursSymetrique = Chiffreurs(cles);
  }

  // Makes a support block from a client block: the keys, the IV and the generation date are kept,
  // the end date is the one given and the kind becomes 'S'.
  TBytes ChiffrerBlocSAVDureeLimitee(const TBytes& AContenuChiffreClient, const TypeTableauTailleCles& ATailleCles,
                                     int32_t ATailleIV, TDateTime ADateFinValidite) override {
    TClesSecretFaux cles = Ouvrir(AContenuChiffreClient, kGenreBlocClientSecretFaux, ATailleCles, ATailleIV);
    cles.FinValidite = ADateFinValidite;
    return Fermer(cles, kGenreBlocSupportSecretFaux);
  }

  // Opens the block and seals the same content again. The strategy is ignored, as there is a
  // single certificate to choose from, whose fingerprint is returned.
  TBytes ChiffrerBlocClient(TypeStrategieCertificatChiffrement, const TBytes& AContenuChiffreClient,
                            const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                            TBytes& AEmpreinteSha1CertificatUtilise) override {
    const TClesSecretFaux cles = Ouvrir(AContenuChiffreClient, kGenreBlocClientSecretFaux, ATailleCles, ATailleIV);
    AEmpreinteSha1CertificatUtilise = FEmpreinteCertificat;
    return Fermer(cles, kGenreBlocClientSecretFaux);
  }

  // The additional bytes are not used; the work is done by the overload above.
  TBytes ChiffrerBlocClient(TypeStrategieCertificatChiffrement AStrategie, const TBytes& AContenuChiffreClient,
                            const TBytes&, const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                            TBytes& AEmpreinteSha1CertificatUtilise) override {
    return ChiffrerBlocClient(AStrategie, AContenuChiffreClient, ATailleCles, ATailleIV,
                              AEmpreinteSha1CertificatUtilise);
  }

  void ParametresRenouvellement(bool& ARenouvellementActif, int64_t& APeriodeSecondes) override {
    ARenouvellementActif = false;
    APeriodeSecondes = 0;
  }

  TBytes GenererSecretChiffrementSymetrique(const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                            TypeStrategieCertificatChiffrement, TBytes& AEmpreinteSha1CertificatUtilise,
                                            TypeTableauChiffreurs& AChiffreursSymetrique, TBytes& ABlocClient,
                                            TBytes& ABlocSAV) override {
    // Sizes are checked before any random bytes are drawn, since OctetsAleatoires is given these
    // very lengths.
    VerifierTaillesSecretFaux(ATailleCles, ATailleIV);
    TClesSecretFaux cles;
    cles.Normale = OctetsAleatoires(static_cast<size_t>(ATailleCles[0]));
    cles.Sensible = OctetsAleatoires(static_cast<size_t>(ATailleCles[1]));
    cles.IV = OctetsAleatoires(static_cast<size_t>(ATailleIV));
    cles.Generation = Now();
    AEmpreinteSha1CertificatUtilise = FEmpreinteCertificat;
    AChiffreursSymetrique = Chiffreurs(cles);
    // The two blocks have the same clear content except for the kind byte, so the keys can be
    // found again from either.
    ABlocClient = Fermer(cles, kGenreBlocClientSecretFaux);
    ABlocSAV = Fermer(cles, kGenreBlocSupportSecretFaux);
    // The results travel through the reference parameters; the return value carries nothing.
    return TBytes();
  }

  // A fingerprint other than this object's own, an empty one included, calls for a new
  // encipherment, whatever the strategy.
  bool StrategieNecessiteRechiffrement(const TBytes& AEmpreinteSha1CertificatActuelle,
                                       TypeStrategieCertificatChiffrement) override {
    return AEmpreinteSha1CertificatActuelle != FEmpreinteCertificat;
  }

  // A console is never a support employee's.
  bool EstDansUnContexteEmploye() override { return false; }

  // Counterpart of DechiffrerBlocClient for blocks of kind 'S'; it reports neither a fingerprint
  // nor a date.
  void DechiffrerBlocSAV(int32_t AVersion, const TBytes& AContenuChiffre, const TypeTableauTailleCles& ATailleCles,
                         int32_t ATailleIV, TypeTableauChiffreurs& AChiffreursSymetrique) override {
    VerifierVersion(AVersion);
    AChiffreursSymetrique = Chiffreurs(Ouvrir(AContenuChiffre, kGenreBlocSupportSecretFaux, ATailleCles, ATailleIV));
  }

protected:
  // FDescriptionCle2 decides whether the published description asks for kAutCle2 or for no
  // authorisation. The proxy is the noting one, so requests coming through it are printed.
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyServiceSecretFaux>(
        true, InfoServiceInvocable<IServiceChiffrementAsymSecretChiffrementSymetrique>(FDescriptionCle2 ? kAutCle2 : 0),
        kTypeClientTous, false));
  }

private:
  // The version travels beside the block, not inside it, so it has to be checked apart from
  // Ouvrir.
  static void VerifierVersion(int32_t AVersion) {
    if (AVersion != kVersionSecretChiffrement) throw Exception(Format(u"Version de bloc inconnue : %d", {AVersion}));
  }

  // The normal key's cipher comes first and the sensitive one's second, the same order as in the
  // table of sizes.
  static TypeTableauChiffreurs Chiffreurs(const TClesSecretFaux& ACles) {
    return {ChiffreurSerialisableSecretFaux(ACles.Normale, ACles.IV),
            ChiffreurSerialisableSecretFaux(ACles.Sensible, ACles.IV)};
  }

  // The kind is at offset 0, the generation date at 1, the end date at 9, and the keys and IV
  // follow from 17. With two 32-byte keys and a 16-byte IV the clear content is 17 + 32 + 32 + 16
  // = 97 bytes. The dates are copied with memcpy because these offsets are not aligned for a
  // double.
  TBytes Fermer(const TClesSecretFaux& ACles, uint8_t AGenre) {
    TBytes clair(kEnTeteBlocSecretFaux);
    clair[0] = AGenre;
    std::memcpy(clair.data() + 1, &ACles.Generation, sizeof(TDateTime));
    std::memcpy(clair.data() + 1 + sizeof(TDateTime), &ACles.FinValidite, sizeof(TDateTime));
    for (const TBytes* partie : {&ACles.Normale, &ACles.Sensible, &ACles.IV})
      clair.insert(clair.end(), partie->begin(), partie->end());
    return FCertificat->ChiffrerOctets(clair);
  }

  // The keys of a block this peer made, of the kind and sizes asked; anything else raises.
  TClesSecretFaux Ouvrir(const TBytes& ABloc, uint8_t AGenre, const TypeTableauTailleCles& ATailleCles,
                         int32_t ATailleIV) {
    VerifierTaillesSecretFaux(ATailleCles, ATailleIV);
    const auto tailleNormale = static_cast<size_t>(ATailleCles[0]);
    const auto tailleSensible = static_cast<size_t>(ATailleCles[1]);
    const auto tailleIV = static_cast<size_t>(ATailleIV);
    TBytes clair;
    // The order of the tests matters: the length is known to be right before clair[0] is read and
    // before the copies below. A 97-byte content asked for with sizes 24, 32 and 16 is refused, as
    // 89 bytes are expected. The three failures share one message.
    if (!FCertificat->TryDechiffrerOctets(ABloc, clair) ||
        clair.size() != kEnTeteBlocSecretFaux + tailleNormale + tailleSensible + tailleIV || clair[0] != AGenre)
      throw Exception(u"Bloc du secret illisible");
    TClesSecretFaux cles;
    std::memcpy(&cles.Generation, clair.data() + 1, sizeof(TDateTime));
    std::memcpy(&cles.FinValidite, clair.data() + 1 + sizeof(TDateTime), sizeof(TDateTime));
    // The cursor starts after the header and moves on by the size of each part; the parts must be
    // listed in the order Fermer wrote them.
    auto debut = clair.begin() + static_cast<std::ptrdiff_t>(kEnTeteBlocSecretFaux);
    for (auto [partie, taille] : {std::pair{&cles.Normale, tailleNormale}, std::pair{&cles.Sensible, tailleSensible},
                                  std::pair{&cles.IV, tailleIV}}) {
      partie->assign(debut, debut + static_cast<std::ptrdiff_t>(taille));
      debut += static_cast<std::ptrdiff_t>(taille);
    }
    return cles;
  }

  bool FDescriptionCle2;
  // Seals and opens the blocks; replacing it would make the blocks already handed out unreadable.
  Ref<IChiffreur> FCertificat;
  TBytes FEmpreinteCertificat;
};

}  // namespace

// The reference returned is to the very object registered in AListe, so secrets the peer makes
// through it can be opened by consoles calling the service.
Ref<IGestionChiffrementAsymSecretChiffrementSymetrique> PublierServiceSecretFaux(
    TListeProxiesServicesInvocables& AListe, bool ADescriptionCle2) {
  return Ref<IGestionChiffrementAsymSecretChiffrementSymetrique>(
      Creer<TServiceSecretFaux>(true, AListe, ADescriptionCle2).get());
}

}  // namespace orv
