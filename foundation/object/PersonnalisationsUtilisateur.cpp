/*
 * Keeps named customisations grouped by class and creates missing ones on demand. Declarer, run
 * after construction, is where a subclass declares its classes: each gets an empty list in the
 * dictionary and an entry in FListePUM with its instanciator. Lookups go through Liste to the
 * class's elements, and GetPUMultiple falls back on the instanciator when asked to create. The
 * lists own the customisations; the pointers handed out are borrowed.
 */
#include "foundation/object/PersonnalisationsUtilisateur.h"

#include "foundation/object/Chaines_Objet.h"
#include "platform/rtl/Format.h"

namespace orv {

TPersonnalisationUtilisateur::TPersonnalisationUtilisateur(uint16_t ANumero1, uint16_t ANumero2,
                                                           TypeNaturePersistance ANature, String ANom)
    : TObjetInterfacable(false),
      FNumero1(ANumero1),
      FNumero2(ANumero2),
      FNom(std::move(ANom)),
      FNaturePersistance(ANature) {}

void TPersonnalisationUtilisateur::AfterConstruction() {
  Inherited::AfterConstruction();
  // Left until now because a constructor does not yet know the complete class, whose name is the
  // default.
  if (FNom.empty()) FNom = ClassName();
}

TPersonnalisationsUtilisateur_::TPersonnalisationsUtilisateur_() = default;

TPersonnalisationsUtilisateur_::~TPersonnalisationsUtilisateur_() {
  FListePU.clear();  // the simple ones first, then the lists with the dictionary
}

void TPersonnalisationsUtilisateur_::AfterConstruction() {
  Inherited::AfterConstruction();
  // Declarer is pure virtual here, so it cannot be called from this class's constructor.
  Declarer();
}

void TPersonnalisationsUtilisateur_::DeclarerPUMultiple(const ClassInfo* AClassType, std::vector<String> AMasques,
                                                        const Ref<IInstanciateurPU>& AInstanciateur) {
  auto liste = std::make_unique<TListePersonnalisations>();
  // Comes before the entry in FListePUM: when a second declaration raises, the unique_ptr still
  // frees the new list and no entry is added.
  EnregistrerObjet(AClassType, liste.get(), true);
  liste.release();  // owned by the dictionary now
  FListePUM.push_back({AClassType, std::move(AMasques), AInstanciateur});
}

TListePersonnalisations* TPersonnalisationsUtilisateur_::Liste(const ClassInfo* AClassType) const {
  TObject* objet = nullptr;
  TryGet_(AClassType, objet);
  // A null pointer goes through the cast as null, so callers test one result for both a missing
  // entry and an object of another type.
  return dynamic_cast<TListePersonnalisations*>(objet);
}

void TPersonnalisationsUtilisateur_::AjouterPUMultiple(std::unique_ptr<TPersonnalisationUtilisateur> AObjet) {
  TListePersonnalisations* liste = Liste(AObjet->ClassType());
  if (!liste) throw Exception(String(RS_DeclarationPrecoceObligatoire));
  liste->Elements.push_back(std::move(AObjet));
}

Ref<IInstanciateurPU> TPersonnalisationsUtilisateur_::GetInstanciateurPU(const ClassInfo* AClassType) const {
  for (auto it = FListePUM.rbegin(); it != FListePUM.rend(); ++it)
    if (it->ClassType == AClassType) return it->Instanciateur;
  return nullptr;
}

// An undeclared class gives an empty vector, not an error.
std::vector<TPersonnalisationUtilisateur*> TPersonnalisationsUtilisateur_::GetTableauDeClassType(
    const ClassInfo* AClassType) const {
  std::vector<TPersonnalisationUtilisateur*> resultat;
  if (TListePersonnalisations* liste = Liste(AClassType))
    for (const auto& pu : liste->Elements) resultat.push_back(pu.get());
  return resultat;
}

std::vector<TPersonnalisationUtilisateur*> TPersonnalisationsUtilisateur_::ListePUM() const {
  std::vector<TPersonnalisationUtilisateur*> resultat;
  for (const auto& declaration : FListePUM) {
    auto classe = GetTableauDeClassType(declaration.ClassType);
    resultat.insert(resultat.end(), classe.begin(), classe.end());
  }
  return resultat;
}

// The parts "A" and "B" look for "A/B", as does the single part "A/B". An undeclared class returns
// nil before APermissif is considered, so the exception concerns declared classes only.
TPersonnalisationUtilisateur* TPersonnalisationsUtilisateur_::GetPUMultiple(const ClassInfo* AClassType,
                                                                            std::span<const String> ANom,
                                                                            bool APermissif, bool ACreer) {
  String nom;
  for (size_t i = 0; i < ANom.size(); ++i) {
    if (i > 0) nom += u'/';
    nom += ANom[i];
  }
  TListePersonnalisations* liste = Liste(AClassType);
  if (!liste) return nullptr;
  for (const auto& pu : liste->Elements)
    if (pu->Nom() == nom) return pu.get();
  if (ACreer) {
    if (Ref<IInstanciateurPU> instanciateur = GetInstanciateurPU(AClassType)) {
      std::unique_ptr<TPersonnalisationUtilisateur> pu = instanciateur->InstancierPU(nom);
      // Runs before the object joins its list: if it throws, the registry is unchanged.
      pu->Initialiser();
      TPersonnalisationUtilisateur* resultat = pu.get();
      // Files the object under its own class, not AClassType, so that class must have been
      // declared too.
      AjouterPUMultiple(std::move(pu));
      return resultat;
    }
  }
  // Also reached when creation was asked for but the class was declared with a nil instanciator.
  if (APermissif) return nullptr;
  throw Exception(Format(RS_ObjetIntrouvable_SS, {AClassType->ClassName(), nom}));
}

}  // namespace orv
