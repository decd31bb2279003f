// The SAML parameter set: a SAML 2.0 identity provider, known by the URL where it publishes its
// metadata, the claim that identifies a user and how the login page behaves. From the metadata
// file (downloaded by the host's manager, see SuiviMetadata.h) it learns the single sign-on URL,
// the signing certificates and the offered claims; it also writes its part of the
// service-provider metadata that the host publishes (IAlimentationMetadata).
#pragma once

#include <vector>

#include "users/delegation/FabriqueDelegationAuthentification.h"
#include "users/delegation/OutilsMetadata.h"
#include "users/delegation/ParametresDelegationAuthentification.h"
#include "users/delegation/RenvoisParametresDelegation.h"
#include "users/delegation/SuiviMetadata.h"

namespace orv {

// Writes a set's part of the service-provider metadata.
class IAlimentationMetadata : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{1AAEB8C6-3B07-498B-B09F-2F4CBED43AE1}");
  // Appends under AParent; ACertificat (may be nil) is published as the encryption key.
  virtual void Alimenter(const Ref<IDOMElement>& AParent, const Ref<ICertificat>& ACertificat) = 0;
};

// The SAML operations of a set, after the common ones.
class IParametresDelegationAuthentificationSaml : public IParametresDelegationAuthentification {
public:
  static constexpr Guid IID = Guid::Litteral("{25310985-FE8B-424C-AB5D-0443B5D43F8B}");
  virtual TCertificatsMetadata GetCertificatsSignature() = 0;
  virtual TypeStatutContactServeur GetStatutContactServeur() = 0;
  virtual String GetUrlLogin() = 0;
  virtual std::vector<TypeClaim> GetClaims() = 0;
  virtual bool GetLoginDirect() = 0;
  virtual void SetLoginDirect(bool ALoginDirect) = 0;
  virtual bool GetLoginDirectToutLeTemps() = 0;
  virtual void SetLoginDirectToutLeTemps(bool ALoginDirect) = 0;
  virtual bool GetLoginDirectPasDeReponse() = 0;
  virtual void SetLoginDirectPasDeReponse(bool ALoginDirect) = 0;
  virtual String GetIdentifiantUnique() = 0;
  virtual void SetIdentifiantUnique(StringView AIdentifiant) = 0;
  virtual String GetUrlMetadataServeur() = 0;
  virtual void SetUrlMetadataServeur(StringView AUrl) = 0;
};

class TParametresDelegationSaml : public TParametresDelegationAuthentification,
                                  public IAlimentationMetadata,
                                  public IParametresDelegationAuthentificationSaml,
                                  private TCibleSuiviMetadata {
  ORV_CLASSE(TParametresDelegationSaml, TParametresDelegationAuthentification, IAlimentationMetadata,
             IParametresDelegationAuthentificationSaml)
public:
  // An empty set without collaborators (the readers of serialised sets build this one).
  explicit TParametresDelegationSaml(bool AAutoLiberation);
  // A SAML set of that identity: subscribed to the manager, its file declared with it (with a
  // folder provider, a manager and a non-null Id). Each collaborator may be nil.
  TParametresDelegationSaml(const Guid& AId, StringView ANom, const Guid& AIdSourceIdentifiant,
                            Ref<IAccesseurEspacesModesDeLogin> AAccesseur,
                            Ref<IFournisseurRepertoireMetadata> ARepertoire,
                            Ref<IGestionnaireMiseAjourFichiers> AGestionnaire,
                            Ref<IFournisseurUrlsSupplementaires> AUrls);
  // Unsubscribes from the manager.
  ~TParametresDelegationSaml() override;

  // The creation steps that follow the identity, for a set built empty by the class registry.
  void Attacher(Ref<IFournisseurRepertoireMetadata> ARepertoire, Ref<IGestionnaireMiseAjourFichiers> AGestionnaire,
                Ref<IFournisseurUrlsSupplementaires> AUrls);

  // The name of the metadata file of a set, "%s" standing for its Id in braces.
  static constexpr StringView FormatNomFichier = u"saml_%s.xml";

  // --- Class operations ---
  static void DeclarerInstanciateur(const ClassInfo* AClasse, IMetaInfoClasse& AMetaInfo);

  // --- IFSTout ---
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // --- Overrides of the base ---
  bool GetAccesInvite() override { return FAccesInvite; }
  void SetAccesInvite(bool AAccesInvite) override { FAccesInvite = AAccesInvite; }
  void EcrireXML(const Ref<IDOMElement>& AElement, bool AComplet) override;
  bool LireXML(const Ref<IDOMElement>& AElement, int32_t AVersion) override;
  // AAutre must be a SAML set (EIntfCastError otherwise, nothing changed).
  void CopierDepuis(const Ref<IParametresDelegationAuthentification>& AAutre) override;

  ORV_RENVOIS_ACCESSEURS_DELEGATION(TParametresDelegationAuthentification);
  bool EstIdentique(const Ref<IParametresDelegationAuthentification>& AAutre) override {
    return TParametresDelegationAuthentification::EstIdentique(AAutre);
  }
  bool ConcerneLeMemeFournisseur(const Ref<IParametresDelegationAuthentification>& AAutre) override {
    return TParametresDelegationAuthentification::ConcerneLeMemeFournisseur(AAutre);
  }
  bool EstLoginDirect() override { return TParametresDelegationAuthentification::EstLoginDirect(); }
  void Initialiser(const Guid& AId, StringView ANom, const Guid& AIdSourceIdentifiant) override {
    TParametresDelegationAuthentification::Initialiser(AId, ANom, AIdSourceIdentifiant);
  }
  bool Supprimer() override { return TParametresDelegationAuthentification::Supprimer(); }

  // --- IAlimentationMetadata ---
  void Alimenter(const Ref<IDOMElement>& AParent, const Ref<ICertificat>& ACertificat) override;

  // --- IParametresDelegationAuthentificationSaml ---
  TCertificatsMetadata GetCertificatsSignature() override { return FCertificatsSignature; }
  TypeStatutContactServeur GetStatutContactServeur() override { return FSuivi.Statut(); }
  String GetUrlLogin() override { return FUrlLogin; }
  std::vector<TypeClaim> GetClaims() override { return FClaims; }
  bool GetLoginDirect() override { return FLoginDirect; }
  void SetLoginDirect(bool ALoginDirect) override { FLoginDirect = ALoginDirect; }
  bool GetLoginDirectToutLeTemps() override { return FLoginDirectToutLeTemps; }
  void SetLoginDirectToutLeTemps(bool ALoginDirect) override { FLoginDirectToutLeTemps = ALoginDirect; }
  bool GetLoginDirectPasDeReponse() override { return FLoginDirectPasDeReponse; }
  void SetLoginDirectPasDeReponse(bool ALoginDirect) override { FLoginDirectPasDeReponse = ALoginDirect; }
  String GetIdentifiantUnique() override { return FIdentifiantUnique; }
  void SetIdentifiantUnique(StringView AIdentifiant) override { FIdentifiantUnique = String(AIdentifiant); }
  String GetUrlMetadataServeur() override { return FSuivi.UrlMetadataServeur(); }
  void SetUrlMetadataServeur(StringView AUrl) override { FSuivi.SetUrlMetadataServeur(AUrl); }

  // The follow-up of the metadata file (its local name, its URL, the status).
  const TSuiviFichierMetadata& Suivi() const { return FSuivi; }

protected:
  void (*FonctionDeclarerInstanciateur() const)(const ClassInfo*, IMetaInfoClasse&) override;

private:
  // --- TCibleSuiviMetadata ---
  Guid IdFichierMetadata() override { return GetId(); }
  // The metadata file read again: login URL, claims, status and certificates replaced.
  void InterpreterMetadata() override;

  String FUrlLogin;
  String FIdentifiantUnique;
  std::vector<TypeClaim> FClaims;
  TCertificatsMetadata FCertificatsSignature;
  bool FLoginDirect = false;
  bool FLoginDirectToutLeTemps = false;
  bool FLoginDirectPasDeReponse = false;
  bool FAccesInvite = false;
  // The local file, the metadata URL, the status, the collaborators and the subscriber.
  TSuiviFichierMetadata FSuivi;
};

}  // namespace orv
