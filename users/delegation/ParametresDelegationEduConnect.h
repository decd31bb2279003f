// The delegation parameter set of the EduConnect identity provider, reached through a CAS bridge on
// the local machine: it wraps a CAS set pointed at that bridge (built through the factory's CAS
// instanciator, none when the host registered none), with a pilot flag and the service URLs
// declared to the provider.
#pragma once

#include <vector>

#include "users/delegation/ParametresDelegationCas.h"
#include "users/delegation/RenvoisParametresDelegation.h"

namespace orv {

class IParametresDelegationAuthentificationEduConnect : public IParametresDelegationAuthentification {
public:
  static constexpr Guid IID = Guid::Litteral("{A193A277-44BB-458A-9342-07B4B75A7A72}");
  virtual Ref<IParametresDelegationAuthentificationCAS> GetParametresCas() = 0;
  virtual std::vector<String> GetUrlsServiceDeclarees() = 0;
  // False: no host asks anything of it.
  virtual bool GetOptionReservee() = 0;
  virtual bool GetPilote() = 0;
  virtual void SetPilote(bool APilote) = 0;
  virtual void AjouterUrlServiceDeclaree(StringView AUrl) = 0;
  virtual void SetUrlsServiceDeclarees(const std::vector<String>& AUrls) = 0;
};

// The URL of the EduConnect CAS bridge: a setting (an HTTPS address on the local machine whose path
// is "/EduConnect/cas").
class TPasserelleCasEduConnect : public TClasseNonInstanciable {
public:
  static constexpr StringView kParDefaut = u"https://localhost/EduConnect/cas";
  static String Url();
  static void SetUrl(StringView AUrl);
};

class TParametresDelegationEduConnect : public TParametresDelegationAuthentification,
                                        public IParametresDelegationAuthentificationEduConnect {
  ORV_CLASSE(TParametresDelegationEduConnect, TParametresDelegationAuthentification,
             IParametresDelegationAuthentificationEduConnect)
public:
  // Kind daEduConnect; the wrapped CAS set comes from the factory, its server URL the bridge's and
  // its login direct.
  explicit TParametresDelegationEduConnect(bool AAutoLiberation,
                                           Ref<IAccesseurEspacesModesDeLogin> AAccesseur = nullptr);

  // Hangs an EduConnect instanciator on the meta-information.
  static void DeclarerInstanciateur(const ClassInfo* AClasse, IMetaInfoClasse& AMetaInfo);

  // --- IFSTout: the common values only; reading hands the identifier source to the wrapped set ---
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // --- IParametresDelegationAuthentificationEduConnect ---
  Ref<IParametresDelegationAuthentificationCAS> GetParametresCas() override { return FParametresCas; }
  std::vector<String> GetUrlsServiceDeclarees() override { return FUrlsServiceDeclarees; }
  bool GetOptionReservee() override { return false; }
  bool GetPilote() override { return FPilote; }
  void SetPilote(bool APilote) override { FPilote = APilote; }
  void AjouterUrlServiceDeclaree(StringView AUrl) override { FUrlsServiceDeclarees.emplace_back(AUrl); }
  void SetUrlsServiceDeclarees(const std::vector<String>& AUrls) override { FUrlsServiceDeclarees = AUrls; }

  // --- The common operations as an EduConnect set answers them ---
  // "Pilote" and the declared URLs are written whatever AComplet.
  void EcrireXML(const Ref<IDOMElement>& AElement, bool AComplet) override;
  bool LireXML(const Ref<IDOMElement>& AElement, int32_t AVersion) override;
  // The wrapped set receives the identifier source.
  void Initialiser(const Guid& AId, StringView ANom, const Guid& AIdSourceIdentifiant) override;

  ORV_RENVOIS_ACCESSEURS_DELEGATION(TParametresDelegationAuthentification);
  bool GetAccesInvite() override { return TParametresDelegationAuthentification::GetAccesInvite(); }
  void SetAccesInvite(bool AAccesInvite) override {
    TParametresDelegationAuthentification::SetAccesInvite(AAccesInvite);
  }
  bool EstIdentique(const Ref<IParametresDelegationAuthentification>& AAutre) override {
    return TParametresDelegationAuthentification::EstIdentique(AAutre);
  }
  bool ConcerneLeMemeFournisseur(const Ref<IParametresDelegationAuthentification>& AAutre) override {
    return TParametresDelegationAuthentification::ConcerneLeMemeFournisseur(AAutre);
  }
  void CopierDepuis(const Ref<IParametresDelegationAuthentification>& AAutre) override {
    TParametresDelegationAuthentification::CopierDepuis(AAutre);
  }
  bool EstLoginDirect() override { return TParametresDelegationAuthentification::EstLoginDirect(); }
  bool Supprimer() override { return TParametresDelegationAuthentification::Supprimer(); }

protected:
  void (*FonctionDeclarerInstanciateur() const)(const ClassInfo*, IMetaInfoClasse&) override {
    return &TParametresDelegationEduConnect::DeclarerInstanciateur;
  }

private:
  Ref<IParametresDelegationAuthentificationCAS> FParametresCas;
  bool FPilote = false;
  std::vector<String> FUrlsServiceDeclarees;
};

}  // namespace orv
