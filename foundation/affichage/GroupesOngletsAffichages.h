// The model behind the tabs of the main window: a tree of display objects. A collection is an
// ordered list of display objects (the tabs of one level); each object may own a sub-collection
// (its pages, shown as the tab's drop-down menu). The tree knows the current object of each level,
// whether each object is visible and active, brings visibility and captions up to date through a
// per-object event, and activates an object with its ancestors and descendants, each level able to
// veto. The tab strip draws one collection; the administration engine derives its tabs from
// TObjetAffichage; the administered-server manager activates pages by identifier. No windows here:
// the roles without windows use the same model. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/object/DictionnaireObjetParClasse.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/object/KbSet.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/JeuxCouleurs.h"
#include "foundation/properties/PiktFontCombinaisons.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"

namespace orv {

// A picture of the windows (the bitmap beside an object in a drop-down menu); none is made here.
class TBitmap;

class TCollectionAffichage;
class TObjetAffichage;

ORV_ENUMERATION(TypeChangementUpdateCollectionAffichage, uint8_t, CUCA_Structure, CUCA_Libelles);
// What an update changed: CUCA_Structure, the visibility or activity of an object; CUCA_Libelles, a
// caption or a hint.
using TypeChangementsUpdateCollectionAffichage =
    KbSet<TypeChangementUpdateCollectionAffichage, CUCA_Structure, CUCA_Libelles>;

// The state an update handler decides for its object.
struct TypeEtatObjetAffichage {
  bool Visible = true;
  bool Actif = true;
  bool ChangementForce = false;  // counts as a change of structure even when nothing changed
};

// AContexte: what the updater passes (the entity being refreshed), may be nil.
using TEvenementMiseAJourObjetAffichage =
    std::function<void(TObject* AContexte, TObjetAffichage& AObjet, TypeEtatObjetAffichage& AEtat)>;
// ACible: the object is the one asked for (not an ancestor or descendant activated with it).
using TEvenementActivationObjetAffichage = std::function<void(TObjetAffichage& AObjet, bool AParametre, bool ACible)>;
// AAutorise starts true; false vetoes the activation.
using TEvenementQueryActivationObjetAffichage =
    std::function<void(TObjetAffichage& AObjet, bool AParametre, bool& AAutorise)>;
using TEvenementDesactivationObjetAffichage = std::function<void(TObjetAffichage& AObjet, bool AParametre)>;

class TCollectionAffichage : public TObject {
  ORV_CLASSE(TCollectionAffichage, TObject)
public:
  // AOwner: the display object whose pages these are; nil for a root collection.
  explicit TCollectionAffichage(TObjetAffichage* AOwner);
  // Frees the dictionaries it owns (the extensions emptied first), then every display object.
  ~TCollectionAffichage() override;
  TCollectionAffichage(const TCollectionAffichage&) = delete;
  TCollectionAffichage& operator=(const TCollectionAffichage&) = delete;

  // Frees the owned dictionaries if any, then shares the given ones (not owned). The objects added
  // from then on receive them.
  void AffecterDictionnaires(TDictionnaireObjetParClasse* ADictionnaireObjets, TDictionnaireExtensions* AExtensions);
  // The same, the collection owning them (a root collection that makes its own).
  void AffecterDictionnaires(std::unique_ptr<TDictionnaireObjetParClasse> ADictionnaireObjets,
                             std::unique_ptr<TDictionnaireExtensions> AExtensions);

  // Appends the object and takes it (AObjet is emptied), gives it this collection and its
  // dictionaries, and answers its index. -1 when an object of the same identifier (ignoring case)
  // is already there: nothing is added and AObjet stays with the caller.
  int32_t Ajouter(std::unique_ptr<TObjetAffichage>& AObjet);
  // Makes an object of class T (arguments after the identifier passed on) and adds it; nil, and
  // nothing kept, when the identifier is already there.
  template <class T = TObjetAffichage, class... A>
  T* Creer(StringView AIdentifiant, A&&... AArgs) {
    std::unique_ptr<TObjetAffichage> objet = CreerPossede<T>(AIdentifiant, std::forward<A>(AArgs)...);
    T* resultat = static_cast<T*>(objet.get());
    return Ajouter(objet) < 0 ? nullptr : resultat;
  }

  // Nil outside 0..Nombre-1.
  TObjetAffichage* GetItemFromIndex(int32_t AIndex) const;
  // The first object whose identifier equals AID, both upper-cased with the user locale's rules.
  TObjetAffichage* GetItemFromID(StringView AID) const;
  int32_t IndexOf(const TObjetAffichage* AObjetAffichage) const;
  int32_t Nombre() const { return static_cast<int32_t>(FList.size()); }
  int32_t NombreVisibles() const;

  // Brings every object up to date through its OnMiseAJour, its pages first when it shows them,
  // and reports what changed. When the current object ends hidden or inactive, the next one
  // available at its level becomes current (no event).
  void Update(TObject* AContexte, TypeChangementsUpdateCollectionAffichage& AChangements);

  TObjetAffichage* Owner() const { return FOwner; }
  TObjetAffichage* ObjetAffichageCourant() const { return FObjetAffichageCourant; }
  // Stores it; no event.
  void SetObjetAffichageCourant(TObjetAffichage* AObjet) { FObjetAffichageCourant = AObjet; }
  TDictionnaireObjetParClasse* Objets() const { return FDictionnaireObjets; }
  TDictionnaireExtensions* Extensions() const { return FExtensions; }

private:
  friend class TObjetAffichage;
  void LibererDictionnairesPropres();

  TDictionnaireObjetParClasse* FDictionnaireObjets = nullptr;
  TDictionnaireExtensions* FExtensions = nullptr;
  bool FProprietaireDictionnaires = false;
  // The same two when the collection owns them.
  std::unique_ptr<TDictionnaireObjetParClasse> FDictionnaireObjetsPossede;
  std::unique_ptr<TDictionnaireExtensions> FExtensionsPossedees;
  TObjetAffichage* FObjetAffichageCourant = nullptr;
  std::vector<std::unique_ptr<TObjetAffichage>> FList;
  TObjetAffichage* FOwner;
};

// A tab or a page. Owned by its collection once added (built with automatic freeing off).
class TObjetAffichage : public TObjetInterfacable {
  ORV_CLASSE(TObjetAffichage, TObjetInterfacable)
public:
  // Visible and active.
  explicit TObjetAffichage(StringView AIdentifiant);
  ~TObjetAffichage() override;

  // The object's pages become ACollection, which shares the object's dictionaries and takes the
  // object as its owner. Nil removes them.
  void SetSousCollection(std::unique_ptr<TCollectionAffichage> ACollection);
  TCollectionAffichage* SousCollection() const { return FSousCollection.get(); }

  const String& Identifiant() const { return FIdentifiant; }
  TCollectionAffichage* Collection() const { return FCollection; }
  TDictionnaireObjetParClasse* Objets() const { return FDictionnaireObjets; }
  TDictionnaireExtensions* Extensions() const { return FExtensions; }

  // -1 without collection.
  int32_t IndexDansCollection() const;
  // It is the current object of its collection.
  bool EstCourant() const;
  // The owner of its collection (its parent object), nil at the root.
  TObjetAffichage* Proprietaire() const;
  // Visible and active, and so is every ancestor.
  bool EstAccessible() const;
  // Another object to make current when this one can no longer be: the first other visible and
  // active object of its level; with AMemeNiveau false and a parent, one of the parent's level
  // when none is, or when the parent is not accessible.
  TObjetAffichage* Suivant(bool AMemeNiveau) const;

  // Colours of its tab; the bitmap of its drop-down menu item.
  virtual TColor GetCouleurSelection() const { return 0x0000FF; }
  virtual TColor GetCouleurClaire() const { return clBtnFace; }
  virtual TColor GetCouleurAccent() const { return 0xE47501; }
  virtual TColor GetCouleurAuxiliaire() const { return 0; }
  virtual TBitmap* GetBitmapMenu() const { return nullptr; }

  TEvenementMiseAJourObjetAffichage OnMiseAJour;
  TEvenementActivationObjetAffichage OnActivation;
  TEvenementQueryActivationObjetAffichage OnQueryActivation;
  TEvenementDesactivationObjetAffichage OnDesactivation;

  String Libelle;
  String LibelleCourt;  // for narrow displays; may be empty
  TypeInfoChar InfoChar;
  String Hint;
  // Set through TSetupObjetAffichage, which keeps them true under AffichagesToujoursVisibles.
  bool Visible = true;
  bool Actif = true;

private:
  friend class TCollectionAffichage;

  String FIdentifiant;
  TCollectionAffichage* FCollection = nullptr;
  TDictionnaireObjetParClasse* FDictionnaireObjets = nullptr;
  TDictionnaireExtensions* FExtensions = nullptr;
  std::unique_ptr<TCollectionAffichage> FSousCollection;
};

// A display object carrying a colour set, which gives its tab colours.
class TGroupeDeTravail : public TObjetAffichage {
  ORV_CLASSE(TGroupeDeTravail, TObjetAffichage)
public:
  TGroupeDeTravail(StringView AIdentifiant, const TJeuxCouleurs& AJeuCouleurs);

  TColor GetCouleurSelection() const override { return FJeuCouleurs.CouleurFoncee; }
  TColor GetCouleurClaire() const override { return FJeuCouleurs.CouleurClaire; }
  TColor GetCouleurAccent() const override { return FJeuCouleurs.CouleurFoncee; }
  TColor GetCouleurAuxiliaire() const override { return FJeuCouleurs.CouleurClaire; }
  virtual TBitmap* GetImageGroupe() const { return nullptr; }
  virtual TJeuxCouleurs GetJeuCouleurs() const { return FJeuCouleurs; }

private:
  TJeuxCouleurs FJeuCouleurs;
};

// The setters of an object's state: the value given, or true under the library option
// AffichagesToujoursVisibles (every object always visible and active).
class TSetupObjetAffichage {
public:
  static void SetActif(TObjetAffichage& AObjetAffichage, bool AActif);
  static void SetVisible(TObjetAffichage& AObjetAffichage, bool AVisible);
};

// Activates AObjet: the current objects below it and, with AAvecParents, its ancestors are asked
// first (OnQueryActivation, the topmost ancestor first, the deepest descendant last); one refusal
// changes nothing and answers false. Otherwise, in the same order, each object's level deactivates
// its current object and those below it (OnDesactivation), then the object becomes current
// (OnActivation, ACible true for AObjet alone). False for nil.
bool ActiverObjetAffichage(TObjetAffichage* AObjet, bool AAvecParents, bool AParametre);

}  // namespace orv
