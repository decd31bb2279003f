/*
 * Sends messages and questions to the handler on top of a stack, and answers by itself when no
 * stack can be reached. The helpers for questions, errors, information and results go through
 * AfficherMessageSimple, which fetches the registered stack; AfficherMessageAvecDelai does the
 * same for timed messages. The stack then hands the call to its top handler. Off the main thread
 * the stack is not given out, so a worker gets the answer of ReponseSansPile. The stack has to be
 * registered before anything can be shown, and Empiler and Depiler change the handler in use.
 */
#include "foundation/affichage/GestionMessageSimple.h"

#include "foundation/logging/GestionRapportErreur.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/results/Resultat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Thread.h"

namespace orv {

namespace {
// The trace of a question asked where nobody can answer it: one line on the error output.
constexpr StringView RS_QuestionHorsThreadPrincipal =
    u"Erreur interne : question posée hors du thread principal, réponse Non sans affichage (%s)";

bool SurThreadPrincipal() { return GetCurrentThreadId() == MainThreadID(); }

// A confirmation that cannot reach the user answers No: a question nobody saw is not consent.
// Other messages answer Yes unseen, which the roles without windows rely on.
TModalResult ReponseSansPile(uint8_t AGenre, StringView ATexte) {
  // The answer is No only for a confirmation asked off the main thread. An error reported by a
  // worker gets mrYes, and so does a confirmation on the main thread when no stack is registered.
  if (AGenre != GM_Confirmation || SurThreadPrincipal()) return mrYes;
  try {
    const std::string ligne = UTF8Encode(Format(RS_QuestionHorsThreadPrincipal, {ATexte})) + "\n";
    // Descriptor 2 is the standard error output. The line is complete, end of line included,
    // before this single write.
    THandleStream(2).WriteBuffer(ligne.data(), static_cast<int64_t>(ligne.size()));
  } catch (...) {
    // The answer stays No even when the trace cannot be written.
  }
  return mrNo;
}
}  // namespace

TPileGestionMessageSimple::TPileGestionMessageSimple(const Ref<IGestionMessageSimple>& APremier)
    : TObjetInterfacable(true) {
  // A null first handler is not stored: the stack starts empty, and Sommet raises until something
  // is pushed.
  if (APremier) FPile.push_back(APremier);
}

Ref<IGestionMessageSimple> TPileGestionMessageSimple::Sommet() const {
  // -1 is the index of the top of an empty stack, its size less one. An empty stack is thus an
  // error of use, unlike a null handler on top, which is accepted.
  if (FPile.empty()) throw EListError(Format(SListIndexError, {-1}));
  return FPile.back();
}

TModalResult TPileGestionMessageSimple::Afficher(bool AAvecAffichage, StringView ATexte, StringView ATitre,
                                                 uint8_t AGenre, TypeBoutonsMessage ABoutons, TControl* AControle,
                                                 bool AAjusterLargeur, bool AModal, uint8_t AEmpilable,
                                                 bool ATexteHTML) {
  // The local reference keeps the handler alive for the whole call, even if it is popped while its
  // message shows.
  const Ref<IGestionMessageSimple> sommet = Sommet();
  // With a null handler on top nothing is shown and the answer is Yes, whatever the kind of
  // message.
  if (!sommet) return mrYes;
  return sommet->Afficher(AAvecAffichage, ATexte, ATitre, AGenre, ABoutons, AControle, AAjusterLargeur, AModal,
                          AEmpilable, ATexteHTML);
}

TModalResult TPileGestionMessageSimple::AfficherAvecDelai(StringView ATexte, StringView ATitre, int32_t ADelai,
                                                          uint8_t AGenre, TypeBoutonsMessage ABoutons, bool AModal,
                                                          uint8_t AEmpilable, bool ATexteHTML) {
  const Ref<IGestionMessageSimple> sommet = Sommet();
  // A timed message under a null handler answers mrNone, not the mrYes of Afficher, so callers
  // cannot treat the two alike.
  if (!sommet) return mrNone;
  return sommet->AfficherAvecDelai(ATexte, ATitre, ADelai, AGenre, ABoutons, AModal, AEmpilable, ATexteHTML);
}

// Null is accepted and stored: it silences the stack until Depiler removes it.
void TPileGestionMessageSimple::Empiler(const Ref<IGestionMessageSimple>& AGestion) { FPile.push_back(AGestion); }

void TPileGestionMessageSimple::Depiler() {
  // Checked first, because back() and pop_back() on an empty vector are undefined behaviour.
  if (FPile.empty()) throw EListError(Format(SListIndexError, {-1}));
  // Released after leaving the stack, so that a handler freed here finds the stack consistent.
  const Ref<IGestionMessageSimple> sommet = std::move(FPile.back());
  FPile.pop_back();
}

int32_t TPileGestionMessageSimple::AfficherInformation(StringView ATexte, StringView ATitre, bool AHtml) {
  // Goes straight to this stack's top handler, without the registry and without the thread check
  // that the free function of the same name passes through.
  return Afficher(true, ATexte, ATitre, GM_Information, BM_OK, nullptr, false, true, EM_ParDefaut, AHtml);
}

void EnregistrerPileGestionMessageSimple(const Ref<IPileGestionMessageSimple>& APile) {
  // One object under two identifiers, so code that only shows information can ask for
  // IAfficheurInformation without knowing about the stack.
  TSingletonDictionnaireExtensions::AjouterExtensions({IPileGestionMessageSimple::IID, IAfficheurInformation::IID},
                                                      Ref<IInterface>(APile));
}

void RetirerPileGestionMessageSimple() {
  TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
}

Ref<IPileGestionMessageSimple> ObtenirPileGestionMessageSimple() {
  // Tested before the registry is consulted, so another thread gets null even while a stack is
  // registered. Callers must therefore be ready for null.
  if (!SurThreadPrincipal()) return nullptr;
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IPileGestionMessageSimple>(true);
}

TModalResult AfficherMessageSimple(bool AAvecAffichage, StringView ATexte, StringView ATitre, uint8_t AGenre,
                                   TypeBoutonsMessage ABoutons, TControl* AControle, bool AAjusterLargeur, bool AModal,
                                   uint8_t AEmpilable, bool ATexteHTML) {
  const Ref<IPileGestionMessageSimple> pile = ObtenirPileGestionMessageSimple();
  // No stack means either a worker thread or a program that registered none; ReponseSansPile tells
  // the two apart for confirmations.
  if (!pile) return ReponseSansPile(AGenre, ATexte);
  return pile->Afficher(AAvecAffichage, ATexte, ATitre, AGenre, ABoutons, AControle, AAjusterLargeur, AModal,
                        AEmpilable, ATexteHTML);
}

TModalResult AfficherMessageAvecDelai(StringView ATexte, StringView ATitre, int32_t ADelai, uint8_t AGenre,
                                      TypeBoutonsMessage ABoutons, bool AModal, uint8_t AEmpilable, bool ATexteHTML) {
  const Ref<IPileGestionMessageSimple> pile = ObtenirPileGestionMessageSimple();
  // The same fallback as for untimed messages: a timed confirmation asked by a worker gets mrNo,
  // not mrNone.
  if (!pile) return ReponseSansPile(AGenre, ATexte);
  return pile->AfficherAvecDelai(ATexte, ATitre, ADelai, AGenre, ABoutons, AModal, AEmpilable, ATexteHTML);
}

TModalResult PoserQuestionOuiNon(StringView ATexte, StringView ATitre, bool ATexteHTML) {
  // The kind decides the fallback: as GM_Confirmation, the question gets No when a worker asks it,
  // where another kind would get Yes.
  return AfficherMessageSimple(true, ATexte, ATitre, GM_Confirmation, BM_Oui | BM_Non, nullptr, false, true,
                               EM_ParDefaut, ATexteHTML);
}

TModalResult AfficherInformation(StringView ATexte, StringView ATitre, bool ATexteHTML) {
  return AfficherMessageSimple(true, ATexte, ATitre, GM_Information, BM_OK, nullptr, false, true, EM_ParDefaut,
                               ATexteHTML);
}

TModalResult AfficherErreur(StringView ATexte, bool ATexteHTML) {
  return AfficherMessageSimple(true, ATexte, u"", GM_Erreur, BM_OK, nullptr, false, true, EM_ParDefaut, ATexteHTML);
}

TModalResult AfficherErreurAvecTitre(StringView ATexte, StringView ATitre, bool ATexteHTML) {
  return AfficherMessageSimple(true, ATexte, ATitre, GM_Erreur, BM_OK, nullptr, false, true, EM_ParDefaut, ATexteHTML);
}

TModalResult AfficherResultat(const Ref<IResultat>& AResultat, StringView ATitre, bool /*ALaisserTraiter*/,
                              uint8_t AEmpilable, bool AAjusterLargeur) {
  // A null result counts as information; the test for null comes first, so EstErreur is not called
  // on it.
  const uint8_t genre = AResultat && AResultat->EstErreur() ? GM_Erreur : GM_Information;
  return AfficherMessageSimple(true, FormaterResultatEnTexte(AResultat, 0), ATitre, genre, BM_OK, nullptr,
                               AAjusterLargeur, true, AEmpilable, false);
}

}  // namespace orv
