/*
 * Implements a tree of results: each node holds its sub-results, and errors are nodes that add a
 * message. The gathering functions hang results under an error created on first need,
 * CreerException wraps a node in an exception, and ConcatenerResultats flattens the tree into one
 * text. Nodes and exceptions serialise themselves recursively through the formatter, with reads in
 * the same order as writes.
 */
#include "foundation/results/Resultat.h"

#include <limits>

#include "platform/rtl/Debogueur.h"

namespace orv {

// ---- TResultat

String TResultat::GetMessage() { return String(); }
bool TResultat::EstErreur() { return false; }
bool TResultat::EstAnnulation() { return false; }

int32_t TResultat::NbResultats() { return static_cast<int32_t>(FResultats.size()); }

const TableauResultats& TResultat::GetResultats() { return FResultats; }

// Lists the descendants depth first, each node before its own sub-results, and leaves out the node
// itself. A root holding A (with A1 and A2) and B gives A, A1, A2, B. A result must not be placed
// beneath itself, or the recursion would not end.
TableauResultats TResultat::GetTousLesResultats() {
  std::vector<TableauResultats> descendants;
  descendants.reserve(FResultats.size());
  // Counting first lets the final list be reserved once: in that example 2 direct results plus 2
  // below A and 0 below B make 4.
  size_t total = FResultats.size();
  for (const Ref<IResultat>& r : FResultats) {
    descendants.push_back(r->GetTousLesResultats());
    total += descendants.back().size();
  }
  TableauResultats tous;
  tous.reserve(total);
  for (size_t i = 0; i < FResultats.size(); ++i) {
    tous.push_back(FResultats[i]);
    tous.insert(tous.end(), descendants[i].begin(), descendants[i].end());
  }
  return tous;
}

// The exception holds a reference to this result, so the result lives at least as long as the
// exception. The virtual EstAnnulation picks the class, so a cancellation can be caught apart from
// other failures.
std::unique_ptr<EResultat> TResultat::CreerException() {
  Ref<IResultat> moi(CommeIResultat());
  if (EstAnnulation()) return CreerPossede<EResultatAnnulation>(std::move(moi));
  return CreerPossede<EResultat>(std::move(moi));
}

void TResultat::AjouterResultat(const Ref<IResultat>& AResultat) {
  // Nil is dropped here, which lets the loops over FResultats call each entry without a test.
  if (AResultat) FResultats.push_back(AResultat);
}

void TResultat::AjouterDans(const Ref<IResultat>& AParent) {
  if (AParent) AParent->AjouterResultat(Ref<IResultat>(CommeIResultat()));
}

void TResultat::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  // The count travels as a signed 32-bit integer. Checking before the cast stops a larger size
  // from being written as a wrong, possibly negative, number.
  if (FResultats.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw ERangeError(String(SRangeError));
  AFormateur.WriteInteger(static_cast<int32_t>(FResultats.size()));
  for (const Ref<IResultat>& r : FResultats) AFormateur.EcrireInterface(r.get(), AFormat);
}

void TResultat::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  // Nothing is sized by the count: each sub-result is read, then appended,
  // so a count larger than the stream fails at the first missing object.
  // Nesting is bounded by the formatter.
  const int32_t nombre = AFormateur.ReadInteger();
  // A zero or negative count reads nothing. An object that does not offer IResultat comes out as
  // nil and is dropped, so fewer entries than the count may remain.
  for (int32_t i = 0; i < nombre; ++i) AjouterResultat(Interroger<IResultat>(AFormateur.LireInterface(AFormat)));
}

// ---- Errors

bool TErreur_::EstErreur() { return true; }

// AErreur is both input and output: the first call creates the parent, later ones reuse it. Calls
// with messages "A" then "B" leave one error saying "A" with two sub-errors; "B" is not used.
void TErreur_::AjouterSousErreur(Ref<IErreur>& AErreur, StringView AMessage) {
  if (!AErreur) AErreur = Creer<TErreur>(true, AMessage);
  AErreur->AjouterResultat(Ref<IResultat>(CommeIResultat()));
}

String TErreur::GetMessage() { return FMessage; }

void TErreur::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur_::Serialiser(AFormateur, AFormat);
  // The message follows the inherited part, sub-results included, and Deserialiser must keep that
  // order.
  AFormateur.WriteString(FMessage);
}

void TErreur::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur_::Deserialiser(AFormateur, AFormat);
  FMessage = AFormateur.ReadString();
}

bool TErreurAnnulation::EstAnnulation() { return true; }

// ---- EResultat

EResultat::EResultat(Ref<IResultat> AResultat) : EExceptionSerialisable(String()), FResultat(std::move(AResultat)) {
  // The text is copied from the result now; a later change to the result does not reach the
  // exception.
  if (FResultat) SetMessage(FResultat->GetMessage());
}

void EResultat::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireInterface(FResultat.get(), AFormat);
}

void EResultat::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Deserialiser(AFormateur, AFormat);
  Ref<IInterface> objet = AFormateur.LireInterface(AFormat);
  FResultat = Interroger<IResultat>(objet);
  // The message is taken again from the result, replacing whatever the inherited part restored.
  // Without a result the inherited text stays.
  if (FResultat) SetMessage(FResultat->GetMessage());
}

// ---- Gathering

namespace {

// Tells a missing object, which passes through as nil, from an object that is no result, which
// raises.
Ref<IResultat> ConvertirEnResultat(const Ref<IInterface>& AObjet) {
  if (!AObjet) return nullptr;
  Ref<IResultat> resultat = Interroger<IResultat>(AObjet);
  if (!resultat) throw EIntfCastError(String(SIntfCastError));
  return resultat;
}

// AMessage is a callable so that the text is built only when the parent error has to be created. A
// nil result leaves AErreur untouched, so an error still nil after a series of calls means that
// nothing was gathered.
template <class Message>
void Rassembler(const Ref<IResultat>& AResultat, Ref<IErreur>& AErreur, Message AMessage) {
  if (!AResultat) return;
  if (!AErreur) AErreur = Creer<TErreur>(true, AMessage());
  AErreur->AjouterResultat(AResultat);
}

}  // namespace

void AjouterResultatSousErreur(const Ref<IResultat>& AResultat, Ref<IErreur>& AErreur, StringView AMessage) {
  Rassembler(AResultat, AErreur, [&] { return String(AMessage); });
}

void AjouterObjetResultatSousErreur(const Ref<IInterface>& AObjet, Ref<IErreur>& AErreur, StringView AMessage) {
  // The conversion runs before the gathering starts, so a failed cast leaves AErreur as it was.
  AjouterResultatSousErreur(ConvertirEnResultat(AObjet), AErreur, AMessage);
}

void AjouterResultatSousErreurFmt(const Ref<IResultat>& AResultat, Ref<IErreur>& AErreur, StringView AFormat,
                                  std::initializer_list<FormatArg> AArgs) {
  // The arguments are formatted within this call or not at all, so capturing them by reference is
  // enough.
  Rassembler(AResultat, AErreur, [&] { return Format(AFormat, AArgs); });
}

void AjouterObjetResultatSousErreurFmt(const Ref<IInterface>& AObjet, Ref<IErreur>& AErreur, StringView AFormat,
                                       std::initializer_list<FormatArg> AArgs) {
  AjouterResultatSousErreurFmt(ConvertirEnResultat(AObjet), AErreur, AFormat, AArgs);
}

// The separator goes before each descendant, even one with an empty message. Messages E, A and B
// with separator "; " give "E; A; B". With details, a descendant that offers one has it placed on
// its own line ending before the message; the top result's detail is not looked up.
String ConcatenerResultats(const Ref<IResultat>& AResultat, bool AAvecDetail, StringView ASeparateur) {
  if (!AResultat) return String();
  String texte = AResultat->GetMessage();
  for (const Ref<IResultat>& r : AResultat->GetTousLesResultats()) {
    texte += ASeparateur;
    if (AAvecDetail)
      if (Ref<IDetailResultat> detail = Interroger<IDetailResultat>(r)) texte += detail->GetDetail() + u"\r\n";
    texte += r->GetMessage();
  }
  return texte;
}

// ---- Debugger output

void SortieDebogueur(StringView ATexte) { OutputDebugString(ATexte); }

void SortieDebogueurFmt(StringView AFormat, std::initializer_list<FormatArg> AArgs) {
  // The test comes first so that the formatting costs nothing while no debugger output is active.
  if (SortieDebogueurActive()) OutputDebugString(Format(AFormat, AArgs));
}

}  // namespace orv
