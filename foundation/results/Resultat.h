// Results and errors: how an operation tells its outcome. A result can hold
// sub-results, so a batch answers with a tree (the batch result, then one
// result per failed or cancelled element, each with its own detail). An error
// is a result with a message (TErreur); other units derive their own result
// and error classes, overriding only the message and the two flags. Results
// are serialisable objects: servers return them with the answers of remote
// calls and the console reads them back with their classes. A result becomes
// an exception (EResultat) that carries it across a process boundary and
// hands it back to whoever catches it.
//
// Using them:
//
//   Ref<IErreur> erreur;                                // nil while nothing failed
//   for (...) AjouterResultatSousErreur(resultatElement, erreur, u"Échec de l'import");
//   if (erreur) erreur->CreerException()->Relancer();  // EResultat, or EResultatAnnulation
//
//   Ref<IErreur> e = Creer<TErreur>(true, u"Base absente");  // results are auto-free
//   Ref<IResultat> r = e;                                     // through IErreur
//   ...
//   catch (const EResultat& x) { Ref<IResultat> r = x.Resultat(); ... }
//
// An error class holds both IResultat (from TResultat) and IErreur, so a
// Ref<TErreur> converts to Ref<IErreur>, not directly to Ref<IResultat>; use
// CommeIResultat() or go through IErreur.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "foundation/serialisation/ExceptionSerialisable.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "platform/rtl/Format.h"

namespace orv {

class IResultat;
class EResultat;

using TableauResultats = std::vector<Ref<IResultat>>;

class IResultat : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{AC15BF1D-9D54-4066-8558-52E28EF62EC8}");
  virtual String GetMessage() = 0;
  virtual bool EstErreur() = 0;
  virtual bool EstAnnulation() = 0;
  // The direct sub-results.
  virtual int32_t NbResultats() = 0;
  virtual const TableauResultats& GetResultats() = 0;
  // Every sub-result of the tree, depth first, each before its own.
  virtual TableauResultats GetTousLesResultats() = 0;
  // A new exception carrying this result, for the caller to raise.
  virtual std::unique_ptr<EResultat> CreerException() = 0;
  // Appends a direct sub-result (nil is ignored; no test for duplicates).
  virtual void AjouterResultat(const Ref<IResultat>& AResultat) = 0;
  // Appends this result to AParent (nothing when nil).
  virtual void AjouterDans(const Ref<IResultat>& AParent) = 0;
};

class IErreur : public IResultat {
public:
  static constexpr Guid IID = Guid::Litteral("{7EDE7C0D-59E9-48A2-9F86-DB5750D81117}");
  // Adds this error under AErreur, which first receives a new TErreur with
  // AMessage when it is nil.
  virtual void AjouterSousErreur(Ref<IErreur>& AErreur, StringView AMessage) = 0;
};

class IExceptionAvecResultat : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C275F90D-68F5-418E-82DF-A3280560C496}");
  // Nil when the exception carries none.
  virtual Ref<IResultat> GetResultat() = 0;
};

// A detail text shown before a sub-result's message by ConcatenerResultats.
class IDetailResultat : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{1EAFF3FC-B25F-42B0-81AA-AFA9D7773B01}");
  virtual String GetDetail() = 0;
};

// A result with no message, neither an error nor a cancellation: the root of
// every result class. Content: the count of sub-results (Integer), then each
// as an interfaced object.
class TResultat : public TObjetSerialisable, public IResultat {
  ORV_CLASSE(TResultat, TObjetSerialisable, IResultat)
public:
  // Build results auto-free (Creer<TResultat>(true)): a result lives as long
  // as references to it. Readers build them owned, like every object they
  // read; sub-results are read through interfaces and live by them.
  explicit TResultat(bool AAutoLiberation) : TObjetSerialisable(AAutoLiberation) {}

  String GetMessage() override;
  bool EstErreur() override;
  bool EstAnnulation() override;
  int32_t NbResultats() override;
  const TableauResultats& GetResultats() override;
  TableauResultats GetTousLesResultats() override;
  // EResultatAnnulation when EstAnnulation, EResultat otherwise.
  std::unique_ptr<EResultat> CreerException() override;
  void AjouterResultat(const Ref<IResultat>& AResultat) override;
  void AjouterDans(const Ref<IResultat>& AParent) override;

  // Reading appends to the sub-results already there; an object read that
  // is not a result is dropped.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  IResultat* CommeIResultat() noexcept { return this; }

protected:
  TableauResultats FResultats;
};

// For a class of this hierarchy that adds an interface extending IResultat:
// the inherited operations restated for it (EstErreur and EstAnnulation are
// left to the class, which usually changes them).
#define ORV_METHODES_IRESULTAT(Parent)                                                             \
  String GetMessage() override { return Parent::GetMessage(); }                                    \
  int32_t NbResultats() override { return Parent::NbResultats(); }                                 \
  const ::orv::TableauResultats& GetResultats() override { return Parent::GetResultats(); }        \
  ::orv::TableauResultats GetTousLesResultats() override { return Parent::GetTousLesResultats(); } \
  std::unique_ptr<::orv::EResultat> CreerException() override { return Parent::CreerException(); } \
  void AjouterResultat(const ::orv::Ref<::orv::IResultat>& AResultat) override {                   \
    Parent::AjouterResultat(AResultat);                                                            \
  }                                                                                                \
  void AjouterDans(const ::orv::Ref<::orv::IResultat>& AParent) override { Parent::AjouterDans(AParent); }

// The common base of the error classes: an error without a message of its own.
class TErreur_ : public TResultat, public IErreur {
  ORV_CLASSE(TErreur_, TResultat, IErreur)
public:
  using TResultat::TResultat;
  ORV_METHODES_IRESULTAT(TResultat)
  bool EstErreur() override;
  bool EstAnnulation() override { return TResultat::EstAnnulation(); }
  void AjouterSousErreur(Ref<IErreur>& AErreur, StringView AMessage) override;
};

// An error with its message. Content: the result's, then the message.
class TErreur : public TErreur_ {
  ORV_CLASSE(TErreur, TErreur_)
public:
  explicit TErreur(bool AAutoLiberation, StringView AMessage = {})
      : TErreur_(AAutoLiberation), FMessage(AMessage) {}

  String GetMessage() override;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

protected:
  String FMessage;
};

// An error that is also a cancellation.
class TErreurAnnulation : public TErreur {
  ORV_CLASSE(TErreurAnnulation, TErreur)
public:
  using TErreur::TErreur;
  bool EstAnnulation() override;
};

// The exception of a result. Its message is the result's. Content: the
// message, then the result as an interfaced object (or the nil marker).
class EResultat : public EExceptionSerialisable, public IExceptionAvecResultat {
  ORV_EXCEPTION_SERIALISABLE(EResultat, EExceptionSerialisable, IExceptionAvecResultat)
  // AResultat may be nil: then the message is empty.
  explicit EResultat(Ref<IResultat> AResultat);

  Ref<IResultat> GetResultat() override { return FResultat; }
  const Ref<IResultat>& Resultat() const noexcept { return FResultat; }

  // Reading: a nil result keeps the message read; a result gives its
  // message; an object that is not a result is dropped.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  Ref<IResultat> FResultat;
};

// The exception of a cancellation: catchers test for this class to tell a
// cancellation from a failure.
class EResultatAnnulation : public EResultat {
  ORV_EXCEPTION_SERIALISABLE(EResultatAnnulation, EResultat)
};

// Gathering results under an error created on first need, so that it stays
// nil while nothing failed. A nil result adds nothing.
void AjouterResultatSousErreur(const Ref<IResultat>& AResultat, Ref<IErreur>& AErreur, StringView AMessage);
// The same for a reference of another interface: one that is not a result
// raises EIntfCastError.
void AjouterObjetResultatSousErreur(const Ref<IInterface>& AObjet, Ref<IErreur>& AErreur, StringView AMessage);
// With the message given as a format and its arguments, formatted only when
// the error is created.
void AjouterResultatSousErreurFmt(const Ref<IResultat>& AResultat, Ref<IErreur>& AErreur, StringView AFormat,
                                  std::initializer_list<FormatArg> AArgs);
void AjouterObjetResultatSousErreurFmt(const Ref<IInterface>& AObjet, Ref<IErreur>& AErreur, StringView AFormat,
                                       std::initializer_list<FormatArg> AArgs);

// The result's message, then for every sub-result of the tree in order: the
// separator, its detail and CR LF (when asked and it has one), its message.
String ConcatenerResultats(const Ref<IResultat>& AResultat, bool AAvecDetail = false,
                           StringView ASeparateur = {});

// A line on the debugger output (see platform/rtl/Debogueur.h).
void SortieDebogueur(StringView ATexte);
void SortieDebogueurFmt(StringView AFormat, std::initializer_list<FormatArg> AArgs);

}  // namespace orv
