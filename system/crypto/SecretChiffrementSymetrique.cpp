/*
 * Reads, renews and writes the fixed-size block that carries a database's symmetric encryption
 * secret, and converts stored encrypted values when that secret changes. The manager keeps two
 * sets of ciphers, one slot per sensitivity: FStockes opens what is already stored, FEnVigueur
 * encrypts what is written next. Lire fills the first from a block, Generer makes the second, and
 * EcrireBloc serialises the state they leave, so one of them has to run before a block is written.
 * The stream methods locate the block by the canary just before it. TChiffreurBase hands out
 * ciphers from either set, and the conversions at the end re-encrypt when the sets differ.
 */
#include "system/crypto/SecretChiffrementSymetrique.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "foundation/serialisation/BinaryFormatter.h"
#include "platform/rtl/Debogueur.h"
#include "platform/rtl/Format.h"
#include "platform/win/CleRegistre.h"
#include "system/crypto/Chiffreur.h"
#include "system/crypto/Hachage.h"
#include "system/crypto/Offuscation.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

namespace {

constexpr int64_t kTailleMorceauCopie = 1 << 20;
constexpr double kSecondesParJour = 86400.0;

// Reads and writes of the block both go through here, so they agree on the encoding. The stream
// stays the caller's: several callers go on using it once the formatter is gone.
std::unique_ptr<TBinaryFormatter> FormateurSecret(TStream& AFlux) {
  return CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &AFlux, false);
}

// Copies ACompte bytes (or up to the end when fewer remain) from the source's position.
void CopierMorceaux(TStream& ASource, TStream& ADestination, int64_t ACompte) {
  // The buffer is between 1 byte and 1 MiB, so a count of zero or less still gives a valid vector
  // and simply skips the loop. 2,500,000 bytes go through as 1,048,576, then 1,048,576, then
  // 402,848.
  std::vector<uint8_t> tampon(
      static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(ACompte, 1), kTailleMorceauCopie)));
  while (ACompte > 0) {
    const int64_t lus = ASource.Read(tampon.data(), std::min<int64_t>(ACompte, static_cast<int64_t>(tampon.size())));
    if (lus <= 0) break;
    ADestination.WriteBuffer(tampon.data(), lus);
    ACompte -= lus;
  }
}

// Restores a stream's position when the scope ends, however it ends.
class TPositionGardee {
public:
  explicit TPositionGardee(TStream& AFlux) : FFlux(AFlux), FPosition(AFlux.Position()) {}
  ~TPositionGardee() {
    // An exception leaving a destructor would end the process, so a failed reposition is swallowed
    // and the stream stays where it was.
    try {
      FFlux.SetPosition(FPosition);
    } catch (...) {
    }
  }
  TPositionGardee(const TPositionGardee&) = delete;
  TPositionGardee& operator=(const TPositionGardee&) = delete;

private:
  TStream& FFlux;
  int64_t FPosition;
};

std::atomic<bool> GVerificationConversions{false};

}  // namespace

// --- Canary ---

int64_t ChercherCanarySecret(TStream& AFlux) {
  // Gives the position just after the canary, or -1. A found position is therefore at least the
  // canary's length and never 0, which is why callers test for <= 0. The caller's stream position
  // is put back on every exit.
  TPositionGardee garde(AFlux);
  const int64_t taille = AFlux.Size();
  constexpr int64_t n = static_cast<int64_t>(kCanarySecret.size());
  // Start positions i with i < taille - 16, read in chunks that overlap by 15 bytes.
  const int64_t finDebuts = taille - n;
  // A canary needs at least one byte after it to count. With a 16-byte canary in a 100-byte
  // stream, starts 0 to 83 are tried; a canary at 84, ending exactly at the end of the stream, is
  // not reported.
  if (finDebuts <= 0) return -1;
  std::vector<uint8_t> tampon(static_cast<size_t>(std::min<int64_t>(kTailleMorceauCopie, finDebuts) + n - 1));
  for (int64_t debut = 0; debut < finDebuts;) {
    const int64_t debuts = std::min<int64_t>(finDebuts - debut, kTailleMorceauCopie);
    AFlux.SetPosition(debut);
    // The n - 1 extra bytes let a canary that begins on the last start of this chunk be seen
    // whole. The next chunk begins at debut + debuts, so no start is tried twice.
    const int64_t attendus = debuts + n - 1;
    const int64_t lus = AFlux.Read(tampon.data(), attendus);
    // Fewer bytes than the canary's length cannot hold one, so the search ends.
    if (lus < n) return -1;
    const auto fin = tampon.begin() + lus;
    const auto trouve = std::search(tampon.begin(), fin, kCanarySecret.begin(), kCanarySecret.end());
    if (trouve != fin && trouve - tampon.begin() < debuts) return debut + (trouve - tampon.begin()) + n;
    debut += debuts;
  }
  return -1;
}

// --- TGestionSecretChiffrementSymetrique ---

TGestionSecretChiffrementSymetrique::TGestionSecretChiffrementSymetrique(bool AAutoLiberation, Ref<Asym> AGestionAsym)
    : TObjetInterfacable(AAutoLiberation), FGestionAsym(std::move(AGestionAsym)) {
  // Lire and CreerGestionSecretDepuisBloc rely on these two fields, so this call has to come
  // before either of them works on the object.
  if (FGestionAsym) FGestionAsym->ParametresRenouvellement(FRenouvellementActif, FPeriodeRenouvellementSecondes);
}

// Leaves FStockes empty: there is no earlier data to open, so ChiffrementModifie is false and
// reads fall back to the cipher in force.
Ref<TGestionSecretChiffrementSymetrique> TGestionSecretChiffrementSymetrique::CreerGestionSecretNouveau(
    Ref<Asym> AGestionAsym, TypeStrategieCertificatChiffrement AStrategie) {
  auto gestion = Creer<TGestionSecretChiffrementSymetrique>(true, std::move(AGestionAsym));
  gestion->Generer(AStrategie);
  return gestion;
}

Ref<TGestionSecretChiffrementSymetrique> TGestionSecretChiffrementSymetrique::CreerGestionSecretDepuisBloc(
    Ref<Asym> AGestionAsym, const TBytes& ABloc, int32_t AModeRenouvellement,
    const Ref<IGestionSecretChiffrementSymetrique>& AAutreGestion) {
  auto gestion = Creer<TGestionSecretChiffrementSymetrique>(true, std::move(AGestionAsym));
  // An empty block is accepted and leaves both cipher sets empty at this point.
  if (!ABloc.empty()) gestion->Lire(ABloc, AAutreGestion);
  // Mode 2 renews at once, mode 1 only when Lire found the secret expired, and other values never
  // do; nothing is renewed while renewal is inactive. Generer leaves FStockes alone, so existing
  // data can still be opened with the old ciphers.
  if (gestion->FRenouvellementActif && (AModeRenouvellement == 2 || (AModeRenouvellement == 1 && gestion->FPerime))) {
    gestion->Generer(SCC_CertificatConfigure);
  } else {
    // Without renewal the in-force slots share the stored cipher objects. ChiffrementModifie
    // compares pointers, so this sharing is what makes it answer false. Slots already filled from
    // another manager are kept.
    for (size_t i = 0; i < gestion->FEnVigueur.size(); ++i)
      if (!gestion->FEnVigueur[i]) gestion->FEnVigueur[i] = gestion->FStockes[i];
  }
  return gestion;
}

// Moves a database from a bare key and IV to a managed secret: the old key becomes the stored
// cipher for normal data only, and a new secret is generated to be in force.
Ref<TGestionSecretChiffrementSymetrique> TGestionSecretChiffrementSymetrique::CreerGestionSecretDepuisCleAncienne(
    Ref<Asym> AGestionAsym, const TBytes& ACleOffusquee, const TBytes& AIVOffusque, bool ACleEnMd5) {
  auto gestion = Creer<TGestionSecretChiffrementSymetrique>(true, std::move(AGestionAsym));
  TBytes cle = DesoffusquerOctets(ACleOffusquee);
  TEffaceurOctets effaceurCle{cle};
  TBytes iv = DesoffusquerOctets(AIVOffusque);
  TEffaceurOctets effaceurIV{iv};
  if (ACleEnMd5) {
    TBytes empreinte = CalculerMd5(cle);
    // The eraser refers to the variable cle, so at scope end it wipes the digest moved in below.
    // The original key's buffer is given up by that move and has to be overwritten here first.
    std::fill(cle.begin(), cle.end(), 0);
    cle = std::move(empreinte);
  }
  gestion->FStockes[SD_Normale] = CreerChiffreurAes(cle, iv);
  gestion->Generer(SCC_CertificatConfigure);
  return gestion;
}

namespace {

// One binary setting of the default secret, of one of the sizes given. It lives in the machine's
// secrets hive; a machine set up before that hive existed still has it among the shared settings,
// which every account reads: it is used from there, and the trace says to move it.
TBytes ReglageSecretParDefaut(StringView ANom, std::initializer_list<size_t> ATailles, StringView AAttendu) {
  TValeurRegistre valeur;
  TEffaceurOctets effaceur{valeur.Donnees};
  // Only a missing value (ENOENT) leads to the shared settings. Any other error, such as a refused
  // access, is reported as unreadable instead of being hidden by the fallback.
  int code = LireValeurRegistre(HKEY_LOCAL_MACHINE, kCleSecretsMachine, ANom, valeur);
  if (code == ENOENT) {
    code = LireValeurRegistre(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, ANom, valeur);
    if (code == 0)
      OutputDebugString(
          Format(u"Le réglage « %s » du secret par défaut est lisible par tous les comptes (%s) : "
                 u"déplacez-le sous %s.",
                 {ANom, kCleReglagesSysteme, kCleSecretsMachine}));
  }
  if (code == ENOENT) throw EExceptionSecretParDefautNetBase(Format(RS_SecretParDefautNonConfigure_S, {ANom}));
  if (code != 0)
    throw EExceptionSecretParDefautNetBase(Format(RS_SecretParDefautIllisible_SS, {ANom, SysErrorMessage(code)}));
  // The type and the exact length are checked here, so a badly entered setting is reported by name
  // with the expected size instead of failing later when the cipher is created.
  if (valeur.Type != REG_BINARY || std::find(ATailles.begin(), ATailles.end(), valeur.Donnees.size()) == ATailles.end())
    throw EExceptionSecretParDefautNetBase(Format(RS_SecretParDefautNonValide_SS, {ANom, AAttendu}));
  // A copy is returned because the eraser wipes valeur.Donnees when this scope ends.
  return TBytes(valeur.Donnees);
}

}  // namespace

// The key is handed over last: if reading the IV raises, ACle is untouched and the local copy is
// wiped. Wiping ACle and AIV is then up to the caller.
void LireSecretParDefautNetBase(TBytes& ACle, TBytes& AIV) {
  TBytes cle = ReglageSecretParDefaut(kValeurCleSecretParDefautNetBase, {16, 24, 32}, RS_TailleCleSecretParDefaut);
  TEffaceurOctets effaceurCle{cle};
  AIV = ReglageSecretParDefaut(kValeurIVSecretParDefautNetBase, {static_cast<size_t>(kTailleIVSecret)},
                               RS_TailleIVSecretParDefaut);
  ACle = cle;
}

Ref<TGestionSecretChiffrementSymetrique> TGestionSecretChiffrementSymetrique::CreerGestionSecretParDefaut(
    Ref<Asym> AGestionAsym) {
  TBytes cle;
  // Both erasers are in place before the secret is read, so an exception from any later step still
  // wipes the key and the IV.
  TEffaceurOctets effaceurCle{cle};
  TBytes iv;
  TEffaceurOctets effaceurIV{iv};
  LireSecretParDefautNetBase(cle, iv);
  auto gestion = Creer<TGestionSecretChiffrementSymetrique>(true, std::move(AGestionAsym));
  gestion->FStockes[SD_Normale] = CreerChiffreurAes(cle, iv);
  gestion->Generer(SCC_CertificatConfigure);
  // Has to follow Generer, which resets FEnVigueur. Slots it leaves empty, as it does without an
  // asymmetric manager, take the stored cipher, so the default key then both reads and writes.
  for (size_t i = 0; i < gestion->FEnVigueur.size(); ++i)
    if (!gestion->FEnVigueur[i]) gestion->FEnVigueur[i] = gestion->FStockes[i];
  return gestion;
}

// Drops the in-force ciphers and both encrypted blocks but keeps FStockes, so data under the
// previous secret stays readable until it is converted. Without an asymmetric manager everything
// reset here stays empty.
void TGestionSecretChiffrementSymetrique::Generer(TypeStrategieCertificatChiffrement AStrategie) {
  FEmpreinteCertificat.clear();
  FEnVigueur = {};
  FBlocClient.clear();
  FBlocSAV.clear();
  if (FGestionAsym)
    FGestionAsym->GenererSecretChiffrementSymetrique(kTaillesClesSecret, kTailleIVSecret, AStrategie,
                                                     FEmpreinteCertificat, FEnVigueur, FBlocClient, FBlocSAV);
}

void TGestionSecretChiffrementSymetrique::Lire(const TBytes& ABloc,
                                               const Ref<IGestionSecretChiffrementSymetrique>& AAutreGestion) {
  // The block is laid out as version, support flag, client block, support block, fingerprint, then
  // filler up to the end. All of it is read into locals first, so a block that fails to parse
  // leaves the members as they were.
  TBytesStream flux(ABloc);
  auto formateur = FormateurSecret(flux);
  const int32_t version = formateur->ReadInteger();
  if (version != kVersionSecretChiffrement) throw Exception(Format(RS_VersionSecretChiffrementInconnue, {version}));
  const bool support = formateur->ReadBoolean();
  TBytes client = formateur->ReadBytes();
  TBytes blocSAV = formateur->ReadBytes();
  TBytes empreinte(kTailleEmpreinteSecret);
  formateur->ReadBuffer(empreinte.data(), static_cast<int64_t>(empreinte.size()));
  TBytes filler(static_cast<size_t>(flux.Size() - flux.Position()));
  formateur->ReadBuffer(filler.data(), static_cast<int64_t>(filler.size()));

  FSupportAvecFinValidite = support;
  FBlocClient = std::move(client);
  FBlocSAV = std::move(blocSAV);
  FEmpreinte = std::move(empreinte);
  FFiller = std::move(filler);
  FPerime = false;

  // An equal fingerprint means the other manager already holds this secret. Its cipher objects are
  // shared and no asymmetric decryption takes place. Its in-force set comes along too, so a
  // renewal under way there applies here, and FPerime stays false.
  if (AAutreGestion && EmpreintesEgales(AAutreGestion->Empreinte(), FEmpreinte)) {
    for (TypeSensibiliteDonnees s : {SD_Normale, SD_Sensible}) {
      FStockes[s] = AAutreGestion->ChiffreurStocke(s);
      FEnVigueur[s] = AAutreGestion->ChiffreurEnVigueur(s);
    }
    AAutreGestion->LireContenu(FBlocClient, FBlocSAV, FFiller, FEmpreinteCertificat);
    return;
  }
  if (!FGestionAsym) return;
  // In this context the ciphers come from the support block alone. The client block is not opened,
  // so no generation date is known and FPerime stays false.
  if (FSupportAvecFinValidite && FGestionAsym->EstDansUnContexteEmploye()) {
    FGestionAsym->DechiffrerBlocSAV(kVersionSecretChiffrement, FBlocSAV, kTaillesClesSecret, kTailleIVSecret, FStockes);
    return;
  }
  TDateTime dateGeneration = 0;
  FGestionAsym->DechiffrerBlocClient(kVersionSecretChiffrement, FEmpreinte, FBlocClient, kTaillesClesSecret,
                                     kTailleIVSecret, FEmpreinteCertificat, dateGeneration, FStockes);
  // Dates count in days, hence the factor. With a period of 3600 seconds, a secret generated 0.05
  // day ago is 4320 seconds old and has expired. A period below 1 switches expiry off.
  FPerime = FPeriodeRenouvellementSecondes >= 1 &&
            (Now() - dateGeneration) * kSecondesParJour > static_cast<double>(FPeriodeRenouvellementSecondes);
}

// Gives a block of exactly kTailleBlocSecret bytes, whatever the strategy; the in-place update
// depends on that. The date steers the support flag: 0 keeps the current one, 1.0 clears it, and
// any other date sets it.
TBytes TGestionSecretChiffrementSymetrique::EcrireBloc(TDateTime ADateFinSupport,
                                                       TypeStrategieCertificatChiffrement AStrategie,
                                                       uint32_t AOptions) {
  // Everything is made aside and kept only once the block fits.
  const bool support = ADateFinSupport != 1.0 && (ADateFinSupport != 0 || FSupportAvecFinValidite);
  TBytes client = FBlocClient;
  TBytes empreinteCertificat = FEmpreinteCertificat;
  // The client block is carried over unchanged for the current-certificate strategy, and also for
  // the configured one when support is on in the employee context, where Lire opens only the
  // support block.
  const bool garderClient =
      AStrategie == SCC_CertificatActuel ||
      (support && AStrategie == SCC_CertificatConfigure && FGestionAsym && FGestionAsym->EstDansUnContexteEmploye());
  if (!garderClient) {
    if (AStrategie == SCC_CertificatConfigure || AStrategie == SCC_ForcerCertificatRessource) {
      if (FGestionAsym)
        client = FGestionAsym->ChiffrerBlocClient(AStrategie, FBlocClient,
                                                  (AOptions & kEcrireBlocAvecBlocSupport) ? FBlocSAV : TBytes{},
                                                  kTaillesClesSecret, kTailleIVSecret, empreinteCertificat);
    } else {
      client.clear();
    }
  }
  // Built from the client block chosen above, so it has to come after it. A date of 0 keeps the
  // existing support block.
  TBytes blocSAV = FBlocSAV;
  if (ADateFinSupport != 0 && FGestionAsym)
    blocSAV = FGestionAsym->ChiffrerBlocSAVDureeLimitee(client, kTaillesClesSecret, kTailleIVSecret, ADateFinSupport);

  TBytesStream flux;
  {
    auto formateur = FormateurSecret(flux);
    formateur->WriteInteger(kVersionSecretChiffrement);
    formateur->WriteBoolean(support);
    formateur->WriteBytes(client);
    formateur->WriteBytes(blocSAV);
  }
  TBytes bloc = flux.Bytes();
  // Also protects the filler size below: it is an unsigned subtraction and would wrap to a huge
  // value if the content were too long.
  if (bloc.size() + kTailleEmpreinteSecret > kTailleBlocSecret)
    throw Exception(String(RS_BlocSecretChiffrementTropGrand));
  // The fingerprint covers the serialised fields only, not the filler, so two blocks that differ
  // only in filler have the same one and Lire treats them as the same secret.
  TBytes empreinte = CalculerSha256(bloc);
  bloc.insert(bloc.end(), empreinte.begin(), empreinte.end());

  const size_t tailleFiller = kTailleBlocSecret - bloc.size();
  TBytes filler;
  // With the option, the old filler is cut or extended with zeros to fit. Otherwise it is reused
  // when its length is already right, so rewriting unchanged content gives identical bytes, and
  // random bytes are drawn when it is not.
  if (AOptions & kEcrireBlocGarderRemplissage) {
    filler = FFiller;
    filler.resize(tailleFiller, 0);
  } else if (FFiller.size() == tailleFiller) {
    filler = FFiller;
  } else {
    filler = OctetsAleatoires(tailleFiller);
  }
  bloc.insert(bloc.end(), filler.begin(), filler.end());

  FSupportAvecFinValidite = support;
  FBlocClient = std::move(client);
  FBlocSAV = std::move(blocSAV);
  FEmpreinteCertificat = std::move(empreinteCertificat);
  FEmpreinte = std::move(empreinte);
  FFiller = std::move(filler);
  return bloc;
}

// Compares cipher objects, not keys: two objects made from one key count as a change. No stored
// cipher gives false; a stored one with none in force gives true.
bool TGestionSecretChiffrementSymetrique::ChiffrementModifie() {
  return FStockes[SD_Normale] && FStockes[SD_Normale].get() != FEnVigueur[SD_Normale].get();
}

// Lets Lire in another manager with the same fingerprint take over the contents. They are copied,
// so each manager can later rewrite its own block.
void TGestionSecretChiffrementSymetrique::LireContenu(TBytes& AClient, TBytes& ASupport, TBytes& AFiller,
                                                      TBytes& AEmpreinteCertificat) {
  AClient = FBlocClient;
  ASupport = FBlocSAV;
  AFiller = FFiller;
  AEmpreinteCertificat = FEmpreinteCertificat;
}

bool TGestionSecretChiffrementSymetrique::NecessiteRechiffrement(TypeStrategieCertificatChiffrement AStrategie) {
  return FGestionAsym && FGestionAsym->StrategieNecessiteRechiffrement(FEmpreinteCertificat, AStrategie);
}

// The two streams have to be distinct, because the destination is emptied before the source is
// copied. The source gets its position back at the end; the destination is left after the last
// byte written.
void TGestionSecretChiffrementSymetrique::RemplacerBlocDansFlux(TStream& ASource, TStream& ADestination,
                                                                TypeStrategieCertificatChiffrement AStrategie,
                                                                TDateTime ADateFinSupport) {
  TPositionGardee garde(ASource);
  const int64_t position = ChercherCanarySecret(ASource);
  if (position <= 0) throw Exception(String(RS_CanaryChiffrementIntrouvable));
  // The block is made before the destination is touched: a failure leaves it as it was.
  const TBytes bloc = EcrireBloc(ADateFinSupport, AStrategie, 0);
  ADestination.SetSize(0);
  ADestination.SetPosition(0);
  ASource.SetPosition(0);
  // The position lies just after the canary, so this copy includes it and the new block follows
  // directly, where a later search will expect it.
  CopierMorceaux(ASource, ADestination, position);
  {
    auto formateur = FormateurSecret(ADestination);
    formateur->WriteBytes(bloc);
  }
  // Skips the old block in its serialised form. A source that ends there, or sooner, has nothing
  // more to copy.
  const int64_t suite = position + static_cast<int64_t>(kTailleBlocSecretDansFlux);
  if (suite < ASource.Size()) {
    ASource.SetPosition(suite);
    CopierMorceaux(ASource, ADestination, ASource.Size() - suite);
  }
}

// Rewrites the block inside the stream itself. True means new bytes were written; false means
// there was nothing to do, or no canary was found and the caller accepts that.
bool TGestionSecretChiffrementSymetrique::MettreAJourBlocDansFlux(TStream& AFlux,
                                                                  TypeStrategieCertificatChiffrement AStrategie,
                                                                  TDateTime ADateFinSupport, bool ASansCanaryAccepte,
                                                                  bool AGarderSupport) {
  TPositionGardee garde(AFlux);
  const int64_t position = ChercherCanarySecret(AFlux);
  if (position <= 0) {
    if (ASansCanaryAccepte) return false;
    throw Exception(String(RS_CanaryChiffrementIntrouvable));
  }
  AFlux.SetPosition(position);
  TBytes ancien;
  {
    auto formateur = FormateurSecret(AFlux);
    ancien = formateur->ReadBytes();
  }
  // Replaces this manager's own state with what the stream holds, even when the method then
  // returns false.
  Lire(ancien, nullptr);
  if (!NecessiteRechiffrement(AStrategie) && ADateFinSupport == 0) return false;
  const TBytes nouveau = EcrireBloc(ADateFinSupport, AStrategie, AGarderSupport ? kEcrireBlocAvecBlocSupport : 0);
  // The new block overwrites the old one in place, so a different length would run over the data
  // that follows or leave old bytes behind.
  if (nouveau.size() != ancien.size()) throw Exception(String(RS_IncoherenceTaillesBlocChiffrement));
  AFlux.SetPosition(position);
  // Declared after the position guard and so destroyed before it: the stream's position is
  // restored last.
  auto formateur = FormateurSecret(AFlux);
  formateur->WriteBytes(nouveau);
  return true;
}

// --- TChiffreurBase ---

Ref<IChiffreur> TChiffreurBase::GetChiffreur(int32_t AQuel, TypeSensibiliteDonnees ASensibilite) {
  if (!FGestion) return nullptr;
  if (AQuel == 0) return FGestion->ChiffreurStocke(ASensibilite);
  if (AQuel == 1) return FGestion->ChiffreurEnVigueur(ASensibilite);
  return nullptr;
}

// Mode 0 tries the stored cipher, then the one in force, which serves a new database with nothing
// stored. Mode 1 uses only the one in force. Any other mode ends in the "not assigned" exception.
TBytes TChiffreurBase::DechiffrerOctets(const TBytes& AChiffre, int32_t AMode, TypeSensibiliteDonnees ASensibilite) {
  Ref<IChiffreur> chiffreur;
  if (AMode == 0) chiffreur = GetChiffreur(0, ASensibilite);
  if (!chiffreur && (AMode == 0 || AMode == 1)) chiffreur = GetChiffreur(1, ASensibilite);
  if (!chiffreur) throw Exception(String(RS_ChiffreurNonAssigne));
  return chiffreur->DechiffrerOctets(AChiffre);
}

TBytes TChiffreurBase::ChiffrerOctets(const TBytes& AClair, TypeSensibiliteDonnees ASensibilite) {
  // Encryption takes the in-force cipher with no fallback to the stored one, so nothing new is
  // written under a secret being replaced.
  Ref<IChiffreur> chiffreur = GetChiffreur(1, ASensibilite);
  if (!chiffreur) throw Exception(String(RS_ChiffreurNonAssigne));
  return chiffreur->ChiffrerOctets(AClair);
}

// --- Stored forms ---

void DefinirVerificationConversionsChiffrees(bool AActive) {
  // Relaxed order is enough: the flag stands alone and no other data is published through it.
  GVerificationConversions.store(AActive, std::memory_order_relaxed);
}
bool VerificationConversionsChiffrees() { return GVerificationConversions.load(std::memory_order_relaxed); }

namespace {

// The cipher of a sensitivity: stored (AQuel 0) or in force (1); "Chiffreur non assigné" when none.
Ref<IChiffreur> ChiffreurDeBase(IChiffreurBase& ABase, int32_t AQuel, TypeSensibiliteDonnees ASensibilite) {
  Ref<IChiffreur> chiffreur = ABase.GetChiffreur(AQuel, ASensibilite);
  if (!chiffreur && AQuel == 0) chiffreur = ABase.GetChiffreur(1, ASensibilite);
  if (!chiffreur) throw Exception(String(RS_ChiffreurNonAssigne));
  return chiffreur;
}

TBytes Rechiffrer(const TBytes& AValeur, IChiffreur& AAncien, IChiffreur& ANouveau) {
  String texte = detail::DechiffrerTexte(AValeur, AAncien);
  TBytes resultat;
  // The clear text is overwritten on both paths, since an exception from the encryption would
  // otherwise leave it in freed memory.
  try {
    resultat = detail::ChiffrerTexte(texte, ANouveau);
  } catch (...) {
    EffacerChaine(texte);
    throw;
  }
  EffacerChaine(texte);
  return resultat;
}

// A trial decryption with the in-force cipher, its result wiped and dropped. An exception from it
// reaches the caller, so the conversion then yields no value. Costs nothing but the flag test when
// the check is off.
void VerifierConversion(const TBytes& AValeur, IChiffreurBase& ABase, TypeSensibiliteDonnees ASensibilite) {
  if (!VerificationConversionsChiffrees()) return;
  String texte = detail::DechiffrerTexte(AValeur, *ChiffreurDeBase(ABase, 1, ASensibilite));
  EffacerChaine(texte);
}

}  // namespace

TypeChaineChiffree TypeNetChaineChiffree::EnChaineChiffree(IChiffreurBase& AChiffreurBase) const {
  TypeChaineChiffree resultat;
  if (AChiffreurBase.ChiffrementModifie()) {
    // The temporary references returned by ChiffreurDeBase last until the end of this statement,
    // which keeps both ciphers alive during the call.
    const TBytes rechiffre = Rechiffrer(FValeurChiffree, *ChiffreurDeBase(AChiffreurBase, 0, SD_Normale),
                                        *ChiffreurDeBase(AChiffreurBase, 1, SD_Normale));
    VerifierConversion(rechiffre, AChiffreurBase, SD_Normale);
    resultat.FValeurChiffree = rechiffre;
  } else {
    VerifierConversion(FValeurChiffree, AChiffreurBase, SD_Normale);
    resultat.FValeurChiffree = FValeurChiffree;
  }
  return resultat;
}

TypeChaineChiffreeSensible TypeNetChaineChiffreeSensible::EnChaineChiffreeSensible(
    IChiffreurBase& AChiffreurBase, TypeSensibiliteDonnees ASensibiliteDonneesAvant) const {
  TypeChaineChiffreeSensible resultat;
  // A value that was stored as normal data is re-encrypted even when the secret has not changed,
  // because it has to move from the normal cipher to the sensitive one. Only a value already
  // sensitive, under an unchanged secret, is copied as it is.
  if (AChiffreurBase.ChiffrementModifie() || ASensibiliteDonneesAvant == SD_Normale) {
    const TBytes rechiffre = Rechiffrer(FValeurChiffree, *ChiffreurDeBase(AChiffreurBase, 0, ASensibiliteDonneesAvant),
                                        *ChiffreurDeBase(AChiffreurBase, 1, SD_Sensible));
    VerifierConversion(rechiffre, AChiffreurBase, SD_Sensible);
    resultat.FValeurChiffree = rechiffre;
  } else {
    VerifierConversion(FValeurChiffree, AChiffreurBase, SD_Sensible);
    resultat.FValeurChiffree = FValeurChiffree;
  }
  return resultat;
}

}  // namespace orv
