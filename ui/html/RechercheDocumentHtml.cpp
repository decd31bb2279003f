// The queries on a drawn document: the node under a point, the link around a node, a node's text.
// They read the flat list and the rectangles the last drawing left; they never lay out. And the
// two that read the text: the search that highlights words, the document as plain text.
#include <exception>

#include "foundation/text/Chaine.h"
#include "foundation/text/FragmentSgml.h"
#include "foundation/text/TexteParCaractere.h"
#include "platform/rtl/Casse.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/EchappementHtml.h"
#include "ui/html/InLineHtml.h"

namespace orv {
namespace {

constexpr TColor kCouleurSurlignage = RGB(1, 116, 228);

bool Contient(const TRect& ARect, int32_t AX, int32_t AY) {
  return AX >= ARect.Left && AX < ARect.Right && AY >= ARect.Top && AY < ARect.Bottom;
}

bool UnRectContient(const THtmlContent& ANode, int32_t AX, int32_t AY) {
  for (const TRect& rect : ANode.Rects())
    if (Contient(rect, AX, AY)) return true;
  return false;
}

// A text as the search compares it, with where each of its characters comes from in the text as written.
TTexteTransforme Normaliser(StringView ATexte, TypeSearchSensitives ASensibles) {
  const bool casse = ASensibles.Contient(ssCaseSensitive);
  const bool accents = ASensibles.Contient(ssDiacriticsSensitive);
  return TransformerParCaractere(ATexte, [casse, accents](StringView AUnite) {
    if (AUnite.size() == 1 && AUnite[0] < 0x80) {
      char16_t c = AUnite[0];
      if (!casse && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
      return String(1, c);
    }
    String morceau = casse ? String(AUnite) : MajusculesInvariant(AUnite);
    if (!accents) morceau = SupprimerAccents(morceau);
    return morceau;
  });
}

bool EstBlancIndentation(char16_t AC) {
  return AC == u'\t' || AC == u'\n' || AC == u'\r' || AC == u' ' || AC == u'\u00A0';
}

// Each run of two or more blanks, tabs, line breaks or no-break spaces becomes its last character;
// a leading run goes, unless it is the whole text.
String FiltrerIndentations(StringView ATexte) {
  size_t debut = 0;
  while (debut < ATexte.size() && EstBlancIndentation(ATexte[debut])) ++debut;
  if (debut == ATexte.size()) debut = 0;
  String r;
  r.reserve(ATexte.size() - debut);
  for (size_t i = debut; i < ATexte.size(); ++i) {
    if (EstBlancIndentation(ATexte[i]) && i + 1 < ATexte.size() && EstBlancIndentation(ATexte[i + 1])) continue;
    r.push_back(ATexte[i]);
  }
  return r;
}

size_t IndexEnfant(const THtmlContent& AParent, const THtmlContent& AEnfant) {
  const auto& enfants = AParent.ChildNodes();
  for (size_t i = 0; i < enfants.size(); ++i)
    if (enfants[i].get() == &AEnfant) return i;
  return enfants.size();
}

}  // namespace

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
  if (passe([&](const THtmlContent& AN) {
        const int type = typeEnLigne(AN);
        return (type == hiInput || type == hiSelect) && unRect(AN);
      }))
    return true;
  if (passe([&](const THtmlContent& AN) { return typeEnLigne(AN) == hiTextArea && premierRect(AN); })) return true;
  if (passe([&](const THtmlContent& AN) { return typeEnLigne(AN) >= 0 && unRect(AN); })) return true;
  if (passe([&](const THtmlContent& AN) { return typeEnLigne(AN) < 0 && premierRect(AN); })) return true;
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

bool THtmlDocument::HitTestBlock(int32_t AX, int32_t AY, TypeHtmlsBlock ABlockTypes, THtmlBlock*& AHtmlBlock) {
  AHtmlBlock = nullptr;
  if (!DocumentReady()) return false;
  for (auto it = FFlatChildNodes.rbegin(); it != FFlatChildNodes.rend(); ++it) {
    try {
      auto* bloc = dynamic_cast<THtmlBlock*>(*it);
      if (bloc != nullptr && ABlockTypes.Contient(bloc->BlockType()) && UnRectContient(*bloc, AX, AY)) {
        AHtmlBlock = bloc;
        return true;
      }
    } catch (const std::exception&) {
    }
  }
  return false;
}

bool THtmlDocument::HitTestInline(int32_t AX, int32_t AY, TypeHtmlsInLine AInlineTypes, THtmlInLine*& AHtmlInLine) {
  AHtmlInLine = nullptr;
  if (!DocumentReady()) return false;
  for (auto it = FFlatChildNodes.rbegin(); it != FFlatChildNodes.rend(); ++it) {
    try {
      auto* enLigne = dynamic_cast<THtmlInLine*>(*it);
      if (enLigne != nullptr && AInlineTypes.Contient(enLigne->InLineType()) && Contient(enLigne->ZoneRect(), AX, AY)) {
        AHtmlInLine = enLigne;
        return true;
      }
    } catch (const std::exception&) {
    }
  }
  return false;
}

void THtmlDocument::GetContentsAt(TPoint APt, std::vector<THtmlBlock*>& ABlocks, std::vector<THtmlInLine*>& AInlines) {
  ABlocks.clear();
  AInlines.clear();
  if (!DocumentReady()) return;
  for (THtmlContent* noeud : FFlatChildNodes) {
    try {
      const bool dessous =
          noeud->Rects().empty() ? Contient(noeud->ZoneRect(), APt.X, APt.Y) : UnRectContient(*noeud, APt.X, APt.Y);
      if (!dessous) continue;
      if (auto* enLigne = dynamic_cast<THtmlInLine*>(noeud))
        AInlines.push_back(enLigne);
      else if (auto* bloc = dynamic_cast<THtmlBlock*>(noeud))
        ABlocks.push_back(bloc);
    } catch (const std::exception&) {
    }
  }
}

std::vector<THtmlInLine*> THtmlDocument::SearchWords(const std::vector<String>& AWords,
                                                     TypeSearchSensitives ASearchSensitives) {
  std::vector<THtmlInLine*> resultat;
  // Read again: the highlights of an earlier search go with the old tree.
  PrepareDocument();
  if (!DocumentReady()) return resultat;
  const auto nouveau = [&](THtmlContent& AParent, TypeHtmlInLine AType, size_t AIndex) -> THtmlInLine& {
    auto& noeud = static_cast<THtmlInLine&>(AjouterNoeud(AParent, std::make_unique<THtmlInLine>(AType)));
    noeud.SetDrawFunc();
    DeplacerNoeud(noeud, AParent, AIndex);
    return noeud;
  };
  for (const String& mot : AWords) {
    // An empty word would match everywhere, without end.
    const String cherche = Normaliser(mot, ASearchSensitives).N;
    if (cherche.empty()) continue;
    // The nodes this pass adds come after these and are not searched again.
    for (size_t i = FFlatChildNodes.size(); i-- > 0;) {
      auto* run = dynamic_cast<THtmlInLine*>(FFlatChildNodes[i]);
      if (run == nullptr || run->FInLineType != hiText || run->FParent == nullptr) continue;
      const String texte = run->FClearText;
      const TTexteTransforme normal = Normaliser(texte, ASearchSensitives);
      THtmlInLine* courant = run;
      size_t origine = 0;  // where the text of courant begins in texte
      size_t depuis = 0;   // where the search goes on in normal.N
      for (;;) {
        const size_t p = normal.N.find(cherche, depuis);
        if (p == String::npos) break;
        const size_t a = normal.Debut[p];
        const size_t b = normal.Fin[p + cherche.size() - 1];
        THtmlContent& parent = *courant->FParent;
        const bool avecAvant = a > origine;
        if (avecAvant) courant->FClearText = texte.substr(origine, a - origine);
        THtmlInLine& span = nouveau(parent, hiSpan, IndexEnfant(parent, *courant) + 1);
        span.FInternalUse = true;
        span.FColors[fcsFrame] = clNone;
        span.FColors[fcsBkg] = kCouleurSurlignage;
        span.FColors[fcsFont] = clHighlightText;
        THtmlInLine& trouve = nouveau(span, hiText, 0);
        trouve.FInternalUse = true;
        trouve.FClearText = texte.substr(a, b - a);
        resultat.push_back(&span);
        if (avecAvant) {
          courant = &nouveau(parent, hiText, IndexEnfant(parent, span) + 1);
        } else {
          // Taken out from before the span, the run goes back in at the span's old place: just
          // after it.
          DeplacerNoeud(*courant, parent, IndexEnfant(parent, span));
        }
        courant->FClearText = texte.substr(b);
        origine = b;
        depuis = p + cherche.size();
        while (depuis < normal.N.size() && normal.Debut[depuis] < b) ++depuis;
      }
    }
  }
  FWordsSelected = !resultat.empty();
  return resultat;
}

String THtmlDocument::ToPlainText(bool AForceDecode, bool AFiltrerIndentations) {
  if (FPlainText.empty()) {
    if (AForceDecode && !DocumentReady()) PrepareDocument();
    if (DocumentReady()) {
      for (const THtmlContent* noeud : FFlatChildNodes)
        if (const auto* run = dynamic_cast<const THtmlInLine*>(noeud); run != nullptr && run->FInLineType == hiText)
          FPlainText += run->ClearText();
    } else if (!FHTMLString.empty()) {
      FPlainText = DecoderEntitesTolerant(SupprimerBalises(FHTMLString, false), *FEntitesHtml);
    }
  }
  return AFiltrerIndentations ? FiltrerIndentations(FPlainText) : FPlainText;
}

}  // namespace orv
