/*
 * Recomputes a stored Boolean field of the articles of a table from a supplied method, writing
 * only the values that differ. The plain calculator takes the articles in the order the table
 * lists them. The one with a parent field computes a parent before its children, so that the
 * method can rely on the parent's stored value. It walks up with an explicit stack, so a long
 * chain of parents does not deepen the call stack.
 */
#include "database/tables/CalculChampBool.h"

#include <cstring>

#include "database/tables/Chaines_Xi.h"
#include "foundation/serialisation/InfosChamps.h"

namespace orv {

namespace {

// The null case is tested apart because the second message reads the field's name.
void VerifierChampCalcule(const TInfoChamp* AChamp, PTypeInfo ATypeInfo) {
  if (AChamp == nullptr) throw Exception(String(RS_ChampCalculeInvalide));
  if (AChamp->GetTypeInfo() != ATypeInfo) throw Exception(String(RS_ChampCalculeInvalide) + AChamp->GetNomChamp());
}

}  // namespace

TCalculChampBool::TCalculChampBool(bool AAutoLiberation, TCustomXi* AXi, const TInfoChamp* AChampBool,
                                   TMethodeCalculChampBool AMethode)
    : TObjetInterfacable(AAutoLiberation), FXi(AXi), FChampBool(AChampBool), FMethode(std::move(AMethode)) {
  VerifierChampCalcule(AChampBool, TypeInfo<bool>());
}

void TCalculChampBool::Calculer(uint32_t ANumero) {
  const void* contenu = FXi->ContenuOuNil(ANumero);
  if (contenu == nullptr) return;
  const int32_t offset = FChampBool->GetOffset();
  const bool valeur = FMethode(ANumero, contenu);
  bool stockee = false;
  std::memcpy(&stockee, static_cast<const std::byte*>(contenu) + offset, sizeof stockee);
  // Skipping equal values spares the table a change, with whatever follows from it, for articles
  // already up to date.
  if (valeur == stockee) return;
  // A refusal leaves that article's value as it was.
  FXi->ModifierChamp(ANumero, *FChampBool, &valeur);
}

void TCalculChampBool::MettreAJour() {
  for (uint32_t numero : FXi->Numeros()) Calculer(numero);
}

TCalculChampBoolAvecParente::TCalculChampBoolAvecParente(bool AAutoLiberation, TCustomXi* AXi,
                                                         const TInfoChamp* AChampBool, const TInfoChamp* AChampParent,
                                                         TMethodeCalculChampBool AMethode)
    : TCalculChampBool(AAutoLiberation, AXi, AChampBool, std::move(AMethode)), FChampParent(AChampParent) {
  VerifierChampCalcule(AChampParent, TypeInfo<uint32_t>());
}

void TCalculChampBoolAvecParente::MettreAJour() {
  enum : uint8_t { cAFaire, cEnCours, cFait };
  const uint32_t base = FXi->GetNumeroBase();
  const int32_t offsetParent = FChampParent->GetOffset();
  // One state per list slot (number - base - 1).
  std::vector<uint8_t> etats(static_cast<std::size_t>(FXi->Etendue()), cAFaire);
  // With base 10 and five slots, numbers 11 to 15 map to slots 0 to 4. The caller must check the
  // range first, as nothing is checked here.
  const auto etat = [&](uint32_t ANumero) -> uint8_t& { return etats[ANumero - base - 1]; };
  std::vector<uint32_t> pile;
  for (uint32_t numero : FXi->Numeros()) {
    // Skips a number outside the slots sized at the start, and one already computed as the parent
    // of an earlier article.
    if (numero - base > etats.size() || etat(numero) != cAFaire) continue;
    pile.push_back(numero);
    while (!pile.empty()) {
      const uint32_t courant = pile.back();
      if (etat(courant) == cAFaire) {
        // Marked before the parent is looked at, so that a loop ends: if 5 and 6 are each other's
        // parent, starting at 5 pushes 6, finds 5 in progress, computes 6, then 5.
        etat(courant) = cEnCours;
        const void* contenu = FXi->ContenuOuNil(courant);
        uint32_t parent = 0;
        if (contenu != nullptr)
          std::memcpy(&parent, static_cast<const std::byte*>(contenu) + offsetParent, sizeof parent);
        // The parent first, unless it is done, absent, or waiting lower in the pile (a loop).
        if (parent != 0 && FXi->ArticleExiste(parent) && parent - base <= etats.size() && etat(parent) == cAFaire) {
          pile.push_back(parent);
          // The child stays on the stack. When it is on top again its state is cEnCours, so the
          // parent lookup is skipped and it is computed.
          continue;
        }
      }
      Calculer(courant);
      etat(courant) = cFait;
      pile.pop_back();
    }
  }
}

Ref<IMajChampBool> CreerCalculChampBool(TCustomXi* AXi, const TInfoChamp* AChampBool,
                                        TMethodeCalculChampBool AMethode) {
  return Creer<TCalculChampBool>(true, AXi, AChampBool, std::move(AMethode));
}

Ref<IMajChampBool> CreerCalculChampBoolAvecParente(TCustomXi* AXi, const TInfoChamp* AChampBool,
                                                   const TInfoChamp* AChampParent, TMethodeCalculChampBool AMethode) {
  // The constructors check both fields, so a missing or wrongly typed one raises here and not at
  // the first MettreAJour.
  return Creer<TCalculChampBoolAvecParente>(true, AXi, AChampBool, AChampParent, std::move(AMethode));
}

}  // namespace orv
