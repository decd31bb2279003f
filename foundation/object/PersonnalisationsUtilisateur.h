// Per-user customisations: objects that each hold one piece of the user's
// display preferences (the column layout of a list, ...) and write themselves
// to a stream. The registry keeps, for every class declared "multiple", the
// customisations of that class by name, and creates them on demand through the
// instanciator declared with the class. Used on the GUI thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/object/DictionnaireObjetParClasse.h"
#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/Stream.h"

namespace orv {

enum TypeNaturePersistance : uint8_t { NP_Fichier, NP_Memoire, NP_Aucune };

// Called by what a customisation configures when the user changes something.
class INotifieurChangementPU : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E1F5E8DC-B298-4CA1-9ACE-69024ED6FB45}");
  virtual void NotifierChangement() = 0;
};

// Hands a customisation the stream it writes to or reads from.
class IFournisseurFluxPU : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{A28C677B-80DC-4D8E-9417-A2807EF9A9EC}");
  virtual TStream& Flux() = 0;
};

// Owned by its registry (not auto-free).
class TPersonnalisationUtilisateur : public TObjetInterfacable, public INotifieurChangementPU {
  ORV_CLASSE(TPersonnalisationUtilisateur, TObjetInterfacable, INotifieurChangementPU)
public:
  // ANumero1, ANumero2: kept for the customisation's owners. An empty name
  // becomes the class name.
  TPersonnalisationUtilisateur(uint16_t ANumero1, uint16_t ANumero2, TypeNaturePersistance ANature,
                               String ANom = {});

  void NotifierChangement() override { FModifie = true; }

  // Back to the defaults.
  virtual void Initialiser() {}
  virtual void EcrireFlux(const Ref<IFournisseurFluxPU>&) {}
  virtual bool LireFlux(const Ref<IFournisseurFluxPU>&) { return false; }

  void AfterConstruction() override;

  const String& Nom() const { return FNom; }
  uint16_t Numero1() const { return FNumero1; }
  uint16_t Numero2() const { return FNumero2; }
  TypeNaturePersistance NaturePersistance() const { return FNaturePersistance; }
  bool Modifie() const { return FModifie; }
  void SetModifie(bool AModifie) { FModifie = AModifie; }

private:
  uint16_t FNumero1;
  uint16_t FNumero2;
  String FNom;
  TypeNaturePersistance FNaturePersistance;
  bool FModifie = false;
};

class IInstanciateurPU : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{FF483817-AAC7-422D-A987-752C44EC875F}");
  // A new customisation of the declared class carrying that name.
  virtual std::unique_ptr<TPersonnalisationUtilisateur> InstancierPU(const String& ANom) = 0;
};

// The customisations of one multiple class, in their order; owns them.
class TListePersonnalisations : public TObject {
  ORV_CLASSE(TListePersonnalisations, TObject)
public:
  std::vector<std::unique_ptr<TPersonnalisationUtilisateur>> Elements;
};

class TPersonnalisationsUtilisateur_ : public TDictionnaireObjetParClasse {
  ORV_CLASSE(TPersonnalisationsUtilisateur_, TDictionnaireObjetParClasse)
public:
  struct TypeInfosPUMultiple {
    const ClassInfo* ClassType;
    std::vector<String> Masques;
    Ref<IInstanciateurPU> Instanciateur;
  };

  TPersonnalisationsUtilisateur_();
  ~TPersonnalisationsUtilisateur_() override;

  // Runs Declarer once the object is built.
  void AfterConstruction() override;

  // A class declared twice raises the dictionary's duplicate error.
  void DeclarerPUMultiple(const ClassInfo* AClassType, std::vector<String> AMasques,
                          const Ref<IInstanciateurPU>& AInstanciateur);
  // Appends to the list of the object's exact class; "Déclaration précoce
  // obligatoire" when that class was not declared.
  void AjouterPUMultiple(std::unique_ptr<TPersonnalisationUtilisateur> AObjet);
  // The instanciator of the last declaration of that exact class, nil when none.
  Ref<IInstanciateurPU> GetInstanciateurPU(const ClassInfo* AClassType) const;
  std::vector<TPersonnalisationUtilisateur*> GetTableauDeClassType(const ClassInfo* AClassType) const;
  // The customisations of every declared class, class by class in declaration order.
  std::vector<TPersonnalisationUtilisateur*> ListePUM() const;
  // The customisation named by the parts joined with "/" (case-sensitive);
  // created through the instanciator when asked; otherwise nil when
  // permissive, else "Objet de classe %s et de nom %s introuvable". Nil for a
  // class that was never declared.
  TPersonnalisationUtilisateur* GetPUMultiple(const ClassInfo* AClassType, std::span<const String> ANom,
                                              bool APermissif, bool ACreer);

  // The simple customisations, owned.
  std::vector<std::unique_ptr<TPersonnalisationUtilisateur>>& ListePU() { return FListePU; }

protected:
  virtual void Declarer() = 0;

private:
  TListePersonnalisations* Liste(const ClassInfo* AClassType) const;

  std::vector<std::unique_ptr<TPersonnalisationUtilisateur>> FListePU;
  std::vector<TypeInfosPUMultiple> FListePUM;
};

class TPersonnalisationsUtilisateurSimple : public TPersonnalisationsUtilisateur_ {
  ORV_CLASSE(TPersonnalisationsUtilisateurSimple, TPersonnalisationsUtilisateur_)
};

}  // namespace orv
