// The instanciators of the four kinds of delegation parameter sets and the factory that hosts
// register them in. An instanciator builds the sets of one class, handing them the accessor it
// holds; hung on the class's meta-information as IInstanciateur, it rebuilds a set that arrives in
// serialised form.
//
// The factory keeps, for each kind, the instanciators and accessors a host registers (the console
// registers none); a second registration for a kind replaces the first. Its tables live until the
// program ends or until Nettoyer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/MetaInfo.h"
#include "users/delegation/ParametresDelegationAuthentification.h"
#include "users/delegation/SuiviMetadata.h"

namespace orv {

ORV_ENUMERATION(TypeDelegationClient, uint8_t, dcLourd, dcLeger);

class IInstanciateurParametresDelegationAuthentification : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{772AAD2C-CAF3-4099-9C06-C6744B38AF70}");
  // A new set of the kind holding those three values.
  virtual Ref<IParametresDelegationAuthentification> Instancier(const Guid& AId, StringView ANom,
                                                                const Guid& AIdSourceIdentifiant) = 0;
};

// The delegation objects (the authentication exchange with a provider) that a host builds from a
// parameter set.
class IInstanciateurDelegationAuthentification : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{371FB5DC-F1EF-48E8-99E1-5C987965FE15}");
  virtual Ref<IInterface> InstancierDelegation(const Ref<IParametresDelegationAuthentification>& AParametres) = 0;
};

// The client authentication objects of a host.
class IInstanciateurClientAuthentification : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C31D4E9D-5830-414E-8A1A-23A5C21F5D03}");
  virtual Ref<IInterface> InstancierClient(const Ref<IParametresDelegationAuthentification>& AParametres) = 0;
};

// Builds the sets of one class (a TParametresDelegationAuthentification) as one kind.
class TInstanciateurParametresDelegation : public TCustomInstanciateur,
                                           public IInstanciateurParametresDelegationAuthentification {
  ORV_CLASSE(TInstanciateurParametresDelegation, TCustomInstanciateur,
             IInstanciateurParametresDelegationAuthentification)
public:
  TInstanciateurParametresDelegation(const ClassInfo* AClasse, TypeDelegationAuthentification AProtocole,
                                     Ref<IAccesseurEspacesModesDeLogin> AAccesseur = nullptr);

  // IInstanciateur: an empty set of the class, without collaborators (owned by the caller), for
  // the readers of serialised sets.
  std::unique_ptr<TObject> Instancier() override;
  // A set holding the accessor, of the kind, with the name given or, when empty, the kind's
  // default name.
  Ref<IParametresDelegationAuthentification> Instancier(const Guid& AId, StringView ANom,
                                                        const Guid& AIdSourceIdentifiant) override;

protected:
  // The name of a set built with an empty name: empty here.
  virtual String NomParDefaut() const { return String(); }

private:
  TParametresDelegationAuthentification* Construire(bool AAutoLiberation, bool AAvecAccesseur) const;
  TypeDelegationAuthentification FProtocole;
  Ref<IAccesseurEspacesModesDeLogin> FAccesseur;
};

// Hands the SAML sets it builds the host's download manager and folder of metadata files (set
// once for the class by the host; nil in the console) and its additional URLs provider.
class TInstanciateurParametresDelegationSaml : public TInstanciateurParametresDelegation {
  ORV_CLASSE(TInstanciateurParametresDelegationSaml, TInstanciateurParametresDelegation)
public:
  explicit TInstanciateurParametresDelegationSaml(const ClassInfo* AClasse,
                                                  Ref<IAccesseurEspacesModesDeLogin> AAccesseur = nullptr)
      : TInstanciateurParametresDelegation(AClasse, daSAML, std::move(AAccesseur)) {}

  using TInstanciateurParametresDelegation::Instancier;
  // A set of a SAML class also receives the collaborators, then declares its file.
  Ref<IParametresDelegationAuthentification> Instancier(const Guid& AId, StringView ANom,
                                                        const Guid& AIdSourceIdentifiant) override;

  static void SetGestionnaireMiseAJour(Ref<IGestionnaireMiseAjourFichiers> AGestionnaire);
  static Ref<IGestionnaireMiseAjourFichiers> GestionnaireMiseAJour();
  static void SetFournisseurRepertoire(Ref<IFournisseurRepertoireMetadata> ARepertoire);
  static Ref<IFournisseurRepertoireMetadata> FournisseurRepertoire();

  // The additional URLs provider given to new sets: none here.
  virtual Ref<IFournisseurUrlsSupplementaires> GetFournisseurUrlsSupplementaires() { return nullptr; }
};

class TInstanciateurParametresDelegationCas : public TInstanciateurParametresDelegation {
  ORV_CLASSE(TInstanciateurParametresDelegationCas, TInstanciateurParametresDelegation)
public:
  explicit TInstanciateurParametresDelegationCas(const ClassInfo* AClasse,
                                                 Ref<IAccesseurEspacesModesDeLogin> AAccesseur = nullptr)
      : TInstanciateurParametresDelegation(AClasse, daCAS, std::move(AAccesseur)) {}

protected:
  String NomParDefaut() const override { return u"CAS"; }
};

class TInstanciateurParametresDelegationEduConnect : public TInstanciateurParametresDelegation {
  ORV_CLASSE(TInstanciateurParametresDelegationEduConnect, TInstanciateurParametresDelegation)
public:
  explicit TInstanciateurParametresDelegationEduConnect(const ClassInfo* AClasse,
                                                        Ref<IAccesseurEspacesModesDeLogin> AAccesseur = nullptr)
      : TInstanciateurParametresDelegation(AClasse, daEduConnect, std::move(AAccesseur)) {}
};

class TInstanciateurParametresDelegationWsFed : public TInstanciateurParametresDelegation {
  ORV_CLASSE(TInstanciateurParametresDelegationWsFed, TInstanciateurParametresDelegation)
public:
  explicit TInstanciateurParametresDelegationWsFed(const ClassInfo* AClasse,
                                                   Ref<IAccesseurEspacesModesDeLogin> AAccesseur = nullptr)
      : TInstanciateurParametresDelegation(AClasse, daWsFed, std::move(AAccesseur)) {}

  using TInstanciateurParametresDelegation::Instancier;
  // A set of a WS-Federation class also receives the host's download manager and folder of
  // metadata files (those given to the SAML instanciator), then declares its file.
  Ref<IParametresDelegationAuthentification> Instancier(const Guid& AId, StringView ANom,
                                                        const Guid& AIdSourceIdentifiant) override;

protected:
  String NomParDefaut() const override { return u"ADFS"; }
};

class TFabriqueDelegationAuthentification : public TClasseNonInstanciable {
public:
  static void AjouterInstanciateurDelegation(TypeDelegationAuthentification AProtocole,
                                             Ref<IInstanciateurDelegationAuthentification> AInstanciateur);
  static void AjouterInstanciateurParametres(TypeDelegationAuthentification AProtocole,
                                             Ref<IInstanciateurParametresDelegationAuthentification> AInstanciateur);
  static void AjouterInstanciateurClient(TypeDelegationAuthentification AProtocole, TypeDelegationClient AClient,
                                         Ref<IInstanciateurClientAuthentification> AInstanciateur);
  static void AjouterEspacesModesDeLoginSupportes(TypeDelegationAuthentification AProtocole,
                                                  Ref<IAccesseurEspacesModesDeLogin> AAccesseur);

  // A set read from AElement: its "Protocole" names the kind, whose registered instanciator builds
  // an empty set that then reads the element. Nil when the kind is unknown or has no instanciator.
  static Ref<IParametresDelegationAuthentification> LireParametres(const Ref<IDOMElement>& AElement, int32_t AVersion);
  // The delegation object of the set's kind; nil without instanciator.
  static Ref<IInterface> InstancierDelegation(const Ref<IParametresDelegationAuthentification>& AParametres);
  // A set built by the instanciator registered for the kind; nil when none is.
  static Ref<IParametresDelegationAuthentification> InstancierParametres(TypeDelegationAuthentification AProtocole,
                                                                         const Guid& AId, StringView ANom,
                                                                         const Guid& AIdSourceIdentifiant);
  static Ref<IInterface> InstancierClient(const Ref<IParametresDelegationAuthentification>& AParametres,
                                          TypeDelegationClient AClient);
  // The accessor registered for the kind (it names the spaces and login modes the host supports);
  // nil when none is.
  static Ref<IAccesseurEspacesModesDeLogin> GetModesDeLoginSupportes(TypeDelegationAuthentification AProtocole);
  static Ref<IAccesseurEspacesModesDeLogin> GetEspacesSupportes(TypeDelegationAuthentification AProtocole);
  // Empties every table.
  static void Nettoyer();
};

}  // namespace orv
