/*
 * Turns type descriptors into serialisers and interface declarations into service descriptions.
 * SerialisateurDuType picks a serialiser by kind and calls itself for the parts of records and
 * arrays; a part without a serialiser makes the whole null, while a descriptor that contradicts
 * itself throws. DecrireParametre adds a name and modes to that result, and the constructor calls
 * it for the results and parameters of an interface's methods and those of its parents.
 * DescriptionLocale first looks in a registry of factories, shared by the process under a mutex,
 * and builds the automatic description when none fits.
 */
#include "foundation/serialisation/InfoServiceInvocableAuto.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/SerialisateurParametreConverti.h"
#include "foundation/serialisation/SerialisateurParametreRecord.h"
#include "foundation/serialisation/SerialisateurParametreSimple.h"
#include "foundation/serialisation/SerialisateurParametreTableau.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// The alignment of a C++ value of the type (what alignof would say).
int32_t AlignementMemoire(PTypeInfo AType) {
  // Tested before the kind, so a converted type answers with its own alignment whatever its Kind
  // says.
  if (AType->Transmission) return AType->Transmission->Alignement;
  switch (AType->Kind) {
    case tkRecord: {
      // A record is as strict as its strictest field: fields aligned on 1, 8 and 4 give 8. A
      // record without fields gives 1.
      int32_t alignement = 1;
      for (const TChampEnregistrement& champ : AType->Champs)
        alignement = std::max(alignement, AlignementMemoire(champ.Type));
      return alignement;
    }
    case tkArray:
      return AType->Element ? AlignementMemoire(AType->Element) : 1;
    case tkSet:
      return 1;
    case tkUString:
    case tkDynArray:
    case tkInterface:
    case tkClass:
      return static_cast<int32_t>(alignof(void*));
    default:
      // The clamp keeps the result usable as a divisor in DispositionMemoireCompacte: a size of 0
      // gives 1, and a size of 16 gives 8.
      return std::clamp(AType->Taille, 1, 8);
  }
}

TypeFormeMemoire FormeMemoire(PTypeInfo AType) {
  return {AType->Taille, AlignementMemoire(AType), AType->Operations};
}

// Passes two sizes that may differ: ATailleUtile, chosen by the caller for the kind, and the size
// of the C++ value in memory, read from the descriptor.
template <class S>
Ref<ISerialisateurParametre> Raw(int32_t ATailleUtile, int32_t AAlignement, PTypeInfo AType) {
  return Creer<S>(true, ATailleUtile, AAlignement, AType->Taille);
}

Ref<ISerialisateurParametre> SerialisateurOrdinal(PTypeInfo AType) {
  // Recognised by descriptor address before OrdType is looked at, because the switch below would
  // give it a plain serialiser without the boolean mark.
  if (AType == TypeInfo<bool>()) {
    Ref<TSerialisateurParametreRaw> booleen = Creer<TSerialisateurParametreRaw>(true, 1, -1, AType->Taille);
    booleen->MarquerBooleen();
    return booleen;
  }
  // Only the width counts here: signed and unsigned ordinals of the same size share one
  // serialiser.
  switch (AType->OrdType) {
    case otSByte:
    case otUByte:
      return Raw<TSerialisateurParametreRaw>(1, -1, AType);
    case otSWord:
    case otUWord:
      return Raw<TSerialisateurParametreRaw>(2, -1, AType);
    case otSLong:
    case otULong:
      return Raw<TSerialisateurParametreRaw>(4, -1, AType);
  }
  return nullptr;
}

// The record's fields laid out as the C++ compiler lays them out, aligned or
// packed; the first layout giving the record's size and the fields' offsets
// tells whether the record is packed, and no layout is a fault of the
// descriptor.
bool DispositionMemoireCompacte(PTypeInfo AType) {
  // Computes the size the record would have under one layout. With fields of 1 and 4 bytes,
  // aligned on their size, the aligned sum goes 1, 4, 8 and the packed one 1, 5.
  auto taille = [&](bool ACompacte) {
    int64_t somme = 0;
    int64_t alignementMax = 1;
    for (const TChampEnregistrement& champ : AType->Champs) {
      if (!ACompacte) {
        const int64_t alignement = AlignementMemoire(champ.Type);
        // Rounds up to the next multiple of the alignment: 5 with alignment 4 gives (5 + 3) / 4 *
        // 4 = 8, and 8 stays 8.
        somme = (somme + alignement - 1) / alignement * alignement;
        alignementMax = std::max(alignementMax, alignement);
      }
      somme += champ.Type->Taille;
    }
    return ACompacte ? somme : (somme + alignementMax - 1) / alignementMax * alignementMax;
  };
  bool compacte = false;
  // The aligned layout is tried first, so a record whose two sizes agree counts as not packed.
  if (taille(false) != AType->Taille) {
    compacte = true;
    if (taille(true) != AType->Taille)
      throw Exception(Format(RS_TailleEnregistrementIncorrecte_S, {AType->Nom}));
  }
  // The right total is not enough, since fields in another order can add up to the same size; this
  // second pass compares the running position with the offset of each field.
  int64_t somme = 0;
  for (const TChampEnregistrement& champ : AType->Champs) {
    if (!compacte) {
      const int64_t alignement = AlignementMemoire(champ.Type);
      somme = (somme + alignement - 1) / alignement * alignement;
    }
    if (somme != champ.Offset) throw Exception(Format(RS_DecalageChampIncorrect_SS, {AType->Nom, champ.Nom}));
    somme += champ.Type->Taille;
  }
  return compacte;
}

// Builds a composite serialiser whose entries follow the order of the descriptor's fields; the
// offsets gathered along the way tell where each value sits in the C++ record.
Ref<ISerialisateurParametre> SerialisateurEnregistrement(PTypeInfo AType, std::span<const PTypeInfo> AInterdits) {
  Ref<TSerialisateurParametreRecord> record = Creer<TSerialisateurParametreRecord>(true);
  record->AjouterChamps(static_cast<int32_t>(AType->Champs.size()));
  std::vector<int32_t> offsets;
  for (size_t i = 0; i < AType->Champs.size(); ++i) {
    const TChampEnregistrement& champ = AType->Champs[i];
    Ref<ISerialisateurParametre> serialisateur = SerialisateurDuType(champ.Type, AInterdits);
    // One field without a serialiser gives up the whole record, and the half-filled one is
    // released on return.
    if (!serialisateur) return nullptr;
    TInfoParametreServiceInvocable& parametre = *record->Champ(static_cast<int32_t>(i));
    parametre.Nom = String(champ.Nom);
    parametre.SetSerialisateur(serialisateur);
    offsets.push_back(champ.Offset);
  }
  // Throws when the descriptor does not match the C++ record, so no layout is computed for such a
  // record.
  record->Compacte = DispositionMemoireCompacte(AType);
  record->CalculerDisposition();
  record->DefinirDispositionMemoire(FormeMemoire(AType), std::move(offsets));
  return record;
}

}  // namespace

Ref<ISerialisateurParametre> SerialisateurDuType(PTypeInfo ATypeInfo, std::span<const PTypeInfo> ATypesInterdits) {
  if (!ATypeInfo) return nullptr;
  // Compared by descriptor address, and before the conversion below, so a forbidden type is
  // refused even if it would travel as another one. The recursive calls pass the list on.
  if (std::find(ATypesInterdits.begin(), ATypesInterdits.end(), ATypeInfo) != ATypesInterdits.end())
    throw Exception(String(RS_TypeInterdit));
  if (const TTransmissionType* transmission = ATypeInfo->Transmission) {
    // The type sent in place of this one goes through the same choice, so it may be a record, an
    // array or itself a converted type.
    Ref<ISerialisateurParametre> transmis = SerialisateurDuType(transmission->TypeTransmis(), ATypesInterdits);
    if (!transmis) return nullptr;
    return Creer<TSerialisateurParametreConverti>(ATypeInfo, std::move(transmis));
  }
  switch (ATypeInfo->Kind) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkWChar:
      return SerialisateurOrdinal(ATypeInfo);
    case tkInt64:
      return Raw<TSerialisateurParametreRaw>(8, -1, ATypeInfo);
    case tkFloat:
      if (ATypeInfo->FloatType == ftSingle) return Raw<TSerialisateurParametreFlottant>(4, -1, ATypeInfo);
      if (ATypeInfo->FloatType == ftDouble) return Raw<TSerialisateurParametreFlottant>(8, -1, ATypeInfo);
      // Float types other than single and double travel as 8 raw bytes.
      return Raw<TSerialisateurParametreRaw>(8, -1, ATypeInfo);
    case tkSet:
      // Counts the bytes from the one holding Min to the one holding Max: a set of 10..17 gives 17
      // / 8 - 10 / 8 + 1 = 2 bytes, as bits 0 to 7 are not stored.
      return Raw<TSerialisateurParametreRaw>(static_cast<int32_t>(ATypeInfo->Max / 8 - ATypeInfo->Min / 8 + 1), 1,
                                             ATypeInfo);
    case tkClass:
      return Creer<TSerialisateurParametreObject>(true, ATypeInfo->Classe);
    case tkInterface:
      return Creer<TSerialisateurParametreInterface>(true, *ATypeInfo->IID);
    case tkUString:
      return Creer<TSerialisateurParametreString>(true);
    case tkArray: {
      // Without an element descriptor nothing can be built per element, so the array is sent as
      // one block of its full size.
      if (!ATypeInfo->Element) return Raw<TSerialisateurParametreRaw>(ATypeInfo->Taille, -1, ATypeInfo);
      Ref<ISerialisateurParametre> element = SerialisateurDuType(ATypeInfo->Element, ATypesInterdits);
      if (!element) return nullptr;
      Ref<TSerialisateurParametreTableauTailleFixe> tableau =
          Creer<TSerialisateurParametreTableauTailleFixe>(true, ATypeInfo->NombreElements);
      tableau->SetSerialisateurElements(element);
      // The product is taken on 64 bits so that a large count cannot overflow and match by
      // accident. Ten elements of 4 bytes must give an array of 40.
      if (int64_t{element->FormeMemoire()->Taille} * ATypeInfo->NombreElements != ATypeInfo->Taille)
        throw Exception(String(RS_TailleTableauFixeIncorrecte));
      tableau->DefinirDispositionMemoire(FormeMemoire(ATypeInfo));
      return tableau;
    }
    case tkRecord: {
      // Must come before the field analysis, which would otherwise build a composite record for
      // it.
      if (ATypeInfo == TypeInfo<Guid>()) return Raw<TSerialisateurParametreRaw>(16, 4, ATypeInfo);
      const auto& champs = ATypeInfo->Champs;
      // A last field at offset 0 after at least one other marks overlaid fields, which no
      // sequential layout could match. A single field at offset 0 is an ordinary record.
      if (champs.size() < 2 || champs.back().Offset != 0) return SerialisateurEnregistrement(ATypeInfo, ATypesInterdits);
      // Fields overlaid at offset 0: the record travels as its bytes.
      int32_t alignement = 1;
      for (const TChampEnregistrement& champ : champs) {
        // Built to prove that the field can be transmitted and to learn its alignment, then
        // dropped; the raw serialiser returned below does not hold it.
        Ref<ISerialisateurParametre> serialisateur = SerialisateurDuType(champ.Type, ATypesInterdits);
        if (!serialisateur) return nullptr;
        alignement = std::max(alignement, serialisateur->Alignement());
      }
      return Raw<TSerialisateurParametreRaw>(ATypeInfo->Taille, alignement, ATypeInfo);
    }
    case tkDynArray: {
      // Both are needed: the operations reach the elements inside the container, and the element
      // type gives their serialiser.
      if (!ATypeInfo->TableauDynamique || !ATypeInfo->Element) return nullptr;
      Ref<ISerialisateurParametre> element = SerialisateurDuType(ATypeInfo->Element, ATypesInterdits);
      if (!element) return nullptr;
      Ref<TSerialisateurParametreTableauDynamique> tableau = Creer<TSerialisateurParametreTableauDynamique>(true);
      tableau->SetSerialisateurElements(element);
      tableau->DefinirDispositionMemoire(FormeMemoire(ATypeInfo), ATypeInfo->TableauDynamique);
      return tableau;
    }
    default:
      return nullptr;
  }
}

// No list of forbidden types is passed on, so the element type is not restricted here.
Ref<ISerialisateurParametre> SerialisateurTableauOuvert(PTypeInfo ATypeElement) {
  Ref<ISerialisateurParametre> element = SerialisateurDuType(ATypeElement);
  if (!element) return nullptr;
  Ref<TSerialisateurParametreTableauOuvert> tableau = Creer<TSerialisateurParametreTableauOuvert>(true);
  tableau->SetSerialisateurElements(element);
  return tableau;
}

void DecrireParametre(TInfoParametreServiceInvocable& AParametre, StringView ANom, TParamFlags AFlags,
                      PTypeInfo AType) {
  AParametre.Nom = String(ANom);
  Ref<ISerialisateurParametre> serialisateur =
      AFlags.Contient(pfArray) ? SerialisateurTableauOuvert(AType) : SerialisateurDuType(AType);
  // A null AType ends here, as neither function makes a serialiser for it, so AType can be read
  // without a test further down.
  if (!serialisateur)
    throw Exception(Format(RS_TypeNonTransmissible_SS,
                           {ANom, AType ? (AType->Nom.empty() ? NomGenreType(AType->Kind) : AType->Nom) : u"?"}));
  AParametre.SetSerialisateur(serialisateur);

  // The first matching case wins, so the order matters. The first two need the exact flags; pfVar
  // goes before pfConst; a const double is passed by value, while a const string is passed by
  // reference.
  TypeModesParametre modes;
  if (AFlags.EstVide())
    modes = {mpEntrant};
  else if (AFlags == TParamFlags{pfAddress})
    modes = {mpEntrant, mpSortant};
  else if (AFlags.Contient(pfVar))
    modes = {mpEntrant, mpSortant, mpParReference};
  else if (AFlags.Contient(pfConst) && (AFlags.Contient(pfArray) || AType->Kind == tkFloat))
    modes = {mpEntrant};
  else if (AFlags.Contient(pfConst))
    modes = {mpEntrant, mpParReference};
  else if (AFlags.Contient(pfOut))
    modes = {mpSortant, mpParReference};
  // Added on top of whichever modes were chosen above.
  if (AType->Kind == tkSet) modes.Inclure(mpRegles32En64);
  AParametre.ModesAPriori = modes;
}

TInfoServiceInvocableAuto::TInfoServiceInvocableAuto(const TDeclarationInterfaceInvocable& ADeclaration,
                                                     uint32_t AAutorisationsSpeciales)
    : TInfoServiceInvocable(AAutorisationsSpeciales) {
  SetGuidService(ADeclaration.IID);
  SetNomService(String(ADeclaration.Nom));
  // Comes first because GetMethode below addresses entries by position, up to the end of the
  // interface's own range.
  SetNombreMethodes(ADeclaration.FinPositions());
  GetMethode(0)->Nom = u"QueryInterface";
  GetMethode(1)->Nom = u"_AddRef";
  GetMethode(2)->Nom = u"_Release";
  // Goes from the interface up to its ancestors. The order does not matter, since each declaration
  // writes from its own PremierePosition: with 3, its second method lands at 4.
  for (const TDeclarationInterfaceInvocable* declaration = &ADeclaration; declaration;
       declaration = declaration->Parent)
    for (size_t k = 0; k < declaration->Methodes.size(); ++k) {
      const TDeclarationMethode& declaree = declaration->Methodes[k];
      TInfoMethodeServiceInvocable& methode = *GetMethode(declaration->PremierePosition + static_cast<int32_t>(k));
      methode.Nom = String(declaree.Nom);
      methode.AvecValeurRetour = declaree.Resultat != nullptr;
      // Shifts the declared parameters to leave entry 0 to the result: a function of two
      // parameters has three entries, and a procedure of two has two.
      const int32_t premier = methode.AvecValeurRetour ? 1 : 0;
      methode.CreerParametres(static_cast<int32_t>(declaree.Parametres.size()) + premier);
      if (methode.AvecValeurRetour) DecrireParametre(*methode.Parametres(0), u"Result", {pfOut}, declaree.Resultat);
      for (size_t i = 0; i < declaree.Parametres.size(); ++i) {
        const TDeclarationParametre& parametre = declaree.Parametres[i];
        DecrireParametre(*methode.Parametres(static_cast<int32_t>(i) + premier), parametre.Nom, parametre.Drapeaux,
                         parametre.Type);
      }
      // Needs the parameters complete, hence its place after the loop.
      methode.CalculerPile();
    }
  // The address itself matters: DescriptionLocale compares it to tell whether a description
  // belongs to a declaration.
  SetDeclaration(&ADeclaration);
}

// ---- Descriptions this program declares for its services

namespace {

// A local static is built on first use, so a declaration made during the start-up of another unit
// finds the mutex ready.
std::mutex& VerrouDescriptionsLocales() {
  static std::mutex verrou;
  return verrou;
}

// Must be called with VerrouDescriptionsLocales held, for the map has no protection of its own.
std::map<Guid, TypeFabriqueDescriptionLocale>& DescriptionsLocales() {
  static std::map<Guid, TypeFabriqueDescriptionLocale> fabriques;
  return fabriques;
}

}  // namespace

void DeclarerDescriptionLocale(const Guid& AGuid, TypeFabriqueDescriptionLocale AFabrique) {
  std::lock_guard verrou(VerrouDescriptionsLocales());
  // An empty factory is stored like any other; DescriptionLocale tests for it after the lookup.
  DescriptionsLocales()[AGuid] = std::move(AFabrique);
}

Ref<IInfoServiceInvocable> DescriptionLocale(const TDeclarationInterfaceInvocable& ADeclaration,
                                             uint32_t AAutorisationsSpeciales) {
  // The factory is copied under the lock and run after its release, so it may itself call
  // DescriptionLocale or DeclarerDescriptionLocale without blocking on the mutex.
  TypeFabriqueDescriptionLocale fabrique;
  {
    std::lock_guard verrou(VerrouDescriptionsLocales());
    auto i = DescriptionsLocales().find(ADeclaration.IID);
    if (i != DescriptionsLocales().end()) fabrique = i->second;
  }
  if (fabrique) {
    Ref<IInfoServiceInvocable> info = fabrique(AAutorisationsSpeciales);
    // A factory's result is kept only if it was built from this very declaration object; a null
    // one, or one for another declaration, falls back to the automatic description.
    if (info && info->GetDeclaration() == &ADeclaration) return info;
  }
  return Creer<TInfoServiceInvocableAuto>(ADeclaration, AAutorisationsSpeciales);
}

}  // namespace orv
