// The value dialog of the developers' options editor: one typed value edited in a small modal
// dialog (a whole number, a 64-bit number, a floating number, a text, a set of up to 256 members,
// a date), with a drop-down of names for enumerated numbers and one check box per name for sets.
// A value that cannot be read back is refused and left as it was. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "foundation/properties/Proprietes.h"
#include "foundation/text/EncodageSetOf.h"
#include "platform/rtl/DateTime.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TKBCheckBox;
class TKBComboBox;
class TKBEdit;
class TKBEditDateCalendar;
class TKBNumericEdit;
class TKBScrollBox;
class TKBSkinData;
class TKBSkinPanel;
class TWinControl;

// The value edited; its alternative is its kind: 0 Int32, 1 UInt32, 2 Int64, 3 Double, 4 text,
// 5 set (of which the dialog reads and writes the first bytes only), 6 date and time.
using TValeurDiverse = std::variant<int32_t, uint32_t, int64_t, double, String, TypeSetOfByte, TDateTime>;
enum TypeGenreValeurDiverse : size_t { gvInteger, gvCardinal, gvInt64, gvDouble, gvString, gvSet, gvDate };

// The frame's height never goes beyond this: a longer list of check boxes scrolls.
inline constexpr int kHauteurMaxSaisieDiverse = 800;

class TFrameDeSaisieDiverse : public TKBSkinFrame {
public:
  explicit TFrameDeSaisieDiverse(TComponent* AOwner);
  ~TFrameDeSaisieDiverse() override;

  // Shows the control of AValeur's kind, filled with it. ANoms: the names of an enumerated number
  // (from ABasse) or of a set's members (member = index + ABasse, modulo 256); ATailleSet: the
  // bytes of a set that count.
  void Initialiser(const TValeurDiverse& AValeur, std::vector<String> ANoms, int32_t ABasse, int32_t ATailleSet);
  // Writes the value read into AValeur (its kind kept); False, nothing written, when it cannot be read.
  bool LireValeur(TValeurDiverse& AValeur) const;
  // Enter released in a text or number edit presses the dialog's OK button.
  void EditKeyDown(Word& AKey);
  // The control the focus goes to.
  TWinControl* EditFocus() const { return FEditFocus; }
  const std::vector<TKBCheckBox*>& Coches() const { return FCoches; }

  TKBSkinPanel* PanelScrollBox;
  TKBScrollBox* ScrollBoxSaisie;
  TKBComboBox* ComboSaisie;
  TKBEdit* EditChaine;
  TKBNumericEdit* EditNumerique;
  TKBEditDateCalendar* EditDate;

private:
  void LibererCoches();
  TWinControl* MontrerControle(TWinControl& AControle);

  size_t FGenre = gvInteger;
  std::vector<String> FNoms;
  int32_t FBasse = 0;
  int32_t FTailleSet = 0;
  TWinControl* FEditFocus = nullptr;
  std::vector<TKBCheckBox*> FCoches;  // owned by the frame (components)
};

// Runs the dialog over AValeur, centred on APlacement when given; True only when it closed with OK
// and the typed value was read and written to AValeur.
bool SaisirValeurDiverse(TValeurDiverse& AValeur, StringView ATitre, TControl* APlacement,
                         const std::vector<String>& ANoms, int32_t ABasse, int32_t ATailleSet,
                         TKBSkinData* ASkinData = nullptr);
// A property value edited by its kind (sets as 32 bytes); on success replaced by a value of the same
// kind. Booleans, nested trees and blobs are not edited (False).
bool SaisirValeurProp(TKBSkinData* ASkinData, TypeValeurProp& AValeur, StringView ATitre, TControl* APlacement,
                      const std::vector<String>& ANoms, int32_t ABasse);

}  // namespace orv
