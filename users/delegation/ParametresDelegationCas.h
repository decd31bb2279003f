// The delegation parameter set of a CAS server: the common set plus one CAS record (ParamAuthCas.h),
// stored in the set's XML element after the common part and travelling, in serialised form, as the
// text of a small XML document of its own ("Cas").
#pragma once

#include <map>
#include <memory>

#include "users/delegation/ParamAuthCas.h"
#include "users/delegation/ParametresDelegationAuthentification.h"
#include "users/delegation/RenvoisParametresDelegation.h"

namespace orv {

// Filter value → the profiles whose filters hold it (values compared exactly).
using TypeProfilsParValeurFiltre = std::map<String, TypeProfilsUtilisateurCas>;

class IParametresDelegationAuthentificationCAS : public IParametresDelegationAuthentification {
public:
  static constexpr Guid IID = Guid::Litteral("{E389A24D-407D-4268-A3D0-9670747DB4E8}");
  virtual String GetNomAttributLoginQualifie() = 0;
  virtual TypeParamAuthCas GetParamAuthCas() = 0;
  virtual void SetParamAuthCas(const TypeParamAuthCas& AParam) = 0;
  virtual std::unique_ptr<TypeProfilsParValeurFiltre> GetProfilsParValeurFiltre() = 0;
};

class TParametresDelegationCas : public TParametresDelegationAuthentification,
                                 public IParametresDelegationAuthentificationCAS {
  ORV_CLASSE(TParametresDelegationCas, TParametresDelegationAuthentification, IParametresDelegationAuthentificationCAS)
public:
  // Kind daCAS, the record at its new-record defaults.
  explicit TParametresDelegationCas(bool AAutoLiberation, Ref<IAccesseurEspacesModesDeLogin> AAccesseur = nullptr);

  // Hangs a CAS instanciator on the meta-information.
  static void DeclarerInstanciateur(const ClassInfo* AClasse, IMetaInfoClasse& AMetaInfo);

  // --- IFSTout: the common values, then the record as an XML document text ---
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Raises the XML reader's exception when the text is too large or not well-formed (the record
  // then unchanged).
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // --- IParametresDelegationAuthentificationCAS ---
  // The qualified name of the login attribute when UtiliserAttributLogin is set, else empty.
  String GetNomAttributLoginQualifie() override;
  TypeParamAuthCas GetParamAuthCas() override { return FParam; }
  void SetParamAuthCas(const TypeParamAuthCas& AParam) override { FParam = AParam; }
  // A new map, owned by the caller.
  std::unique_ptr<TypeProfilsParValeurFiltre> GetProfilsParValeurFiltre() override;

  // --- The common operations as a CAS set answers them ---
  bool GetAccesInvite() override { return FParam.AccesInviteSansCAS; }
  void SetAccesInvite(bool AAccesInvite) override { FParam.AccesInviteSansCAS = AAccesInvite; }
  bool EstLoginDirect() override { return FParam.LoginDirect; }
  // The record in complete form only.
  void EcrireXML(const Ref<IDOMElement>& AElement, bool AComplet) override;
  // Version 2 kept the active flag in "ActiverAuth".
  bool LireXML(const Ref<IDOMElement>& AElement, int32_t AVersion) override;
  // After the kinds' check: the record's settings equal, except that the other set's filters may
  // hold their values in another order and it may report more errors.
  bool EstIdentique(const Ref<IParametresDelegationAuthentification>& AAutre) override;
  // The same server URL for two standard configurations, the same login and validation URLs for
  // two others.
  bool ConcerneLeMemeFournisseur(const Ref<IParametresDelegationAuthentification>& AAutre) override;
  // Raises EIntfCastError when the other set is not a CAS set.
  void CopierDepuis(const Ref<IParametresDelegationAuthentification>& AAutre) override;

  ORV_RENVOIS_ACCESSEURS_DELEGATION(TParametresDelegationAuthentification);
  void Initialiser(const Guid& AId, StringView ANom, const Guid& AIdSourceIdentifiant) override {
    TParametresDelegationAuthentification::Initialiser(AId, ANom, AIdSourceIdentifiant);
  }
  bool Supprimer() override { return TParametresDelegationAuthentification::Supprimer(); }

protected:
  void (*FonctionDeclarerInstanciateur() const)(const ClassInfo*, IMetaInfoClasse&) override {
    return &TParametresDelegationCas::DeclarerInstanciateur;
  }

private:
  TypeParamAuthCas FParam;
};

}  // namespace orv
