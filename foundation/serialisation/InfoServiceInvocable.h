// Descriptions of invocable services: what both ends of a remote call know of
// a service interface. A service (TInfoServiceInvocable) has a GUID, a name,
// communication option bits and its methods in slot order (0 to 2 are
// QueryInterface, _AddRef and _Release); a method knows its parameters (the
// result first for a function) and how they lie in the call frame; a
// parameter knows its name, its passing modes and the serialiser that copies,
// writes and reads its value (SerialisateurParametre.h).
//
// Servers send their descriptions to the console, so descriptions are a wire
// format with a complete form (TFSTout), an older generic form
// (TFSSerialisationGeneriqueV1) and a trace form (TFSPourTrace). The frame
// offsets, TaillePile and MasqueSse follow the arithmetic of the original
// platform's calling convention (CalculerPile, with the call frame and the
// containers' storage in PileAppelServiceInvocable.cpp): the generic form carries them
// and they decide which parameters travel by value. In this program no
// machine frame is built from them: a call's frame (TypePileAppel) holds, at
// each parameter's offset, the address of the C++ value.
//
// Descriptions are built from interface declarations (InterfaceInvocable.h,
// InfoServiceInvocableAuto.h); one read from a peer is only compared with the
// local one (VerifierDescriptionRecue) and never handles values.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/object/KbSet.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/object/TypeInfo.h"
#include "foundation/serialisation/FormatSerialisation.h"
#include "foundation/serialisation/Formateur.h"

namespace orv {

class IFormatter;
class TConteneurParametre;
class TInfoMethodeServiceInvocable;
struct TDeclarationInterfaceInvocable;

// Passing modes. mpRegles32En64 (the 32-bit rule for small values: 1 to 4
// bytes by value, any other size below 8 by reference) appears only in
// declared modes, never in computed ones.
ORV_ENUMERATION(TypeModeParametre, uint8_t, mpEntrant, mpSortant, mpParReference, mpRegles32En64);
// One byte, bit n = mode n.
using TypeModesParametre = KbSet<TypeModeParametre, mpEntrant, mpRegles32En64>;

inline uint8_t OctetModes(TypeModesParametre AModes) { return AModes.Octets()[0]; }
inline TypeModesParametre ModesDeOctet(uint8_t AOctet) {
  TypeModesParametre modes;
  modes.Octets()[0] = AOctet;
  return modes;
}

// How the values of a serialiser lie in this process's memory (C++ objects:
// sizeof, alignof and, for values that own something, their operations), as
// opposed to Taille and Alignement, which follow the original platform's
// arithmetic that the descriptions carry.
struct TypeFormeMemoire {
  int32_t Taille = 0;
  int32_t Alignement = 1;
  const TOperationsValeur* Operations = nullptr;  // nil for plain bytes
};

// The frame of one call: TaillePile + 24 bytes of 8-byte slots; the slot at
// a parameter's Offset holds the address of the parameter's C++ value (the
// result slot, offset 0, that of the result when it is returned in a
// register). Every argument is thus reached by address, whatever its modes.
class TypePileAppel {
public:
  explicit TypePileAppel(int32_t ATaillePile);
  TypePileAppel(const TypePileAppel&) = delete;
  TypePileAppel& operator=(const TypePileAppel&) = delete;

  // An offset outside the frame, or not on a slot, is a fault of the program
  // (EInvalidOperation).
  void* Adresse(int32_t AOffset) const { return FEmplacements[Emplacement(AOffset)]; }
  void FixerAdresse(int32_t AOffset, void* AAdresse) { FEmplacements[Emplacement(AOffset)] = AAdresse; }

private:
  size_t Emplacement(int32_t AOffset) const;

  std::vector<void*> FEmplacements;
};

// A parameter serialiser (SerialisateurParametre.h): one kind of value as it
// lies in memory during a call.
class ISerialisateurParametre : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{BAC53061-D6D5-4963-857D-48129418906F}");
  // A new container named ANom holding one empty value; freed by
  // LibererConteneur.
  virtual TConteneurParametre* CreerConteneur(StringView ANom) = 0;
  virtual void LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) = 0;
  // ALiberer: whether an owned value (an object) being overwritten or
  // released is freed.
  virtual void CopierValeur(const void* ASource, void* ADestination, bool ALiberer) = 0;
  virtual void FinaliserValeur(void* AAdresse, bool ALiberer) = 0;
  // AFormat is the form of objects' content; AEnPlace writes (reads) the
  // content of an object already held, without its class name.
  virtual void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                            TypeClasseFormatSerialisation AFormat, bool AEnPlace) = 0;
  virtual void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                          TypeClasseFormatSerialisation AFormat, bool AEnPlace) = 0;
  // The description's numbers: size and alignment in the original platform's
  // memory, counted or owned value, floating-point value, 8-byte argument
  // slots taken when passed by value.
  virtual int32_t Taille() = 0;
  virtual int32_t Alignement() = 0;
  virtual bool EstGere() = 0;
  virtual bool EstFlottant() = 0;
  virtual int32_t NombreEmplacements() = 0;
  // Whether AAutre may replace this serialiser.
  virtual bool EstCompatibleAvec(ISerialisateurParametre* AAutre) = 0;

  // How its values lie in memory here; nil for a serialiser read with a
  // peer's description, which never handles values.
  virtual const TypeFormeMemoire* FormeMemoire() = 0;
  // Points the container (and the containers of its parts) at a value lying
  // at AAdresse, so that it is written or read there without a copy;
  // AConteneur.AdresseStockage() points it back at its own value.
  virtual void PositionnerConteneur(TConteneurParametre& AConteneur, void* AAdresse) = 0;
};

// The value of one parameter while it is written or read. Its value lies in
// its own storage, or, while the serialiser points it elsewhere, in the
// caller's argument or the array element being written. The serialiser that
// made it frees it, with its sub-containers (the parts of the value).
class TConteneurParametre : public TObject {
  ORV_CLASSE(TConteneurParametre, TObject)
public:
  // Without storage: AAdresseValeur lies elsewhere.
  TConteneurParametre(String ANom, void* AAdresseValeur);
  // With storage for one empty value of that form, at least ATailleMinimale
  // bytes (zeroed beyond the value).
  TConteneurParametre(String ANom, const TypeFormeMemoire& AForme, int32_t ATailleMinimale);
  ~TConteneurParametre() override;

  const String& Nom() const { return FNom; }
  void* AdresseValeur() const { return FAdresseValeur; }
  void SetAdresseValeur(void* AAdresse) { FAdresseValeur = AAdresse; }
  void* AdresseStockage() const;

  // No bounds check: positions must be valid.
  TConteneurParametre* SousConteneurs(int32_t AIndice) const { return FSousConteneurs[static_cast<size_t>(AIndice)]; }
  void SetSousConteneurs(int32_t AIndice, TConteneurParametre* AConteneur) {
    FSousConteneurs[static_cast<size_t>(AIndice)] = AConteneur;
  }
  int32_t NombreSousConteneurs() const { return static_cast<int32_t>(FSousConteneurs.size()); }
  // New entries are nil.
  void SetNombreSousConteneurs(int32_t ANombre) { FSousConteneurs.resize(static_cast<size_t>(ANombre)); }

  void CouplerAvec(TConteneurParametre* AConteneur) { FConteneursCouples.push_back(AConteneur); }
  TConteneurParametre* ConteneursCouples(int32_t AIndice) const {
    return FConteneursCouples[static_cast<size_t>(AIndice)];
  }
  int32_t NombreConteneursCouples() const { return static_cast<int32_t>(FConteneursCouples.size()); }

  // Storage of ANombre values of one form, built empty, destroyed with the
  // container (the elements read into an open array).
  void* AllouerStockageSupplementaire(const TypeFormeMemoire& AForme, int64_t ANombre);

private:
  class TBlocValeurs;

  String FNom;
  void* FAdresseValeur;
  std::vector<TConteneurParametre*> FSousConteneurs;
  std::vector<TConteneurParametre*> FConteneursCouples;
  std::unique_ptr<TBlocValeurs> FStockage;
  std::unique_ptr<TBlocValeurs> FStockageSupplementaire;
};

// Description of one parameter (or of a record field or array element,
// inside a serialiser). Built not auto-free, owned by the list holding it.
class TInfoParametreServiceInvocable : public TObjetInterfacable,
                                       public IFSTout,
                                       public IFSSerialisationGeneriqueV1,
                                       public IFSSerialisationGeneriqueV1SousParametre,
                                       public IFSPourTrace {
  ORV_CLASSE(TInfoParametreServiceInvocable, TObjetInterfacable, IFSTout, IFSSerialisationGeneriqueV1,
             IFSSerialisationGeneriqueV1SousParametre, IFSPourTrace)
public:
  explicit TInfoParametreServiceInvocable(bool AAutoLiberation = false) : TObjetInterfacable(AAutoLiberation) {}

  // The result of a function is the parameter named "Result".
  String Nom;
  // Place in the call frame (in a record: offset in the record).
  int32_t Offset = 0;
  TypeModesParametre ModesAPriori;
  // The modes in force, computed by CalculerPile.
  TypeModesParametre Modes;
  // The value is never freed through this parameter (ALiberer forced false).
  bool NePasLibererLaValeur = false;
  // Set on the element and position descriptions of arrays.
  bool PlusieursParametres = false;

  const Ref<ISerialisateurParametre>& Serialisateur() const { return FSerialisateur; }
  // Refuses a serialiser that is not EstCompatibleAvec the current one
  // (RS_SerialisateursIncompatibles); the description keeps its serialiser.
  void SetSerialisateur(const Ref<ISerialisateurParametre>& AValeur);

  // The address of the value in a frame.
  void* AdresseValeur(const TypePileAppel& APile) const { return APile.Adresse(Offset); }
  void FixerAdresseValeur(TypePileAppel& APile, void* AAdresse) const { APile.FixerAdresse(Offset, AAdresse); }
  // Modes exactly [mpEntrant, mpSortant].
  bool EstEntreeSortie() const;

  TConteneurParametre* CreerConteneur() { return FSerialisateur->CreerConteneur(Nom); }
  void LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) {
    FSerialisateur->LibererConteneur(AConteneur, ALiberer && !NePasLibererLaValeur);
  }
  void CopierValeur(const void* ASource, void* ADestination, bool ALiberer) {
    FSerialisateur->CopierValeur(ASource, ADestination, ALiberer && !NePasLibererLaValeur);
  }
  void FinaliserValeur(void* AAdresse, bool ALiberer) {
    FSerialisateur->FinaliserValeur(AAdresse, ALiberer && !NePasLibererLaValeur);
  }
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) {
    FSerialisateur->EcrireValeur(AConteneur, AFormateur, AFormat, AEnPlace);
  }
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) {
    FSerialisateur->LireValeur(AConteneur, AFormateur, AFormat, AEnPlace);
  }

  int32_t Taille() const { return FSerialisateur->Taille(); }
  int32_t Alignement() const { return FSerialisateur->Alignement(); }
  bool EstGere() const { return FSerialisateur->EstGere(); }
  int32_t NombreEmplacements() const { return FSerialisateur->NombreEmplacements(); }
  // False when passed by reference.
  bool EstFlottant() const;
  // Taille rounded up to a multiple of 8 (in 64 bits: a peer's description
  // may announce sizes up to the 32-bit limit).
  int64_t TailleDansPile() const { return (int64_t{Taille()} + 7) / 8 * 8; }
  // Taille is 1, 2, 3 or 4 / 1, 2, 4 or 8.
  bool PassableParValeur32() const;
  bool PassableParValeur64() const;
  bool RetourneDansRegistre() const { return PassableParValeur64() && !EstGere(); }

  // Complete form: Nom, ModesAPriori, serialiser (an object), the two flags.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Generic form: Nom, Offset - 8 (0 for 0), Modes, serialiser, the flags;
  // reading ignores the offset and takes the modes as declared modes.
  void SerialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Record fields and array elements: the generic form with Offset unchanged.
  void SerialiserSousParametre(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserSousParametre(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserPourTrace(IFormatter&, TypeClasseFormatSerialisation) override {}

private:
  void EcrireGenerique(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat, bool ADecalerOffset);
  void LireGenerique(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);

  Ref<ISerialisateurParametre> FSerialisateur;
};

// The parameters of a method, or the parts of a composite serialiser. Owns
// its descriptions.
class TypeListeInfoParametresServiceInvocable {
public:
  TypeListeInfoParametresServiceInvocable() = default;
  TypeListeInfoParametresServiceInvocable(const TypeListeInfoParametresServiceInvocable&) = delete;
  TypeListeInfoParametresServiceInvocable& operator=(const TypeListeInfoParametresServiceInvocable&) = delete;

  // Appends ANombre new, empty descriptions; returns the position of the first.
  int32_t CreerInfoParametres(int32_t ANombre);
  void Vider() { FInfoParametres.clear(); }
  int32_t Nombre() const { return static_cast<int32_t>(FInfoParametres.size()); }
  // No bounds check.
  TInfoParametreServiceInvocable* operator[](int32_t AIndice) const {
    return FInfoParametres[static_cast<size_t>(AIndice)].get();
  }
  // The descriptions, borrowed (they live as long as the list).
  std::vector<TInfoParametreServiceInvocable*> Copie() const;

  // The count (Cardinal), then each description in the form AFormat. Reading
  // replaces the content.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) const;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);
  // One element ANomElement per description.
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                           StringView ANomElement) const;

private:
  std::vector<std::unique_ptr<TInfoParametreServiceInvocable>> FInfoParametres;
};

// A coupling: a serialiser of the user container may consult the used
// container. Each path starts with a parameter position; each further
// position is a sub-container of the previous container.
struct TypeInfoCouplageParametresServiceInvocable {
  std::vector<int32_t> CheminParamUtilisateur;
  std::vector<int32_t> CheminParamUtilise;

  void SerialiserTout(IFormatter& AFormateur) const;
  void DeserialiserTout(IFormatter& AFormateur);
  void SerialiserPourTrace(IFormatter& AFormateur) const;
  // Couples the container at the end of the user path with the one at the end
  // of the used path. Paths come from descriptions: a position outside the
  // containers fails with RS_CouplageIncorrect before anything is coupled.
  void CouplerConteneurs(std::span<TConteneurParametre* const> AConteneurs) const;
};
using TypeInfoCouplagesParametresServiceInvocable = std::vector<TypeInfoCouplageParametresServiceInvocable>;

// The largest plain value (a Raw serialiser's TailleUtile) that a description
// read from a peer may announce when this program does not declare its
// service; when it does, the largest of its own description is the limit.
// Beyond, reading fails with "Erreur de lecture du flux".
inline constexpr int32_t kTailleMaximaleValeurBruteRecue = 4096;

// Description of one method. Built not auto-free, owned by its service.
class TInfoMethodeServiceInvocable : public TObjetInterfacable,
                                     public IFSTout,
                                     public IFSSerialisationGeneriqueV1,
                                     public IFSPourTrace {
  ORV_CLASSE(TInfoMethodeServiceInvocable, TObjetInterfacable, IFSTout, IFSSerialisationGeneriqueV1, IFSPourTrace)
public:
  explicit TInfoMethodeServiceInvocable(bool AAutoLiberation = false) : TObjetInterfacable(AAutoLiberation) {}

  String Nom;
  // Size of the argument area (CalculerPile).
  int32_t TaillePile = 0;
  // A function: the first parameter describes the result.
  bool AvecValeurRetour = false;
  // Option bits the transport requires, combined with the service's.
  uint32_t AutorisationsSpeciales = 0;
  int32_t OffsetInterface = 0;
  // Bit n: the n-th register slot (0: the interface) goes in an SSE register.
  uint8_t MasqueSse = 0;
  TypeInfoCouplagesParametresServiceInvocable InfoCouplages;

  int32_t NombreParametres() const { return FParametres.Nombre(); }
  // No bounds check.
  TInfoParametreServiceInvocable* Parametres(int32_t AIndice) const { return FParametres[AIndice]; }
  int32_t CreerParametres(int32_t ANombre) { return FParametres.CreerInfoParametres(ANombre); }
  TypeListeInfoParametresServiceInvocable& ListeParametres() { return FParametres; }
  // The parameter named ANom; raises EArgumentException when the method has none of that name.
  TInfoParametreServiceInvocable& ParametreNomme(StringView ANom) const;

  bool ResultatDansRegistre() const;
  // The frame layout: modes in force, offsets, TaillePile, OffsetInterface,
  // MasqueSse. Run once the parameters are complete. A layout beyond 32 bits
  // (sizes from a peer's description) raises ERangeError.
  void CalculerPile();
  // Read from a peer: such a description is only compared with this
  // program's own, never used to prepare a call (TAppelServiceInvocable).
  bool LueDUnPair() const { return FLueDUnPair; }
  // The largest plain value reading accepts (its service sets it first).
  void LimiterValeursBrutes(int32_t ALimite) { FLimiteValeursBrutes = ALimite; }

  // Complete form: Nom, AvecValeurRetour, AutorisationsSpeciales, the
  // parameters, the couplings. Reading lays the frame out.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Generic form: Nom, TaillePile, ResultatDansRegistre, AutorisationsSpeciales,
  // OffsetInterface - 8, the parameters. Reading finds AvecValeurRetour from a
  // first parameter named exactly "Result".
  void SerialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserPourTrace(IFormatter&, TypeClasseFormatSerialisation) override {}

private:
  // Reading: the parameters, their plain values checked against the limit.
  void LireParametres(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);

  TypeListeInfoParametresServiceInvocable FParametres;
  bool FLueDUnPair = false;
  int32_t FLimiteValeursBrutes = kTailleMaximaleValeurBruteRecue;
};

class IInfoServiceInvocable : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{9CD0A60C-5742-45A3-9147-B151E1CAF5DB}");
  virtual Guid GetGuidService() = 0;
  // No bounds check (the callee checks positions received: MethodeAppelee).
  virtual TInfoMethodeServiceInvocable* GetMethode(int32_t AIndice) = 0;
  // The first method of that name without regard to case, or nil.
  virtual TInfoMethodeServiceInvocable* ChercherMethode(StringView ANom) = 0;
  virtual int32_t GetNombreMethodes() = 0;
  virtual String GetNomService() = 0;
  virtual uint32_t GetAutorisationsSpeciales() = 0;
  // No parameter of any method has mpSortant (a function's result counts as
  // one); when AStrict is false, in-out parameters are accepted.
  virtual bool SansParametreDeSortie(bool AStrict) = 0;
  // The declaration the description was built from; nil for a description
  // read from a peer.
  virtual const TDeclarationInterfaceInvocable* GetDeclaration() = 0;
};

class IAvecInfoServiceInvocable : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{AFF270EC-4244-46DB-965F-6E11AC8CDDD3}");
  virtual Ref<IInfoServiceInvocable> GetInfoService() = 0;
};

// Description of a service. Built auto-free, held by references; not changed
// once built or read.
class TInfoServiceInvocable : public TObjetInterfacable,
                              public IInfoServiceInvocable,
                              public IFSTout,
                              public IFSSerialisationGeneriqueV1,
                              public IFSPourTrace {
  ORV_CLASSE(TInfoServiceInvocable, TObjetInterfacable, IInfoServiceInvocable, IFSTout,
             IFSSerialisationGeneriqueV1, IFSPourTrace)
public:
  // An empty description: Creer<TInfoServiceInvocable>(AAutorisationsSpeciales).
  explicit TInfoServiceInvocable(uint32_t AAutorisationsSpeciales);
  ~TInfoServiceInvocable() override;

  // Frees the descriptions from ANombre on and fills new places with new,
  // empty method descriptions.
  void SetNombreMethodes(int32_t ANombre);
  void SetGuidService(const Guid& AGuid) { FGuidService = AGuid; }
  void SetNomService(String ANom) { FNomService = std::move(ANom); }
  void SetAutorisationsSpeciales(uint32_t AValeur) { FAutorisationsSpeciales = AValeur; }

  Guid GetGuidService() override { return FGuidService; }
  TInfoMethodeServiceInvocable* GetMethode(int32_t AIndice) override { return FMethodes[static_cast<size_t>(AIndice)].get(); }
  TInfoMethodeServiceInvocable* ChercherMethode(StringView ANom) override;
  int32_t GetNombreMethodes() override { return static_cast<int32_t>(FMethodes.size()); }
  String GetNomService() override { return FNomService; }
  uint32_t GetAutorisationsSpeciales() override { return FAutorisationsSpeciales; }
  bool SansParametreDeSortie(bool AStrict) override;
  const TDeclarationInterfaceInvocable* GetDeclaration() override { return FDeclaration; }

  // Complete form: GuidService, NomService, AutorisationsSpeciales, the methods.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Generic form: no option bits; reading sets them to 0x100.
  void SerialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserPourTrace(IFormatter&, TypeClasseFormatSerialisation) override {}

protected:
  // Reading a description makes it a peer's, whatever it was.
  void SetDeclaration(const TDeclarationInterfaceInvocable* ADeclaration) { FDeclaration = ADeclaration; }

private:
  void EcrireService(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat, bool AAvecAutorisations);
  void LireMethodes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);

  Guid FGuidService;
  std::vector<std::unique_ptr<TInfoMethodeServiceInvocable>> FMethodes;
  String FNomService;
  uint32_t FAutorisationsSpeciales;
  const TDeclarationInterfaceInvocable* FDeclaration = nullptr;
};

// Compares a description received from a peer with the local one (built from
// this program's declaration): same GUID, method count, and for each method
// the name, the result, and for each parameter the name, the modes in force,
// the flags and a serialiser writing the same bytes. The first difference
// fails with RS_DescriptionServiceIncompatible_SS.
void VerifierDescriptionRecue(IInfoServiceInvocable& ARecue, IInfoServiceInvocable& ALocale);

// The trace form of the descriptions and serialisers: one named element
// around what AEcrire writes.
template <class F>
void ElementTrace(IFormatter& AFormateur, StringView ANom, F&& AEcrire) {
  AFormateur.DebutEcritureElement(ANom);
  AEcrire();
  AFormateur.FinEcritureElement();
}

// Reads a count of items written by a peer; a count larger than the bytes
// left (each item takes at least one byte) fails as a read error before
// anything is sized by it.
int32_t LireNombreElements(IFormatter& AFormateur);

}  // namespace orv
