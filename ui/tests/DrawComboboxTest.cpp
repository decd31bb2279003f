#include "ui/inputs/DrawCombobox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/ListeControlesDessines.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/KBDoubleBufferedCtrl.h"
#include "ui/inputs/DrawToggleSwitch.h"
#include "ui/inputs/KBListBox.h"

namespace orv {
namespace {

// A host (the grid's stand-in) with one combo box and one toggle switch, the
// combo box over the host's shared drop-down list.
class HoteCombo : public TKBDoubleBufferedCtrl {
public:
  explicit HoteCombo(TComponent* AOwner)
      : TKBDoubleBufferedCtrl(AOwner),
        Deroulante(TAutoCloseListBoxAbstractLinker::CreateControl(this)),
        Liste(*this),
        Combo(Liste.Creer<TDrawCombobox>()),
        Inter(Liste.Creer<TDrawToggleSwitch>()) {
    SetColor(clWhite);
    SetTabStop(true);
    Combo.FListe = Deroulante.get();
  }
  // Outlives the controls, as the grid's list does.
  std::unique_ptr<TAutoCloseListBoxAbstractLinker> Deroulante;
  TListeControlesDessines Liste;
  TDrawCombobox& Combo;
  TDrawToggleSwitch& Inter;
  int LargeurCombo = 0;

protected:
  void DessinerContenu() override {
    const int l = LargeurCombo > 0 ? LargeurCombo : Combo.GetPreferredWidth();
    Combo.SetBoundsRect(Rect(4, 4, 4 + l, 4 + Combo.GetHeight()));
    Combo.SetVisible(true);
    if (!Inter.FTexteDroite.empty()) {
      Inter.SetBoundsRect(Rect(4, 30, 4 + Inter.GetPreferredWidth(), 30 + Inter.GetHeight()));
      Inter.SetVisible(true);
    }
  }
  void MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) override {
    SetFocus();
    TKBDoubleBufferedCtrl::MouseDown(AButton, AShift, AX, AY);
  }
};

struct ComboSurForme {
  explicit ComboSurForme(int AIndice = 1, int ANombre = 3)
      : Dpi(Screen().PixelsPerInch()),
        Forme((DeclarerRessourcesDessin(), Screen().SetPixelsPerInch(96), std::make_unique<TForm>(nullptr))) {
    Forme->SetBounds(20, 20, 320, 300);
    Hote = new HoteCombo(Forme.get());
    Hote->SetParent(Forme.get());
    Hote->SetBounds(0, 0, 300, 56);
    for (int i = 0; i < ANombre; ++i) C().FItems->Add(u"Salle " + UTF8ToString(std::to_string(100 + i)));
    C().FIndiceChoisi = AIndice;
    Forme->Show();
    TraiterEvenements();
    Hote->SetFocus();
    TraiterEvenements();
  }
  ~ComboSurForme() {
    Forme.reset();
    Screen().SetPixelsPerInch(Dpi);
  }
  TDrawCombobox& C() { return Hote->Combo; }
  TPoint Centre() {
    const TRect r = C().GetBoundsRect();
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // The pointer really over the box, as the list's click-elsewhere rule reads it.
  void Cliquer() {
    auto curseur = DefinirPositionCurseurEssai(Hote->ClientToScreen(Centre()));
    SimulerClic(*Hote, Centre());
    TraiterEvenements();
  }
  void Redessiner() {
    Hote->Repaint();
    TraiterEvenements();
  }
  const int Dpi;
  std::unique_ptr<TForm> Forme;
  HoteCombo* Hote;
};

// The pixels of the text band darker than mid-grey (the text, never the box's background or frame).
int PixelsSombresTexte(HoteCombo& AHote) {
  const auto image = CaptureControle(AHote);
  const TRect t = AHote.Combo.FTextRect;
  int n = 0;
  for (int y = t.Top; y < t.Bottom; ++y)
    for (int x = t.Left; x < t.Right; ++x) {
      const TColor p = image->Canvas().Pixels(x, y);
      if ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) < 3 * 128) ++n;
    }
  return n;
}

TEST(TDrawCombobox, AnIndexOutOfTheItemsShowsNoTextAndNoItemHint) {
  ComboSurForme f(1);
  f.Redessiner();
  EXPECT_GT(PixelsSombresTexte(*f.Hote), 20) << "an item in range is drawn";
  EXPECT_EQ(f.C().GetItemText(), u"Salle 101");
  f.C().FIndiceChoisi = 5;
  f.Redessiner();
  EXPECT_EQ(PixelsSombresTexte(*f.Hote), 0);
  EXPECT_EQ(f.C().GetItemText(), u"");
  const TPoint p = f.Centre();
  EXPECT_EQ(f.C().HintAt(p.X, p.Y), u"");
  f.C().FHint = u"Salle du cours";
  EXPECT_EQ(f.C().HintAt(p.X, p.Y), u"Salle du cours");
}

// A click opens the shared list under the box on its item; a press while it
// is open closes it and opens nothing.
TEST(TDrawCombobox, APressOnAnOpenComboBoxClosesTheList) {
  ComboSurForme f(2);
  f.Redessiner();
  f.Cliquer();
  ASSERT_TRUE(f.Hote->Deroulante->DroppedDown());
  EXPECT_TRUE(f.C().FDeroule);
  EXPECT_EQ(f.Hote->Deroulante->GetItemIndex(), 2);
  EXPECT_EQ(f.Hote->Deroulante->ListBox().Items().Count(), 3);
  f.Cliquer();
  EXPECT_FALSE(f.Hote->Deroulante->DroppedDown());
  EXPECT_FALSE(f.C().FDeroule);
  EXPECT_FALSE(f.C().FDown);
  f.Cliquer();
  EXPECT_TRUE(f.Hote->Deroulante->DroppedDown()) << "the next click opens it again";
}

// Choosing with the keyboard: the list closes (hide handler), the choice is
// taken (accept handler), then the owner hears of the new index.
TEST(TDrawCombobox, AChoiceRunsHideThenAcceptThenOnChange) {
  ComboSurForme f(0);
  f.Redessiner();
  std::vector<std::string> journal;
  f.C().FOnChange = [&](TDrawCombobox& ASender, int AIndice) {
    journal.push_back("Change " + std::to_string(AIndice));
    EXPECT_FALSE(ASender.FDeroule);
  };
  f.Cliquer();
  ASSERT_TRUE(f.Hote->Deroulante->DroppedDown());
  TAbstractAutoCloseListBox& l = *f.Hote->Deroulante;
  TNotifyEvent fermeture = l.GetOnHide();
  TNotifyEvent acceptation = l.GetOnCloseAccept();
  l.SetOnHide([&, fermeture](TComponent& ASender) {
    journal.push_back("Hide");
    fermeture(ASender);
    EXPECT_FALSE(f.C().FDeroule);
  });
  l.SetOnCloseAccept([&, acceptation](TComponent& ASender) {
    journal.push_back("Accept");
    acceptation(ASender);
  });
  f.Hote->Deroulante->ListBox().DeplacerSelection(true);
  f.Hote->Deroulante->ListBox().DeplacerSelection(true);
  SimulerTouche(VK_RETURN);
  TraiterEvenements();
  EXPECT_EQ(journal, (std::vector<std::string>{"Hide", "Accept", "Change 2"}));
  EXPECT_EQ(f.C().FIndiceChoisi, 2);
  EXPECT_EQ(f.C().GetItemText(), u"Salle 102");
  EXPECT_FALSE(f.Hote->Deroulante->DroppedDown());
}

TEST(TDrawCombobox, TheHintAddsTheItemOnlyWhenTheBoxCutsIt) {
  struct Cas {
    int Largeur;  // 0: the preferred width
    const char16_t* Hint;
    const char16_t* Attendu;
  };
  for (const Cas& c : {Cas{0, u"Salle du cours", u"Salle du cours"}, Cas{0, u"", u""},
                       Cas{40, u"Salle du cours", u"Salle du cours\r\nSalle 101"}, Cas{40, u"", u"Salle 101"}}) {
    ComboSurForme f(1);
    f.Hote->LargeurCombo = c.Largeur;
    f.C().FHint = c.Hint;
    f.Redessiner();
    const TPoint p = f.Centre();
    EXPECT_EQ(f.C().HintAt(p.X, p.Y), String(c.Attendu)) << c.Largeur;
  }
}

// Rows: a closed combo box, the same open (its arrow lit), one whose index
// is out of its items, then a toggle switch off and on with both texts.
TEST(TDrawComboboxReference, ComboBoxesAndToggleSwitches) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TBitmap planche;
  planche.SetSize(200, 150);
  struct Ligne {
    int Indice;
    bool Ouvert;
  };
  const Ligne lignes[] = {{1, false}, {2, true}, {5, false}};
  int y = 0;
  for (const Ligne& l : lignes) {
    ComboSurForme f(l.Indice);
    f.C().FDeroule = l.Ouvert;
    f.Redessiner();
    planche.Canvas().CopyRect(Rect(0, y, 200, y + 26), CaptureControle(*f.Hote)->Canvas(), Rect(0, 0, 200, 26));
    y += 26;
  }
  for (bool valeur : {false, true}) {
    ComboSurForme f(1);
    f.Hote->Inter.FTexteGauche = u"Désactivé";
    f.Hote->Inter.FTexteDroite = u"Activé";
    f.Hote->Inter.SetValeur(valeur);
    f.Redessiner();
    planche.Canvas().CopyRect(Rect(0, y, 200, y + 24), CaptureControle(*f.Hote)->Canvas(), Rect(0, 28, 200, 52));
    y += 24;
  }
  EXPECT_TRUE(ComparerAvecReference(planche, "combo-interrupteur"));
}

}  // namespace
}  // namespace orv
