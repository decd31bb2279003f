// The column personalisation dialog as a list panel reaches it: the
// description of each column it shows (and how descriptions are ordered),
// and the dialog behind the interfaces made by a factory that the lists'
// start-up registers once for the whole process (the dialog itself is in
// lists/colonnes). Without a registered factory no list can be
// personalised. GUI thread only. Also the pictures of the kinds of
// application shown in the connected-users list.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/object/Interface.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/object/TypeInfo.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/properties/PiktFontCombinaisons.h"
#include "platform/rtl/String.h"
#include "platform/vcl/Graphics.h"

namespace orv {

class TControl;
class TForm;

// What the dialog shows of one column.
struct TypeDescriptifColonne {
  String Nom;
  String LibelleCourt;
  String LibelleLong;
  String Hint;
  bool Visible = false;
  bool ToujoursVisible = false;
  bool Fixe = false;
  bool Cachee = false;
  bool Cumulable = false;
  bool Cumulee = false;
  bool AvecImgPaletteCouleur = false;
  bool FixedRight = false;
  bool EstAutogen = false;
  std::shared_ptr<TGraphic> Image;  // the title's picture, shared with the column
  TypeInfoChar InfoPiktFont;
  TColor Couleur = clNone;
  int32_t Rang = -1;  // position in the list's order
  // The group of columns (super-column) the column belongs to, 0 for none.
  int32_t IndexSurcolonne = 0;
  std::vector<TypeDescriptifColonne> Souscolonnes;

  static TypeDescriptifColonne Create(StringView ANom, StringView ALibelleCourt, StringView ALibelleLong,
                                      StringView AHint, bool AVisible, bool AToujoursVisible, bool AFixe, int32_t ARang,
                                      int32_t AIndexSurcolonne = 0);
  // A group of columns named "Surcol_<index>", titled ALibelle, holding APremiereSouscolonne and
  // taking its flags, hint and rank.
  static TypeDescriptifColonne CreateSurcol(StringView ALibelle, const TypeDescriptifColonne& APremiereSouscolonne);
  // Appends a sub-column; a generated group also joins its name and labels with the sub-column's
  // ("a / b"). The hints are always joined; the flags are those of either.
  void AjouterSouscolonne(const TypeDescriptifColonne& ASouscolonne);
};

class TUtilitaireDescriptifColonne {
public:
  // The order the dialog lists the columns in, stable: the columns fixed at
  // the right last, then by ascending rank, the shown before the hidden.
  static void Trier(std::vector<TypeDescriptifColonne>& ADescriptifs);
};

// The picture that stands for a kind of application of the product (in the
// connected-users list of a data server).
class IGestionColonneApplication : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{4C1E7A52-9B3D-4F06-8E2A-D75B19C3F840}");
  virtual void InitialiserImages() = 0;
  // The picture resource's name, "" when the table has none for that pair.
  virtual String GetImage(TypeProduitKerbel AProduit, TypeGenreApplicationKerbel AGenre) = 0;
  virtual int32_t GetImageParDefaut() = 0;

protected:
  ~IGestionColonneApplication() = default;
};

class TGestionColonneApplicationOV : public TObjetInterfacable, public IGestionColonneApplication {
  ORV_CLASSE(TGestionColonneApplicationOV, TObjetInterfacable, IGestionColonneApplication)
public:
  struct TypeImagesApplications {
    TypeProduitKerbel Produit;
    TypeGenreApplicationKerbel Genre;
    String Image;
  };

  TGestionColonneApplicationOV() : TObjetInterfacable(true) {}
  void InitialiserImages() override;
  String GetImage(TypeProduitKerbel AProduit, TypeGenreApplicationKerbel AGenre) override;
  // No default picture.
  int32_t GetImageParDefaut() override { return 0; }

private:
  std::vector<TypeImagesApplications> FImages;
};

// Which of the two lists of a transfer between lists (hidden and shown columns).
ORV_ENUMERATION(TypeListeSelection, uint8_t, Origine, Destination);

// What a screen adds to the dialog (its own settings); the dialog calls it.
class IDecorateurChoixColonne : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{9898C731-FA1F-41B7-B9BF-5D61AE467E77}");
  // The control shown on the dialog; aligned to the bottom or to the top.
  virtual TControl* GetControle() = 0;
  virtual bool AvecNotification() = 0;
  // The shown columns in order and the grouping count, after every change.
  virtual void Notifier(const std::vector<String>& ANomsAffiches, int32_t ANombreCumuls) = 0;

protected:
  ~IDecorateurChoixColonne() = default;
};

// A list that generates columns in numbers (one per count chosen); the
// dynamic dialog offers one combo box per utility with a caption.
class IUtilitaireAffichageColonneDynamique : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{D2D70607-FA91-4868-9401-BC61C308D03A}");
  virtual int32_t GetNombreCourant() = 0;
  virtual int32_t GetNombreMax() = 0;
  // The columns a change from the current count to ANombre concerns.
  virtual std::vector<String> GetNomsColonnes(int32_t ANombre) = 0;
  // "" : no combo box.
  virtual String GetCaption() = 0;
  virtual String GetLibelleCourt(StringView ANom) = 0;
  virtual String GetLibelleLong(StringView ANom) = 0;
  virtual String GetHint(StringView ANom) = 0;
  virtual bool GetVisibleParDefaut(StringView ANom) = 0;
  // At the dialog's creation, before anything else.
  virtual void MemoriserEtatInitial() = 0;
  // When the dialog is cancelled.
  virtual void RestaurerEtatInitial() = 0;
  // The content column a generated column of this name shows; -1 when the name is none of this
  // utility's (or shows nothing).
  virtual int32_t GetColonneContenu(StringView ANom) = 0;

protected:
  ~IUtilitaireAffichageColonneDynamique() = default;
};

// The dialog, for one personalisation.
class IFicheCPChoixColonne : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E1944340-5C6C-441F-BC61-A5F82ED3A27F}");
  // Loads the columns and builds both lists. ANombreCumulables: the columns that may group rows;
  // ANombreNiveauxMax 0 hides the grouping box. Two descriptions of one name raise.
  virtual void ConstruireAffichage(const std::vector<TypeDescriptifColonne>& ADescriptifs, int32_t ANombreCumulables,
                                   StringView ACaption, bool AAvecAucunCumul, int32_t ANombreCumuls,
                                   int32_t ANombreNiveauxMax, bool ADeuxColonnes) = 0;
  // Shows the default-widths button, running AAction when pressed (the dialog stays open).
  virtual void SetSurLargeursParDefaut(std::function<void()> AAction) = 0;
  virtual void SetDecorateur(Ref<IDecorateurChoixColonne> ADecorateur) = 0;
  virtual void RetirerDecorateur() = 0;
  virtual void Reinitialiser() = 0;
  virtual void SetCumulsLibres(bool ACumulsLibres) = 0;
  virtual void SetAvecSurcolonnes(bool AAvecSurcolonnes) = 0;
  virtual void SetSurcolonnes(const std::map<int32_t, TypeDescriptifColonne>& ASurcolonnes, bool AAvecSurcolonnes) = 0;
  // Every column in list order with whether it is shown; the number shown.
  virtual int32_t GetColonnesAffichees(std::vector<std::pair<String, bool>>& AColonnes) = 0;
  virtual std::vector<String> GetNomsColonnesAffichees() = 0;
  // The columns with their new rank, visibility and grouping.
  virtual std::vector<TypeDescriptifColonne> GetDescriptifs() = 0;
  virtual int32_t GetNombreCumuls() = 0;
  virtual int32_t GetNombreNiveauxMax() = 0;
  virtual bool GetOrdreFige() = 0;
  // The column shown at the 1-based row of a list.
  virtual String GetNomColonne(TypeListeSelection AZone, int32_t ALigne) = 0;
  virtual std::vector<String> GetColonnesCumulees() = 0;
  virtual const std::map<String, TypeDescriptifColonne>& GetDictionnaireDescriptifs() = 0;
  // 1 when the user validated.
  virtual int32_t ShowModal() = 0;
  virtual bool GetCumulsLibres() = 0;

protected:
  ~IFicheCPChoixColonne() = default;
};

// Makes the dialog for a parent form.
class IInstanciateurFicheChoixColonne : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{B606F973-F13D-4F22-A976-3F7368FEA518}");
  virtual Ref<IFicheCPChoixColonne> Creer(TForm* AParent) = 0;
  virtual Ref<IFicheCPChoixColonne> CreerDynamique(
      TForm* AParent, const std::vector<Ref<IUtilitaireAffichageColonneDynamique>>& AUtilitaires) = 0;

protected:
  ~IInstanciateurFicheChoixColonne() = default;
};

// The process's factory of the dialog (nil: none registered).
Ref<IInstanciateurFicheChoixColonne>& InstanciateurFicheChoixColonne();

}  // namespace orv
