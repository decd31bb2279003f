/*
 * Keeps named sectors and the actions placed in them, and renders them into a menu that is updated
 * in place. Sectors and elements are known by their index in FSecteurs and FElements, while
 * FRangSects and FRangElems list those indexes in display order. Adding or emptying must therefore
 * keep each pair in step. MettreAJourMenu finds the first element to show and ConstruireNiveau
 * walks on from there, reusing items made earlier. The structure also registers as a client of
 * each action it holds, so that a freed action is cleared from its elements.
 */
#include "app/fenetres/GestionStructureMenu.h"

#include <algorithm>

namespace orv {

TAction_RethinkLines::TAction_RethinkLines(TComponent* AOwner, TMenuItem& AMenu) : TAction(AOwner), FMenu(AMenu) {
  SetCaption(AMenu.Caption());
}

// Each sub-item's action is updated first because that can change its visibility, and the lines
// are then recomputed from the result.
bool TAction_RethinkLines::Update() {
  for (int i = 0; i < FMenu.Count(); ++i) FMenu.Items(i)->InitiateAction();
  FMenu.RethinkLines();
  return true;
}

TStructureMenu::~TStructureMenu() {
  // An action placed several times was registered as a client only once, so it is collected once
  // and released once.
  std::vector<TAction*> suivies;
  for (const TypeElement& e : FElements)
    if (e.action && std::find(suivies.begin(), suivies.end(), e.action) == suivies.end()) suivies.push_back(e.action);
  for (TAction* action : suivies) action->RetirerClient(*this);
}

void TStructureMenu::ActionLiberee(TBasicAction& AAction) {
  for (TypeElement& e : FElements)
    if (e.action == &AAction) e.action = nullptr;
}

// Called after the element has been erased; otherwise the search would still find it and the
// action would stay watched.
void TStructureMenu::OublierSiInutile(TAction* AAction) {
  if (!AAction) return;
  for (const TypeElement& e : FElements)
    if (e.action == AAction) return;
  AAction->RetirerClient(*this);
}

int32_t TStructureMenu::TrouverSecteur(StringView ALibelle) const {
  if (ALibelle.empty()) return -1;
  auto it = FLibelles.find(String(ALibelle));
  return it == FLibelles.end() ? -1 : it->second;
}

bool TStructureMenu::EstSous(int32_t ASecteur, int32_t APere) const {
  // A negative parent stands for the whole structure, so that rendering an unknown sector shows
  // everything.
  if (APere < 0) return true;
  // Bounded by the number of sectors: a parent set late cannot make the walk endless.
  for (size_t pas = 0; ASecteur >= 0 && pas <= FSecteurs.size(); ++pas) {
    if (ASecteur == APere) return true;
    ASecteur = FSecteurs[static_cast<size_t>(ASecteur)].pere;
  }
  return false;
}

int32_t TStructureMenu::RangSecteur(int32_t ASecteur) const {
  auto it = std::find(FRangSects.begin(), FRangSects.end(), ASecteur);
  return it == FRangSects.end() ? -1 : static_cast<int32_t>(it - FRangSects.begin());
}

int32_t TStructureMenu::AjouterSecteur(int32_t APere, StringView ALibelle) {
  if (const int32_t connu = TrouverSecteur(ALibelle); connu >= 0) {
    TypeSecteur& secteur = FSecteurs[static_cast<size_t>(connu)];
    // A sector never becomes its own ancestor.
    if (secteur.pere == -1 && APere >= 0 && !EstSous(APere, connu)) secteur.pere = APere;
    return connu;
  }
  const auto numero = static_cast<int32_t>(FSecteurs.size());
  // A named sector starts with a separator and an anonymous one without. Anonymous sectors stay
  // out of FLibelles, so TrouverSecteur cannot find them.
  FSecteurs.push_back(TypeSecteur{String(ALibelle), APere, !ALibelle.empty()});
  if (!ALibelle.empty()) FLibelles.emplace(String(ALibelle), numero);
  if (APere < 0) {
    FRangSects.push_back(numero);
    return numero;
  }
  // After the parent and whatever already lies under it.
  const int32_t rangPere = RangSecteur(APere);
  size_t apres = FRangSects.size();
  if (rangPere >= 0) {
    // With order 0, 1, 2 where 1 lies under 0, a new sector 3 under 0 starts at place 1, moves
    // past 1 to place 2, and gives 0, 1, 3, 2.
    apres = static_cast<size_t>(rangPere) + 1;
    for (size_t k = apres; k < FRangSects.size(); ++k)
      if (EstSous(FRangSects[k], APere)) apres = k + 1;
  }
  FRangSects.insert(FRangSects.begin() + static_cast<ptrdiff_t>(apres), numero);
  return numero;
}

void TStructureMenu::AjouterSecteurs(StringView AConteneur, const std::vector<String>& ASecteurs) {
  // The last sector is compared first because this is how an anonymous one can be found again: an
  // empty container name right after an anonymous sector continues that sector, whereas
  // TrouverSecteur returns -1 for an empty name and a new one would be made.
  int32_t conteneur = -1;
  if (!FSecteurs.empty() && EgalSansCasse(FSecteurs.back().libelle, AConteneur))
    conteneur = static_cast<int32_t>(FSecteurs.size()) - 1;
  else if (conteneur = TrouverSecteur(AConteneur); conteneur < 0)
    conteneur = AjouterSecteur(-1, AConteneur);
  for (const String& nom : ASecteurs) AjouterSecteur(conteneur, nom);
}

// Searches backwards from the end of the display order, first past later sectors, then within the
// sector itself. The number returned is an index into FElements, so it changes when ViderSecteur
// removes an element before it.
int32_t TStructureMenu::AjouterActionMenu(StringView AConteneur, TAction& AAction, TypePositionDansSecteur APosition) {
  const int32_t secteur = TrouverSecteur(AConteneur);
  if (secteur < 0) return -1;
  const int32_t rangSecteur = RangSecteur(secteur);
  auto secteurDe = [this](int32_t AElement) { return FElements[static_cast<size_t>(AElement)].secteur; };
  size_t k = FRangElems.size();
  // Before the elements of the sectors shown after this one (its own sub-sectors excepted).
  while (k > 0) {
    const int32_t s = secteurDe(FRangElems[k - 1]);
    if (s != secteur && !EstSous(s, secteur) && RangSecteur(s) > rangSecteur)
      --k;
    else
      break;
  }
  // Then among the sector's own elements by position.
  while (k > 0) {
    // If the sector shows A (aLaSuite) then Z (aLaFin), a new aLaSuite action steps over Z and
    // lands between them, a new auDebut action goes before A, and a new aLaFin action stays after
    // Z.
    const TypeElement& gauche = FElements[static_cast<size_t>(FRangElems[k - 1])];
    if (gauche.secteur == secteur && (APosition == auDebut || (APosition == aLaSuite && gauche.position == aLaFin)))
      --k;
    else
      break;
  }
  const auto numero = static_cast<int32_t>(FElements.size());
  FRangElems.insert(FRangElems.begin() + static_cast<ptrdiff_t>(k), numero);
  bool suivie = false;
  // This looks at the elements before the new one is stored, so the structure registers only for
  // the first placement of an action.
  for (const TypeElement& e : FElements) suivie = suivie || e.action == &AAction;
  if (!suivie) AAction.AjouterClient(*this);
  TypeElement element;
  element.action = &AAction;
  element.secteur = secteur;
  element.position = APosition;
  FElements.push_back(std::move(element));
  return numero;
}

void TStructureMenu::SetSeparateur(StringView ASecteur, bool AAvecSeparateur) {
  if (const int32_t s = TrouverSecteur(ASecteur); s >= 0) FSecteurs[static_cast<size_t>(s)].separat = AAvecSeparateur;
}

void TStructureMenu::ViderSecteur(int32_t ASecteur) {
  // Runs backwards because erasing shifts the later elements down by one, which leaves the indexes
  // still to visit unchanged.
  for (auto e = static_cast<int32_t>(FElements.size()) - 1; e >= 0; --e) {
    TypeElement& element = FElements[static_cast<size_t>(e)];
    if (element.secteur != ASecteur) continue;
    // An item its menu already freed is not freed twice.
    if (element.item && !element.vivant.expired()) Liberer(element.item);
    // Copied out before the erase, which makes the element reference invalid.
    TAction* action = element.action;
    FElements.erase(FElements.begin() + e);
    OublierSiInutile(action);
    // The display order must follow the shifted indexes: erasing element 1 from the order 2, 0, 1
    // leaves 2, 0, which becomes 1, 0.
    std::erase(FRangElems, e);
    for (int32_t& rang : FRangElems)
      if (rang > e) --rang;
  }
  for (auto s = static_cast<size_t>(ASecteur) + 1; s < FSecteurs.size(); ++s)
    if (FSecteurs[s].pere == ASecteur) ViderSecteur(static_cast<int32_t>(s));
}

void TStructureMenu::ViderContenu(StringView AConteneur) {
  if (const int32_t s = TrouverSecteur(AConteneur); s >= 0) ViderSecteur(s);
}

void TStructureMenu::MettreAJourMenu(TMenuItem& ATopMenu, StringView ASecteur) {
  const int32_t secteur = TrouverSecteur(ASecteur);
  size_t rang = 0;
  while (rang < FRangElems.size() && !EstSous(FElements[static_cast<size_t>(FRangElems[rang])].secteur, secteur))
    ++rang;
  ConstruireNiveau(ATopMenu, secteur, rang);
}

// On entry ARang is the first element to show, and i is the next place to fill in the menu.
// Everything before i is already right, and what remains after the last element is taken out at
// the end.
void TStructureMenu::ConstruireNiveau(TMenuItem& AMenu, int32_t ASecteur, size_t& ARang) {
  int i = 0;
  // Starting from the first element's own sector keeps a line from being put at the top of the
  // menu.
  int32_t precedent = ARang < FRangElems.size() ? FElements[static_cast<size_t>(FRangElems[ARang])].secteur : -1;
  for (; ARang < FRangElems.size(); ++ARang) {
    TypeElement& element = FElements[static_cast<size_t>(FRangElems[ARang])];
    const int32_t s = element.secteur;
    if (!EstSous(s, ASecteur)) break;
    // The action is gone: nothing to show, its old item is left as stale.
    if (element.libelle.empty() && !element.action) continue;
    // Entering another sector (not coming back to an ancestor's elements).
    if (s != precedent && !EstSous(precedent, s)) {
      const bool separe = FSecteurs[static_cast<size_t>(s)].separat;
      // A line already at this place is kept if the sector wants one and taken out if not, so
      // repeated renders do not pile up lines.
      if (i < AMenu.Count() && AMenu.Items(i)->IsLine()) {
        if (separe)
          ++i;
        else
          AMenu.Delete(i);
      } else if (separe) {
        auto& ligne = Creer<TMenuItem>(AMenu);
        ligne.SetCaption(u"-");
        AMenu.Insert(i++, ligne);
        AMenu.SetAutoLineReduction(maAutomatic);
      }
      precedent = s;
    }
    // The menu freed this item, so the pointer is dropped before anything uses it and a new item
    // is made below.
    if (element.item && element.vivant.expired()) element.item = nullptr;
    if (element.item) {
      const int place = AMenu.IndexOf(element.item);
      // An item found at place 4 when i is 2 needs two deletions at index 2, after which it stands
      // at place 2. An item not found in this menu gives an index below i and is inserted again.
      if (place >= i) {
        // What lies between is stale: out of the menu, still owned by it.
        for (int n = place - i; n > 0; --n) AMenu.Delete(i);
      } else {
        // Taken out earlier (a stale item of another render): back in its place.
        if (TMenuItem* parent = element.item->Parent()) parent->Remove(*element.item);
        AMenu.Insert(i, *element.item);
      }
    } else {
      element.item = &Creer<TMenuItem>(AMenu);
      element.vivant = element.item->JetonVie();
      AMenu.Insert(i, *element.item);
    }
    if (element.libelle.empty()) {
      if (element.item->Action() != element.action) element.item->SetAction(element.action);
    } else {
      element.item->SetCaption(element.libelle);
    }
    ++i;
  }
  while (AMenu.Count() > i) AMenu.Delete(AMenu.Count() - 1);
  // The menu is given its updating action once, on the first render, and later renders find it
  // there.
  if (!dynamic_cast<TAction_RethinkLines*>(AMenu.Action())) AMenu.SetAction(&Creer<TAction_RethinkLines>(AMenu, AMenu));
}

}  // namespace orv
