// A message box described by a page of the interface-text module: a resource
// of type RT_HTML holding a JSON object with an HTML body ("html"), a title,
// a box type (1 general dialog, 2 information, 3 confirmation, 4 hosted
// form), a width and a button set. The form pages service builds the help
// pages of the console's forms this way, shows the box and frees the panel,
// which frees the viewer and the box. GUI thread only.
#pragma once

#include <memory>
#include <optional>

#include "platform/rtl/String.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/messages/KBBoiteDeDialogue.h"

namespace orv {

class TKBHTMLViewer;

// What a page describes, with the defaults of a member left out.
struct TypePageTraduction {
  String Html;
  String Titre;
  uint8_t Type = 4;
  // At 96 DPI, within 1 .. kLargeurMaxPageTraduction.
  int32_t Largeur = 800;
  // Read, and not used: the viewer's measure gives the height.
  int32_t Hauteur = 600;
  TKBBDBoutons Boutons{KBBFermer};
};
inline constexpr int32_t kLargeurMaxPageTraduction = 4000;

// Reads a page's text (from the resource module, outside the program): nothing
// when it is not a JSON object. A type outside 0..255 reads as 0 (no box); the
// buttons keep only the box's buttons.
std::optional<TypePageTraduction> LirePageTraduction(StringView ATexte);

class TKBTraductionEditeur : public TKBSkinPanel {
public:
  explicit TKBTraductionEditeur(TComponent* AOwner);
  // The viewer first, then the box.
  ~TKBTraductionEditeur() override;

  // Reads the page ANomRessource of the interface-text module and builds its
  // box, owned by the top-most form (none for an empty page, a text that is
  // not a JSON object, or an unknown type). Raises EResNotFound when the
  // module has no such page.
  void Charger(StringView ANomRessource);
  // The box built, or nullptr.
  TKBCustomBoiteDeDialogue* Boite() const;
  TKBHTMLViewer* Visionneuse() const { return FVisionneuse; }
  uint8_t TypeBoite() const { return FTypeBoite; }

private:
  uint8_t FTypeBoite = 4;
  TKBHTMLViewer* FVisionneuse = nullptr;
  TKBCustomBoiteDeDialogue* FBoite = nullptr;
  // The box's owner may free it first.
  std::weak_ptr<const bool> FVieBoite;
  String FNomRessource;
};

}  // namespace orv
