// The table-view window of a list: a diagnostic window, opened from the
// list panel's table-view button, that shows the display table behind the
// list and lets the user pick one of its articles, which then becomes the
// list's selection. The window is made by a factory the diagnostic tools
// register once for the process; without one the button opens nothing.
// GUI thread only.
#pragma once

#include <cstdint>

#include "foundation/object/ObjetInterfacable.h"
#include "lists/cells/I_InterfaceurListe.h"
#include "platform/rtl/Types.h"

namespace orv {

class TComponent;
class TCustomForm;
class TKBCustomSkinListe;
class TKBSkinData;

// What the list does when the user picks an article in the window.
class IHandlerEventFicheVisuTableAff : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{99F6D751-42D3-4A75-ACF3-31D072947BAB}");
  // Selects article ANumeroArticle alone in the list; False when the list does not show it.
  virtual bool TrouverArticle(uint32_t ANumeroArticle) = 0;

protected:
  ~IHandlerEventFicheVisuTableAff() = default;
};

class IFicheVisuTableAff : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{2C544C3B-0BE1-4031-A253-276C3FF16709}");
  // The window's form; the list hears of its closing through its OnClose.
  virtual TCustomForm* GetFiche() = 0;
  // Selects the row of article ANumeroArticle in the window's own list.
  virtual void AfficherArticle(uint32_t ANumeroArticle) = 0;

protected:
  ~IFicheVisuTableAff() = default;
};

class IInstanciateurVisuTableAff : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{D6064EDB-CD6C-4F17-9C0A-56AEFBDE0985}");
  // The window for the list AAppelant at screen point APosition, or nil
  // (the factory then told the user why).
  virtual Ref<IFicheVisuTableAff> CreerFicheVisu(TComponent& AAppelant, TPoint APosition,
                                                 Ref<IInterfaceurListe> AInterfaceur,
                                                 Ref<IHandlerEventFicheVisuTableAff> AHandler, TKBSkinData* ASkinData,
                                                 bool ANonModale) = 0;

protected:
  ~IInstanciateurVisuTableAff() = default;
};

// The process's factory (nil: none registered); nil unregisters.
void DefinirInstanciateurVisuTableAff(Ref<IInstanciateurVisuTableAff> AInstanciateur);
IInstanciateurVisuTableAff* InstanciateurVisuTableAff();

// The handler a panel gives its window: a pick selects the article in the panel's list.
class THandlerEventFicheVisuTableAff : public TObjetInterfacable, public IHandlerEventFicheVisuTableAff {
  ORV_CLASSE(THandlerEventFicheVisuTableAff, TObjetInterfacable, IHandlerEventFicheVisuTableAff)
public:
  explicit THandlerEventFicheVisuTableAff(TKBCustomSkinListe& AListe) : TObjetInterfacable(true), FListe(&AListe) {}

  // The row showing the article becomes the selection, scrolled into view;
  // False and nothing changed when no row shows it.
  bool SurSelectionArticle(uint32_t ANumeroArticle);
  bool TrouverArticle(uint32_t ANumeroArticle) override { return SurSelectionArticle(ANumeroArticle); }

private:
  TKBCustomSkinListe* FListe;
};

// The copy of several lists at once, managed by the screen that shows them.
class IGestionExportCSVMultiListes : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{4FB39EDC-5BB9-4D56-90F0-B0D15796038C}");
  // The text of every list it manages, cells separated by ASeparateur.
  virtual String TexteListes(char16_t ASeparateur) = 0;

protected:
  ~IGestionExportCSVMultiListes() = default;
};

}  // namespace orv
