// The WS-Federation parameter set: a security token service known by the URL of its federation
// metadata, the claim types carrying the user's data and the group filters. Like the SAML set, it
// follows its metadata file through the host's download manager (SuiviMetadata.h), learns from it
// the passive login URL, the signing certificates and the offered claims, and writes its part of
// the published metadata.
#pragma once

#include <vector>

#include "users/delegation/FabriqueDelegationAuthentification.h"
#include "users/delegation/OutilsMetadata.h"
#include "users/delegation/ParamAuthWsFed.h"
#include "users/delegation/ParametresDelegationAuthentification.h"
#include "users/delegation/ParametresDelegationSaml.h"
#include "users/delegation/RenvoisParametresDelegation.h"
#include "users/delegation/SuiviMetadata.h"

namespace orv {

class IParametresDelegationAuthentificationWsFed : public IParametresDelegationAuthentification {
public:
  static constexpr Guid IID = Guid::Litteral("{6A0E4C7B-2F35-4B8E-9D61-3C4B7E2A9F10}");
  virtual TypeParamAuthWsFed GetParamAuthWsFed() = 0;
  virtual void SetParamAuthWsFed(const TypeParamAuthWsFed& AParam) = 0;
  virtual TCertificatsMetadata GetCertificatsSignature() = 0;
  virtual TypeStatutContactServeur GetStatutContactServeur() = 0;
  virtual String GetNamespaceIdentifiantUnique() = 0;
  virtual void SetNamespaceIdentifiantUnique(StringView ANamespace) = 0;
  // Has no effect.
  virtual void Reserve() = 0;
};

class TParametresDelegationWsFed : public TParametresDelegationAuthentification,
                                   public IAlimentationMetadata,
                                   public IParametresDelegationAuthentificationWsFed,
                                   private TCibleSuiviMetadata {
  ORV_CLASSE(TParametresDelegationWsFed, TParametresDelegationAuthentification, IAlimentationMetadata,
             IParametresDelegationAuthentificationWsFed)
public:
  // An empty set without collaborators (the readers of serialised sets build this one).
  explicit TParametresDelegationWsFed(bool AAutoLiberation);
  // A set of that identity: subscribed to the manager, its file declared with it (with a folder
  // provider, a manager and a non-null Id). Each collaborator may be nil.
  TParametresDelegationWsFed(const Guid& AId, StringView ANom, const Guid& AIdSourceIdentifiant,
                             Ref<IAccesseurEspacesModesDeLogin> AAccesseur,
                             Ref<IFournisseurRepertoireMetadata> ARepertoire,
                             Ref<IGestionnaireMiseAjourFichiers> AGestionnaire,
                             Ref<IFournisseurUrlsSupplementaires> AUrls);
  ~TParametresDelegationWsFed() override;

  // The creation steps that follow the identity, for a set built empty by the class registry.
  void Attacher(Ref<IFournisseurRepertoireMetadata> ARepertoire, Ref<IGestionnaireMiseAjourFichiers> AGestionnaire,
                Ref<IFournisseurUrlsSupplementaires> AUrls);

  // The name of the metadata file of a set, "%s" standing for its Id in braces.
  static constexpr StringView FormatNomFichier = u"federationmetadata_%s.xml";

  static void DeclarerInstanciateur(const ClassInfo* AClasse, IMetaInfoClasse& AMetaInfo);

  // --- IFSTout: the common values, then the record (summary form) as an XML document text ---
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // --- The common operations as a WS-Federation set answers them ---
  bool GetAccesInvite() override { return FParam.AccesInviteSansWsFed; }
  void SetAccesInvite(bool AAccesInvite) override { FParam.AccesInviteSansWsFed = AAccesInvite; }
  bool EstLoginDirect() override { return FParam.LoginDirect && FParam.DirectToutLeTemps; }
  void EcrireXML(const Ref<IDOMElement>& AElement, bool AComplet) override;
  // Version 2 kept the active flag in "Actif". An "EntityId" read attaches one decoration.
  bool LireXML(const Ref<IDOMElement>& AElement, int32_t AVersion) override;
  bool EstIdentique(const Ref<IParametresDelegationAuthentification>& AAutre) override;
  // The same metadata URL.
  bool ConcerneLeMemeFournisseur(const Ref<IParametresDelegationAuthentification>& AAutre) override;
  // AAutre must be a WS-Federation set (EIntfCastError otherwise, nothing changed).
  void CopierDepuis(const Ref<IParametresDelegationAuthentification>& AAutre) override;
  // Forgets the file with the manager, then deletes the local file: only a regular file directly
  // in the folder of metadata files. Whether it was deleted.
  bool Supprimer() override;
  ORV_RENVOIS_ACCESSEURS_DELEGATION(TParametresDelegationAuthentification);
  void Initialiser(const Guid& AId, StringView ANom, const Guid& AIdSourceIdentifiant) override {
    TParametresDelegationAuthentification::Initialiser(AId, ANom, AIdSourceIdentifiant);
  }

  // --- IAlimentationMetadata ---
  void Alimenter(const Ref<IDOMElement>& AParent, const Ref<ICertificat>& ACertificat) override;

  // --- IParametresDelegationAuthentificationWsFed ---
  TypeParamAuthWsFed GetParamAuthWsFed() override { return FParam; }
  void SetParamAuthWsFed(const TypeParamAuthWsFed& AParam) override;
  TCertificatsMetadata GetCertificatsSignature() override { return FCertificatsSignature; }
  TypeStatutContactServeur GetStatutContactServeur() override { return FSuivi.Statut(); }
  String GetNamespaceIdentifiantUnique() override { return FParam.NamespacesAttributs[auwfIdentifiantUnique]; }
  void SetNamespaceIdentifiantUnique(StringView ANamespace) override {
    FParam.NamespacesAttributs[auwfIdentifiantUnique] = String(ANamespace);
  }
  void Reserve() override {}

  const TSuiviFichierMetadata& Suivi() const { return FSuivi; }

protected:
  void (*FonctionDeclarerInstanciateur() const)(const ClassInfo*, IMetaInfoClasse&) override {
    return &TParametresDelegationWsFed::DeclarerInstanciateur;
  }

private:
  Guid IdFichierMetadata() override { return GetId(); }
  // The metadata file read again: login URL, claims, status and certificates replaced.
  void InterpreterMetadata() override;

  TypeParamAuthWsFed FParam;
  TCertificatsMetadata FCertificatsSignature;
  // The local file, the status, the collaborators and the subscriber. Its URL mirrors the record's.
  TSuiviFichierMetadata FSuivi;
};

}  // namespace orv
