// The symmetric secret of a base: the two AES keys (normal and sensitive data) that encipher its
// personal data, kept in the base file in a fixed block after a marker (the canary). Inside the
// block the keys are enciphered with certificates of the server, which only an asymmetric manager
// can use (in the console, the client of the server's secret service). The secret manager reads,
// renews and writes the block and keeps the ciphers; the base's cipher provider (TChiffreurBase)
// is built on it, and the stored forms of enciphered strings are re-enciphered through it when the
// secret changed. Used by the database engine when it opens or creates a base file.
//
// Block (exactly 1024 bytes, binary formatter in UTF-8): Int32 version 1, Boolean support block
// with end of validity, client block and support block (Int32 length + bytes each), 32 raw bytes
// of SHA-256 of the preceding bytes (the secret's fingerprint), filler up to 1024 bytes.
// In a file: the 16 canary bytes, then the block as a byte array (Int32 1024 + 1024 bytes).
#pragma once

#include <array>
#include <cstdint>

#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"
#include "system/crypto/ChaineChiffree.h"
#include "system/crypto/Chiffreur.h"

namespace orv {

inline constexpr StringView RS_VersionSecretChiffrementInconnue =
    u"La version du secret de chiffrement (%d) est inconnue";
inline constexpr StringView RS_CanaryChiffrementIntrouvable = u"Canary chiffrement introuvable";
inline constexpr StringView RS_IncoherenceTaillesBlocChiffrement =
    u"Incohérence entre les tailles de bloc de chiffrement";
inline constexpr StringView RS_ChiffreurNonAssigne = u"Chiffreur non assigné";
inline constexpr StringView RS_BlocSecretChiffrementTropGrand =
    u"Le bloc du secret de chiffrement dépasse 1024 octets.";

// Raised while a block is read when the support copy's access date has passed.
ORV_EXCEPTION(EExceptionBaseSAVPerimee, Exception);

// The default secret of the bases whose header carries no secret of its own (written before the
// secret block existed): an AES key and its IV, machine settings under HKEY_LOCAL_MACHINE
// "SOFTWARE\Kerbel\Systeme" (binary values: the key of 16, 24 or 32 bytes, the IV of 16). The
// program holds no value of its own: without the settings such a base cannot be opened.
inline constexpr StringView kValeurCleSecretParDefautNetBase = u"CleSecretParDefautNetBase";
inline constexpr StringView kValeurIVSecretParDefautNetBase = u"IVSecretParDefautNetBase";
inline constexpr StringView RS_SecretParDefautNonConfigure_S =
    u"Cette base d'un ancien format est chiffrée avec le secret par défaut, qui n'est pas configuré sur "
    u"ce poste (réglage « %s » absent) : elle ne peut pas être ouverte.";
inline constexpr StringView RS_SecretParDefautIllisible_SS =
    u"Le réglage « %s » du secret par défaut des bases d'un ancien format ne peut pas être lu (%s) : la "
    u"base ne peut pas être ouverte.";
inline constexpr StringView RS_SecretParDefautNonValide_SS =
    u"Le réglage « %s » du secret par défaut des bases d'un ancien format n'est pas valide (%s attendus) : "
    u"la base ne peut pas être ouverte.";
inline constexpr StringView RS_TailleCleSecretParDefaut = u"une valeur binaire de 16, 24 ou 32 octets";
inline constexpr StringView RS_TailleIVSecretParDefaut = u"une valeur binaire de 16 octets";
// The default secret's settings are missing or not valid; the message says which and what it wants.
ORV_EXCEPTION(EExceptionSecretParDefautNetBase, Exception);

// Reads the two settings of the default secret (the key and the IV in clear: the caller wipes
// them). Raises EExceptionSecretParDefautNetBase when one is missing, unreadable or malformed.
void LireSecretParDefautNetBase(TBytes& ACle, TBytes& AIV);

// Key sizes by sensitivity, and the IV size, passed to every asymmetric operation.
using TypeTableauTailleCles = std::array<int32_t, 2>;
inline constexpr TypeTableauTailleCles kTaillesClesSecret{16, 32};
inline constexpr int32_t kTailleIVSecret = 16;
// One cipher by sensitivity.
using TypeTableauChiffreurs = std::array<Ref<IChiffreur>, 2>;

ORV_ENUMERATION(TypeStrategieCertificatChiffrement, uint8_t, SCC_CertificatConfigure, SCC_ForcerCertificatRessource,
                SCC_CertificatActuel);

inline constexpr int32_t kVersionSecretChiffrement = 1;
inline constexpr size_t kTailleBlocSecret = 1024;
inline constexpr size_t kTailleEmpreinteSecret = 32;
// {F4AFD291-3AA5-4C92-BC3F-CC16F3529D72} in binary form.
inline constexpr std::array<uint8_t, 16> kCanarySecret{0x91, 0xD2, 0xAF, 0xF4, 0xA5, 0x3A, 0x92, 0x4C,
                                                       0xBC, 0x3F, 0xCC, 0x16, 0xF3, 0x52, 0x9D, 0x72};
// The canary, the length and the block.
inline constexpr size_t kTailleBlocSecretDansFlux = 4 + kTailleBlocSecret;

// EcrireBloc's options.
inline constexpr uint32_t kEcrireBlocGarderRemplissage = 1;  // the current filler, only resized
inline constexpr uint32_t kEcrireBlocAvecBlocSupport = 2;    // the support block goes to the client re-enciphering

// The certificate operations, done where the private keys are.
class IGestionChiffrementAsymSecretChiffrementSymetrique : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{844D8D4C-F5B3-4BFB-AAE1-3D5BAEA89C65}");
  virtual void ParametresRenouvellement(bool& ARenouvellementActif, int64_t& APeriodeSecondes) = 0;
  virtual TBytes GenererSecretChiffrementSymetrique(const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                                    TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
                                                    TBytes& AEmpreinteSha1CertificatUtilise,
                                                    TypeTableauChiffreurs& AChiffreursSymetrique, TBytes& ABlocClient,
                                                    TBytes& ABlocSAV) = 0;
  virtual void DechiffrerBlocClient(int32_t AVersion, const TBytes& AEmpreinteSecret, const TBytes& AContenuChiffre,
                                    const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                    TBytes& AEmpreinteSha1CertificatLu, TDateTime& ADateGenerationClesSym,
                                    TypeTableauChiffreurs& AChiffreursSymetrique) = 0;
  virtual void DechiffrerBlocSAV(int32_t AVersion, const TBytes& AContenuChiffre,
                                 const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                 TypeTableauChiffreurs& AChiffreursSymetrique) = 0;
  virtual TBytes ChiffrerBlocSAVDureeLimitee(const TBytes& AContenuChiffreClient,
                                             const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                             TDateTime ADateFinValidite) = 0;
  virtual TBytes ChiffrerBlocClient(TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
                                    const TBytes& AContenuChiffreClient, const TBytes& ABlocSAV,
                                    const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                    TBytes& AEmpreinteSha1CertificatUtilise) = 0;
  virtual bool StrategieNecessiteRechiffrement(const TBytes& AEmpreinteSha1CertificatActuelle,
                                               TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement) = 0;
  virtual bool EstDansUnContexteEmploye() = 0;

protected:
  ~IGestionChiffrementAsymSecretChiffrementSymetrique() = default;
};

class IGestionSecretChiffrementSymetrique : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{A7161509-BF85-4CCB-850F-084EE8C90374}");
  // The 1024-byte block. ADateFinSupport: 0 keeps the support block's state, 1.0 removes its end
  // of validity, another date limits it. Raises "Le bloc du secret de chiffrement dépasse 1024
  // octets." (nothing changed) when the content leaves no room.
  virtual TBytes EcrireBloc(TDateTime ADateFinSupport, TypeStrategieCertificatChiffrement AStrategie,
                            uint32_t AOptions) = 0;
  virtual TBytes Empreinte() = 0;
  // Nil when none.
  virtual Ref<IChiffreur> ChiffreurStocke(TypeSensibiliteDonnees ASensibilite) = 0;
  virtual Ref<IChiffreur> ChiffreurEnVigueur(TypeSensibiliteDonnees ASensibilite) = 0;
  // The stored normal cipher exists and is not the cipher in force: stored values must be
  // re-enciphered.
  virtual bool ChiffrementModifie() = 0;
  // After re-enciphering.
  virtual void OublierChiffreursStockes() = 0;
  virtual void LireContenu(TBytes& AClient, TBytes& ASupport, TBytes& AFiller, TBytes& AEmpreinteCertificat) = 0;
  virtual bool NecessiteRechiffrement(TypeStrategieCertificatChiffrement AStrategie) = 0;
  // Copies ASource into ADestination with a new block after the canary; ASource's position is
  // restored. "Canary chiffrement introuvable" when ASource has none.
  virtual void RemplacerBlocDansFlux(TStream& ASource, TStream& ADestination,
                                     TypeStrategieCertificatChiffrement AStrategie, TDateTime ADateFinSupport) = 0;
  // Rewrites the block in place when the certificate strategy or a support date asks for it
  // (true). Without canary: false when ASansCanaryAccepte, else "Canary chiffrement introuvable".
  // The position is restored.
  virtual bool MettreAJourBlocDansFlux(TStream& AFlux, TypeStrategieCertificatChiffrement AStrategie,
                                       TDateTime ADateFinSupport, bool ASansCanaryAccepte, bool AGarderSupport) = 0;

protected:
  ~IGestionSecretChiffrementSymetrique() = default;
};

// The position just after the first canary that starts before the last 16 bytes (a canary that
// ends the stream does not count: no block can follow it); -1 when none. The position is kept.
int64_t ChercherCanarySecret(TStream& AFlux);

class TGestionSecretChiffrementSymetrique : public TObjetInterfacable, public IGestionSecretChiffrementSymetrique {
  ORV_CLASSE(TGestionSecretChiffrementSymetrique, TObjetInterfacable, IGestionSecretChiffrementSymetrique)
public:
  using Asym = IGestionChiffrementAsymSecretChiffrementSymetrique;

  // A new secret.
  static Ref<TGestionSecretChiffrementSymetrique> CreerGestionSecretNouveau(
      Ref<Asym> AGestionAsym, TypeStrategieCertificatChiffrement AStrategie);
  // The secret of a block (empty: none). With renewal enabled, mode 2 always generates a new
  // secret, mode 1 when it expired; otherwise each missing cipher in force is the stored one.
  // AAutreGestion: a secret already opened; when its fingerprint is this block's, its ciphers and
  // contents are taken and the asymmetric manager is not asked.
  static Ref<TGestionSecretChiffrementSymetrique> CreerGestionSecretDepuisBloc(
      Ref<Asym> AGestionAsym, const TBytes& ABloc, int32_t AModeRenouvellement,
      const Ref<IGestionSecretChiffrementSymetrique>& AAutreGestion);
  // A base of the former scheme (one AES key, obfuscated): the key (its MD5 when ACleEnMd5) and IV
  // give the stored normal cipher, and a new secret is generated, so that every value is
  // re-enciphered.
  static Ref<TGestionSecretChiffrementSymetrique> CreerGestionSecretDepuisCleAncienne(Ref<Asym> AGestionAsym,
                                                                                      const TBytes& ACleOffusquee,
                                                                                      const TBytes& AIVOffusque,
                                                                                      bool ACleEnMd5);

  // A base of a header without secret block: the default secret (LireSecretParDefautNetBase)
  // gives the stored normal cipher; with an asymmetric manager a new secret is generated, so that
  // every value is re-enciphered, without one the default secret stays in force.
  // EExceptionSecretParDefautNetBase when the settings are missing or not valid.
  static Ref<TGestionSecretChiffrementSymetrique> CreerGestionSecretParDefaut(Ref<Asym> AGestionAsym);

  explicit TGestionSecretChiffrementSymetrique(bool AAutoLiberation, Ref<Asym> AGestionAsym);

  TBytes EcrireBloc(TDateTime ADateFinSupport, TypeStrategieCertificatChiffrement AStrategie,
                    uint32_t AOptions) override;
  TBytes Empreinte() override { return FEmpreinte; }
  Ref<IChiffreur> ChiffreurStocke(TypeSensibiliteDonnees ASensibilite) override { return FStockes[ASensibilite]; }
  Ref<IChiffreur> ChiffreurEnVigueur(TypeSensibiliteDonnees ASensibilite) override { return FEnVigueur[ASensibilite]; }
  bool ChiffrementModifie() override;
  void OublierChiffreursStockes() override { FStockes = {}; }
  void LireContenu(TBytes& AClient, TBytes& ASupport, TBytes& AFiller, TBytes& AEmpreinteCertificat) override;
  bool NecessiteRechiffrement(TypeStrategieCertificatChiffrement AStrategie) override;
  void RemplacerBlocDansFlux(TStream& ASource, TStream& ADestination, TypeStrategieCertificatChiffrement AStrategie,
                             TDateTime ADateFinSupport) override;
  bool MettreAJourBlocDansFlux(TStream& AFlux, TypeStrategieCertificatChiffrement AStrategie, TDateTime ADateFinSupport,
                               bool ASansCanaryAccepte, bool AGarderSupport) override;

  // Reads a block (outside input: every length is checked against what remains). "La version du
  // secret de chiffrement (%d) est inconnue" for another version; read errors for a short block.
  void Lire(const TBytes& ABloc, const Ref<IGestionSecretChiffrementSymetrique>& AAutreGestion);
  bool Perime() const { return FPerime; }
  bool SupportAvecFinValidite() const { return FSupportAvecFinValidite; }

private:
  void Generer(TypeStrategieCertificatChiffrement AStrategie);

  Ref<Asym> FGestionAsym;
  bool FRenouvellementActif = false;
  int64_t FPeriodeRenouvellementSecondes = 0;
  bool FSupportAvecFinValidite = false;
  bool FPerime = false;
  TBytes FEmpreinte;
  TBytes FBlocClient;
  TBytes FBlocSAV;
  TBytes FFiller;
  TBytes FEmpreinteCertificat;
  TypeTableauChiffreurs FStockes;
  TypeTableauChiffreurs FEnVigueur;
};

// The cipher operations of a base.
class IChiffreurBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{80B5C985-258D-4990-BE7B-27DE1B3F387E}");
  virtual void SetGestionSecret(const Ref<IGestionSecretChiffrementSymetrique>& AGestion) = 0;
  virtual Ref<IGestionSecretChiffrementSymetrique> GetGestionSecret() = 0;
  // False without a secret manager.
  virtual bool ChiffrementModifie() = 0;
  // AQuel 0: the stored cipher; 1: the cipher in force. Nil when none.
  virtual Ref<IChiffreur> GetChiffreur(int32_t AQuel, TypeSensibiliteDonnees ASensibilite) = 0;
  virtual void OublierChiffreursStockes() = 0;
  // AMode 0: the stored cipher when there is one, else the cipher in force; 1: the cipher in
  // force. "Chiffreur non assigné" when there is none.
  virtual TBytes DechiffrerOctets(const TBytes& AChiffre, int32_t AMode, TypeSensibiliteDonnees ASensibilite) = 0;
  virtual TBytes ChiffrerOctets(const TBytes& AClair, TypeSensibiliteDonnees ASensibilite) = 0;

protected:
  ~IChiffreurBase() = default;
};

// The cipher provider of a base, over its secret manager (may be nil: no cipher).
class TChiffreurBase : public TObjetInterfacable, public IFournisseurChiffreurs, public IChiffreurBase {
  ORV_CLASSE(TChiffreurBase, TObjetInterfacable, IFournisseurChiffreurs, IChiffreurBase)
public:
  TChiffreurBase(bool AAutoLiberation, Ref<IGestionSecretChiffrementSymetrique> AGestion = nullptr)
      : TObjetInterfacable(AAutoLiberation), FGestion(std::move(AGestion)) {}

  // The stored cipher when AAncien, else the cipher in force.
  Ref<IChiffreur> ChiffreurNormal(bool AAncien) override { return GetChiffreur(AAncien ? 0 : 1, SD_Normale); }
  Ref<IChiffreur> ChiffreurSensible(bool AAncien) override { return GetChiffreur(AAncien ? 0 : 1, SD_Sensible); }

  void SetGestionSecret(const Ref<IGestionSecretChiffrementSymetrique>& AGestion) override { FGestion = AGestion; }
  Ref<IGestionSecretChiffrementSymetrique> GetGestionSecret() override { return FGestion; }
  bool ChiffrementModifie() override { return FGestion && FGestion->ChiffrementModifie(); }
  Ref<IChiffreur> GetChiffreur(int32_t AQuel, TypeSensibiliteDonnees ASensibilite) override;
  void OublierChiffreursStockes() override {
    if (FGestion) FGestion->OublierChiffreursStockes();
  }
  TBytes DechiffrerOctets(const TBytes& AChiffre, int32_t AMode, TypeSensibiliteDonnees ASensibilite) override;
  TBytes ChiffrerOctets(const TBytes& AClair, TypeSensibiliteDonnees ASensibilite) override;

private:
  Ref<IGestionSecretChiffrementSymetrique> FGestion;
};

// --- Stored forms of enciphered values and their conversions ---

// Whether each conversion is checked by deciphering its result once with the cipher in force (a
// failure raises). An option of the application, off unless it is set.
void DefinirVerificationConversionsChiffrees(bool AActive);
bool VerificationConversionsChiffrees();

struct TypeNetChaineChiffree {
  TBytes FValeurChiffree;

  static TypeNetChaineChiffree DepuisChaineChiffree(const TypeChaineChiffree& AChaineChiffree) {
    return {AChaineChiffree.FValeurChiffree};
  }
  // Re-enciphered with the normal cipher in force when the secret changed, else as it is.
  TypeChaineChiffree EnChaineChiffree(IChiffreurBase& AChiffreurBase) const;
};

struct TypeNetChaineChiffreeSensible {
  TBytes FValeurChiffree;

  static TypeNetChaineChiffreeSensible DepuisChaineChiffreeSensible(const TypeChaineChiffreeSensible& AChaine) {
    return {AChaine.FValeurChiffree};
  }
  // Re-enciphered with the sensitive cipher in force when the secret changed or when the value was
  // stored as normal data (deciphered with the stored cipher of that sensitivity), else as it is.
  TypeChaineChiffreeSensible EnChaineChiffreeSensible(IChiffreurBase& AChiffreurBase,
                                                      TypeSensibiliteDonnees ASensibiliteDonneesAvant) const;
};

// A telephone number stored as its two enciphered sensitive parts.
struct TypeNetTelephoneChiffreSensible {
  TypeNetChaineChiffreeSensible Indicatif;
  TypeNetChaineChiffreeSensible Numero;
};

ORV_ENREGISTREMENT(TypeNetChaineChiffree, FValeurChiffree);
ORV_ENREGISTREMENT(TypeNetChaineChiffreeSensible, FValeurChiffree);
ORV_ENREGISTREMENT(TypeNetTelephoneChiffreSensible, Indicatif, Numero);

}  // namespace orv
