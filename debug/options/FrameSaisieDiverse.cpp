/*
 * Edits one variant value in a frame and runs that frame in a modal OK/Cancel dialog.
 * SaisirValeurProp turns a property value into the variant, SaisirValeurDiverse builds the frame
 * and its box, and the result travels back the same way once OK closes it. Initialiser must run
 * before LireValeur: it stores the kind, names, base and set size, from which LireValeur decides
 * which control to read and how to decode it. The two must therefore change together, since one
 * undoes the mapping of the other.
 */
#include "debug/options/FrameSaisieDiverse.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/inputs/KBCalendar.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBNumericEdit.h"
#include "ui/messages/KBBoiteDeDialogue.h"

namespace orv {

namespace {

// Starting size; Initialiser replaces the height with the one its visible controls need.
constexpr int kLargeurFrame = 396;
constexpr int kHauteurFrame = 96;

// Each control starts hidden and docked to the top of the scroll box, so the one Initialiser shows
// takes the first place whatever its type.
template <class T>
T& ControleEnHaut(TFrameDeSaisieDiverse& AFrame, TWinControl& AParent) {
  T& controle = Creer<T>(AFrame);
  controle.SetParent(&AParent);
  controle.SetAlignWithMargins(true);
  controle.SetAlign(alTop);
  controle.SetVisible(false);
  return controle;
}

// The hight a control takes in the box: its margins and its own height.
int HauteurOccupee(TControl& AControle) {
  return AControle.Margins().Top() + AControle.Height() + AControle.Margins().Bottom();
}

}  // namespace

TFrameDeSaisieDiverse::TFrameDeSaisieDiverse(TComponent* AOwner) : TKBSkinFrame(AOwner) {
  SetBounds(0, 0, kLargeurFrame, kHauteurFrame);
  PanelScrollBox = &Creer<TKBSkinPanel>(*this);
  PanelScrollBox->SetParent(this);
  PanelScrollBox->SetAlign(alClient);
  PanelScrollBox->SetBevelOuter(bvNone);
  PanelScrollBox->SetShowCaption(false);
  ScrollBoxSaisie = &Creer<TKBScrollBox>(*this);
  ScrollBoxSaisie->SetParent(PanelScrollBox);
  ScrollBoxSaisie->SetAlign(alClient);
  ScrollBoxSaisie->HorzScrollBar().SetVisible(false);
  ComboSaisie = &ControleEnHaut<TKBComboBox>(*this, *ScrollBoxSaisie);
  EditChaine = &ControleEnHaut<TKBEdit>(*this, *ScrollBoxSaisie);
  EditNumerique = &ControleEnHaut<TKBNumericEdit>(*this, *ScrollBoxSaisie);
  EditNumerique->SetDecimal(14);
  EditNumerique->SupportUpDownKeys = false;
  EditNumerique->Increment = 1.0;
  EditNumerique->LargeIncrement = 10.0;
  EditDate = &ControleEnHaut<TKBEditDateCalendar>(*this, *ScrollBoxSaisie);
  EditDate->SetJoursInterdits({});
  // One handler serves the text and number edits. The drop-down and the date edit are not given
  // it, so Enter keeps its usual meaning there.
  const TKeyEvent entree = [this](TComponent&, Word& AKey, TShiftState) { EditKeyDown(AKey); };
  EditChaine->OnKeyUp = entree;
  EditNumerique->OnKeyUp = entree;
}

TFrameDeSaisieDiverse::~TFrameDeSaisieDiverse() = default;

// The list is emptied along with the boxes, so no freed pointer stays in FCoches when the frame is
// filled again.
void TFrameDeSaisieDiverse::LibererCoches() {
  for (TKBCheckBox* coche : FCoches) Liberer(coche);
  FCoches.clear();
}

// Returns the control it shows, so a caller can show it and record it in FEditFocus in one
// statement.
TWinControl* TFrameDeSaisieDiverse::MontrerControle(TWinControl& AControle) {
  AControle.SetVisible(true);
  return &AControle;
}

void TFrameDeSaisieDiverse::Initialiser(const TValeurDiverse& AValeur, std::vector<String> ANoms, int32_t ABasse,
                                        int32_t ATailleSet) {
  // The variant's index serves directly as the kind, so TypeGenreValeurDiverse must list its
  // enumerators in the order of TValeurDiverse's alternatives.
  FGenre = AValeur.index();
  FNoms = std::move(ANoms);
  FBasse = ABasse;
  FTailleSet = ATailleSet;
  // A previous call may have shown another kind's control, so all four are hidden before one is
  // chosen.
  for (TControl* c : {static_cast<TControl*>(ComboSaisie), static_cast<TControl*>(EditChaine),
                      static_cast<TControl*>(EditNumerique), static_cast<TControl*>(EditDate)})
    c->SetVisible(false);
  LibererCoches();

  int hauteur = 0;
  FEditFocus = nullptr;
  const auto combo = [&](int32_t AIndex) {
    ComboSaisie->Items().Clear();
    for (const String& nom : FNoms) ComboSaisie->Items().Add(nom);
    ComboSaisie->SetItemIndex(AIndex);
    FEditFocus = MontrerControle(*ComboSaisie);
  };
  const auto numerique = [&](double AValeur, bool AEntier) {
    EditNumerique->SetValueType(AEntier ? vtInteger : vtFloat);
    EditNumerique->SetValue(AValeur);
    FEditFocus = MontrerControle(*EditNumerique);
  };
  switch (FGenre) {
    case gvInteger: {
      const int32_t v = std::get<gvInteger>(AValeur);
      // With names, the list index is the value less the base: for FBasse 1, value 3 selects index
      // 2, the third name, and LireValeur adds 1 back to get 3.
      if (!FNoms.empty())
        combo(v - FBasse);
      else
        numerique(v, true);
      break;
    }
    case gvCardinal: {
      const uint32_t v = std::get<gvCardinal>(AValeur);
      // A named cardinal is itself the list index: FBasse plays no part here, nor in LireValeur.
      if (!FNoms.empty())
        combo(static_cast<int32_t>(v));
      else
        numerique(v, true);
      break;
    }
    // Edited as text because the number edit is fed a double, which holds whole numbers exactly
    // only up to 2^53: 9007199254740993 would become 9007199254740992.
    case gvInt64:
      EditChaine->SetText(IntToStr(std::get<gvInt64>(AValeur)));
      FEditFocus = MontrerControle(*EditChaine);
      break;
    case gvDouble: numerique(std::get<gvDouble>(AValeur), false); break;
    case gvString:
      EditChaine->SetText(std::get<gvString>(AValeur));
      FEditFocus = MontrerControle(*EditChaine);
      break;
    case gvSet: {
      // Only the bytes that count are read.
      TypeSetOfByte ensemble;
      const TypeSetOfByte& source = std::get<gvSet>(AValeur);
      // The clamp keeps the index inside the 32 bytes of a set: a size of 40 copies 32 bytes, a
      // negative one copies none.
      for (int32_t i = 0; i < std::clamp(FTailleSet, 0, 32); ++i)
        ensemble.Octets[static_cast<size_t>(i)] = source.Octets[static_cast<size_t>(i)];
      // Without names the whole set is edited as its encoded text, left empty when the encoding
      // fails.
      if (FNoms.empty()) {
        String texte;
        if (!TEncodageSetOf::EncoderSetOfEnCHaine(texte, ensemble)) texte.clear();
        EditChaine->SetText(texte);
        FEditFocus = MontrerControle(*EditChaine);
        break;
      }
      // In reverse, each at the top: the first name ends first.
      for (size_t i = FNoms.size(); i-- > 0;) {
        TKBCheckBox& coche = Creer<TKBCheckBox>(*this);
        coche.SetParent(ScrollBoxSaisie);
        coche.SetAlignWithMargins(true);
        coche.SetAlign(alTop);
        coche.SetTop(0);
        coche.SetCaption(FNoms[i]);
        // The member number wraps at 256: with FBasse 250, the box at index 10 stands for 260 &
        // 0xFF = 4. LireValeur repeats this formula and must keep matching it.
        coche.SetChecked(ensemble.Contient(static_cast<uint8_t>((static_cast<int32_t>(i) + FBasse) & 0xFF)));
        // The loop runs backwards, so inserting at the front keeps FCoches[i] in step with
        // FNoms[i]; LireValeur derives the member from that index.
        FCoches.insert(FCoches.begin(), &coche);
      }
      for (TKBCheckBox* coche : FCoches) hauteur += HauteurOccupee(*coche);
      break;
    }
    case gvDate:
      EditDate->SetDate(std::get<gvDate>(AValeur));
      FEditFocus = MontrerControle(*EditDate);
      break;
  }
  // A single control sets the height from its bottom edge. For check boxes FEditFocus stays null,
  // so the sum of their heights made above is kept.
  if (FEditFocus != nullptr) hauteur = FEditFocus->Top() + FEditFocus->Height() + FEditFocus->Margins().Bottom();
  SetHeight(std::min(hauteur, kHauteurMaxSaisieDiverse));
}

bool TFrameDeSaisieDiverse::LireValeur(TValeurDiverse& AValeur) const {
  switch (FGenre) {
    case gvInteger:
      if (!FNoms.empty()) {
        // Added in 64 bits so that index plus base cannot overflow. No selection (index -1) and a
        // negative sum are both refused before AValeur is touched.
        const int64_t v = int64_t{ComboSaisie->ItemIndex()} + FBasse;
        if (ComboSaisie->ItemIndex() < 0 || v < 0) return false;
        AValeur.emplace<gvInteger>(static_cast<int32_t>(v));
      } else {
        // The fraction is dropped towards zero: 2.9 gives 2 and -2.9 gives -2.
        AValeur.emplace<gvInteger>(static_cast<int32_t>(std::trunc(EditNumerique->Value())));
      }
      return true;
    case gvCardinal:
      if (!FNoms.empty()) {
        if (ComboSaisie->ItemIndex() < 0) return false;
        AValeur.emplace<gvCardinal>(static_cast<uint32_t>(ComboSaisie->ItemIndex()));
      } else {
        AValeur.emplace<gvCardinal>(static_cast<uint32_t>(std::trunc(EditNumerique->Value())));
      }
      return true;
    case gvInt64: {
      int64_t v = 0;
      if (!TryStrToInt64(EditChaine->Text(), v)) return false;
      AValeur.emplace<gvInt64>(v);
      return true;
    }
    case gvDouble: AValeur.emplace<gvDouble>(EditNumerique->Value()); return true;
    case gvString: AValeur.emplace<gvString>(EditChaine->Text()); return true;
    case gvSet: {
      TypeSetOfByte lu;
      // With names the set is rebuilt from the ticked boxes alone, so a member that has no box is
      // not carried over from the old value within the bytes that count. Without names, a size
      // below 1 or a text that does not decode is refused.
      if (!FNoms.empty()) {
        for (size_t i = 0; i < FCoches.size(); ++i)
          if (FCoches[i]->Checked()) lu.Inclure(static_cast<uint8_t>((static_cast<int32_t>(i) + FBasse) & 0xFF));
      } else if (FTailleSet < 1 || !TEncodageSetOf::DecoderChaineEnSetOf(EditChaine->Text(), lu)) {
        return false;
      }
      // The bytes past the set's size are left as they were.
      TypeSetOfByte ensemble =
          std::holds_alternative<TypeSetOfByte>(AValeur) ? std::get<gvSet>(AValeur) : TypeSetOfByte{};
      // With FTailleSet 2, bytes 0 and 1 come from the controls and bytes 2 to 31 from AValeur.
      for (int32_t i = 0; i < std::clamp(FTailleSet, 0, 32); ++i)
        ensemble.Octets[static_cast<size_t>(i)] = lu.Octets[static_cast<size_t>(i)];
      AValeur.emplace<gvSet>(ensemble);
      return true;
    }
    case gvDate: AValeur.emplace<gvDate>(EditDate->Date()); return true;
  }
  // Reached when FGenre matches no kind, as for a variant left without a value, whose index is
  // variant_npos.
  return false;
}

void TFrameDeSaisieDiverse::EditKeyDown(Word& AKey) {
  if (AKey != VK_RETURN) return;
  // Outside a dialog, or in one without an OK button, Enter does nothing.
  if (TKBCustomBoiteDeDialogue* boite = BoiteDeDialogueDe(this))
    if (TKBButton* ok = boite->Bouton(KBBOK)) ok->Click();
}

bool SaisirValeurDiverse(TValeurDiverse& AValeur, StringView ATitre, TControl* APlacement,
                         const std::vector<String>& ANoms, int32_t ABasse, int32_t ATailleSet, TKBSkinData* ASkinData) {
  // The main form owns the frame and the box when there is one, else the application's component
  // does.
  TComponent* proprietaire = Application() != nullptr ? Application()->MainForm() : nullptr;
  if (proprietaire == nullptr) proprietaire = &ComposantApplication();
  TFrameDeSaisieDiverse& frame = Creer<TFrameDeSaisieDiverse>(*proprietaire);
  // The guards free both objects on every way out, exceptions included. Locals are destroyed in
  // reverse order, so the box goes before the frame it was given.
  struct TLiberation {
    TFrameDeSaisieDiverse* Frame;
    ~TLiberation() { Liberer(Frame); }
  } liberationFrame{&frame};
  TKBBoiteDeDialogueGenerale& boite =
      Creer<TKBBoiteDeDialogueGenerale>(*proprietaire, TKBBDBoutons{KBBCancel, KBBOK}, ATitre, &frame);
  struct TLiberationBoite {
    TKBBoiteDeDialogueGenerale* Boite;
    ~TLiberationBoite() { Liberer(Boite); }
  } liberationBoite{&boite};
  if (ASkinData != nullptr) boite.SetKBSkinData(ASkinData);
  // The alignment is lifted while Initialiser sets the height, because an aligned control gets its
  // size from its parent. The box is adjusted to that height before the alignment returns.
  const TAlign alignement = frame.Align();
  frame.SetAlign(alNone);
  frame.Initialiser(AValeur, ANoms, ABasse, ATailleSet);
  boite.AjusterTaille(false);
  frame.SetAlign(alignement);
  if (APlacement != nullptr) {
    // Centred in screen coordinates: a 300-wide box over a 400-wide control at x = 100 starts at
    // 100 + 50 = 150. A box wider than the control gets a negative offset and overhangs equally on
    // both sides.
    const TPoint origine = APlacement->ClientToScreen(TPoint{0, 0});
    boite.SetPosition(poDesigned);
    boite.SetBounds(origine.X + (APlacement->Width() - boite.Width()) / 2,
                    origine.Y + (APlacement->Height() - boite.Height()) / 2, boite.Width(), boite.Height());
  }
  // Focus waits for OnShow because a window that is not yet visible cannot take it. A set with
  // check boxes has no focus control and is skipped. The captured frame outlives the modal loop.
  boite.OnShow = [&frame](TComponent&) {
    if (TWinControl* focus = frame.EditFocus(); focus != nullptr && focus->CanFocus()) focus->SetFocus();
  };
  if (boite.ShowModal() != mrOk) return false;
  return frame.LireValeur(AValeur);
}

bool SaisirValeurProp(TKBSkinData* ASkinData, TypeValeurProp& AValeur, StringView ATitre, TControl* APlacement,
                      const std::vector<String>& ANoms, int32_t ABasse) {
  TValeurDiverse valeur;
  // Stays 0 for the other kinds, for which LireValeur does not use it.
  int32_t tailleSet = 0;
  switch (AValeur.TypeProp()) {
    case tvInteger: valeur.emplace<gvInteger>(AValeur.EnInteger()); break;
    case tvCardinal: valeur.emplace<gvCardinal>(AValeur.EnCardinal()); break;
    case tvInt64: valeur.emplace<gvInt64>(AValeur.EnInt64()); break;
    case tvDouble: valeur.emplace<gvDouble>(AValeur.EnDouble()); break;
    case tvString: valeur.emplace<gvString>(AValeur.EnString()); break;
    case tvSet: {
      TypeSetOfByte ensemble;
      const TypeByteSet octets = AValeur.EnByteSet();
      // The two set types are distinct, so the members are copied one by one over the full 0 to
      // 255 range.
      for (int v = 0; v < 256; ++v)
        if (octets.Contient(static_cast<uint8_t>(v))) ensemble.Inclure(static_cast<uint8_t>(v));
      valeur.emplace<gvSet>(ensemble);
      tailleSet = TypeValeurProp::TailleSet;
      break;
    }
    case tvTDateTime: valeur.emplace<gvDate>(AValeur.EnTDateTime()); break;
    // Other kinds are refused here, before any window is created.
    default: return false;
  }
  // The dialog works on the local variant, so a cancel or an unreadable entry leaves AValeur
  // untouched.
  if (!SaisirValeurDiverse(valeur, ATitre, APlacement, ANoms, ABasse, tailleSet, ASkinData)) return false;
  // LireValeur keeps the kind it was initialised with, so this switch takes the branch that
  // matches the one above.
  switch (valeur.index()) {
    case gvInteger: AValeur = TypeValeurProp(std::get<gvInteger>(valeur)); break;
    case gvCardinal: AValeur = TypeValeurProp(std::get<gvCardinal>(valeur)); break;
    case gvInt64: AValeur = TypeValeurProp(std::get<gvInt64>(valeur)); break;
    case gvDouble: AValeur = TypeValeurProp(std::get<gvDouble>(valeur)); break;
    case gvString: AValeur = TypeValeurProp(std::get<gvString>(valeur)); break;
    case gvSet:
      AValeur = TypeValeurProp::CreateSet(TypeValeurProp::TailleSet, std::get<gvSet>(valeur).Octets.data());
      break;
    case gvDate: AValeur = TypeValeurProp::DepuisDateTime(std::get<gvDate>(valeur)); break;
  }
  return true;
}

}  // namespace orv
