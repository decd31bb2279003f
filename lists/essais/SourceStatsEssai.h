// A statistics source for the tests of the statistics pages: the real engine over cells a test
// gives, beside a list of its own columns (text columns titled by the test, whose cells a test
// gives for PreparerColonne), recording what the pages ask of the list.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/tables/GenStatsObject.h"
#include "platform/rtl/Format.h"

namespace orv {

class TSourceStatsEssai : public TGenStatsObject {
public:
  // A column of the list, titled ATitre; its cells for PreparerColonne.
  TAbstractInfoColonneBase& AjouterColonne(StringView ATitre, std::vector<TypeInfosCell> ACellules = {},
                                           TypeDrawCell AType = dwDefault) {
    auto colonne =
        std::make_unique<TInfoColonneTexteEssai>(u"C" + IntToStr(static_cast<int32_t>(FColonnes.size())), 80);
    colonne->DefinirTitres(ATitre, ATitre);
    FCellulesColonnes[colonne.get()] = {std::move(ACellules), AType};
    FColonnes.push_back(std::move(colonne));
    return *FColonnes.back();
  }

  bool PreparerColonne(TAbstractInfoColonneBase* AColonne) override {
    const auto trouve = FCellulesColonnes.find(AColonne);
    if (trouve == FCellulesColonnes.end()) return false;
    ++Preparations;
    if (AColonne->FStatInfosCell.empty()) {
      AColonne->FStatInfosCell = trouve->second.first;
      AColonne->FStatTypeCell = trouve->second.second;
    }
    return true;
  }
  std::vector<TAbstractInfoColonneBase*> GetColonnes(String& ANomTri1, String& ANomTri2) override {
    ANomTri1 = NomTri1;
    ANomTri2.clear();
    std::vector<TAbstractInfoColonneBase*> colonnes;
    for (const auto& c : FColonnes) colonnes.push_back(c.get());
    return colonnes;
  }
  String TexteCoordonnees(const TListCoord& ACoord) override {
    return Format(u"%s%d", {String(1, static_cast<char16_t>(u'A' + ACoord.X)), ACoord.Y});
  }
  TAbstractInfoColonneBase* GetColonne(int32_t AIndex) override {
    return AIndex >= 0 && static_cast<size_t>(AIndex) < FColonnes.size() ? FColonnes[static_cast<size_t>(AIndex)].get()
                                                                         : nullptr;
  }
  TNomsNiveaux GetNomsNiveaux() override {
    TNomsNiveaux noms;
    for (size_t i = 0; i < noms.size(); ++i) noms[i] = Format(u"Niveau %d", {static_cast<int32_t>(i) + 1});
    return noms;
  }
  void MarquerColonnes(TAbstractInfoColonneBase* ASelection, TAbstractInfoColonneBase* ASurbrillance) override {
    Marquages.emplace_back(ASelection, ASurbrillance);
  }
  void SelectionnerCellules(const std::vector<TListCoord>& ACellules) override { Selections.push_back(ACellules); }

  String NomTri1;
  int32_t Preparations = 0;
  std::vector<std::pair<TAbstractInfoColonneBase*, TAbstractInfoColonneBase*>> Marquages;
  std::vector<std::vector<TListCoord>> Selections;

private:
  std::vector<std::unique_ptr<TInfoColonneTexteEssai>> FColonnes;
  std::map<const TAbstractInfoColonneBase*, std::pair<std::vector<TypeInfosCell>, TypeDrawCell>> FCellulesColonnes;
};

}  // namespace orv
