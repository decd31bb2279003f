// The one place that knows whether an in-place edit runs (the small editor
// opened over a list cell or a label): it ends the edit when asked (a toolbar
// command, a change of selection, a lost connection) and when the user
// clicks outside the editor, and tells the editor how it ended. Controls that
// shape the editor opened over them answer ISaisieCustomEdition. GUI thread
// only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/Interface.h"
#include "platform/rtl/InstanceGlobale.h"
#include "platform/rtl/Types.h"

namespace orv {

class TControl;
class TWinControl;

// How the edit in progress stands: esInit while it runs; the others say how
// it ended. An editor's local loop runs while the state is esInit.
enum TEtatSaisie : uint8_t {
  esInit,
  esAnnulation,
  esError,
  esValidationParClavier,
  esValidationParClickAilleurs,
  esValidationParSortirSiEnSaisie
};

// The key that ended an in-place input.
enum TypeToucheDeValidation : uint8_t {
  tvAucune,
  tvRetour,
  tvTabulationAvant,
  tvTabulationArriere,
  tvFlecheHaut,
  tvFlecheBas,
  tvDebut,
  tvFin,
  tvPageHaut,
  tvPageBas,
  tvFlecheGauche,
  tvFlecheDroite
};

// Implemented by the in-place editors themselves (no reference count: the
// editor is a control, and it unregisters itself before it goes).
class IControleDynamiqueSaisie {
public:
  static constexpr Guid IID = Guid::Litteral("{FA7B6683-50DC-45BE-B9C7-E2FF7892BD85}");
  // The editor is shown: an edit is in progress.
  virtual bool EstVisible() = 0;
  // The editor's window: its control.
  virtual TWinControl* GetHandle() = 0;
  // The editor's text is empty.
  virtual bool EstVide() = 0;

protected:
  ~IControleDynamiqueSaisie() = default;
};

// Implemented by a control that shapes the editor opened over it (the list
// grid), on the control itself (no reference count).
class ISaisieCustomEdition {
public:
  static constexpr Guid IID = Guid::Litteral("{41E52FF7-B0B9-4F26-8C85-4F2ED0BA151D}");
  // The editor's rectangle, from the one proposed.
  virtual void AjusterRectangle(TRect& ARect, const TRect& APropose) = 0;
  // The font size of the editor.
  virtual int32_t GetTailleFonte() = 0;

protected:
  ~ISaisieCustomEdition() = default;
};

// The edit in progress: the registered editor, and the life of its control,
// so that an editor freed without unregistering counts as none.
struct TypeGestionSaisieEnCours {
  IControleDynamiqueSaisie* Editeur = nullptr;
  std::weak_ptr<const bool> VieEditeur;
};

class TSingletonGestionSaisies : public TClasseFinalisable {
public:
  using TypeQuestionEnSaisie = std::function<bool()>;

  // With an editor: registers it, sets the state to esInit and installs the
  // mouse filter that ends the edit on a click elsewhere. With nil: removes
  // the filter and forgets the editor. An editor registers itself before
  // its loop and unregisters itself after it, whatever the way out.
  static void AffecterControleDynamiqueSaisie(IControleDynamiqueSaisie* AEditeur);
  // The registered editor, nil when none (or when its control is gone).
  static IControleDynamiqueSaisie* ControleDynamiqueSaisie();
  // Whether an edit is in progress: by default, an editor is registered and
  // shown.
  static bool EstEnSaisie();
  // When an edit is in progress, ends it at its loop's next turn, cancelled
  // (AAbandonner) or keeping its value; answers whether one was in progress,
  // in which case the caller leaves its own action for this turn.
  static bool SortirSiEnSaisie(bool AAbandonner);
  static TEtatSaisie EtatSaisie();
  static void SetEtatSaisie(TEtatSaisie AEtat);
  // Replaces the edit-in-progress question; nil brings the default back.
  static void DefinirQuestionEnSaisie(TypeQuestionEnSaisie AQuestion);

  static void Finaliser();

private:
  struct TEtat;
  static TEtat& Etat();
  static inline TInstanceGlobale<TEtat> FEtat;
};

// The rectangle of an editor opened over AControle: the control's own when
// it answers ISaisieCustomEdition, else the one proposed.
TRect AjusterRectangleSaisie(TControl* AControle, const TRect& APropose);
// The font size of that editor: the control's when it answers
// ISaisieCustomEdition, else ADefaut.
int32_t TailleFonteSaisie(TControl* AControle, int32_t ADefaut);

}  // namespace orv
