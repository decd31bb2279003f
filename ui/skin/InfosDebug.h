// What a control tells the developer's debugging tools about itself: texts
// sorted by category (IInfoDebug) and commands a developer can run on it
// (ICommandesDebug). The skinned panels, the list grid and the HTML viewer
// answer them; the structure spy shows the texts as sections of an HTML page
// and the commands as menu items. Lists and dictionaries are built on each
// request and belong to the caller. GUI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/object/Interface.h"
#include "foundation/object/KbSet.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Classes.h"

namespace orv {

// The categories of the texts, in the order the spy lists them.
ORV_ENUMERATION(TypeDebugGenerique, uint8_t, dgErreur, dgRecommande, dgInfosColonnes, dgInfosMenu, dgInfos,
                dgSurAccederHint);
// A set of categories is one byte, bit n for the n-th category.
using TypeDebugGeneriques = KbSet<TypeDebugGenerique, dgErreur, dgSurAccederHint>;

// The captions of the spy's category check boxes, by category.
inline constexpr std::array<StringView, 6> kNomsDebugGenerique{u"Erreur", u"Recommandation", u"InfoColonnes",
                                                               u"Menu",   u"Infos",          u"SurAccederHint"};

// A text (an HTML fragment) per category.
class TypeDicoDebug {
public:
  // A second text of a category is appended to the first after "<br>".
  void Ajouter(TypeDebugGenerique ACategorie, StringView ATexte);
  // Adds each text of AAutre (category order) with Ajouter, then frees it;
  // nothing for none.
  void Fusionner(std::unique_ptr<TypeDicoDebug>& AAutre);
  // Empty for a category without text.
  String Texte(TypeDebugGenerique ACategorie) const;
  bool Contient(TypeDebugGenerique ACategorie) const { return FTextes.contains(ACategorie); }
  // In category order.
  const std::map<TypeDebugGenerique, String>& Textes() const { return FTextes; }

private:
  std::map<TypeDebugGenerique, String> FTextes;
};

// A command of the debugging tools. Run by the spy: Event when set (the menu
// item as sender), else Execute with the command, else the source of the
// class ClassName is opened.
struct TDbgCommand {
  using TCmdProc = std::function<void(const TDbgCommand& ACmd)>;
  String Name;
  String ClassName;
  TCmdProc Execute;
  TNotifyEvent Event;
  int32_t Tag = 0;
  TObject* Data = nullptr;  // borrowed, for the handler
};

class TDbgCommandList {
public:
  // Appends a command with that name, handler, tag and data.
  void AjouterCommande(StringView AName, TDbgCommand::TCmdProc AExecute, int32_t ATag, TObject* AData = nullptr);
  // Appends a command that opens the source of the class AClassName.
  void AjouterCommandeClasse(StringView AName, StringView AClassName);
  int Count() const { return static_cast<int>(FCommandes.size()); }
  const TDbgCommand& Items(int AIndex) const { return FCommandes.at(static_cast<size_t>(AIndex)); }

private:
  std::vector<TDbgCommand> FCommandes;
};

// Implemented by the controls themselves: the control's own life decides the
// interface's, so it carries no reference count.
class ICommandesDebug {
public:
  static constexpr Guid IID = Guid::Litteral("{D1C61374-9EB3-4179-8008-1CEA370231E3}");
  // A new list; the caller owns it.
  virtual std::unique_ptr<TDbgCommandList> CommandesDebug() = 0;

protected:
  ~ICommandesDebug() = default;
};

class IInfoDebug {
public:
  static constexpr Guid IID = Guid::Litteral("{F5184480-4CA9-4F10-9080-C198C66A1602}");
  // The texts for the categories asked (others may come too: the caller
  // shows only those it asked); nullptr for none. The caller owns them.
  virtual std::unique_ptr<TypeDicoDebug> InfosDebug(TypeDebugGeneriques ACategories) = 0;

protected:
  ~IInfoDebug() = default;
};

// "(left,top) (right,bottom)".
String RectEnChaine(const TRect& ARect);
// The text in a div that shows it in bold red.
String FormaterErreurDebug(StringView ATexte);

}  // namespace orv
