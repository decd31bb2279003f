// Debugging aids of the in-memory tables: texts of a table's fields and articles for a debugger's
// expression evaluator, and the field names and displayable values that the table overview tool
// shows. The evaluator's buffer belongs to the debugging tools, which set the hook that receives
// the texts (none by default: the texts go nowhere and the handle is 0).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/serialisation/InfosChamps.h"
#include "platform/rtl/String.h"

namespace orv {

class TCustomXi;
class TIndexXi;

// Stores a text for the debugger's evaluator and answers its handle.
using TAjouterEvaluationDebogueur = std::function<uint32_t(const String& ATexte)>;

class TDbgXi {
public:
  TDbgXi() = delete;

  // "Numero;" then the names of the record's fields, each followed by ";" (";" and "\" inside a
  // name escaped with "\").
  static String TexteNomsChamps(const TCustomXi& AXi);
  // ANombre articles from rank ARangDebut of the index (of the creation order when nil): for each,
  // its number then the text of each field, "<>" for each field of a rank without article; items
  // joined as above.
  static String TexteContenus(const TCustomXi& AXi, int32_t ARangDebut, int32_t ANombre,
                              TIndexXi* AIndex = nullptr);
  // The same texts handed to the debugger's buffer: their handles (0 without buffer).
  static uint32_t EvaluerNomsChamps(const TCustomXi& AXi);
  static uint32_t EvaluerContenus(const TCustomXi& AXi, int32_t ARangDebut, int32_t ANombre,
                                  TIndexXi* AIndex = nullptr);

  // For the table overview: "Numero @0 : tkInteger" then each field's description.
  static std::vector<String> NomsChampsApercu(const TCustomXi& AXi);
  // The number, then the displayable value of each field ("<>" for an article that does not
  // exist).
  static std::vector<TValueAffichable> ValeursApercu(const TCustomXi& AXi, uint32_t ANumero);

  static void DefinirAjouterEvaluation(TAjouterEvaluationDebogueur AHook);
};

}  // namespace orv
