// Delegation parameter sets: one identity provider to which the authentication of users can be
// delegated (its kind, its identity, the identifier source it feeds, the spaces and login modes
// that use it, whether it is active, an optional forced entity id), with its XML form (an element
// of a host's file) and its serialised form (between processes). The kinds (CAS, WS-Federation,
// EduConnect, SAML) derive from TParametresDelegationAuthentification and add their settings.
//
// Decorations are extension objects attached to a set under a GUID: a query of that GUID on the
// set yields them, and the complete XML form lets them write themselves into the set's element.
//
// A kind declares itself for the readers of serialised sets through its class's meta-information:
//   TParametresDelegationAuthentification::GetMetaInfoClasseDe<TParametresDelegationX>();
// which calls the kind's own (hiding) DeclarerInstanciateur the first time.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/object/KbSet.h"
#include "foundation/object/MetaInfo.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/serialisation/FormatSerialisation.h"
#include "foundation/text/XmlDom.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/String.h"

namespace orv {

class IFormatter;
class IDecorationParametresDelegationAuthentification;

ORV_ENUMERATION(TypeDelegationAuthentification, uint8_t, daAucune, daCAS, daWsFed, daEduConnect, daSAML);

// One byte; only the named modes are read and written by name.
using TypeModesDeLogin = KbSet<TypeModeDeLogin, ML_ModeAdministratif, ML_VieScolaire>;
// The ordinals 0 to 255 of the host's spaces (32 bytes).
using TypeOrdinauxEspaces = KbSet<uint8_t, 0, 255>;

// Names of the host's spaces. Supplied by a host; the console gives none.
class IAccesseurEspacesModesDeLogin : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{211FD81C-6D49-401A-93BB-C35055FB97BB}");
  virtual String GetNomEspace(uint8_t AOrdinal) = 0;
  // Raises for a name it does not know.
  virtual uint8_t GetOrdinalEspace(StringView ANom) = 0;
};

class IParametresDelegationAuthentification : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{D1F4DDF5-1557-4D66-84A0-3FCF8FD24CBB}");
  virtual Guid GetId() = 0;
  virtual TypeDelegationAuthentification GetProtocole() = 0;
  virtual void SetProtocole(TypeDelegationAuthentification AProtocole) = 0;
  virtual String GetNom() = 0;
  virtual void SetNom(StringView ANom) = 0;
  // The forced entity id while it is active, else empty.
  virtual String GetEntityIdForce() = 0;
  // See TParametresDelegationAuthentification::SetEntityIdForce.
  virtual bool SetEntityIdForce(StringView AEntityId) = 0;
  virtual Guid GetIdSourceIdentifiant() = 0;
  virtual void SetIdSourceIdentifiant(const Guid& AId) = 0;
  virtual bool GetActif() = 0;
  virtual void SetActif(bool AActif) = 0;
  virtual TypeOrdinauxEspaces GetEspaces() = 0;
  virtual void SetEspaces(const TypeOrdinauxEspaces& AEspaces) = 0;
  virtual TypeModesDeLogin GetModes() = 0;
  virtual void SetModes(TypeModesDeLogin AModes) = 0;
  virtual bool GetAccesInvite() = 0;
  virtual void SetAccesInvite(bool AAccesInvite) = 0;
  virtual void AjouterDecoration(const Guid& AGuid, const Ref<IInterface>& ADecoration) = 0;
  virtual void EcrireXML(const Ref<IDOMElement>& AElement, bool AComplet) = 0;
  virtual bool LireXML(const Ref<IDOMElement>& AElement, int32_t AVersion) = 0;
  virtual bool EstIdentique(const Ref<IParametresDelegationAuthentification>& AAutre) = 0;
  virtual bool ConcerneLeMemeFournisseur(const Ref<IParametresDelegationAuthentification>& AAutre) = 0;
  virtual void CopierDepuis(const Ref<IParametresDelegationAuthentification>& AAutre) = 0;
  virtual bool EstLoginDirect() = 0;
  virtual void Initialiser(const Guid& AId, StringView ANom, const Guid& AIdSourceIdentifiant) = 0;
  virtual bool Supprimer() = 0;
};

class TParametresDelegationAuthentification : public TObjetInterfacableExtensible,
                                              public IFSTout,
                                              public IAvecMetaInfoClasse,
                                              public IParametresDelegationAuthentification {
  ORV_CLASSE(TParametresDelegationAuthentification, TObjetInterfacableExtensible, IFSTout, IAvecMetaInfoClasse,
             IParametresDelegationAuthentification)
public:
  // A zeroed set (auto-free when AAutoLiberation). The accessor may be nil.
  explicit TParametresDelegationAuthentification(bool AAutoLiberation,
                                                 Ref<IAccesseurEspacesModesDeLogin> AAccesseur = nullptr);

  // The accessor given at creation (an instanciator building through the class registry sets it
  // once, before the set is handed out).
  void DefinirAccesseur(Ref<IAccesseurEspacesModesDeLogin> AAccesseur) { FAccesseur = std::move(AAccesseur); }

  // --- Class operations ---
  // Registers the class's instanciator on its meta-information; nothing in the base. Each kind
  // hides it with its own.
  static void DeclarerInstanciateur(const ClassInfo* AClasse, IMetaInfoClasse& AMetaInfo);
  // The meta-information of class C, its DeclarerInstanciateur called first when it carries no
  // IInstanciateur yet.
  template <class C>
  static Ref<IMetaInfoClasse> GetMetaInfoClasseDe() {
    return GetMetaInfoClasseAvec(C::StaticClassType(), &C::DeclarerInstanciateur);
  }
  static Ref<IMetaInfoClasse> GetMetaInfoClasseAvec(const ClassInfo* AClasse,
                                                    void (*ADeclarer)(const ClassInfo*, IMetaInfoClasse&));

  // --- IFSTout ---
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // --- IAvecMetaInfoClasse: the meta-information of the object's own class ---
  Ref<IMetaInfoClasse> GetMetaInfoClasse() override;

  // --- IParametresDelegationAuthentification ---
  Guid GetId() override { return FId; }
  TypeDelegationAuthentification GetProtocole() override { return FProtocole; }
  void SetProtocole(TypeDelegationAuthentification AProtocole) override { FProtocole = AProtocole; }
  String GetNom() override { return FNom; }
  void SetNom(StringView ANom) override { FNom = String(ANom); }
  String GetEntityIdForce() override;
  // The first non-empty value is kept; the active flag (and the result) is whether this value is
  // not empty.
  bool SetEntityIdForce(StringView AEntityId) override;
  Guid GetIdSourceIdentifiant() override { return FIdSourceIdentifiant; }
  void SetIdSourceIdentifiant(const Guid& AId) override { FIdSourceIdentifiant = AId; }
  bool GetActif() override { return FActif; }
  void SetActif(bool AActif) override { FActif = AActif; }
  TypeOrdinauxEspaces GetEspaces() override { return FEspaces; }
  void SetEspaces(const TypeOrdinauxEspaces& AEspaces) override { FEspaces = AEspaces; }
  TypeModesDeLogin GetModes() override { return FModes; }
  void SetModes(TypeModesDeLogin AModes) override { FModes = AModes; }
  // Attaches a decoration that supports IAvecConteneur under AGuid (the set becomes its
  // container) and appends AGuid to the decorations; any other object is ignored. A GUID may be
  // appended twice (the part attached first then answers for it).
  void AjouterDecoration(const Guid& AGuid, const Ref<IInterface>& ADecoration) override;

  // --- Operations the kinds override ---
  bool GetAccesInvite() override { return false; }
  void SetAccesInvite(bool) override {}
  // Writes the set into AElement: attributes, then (complete) the child elements and the
  // decorations. An attribute with an empty value is not written.
  void EcrireXML(const Ref<IDOMElement>& AElement, bool AComplet) override;
  // Adds to the set what AElement holds (format version AVersion); always false. A "Protocole"
  // naming no kind leaves everything but the kind untouched; an "Id" or "IdSourceIdentifiant"
  // that is no GUID text raises EConvertError, what was read before kept.
  bool LireXML(const Ref<IDOMElement>& AElement, int32_t AVersion) override;
  bool EstLoginDirect() override { return false; }
  // True for the same kind; raises Exception (RS_ProtocoleIncorrect) for another kind.
  bool EstIdentique(const Ref<IParametresDelegationAuthentification>& AAutre) override;
  bool ConcerneLeMemeFournisseur(const Ref<IParametresDelegationAuthentification>& AAutre) override;
  // Takes the other's forced entity id (when none is held) and its active flag.
  void CopierDepuis(const Ref<IParametresDelegationAuthentification>& AAutre) override;
  void Initialiser(const Guid& AId, StringView ANom, const Guid& AIdSourceIdentifiant) override;
  bool Supprimer() override { return false; }

  // The GUIDs of the decorations, in the order they were attached.
  const std::vector<Guid>& Decorations() const { return FDecorations; }
  const Ref<IAccesseurEspacesModesDeLogin>& Accesseur() const { return FAccesseur; }

protected:
  // The declaration function of the object's class: a kind returns its own DeclarerInstanciateur.
  virtual void (*FonctionDeclarerInstanciateur() const)(const ClassInfo*, IMetaInfoClasse&);

private:
  Ref<IAccesseurEspacesModesDeLogin> FAccesseur;
  String FEntityIdForce;
  bool FEntityIdForceActif = false;
  Guid FId;
  TypeDelegationAuthentification FProtocole = daAucune;
  String FNom;
  Guid FIdSourceIdentifiant;
  bool FActif = false;
  std::vector<Guid> FDecorations;
  TypeOrdinauxEspaces FEspaces;
  TypeModesDeLogin FModes;
  // The decorations attached, as their decoration interface (not counted: they live as long as
  // the set), each under the GUID it was attached with.
  struct TDecorateur {
    Guid FGuid;
    IDecorationParametresDelegationAuthentification* FDecorateur;
  };
  std::vector<TDecorateur> FDecorateurs;
  IDecorationParametresDelegationAuthentification* Decorateur(const Guid& AGuid) const;
};

// --- Decorations ---

class IDecorationParametresDelegationAuthentification : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{7DB7E7B4-A7E8-401D-BA1A-CAB4D20B25C9}");
  virtual void EcrireXML(const Ref<IDOMElement>& AElement) = 0;
  virtual void LireXML(const Ref<IDOMElement>& AElement) = 0;
};

class IDecorationParametresAvecEntityId : public IDecorationParametresDelegationAuthentification {
public:
  static constexpr Guid IID = Guid::Litteral("{680EB2E6-0D88-4601-9900-AC882C761CDA}");
  virtual String GetEntityId() = 0;
  virtual void SetEntityId(StringView AEntityId) = 0;
};

class TDecorateurParametresDelegationAuthentification : public TObjetInterfacable,
                                                        public IDecorationParametresDelegationAuthentification {
  ORV_CLASSE(TDecorateurParametresDelegationAuthentification, TObjetInterfacable,
             IDecorationParametresDelegationAuthentification)
public:
  explicit TDecorateurParametresDelegationAuthentification(bool AAutoLiberation = true)
      : TObjetInterfacable(AAutoLiberation) {}
  void EcrireXML(const Ref<IDOMElement>& AElement) override = 0;
  void LireXML(const Ref<IDOMElement>& AElement) override = 0;
  // Whether the decoration stores something of its own in the set's XML form. Nothing calls it.
  virtual bool EstPersistante() = 0;
};

// The entity id of a set whose kind builds it from its own settings: never stored by itself.
class TDecorationParametresAvecEntityId : public TDecorateurParametresDelegationAuthentification,
                                          public IDecorationParametresAvecEntityId {
  ORV_CLASSE(TDecorationParametresAvecEntityId, TDecorateurParametresDelegationAuthentification,
             IDecorationParametresAvecEntityId)
public:
  explicit TDecorationParametresAvecEntityId(StringView AEntityId, bool AAutoLiberation = true)
      : TDecorateurParametresDelegationAuthentification(AAutoLiberation), FEntityId(AEntityId) {}
  void EcrireXML(const Ref<IDOMElement>&) override {}
  void LireXML(const Ref<IDOMElement>&) override {}
  bool EstPersistante() override { return false; }
  String GetEntityId() override { return FEntityId; }
  void SetEntityId(StringView AEntityId) override { FEntityId = String(AEntityId); }

private:
  String FEntityId;
};

class TClientAuthentification : public TObjetInterfacable {
  ORV_CLASSE(TClientAuthentification, TObjetInterfacable)
public:
  using TObjetInterfacable::TObjetInterfacable;
};

// --- Reading XML from outside ---

// The one way a delegation XML text from outside (a host's file, a string from a peer) becomes a
// document: refused above the size limit before any parsing, then parsed without network, DTD
// loading or entity expansion.
class TLectureXmlDelegation : public TClasseNonInstanciable {
public:
  static constexpr int64_t kTailleMaximaleParDefaut = 4 * 1024 * 1024;
  // The limit in bytes of UTF-8 text (a setting; 4 MiB by default).
  static int64_t TailleMaximale();
  static void SetTailleMaximale(int64_t ATaille);
  // Raises Exception (RS_XmlDelegationTropVolumineux) above the limit, Exception ("Document XML
  // incorrect : ...") when the text is not well-formed.
  static Ref<IDOMDocument> ChargerTexte(StringView ATexte);
  // The bytes from the stream's position to its end.
  static Ref<IDOMDocument> ChargerFlux(TStream& AFlux);
};

}  // namespace orv
