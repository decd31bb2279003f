/*
 * Builds the internal menu from the bottom up: Configurer puts a line above the existing items,
 * then the caller's actions, then the environment choices, with each insertion made at position 0.
 * Every action is wrapped in an item that owns it. The environment actions share one information
 * service, which they write when executed and read back on update to set their check mark.
 */
#include "app/fenetres/MenuKerbel.h"

#include "foundation/properties/I_InformationApplication.h"

namespace orv {

TActionMenuKerbelEnvironnement::TActionMenuKerbelEnvironnement(TComponent* AOwner, uint8_t AEnvironnement,
                                                               Ref<IInformationApplication> AInformationApplication)
    : TActionMenuKerbel(AOwner),
      FEnvironnement(AEnvironnement),
      FInformationApplication(std::move(AInformationApplication)) {
  static constexpr const char16_t* kLibelles[] = {RS_EnvironnementProduction, RS_EnvironnementPreProduction,
                                                  RS_EnvironnementDeveloppement};
  // A value above 2 takes the first caption, which keeps the index inside the three entries.
  SetCaption(kLibelles[FEnvironnement <= 2 ? FEnvironnement : 0]);
}

bool TActionMenuKerbelEnvironnement::Execute() {
  // A disabled action leaves before the environment is touched.
  if (!Enabled()) return false;
  if (FInformationApplication) FInformationApplication->SetEnvironnement(FEnvironnement);
  TActionMenuKerbel::Execute();
  return true;
}

bool TActionMenuKerbelEnvironnement::Update() {
  // The check mark is worked out from the service each time, so choosing one environment needs no
  // code to uncheck the others.
  if (FInformationApplication) SetChecked(FInformationApplication->GetEnvironnement() == FEnvironnement);
  TActionMenuKerbel::Update();
  return true;
}

TMenuItemKerbel::TMenuItemKerbel(TComponent* AOwner, std::unique_ptr<TActionMenuKerbel> AAction)
    : TMenuItem(AOwner), FActionPossedee(std::move(AAction)) {
  // AAction is already moved from here, so the member is used; it must not be null, as its caption
  // is read next.
  SetAction(FActionPossedee.get());
  SetCaption(FActionPossedee->Caption());
}

TMenuItemKerbel::~TMenuItemKerbel() {
  // The item lets go of the action before it is freed, so it does not keep a pointer to a freed
  // object.
  SetAction(nullptr);
  Liberer(FActionPossedee.release());
}

namespace {

void InsererEnTete(TMenuItem& AMenu, TMenuItem& AItem) { AMenu.Insert(0, AItem); }

TMenuItem& NouvelleLigne(TMenuItem& AMenu) {
  TComponent* proprietaire = AMenu.Owner() ? AMenu.Owner() : &AMenu;
  auto& ligne = Creer<TMenuItem>(*proprietaire);
  ligne.SetCaption(u"-");
  return ligne;
}

// Inserts the actions at the top so that they read in order, then a line above them.
void AjouterEnTete(TMenuItem& AMenu, std::vector<std::unique_ptr<TActionMenuKerbel>> AActions) {
  TComponent* proprietaire = AMenu.Owner() ? AMenu.Owner() : &AMenu;
  bool uneAction = false;
  // Walked backwards because each insertion pushes the earlier ones down: for A, B, C the
  // insertions are C, B, A.
  for (auto it = AActions.rbegin(); it != AActions.rend(); ++it) {
    // Null entries are skipped, and a list with nothing else in it adds no line either.
    if (!*it) continue;
    InsererEnTete(AMenu, Creer<TMenuItemKerbel>(*proprietaire, std::move(*it)));
    uneAction = true;
  }
  if (uneAction) InsererEnTete(AMenu, NouvelleLigne(AMenu));
}

}  // namespace

bool TMenuKerbel::EstVisible() { return MenuInterneVisible(); }

void TMenuKerbel::AjouterSeparateur(TMenuItem& AMenuKerbel) { AMenuKerbel.Add(NouvelleLigne(AMenuKerbel)); }

void TMenuKerbel::AjouterMenuAction(TMenuItem& AMenuKerbel, std::unique_ptr<TActionMenuKerbel> AAction) {
  TComponent* proprietaire = AMenuKerbel.Owner() ? AMenuKerbel.Owner() : &AMenuKerbel;
  AMenuKerbel.Add(Creer<TMenuItemKerbel>(*proprietaire, std::move(AAction)));
}

bool TMenuKerbel::Configurer(TMenuItem& AMenuKerbel, Ref<IInformationApplication> AInformationApplication,
                             std::vector<std::unique_ptr<TActionMenuKerbel>> AActions) {
  if (!EstVisible()) return false;
  // Must come before the other insertions, which land above it. With an old item Y and one action
  // X, the finished menu reads line, 2, 1, 0, line, X, line, Y.
  if (AMenuKerbel.Count() > 0) InsererEnTete(AMenuKerbel, NouvelleLigne(AMenuKerbel));
  AjouterEnTete(AMenuKerbel, std::move(AActions));
  if (AInformationApplication && AInformationApplication->EnvironnementEnregistrable()) {
    std::vector<std::unique_ptr<TActionMenuKerbel>> environnements;
    // Each put at the top in turn: they read 2, 1, 0.
    for (uint8_t e = 3; e-- > 0;)
      environnements.push_back(std::make_unique<TActionMenuKerbelEnvironnement>(nullptr, e, AInformationApplication));
    AjouterEnTete(AMenuKerbel, std::move(environnements));
  }
  return true;
}

}  // namespace orv
