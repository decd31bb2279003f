/*
 * Gathers the texts and commands a control reports for debugging. Texts of one category are joined
 * into a single HTML fragment, inserted as they are without escaping, and commands keep the order
 * in which they were added.
 */
#include "ui/skin/InfosDebug.h"

#include "platform/rtl/Format.h"

namespace orv {

void TypeDicoDebug::Ajouter(TypeDebugGenerique ACategorie, StringView ATexte) {
  // Inserts only when the category has no text yet: "a" then "b" gives "a<br>b", with no separator
  // before the first.
  auto [it, nouveau] = FTextes.try_emplace(ACategorie, ATexte);
  if (!nouveau) it->second.append(u"<br>").append(ATexte);
}

void TypeDicoDebug::Fusionner(std::unique_ptr<TypeDicoDebug>& AAutre) {
  if (!AAutre) return;
  for (const auto& [categorie, texte] : AAutre->FTextes) Ajouter(categorie, texte);
  // Leaves the caller's pointer nil, so merging it a second time does nothing.
  AAutre.reset();
}

String TypeDicoDebug::Texte(TypeDebugGenerique ACategorie) const {
  const auto it = FTextes.find(ACategorie);
  return it == FTextes.end() ? String() : it->second;
}

void TDbgCommandList::AjouterCommande(StringView AName, TDbgCommand::TCmdProc AExecute, int32_t ATag, TObject* AData) {
  TDbgCommand& c = FCommandes.emplace_back();
  c.Name = String(AName);
  c.Execute = std::move(AExecute);
  c.Tag = ATag;
  c.Data = AData;
}

void TDbgCommandList::AjouterCommandeClasse(StringView AName, StringView AClassName) {
  TDbgCommand& c = FCommandes.emplace_back();
  c.Name = String(AName);
  c.ClassName = String(AClassName);
}

String RectEnChaine(const TRect& ARect) {
  return Format(u"(%d,%d) (%d,%d)", {ARect.Left, ARect.Top, ARect.Right, ARect.Bottom});
}

String FormaterErreurDebug(StringView ATexte) {
  return Format(u"<div style=\"color: red; font-weight: bold;\">%s</div>", {ATexte});
}

}  // namespace orv
