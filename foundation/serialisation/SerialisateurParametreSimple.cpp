/*
 * Implements the serialisers of single values: strings, interface references, objects and raw
 * bytes. Each one treats the address in a container as its own C++ type and moves that value to or
 * from the formatter. They differ in ownership: strings manage their own memory, interface
 * references are counted, object pointers are freed only when the caller passes ALiberer, and raw
 * bytes own nothing. For interfaces and objects, AEnPlace selects between transferring a whole new
 * value and transferring just the content of the one already held.
 */
#include "foundation/serialisation/SerialisateurParametreSimple.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/Formateur.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// An interface reference lies as one interface pointer, which is also a
// pointer to its IInterface (interfaces derive singly and hold no data).
IInterface* LirePointeur(const void* AAdresse) {
  // The storage may hold a pointer to a derived interface; copying its bytes avoids reading it
  // through a different pointer type, which the aliasing rules forbid.
  IInterface* pointeur;
  std::memcpy(&pointeur, AAdresse, sizeof pointeur);
  return pointeur;
}
void EcrirePointeur(void* AAdresse, IInterface* APointeur) { std::memcpy(AAdresse, &APointeur, sizeof APointeur); }

// The operations are, in order: make null, release, copy with a new reference, and move. The
// release leaves the old pointer in the storage, so whoever goes on using that storage must
// overwrite it.
constexpr TOperationsValeur kOperationsInterface{[](void* AV) { EcrirePointeur(AV, nullptr); },
                                                 [](void* AV) {
                                                   if (IInterface* p = LirePointeur(AV)) p->_Release();
                                                 },
                                                 [](const void* AS, void* AD) {
                                                   IInterface* source = LirePointeur(AS);
                                                   // The new reference is taken before the old one is
                                                   // dropped. If both places hold the same object with
                                                   // a single reference, releasing first would destroy
                                                   // it before it could be stored.
                                                   if (source) source->_AddRef();
                                                   if (IInterface* ancien = LirePointeur(AD)) ancien->_Release();
                                                   EcrirePointeur(AD, source);
                                                 },
                                                 [](void* AS, void* AD) {
                                                   IInterface* source = LirePointeur(AS);
                                                   // The reference changes hands without touching the
                                                   // count, so the source must become null. Moving a
                                                   // place onto itself also works: the pointer is kept
                                                   // in source, the old value then reads as null, and
                                                   // the pointer is written back.
                                                   EcrirePointeur(AS, nullptr);
                                                   if (IInterface* ancien = LirePointeur(AD)) ancien->_Release();
                                                   EcrirePointeur(AD, source);
                                                 }};

// Object values lie as TObject*, whatever the class of the object, so that one read serves them
// all.
TObject* LireObjetPointe(const void* AAdresse) { return *static_cast<TObject* const*>(AAdresse); }

// Frees an object that a call owns: an interfaced one as soon as nothing
// references it.
void LibererObjet(TObject* AObjet) {
  // References may still be held on an interfaced object when the call ends, and a plain delete
  // would leave them dangling.
  if (auto* interfacable = dynamic_cast<TObjetInterfacable*>(AObjet)) interfacable->LibererDesQuePossible();
  else delete AObjet;
}

}  // namespace

// ---- String

TSerialisateurParametreString::TSerialisateurParametreString(bool AAutoLiberation)
    : TSerialisateurParametre(AAutoLiberation) {
  // The memory form describes the C++ String with its real size and operations, so that container
  // storage is constructed and destroyed as a String.
  DefinirFormeMemoire({sizeof(String), alignof(String), TypeInfo<String>()->Operations});
}

void TSerialisateurParametreString::CopierValeur(const void* ASource, void* ADestination, bool) {
  *static_cast<String*>(ADestination) = *static_cast<const String*>(ASource);
}

// The String is emptied but stays constructed, so the container can take another value afterwards.
void TSerialisateurParametreString::FinaliserValeur(void* AAdresse, bool) { static_cast<String*>(AAdresse)->clear(); }

void TSerialisateurParametreString::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation, bool) {
  // The in-place flag plays no part for strings: the same text is written either way.
  AFormateur.WriteString(*static_cast<const String*>(AConteneur.AdresseValeur()));
}

void TSerialisateurParametreString::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                               TypeClasseFormatSerialisation, bool) {
  *static_cast<String*>(AConteneur.AdresseValeur()) = AFormateur.ReadString();
}

const String& TSerialisateurParametreString::ValeurDuConteneur(const TConteneurParametre& AConteneur) {
  // The reference points into the container's current value. It follows later changes to that
  // value and must not be used once the container is freed.
  return *static_cast<const String*>(AConteneur.AdresseValeur());
}

void TSerialisateurParametreString::FixerValeurDuConteneur(TConteneurParametre& AConteneur, String AValeur) {
  *static_cast<String*>(AConteneur.AdresseValeur()) = std::move(AValeur);
}

// ---- Interface

TSerialisateurParametreInterface::TSerialisateurParametreInterface(bool AAutoLiberation, const Guid& AGuid)
    : TSerialisateurParametre(AAutoLiberation), FGuid(AGuid) {
  // The size covers one pointer, and the operations do the counting, so generic code that copies
  // or destroys the value keeps the references balanced.
  DefinirFormeMemoire({sizeof(IInterface*), alignof(IInterface*), &kOperationsInterface});
}

void TSerialisateurParametreInterface::CopierValeur(const void* ASource, void* ADestination, bool) {
  // When both places already hold the same pointer, the counts are right as they are and nothing
  // needs doing.
  if (LirePointeur(ASource) != LirePointeur(ADestination)) kOperationsInterface.Copier(ASource, ADestination);
}

void TSerialisateurParametreInterface::FinaliserValeur(void* AAdresse, bool) {
  kOperationsInterface.Detruire(AAdresse);
  // Detruire releases the reference but leaves the pointer behind; without this null, finalising
  // again would release the object a second time.
  EcrirePointeur(AAdresse, nullptr);
}

void TSerialisateurParametreInterface::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                    TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  IInterface* valeur = LirePointeur(AConteneur.AdresseValeur());
  // A new value is written by the formatter, null included. In place, the content alone is
  // written, and a null reference writes nothing, so the reading side must hold null there too.
  if (!AEnPlace) AFormateur.EcrireInterface(valeur, AFormat);
  else if (valeur) AFormat->Serialiser(valeur, AFormateur);
}

void TSerialisateurParametreInterface::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                  TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  if (!AEnPlace) {
    // This reference keeps the object just read alive until FixerValeurDuConteneur has obtained
    // its own through QueryInterface.
    Ref<IInterface> lu = AFormateur.LireInterface(AFormat);
    FixerValeurDuConteneur(AConteneur, lu.get());
  } else if (IInterface* valeur = LirePointeur(AConteneur.AdresseValeur())) {
    // The existing object is filled where it stands; the reference in the container and its count
    // do not change.
    AFormat->Deserialiser(valeur, AFormateur);
  }
}

bool TSerialisateurParametreInterface::EstCompatibleAvec(ISerialisateurParametre* AAutre) {
  // Size and alignment are the same for all interface references, so this test alone cannot tell
  // two interfaces apart; the Guid settles it. A serialiser that does not offer its Guid is not
  // compatible.
  if (!TSerialisateurParametre::EstCompatibleAvec(AAutre)) return false;
  Ref<ISerialisateurParametreInterface> autre = Interroger<ISerialisateurParametreInterface>(AAutre);
  return autre && autre->GetGuid() == FGuid;
}

bool TSerialisateurParametreInterface::MemeEncodage(TSerialisateurParametre& AAutre) {
  // The class is compared first, which the static_cast after it relies on.
  return TSerialisateurParametre::MemeEncodage(AAutre) &&
         static_cast<TSerialisateurParametreInterface&>(AAutre).FGuid == FGuid;
}

Ref<IInterface> TSerialisateurParametreInterface::ValeurDuConteneur(const TConteneurParametre& AConteneur) {
  return Ref<IInterface>(LirePointeur(AConteneur.AdresseValeur()));
}

void TSerialisateurParametreInterface::FixerValeurDuConteneur(TConteneurParametre& AConteneur, IInterface* AValeur) {
  void* converti = nullptr;
  // An object that does not support the interface of FGuid is stored as null, without an error.
  if (AValeur && AValeur->QueryInterface(FGuid, &converti) != S_OK) converti = nullptr;
  // The old reference goes only after QueryInterface has succeeded or failed: AValeur may be the
  // very object held here, with this as its last reference.
  kOperationsInterface.Detruire(AConteneur.AdresseValeur());
  // QueryInterface handed over a counted pointer of the interface of FGuid.
  EcrirePointeur(AConteneur.AdresseValeur(), static_cast<IInterface*>(converti));
}

void TSerialisateurParametreInterface::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Serialiser(AFormateur, AFormat);
  AFormateur.WriteGUID(FGuid);
}

void TSerialisateurParametreInterface::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Deserialiser(AFormateur, AFormat);
  // The Guid follows the base settings, in the order used by Serialiser; changing one side alone
  // would misread the description.
  FGuid = AFormateur.ReadGUID();
}

void TSerialisateurParametreInterface::EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::EcrireDescription(AFormateur, AFormat);
  ElementTrace(AFormateur, u"Guid", [&] { AFormateur.WriteGUID(FGuid); });
}

// ---- Object

TSerialisateurParametreObject::TSerialisateurParametreObject(bool AAutoLiberation, const ClassInfo* AClasseAttendue)
    : TSerialisateurParametre(AAutoLiberation),
      FClasseAttendue(AClasseAttendue ? AClasseAttendue : TObject::StaticClassType()) {
  // No operations are given because the pointer is not counted: destroying the storage leaves the
  // object alone, and freeing it depends on ALiberer in the methods below.
  DefinirFormeMemoire({sizeof(TObject*), alignof(TObject*), nullptr});
}

// Copies the pointer and not the object, so source and destination then share one object and only
// one of them may later be released with ALiberer.
void TSerialisateurParametreObject::CopierValeur(const void* ASource, void* ADestination, bool ALiberer) {
  TObject* source = LireObjetPointe(ASource);
  TObject*& destination = *static_cast<TObject**>(ADestination);
  // With equal pointers, releasing the destination would free the very object about to be stored.
  if (source == destination) return;
  if (ALiberer && destination) LibererObjet(destination);
  destination = source;
}

void TSerialisateurParametreObject::FinaliserValeur(void* AAdresse, bool ALiberer) {
  TObject*& valeur = *static_cast<TObject**>(AAdresse);
  if (ALiberer && valeur) LibererObjet(valeur);
  // The pointer is cleared even when the object is not freed, so a later release of the container
  // cannot reach an object that belongs to someone else.
  valeur = nullptr;
}

void TSerialisateurParametreObject::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  TObject* valeur = LireObjetPointe(AConteneur.AdresseValeur());
  if (!AEnPlace) AFormateur.EcrireObjet(valeur, AFormat);
  else if (valeur) AFormat->SerialiserObjet(valeur, AFormateur);
}

void TSerialisateurParametreObject::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                               TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  TObject*& valeur = *static_cast<TObject**>(AConteneur.AdresseValeur());
  // release() passes ownership to the raw pointer in the container; from then on the object is
  // freed through FinaliserValeur or CopierValeur with ALiberer set. FClasseAttendue is TObject's
  // class if the constructor received null.
  if (!AEnPlace) valeur = AFormateur.LireObjet(AFormat, FClasseAttendue).release();
  else if (valeur) AFormat->DeserialiserObjet(valeur, AFormateur);
}

TObject* TSerialisateurParametreObject::ValeurDuConteneur(const TConteneurParametre& AConteneur) {
  return LireObjetPointe(AConteneur.AdresseValeur());
}

void TSerialisateurParametreObject::FixerValeurDuConteneur(TConteneurParametre& AConteneur, TObject* AValeur) {
  *static_cast<TObject**>(AConteneur.AdresseValeur()) = AValeur;
}

// ---- Raw, Flottant

TSerialisateurParametreRaw::TSerialisateurParametreRaw(bool AAutoLiberation, int32_t ATailleUtile,
                                                       int32_t AAlignement, int32_t ATailleMemoire)
    : TSerialisateurParametre(AAutoLiberation) {
  Definir(ATailleUtile, AAlignement, ATailleMemoire);
}

// Three sizes are kept: the bytes that travel, the rounded Taille, and the size in C++ memory,
// which falls back to Taille when ATailleMemoire is 0 or less. For 3 useful bytes with an
// alignment of -1, the alignment becomes 3, Taille 4 and the memory size 4.
void TSerialisateurParametreRaw::Definir(int32_t ATailleUtile, int32_t AAlignement, int32_t ATailleMemoire) {
  if (ATailleUtile < 0) throw ERangeError(String(SRangeError));
  FTailleUtile = ATailleUtile;
  FAlignement = AAlignement == -1 ? ATailleUtile : AAlignement;
  FTaille = ArrondirTaille(ATailleUtile);
  DefinirFormeMemoire({ATailleMemoire > 0 ? ATailleMemoire : FTaille, 8, nullptr});
}

void TSerialisateurParametreRaw::CopierValeur(const void* ASource, void* ADestination, bool) {
  // The whole memory size is copied, beyond the useful bytes, and memmove allows the two places to
  // overlap.
  std::memmove(ADestination, ASource, static_cast<size_t>(Forme().Taille));
}

void TSerialisateurParametreRaw::FinaliserValeur(void* AAdresse, bool) {
  std::memset(AAdresse, 0, static_cast<size_t>(Forme().Taille));
}

void TSerialisateurParametreRaw::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                              TypeClasseFormatSerialisation, bool) {
  // Only the useful bytes travel; padding up to the memory size is left out.
  AFormateur.WriteBuffer(AConteneur.AdresseValeur(), FTailleUtile);
}

void TSerialisateurParametreRaw::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                            TypeClasseFormatSerialisation, bool) {
  // Asking for the form first makes a serialiser without one throw before it consumes any bytes
  // from the stream.
  const int32_t taille = Forme().Taille;
  auto* valeur = static_cast<uint8_t*>(AConteneur.AdresseValeur());
  AFormateur.ReadBuffer(valeur, FTailleUtile);
  // With FBooleen set, a first byte from 2 to 255 is brought down to 1, because a C++ bool may
  // hold only 0 or 1.
  if (FBooleen && valeur[0] > 1) valeur[0] = 1;
  // Clears what the stream did not supply: with 3 useful bytes in a memory size of 4, the byte at
  // index 3 becomes 0 instead of keeping an earlier value.
  if (taille > FTailleUtile) std::memset(valeur + FTailleUtile, 0, static_cast<size_t>(taille - FTailleUtile));
}

bool TSerialisateurParametreRaw::MemeEncodage(TSerialisateurParametre& AAutre) {
  // The useful size alone decides the bytes written, so differing alignments do not make two
  // encodings differ.
  return TSerialisateurParametre::MemeEncodage(AAutre) &&
         static_cast<TSerialisateurParametreRaw&>(AAutre).FTailleUtile == FTailleUtile;
}


void TSerialisateurParametreRaw::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Serialiser(AFormateur, AFormat);
  AFormateur.WriteCardinal(static_cast<uint32_t>(FTailleUtile));
  AFormateur.WriteCardinal(static_cast<uint32_t>(FAlignement));
}

void TSerialisateurParametreRaw::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Deserialiser(AFormateur, AFormat);
  const int32_t tailleUtile = LireTaille(AFormateur);
  // The alignment is not range-checked like the size: 0xFFFFFFFF becomes -1, which Definir
  // replaces with the useful size.
  const auto alignement = static_cast<int32_t>(AFormateur.ReadCardinal());
  Definir(tailleUtile, alignement, 0);
  // The base call had already withdrawn the memory form, but Definir sets one again, so it has to
  // be withdrawn after it.
  OublierFormeMemoire();
}

void TSerialisateurParametreRaw::SerialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  AFormateur.WriteCardinal(static_cast<uint32_t>(FTailleUtile));
}

void TSerialisateurParametreRaw::DeserialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  Definir(LireTaille(AFormateur), -1, 0);
  // This form carries only the useful size, and the alignment is taken from the rounded one: for 3
  // bytes, Definir sets 3 and this line changes it to 4.
  FAlignement = FTaille;
  OublierFormeMemoire();
}

void TSerialisateurParametreRaw::EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::EcrireDescription(AFormateur, AFormat);
  // The trace shows the rounded size beside the useful one, although Serialiser writes only the
  // useful size and the alignment, from which Definir computes the other.
  ElementTrace(AFormateur, u"TailleUtile", [&] { AFormateur.WriteCardinal(static_cast<uint32_t>(FTailleUtile)); });
  ElementTrace(AFormateur, u"Taille", [&] { AFormateur.WriteCardinal(static_cast<uint32_t>(FTaille)); });
  ElementTrace(AFormateur, u"Alignement", [&] { AFormateur.WriteCardinal(static_cast<uint32_t>(FAlignement)); });
}

}  // namespace orv
