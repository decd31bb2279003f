/*
 * Serialises arrays whose elements are handled by one element serialiser, in three forms: fixed
 * size, dynamic and open. The shared base walks the elements with a single element container,
 * moved from one array slot to the next, while a second container holds the current index. A
 * derived class finds the address and the count, writes the count where the data must carry it,
 * then hands over to EcrireElements or LireElements. The element serialiser has to be in place,
 * with a memory form, before elements are processed. The settings are read and written separately
 * from the values, in an order both sides share.
 */
#include "foundation/serialisation/SerialisateurParametreTableau.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <typeinfo>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/Formateur.h"
#include "foundation/serialisation/SerialisateurParametreSimple.h"
#include "platform/rtl/Format.h"

namespace orv {

// ---- Tableau

TSerialisateurParametreTableau::TSerialisateurParametreTableau(bool AAutoLiberation)
    : TSerialisateurParametre(AAutoLiberation) {
  // Two sub-parameters go with the array: the elements and their index. The element serialiser is
  // left unset here and comes later, by assignment or from Deserialiser; until then
  // ElementsMemoire throws.
  FSousParametres.CreerInfoParametres(2);
  Elements()->Nom = u"Elements";
  Elements()->PlusieursParametres = true;
  Indices()->Nom = u"Elements.@Indice";
  Indices()->PlusieursParametres = true;
  // Four bytes, to match the int32_t that EcrireElements and LireElements copy straight into the
  // index container.
  Indices()->SetSerialisateur(Creer<TSerialisateurParametreRaw>(true, 4));
}

// The caller receives ownership of the container and its two sub-containers, 0 for the elements
// and 1 for the index. Other methods rely on these positions.
TConteneurParametre* TSerialisateurParametreTableau::CreerConteneurTableau(StringView ANom) {
  std::unique_ptr<TConteneurParametre> conteneur = CreerConteneurSimple(ANom);
  try {
    conteneur->SetNombreSousConteneurs(2);
    conteneur->SetSousConteneurs(0, Elements()->CreerConteneur());
    conteneur->SetSousConteneurs(1, Indices()->CreerConteneur());
  } catch (...) {
    // The sub-containers made so far go with it.
    LibererConteneur(conteneur.release(), false);
    // release() has already taken the container from the unique_ptr, so it is freed once, by
    // LibererConteneur, before the error goes on.
    throw;
  }
  return conteneur.release();
}

// The counts are tested one by one because CreerConteneurTableau can fail before the
// sub-containers exist. Setting the count to 0 afterwards leaves no freed sub-container attached.
void TSerialisateurParametreTableau::LibererSousConteneurs(TConteneurParametre& AConteneur) {
  if (AConteneur.NombreSousConteneurs() > 1) Indices()->LibererConteneur(AConteneur.SousConteneurs(1), false);
  if (AConteneur.NombreSousConteneurs() > 0) Elements()->LibererConteneur(AConteneur.SousConteneurs(0), false);
  AConteneur.SetNombreSousConteneurs(0);
}

// Accepts null. The sub-containers go first, while the container that lists them still exists.
void TSerialisateurParametreTableau::LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) {
  if (!AConteneur) return;
  LibererSousConteneurs(*AConteneur);
  TSerialisateurParametre::LibererConteneur(AConteneur, ALiberer);
}

// Gives the layout of one element in memory, whose Taille is the distance between neighbours.
// Throws both when there is no element serialiser and when that serialiser has no memory form.
const TypeFormeMemoire& TSerialisateurParametreTableau::ElementsMemoire() {
  const Ref<ISerialisateurParametre>& elements = Elements()->Serialisateur();
  const TypeFormeMemoire* forme = elements ? elements->FormeMemoire() : nullptr;
  if (!forme) throw EInvalidOperation(Format(RS_SansFormeMemoire_S, {ClassName()}));
  return *forme;
}

namespace {
// Points the element container back at its own value when the elements are
// done with, whatever happened.
class TRetourElement {
public:
  TRetourElement(ISerialisateurParametre& ASerialisateur, TConteneurParametre& AConteneur)
      : FSerialisateur(ASerialisateur), FConteneur(AConteneur) {}
  // Being a destructor, this also runs when an element throws midway. Without it the element
  // container would keep pointing into an array that may be freed before the container is.
  ~TRetourElement() { FSerialisateur.PositionnerConteneur(FConteneur, FConteneur.AdresseStockage()); }

private:
  ISerialisateurParametre& FSerialisateur;
  TConteneurParametre& FConteneur;
};
}  // namespace

// Writes the elements only; a count, where one is needed, is the caller's business. An empty array
// returns before the memory form is asked for, so AElements may then be null.
void TSerialisateurParametreTableau::EcrireElements(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                    TypeClasseFormatSerialisation AFormat, bool AEnPlace,
                                                    uint8_t* AElements, int64_t ANombre) {
  if (ANombre <= 0) return;
  // The step is the size in memory, which can differ from the serialised size Taille() used for
  // the reservation below. With a step of 4, element 2 is taken at offset 8.
  const int32_t pas = ElementsMemoire().Taille;
  AFormateur.ReserverCapacite(ANombre * Elements()->Taille());
  TInfoParametreServiceInvocable& elements = *Elements();
  ISerialisateurParametre& serialisateur = *elements.Serialisateur();
  TConteneurParametre& element = *AConteneur.SousConteneurs(0);
  void* position = AConteneur.SousConteneurs(1)->AdresseValeur();
  TRetourElement retour(serialisateur, element);
  for (int64_t i = 0; i < ANombre; ++i) {
    const auto indice = static_cast<int32_t>(i);
    // The index is stored before the element is handled, so if the element throws, the index
    // container still tells which one it was.
    std::memcpy(position, &indice, sizeof indice);
    // The element is written from its place in the array, without being copied into the container
    // first.
    serialisateur.PositionnerConteneur(element, AElements + i * pas);
    serialisateur.EcrireValeur(element, AFormateur, AFormat, AEnPlace);
  }
}

// Counterpart of EcrireElements: fills ANombre slots that the caller has already allocated and
// made ready to receive values.
void TSerialisateurParametreTableau::LireElements(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                  TypeClasseFormatSerialisation AFormat, bool AEnPlace,
                                                  uint8_t* AElements, int64_t ANombre) {
  if (ANombre <= 0) return;
  const int32_t pas = ElementsMemoire().Taille;
  ISerialisateurParametre& serialisateur = *Elements()->Serialisateur();
  TConteneurParametre& element = *AConteneur.SousConteneurs(0);
  void* position = AConteneur.SousConteneurs(1)->AdresseValeur();
  // Elements read as their bytes lie (a byte array, most often), side by side, from a binary
  // stream: one read of them all gives the same bytes, and the same error on a short stream,
  // without two calls per element.
  auto* brut = dynamic_cast<TSerialisateurParametreRaw*>(&serialisateur);
  // The exact type is required because a derived serialiser may read differently; floating-point
  // elements therefore take the loop. TailleUtile must equal the step, or padding would be filled
  // from the stream: 3 useful bytes in a 4-byte slot go through the loop, while 1000 one-byte
  // elements become one read of 1000 bytes.
  if (brut != nullptr && typeid(*brut) == typeid(TSerialisateurParametreRaw) && brut->LectureTelleQuelle() &&
      brut->TailleUtile() == pas && dynamic_cast<TBinaryFormatter*>(&AFormateur) != nullptr) {
    // Leaves the index at the last element, as the loop would have done. The element container is
    // not moved on this path, so it needs no TRetourElement.
    const auto dernier = static_cast<int32_t>(ANombre - 1);
    std::memcpy(position, &dernier, sizeof dernier);
    AFormateur.ReadBuffer(AElements, ANombre * pas);
    return;
  }
  TRetourElement retour(serialisateur, element);
  for (int64_t i = 0; i < ANombre; ++i) {
    const auto indice = static_cast<int32_t>(i);
    std::memcpy(position, &indice, sizeof indice);
    serialisateur.PositionnerConteneur(element, AElements + i * pas);
    serialisateur.LireValeur(element, AFormateur, AFormat, AEnPlace);
  }
}

// Finalises each element in place. The memory of the array itself is left to the caller.
void TSerialisateurParametreTableau::FinaliserElements(uint8_t* AElements, int64_t ANombre, bool ALiberer) {
  if (ANombre <= 0) return;
  const int32_t pas = ElementsMemoire().Taille;
  for (int64_t i = 0; i < ANombre; ++i) Elements()->FinaliserValeur(AElements + i * pas, ALiberer);
}

// Checks a count taken from the stream before memory is allocated for it. The limit is four times
// the size of the whole stream: with 100 bytes and 4-byte elements, 100 elements pass (400) and
// 101 are refused (404). An element size of 0 counts as 1, so that such elements are bounded too.
void TSerialisateurParametreTableau::VerifierTailleALire(IFormatter& AFormateur, int64_t ANombre) {
  const int64_t taille = ANombre * std::max(Elements()->Taille(), 1);
  TStream* flux = AFormateur.GetFlux();
  if (ANombre < 0 || !flux || taille > 4 * flux->Size()) throw EReadError(String(RS_ErreurLectureFlux));
}

// The base comparison has to come first, since the cast is valid only for another array
// serialiser. The index is not compared, its serialiser being set by the constructor.
bool TSerialisateurParametreTableau::MemeEncodage(TSerialisateurParametre& AAutre) {
  return TSerialisateurParametre::MemeEncodage(AAutre) &&
         MemesEncodages(Elements()->Serialisateur().get(),
                        static_cast<TSerialisateurParametreTableau&>(AAutre).Elements()->Serialisateur().get());
}

// Writes the common settings, then the element sub-parameter. Deserialiser reads them in the same
// order; the index sub-parameter is not written.
void TSerialisateurParametreTableau::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Serialiser(AFormateur, AFormat);
  AFormat->Serialiser(Elements()->CommeIInterface(), AFormateur);
}

void TSerialisateurParametreTableau::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Deserialiser(AFormateur, AFormat);
  AFormat->Deserialiser(Elements()->CommeIInterface(), AFormateur);
}

// The generic form carries the element sub-parameter alone, written by its own format class
// whatever format the caller passed.
void TSerialisateurParametreTableau::SerialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  TFSSerialisationGeneriqueV1SousParametre::Classe()->Serialiser(Elements()->CommeIInterface(), AFormateur);
}

void TSerialisateurParametreTableau::DeserialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  // The element settings are about to be replaced, so a memory form established before them must
  // not stay in use.
  OublierFormeMemoire();
  TFSSerialisationGeneriqueV1SousParametre::Classe()->Deserialiser(Elements()->CommeIInterface(), AFormateur);
}

// Unlike Serialiser, the description also includes the index sub-parameter.
void TSerialisateurParametreTableau::EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::EcrireDescription(AFormateur, AFormat);
  ElementTrace(AFormateur, u"SousParametreElements", [&] { AFormat->Serialiser(Elements()->CommeIInterface(), AFormateur); });
  ElementTrace(AFormateur, u"SousParametreIndices", [&] { AFormat->Serialiser(Indices()->CommeIInterface(), AFormateur); });
}

// ---- Fixed-size array

TSerialisateurParametreTableauTailleFixe::TSerialisateurParametreTableauTailleFixe(bool AAutoLiberation,
                                                                                   int32_t ANombreElements)
    : TSerialisateurParametreTableau(AAutoLiberation), FNombreElements(ANombreElements) {
  // Zero is accepted and gives an empty array; only a negative count is refused.
  if (ANombreElements < 0) throw ERangeError(String(SRangeError));
}

// The product is made in 64 bits so that Taille32 sees the true size: 300,000,000 elements of 8
// bytes give 2,400,000,000, not a wrapped number. Without an element serialiser the size is 0.
int32_t TSerialisateurParametreTableauTailleFixe::Taille() {
  const Ref<ISerialisateurParametre>& elements = Elements()->Serialisateur();
  return elements ? Taille32(int64_t{FNombreElements} * elements->Taille()) : 0;
}

// Copies through the element serialiser, not as one block, so that each element follows its own
// copying rule and ALiberer applies to each old destination element.
void TSerialisateurParametreTableauTailleFixe::CopierValeur(const void* ASource, void* ADestination, bool ALiberer) {
  const int32_t pas = ElementsMemoire().Taille;
  for (int64_t i = 0; i < FNombreElements; ++i)
    Elements()->CopierValeur(static_cast<const uint8_t*>(ASource) + i * pas,
                             static_cast<uint8_t*>(ADestination) + i * pas, ALiberer);
}

void TSerialisateurParametreTableauTailleFixe::FinaliserValeur(void* AAdresse, bool ALiberer) {
  FinaliserElements(static_cast<uint8_t*>(AAdresse), FNombreElements, ALiberer);
}

// No count goes into the data. The reader takes it from its own settings, so both sides must have
// the same FNombreElements.
void TSerialisateurParametreTableauTailleFixe::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                            TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  EcrireElements(AConteneur, AFormateur, AFormat, AEnPlace, static_cast<uint8_t*>(AConteneur.AdresseValeur()),
                 FNombreElements);
}

void TSerialisateurParametreTableauTailleFixe::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                          TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  LireElements(AConteneur, AFormateur, AFormat, AEnPlace, static_cast<uint8_t*>(AConteneur.AdresseValeur()),
               FNombreElements);
}

// The count is part of the encoding because the data does not state it: arrays of 3 and 4
// identical elements are not interchangeable.
bool TSerialisateurParametreTableauTailleFixe::MemeEncodage(TSerialisateurParametre& AAutre) {
  return TSerialisateurParametreTableau::MemeEncodage(AAutre) &&
         static_cast<TSerialisateurParametreTableauTailleFixe&>(AAutre).FNombreElements == FNombreElements;
}

void TSerialisateurParametreTableauTailleFixe::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreTableau::Serialiser(AFormateur, AFormat);
  AFormateur.WriteCardinal(static_cast<uint32_t>(FNombreElements));
}

void TSerialisateurParametreTableauTailleFixe::Deserialiser(IFormatter& AFormateur,
                                                            TypeClasseFormatSerialisation AFormat) {
  // The element serialiser must be read before the size check below, which multiplies by its
  // Taille().
  TSerialisateurParametreTableau::Deserialiser(AFormateur, AFormat);
  FNombreElements = LireTaille(AFormateur);
  Taille();  // a size beyond 32 bits is refused now
}

// The generic form holds only the element settings, so the number of elements cannot be recovered
// from it.
void TSerialisateurParametreTableauTailleFixe::DeserialiserGeneriqueV1(IFormatter&, TypeClasseFormatSerialisation) {
  throw EReadError(String(RS_TableauTailleFixeGenerique));
}

void TSerialisateurParametreTableauTailleFixe::EcrireDescription(IFormatter& AFormateur,
                                                                 TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreTableau::EcrireDescription(AFormateur, AFormat);
  ElementTrace(AFormateur, u"NombreElements", [&] { AFormateur.WriteCardinal(static_cast<uint32_t>(FNombreElements)); });
}

// ---- Dynamic array

TSerialisateurParametreTableauDynamique::TSerialisateurParametreTableauDynamique(bool AAutoLiberation)
    : TSerialisateurParametreTableau(AAutoLiberation) {}

// Must be called before values are handled. Both sets of operations are required: those of AForme
// copy, destroy and construct the whole array, while AOperations gives its length and elements.
// AOperations is kept by address and must outlive this object.
void TSerialisateurParametreTableauDynamique::DefinirDispositionMemoire(const TypeFormeMemoire& AForme,
                                                                        const TOperationsTableauDynamique* AOperations) {
  if (!AForme.Operations || !AOperations) throw EInvalidOperation(Format(RS_SansFormeMemoire_S, {ClassName()}));
  FOperations = AOperations;
  DefinirFormeMemoire(AForme);
}

int64_t TSerialisateurParametreTableauDynamique::Longueur(const void* AAdresse) {
  // The result is not used; the call comes before FOperations is followed, as that pointer is set
  // together with the memory form.
  Forme();
  return FOperations->Longueur(AAdresse);
}

void TSerialisateurParametreTableauDynamique::CopierValeur(const void* ASource, void* ADestination, bool ALiberer) {
  const TypeFormeMemoire& forme = Forme();
  // Copying a value onto itself must stop here, or ALiberer would release the very elements about
  // to be copied.
  if (ASource == ADestination) return;
  if (ALiberer)
    FinaliserElements(static_cast<uint8_t*>(FOperations->Elements(ADestination)), Longueur(ADestination), true);
  forme.Operations->Copier(ASource, ADestination);
}

// The elements are finalised first, while the array still holds them. Destroying then constructing
// leaves a valid empty array at the same address, which LireValeur relies on to set a new length.
void TSerialisateurParametreTableauDynamique::FinaliserValeur(void* AAdresse, bool ALiberer) {
  const TypeFormeMemoire& forme = Forme();
  if (ALiberer) FinaliserElements(static_cast<uint8_t*>(FOperations->Elements(AAdresse)), Longueur(AAdresse), true);
  forme.Operations->Detruire(AAdresse);
  forme.Operations->Construire(AAdresse);
}

void TSerialisateurParametreTableauDynamique::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                           TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  void* valeur = AConteneur.AdresseValeur();
  const int64_t nombre = Longueur(valeur);
  // The reader takes the count as a signed 32-bit number, so a larger one is refused before
  // anything is written.
  if (nombre > std::numeric_limits<int32_t>::max()) throw EWriteError(String(RS_ErreurEcritureFlux));
  AFormateur.WriteCardinal(static_cast<uint32_t>(nombre));
  EcrireElements(AConteneur, AFormateur, AFormat, AEnPlace, static_cast<uint8_t*>(FOperations->Elements(valeur)),
                 nombre);
}

void TSerialisateurParametreTableauDynamique::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                         TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  void* valeur = AConteneur.AdresseValeur();
  // The former content is dropped with ALiberer false, so the release of what its elements refer
  // to is not requested.
  FinaliserValeur(valeur, false);
  // A stored count above 2,147,483,647 turns negative here, for example 0xFFFFFFFF gives -1, and
  // the next line refuses it.
  const auto nombre = static_cast<int32_t>(AFormateur.ReadCardinal());
  VerifierTailleALire(AFormateur, nombre);
  // The length is set only once the count is accepted, and the element address is asked for
  // afterwards because resizing may change it.
  FOperations->SetLongueur(valeur, nombre);
  LireElements(AConteneur, AFormateur, AFormat, AEnPlace, static_cast<uint8_t*>(FOperations->Elements(valeur)),
               nombre);
}

// ---- Open array

namespace {
// An empty open array has no element: TailleMoinsUn -1.
constexpr TOperationsValeur kOperationsTableauOuvert{
    [](void* AV) { ::new (AV) TypeTableauOuvert(); }, [](void*) {},
    [](const void* AS, void* AD) { *static_cast<TypeTableauOuvert*>(AD) = *static_cast<const TypeTableauOuvert*>(AS); },
    [](void* AS, void* AD) { *static_cast<TypeTableauOuvert*>(AD) = *static_cast<TypeTableauOuvert*>(AS); }};
}  // namespace

TSerialisateurParametreTableauOuvert::TSerialisateurParametreTableauOuvert(bool AAutoLiberation)
    : TSerialisateurParametreTableau(AAutoLiberation) {
  // The value is the small descriptor, not the elements, so its form is known without an element
  // serialiser. Its operations copy the descriptor and destroy nothing.
  DefinirFormeMemoire({sizeof(TypeTableauOuvert), alignof(TypeTableauOuvert), &kOperationsTableauOuvert});
}

// Only the descriptor is copied: source and destination then designate the same elements. ALiberer
// has no effect.
void TSerialisateurParametreTableauOuvert::CopierValeur(const void* ASource, void* ADestination, bool) {
  *static_cast<TypeTableauOuvert*>(ADestination) = *static_cast<const TypeTableauOuvert*>(ASource);
}

// Finalises the elements when asked to, but leaves their memory and the descriptor as they are.
void TSerialisateurParametreTableauOuvert::FinaliserValeur(void* AAdresse, bool ALiberer) {
  const auto& tableau = *static_cast<const TypeTableauOuvert*>(AAdresse);
  if (!ALiberer || !tableau.PtrValeurs) return;
  FinaliserElements(static_cast<uint8_t*>(tableau.PtrValeurs), tableau.TailleMoinsUn + 1, true);
}

void TSerialisateurParametreTableauOuvert::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                        TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  const auto& tableau = *static_cast<const TypeTableauOuvert*>(AConteneur.AdresseValeur());
  // The count is one more than TailleMoinsUn, so the largest accepted value is 2,147,483,646, for
  // 2,147,483,647 elements.
  if (tableau.TailleMoinsUn >= std::numeric_limits<int32_t>::max()) throw EWriteError(String(RS_ErreurEcritureFlux));
  // The data holds the count less one: 3 elements are written as 2, and an empty array as
  // 0xFFFFFFFF.
  AFormateur.WriteCardinal(static_cast<uint32_t>(tableau.TailleMoinsUn));
  EcrireElements(AConteneur, AFormateur, AFormat, AEnPlace, static_cast<uint8_t*>(tableau.PtrValeurs),
                 tableau.TailleMoinsUn + 1);
}

void TSerialisateurParametreTableauOuvert::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                      TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  auto& tableau = *static_cast<TypeTableauOuvert*>(AConteneur.AdresseValeur());
  // The signed cast turns 0xFFFFFFFF back into -1, hence 0 elements. Widening before adding 1
  // keeps 2,147,483,647 from overflowing.
  const int64_t nombre = int64_t{static_cast<int32_t>(AFormateur.ReadCardinal())} + 1;
  VerifierTailleALire(AFormateur, nombre);
  // The descriptor stays empty until the elements are all read, so a failure on the way does not
  // leave it designating a half-read array.
  tableau = TypeTableauOuvert{};
  // The descriptor has no memory of its own for elements, so their storage is obtained from the
  // container.
  void* stockage = AConteneur.AllouerStockageSupplementaire(ElementsMemoire(), nombre);
  LireElements(AConteneur, AFormateur, AFormat, AEnPlace, static_cast<uint8_t*>(stockage), nombre);
  // An empty array gets a null pointer and -1, whatever the allocation returned.
  tableau = TypeTableauOuvert{nombre > 0 ? stockage : nullptr, nombre - 1};
}

}  // namespace orv
