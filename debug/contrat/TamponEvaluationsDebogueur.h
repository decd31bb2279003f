// Numbered texts for a debugger's expression evaluator, which calls the
// program's functions well but reads long strings badly: the database
// engine's debugging functions store a long text here and return its number;
// the developer then asks the evaluator for the text of that number through
// the two C readers below. Any thread may store or read. The buffer is created
// at start-up, destroyed with the early class finalisers, and refuses any use
// afterwards.
#pragma once

#include <cstdint>

#include "foundation/object/ClasseFinalisable.h"
#include "platform/rtl/String.h"

namespace orv {

class TTamponEvaluationsDebogueur : public TClasseFinalisable {
public:
  // The text's number (from 1); 0 for an empty text, which is not stored.
  static int32_t AjouterEvaluation(StringView AEvaluation);
  // A copy of the text of a number; empty for 0. A number never given raises
  // the dictionary's error.
  static String GetEvaluation(int32_t AIndice);
  // The length of the text as a quoted literal (single quotes around it, a
  // quote inside doubled); 2 for 0.
  static int32_t TailleEvaluation(int32_t AIndice);

  static void Finaliser();
};

}  // namespace orv

// The readers a debugger calls, which knows their types from here only:
//   print ((const char*(*)(int)) orv_evaluation_debogueur)(3)
// the text in UTF-8, valid until the calling thread's next call, empty when
// the number is unknown or the buffer gone; and its quoted length, -1 then.
extern "C" const char* orv_evaluation_debogueur(int32_t AIndice);
extern "C" int32_t orv_taille_evaluation_debogueur(int32_t AIndice);
