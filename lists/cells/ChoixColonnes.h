// The column personalisation dialog as a list panel reaches it: the
// description of each column it shows, and the dialog behind three
// interfaces made by a factory that the application registers once for the
// whole process (the dialog itself belongs to the list-tables screens).
// Without a registered factory no list can be personalised. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/object/Interface.h"
#include "foundation/properties/PiktFontCombinaisons.h"
#include "platform/rtl/String.h"
#include "platform/vcl/Graphics.h"

namespace orv {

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
  int32_t Rang = -1;  // position in creation order, -1 when the name is not registered
  std::vector<TypeDescriptifColonne> Souscolonnes;

  static TypeDescriptifColonne Create(StringView ANom, StringView ALibelleCourt, StringView ALibelleLong,
                                      StringView AHint, bool AVisible, bool AToujoursVisible, bool AFixe,
                                      int32_t ARang);
};

class TUtilitaireDescriptifColonne {
public:
  // The order the dialog lists the columns in: by rank, the unregistered
  // names (rank -1) last, equal ranks in their given order.
  static void Trier(std::vector<TypeDescriptifColonne>& ADescriptifs);
};

// What a screen adds to the dialog (its own settings); the dialog calls it.
class IDecorateurChoixColonne : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6A0C2E4B-3F51-4D7B-9C0E-2B7D5A91C4E3}");

protected:
  ~IDecorateurChoixColonne() = default;
};

// The dialog, for one personalisation.
class IFicheCPChoixColonne : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{2F6B8D13-7C4A-4E25-A0B9-58E1C3D7F602}");
  virtual void Initialiser(const std::vector<TypeDescriptifColonne>& ADescriptifs, StringView ACaption,
                           int32_t ANombreCumuls, bool AAvecCumuls, bool AAvecTitresCourts) = 0;
  // The default-widths button shown, running AAction when pressed.
  virtual void SetActionParDefaut(std::function<void()> AAction) = 0;
  virtual void SetDecorateur(Ref<IDecorateurChoixColonne> ADecorateur) = 0;
  // 1 when the user validated.
  virtual int32_t ShowModal() = 0;
  // The user's choice: (column name, shown), in the chosen order.
  virtual std::vector<std::pair<String, bool>> Choix() = 0;
  virtual int32_t NombreCumuls() = 0;

protected:
  ~IFicheCPChoixColonne() = default;
};

// Makes the dialog for a parent form.
class IInstanciateurFicheChoixColonne : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{9D47B2A6-15E8-4C3F-8B61-0E7A2C5D93B8}");
  virtual Ref<IFicheCPChoixColonne> Creer(TForm* AParent) = 0;

protected:
  ~IInstanciateurFicheChoixColonne() = default;
};

// The process's factory of the dialog (nil: none registered).
Ref<IInstanciateurFicheChoixColonne>& InstanciateurFicheChoixColonne();

}  // namespace orv
