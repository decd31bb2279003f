/*
 * Maps each class to one object and keeps a second list of the classes whose object the dictionary
 * must free. Registration and removal keep the two in step: a class in the owned list has its
 * entry in the map, which Vider relies on when it uses the lookup result without a check. Get_
 * builds on TryGet_ and adds the choice between nil and an exception.
 */
#include "foundation/object/DictionnaireObjetParClasse.h"

#include <algorithm>

#include "foundation/object/Chaines_Objet.h"
#include "platform/rtl/Format.h"

namespace orv {

TDictionnaireObjetParClasse::TDictionnaireObjetParClasse(bool AGetPermissif)
    : FGetPermissif(AGetPermissif) {}

TDictionnaireObjetParClasse::~TDictionnaireObjetParClasse() { Vider(); }

void TDictionnaireObjetParClasse::EnregistrerObjet(const ClassInfo* AClasse, TObject* AObjet,
                                                   bool ATenirObjet) {
  if (!FDictionnaire.try_emplace(AClasse, AObjet).second) throw EListError(String(SGenericDuplicateItem));
  if (ATenirObjet) FLiberationListeClass.push_back(AClasse);
}

void TDictionnaireObjetParClasse::DeEnregistrerObjet(const ClassInfo* AClasse, bool ALibererSiProprietaire) {
  auto it = FDictionnaire.find(AClasse);
  if (it == FDictionnaire.end()) return;
  auto possede = std::find(FLiberationListeClass.begin(), FLiberationListeClass.end(), AClasse);
  // A class absent from this list is only referred to, so its object is left alone whatever
  // ALibererSiProprietaire says.
  if (possede != FLiberationListeClass.end()) {
    FLiberationListeClass.erase(possede);
    if (ALibererSiProprietaire) delete it->second;
  }
  FDictionnaire.erase(it);
}

bool TDictionnaireObjetParClasse::TryGet_(const ClassInfo* AClassType, TObject*& AObjet) const {
  auto it = FDictionnaire.find(AClassType);
  AObjet = it == FDictionnaire.end() ? nullptr : it->second;
  return it != FDictionnaire.end();
}

TObject* TDictionnaireObjetParClasse::Get_(const ClassInfo* AClassType, bool AGetPermissif) const {
  TObject* objet;
  if (TryGet_(AClassType, objet) || FGetPermissif || AGetPermissif) return objet;
  throw Exception(Format(RS_ClasseIntrouvable_S, {AClassType ? AClassType->ClassName() : String(u"nil")}));
}

void TDictionnaireObjetParClasse::Vider() {
  while (!FLiberationListeClass.empty()) {
    const ClassInfo* classe = FLiberationListeClass.back();
    FLiberationListeClass.pop_back();
    auto it = FDictionnaire.find(classe);
    TObject* objet = it->second;
    // The entry goes before the object is freed, so a destructor that consults the dictionary no
    // longer finds it.
    FDictionnaire.erase(it);
    delete objet;
  }
  FDictionnaire.clear();
}

}  // namespace orv
