// What the HTML viewer hands the developer's debugging tools: the HTML debugger (a window showing
// the document's tree, which can be asked to show one node) and the source window (the HTML text,
// editable, applied back to the viewer on request). The tools themselves are made by the debugging
// layer, above this one: the application installs their two process-wide factories at start-up;
// until then (and after the application's end) the viewer's commands that need them do nothing.
// The debugging windows open where the last debugger window was closed; the tools place their
// windows themselves. GUI thread only.
#pragma once

#include <functional>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/Interface.h"
#include "platform/rtl/InstanceGlobale.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

namespace orv {

class TCustomForm;
class THtmlContent;
class TKBCustomHTMLViewer;
class TWinControl;

// The HTML debugger of one viewer.
class IDebogueurHtml : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6F0B2D4A-3C1E-4B7A-9E55-1D8C2A7F4E10}");
  // Its window: the viewer routes its close event, reads its visible flag and bounds, and frees it
  // to close the debugger.
  virtual TCustomForm* Fenetre() = 0;
  // Fills the window, places it at RectangleFichesDebogage() (centred on the main window while
  // that is empty) and shows it.
  virtual void Afficher() = 0;
  // Selects ANoeud, a node of the viewer's document, in the debugger's tree.
  virtual void AfficherNoeud(THtmlContent* ANoeud) = 0;

protected:
  ~IDebogueurHtml() = default;
};

class IFabriqueDebogueurHtml : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0A93E6C1-58D2-4F0B-B7A4-6E2C91D35F87}");
  // The debugger of AVue; nil when none can be made.
  virtual Ref<IDebogueurHtml> CreerDebogueur(TKBCustomHTMLViewer& AVue) = 0;

protected:
  ~IFabriqueDebogueurHtml() = default;
};

// Receives the text the user edited and chose to apply.
using TAppliquerSourceHtml = std::function<void(StringView ATexte)>;

// A window showing an HTML text.
class IFenetreSourceHtml : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C47A1E08-9B3D-4D62-8F1A-2E5B7C90D3A4}");
  // Shows ATexte at ARect (empty: where the window places itself); with AAppliquer, the user may
  // edit the text and apply it, without it the text is only shown.
  virtual void Afficher(StringView ATexte, const TRect& ARect, TAppliquerSourceHtml AAppliquer) = 0;

protected:
  ~IFenetreSourceHtml() = default;
};

class IFabriqueFenetreSourceHtml : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5D2E8B71-A0C4-4E39-9B6F-83F1C2A7E5D9}");
  // A source window for AVue; nil when none can be made.
  virtual Ref<IFenetreSourceHtml> CreerFenetreSource(TKBCustomHTMLViewer& AVue) = 0;
  // A source window for an HTML cell of the grid AHote; nil when none can be made, as from a
  // factory that makes none for cells.
  virtual Ref<IFenetreSourceHtml> CreerFenetreSourceCellule(TWinControl& /*AHote*/) { return {}; }

protected:
  ~IFabriqueFenetreSourceHtml() = default;
};

// The two process-wide factories; nil until the application installs them.
class TOutilsDebogageHtml : public TClasseFinalisable {
public:
  static Ref<IFabriqueDebogueurHtml> FabriqueDebogueurHtml();
  static void DefinirFabriqueDebogueurHtml(Ref<IFabriqueDebogueurHtml> AFabrique);
  static Ref<IFabriqueFenetreSourceHtml> FabriqueFenetreSourceHtml();
  static void DefinirFabriqueFenetreSourceHtml(Ref<IFabriqueFenetreSourceHtml> AFabrique);
  static void Finaliser();

private:
  struct TFabriques {
    Ref<IFabriqueDebogueurHtml> Debogueur;
    Ref<IFabriqueFenetreSourceHtml> Source;
  };
  static TFabriques& Fabriques();
  static inline TInstanceGlobale<TFabriques> FFabriques;
};

inline Ref<IFabriqueDebogueurHtml> FabriqueDebogueurHtml() { return TOutilsDebogageHtml::FabriqueDebogueurHtml(); }
inline Ref<IFabriqueFenetreSourceHtml> FabriqueFenetreSourceHtml() {
  return TOutilsDebogageHtml::FabriqueFenetreSourceHtml();
}

// Where the debugging windows open: the bounds of the last debugger window closed, empty until one
// closes.
TRect& RectangleFichesDebogage();

}  // namespace orv
