// The reader of the HTML dialect: turns a document's source into its node tree. The source comes
// from servers, stored texts and files, so the reader is tolerant (what it cannot place ends the
// reading, what was built stays), fetches and runs nothing, and bounds what it builds: the depth
// of the tree (every walk of it recurses) and the number of nodes.
//
// No step walks the flat list back: the last open block, the last open node and the last open
// node of each type are kept in stacks of the nodes in creation order, a closed node leaving its
// stack once it reaches the top, so that a text of n tags is read in a time linear in n. The
// repair of tables likewise rebuilds each children list and the flat list once.
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/text/FragmentSgml.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/rtl/Unicode.h"
#include "ui/html/AttributsHtml.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/EchappementHtml.h"
#include "ui/html/InLineHtml.h"

namespace orv {
namespace {

// Raised inside the reader only, to end the reading at the depth or size bound.
ORV_EXCEPTION(ELimiteLecture, Exception);

// The next occurrence of one character at or after a position that only grows: each character of
// the text is looked at once, however many tags ask.
class TProchainCaractere {
public:
  explicit TProchainCaractere(char16_t ACaractere) : FCaractere(ACaractere) {}
  size_t Apres(StringView ATexte, size_t ADepuis) {
    if (!FCalcule || (FPosition != StringView::npos && FPosition < ADepuis)) {
      FPosition = ADepuis >= ATexte.size() ? StringView::npos : ATexte.find(FCaractere, ADepuis);
      FCalcule = true;
    }
    return FPosition;
  }

private:
  char16_t FCaractere;
  size_t FPosition = StringView::npos;
  bool FCalcule = false;
};

bool EstBloc(const THtmlContent* ANoeud, TypeHtmlBlock AType) {
  const auto* bloc = dynamic_cast<const THtmlBlock*>(ANoeud);
  return bloc != nullptr && bloc->BlockType() == AType;
}

bool EstEnLigne(const THtmlContent* ANoeud, TypeHtmlInLine AType) {
  const auto* enLigne = dynamic_cast<const THtmlInLine*>(ANoeud);
  return enLigne != nullptr && enLigne->InLineType() == AType;
}

}  // namespace

class THtmlDocument::TLecteur {
public:
  explicit TLecteur(THtmlDocument& ADocument) : FDoc(ADocument) { FProfondeurs.emplace(&ADocument, 0); }

  void Lire(StringView ASource) {
    FDoc.FState = opened;
    const size_t n = ASource.size();
    TProchainCaractere espace(u' ');
    TProchainCaractere barre(u'/');
    TProchainCaractere superieur(u'>');
    size_t debutTexte = 0;
    size_t pos = 0;
    while (pos < n) {
      size_t inferieur = ASource.find(u'<', pos);
      while (inferieur != StringView::npos && !DebutBalise(ASource, inferieur))
        inferieur = ASource.find(u'<', inferieur + 1);
      if (inferieur == StringView::npos) {
        RegleTexte(ASource.substr(debutTexte));
        return;
      }
      RegleTexte(ASource.substr(debutTexte, inferieur - debutTexte), OuvreEnLigne(ASource, inferieur));
      size_t apres;
      if (ASource[inferieur + 1] == u'/') {
        const size_t debutNom = inferieur + 2;
        const size_t finNom = std::min(espace.Apres(ASource, debutNom), superieur.Apres(ASource, debutNom));
        const StringView nom = finNom == StringView::npos ? StringView() : ASource.substr(debutNom, finNom - debutNom);
        const size_t fin = superieur.Apres(ASource, finNom == StringView::npos ? n : finNom);
        apres = fin == StringView::npos ? n : fin + 1;
        RegleFinBalise(nom);
      } else {
        const size_t debutNom = inferieur + 1;
        const size_t finNom = std::min(
            {espace.Apres(ASource, debutNom), barre.Apres(ASource, debutNom), superieur.Apres(ASource, debutNom)});
        const StringView nom = finNom == StringView::npos ? StringView() : ASource.substr(debutNom, finNom - debutNom);
        const size_t debutAttributs = finNom == StringView::npos ? n : finNom;
        const size_t fin = superieur.Apres(ASource, debutAttributs);
        apres = fin == StringView::npos ? n : fin + 1;
        THtmlContent* noeud = RegleDebutBalise(nom);
        if (noeud != nullptr) ParseTagAttributes(*noeud, ASource.substr(debutAttributs, apres - debutAttributs));
      }
      pos = debutTexte = apres;
    }
  }

  // Misplaced nodes of tables and rows go before their table; a node with no table above is freed.
  void ReparerTables() {
    if (FDoc.FControlerListesOuvertes) {
      ReparerTablesPasAPas();
      return;
    }
    std::unordered_set<const THtmlContent*> deplaces;
    std::unordered_set<const THtmlContent*> liberes;
    std::unordered_map<const THtmlContent*, std::vector<THtmlContent*>> avant;
    std::unordered_set<THtmlContent*> parentsQuittes;
    for (THtmlContent* noeud : FDoc.FFlatChildNodes) {
      THtmlContent* const parent = noeud->FParent;
      if (liberes.contains(parent)) {
        liberes.insert(noeud);
        continue;
      }
      if (!AEjecter(*noeud)) continue;
      THtmlContent* table = parent;
      while (table != nullptr && !EstBloc(table, hbTable)) table = table->FParent;
      parentsQuittes.insert(parent);
      if (table == nullptr || table->FParent == nullptr) {
        liberes.insert(noeud);
        continue;
      }
      deplaces.insert(noeud);
      avant[table].push_back(noeud);
      noeud->FParent = table->FParent;
      noeud->FParentBlock = nullptr;
    }
    if (parentsQuittes.empty()) return;

    // Each node leaves its old parent; the freed ones are kept aside until the lists are rebuilt.
    std::unordered_map<const THtmlContent*, std::unique_ptr<THtmlContent>> detaches;
    std::vector<std::unique_ptr<THtmlContent>> aLiberer;
    for (THtmlContent* parent : parentsQuittes) {
      auto& enfants = parent->FChildNodes;
      size_t garde = 0;
      for (auto& enfant : enfants) {
        if (deplaces.contains(enfant.get()))
          detaches.emplace(enfant.get(), std::move(enfant));
        else if (liberes.contains(enfant.get()))
          aLiberer.push_back(std::move(enfant));
        else
          enfants[garde++] = std::move(enfant);
      }
      enfants.resize(garde);
    }
    // Then each children list holding a table with nodes to put before it is rebuilt once (a
    // moved table takes its own with it).
    std::unordered_set<THtmlContent*> parentsRecus;
    for (const auto& [table, noeuds] : avant)
      if (!deplaces.contains(table)) parentsRecus.insert(table->FParent);
    for (THtmlContent* parent : parentsRecus) {
      std::vector<std::unique_ptr<THtmlContent>> enfants;
      enfants.reserve(parent->FChildNodes.size());
      for (auto& enfant : parent->FChildNodes) PlacerAvecAvant(std::move(enfant), avant, detaches, enfants);
      parent->FChildNodes = std::move(enfants);
    }
    std::vector<THtmlContent*> liste;
    liste.reserve(FDoc.FFlatChildNodes.size());
    for (THtmlContent* noeud : FDoc.FFlatChildNodes)
      if (!deplaces.contains(noeud) && !liberes.contains(noeud)) ListerAvecAvant(noeud, avant, liste);
    FDoc.FFlatChildNodes = std::move(liste);
  }

  // Runs the reader's look-ups; any raised error ends the reading.
  THtmlContent* RegleDebutBalise(StringView ANom) {
    const String nom = MinusculesInvariant(ANom);
    TypeHtmlBlock typeBloc;
    TypeHtmlInLine typeEnLigne;
    if (THtmlBlock::GetBlockTypeFromTag(nom, typeBloc)) {
      THtmlBlock* parent = DernierBlocOuvert();
      THtmlContent& conteneur = parent != nullptr ? static_cast<THtmlContent&>(*parent) : FDoc;
      Verifier(conteneur);
      THtmlBlock* bloc = parent != nullptr ? parent->AddBlockChild(typeBloc) : FDoc.AddBlockChild(typeBloc);
      Enregistrer(conteneur, *bloc);
      FBlocsOuverts.push_back(bloc);
      FBlocsParType[typeBloc].push_back(bloc);
      return bloc;
    }
    if (THtmlBlock::GetInLineTypeFromTag(nom, typeEnLigne)) {
      THtmlContent& conteneur = Conteneur(typeEnLigne);
      Verifier(conteneur);
      THtmlInLine* enLigne = conteneur.AddInlineChild(typeEnLigne);
      if (enLigne == nullptr) return nullptr;
      Enregistrer(conteneur, *enLigne);
      if (enLigne->FState == opened) FEnLignesParType[typeEnLigne].push_back(enLigne);
      return enLigne;
    }
    return nullptr;
  }

private:
  static bool DebutBalise(StringView ASource, size_t AInferieur) {
    size_t suivant = AInferieur + 1;
    if (suivant >= ASource.size()) return false;
    if (ASource[suivant] == u'/') return true;
    return EstLettre(LireCaractere(ASource, suivant));
  }

  static bool AEjecter(const THtmlContent& ANoeud) {
    if (EstBloc(ANoeud.FParent, hbTable)) return !EstBloc(&ANoeud, hbTr) && !EstBloc(&ANoeud, hbCaption);
    if (EstBloc(ANoeud.FParent, hbTr)) return !EstBloc(&ANoeud, hbTd) && !EstBloc(&ANoeud, hbTh);
    return false;
  }

  static void PlacerAvecAvant(std::unique_ptr<THtmlContent> ANoeud,
                              std::unordered_map<const THtmlContent*, std::vector<THtmlContent*>>& AAvant,
                              std::unordered_map<const THtmlContent*, std::unique_ptr<THtmlContent>>& ADetaches,
                              std::vector<std::unique_ptr<THtmlContent>>& AEnfants) {
    const auto trouve = AAvant.find(ANoeud.get());
    if (trouve != AAvant.end())
      for (THtmlContent* place : trouve->second)
        PlacerAvecAvant(std::move(ADetaches.at(place)), AAvant, ADetaches, AEnfants);
    AEnfants.push_back(std::move(ANoeud));
  }

  static void ListerAvecAvant(THtmlContent* ANoeud,
                              const std::unordered_map<const THtmlContent*, std::vector<THtmlContent*>>& AAvant,
                              std::vector<THtmlContent*>& AListe) {
    const auto trouve = AAvant.find(ANoeud);
    if (trouve != AAvant.end())
      for (THtmlContent* place : trouve->second) ListerAvecAvant(place, AAvant, AListe);
    AListe.push_back(ANoeud);
  }

  // The repair node by node, as EjectTableNode does it: the reference the tests compare with.
  void ReparerTablesPasAPas() {
    auto& liste = FDoc.FFlatChildNodes;
    for (size_t i = 0; i < liste.size();) {
      if (AEjecter(*liste[i]) && !FDoc.EjectTableNode(*liste[i])) continue;
      ++i;
    }
  }

  // The node about to be added below AParent must stay within the depth and the node count.
  void Verifier(const THtmlContent& AParent) {
    const auto profondeur = FProfondeurs.find(&AParent);
    if (profondeur == FProfondeurs.end() || profondeur->second >= kProfondeurMaxHtml) throw ELimiteLecture(u"");
    if (FDoc.FFlatChildNodes.size() >= kNoeudsMaxHtml) throw ELimiteLecture(u"");
  }

  void Enregistrer(const THtmlContent& AParent, THtmlContent& ANoeud) {
    FProfondeurs.emplace(&ANoeud, FProfondeurs.at(&AParent) + 1);
    if (ANoeud.FState == opened && ANoeud.CanAddChild(hiText)) FOuverts.push_back(&ANoeud);
  }

  template <typename T>
  static T* DernierOuvert(std::vector<T*>& APile) {
    while (!APile.empty() && APile.back()->FState != opened) APile.pop_back();
    return APile.empty() ? nullptr : APile.back();
  }

  // The same look-ups by walking the flat list back, for the tests.
  template <typename Predicat>
  void Controler(const THtmlContent* ATrouve, Predicat APredicat) {
    if (!FDoc.FControlerListesOuvertes) return;
    const THtmlContent* attendu = nullptr;
    const auto& liste = FDoc.FFlatChildNodes;
    for (auto it = liste.rbegin(); it != liste.rend(); ++it)
      if (APredicat(*it)) {
        attendu = *it;
        break;
      }
    if (attendu != ATrouve) ++FDoc.FEcartsListesOuvertes;
  }

  THtmlBlock* DernierBlocOuvert() {
    THtmlBlock* bloc = DernierOuvert(FBlocsOuverts);
    Controler(bloc, [](const THtmlContent* AN) {
      return dynamic_cast<const THtmlBlock*>(AN) != nullptr && AN->FState == opened;
    });
    return bloc;
  }

  THtmlContent& Conteneur(int32_t AType) {
    THtmlContent* conteneur = DernierOuvert(FOuverts);
    Controler(conteneur, [AType](const THtmlContent* AN) { return AN->CanAddChild(AType); });
    return conteneur != nullptr ? *conteneur : FDoc;
  }

  // Closes the node and every node below it. A closed node's subtree is closed already.
  static void Fermer(THtmlContent& ANoeud) {
    std::vector<THtmlContent*> aFermer{&ANoeud};
    while (!aFermer.empty()) {
      THtmlContent* noeud = aFermer.back();
      aFermer.pop_back();
      noeud->FState = closed;
      for (const auto& enfant : noeud->FChildNodes)
        if (enfant->FState == opened) aFermer.push_back(enfant.get());
    }
  }

  void RegleFinBalise(StringView ANom) {
    if (ANom.empty() || FDoc.FFlatChildNodes.empty()) return;
    const String nom = MinusculesInvariant(ANom);
    TypeHtmlBlock typeBloc;
    TypeHtmlInLine typeEnLigne;
    if (THtmlBlock::GetBlockTypeFromTag(nom, typeBloc)) {
      THtmlBlock* bloc = DernierOuvert(FBlocsParType[typeBloc]);
      Controler(bloc, [typeBloc](const THtmlContent* AN) { return EstBloc(AN, typeBloc) && AN->FState == opened; });
      // A stray block end tag: the document closes, and nothing more can be placed.
      Fermer(bloc != nullptr ? static_cast<THtmlContent&>(*bloc) : FDoc);
    } else if (THtmlBlock::GetInLineTypeFromTag(nom, typeEnLigne)) {
      THtmlInLine* enLigne = DernierOuvert(FEnLignesParType[typeEnLigne]);
      Controler(enLigne,
                [typeEnLigne](const THtmlContent* AN) { return EstEnLigne(AN, typeEnLigne) && AN->FState == opened; });
      if (enLigne != nullptr) Fermer(*enLigne);
    }
  }

  // Whether the tag at APos opens an inline element that flows with the text (not a line break
  // nor a rule).
  static bool OuvreEnLigne(StringView ASource, size_t APos) {
    if (APos + 1 >= ASource.size() || ASource[APos + 1] == u'/') return false;
    size_t fin = APos + 1;
    while (fin < ASource.size() && ASource[fin] != u' ' && ASource[fin] != u'/' && ASource[fin] != u'>' &&
           ASource[fin] != u'\t' && ASource[fin] != u'\r' && ASource[fin] != u'\n')
      ++fin;
    TypeHtmlInLine type;
    return THtmlBlock::GetInLineTypeFromTag(MinusculesInvariant(ASource.substr(APos + 1, fin - APos - 1)), type) &&
           type != hiBr && type != hiHr;
  }

  // ASuiviEnLigne: an inline element opens right after the text.
  void RegleTexte(StringView ATexte, bool ASuiviEnLigne = false) {
    if (ATexte.empty()) return;
    THtmlContent& conteneur = Conteneur(hiText);
    const auto* enLigne = dynamic_cast<const THtmlInLine*>(&conteneur);
    const TypeHtmlInLine type = enLigne != nullptr ? enLigne->InLineType() : hiSpan;
    String texte;
    texte.reserve(ATexte.size());
    if (type != hiTextArea && type != hiPre && ASuiviEnLigne && EntreDeuxEnLigne(conteneur) &&
        std::find(ATexte.begin(), ATexte.end(), u' ') != ATexte.end() &&
        std::all_of(ATexte.begin(), ATexte.end(), [](char16_t AC) { return AC <= u' '; })) {
      // The blank between two inline elements ("<b>a</b> <i>b</i>") separates their words: it
      // stays, as one space.
      texte = u" ";
    } else if (type == hiTextArea) {
      for (char16_t c : ATexte)
        if (c != u'\t' && c != u'\n') texte += c;
    } else if (type == hiPre) {
      for (char16_t c : ATexte)
        if (c != u'\n') texte += c;
    } else {
      if (std::all_of(ATexte.begin(), ATexte.end(), [](char16_t AC) { return AC <= u' '; })) return;
      for (char16_t c : ATexte) {
        if (c == u'\t' || c == u'\n' || c == u'\r') continue;
        if (c == u' ' && !texte.empty() && texte.back() == u' ') continue;
        texte += c;
      }
    }
    if (texte.empty()) return;
    String decode = DecoderEntitesTolerant(texte, *FDoc.FEntitesHtml);
    if (type == hiOption) {
      static_cast<THtmlInLine&>(conteneur).FClearText = std::move(decode);
      return;
    }
    Verifier(conteneur);
    THtmlInLine* run = conteneur.AddInlineChild(hiText);
    if (run == nullptr) return;
    Enregistrer(conteneur, *run);
    run->FClearText = std::move(decode);
  }

  // The last node placed in AConteneur is an inline element that flows with the text.
  static bool EntreDeuxEnLigne(const THtmlContent& AConteneur) {
    if (AConteneur.ChildNodes().empty()) return false;
    const auto* dernier = dynamic_cast<const THtmlInLine*>(AConteneur.ChildNodes().back().get());
    return dernier != nullptr && dernier->InLineType() != hiBr && dernier->InLineType() != hiHr;
  }

  THtmlDocument& FDoc;
  std::unordered_map<const THtmlContent*, int32_t> FProfondeurs;
  std::vector<THtmlBlock*> FBlocsOuverts;
  std::vector<THtmlContent*> FOuverts;
  std::array<std::vector<THtmlBlock*>, hbCaption + 1> FBlocsParType;
  std::array<std::vector<THtmlInLine*>, hiPiktFont + 1> FEnLignesParType;
};

bool THtmlDocument::PrepareDocument() {
  FPrepareTime = 0;
  FDrawingTime = 0;
  ViderArbre();
  FWordsSelected = false;
  if (FHTMLString.empty()) return false;
  if (FOnBackgroundReady) FColors[fcsBkg] = clNone;
  const uint64_t debut = HorlogeMonotoneMs();
  FHTMLString = SupprimerDeclarations(FHTMLString);
  TLecteur lecteur(*this);
  try {
    lecteur.Lire(FHTMLString);
  } catch (const EExtensionNonSupportee_GraveNePasIgnorer&) {
    throw;
  } catch (const Exception&) {
    // A refused child, an attribute value that does not convert, a bound reached: the reading
    // ends, what was built stays.
  }
  lecteur.ReparerTables();
  FState = closed;
  FPrepareTime = static_cast<TDateTime>(HorlogeMonotoneMs() - debut) / 86400000.0;
  return DocumentReady();
}

String THtmlDocument::SupprimerDeclarations(StringView ASource) {
  // Deleting the first "<!" with everything up to the first ">" after it, again and again: done in
  // one pass, a "<" left at the end of what is kept joining a "!" that follows a deletion.
  String r;
  r.reserve(ASource.size());
  size_t i = 0;
  const size_t n = ASource.size();
  while (i < n) {
    if (!r.empty() && r.back() == u'<' && ASource[i] == u'!') {
      const size_t fin = ASource.find(u'>', i + 1);
      if (fin == StringView::npos) break;
      r.pop_back();
      i = fin + 1;
      continue;
    }
    const size_t debut = ASource.find(u"<!", i);
    if (debut == StringView::npos) break;
    const size_t fin = ASource.find(u'>', debut + 2);
    if (fin == StringView::npos) break;
    r.append(ASource.substr(i, debut - i));
    i = fin + 1;
  }
  if (i < n) r.append(ASource.substr(i));
  return r;
}

}  // namespace orv
