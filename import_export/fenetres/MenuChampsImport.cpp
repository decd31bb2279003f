/*
 * Turns the flat, ordered list of a view's fields into a nested pop-up menu. For each field it
 * walks the categories from the outermost inward, reusing or making one sub-menu per level, then
 * adds the field to the deepest one. The item's Tag carries the field's position, which a shared
 * click handler gives to the callback. The callbacks are copied into the items, so whatever they
 * capture must live as long as the menu.
 */
#include "import_export/fenetres/MenuChampsImport.h"

#include <vector>

#include "import_export/fenetres/Chaines_ImportSelectionChamps.h"
#include "import_export/moteur/ImportExportView.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Ressources.h"

namespace orv {

namespace {

TMenuItem& AjouterElement(TMenuItem& AParent, StringView ACaption, intptr_t ATag) {
  auto& element = Creer<TMenuItem>(AParent);
  element.SetCaption(ACaption);
  element.SetTag(ATag);
  AParent.Add(element);
  return element;
}

// The sub-menu of that caption under AParent (blanks at both ends ignored), made when missing.
TMenuItem& SousMenu(TMenuItem& AParent, StringView ACaption, bool& ACree) {
  // Only an item that already has children counts as a sub-menu, so a field whose caption equals a
  // category's is not mistaken for it. ConstruireMenuChamps puts something into each sub-menu it
  // makes before it goes on to the next field, so the sub-menu is found again.
  for (int i = 0; i < AParent.Count(); ++i) {
    TMenuItem& element = *AParent.Items(i);
    if (element.Count() > 0 && Trim(element.Caption()) == Trim(ACaption)) {
      ACree = false;
      return element;
    }
  }
  ACree = true;
  return AjouterElement(AParent, ACaption, 0);
}

}  // namespace

void ConstruireMenuChamps(TMenuItem& ARacine, const TViewImportExportTable& AVue,
                          std::function<void(intptr_t APosition)> AChoisir,
                          std::function<void(int32_t APositionCategorie)> ADupliquer) {
  ARacine.Clear();
  const TNotifyEvent choisir = [AChoisir](TComponent& ASender) {
    if (AChoisir) AChoisir(static_cast<TMenuItem&>(ASender).Tag());
  };
  AjouterElement(ARacine, LoadResString(RS_AAssocier), kTagSansChamp).OnClick = choisir;
  AjouterElement(ARacine, u"-", 0);
  for (int32_t position = 0; position < AVue.GetNombreChamps(); ++position) {
    const std::vector<String> categories = AVue.GetCategoriesChampParPosition(position);
    TMenuItem* parent = &ARacine;
    // After the loop, cree speaks for the last and deepest category only. Three fields under {A},
    // {A} and {B} give true, false and true; a field without category stays at the root with
    // false.
    bool cree = false;
    for (const String& categorie : categories) parent = &SousMenu(*parent, categorie, cree);
    // A new sub-menu of a duplicable category offers its copy first. The sub-menu's first field
    // is the one that makes it.
    int32_t positionCategorie = -1;
    // Only SousMenu sets cree to true, so passing this test also guarantees that categories is not
    // empty, which categories.back() below needs.
    if (cree && AVue.AvecDuplicationCategorie() && AVue.EstCategorieDuplicable(categories, positionCategorie)) {
      TMenuItem& ajouter =
          AjouterElement(*parent, Format(LoadResString(RS_AjouterCategorie_S), {categories.back()}), 0);
      ajouter.OnClick = [ADupliquer, positionCategorie](TComponent&) {
        if (ADupliquer) ADupliquer(positionCategorie);
      };
      AjouterElement(*parent, u"-", 0);
    }
    AjouterElement(*parent, AVue.GetLibelleChampParPosition(position, false), position).OnClick = choisir;
  }
}

}  // namespace orv
