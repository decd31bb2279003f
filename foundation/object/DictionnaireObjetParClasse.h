// One object per class: services and caches keyed by a class reference, some
// owned by the dictionary (freed by it, last registered first), others only
// referred to.
#pragma once

#include <unordered_map>
#include <vector>

#include "foundation/object/ClassInfo.h"

namespace orv {

class TDictionnaireObjetParClasse : public TObject {
  ORV_CLASSE(TDictionnaireObjetParClasse, TObject)
public:
  // With AGetPermissif, Get_ answers nil for an unknown class instead of raising.
  explicit TDictionnaireObjetParClasse(bool AGetPermissif = false);
  ~TDictionnaireObjetParClasse() override;

  // Adds the pair; with ATenirObjet the dictionary owns AObjet from then on.
  // A class already present raises EListError and nothing is taken.
  void EnregistrerObjet(const ClassInfo* AClasse, TObject* AObjet, bool ATenirObjet);
  // Removes the class; an owned object is freed with ALibererSiProprietaire,
  // otherwise handed back to the caller.
  void DeEnregistrerObjet(const ClassInfo* AClasse, bool ALibererSiProprietaire);
  bool TryGet_(const ClassInfo* AClassType, TObject*& AObjet) const;
  // The object of the class; when absent, nil if the dictionary or the call
  // is permissive, otherwise "Classe non recensée <name>".
  TObject* Get_(const ClassInfo* AClassType, bool AGetPermissif = false) const;
  // Frees the owned objects, last registered first, then forgets everything.
  void Vider();
  // The classes of the owned objects, in the order they were registered.
  const std::vector<const ClassInfo*>& ClassesPossedees() const { return FLiberationListeClass; }

private:
  std::unordered_map<const ClassInfo*, TObject*> FDictionnaire;
  std::vector<const ClassInfo*> FLiberationListeClass;
  bool FGetPermissif;
};

}  // namespace orv
