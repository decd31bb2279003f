// The queries on a drawn document: the node under a point, the link around a node, a node's text.
// They read the flat list and the rectangles the last drawing left; they never lay out.
#include <exception>

#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"

namespace orv {

bool THtmlDocument::HitTest(int32_t AX, int32_t AY, THtmlContent*& AHtmlContent) {
  AHtmlContent = nullptr;
  if (!DocumentReady()) return false;
  const auto contient = [&](const TRect& ARect) {
    return AX >= ARect.Left && AX < ARect.Right && AY >= ARect.Top && AY < ARect.Bottom;
  };
  const auto unRect = [&](const THtmlContent& ANode) {
    for (const TRect& rect : ANode.Rects())
      if (contient(rect)) return true;
    return false;
  };
  const auto premierRect = [&](const THtmlContent& ANode) {
    return !ANode.Rects().empty() && contient(ANode.Rects().front());
  };
  const auto typeEnLigne = [](const THtmlContent& ANode) {
    const auto* enLigne = dynamic_cast<const THtmlInLine*>(&ANode);
    return enLigne != nullptr ? static_cast<int>(enLigne->InLineType()) : -1;
  };
  // The latest node of the flat list first: the innermost and last drawn wins. A node that cannot
  // be tested is passed over.
  const auto passe = [&](const auto& AEssai) {
    for (auto it = FFlatChildNodes.rbegin(); it != FFlatChildNodes.rend(); ++it) {
      try {
        if (AEssai(**it)) {
          AHtmlContent = *it;
          return true;
        }
      } catch (const std::exception&) {
      }
    }
    return false;
  };
  if (passe([&](const THtmlContent& n) {
        const int type = typeEnLigne(n);
        return (type == hiInput || type == hiSelect) && unRect(n);
      }))
    return true;
  if (passe([&](const THtmlContent& n) { return typeEnLigne(n) == hiTextArea && premierRect(n); })) return true;
  if (passe([&](const THtmlContent& n) { return typeEnLigne(n) >= 0 && unRect(n); })) return true;
  if (passe([&](const THtmlContent& n) { return typeEnLigne(n) < 0 && premierRect(n); })) return true;
  if (premierRect(*this)) {
    AHtmlContent = this;
    return true;
  }
  return false;
}

THtmlInLine* THtmlDocument::GetAHrefParent(THtmlContent* ANode) {
  for (THtmlContent* noeud = ANode; noeud != nullptr; noeud = noeud->Parent()) {
    auto* enLigne = dynamic_cast<THtmlInLine*>(noeud);
    if (enLigne == nullptr) return nullptr;
    if (enLigne->InLineType() == hiA) return enLigne;
  }
  return nullptr;
}

String THtmlDocument::GetNodeText(const THtmlContent* ANode) {
  String texte;
  if (ANode == nullptr) return texte;
  const auto* enLigne = dynamic_cast<const THtmlInLine*>(ANode);
  if (enLigne != nullptr && enLigne->InLineType() == hiText) texte += enLigne->ClearText();
  for (const auto& enfant : ANode->ChildNodes()) texte += GetNodeText(enfant.get());
  return texte;
}

}  // namespace orv
