/*
 * Turns an action list into menu items: each action's category path is split into levels, the
 * sub-menus are found by caption or created, and the item is hung under the last one. When the
 * list's pictures are merged behind those the parent already has, image indexes are translated
 * through a table. Each created sub-menu carries a THackedAction, whose visibility comes from
 * UnFilsVisible; these actions are updated at the end, once all the items are in place.
 */
#include "app/fenetres/UtilAffichageListeActions.h"

#include <map>
#include <vector>

#include "platform/rtl/Format.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"

namespace orv {

bool UnFilsVisible(TMenuItem& AMenu) {
  bool visible = false;
  // There is no early exit, because each child's action must be brought up to date even after a
  // visible one is found. A menu that is empty or holds just lines answers false.
  for (int i = 0; i < AMenu.Count(); ++i) {
    TMenuItem& fils = *AMenu.Items(i);
    fils.InitiateAction();
    if (fils.Visible() && !fils.IsLine()) visible = true;
  }
  return visible;
}

THackedAction::THackedAction(TComponent* AOwner, TMenuItem& AMenu)
    : TCustomAction(AOwner), FMenu(&AMenu), FVivant(AMenu.JetonVie()) {}

bool THackedAction::Update() {
  TMenuItem* menu = Menu();
  // The action belongs to the action list, so it can outlive its sub-menu; it then does nothing
  // and answers false.
  if (!menu) return false;
  const bool visible = UnFilsVisible(*menu);
  if (visible != Visible()) SetVisible(visible);
  return true;
}

namespace {

// A level of a category path: its caption and image (-1 for none).
struct TypeNiveauCategorie {
  String Libelle;
  int Image = -1;
};

// The levels of a category: nothing without "/", else every segment after
// the first; "Export<3>" is the caption "Export" with image 3.
std::vector<TypeNiveauCategorie> NiveauxCategorie(StringView ACategorie) {
  std::vector<TypeNiveauCategorie> niveaux;
  size_t debut = ACategorie.find(u'/');
  while (debut != StringView::npos) {
    const size_t fin = ACategorie.find(u'/', debut + 1);
    // In "Outils/Export<3>/PDF" the first pass takes "Export<3>", between the two slashes; the
    // second finds no further slash and takes "PDF" to the end.
    StringView segment = ACategorie.substr(debut + 1, fin == StringView::npos ? StringView::npos : fin - debut - 1);
    TypeNiveauCategorie niveau;
    const size_t chevron = segment.find(u'<');
    niveau.Libelle = String(segment.substr(0, chevron));
    if (chevron != StringView::npos) {
      // The closing ">" is optional, and a number that cannot be read leaves the image at -1:
      // "Export<x>" is "Export" without image.
      StringView nombre = segment.substr(chevron + 1);
      if (!nombre.empty() && nombre.back() == u'>') nombre.remove_suffix(1);
      int32_t image = -1;
      if (TryStrToInt(nombre, image)) niveau.Image = image;
    }
    niveaux.push_back(std::move(niveau));
    debut = fin;
  }
  return niveaux;
}

// A new item under AMenu's owner (AMenu itself when it has none, so that
// nothing is left without one).
TMenuItem& NouvelElement(TMenuItem& AMenu) {
  TComponent* proprietaire = AMenu.Owner() ? AMenu.Owner() : &AMenu;
  return Creer<TMenuItem>(*proprietaire);
}

// Appends the images of ASource to ACible and answers where each went (-1
// for an image that could not go: another size).
std::map<int, int> FusionnerImages(const TCustomImageList& ASource, TCustomImageList& ACible) {
  std::map<int, int> correspondance;
  const bool memeTaille = ASource.Width() == ACible.Width() && ASource.Height() == ACible.Height();
  for (int j = 0; j < ASource.Count(); ++j) {
    // Pictures of another size are all mapped to -1, so their items show no image rather than a
    // wrong one.
    if (!memeTaille) {
      correspondance[j] = -1;
      continue;
    }
    // Drawn on a key colour the picture never uses, which becomes transparent again.
    constexpr TColor kCle = 0x00FF00FF;
    TBitmap image;
    image.SetSize(ASource.Width(), ASource.Height());
    image.Canvas().Brush().SetColor(kCle);
    image.Canvas().FillRect(Rect(0, 0, ASource.Width(), ASource.Height()));
    ASource.Draw(image.Canvas(), 0, 0, j);
    // The index answered is the place in the target: with 5 pictures already there, source picture
    // 0 becomes 5 and picture 2 becomes 7.
    correspondance[j] = ACible.AddMasked(image, kCle);
  }
  return correspondance;
}

int Correspondante(const std::map<int, int>& ACorrespondance, int AIndex) {
  // An empty table means that nothing was renumbered, as after a plain copy, so the index stands.
  // A negative index means no image and is kept too.
  if (ACorrespondance.empty() || AIndex < 0) return AIndex;
  auto it = ACorrespondance.find(AIndex);
  return it == ACorrespondance.end() ? -1 : it->second;
}

}  // namespace

void TUtilAffichageListeActions::AjouterListeImage(TCustomImageList* AListeImages, TMenuItem& AMenuPere) {
  if (!AMenuPere.SubMenuImages()) AMenuPere.SetSubMenuImages(AListeImages);
}

int32_t TUtilAffichageListeActions::ConstruireMenu(TActionList& AListeActions, TMenuItem& AMenuPere,
                                                   bool AAvecSeparateur) {
  if (AListeActions.ActionCount() == 0) return 0;
  int32_t resultat = 0;
  // Index of the last item already there, -1 in an empty menu; it moves on with each item added
  // directly under the parent.
  int insertion = AMenuPere.Count() - 1;
  std::map<int, int> correspondance;
  // An empty parent starts afresh, otherwise each rebuild would pile pictures onto the previous
  // copy. The old list is freed only if the parent owns it, as it does the copy made below.
  if (AMenuPere.Count() == 0) {
    TCustomImageList* anciennes = AMenuPere.SubMenuImages();
    AMenuPere.SetSubMenuImages(nullptr);
    if (anciennes && anciennes->Owner() == &AMenuPere) Liberer(anciennes);
  }
  if (TCustomImageList* images = AListeActions.Images()) {
    if (!AMenuPere.SubMenuImages()) {
      auto& copie = Creer<TImageList>(AMenuPere);
      copie.Assign(*images);
      AMenuPere.SetSubMenuImages(&copie);
    } else {
      correspondance = FusionnerImages(*images, *AMenuPere.SubMenuImages());
    }
  }
  // At the insertion point, or at the end when it is the last place or beyond.
  auto inserer = [](TMenuItem& AMenu, int AIndex, TMenuItem& AItem) {
    if (AIndex >= 0 && AIndex < AMenu.Count() - 1)
      AMenu.Insert(AIndex + 1, AItem);
    else
      AMenu.Add(AItem);
  };
  if (AAvecSeparateur && insertion >= 0 && !AMenuPere.Items(insertion)->IsLine()) {
    TMenuItem& ligne = NouvelElement(AMenuPere);
    ligne.SetCaption(u"-");
    inserer(AMenuPere, insertion, ligne);
    ++insertion;
    ++resultat;
  }
  // The sub-menus created here are kept in creation order, parents before children, each with its
  // life token, so that the final updates skip one that has gone.
  std::vector<TMenuItem*> sousMenus;
  std::vector<std::weak_ptr<const bool>> sousMenusVivants;
  for (int a = 0; a < AListeActions.ActionCount(); ++a) {
    TCustomAction& action = *AListeActions.Actions(a);
    TMenuItem& element = NouvelElement(AMenuPere);
    element.SetAction(&action);
    element.SetTag(action.Tag());
    // The index comes from the action and refers to the list's own pictures, so it must be
    // translated after a merge.
    if (element.ImageIndex() >= 0 && !correspondance.empty())
      element.SetImageIndex(Correspondante(correspondance, element.ImageIndex()));
    action.Update();
    TMenuItem* menu = &AMenuPere;
    bool nouveauAuPremierNiveau = false;
    for (const TypeNiveauCategorie& niveau : NiveauxCategorie(action.Category())) {
      // Actions with the same category share one sub-menu: for two actions in "Outils/Export", the
      // first creates "Export" and counts one item, the second reuses it and adds nothing to the
      // result.
      TMenuItem* sous = menu->Find(niveau.Libelle);
      if (!sous) {
        sous = &NouvelElement(*menu);
        sous->SetCaption(niveau.Libelle);
        auto& hack = Creer<THackedAction>(AListeActions, *sous);
        hack.SetCaption(niveau.Libelle);
        hack.SetImageIndex(Correspondante(correspondance, niveau.Image));
        sous->SetAction(&hack);
        if (menu == &AMenuPere) {
          inserer(AMenuPere, insertion, *sous);
          nouveauAuPremierNiveau = true;
        } else {
          menu->Add(*sous);
        }
        sousMenus.push_back(sous);
        sousMenusVivants.push_back(sous->JetonVie());
      }
      menu = sous;
    }
    menu->Add(element);
    // Only direct additions count: the item itself when it has no sub-menu, or the first-level
    // sub-menu just created for it.
    if (nouveauAuPremierNiveau || menu == &AMenuPere) {
      ++insertion;
      ++resultat;
    }
  }
  // The deepest first, so that a level sees its sub-menus' visibility.
  for (size_t k = sousMenus.size(); k-- > 0;)
    if (!sousMenusVivants[k].expired())
      if (TBasicAction* hack = sousMenus[k]->Action()) hack->Update();
  return resultat;
}

}  // namespace orv
