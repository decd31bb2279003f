#include "ui/skin/KBSkinnable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Panel.h"

namespace orv {
namespace {

// A skinned container as the forms, frames and panels are: it owns the
// mixin and forwards ISkinnable to it.
template <class Base>
class TSkinnableEssai : public Base, public ISkinnable {
public:
  explicit TSkinnableEssai(TComponent* AOwner) : Base(AOwner), FSkinnable(this) {
    FSkinnable.SetOnInitialiseSkinData([this](TKBSkinData* ADonnees) { Evenements.push_back(ADonnees); });
  }
  TKBSkinData* GetKBSkinData() override { return FSkinnable.GetKBSkinData(); }
  void SetKBSkinData(TKBSkinData* ASkinData) override { FSkinnable.SetKBSkinData(ASkinData); }
  bool IsInitialized() override { return FSkinnable.IsInitialized(); }
  TEventInitSkinData GetOnInitialiseSkinData() override { return FSkinnable.GetOnInitialiseSkinData(); }
  void SetOnInitialiseSkinData(TEventInitSkinData AEvent) override {
    FSkinnable.SetOnInitialiseSkinData(std::move(AEvent));
  }
  bool GetUseSkinFont() override { return FSkinnable.GetUseSkinFont(); }
  void SetUseSkinFont(bool AValue) override { FSkinnable.SetUseSkinFont(AValue); }
  void ResetSkinData(bool ATraiteControleFils) override { FSkinnable.ResetSkinData(ATraiteControleFils); }

  TKBCustomSkinnable FSkinnable;
  std::vector<TKBSkinData*> Evenements;
};

// A form holding a plain panel holding a skinnable panel, and a skinnable
// panel directly on the form.
struct FormeEssai {
  FormeEssai() {
    Forme = std::make_unique<TSkinnableEssai<TForm>>(nullptr);
    Simple = new TPanel(Forme.get());
    Simple->SetParent(Forme.get());
    Interieur = new TSkinnableEssai<TPanel>(Forme.get());
    Interieur->SetParent(Simple);
    Voisin = new TSkinnableEssai<TPanel>(Forme.get());
    Voisin->SetParent(Forme.get());
  }
  std::unique_ptr<TSkinnableEssai<TForm>> Forme;
  TPanel* Simple;
  TSkinnableEssai<TPanel>* Interieur;
  TSkinnableEssai<TPanel>* Voisin;
  TKBSkinData Donnees{nullptr};
  TKBSkinData Autres{nullptr};
};

TEST(KBSkinnable, SkinDataReachesSkinnableDescendantsThroughPlainControls) {
  FormeEssai f;
  EXPECT_TRUE(f.Forme->GetUseSkinFont());
  EXPECT_FALSE(f.Interieur->IsInitialized());
  EXPECT_FALSE(TKBCustomSkinnable::EstInitialise(nullptr));

  f.Forme->SetKBSkinData(&f.Donnees);
  EXPECT_EQ(f.Interieur->GetKBSkinData(), &f.Donnees);
  EXPECT_EQ(f.Voisin->GetKBSkinData(), &f.Donnees);
  EXPECT_EQ(f.Forme->Evenements, std::vector<TKBSkinData*>{&f.Donnees});
  EXPECT_EQ(f.Interieur->Evenements, std::vector<TKBSkinData*>{&f.Donnees});

  // The same data again: nothing, not even below.
  f.Interieur->SetKBSkinData(&f.Autres);
  f.Forme->SetKBSkinData(&f.Donnees);
  EXPECT_EQ(f.Forme->Evenements.size(), 1u);
  EXPECT_EQ(f.Interieur->GetKBSkinData(), &f.Autres);

  // Nil goes down without any event.
  f.Forme->SetKBSkinData(nullptr);
  EXPECT_EQ(f.Interieur->GetKBSkinData(), nullptr);
  EXPECT_EQ(f.Voisin->GetKBSkinData(), nullptr);
  EXPECT_EQ(f.Forme->Evenements.size(), 1u);
  EXPECT_EQ(f.Interieur->Evenements.size(), 2u);
}

TEST(KBSkinnable, InitTakesTheNearestInitialisedParentsData) {
  FormeEssai f;
  EXPECT_FALSE(f.Interieur->FSkinnable.Init()) << "no parent holds skin data";
  f.Forme->FSkinnable.ResetSkinData(false);
  // Set on the form only, without propagation, as a form taking its skin.
  f.Forme->SetKBSkinData(&f.Donnees);
  f.Interieur->ResetSkinData(false);
  EXPECT_FALSE(f.Interieur->IsInitialized());
  EXPECT_EQ(f.Voisin->GetKBSkinData(), &f.Donnees) << "ResetSkinData(false) leaves the others";
  f.Interieur->FSkinnable.InitSiNecessaire();
  EXPECT_EQ(f.Interieur->GetKBSkinData(), &f.Donnees);

  // ResetSkinData(true) clears the descendants too.
  f.Forme->ResetSkinData(true);
  EXPECT_FALSE(f.Forme->IsInitialized());
  EXPECT_FALSE(f.Interieur->IsInitialized());
  TKBSkinData* trouvees = &f.Autres;
  EXPECT_FALSE(TOutilSkinnable::TrouverSkinDataParent(f.Interieur, trouvees));
  EXPECT_EQ(trouvees, nullptr);
}

}  // namespace
}  // namespace orv
