// The summaries by which a server describes its configured delegations to the console: one per
// delegation kind (TDelegationAuthentificationAS and its kind classes), holding the summaries of
// that kind's parameter sets (TParametresASDelegationAuthentification and its kind classes). They
// travel as serialisable objects, rebuilt by class name once DeclarerClassesUtilisateurs has
// declared them, and are read through their interfaces, which only have getters. The server fills
// the values (Valeurs()); the console carries and returns them.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/serialisation/ObjetSerialisable.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/String.h"
#include "users/delegation/ParamAuthCas.h"
#include "users/delegation/ParamAuthWsFed.h"
#include "users/delegation/ParametresDelegationAuthentification.h"
#include "users/delegation/SuiviMetadata.h"

namespace orv {

// --- Parameter set summaries ---

class IParametresASDelegation : public IInterface {
public:
  // Interfaces are told apart at run time by their IID, so the value must be unique: with a shared
  // one, asking a summary for a kind's interface could not tell which is meant.
  static constexpr Guid IID = Guid::Litteral("{3F1C2B7A-8D4E-4A61-9B2C-5E7F8A9D0C11}");
  // The getters are not const, although the implementations below only return stored values: a
  // reader needs a non-const reference or a Ref to call them.
  virtual Guid GetId() = 0;
  virtual String GetNom() = 0;
  virtual bool GetPremierDrapeau() = 0;
  virtual TypeModesDeLogin GetModesDeLogin() = 0;
  virtual TypeOrdinauxEspaces GetEspaces() = 0;
  virtual bool GetSecondDrapeau() = 0;
};

// Inherits IParametresASDelegation non-virtually, as the common class does. A
// TParametresASDelegationCAS therefore holds two IParametresASDelegation bases, and converting it
// directly to that interface is ambiguous; the conversion has to go through
// IParametresASDelegationCAS or through the common class. The other three kinds are built the same
// way.
class IParametresASDelegationCAS : public IParametresASDelegation {
public:
  static constexpr Guid IID = Guid::Litteral("{7B2D4E6F-1A3C-4B5D-8E9F-0A1B2C3D4E21}");
  virtual TypeParamAuthCas GetParamAuthCas() = 0;
  virtual String GetTexte() = 0;
};

class IParametresASDelegationEduConnect : public IParametresASDelegation {
public:
  static constexpr Guid IID = Guid::Litteral("{9C3E5F71-2B4D-4C6E-9FA0-1B2C3D4E5F31}");
  // The list is returned by value, so GetTextes().begin() and GetTextes().end() belong to two
  // different copies: a reader must store the result before iterating over it.
  virtual std::vector<String> GetTextes() = 0;
};

// The order of these getters is neither that of the members of TValeursParametresASDelegationSaml
// nor that of the serialised form, so it must not be used as a guide to either.
class IParametresASDelegationSaml : public IParametresASDelegation {
public:
  static constexpr Guid IID = Guid::Litteral("{AD4F6082-3C5E-4D7F-A0B1-2C3D4E5F6041}");
  virtual String GetT1() = 0;
  virtual TypeStatutContactServeur GetStatut() = 0;
  virtual bool GetB4() = 0;
  virtual bool GetB1() = 0;
  virtual bool GetB2() = 0;
  virtual bool GetB3() = 0;
  virtual String GetT4() = 0;
  virtual String GetT3() = 0;
  virtual String GetT2() = 0;
  virtual std::vector<TypeClaim> GetClaims() = 0;
};

class IParametresASDelegationWsFed : public IParametresASDelegation {
public:
  static constexpr Guid IID = Guid::Litteral("{BE507193-4D6F-4E80-B1C2-3D4E5F607151}");
  virtual TypeParamAuthWsFed GetParamAuthWsFed() = 0;
  virtual String GetTexte() = 0;
  virtual TypeStatutContactServeur GetStatut() = 0;
  virtual bool GetBooleen() = 0;
};

// The values shared by the kinds, grouped so that one reference is enough to fill them. The flags
// have initialisers because a bool member without one would hold an indeterminate value in a new
// summary.
struct TValeursParametresASDelegation {
  Guid Id;
  String Nom;
  bool PremierDrapeau = false;
  bool SecondDrapeau = false;
  TypeModesDeLogin ModesDeLogin;
  TypeOrdinauxEspaces Espaces;
};

// A kind class's answers to the common getters, handed to the common class.
#define ORV_RENVOIS_PARAMETRES_AS(Base)                                           \
  Guid GetId() override { return Base::GetId(); }                                 \
  String GetNom() override { return Base::GetNom(); }                             \
  bool GetPremierDrapeau() override { return Base::GetPremierDrapeau(); }         \
  TypeModesDeLogin GetModesDeLogin() override { return Base::GetModesDeLogin(); } \
  TypeOrdinauxEspaces GetEspaces() override { return Base::GetEspaces(); }        \
  bool GetSecondDrapeau() override { return Base::GetSecondDrapeau(); }           \
  static_assert(true)

// Stores the common values and answers for them. A kind class derives from this class and from its
// kind's interface, yet holds a single FValeurs: a name put in Valeurs().Nom is the one GetNom()
// returns, whichever interface the call comes through.
class TParametresASDelegationAuthentification : public TObjetSerialisable, public IParametresASDelegation {
  ORV_CLASSE(TParametresASDelegationAuthentification, TObjetSerialisable, IParametresASDelegation)
public:
  // Explicit, since a constructor taking a lone bool would otherwise let a Boolean convert
  // silently into a summary.
  explicit TParametresASDelegationAuthentification(bool AAutoLiberation) : TObjetSerialisable(AAutoLiberation) {}
  // Works as a pair with Deserialiser: a value added to TValeursParametresASDelegation reaches the
  // console only once both handle it, and in the same way on both sides.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  Guid GetId() override { return FValeurs.Id; }
  String GetNom() override { return FValeurs.Nom; }
  bool GetPremierDrapeau() override { return FValeurs.PremierDrapeau; }
  TypeModesDeLogin GetModesDeLogin() override { return FValeurs.ModesDeLogin; }
  TypeOrdinauxEspaces GetEspaces() override { return FValeurs.Espaces; }
  bool GetSecondDrapeau() override { return FValeurs.SecondDrapeau; }

  // Filled by the server.
  TValeursParametresASDelegation& Valeurs() { return FValeurs; }

private:
  TValeursParametresASDelegation FValeurs;
};

class TParametresASDelegationCAS : public TParametresASDelegationAuthentification, public IParametresASDelegationCAS {
  ORV_CLASSE(TParametresASDelegationCAS, TParametresASDelegationAuthentification, IParametresASDelegationCAS)
public:
  explicit TParametresASDelegationCAS(bool AAutoLiberation);
  // The text, then the record as the text of an XML document "Cas".
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Raises the XML reader's exception when the record's text is not well-formed.
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Needed although the base class already answers these getters: its overrides serve only the
  // IParametresASDelegation it inherits itself, and those coming through
  // IParametresASDelegationCAS would stay pure, leaving the class abstract. A getter redefined
  // here overrides both. The macro calls Base::GetId() by its qualified name, which bypasses
  // virtual dispatch; an unqualified call would recurse without end. Its final static_assert(true)
  // absorbs the semicolon.
  ORV_RENVOIS_PARAMETRES_AS(TParametresASDelegationAuthentification);
  TypeParamAuthCas GetParamAuthCas() override { return FParamAuthCas; }
  String GetTexte() override { return FTexte; }

  // Returns the field itself, where GetParamAuthCas() returns a copy, so that the server can set
  // one member of the record in place. The reference must not outlive the summary.
  TypeParamAuthCas& ParamAuthCas() { return FParamAuthCas; }
  String& Texte() { return FTexte; }

private:
  TypeParamAuthCas FParamAuthCas;
  String FTexte;
};

class TParametresASDelegationEduConnect : public TParametresASDelegationAuthentification,
                                          public IParametresASDelegationEduConnect {
  ORV_CLASSE(TParametresASDelegationEduConnect, TParametresASDelegationAuthentification,
             IParametresASDelegationEduConnect)
public:
  explicit TParametresASDelegationEduConnect(bool AAutoLiberation)
      : TParametresASDelegationAuthentification(AAutoLiberation) {}
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // A getter added to IParametresASDelegation must also be added to this macro; otherwise the four
  // kind classes become abstract and can no longer be created.
  ORV_RENVOIS_PARAMETRES_AS(TParametresASDelegationAuthentification);
  std::vector<String> GetTextes() override { return FTextes; }

  std::vector<String>& Textes() { return FTextes; }

private:
  // Empty until the server or Deserialiser fills it; GetTextes() then simply returns an empty
  // vector.
  std::vector<String> FTextes;
};

// A new object answers scs_Inconnu and false until it is filled. The members are declared T1 to
// T4, status, B1 to B4, claims, while the serialised form begins with B4, so moving a member here
// does not change the format.
struct TValeursParametresASDelegationSaml {
  String T1, T2, T3, T4;
  TypeStatutContactServeur Statut = scs_Inconnu;
  bool B1 = false, B2 = false, B3 = false, B4 = false;
  std::vector<TypeClaim> Claims;
};

class TParametresASDelegationSaml : public TParametresASDelegationAuthentification, public IParametresASDelegationSaml {
  ORV_CLASSE(TParametresASDelegationSaml, TParametresASDelegationAuthentification, IParametresASDelegationSaml)
public:
  explicit TParametresASDelegationSaml(bool AAutoLiberation)
      : TParametresASDelegationAuthentification(AAutoLiberation) {}
  // B4, B1, B2, B3, T1 to T4, the status, the claims.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Has to take the flags in the order written, B4 first. With B4 true and the others false the
  // stream holds true, false, false, false; read as B1 to B4, it would give B1 true and B4 false.
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  ORV_RENVOIS_PARAMETRES_AS(TParametresASDelegationAuthentification);
  String GetT1() override { return FSaml.T1; }
  TypeStatutContactServeur GetStatut() override { return FSaml.Statut; }
  bool GetB4() override { return FSaml.B4; }
  bool GetB1() override { return FSaml.B1; }
  bool GetB2() override { return FSaml.B2; }
  bool GetB3() override { return FSaml.B3; }
  String GetT4() override { return FSaml.T4; }
  String GetT3() override { return FSaml.T3; }
  String GetT2() override { return FSaml.T2; }
  std::vector<TypeClaim> GetClaims() override { return FSaml.Claims; }

  // Covers only what this kind adds. The identifier, name, modes, spaces and two flags are still
  // filled through Valeurs(), so a complete SAML summary needs both references.
  TValeursParametresASDelegationSaml& ValeursSaml() { return FSaml; }

private:
  TValeursParametresASDelegationSaml FSaml;
};

class TParametresASDelegationWsFed : public TParametresASDelegationAuthentification,
                                     public IParametresASDelegationWsFed {
  ORV_CLASSE(TParametresASDelegationWsFed, TParametresASDelegationAuthentification, IParametresASDelegationWsFed)
public:
  explicit TParametresASDelegationWsFed(bool AAutoLiberation)
      : TParametresASDelegationAuthentification(AAutoLiberation) {}
  // The Boolean, the text, the status, then the record (complete form) as the text of an XML
  // document "WsFed".
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Raises the XML reader's exception when the record's text is not well-formed.
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  ORV_RENVOIS_PARAMETRES_AS(TParametresASDelegationAuthentification);
  TypeParamAuthWsFed GetParamAuthWsFed() override { return FParamAuthWsFed; }
  String GetTexte() override { return FTexte; }
  TypeStatutContactServeur GetStatut() override { return FStatut; }
  bool GetBooleen() override { return FBooleen; }

  // The text, status and Boolean are fields beside the record, not inside it: assigning a whole
  // new record through this reference leaves those three as they were.
  TypeParamAuthWsFed& ParamAuthWsFed() { return FParamAuthWsFed; }
  String& Texte() { return FTexte; }
  TypeStatutContactServeur& Statut() { return FStatut; }
  bool& Booleen() { return FBooleen; }

private:
  TypeParamAuthWsFed FParamAuthWsFed;
  String FTexte;
  // An enumeration and a bool have no constructor to give them a value, hence the initialisers
  // here and on the next field.
  TypeStatutContactServeur FStatut = scs_Inconnu;
  bool FBooleen = false;
};

// --- Delegation summaries ---

class IDelegationAuthentificationAS : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C0618204-5E70-4F91-82D3-4E5F60718261}");
  virtual TypeDelegationAuthentification GetProtocole() = 0;
  // Modes and spaces exist at two levels, here for the delegation and again in each parameter
  // set's summary. The getters compute neither from the other, so both levels have to be filled.
  virtual TypeModesDeLogin GetModesDeLogin() = 0;
  virtual TypeOrdinauxEspaces GetEspaces() = 0;
  virtual bool GetPremierDrapeau() = 0;
  // The sets come through their common interface: to reach GetClaims(), for instance, a reader
  // must ask the element for IParametresASDelegationSaml.
  virtual std::vector<Ref<IParametresASDelegation>> GetParametres() = 0;
  virtual bool GetSecondDrapeau() = 0;
};

// The CAS, SAML and WS-Federation interfaces have the same shape, a single GetTexte(). Their IIDs
// keep them apart, so a reader can recognise the kind by the interface an object supports.
class IDelegationCASAS : public IDelegationAuthentificationAS {
public:
  static constexpr Guid IID = Guid::Litteral("{D1729315-6F81-4A02-93E4-5F6071829371}");
  virtual String GetTexte() = 0;
};

class IDelegationSamlAS : public IDelegationAuthentificationAS {
public:
  static constexpr Guid IID = Guid::Litteral("{E283A426-7092-4B13-A4F5-60718293A481}");
  virtual String GetTexte() = 0;
};

class IDelegationWsFedAS : public IDelegationAuthentificationAS {
public:
  static constexpr Guid IID = Guid::Litteral("{F394B537-81A3-4C24-B506-718293A4B591}");
  virtual String GetTexte() = 0;
};

// Adds no getter: what it conveys is the kind itself, through its IID.
class IDelegationEduConnectAS : public IDelegationAuthentificationAS {
public:
  static constexpr Guid IID = Guid::Litteral("{0A5C6648-92B4-4D35-8617-8293A4B5C6A1}");
};

// Protocole starts as daAucune, and the kind classes' constructors do not change it: a new
// TDelegationCASAS answers daAucune from GetProtocole() until Valeurs().Protocole is set or the
// object is read from a stream.
struct TValeursDelegationAS {
  TypeDelegationAuthentification Protocole = daAucune;
  TypeModesDeLogin ModesDeLogin;
  TypeOrdinauxEspaces Espaces;
  bool PremierDrapeau = false;
  bool SecondDrapeau = false;
  std::vector<Ref<IParametresASDelegation>> Parametres;
};

// Plays for the delegation summaries the part ORV_RENVOIS_PARAMETRES_AS plays for the parameter
// sets, since IDelegationAuthentificationAS is likewise inherited twice. Base must be the class
// that implements the getters. A getter added to the interface needs its line here, ending with a
// backslash, or the macro stops there.
#define ORV_RENVOIS_DELEGATION_AS(Base)                                                                \
  TypeDelegationAuthentification GetProtocole() override { return Base::GetProtocole(); }              \
  TypeModesDeLogin GetModesDeLogin() override { return Base::GetModesDeLogin(); }                      \
  TypeOrdinauxEspaces GetEspaces() override { return Base::GetEspaces(); }                             \
  bool GetPremierDrapeau() override { return Base::GetPremierDrapeau(); }                              \
  std::vector<Ref<IParametresASDelegation>> GetParametres() override { return Base::GetParametres(); } \
  bool GetSecondDrapeau() override { return Base::GetSecondDrapeau(); }                                \
  static_assert(true)

class TDelegationAuthentificationAS : public TObjetSerialisable, public IDelegationAuthentificationAS {
  ORV_CLASSE(TDelegationAuthentificationAS, TObjetSerialisable, IDelegationAuthentificationAS)
public:
  explicit TDelegationAuthentificationAS(bool AAutoLiberation) : TObjetSerialisable(AAutoLiberation) {}
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Raises EReadError when the count of summaries exceeds what the stream still holds, and
  // EIntfCastError for an object that is no parameter set summary.
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TypeDelegationAuthentification GetProtocole() override { return FValeurs.Protocole; }
  TypeModesDeLogin GetModesDeLogin() override { return FValeurs.ModesDeLogin; }
  TypeOrdinauxEspaces GetEspaces() override { return FValeurs.Espaces; }
  bool GetPremierDrapeau() override { return FValeurs.PremierDrapeau; }
  // Copies the vector of Refs, not the summaries: removing an element from the copy leaves this
  // object's list intact, but a change made to a summary itself is seen by both.
  std::vector<Ref<IParametresASDelegation>> GetParametres() override { return FValeurs.Parametres; }
  bool GetSecondDrapeau() override { return FValeurs.SecondDrapeau; }

  // The element type of Parametres is the common interface, so the compiler accepts sets of any
  // kind; matching them to Protocole rests with the code that fills this structure.
  TValeursDelegationAS& Valeurs() { return FValeurs; }

private:
  TValeursDelegationAS FValeurs;
};

class TDelegationCASAS : public TDelegationAuthentificationAS, public IDelegationCASAS {
  ORV_CLASSE(TDelegationCASAS, TDelegationAuthentificationAS, IDelegationCASAS)
public:
  explicit TDelegationCASAS(bool AAutoLiberation) : TDelegationAuthentificationAS(AAutoLiberation) {}
  // Overridden for FTexte, the one value this class adds: the inherited version knows nothing of
  // it and would leave it out of the stream.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  ORV_RENVOIS_DELEGATION_AS(TDelegationAuthentificationAS);
  String GetTexte() override { return FTexte; }
  String& Texte() { return FTexte; }

private:
  String FTexte;
};

// Has the same structure as TDelegationCASAS without deriving from it, so a SAML summary does not
// pass for an IDelegationCASAS even though both offer GetTexte().
class TDelegationSamlAS : public TDelegationAuthentificationAS, public IDelegationSamlAS {
  ORV_CLASSE(TDelegationSamlAS, TDelegationAuthentificationAS, IDelegationSamlAS)
public:
  explicit TDelegationSamlAS(bool AAutoLiberation) : TDelegationAuthentificationAS(AAutoLiberation) {}
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  ORV_RENVOIS_DELEGATION_AS(TDelegationAuthentificationAS);
  String GetTexte() override { return FTexte; }
  String& Texte() { return FTexte; }

private:
  String FTexte;
};

class TDelegationWsFedAS : public TDelegationAuthentificationAS, public IDelegationWsFedAS {
  ORV_CLASSE(TDelegationWsFedAS, TDelegationAuthentificationAS, IDelegationWsFedAS)
public:
  explicit TDelegationWsFedAS(bool AAutoLiberation) : TDelegationAuthentificationAS(AAutoLiberation) {}
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  ORV_RENVOIS_DELEGATION_AS(TDelegationAuthentificationAS);
  String GetTexte() override { return FTexte; }
  String& Texte() { return FTexte; }

private:
  // The delegation's own text, distinct from the FTexte that each TParametresASDelegationWsFed
  // holds: filling one leaves the other unchanged.
  String FTexte;
};

// Serialised exactly as the common summary.
class TDelegationEduConnectAS : public TDelegationAuthentificationAS, public IDelegationEduConnectAS {
  // With no value of its own, this class differs in a stream from the common summary only by its
  // class name, which lets the reader rebuild this type and find IDelegationEduConnectAS on it.
  ORV_CLASSE(TDelegationEduConnectAS, TDelegationAuthentificationAS, IDelegationEduConnectAS)
public:
  explicit TDelegationEduConnectAS(bool AAutoLiberation) : TDelegationAuthentificationAS(AAutoLiberation) {}
  // Required even though the class adds no value: the getters inherited through
  // IDelegationEduConnectAS would otherwise remain pure.
  ORV_RENVOIS_DELEGATION_AS(TDelegationAuthentificationAS);
};

// Declares the eight summary classes so that readers rebuild them by name.
void DeclarerClassesDelegationsAS();

}  // namespace orv
