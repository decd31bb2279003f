// The pop-up of fields of the mapping frame: "A associer", a line, the fields under their
// categories' sub-menus, "Ajouter <category>" atop a duplicable category, and what a choice hands
// back.
#include "import_export/fenetres/MenuChampsImport.h"

#include <gtest/gtest.h>

#include "import_export/moteur/ImportExportView.h"
#include "import_export/moteur/tests/EssaisMoteur.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Menus.h"

namespace orv {
namespace {

// A plain field follows the duplicable group on purpose: copying the group has to push that field
// to higher positions, which the test reads back.
class TTableMenuEssai : public essai::TTableEssai {
  ORV_CLASSE(TTableMenuEssai, essai::TTableEssai)
public:
  using TTableEssai::TTableEssai;
  void DeclarerChamps() override {
    AjouterChamp(essai::Simple(u"Nom", true));
    AjouterChamp(essai::Simple(u"Prenom", false));
    AjouterChamp(
        std::make_unique<essai::TGroupeDuplicableEssai>(u"Responsable", 0, std::vector<String>{u"RNom", u"RTel"}));
    AjouterChamp(essai::Simple(u"Mail", false));
  }
  // Joins name and number with a space, so "RNom" and 2 give "RNom 2".
  String GetNomChampDuplique(StringView ANom, int32_t ANumero) const override {
    return String(ANom) + u" " + IntToStr(ANumero);
  }
};

// The categories below take this view's address, so it sits at namespace scope, where it lives as
// long as the program.
constexpr StringView kCategorieIdentite = u"Identité";

// Two fields share the caption "Nom", so only their sub-menu and position tell them apart.
// Responsable gets its sub-menu from being a group, without an entry in the category list, and
// Mail has neither, so it stays at the top level.
std::unique_ptr<TViewImportExportTable> VueMenu() {
  return std::make_unique<TViewImportExportTable>(
      nullptr, u"Users", u"Utilisateurs", TTableMenuEssai::StaticClassType(),
      std::vector<TypeViewImportExportChamp>{{u"Nom", u"Nom", 20},
                                             {u"Prenom", u"Prénom", 20},
                                             {u"Responsable", u"Responsable", 0},
                                             {u"RNom", u"Nom", 20},
                                             {u"RTel", u"Téléphone", 12},
                                             {u"Mail", u"Courriel", 30}},
      std::vector<TypeViewImportExportChampCategorie>{{u"Nom", &kCategorieIdentite}, {u"Prenom", &kCategorieIdentite}},
      TypeContexteImportExport{}, TypeInterfacesImportExport{});
}

// The menu as text: one line an item, indented by depth, "[n]" after a choice's caption.
void Decrire(const TMenuItem& AMenu, const std::string& AIndentation, std::string& ATexte) {
  for (int i = 0; i < AMenu.Count(); ++i) {
    const TMenuItem& element = *AMenu.Items(i);
    ATexte += AIndentation + UTF8Encode(element.Caption());
    // Separators and sub-menu parents carry no handler, so they print without a number. "Ajouter"
    // entries do have one but are left out by their caption, as they choose no field.
    if (element.OnClick && !element.Caption().starts_with(u"Ajouter "))
      ATexte += " [" + std::to_string(element.Tag()) + "]";
    ATexte += "\n";
    Decrire(element, AIndentation + "  ", ATexte);
  }
}

TEST(MenuChampsImport, FieldsUnderTheirCategoriesWithTheCopyOfADuplicableOne) {
  TComponent proprietaire(nullptr);
  TPopupMenu& menu = Creer<TPopupMenu>(proprietaire);
  auto vue = VueMenu();
  std::vector<intptr_t> choix;
  std::vector<int32_t> copies;
  // The add callback only changes the view. The menu keeps its old entries until this is called
  // again on the same root.
  const auto construire = [&] {
    ConstruireMenuChamps(
        menu.Items(), *vue, [&](intptr_t APosition) { choix.push_back(APosition); },
        [&](int32_t ACategorie) {
          copies.push_back(ACategorie);
          vue->DupliquerCategorieParPosition(ACategorie);
        });
  };
  construire();
  std::string texte;
  Decrire(menu.Items(), "", texte);
  // Positions count the fields alone: the group itself takes none, so Téléphone is 3 and Courriel
  // 4.
  EXPECT_EQ(texte,
            "A associer [-1]\n-\nIdentité\n  Nom [0]\n  Prénom [1]\nResponsable\n  Ajouter Responsable\n  -\n"
            "  Nom [2]\n  Téléphone [3]\nCourriel [4]\n");

  menu.Items().Items(0)->Click();
  // Top-level item 3 is Responsable, after "A associer", the line and Identité. Its own item 3 is
  // Téléphone, after "Ajouter", the line and Nom.
  menu.Items().Items(3)->Items(3)->Click();
  EXPECT_EQ(choix, (std::vector<intptr_t>{kTagSansChamp, 3}));

  // The copy, then the menu built again shows the new block.
  menu.Items().Items(3)->Items(0)->Click();
  // The callback gets the category's number, 0 here although Identité stands above it in the menu.
  EXPECT_EQ(copies, std::vector<int32_t>{0});
  construire();
  texte.clear();
  Decrire(menu.Items(), "", texte);
  // The copy lands right after its original and takes 4 and 5, which moves Courriel from 4 to 6.
  EXPECT_NE(texte.find("Responsable 2\n  Nom [4]\n  Téléphone [5]\nCourriel [6]\n"), std::string::npos) << texte;
}

}  // namespace
}  // namespace orv
