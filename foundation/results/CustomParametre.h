// Typed named parameters: small serialisable objects holding one named value
// of a known kind (Boolean, Byte, byte array, Cardinal, date and time,
// Double, Int64, Integer, array of Integer, string). The database engine keeps
// the parameters of a base as named typed parameters and sends their changes;
// the parameter arrays exchange elements through them. The work on the value
// is done by the kind's type-method table (CustomMethodes.h); each parameter
// class is linked, when declared, with the meta-information of its data kind,
// both ways.
//
//   Ref<IParametreString> p = Creer<TParametreString>();
//   p->SetNom(u"Chemin");
//   p->SetValeur(u"/srv/base");
//   formateur.EcrireInterface(p.get(), TFSTout::Classe());   // name, flag, value
//
// The two array kinds share their array with the caller (TBytesPartage,
// TIntegerDynArrayPartage): a change made through one holder is seen through
// the other. Strings and numbers are values.
#pragma once

#include "foundation/results/CustomMethodes.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

// The interface I of AObjet; raises EIntfCastError when it does not provide it.
template <Interface I, class S>
Ref<I> ConvertirInterface(S* AObjet) {
  Ref<I> resultat = Interroger<I>(AObjet);
  if (!resultat) throw EIntfCastError(String(SIntfCastError));
  return resultat;
}

class ICustomParametre : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{1E1B3732-7B06-4F59-AEFD-42FB1C176AE6}");
  virtual String GetNom() = 0;
  virtual void SetNom(const String& ANom) = 0;
  virtual bool GetLibererValeur() = 0;
  virtual void SetLibererValeur(bool ALibererValeur) = 0;
  // Copies the name and the flag of ASource, then its value; a source of
  // another kind raises EIntfCastError (after the name and flag are copied).
  virtual void Assigner(ICustomParametre* ASource) = 0;
};

class IParametreBooleen : public ICustomParametre {
public:
  static constexpr Guid IID = Guid::Litteral("{BB724B66-4DB2-412F-97E0-C83D40888493}");
  virtual bool GetValeur() = 0;
  virtual void SetValeur(const bool& AValeur) = 0;
};
class IParametreByte : public ICustomParametre {
public:
  static constexpr Guid IID = Guid::Litteral("{E4119604-CC4E-43F0-B233-9416EAFD138F}");
  virtual uint8_t GetValeur() = 0;
  virtual void SetValeur(const uint8_t& AValeur) = 0;
};
class IParametreBytes : public ICustomParametre {
public:
  static constexpr Guid IID = Guid::Litteral("{60F1DA2A-91F1-40FF-AB3C-C28EB53E8267}");
  virtual TBytesPartage GetValeur() = 0;
  virtual void SetValeur(const TBytesPartage& AValeur) = 0;
};
class IParametreCardinal : public ICustomParametre {
public:
  static constexpr Guid IID = Guid::Litteral("{3876637E-0BD0-4A5F-89D1-E4C5525CB419}");
  virtual uint32_t GetValeur() = 0;
  virtual void SetValeur(const uint32_t& AValeur) = 0;
};
class IParametreDateTime : public ICustomParametre {
public:
  static constexpr Guid IID = Guid::Litteral("{4BE75FF8-C12C-42F6-83D8-71A45509477F}");
  virtual TDateTime GetValeur() = 0;
  virtual void SetValeur(const TDateTime& AValeur) = 0;
};
class IParametreDouble : public ICustomParametre {
public:
  static constexpr Guid IID = Guid::Litteral("{5D8B95CA-9F89-477D-84F2-416E4BBA9F0E}");
  virtual double GetValeur() = 0;
  virtual void SetValeur(const double& AValeur) = 0;
};
class IParametreInt64 : public ICustomParametre {
public:
  static constexpr Guid IID = Guid::Litteral("{5B2A8738-BB69-4192-A5CF-2179D99F5F71}");
  virtual int64_t GetValeur() = 0;
  virtual void SetValeur(const int64_t& AValeur) = 0;
};
class IParametreInteger : public ICustomParametre {
public:
  static constexpr Guid IID = Guid::Litteral("{F90C7656-A512-40A2-928E-3ECD57D22DBF}");
  virtual int32_t GetValeur() = 0;
  virtual void SetValeur(const int32_t& AValeur) = 0;
};
class IParametreIntegerDynArray : public ICustomParametre {
public:
  static constexpr Guid IID = Guid::Litteral("{B932B854-AE5E-47B2-90A3-0EE48ED04DD3}");
  virtual TIntegerDynArrayPartage GetValeur() = 0;
  virtual void SetValeur(const TIntegerDynArrayPartage& AValeur) = 0;
};
class IParametreString : public ICustomParametre {
public:
  static constexpr Guid IID = Guid::Litteral("{6D8697E6-0023-4FFE-B7F1-DEFE28B0A871}");
  virtual String GetValeur() = 0;
  virtual void SetValeur(const String& AValeur) = 0;
};

// The base of the parameter classes: the name, the flag handed to the kind's
// Vider, and the serialised frame (name, flag, value; the value alone in the
// format TFSElements; named elements "Nom", "LibererValeur", "Valeur" in
// traces).
class TCustomParametre : public TObjetSerialisable,
                         public IFSPourTrace,
                         public IFSElements,
                         public ICustomParametre {
  ORV_CLASSE(TCustomParametre, TObjetSerialisable, IFSPourTrace, IFSElements, ICustomParametre)
public:
  explicit TCustomParametre(bool AAutoLiberation) : TObjetSerialisable(AAutoLiberation) {}

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Traces are not read back.
  void DeserialiserPourTrace(IFormatter&, TypeClasseFormatSerialisation) override {}
  void SerialiserElements(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    SerialiserValeur(AFormateur, AFormat);
  }
  void DeserialiserElements(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    DeserialiserValeur(AFormateur, AFormat);
  }

  String GetNom() override { return FNom; }
  void SetNom(const String& ANom) override { FNom = ANom; }
  bool GetLibererValeur() override { return FLibererValeur; }
  void SetLibererValeur(bool ALibererValeur) override { FLibererValeur = ALibererValeur; }
  // The name and the flag; each kind then copies the value.
  void Assigner(ICustomParametre* ASource) override;

  // The value alone.
  virtual void SerialiserValeur(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserValeur(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  // The data kind of the parameter's class, declared by its table.
  virtual Ref<IMetaInfo> MetaInfoTypeDonnee() = 0;

  // The class's meta-information, linked with the data kind.
  Ref<IMetaInfoClasse> GetMetaInfoClasse() override;

protected:
  // The class's meta-information with its instanciators; the first time,
  // linked with the data kind (declared by ATypeDonnee) both ways.
  static Ref<IMetaInfoClasse> DeclarerMetaInfoClasseAvecType(const ClassInfo* AClasse,
                                                             Ref<IMetaInfo> (*ATypeDonnee)());

  String FNom;
  bool FLibererValeur = false;
};

// The parameter class of a kind's interface: its table and class name.
template <class I>
struct TraitsParametre;

#define ORV_DETAIL_TRAITS_PARAMETRE(I, M, Nom)                                                     \
  template <>                                                                                      \
  struct TraitsParametre<I> {                                                                      \
    using Methodes = M;                                                                            \
    static constexpr StringView NomClasse = Nom;                                                   \
  }
ORV_DETAIL_TRAITS_PARAMETRE(IParametreBooleen, TMethodesBooleen, u"TParametreBooleen");
ORV_DETAIL_TRAITS_PARAMETRE(IParametreByte, TMethodesByte, u"TParametreByte");
ORV_DETAIL_TRAITS_PARAMETRE(IParametreBytes, TMethodesBytes, u"TParametreBytes");
ORV_DETAIL_TRAITS_PARAMETRE(IParametreCardinal, TMethodesCardinal, u"TParametreCardinal");
ORV_DETAIL_TRAITS_PARAMETRE(IParametreDateTime, TMethodesDateTime, u"TParametreDateTime");
ORV_DETAIL_TRAITS_PARAMETRE(IParametreDouble, TMethodesDouble, u"TParametreDouble");
ORV_DETAIL_TRAITS_PARAMETRE(IParametreInt64, TMethodesInt64, u"TParametreInt64");
ORV_DETAIL_TRAITS_PARAMETRE(IParametreInteger, TMethodesInteger, u"TParametreInteger");
ORV_DETAIL_TRAITS_PARAMETRE(IParametreIntegerDynArray, TMethodesIntegerDynArray, u"TParametreIntegerDynArray");
ORV_DETAIL_TRAITS_PARAMETRE(IParametreString, TMethodesString, u"TParametreString");
#undef ORV_DETAIL_TRAITS_PARAMETRE

// The parameter of one kind. Built auto-free by default:
//   Ref<IParametreInteger> p = Creer<TParametreInteger>();
template <class I>
class TParametre : public TCustomParametre, public I {
  ORV_CLASSE_NOMMEE(TParametre, TraitsParametre<I>::NomClasse, TCustomParametre, I)
public:
  using Methodes = typename TraitsParametre<I>::Methodes;
  using TValeur = typename Methodes::TValeur;
  static_assert(MethodesType<Methodes>);

  explicit TParametre(bool AAutoLiberation = true) : TCustomParametre(AAutoLiberation) {}
  ~TParametre() override { Methodes::Vider(FValeur, FLibererValeur); }

  // The interface of the kind extends ICustomParametre: its operations are
  // the base's.
  String GetNom() override { return TCustomParametre::GetNom(); }
  void SetNom(const String& ANom) override { TCustomParametre::SetNom(ANom); }
  bool GetLibererValeur() override { return TCustomParametre::GetLibererValeur(); }
  void SetLibererValeur(bool ALibererValeur) override { TCustomParametre::SetLibererValeur(ALibererValeur); }
  void Assigner(ICustomParametre* ASource) override {
    TCustomParametre::Assigner(ASource);
    SetValeur(ConvertirInterface<I>(ASource)->GetValeur());
  }

  TValeur GetValeur() override { return FValeur; }
  // The current value is emptied first.
  void SetValeur(const TValeur& AValeur) override {
    Methodes::Vider(FValeur, FLibererValeur);
    FValeur = AValeur;
  }

  void SerialiserValeur(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    Methodes::Serialiser(FValeur, AFormateur, AFormat);
  }
  void DeserialiserValeur(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    FValeur = Methodes::Deserialiser(AFormateur, AFormat);
  }
  Ref<IMetaInfo> MetaInfoTypeDonnee() override { return Methodes::DeclarerMetaInfo(); }

  static Ref<IMetaInfoClasse> DeclarerMetaInfoClasse(const ClassInfo* AClasse) {
    return DeclarerMetaInfoClasseAvecType(AClasse, &Methodes::DeclarerMetaInfo);
  }

private:
  TValeur FValeur{};
};

using TParametreBooleen = TParametre<IParametreBooleen>;
using TParametreByte = TParametre<IParametreByte>;
using TParametreBytes = TParametre<IParametreBytes>;
using TParametreCardinal = TParametre<IParametreCardinal>;
using TParametreDateTime = TParametre<IParametreDateTime>;
using TParametreDouble = TParametre<IParametreDouble>;
using TParametreInt64 = TParametre<IParametreInt64>;
using TParametreInteger = TParametre<IParametreInteger>;
using TParametreIntegerDynArray = TParametre<IParametreIntegerDynArray>;
using TParametreString = TParametre<IParametreString>;

// The links between a class that carries values of a kind and that kind's
// meta-information, both extensions of meta-informations: from the class to
// its kind (counted) and from the kind to the first class declared for it
// (weak: cleared when that class's meta-information goes).

class IAvecMetaInfoTypeDonnee : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{562E19EB-E9DE-4043-8C4C-C79148289B61}");
  virtual Ref<IMetaInfo> GetMetaInfoTypeDonnee() = 0;
  virtual void SetMetaInfoTypeDonnee(const Ref<IMetaInfo>& AMetaInfo) = 0;
};

class IAvecClasseParametre : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C4474EA3-44F0-4A50-B99A-5DFF3744F4F9}");
  virtual Ref<IMetaInfoClasse> GetMetaInfoClasseParametre() = 0;
  virtual void SetMetaInfoClasseParametre(IMetaInfoClasse* AMetaInfo) = 0;
  // No effect: the first class declared for a kind stays its class.
  virtual void ProposerClasseParametre(const ClassInfo* AClasse) = 0;
};

namespace detail {

// The weak back link from a kind to a class's meta-information.
class TLienClasse : public TObjetInterfacable {
  ORV_CLASSE(TLienClasse, TObjetInterfacable)
public:
  explicit TLienClasse(IMetaInfoClasse* AClasse) : TObjetInterfacable(true), FClasse(AClasse) {}
  bool Designe(const IMetaInfoClasse* AClasse) const { return FClasse && FClasse == AClasse; }
  void Effacer() { FClasse = nullptr; }

protected:
  IMetaInfoClasse* FClasse;  // not counted
};

// The counted link from a class's meta-information (its holder, which this
// link is a part of) to a kind. When it goes with its holder, it clears the
// kind's back link if that designates the holder, so that the weak back link
// never outlives its target.
template <class ILienClasse>
class TLienType : public TObjetInterfacable {
public:
  TLienType(Ref<IMetaInfo> AType, IMetaInfoClasse* ADetenteur)
      : TObjetInterfacable(true), FType(std::move(AType)), FDetenteur(ADetenteur) {}
  ~TLienType() override {
    if (Ref<ILienClasse> lien = Interroger<ILienClasse>(FType))
      if (auto* retour = dynamic_cast<TLienClasse*>(lien.get()); retour && retour->Designe(FDetenteur))
        retour->Effacer();
  }

protected:
  Ref<IMetaInfo> FType;
  IMetaInfoClasse* FDetenteur;  // the container, not counted
};

}  // namespace detail

class TAvecClasseParametre : public detail::TLienClasse, public IAvecClasseParametre {
  ORV_CLASSE(TAvecClasseParametre, detail::TLienClasse, IAvecClasseParametre)
public:
  using detail::TLienClasse::TLienClasse;
  Ref<IMetaInfoClasse> GetMetaInfoClasseParametre() override { return Ref<IMetaInfoClasse>(FClasse); }
  void SetMetaInfoClasseParametre(IMetaInfoClasse* AMetaInfo) override { FClasse = AMetaInfo; }
  void ProposerClasseParametre(const ClassInfo*) override {}
};

class TAvecMetaInfoTypeDonnee : public detail::TLienType<IAvecClasseParametre>, public IAvecMetaInfoTypeDonnee {
  ORV_CLASSE(TAvecMetaInfoTypeDonnee, TObjetInterfacable, IAvecMetaInfoTypeDonnee)
public:
  using detail::TLienType<IAvecClasseParametre>::TLienType;
  Ref<IMetaInfo> GetMetaInfoTypeDonnee() override { return FType; }
  void SetMetaInfoTypeDonnee(const Ref<IMetaInfo>& AMetaInfo) override { FType = AMetaInfo; }
};

// Links the class AClasse (meta-information AMetaInfoClasse) and the kind
// that AType() declares, both ways, the first time only (nothing when the
// class's meta-information already has its link). Answers AMetaInfoClasse.
template <class ILienType, class TLienTypeConcret, class ILienClasse, class TLienClasseConcret, class F>
Ref<IMetaInfoClasse> LierClasseEtType(Ref<IMetaInfoClasse> AMetaInfoClasse, const ClassInfo* AClasse, F&& AType,
                                      void (ILienClasse::*AProposer)(const ClassInfo*)) {
  TVerrouMetaInfo verrou;
  if (!AMetaInfoClasse || Supports<ILienType>(AMetaInfoClasse)) return AMetaInfoClasse;
  Ref<IMetaInfo> type = AType();
  AMetaInfoClasse->AjouterExtension(ILienType::IID, Creer<TLienTypeConcret>(type, AMetaInfoClasse.get()));
  if (Ref<ILienClasse> retour = Interroger<ILienClasse>(type))
    ((*retour).*AProposer)(AClasse);
  else
    type->AjouterExtension(ILienClasse::IID, Creer<TLienClasseConcret>(AMetaInfoClasse.get()));
  return AMetaInfoClasse;
}

}  // namespace orv
