// What the spell-checking rich edit shares with its correction dialog: the counter of the status
// band and the event that may rewrite it, and the dialog's interfaces with the process-wide
// factory the console fills at start-up, so that the edit opens the dialog without knowing its
// form. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

namespace orv {

class TControl;
class TComponent;

enum TypeMemoFontColor : uint8_t { mfcDefault, mfcRed, mfcGreen, mfcBlue, mfcOrange, mfcGrayed };

// What the status band shows: the length, the counter's text and its colour.
struct TCountCharInfo {
  int32_t FTxtLength = 0;
  String FCaption;
  TypeMemoFontColor FCaptionClr = mfcDefault;
};

// Lets the owner rewrite the counter of AText.
using TOnCountCharProc = std::function<void(TComponent& ASender, const String& AText, TCountCharInfo& AInfos)>;

class ISpellRichEditDialog : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{92E8971C-5710-4D1B-9466-C4FFFD6E81CD}");
  // The text, not marked modified.
  virtual void SetTexte(StringView AValue) = 0;
  // The text cut to the text limit.
  virtual String GetTexteCorrige() = 0;
  virtual bool EstModifie() = 0;
  virtual void SetLimiteTexte(int32_t AValue) = 0;

protected:
  ~ISpellRichEditDialog() = default;
};

using TOnValiderSpellRichEdit = std::function<bool(const Ref<ISpellRichEditDialog>& ASender)>;
using TOnErreurSpellRichEdit = std::function<void(const Ref<ISpellRichEditDialog>& ASender)>;

class IInstanciateurSpellRichEditDialog : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{2A6EE5C1-74F9-4F95-B31F-3E9C325E9847}");
  // Shows the correction dialog over ATexte (anchored to AAncre, aligned by AAlignH and AAlignV:
  // 0 left or top, 1 right or bottom, 2 centred); true when the user validated, ATexteCorrige then
  // holding the corrected text. AMode 1: shown at once; 0: hidden until an error is found.
  virtual bool Executer(TControl* AControle, int32_t AMaxLength, const TRect& AAncre, uint8_t AAlignH, uint8_t AAlignV,
                        StringView ATexte, String& ATexteCorrige, const TOnCountCharProc& AOnCountChar,
                        const TOnValiderSpellRichEdit& AOnValider, const TOnErreurSpellRichEdit& AOnErreur,
                        uint8_t AMode) = 0;
  // While a dialog is shown: AAncien its corrected text, ATexte its new text, true; else false and
  // AAncien empty.
  virtual bool EchangerTexte(StringView ATexte, String& AAncien) = 0;

protected:
  ~IInstanciateurSpellRichEditDialog() = default;
};

// The factory of the correction dialog: empty until the console installs one.
class TFabriqueSpellRichEditDialog : public TClasseFinalisable {
public:
  static void Definir(const Ref<IInstanciateurSpellRichEditDialog>& AInstanciateur);
  // The factory held; nil without one.
  static Ref<IInstanciateurSpellRichEditDialog> Obtenir();
  static void Finaliser();
};

}  // namespace orv
