/*
 * Turns declared entries into fresh menu items at each popup. The constructor hooks Construire to
 * the popup menu; Construire sorts the declarations, creates an item for each, fills it through
 * CopierItem, which recurses into the source's sub-entries, then lets the declaration's own
 * caption and image override what was copied. The new items are owned by the popup menu by
 * default, while the source entries are only borrowed: sorting and building both dereference them,
 * so a source must live as long as its declaration.
 */
#include "ui/menus/MenuContextuel.h"

#include <algorithm>

#include "foundation/text/ComparaisonLocale.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/ImgList.h"
#include "ui/menus/KBPopupMenu.h"

namespace orv {

// --- TMenuContextuelItem ---

TMenuContextuelItem::TMenuContextuelItem(TMenuItem* AMenuItem, uint32_t AGroupe, uint32_t ARang, int AImageInd,
                                         int AImageEna, StringView ACaption)
    : FMenuItem(AMenuItem),
      FGroupe(AGroupe),
      FCaption(ACaption),
      FImageInd(AImageInd),
      FImageEna(AImageEna),
      FRang(ARang) {}

// Defined here because the class holds a unique_ptr to the list type, which is still incomplete
// where the class is declared.
TMenuContextuelItem::~TMenuContextuelItem() = default;

String TMenuContextuelItem::Caption() const {
  if (!FCaption.empty()) return FCaption;
  return FMenuItem ? FMenuItem->Caption() : String();
}

// An entry without source counts as visible, with or without sub-entries, and SetVisible then has
// no effect. Enabled and SetEnabled follow the same rule.
bool TMenuContextuelItem::Visible() const { return EstSousMenu() || !FMenuItem || FMenuItem->Visible(); }

void TMenuContextuelItem::SetVisible(bool AValue) {
  if (FMenuItem) FMenuItem->SetVisible(AValue);
}

bool TMenuContextuelItem::Enabled() const { return EstSousMenu() || !FMenuItem || FMenuItem->Enabled(); }

void TMenuContextuelItem::SetEnabled(bool AValue) {
  if (FMenuItem) FMenuItem->SetEnabled(AValue);
}

// --- TListeMenuContextuelItem ---

TMenuContextuelItem& TListeMenuContextuelItem::Ajouter(TMenuItem* AMenuItem, uint32_t AGroupe, uint32_t ARang,
                                                       StringView ACaption, int AImageInd, int AImageEna) {
  FItems.push_back(std::make_unique<TMenuContextuelItem>(AMenuItem, AGroupe, ARang, AImageInd, AImageEna, ACaption));
  return *FItems.back();
}

TMenuContextuelItem& TListeMenuContextuelItem::GetElements(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format(SListIndexError, {AIndex}));
  return *FItems[static_cast<size_t>(AIndex)];
}

// For example (group 2, rank 0), (1, 5), (1, 3) become (1, 3), (1, 5), (2, 0). The sort is stable,
// so entries equal in group, rank and caption keep their order. CompareString returns a non-zero
// code for equal and greater too, hence the comparison with CSTR_LESS_THAN.
void TListeMenuContextuelItem::Trier() {
  std::stable_sort(FItems.begin(), FItems.end(), [](const auto& AA, const auto& AB) {
    if (AA->FGroupe != AB->FGroupe) return AA->FGroupe < AB->FGroupe;
    if (AA->FRang != AB->FRang) return AA->FRang < AB->FRang;
    const String a = AA->Caption();
    const String b = AB->Caption();
    return CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int32_t>(a.size()), b.data(),
                         static_cast<int32_t>(b.size())) == CSTR_LESS_THAN;
  });
}

// --- TMenuContextuel ---

TMenuContextuel::TMenuContextuel(TKBPopupMenu& AMenu)
    : TObjetInterfacable(false), FMenu(AMenu), FVieMenu(AMenu.JetonVie()) {
  FMenu.OnInitBeforePopup = [this](TComponent&) { Construire(); };
}

// FMenu may refer to a destroyed menu by now, so the life token is checked before it is touched.
// With a living menu the handler must go, because it captures this builder.
TMenuContextuel::~TMenuContextuel() {
  // A menu that outlives its builder pops up with its entries as they are.
  if (!FVieMenu.expired()) FMenu.OnInitBeforePopup = nullptr;
}

TMenuContextuelItem& TMenuContextuel::Ajouter(TMenuItem* AMenuItem, uint32_t AGroupe, uint32_t ARang) {
  // The count is taken before the insertion and over all groups: the fourth entry declared without
  // rank gets 3, and so falls after one of its group given rank 2.
  const uint32_t rang = ARang == 0 ? static_cast<uint32_t>(FElements.Count()) : ARang;
  return FElements.Ajouter(AMenuItem, AGroupe, rang, String(), -1, -1);
}

void TMenuContextuel::Construire() {
  TMenuItem& racine = FMenu.Items();
  racine.Clear();
  FElements.Trier();
  if (OnInitBeforePopup) {
    // The handler runs from a copy, so it may replace or clear the event while it runs. Entries it
    // declares come after the sort: they stay at the end for this popup and are sorted at the
    // next.
    TEvenementMenuContextuel gestionnaire = OnInitBeforePopup;
    gestionnaire(*this);
  }
  if (!FMenu.Images()) FMenu.SetImages(FElements.FImageList);

  const auto ajouterLigne = [this](TMenuItem& AParent) {
    TMenuItem* ligne = CreerItem(&FMenu);
    ligne->SetCaption(u"-");
    AParent.Add(*ligne);
  };
  for (int i = 0; i < FElements.Count(); ++i) {
    const TMenuContextuelItem& element = FElements.GetElements(i);
    // Relies on the sort having brought each group together: groups 1, 1, 2 give a single line,
    // before the third entry.
    if (i > 0 && element.FGroupe != FElements.GetElements(i - 1).FGroupe) ajouterLigne(racine);
    TMenuItem* m = CreerItem(&FMenu);
    racine.Add(*m);
    if (element.EstSousMenu()) {
      TListeMenuContextuelItem& sous = *element.FListeSousMenusAssocies;
      sous.Trier();
      bool unVisible = false;
      for (int j = 0; j < sous.Count(); ++j) {
        const TMenuContextuelItem& sousElement = sous.GetElements(j);
        if (j > 0 && sousElement.FGroupe != sous.GetElements(j - 1).FGroupe) ajouterLigne(*m);
        TMenuItem* s = CreerItem(&FMenu);
        m->Add(*s);
        // Only source entries are copied one level down.
        if (sousElement.FMenuItem) {
          CopierItem(*sousElement.FMenuItem, s);
          unVisible = unVisible || sousElement.FMenuItem->Visible();
        }
        AppliquerImage(sousElement, *s);
      }
      // A sub-menu none of whose entries shows would open empty.
      m->SetVisible(unVisible);
    } else if (element.FMenuItem) {
      CopierItem(*element.FMenuItem, m);
    }
    // Must follow CopierItem, which has just written the source's caption; here the declaration's
    // own caption wins when it has one.
    m->SetCaption(element.Caption());
    AppliquerImage(element, *m);
  }

  if (OnApresConstruction) {
    TNotifyEvent gestionnaire = OnApresConstruction;
    gestionnaire(FMenu);
  }
}

// The normal image is settled first, and an entry that has none stops there, so it never gets the
// disabled image. With FImageInd 4 and FImageEna 5, an enabled source shows 4 and a disabled one
// 5. With -1 and -1, as Ajouter declares them, a source's image 4 shows while it is enabled and
// gives way to no image when it is disabled.
void TMenuContextuel::AppliquerImage(const TMenuContextuelItem& AElement, TMenuItem& ACible) const {
  if (AElement.FImageInd != -1)
    ACible.SetImageIndex(AElement.FImageInd);
  else if (AElement.FMenuItem)
    ACible.SetImageIndex(AElement.FMenuItem->ImageIndex());
  if (ACible.ImageIndex() == -1) return;
  bool desactive;
  if (AElement.FMenuItem) {
    desactive = !AElement.FMenuItem->Enabled();
  } else {
    // Without source, the entry counts as disabled until one of its declared sub-entries has an
    // enabled source.
    desactive = true;
    if (const TListeMenuContextuelItem* sous = AElement.FListeSousMenusAssocies.get())
      for (int i = 0; i < sous->Count(); ++i)
        if (const TMenuItem* source = sous->GetElements(i).FMenuItem; source && source->Enabled()) desactive = false;
  }
  if (desactive) ACible.SetImageIndex(AElement.FImageEna);
}

// Sub-entries are appended to ACible without clearing it, so it must be a fresh item.
void TMenuContextuel::CopierItem(TMenuItem& ASource, TMenuItem*& ACible) {
  ACible->SetCaption(ASource.Caption());
  ACible->OnClick = ASource.OnClick;
  // The copy leaves the source's parents behind, so their state is folded into its own visibility
  // here.
  ACible->SetVisible(EstVisible(ASource));
  ACible->SetEnabled(ASource.Enabled());
  ACible->SetShortCut(ASource.ShortCut());
  if (TCustomImageList* images = ASource.SubMenuImages()) {
    // The copied list is owned by the new item and goes with it, and does not depend on the life
    // of the source's list.
    auto& copie = Creer<TImageList>(*ACible);
    copie.Assign(*images);
    ACible->SetSubMenuImages(&copie);
  }
  ACible->SetImageIndex(ASource.ImageIndex());
  ACible->SetTag(ASource.Tag());
  for (int i = 0; i < ASource.Count(); ++i) {
    TMenuItem* sous = CreerItem(&FMenu);
    ACible->Add(*sous);
    CopierItem(*ASource.Items(i), sous);
  }
}

// A disabled ancestor hides the entry, since its sub-menu could not be opened. The entry's own
// enabled state is not looked at: a disabled entry is still shown.
bool TMenuContextuel::EstVisible(const TMenuItem& AItem) {
  if (!AItem.Visible()) return false;
  for (const TMenuItem* parent = AItem.Parent(); parent; parent = parent->Parent())
    if (!parent->Visible() || !parent->Enabled()) return false;
  return true;
}

TMenuItem* TMenuContextuel::CreerItem(TComponent* AOwner) {
  return &Creer<TMenuItem>(AOwner ? *AOwner : static_cast<TComponent&>(FMenu));
}

}  // namespace orv
