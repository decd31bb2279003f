/*
 * Carries exceptions through a formatter and raises them again on the other side. EcrireException
 * writes a serialisable exception as itself and wraps any other in an
 * EExceptionRendueSerialisable. LireEtRelancerException reads the object back and calls its
 * Relancer. Reading relies on the instantiator attached to the class's meta-information, which
 * builds an exception with an empty message that Deserialiser then fills. Each class must read its
 * fields in the order it writes them, inherited ones first.
 */
#include "foundation/serialisation/ExceptionSerialisable.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace orv {

// ---- EExceptionSerialisable

EExceptionSerialisable::EExceptionSerialisable(String AMessage) : Exception(std::move(AMessage)) {}

// Used by throw *this. Only the Exception part is copied; the TObject and interface bases start
// afresh, as they belong to each object.
EExceptionSerialisable::EExceptionSerialisable(const EExceptionSerialisable& AAutre)
    : Exception(AAutre), TObject(), IFSTout(), IAvecMetaInfoClasse() {}

EExceptionSerialisable::~EExceptionSerialisable() = default;

HRESULT EExceptionSerialisable::QueryInterface(const Guid& AIid, void** AObj) {
  *AObj = nullptr;
  return ObtenirInterfaceDeClasse(AIid, AObj) ? S_OK : E_NOINTERFACE;
}

bool EExceptionSerialisable::ObtenirInterfaceDeClasse(const Guid& AIid, void** AObj) {
  // IInterface is reached through more than one base, so a direct cast would be ambiguous;
  // CommeIInterface settles on the IFSTout one.
  if (AIid == IInterface::IID) {
    *AObj = CommeIInterface();
    return true;
  }
  return detail::ObtenirParmi<IFSTout, IAvecMetaInfoClasse>(this, AIid, AObj);
}

void EExceptionSerialisable::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  AFormateur.WriteString(Message());
}

void EExceptionSerialisable::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  SetMessage(AFormateur.ReadString());
}

Ref<IMetaInfoClasse> EExceptionSerialisable::GetMetaInfoClasse() { return DeclarerMetaInfoClasse(ClassType()); }

// Throwing *this copies the static type. Without its own override, a subclass would be raised as a
// plain EExceptionSerialisable and lose its fields.
void EExceptionSerialisable::Relancer() const { throw *this; }

void EExceptionSerialisable::DeclarerInstanciateurs(const ClassInfo* AClasse, IMetaInfoClasse& AMetaInfo) {
  AMetaInfo.AjouterExtension(IInstanciateur::IID, Creer<TInstanciateurExceptionSerialisable>(AClasse));
}

Ref<IMetaInfoClasse> EExceptionSerialisable::DeclarerMetaInfoClasse(const ClassInfo* AClasse) {
  // Passes the function that attaches the instantiator, so that the exception classes get theirs
  // and not the one of another kind of object.
  return DeclarerMetaInfoClasseAvec(AClasse, &DeclarerInstanciateurs);
}

// ---- EExceptionSerialisableAvecTitre

EExceptionSerialisableAvecTitre::EExceptionSerialisableAvecTitre(String AMessage, String ATitre)
    : EExceptionSerialisable(std::move(AMessage)), FTitre(std::move(ATitre)) {}

void EExceptionSerialisableAvecTitre::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  // The message goes first because Deserialiser reads it first; swapping the two would exchange
  // message and title.
  EExceptionSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.WriteString(FTitre);
}

void EExceptionSerialisableAvecTitre::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Deserialiser(AFormateur, AFormat);
  FTitre = AFormateur.ReadString();
}

// ---- EExceptionRendueSerialisable

EExceptionRendueSerialisable::EExceptionRendueSerialisable(String AMessage, String ANomClasseExceptionOrigine)
    : EExceptionSerialisable(std::move(AMessage)), FNomClasseExceptionOrigine(std::move(ANomClasseExceptionOrigine)) {}

void EExceptionRendueSerialisable::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.WriteString(FNomClasseExceptionOrigine);
}

void EExceptionRendueSerialisable::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Deserialiser(AFormateur, AFormat);
  FNomClasseExceptionOrigine = AFormateur.ReadString();
}

// ---- TInstanciateurExceptionSerialisable

std::unique_ptr<TObject> TInstanciateurExceptionSerialisable::Instancier() {
  // The class information picks the actual class to build, through the constructor from a message
  // that SignatureConstructeur describes.
  return std::unique_ptr<TObject>(FClasse->Creer<EExceptionSerialisable>(String()));
}

// ---- Sending and receiving

String NomClasseException(const std::exception& AException) {
  // A TObject knows its own class name; other exceptions go through the C++ type.
  if (const auto* objet = dynamic_cast<const TObject*>(&AException)) return objet->ClassName();
  const char* brut = typeid(AException).name();
  int statut = 0;
  std::unique_ptr<char, decltype(&std::free)> demele(abi::__cxa_demangle(brut, nullptr, nullptr, &statut),
                                                      &std::free);
  // When demangling fails, the raw type name is used, so a name is still returned.
  std::string_view nom = statut == 0 && demele ? std::string_view(demele.get()) : std::string_view(brut);
  // "orv::" has 5 characters: orv::EErreur becomes EErreur, while std::runtime_error keeps its
  // namespace.
  if (nom.starts_with("orv::")) nom.remove_prefix(5);
  return UTF8ToString(nom);
}

void EcrireException(IFormatter& AFormateur, const std::exception& AException) {
  if (const auto* serialisable = dynamic_cast<const EExceptionSerialisable*>(&AException)) {
    // Writing does not change the exception; the formatter's operations take
    // objects as they take everything else, without const.
    AFormateur.EcrireObjet(const_cast<EExceptionSerialisable*>(serialisable), TFSTout::Classe());
    return;
  }
  // The receiver will catch the wrapper class, not the original one, whose name remains available
  // as text.
  EExceptionRendueSerialisable rendue(MessageDe(AException), NomClasseException(AException));
  AFormateur.EcrireObjet(&rendue, TFSTout::Classe());
}

void LireEtRelancerException(IFormatter& AFormateur) {
  std::unique_ptr<EExceptionSerialisable> exception =
      LireObjet<EExceptionSerialisable>(AFormateur, TFSTout::Classe());
  if (!exception) throw EInvalidCast(String(SInvalidCast));
  // What is raised is a copy; the object read is freed by its unique_ptr as the stack unwinds.
  exception->Relancer();
  std::abort();  // Relancer always raises
}

}  // namespace orv
