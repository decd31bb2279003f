// The simple-message service: the one road by which the console shows information and errors and
// asks yes/no questions. A handler (IGestionMessageSimple) shows a message and answers a modal
// result; handlers are kept on a stack, and the top one shows every message. The user interface
// pushes the skinned handler at start-up; the roles without windows push a text handler. Callers
// never hold the stack: they call the global functions below, which find it in the process-wide
// extension dictionary, on the main thread only.
//
// Without a stack (none registered, or a call from another thread) a message answers mrYes at once
// and nothing is shown, so that a role without windows goes on. A confirmation asked from another
// thread is the exception: nobody saw it, so it answers mrNo and an internal error is traced.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/AfficheurInformation.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

namespace orv {

// A control hosted by a message box instead of its text (the windows' own class).
class TControl;
class IResultat;

// The kind of a message (one byte). Every value not named here is a general dialog.
inline constexpr uint8_t GM_Information = 0;
inline constexpr uint8_t GM_Confirmation = 1;
inline constexpr uint8_t GM_Dialogue = 2;
inline constexpr uint8_t GM_Erreur = 3;       // shown as an information, answers mrOk unseen
inline constexpr uint8_t GM_FicheModale = 4;  // a hosted form with its own modal result
inline constexpr uint8_t GM_DialogueGeneral = 5;

// The buttons of a message: a 16-bit set, bit n = 1 shl n. Bits 5 and 8 are accepted and give
// no button; bits 9 to 15 are ignored.
using TypeBoutonsMessage = uint16_t;
inline constexpr TypeBoutonsMessage BM_Oui = 1u << 0;
inline constexpr TypeBoutonsMessage BM_Non = 1u << 1;
inline constexpr TypeBoutonsMessage BM_Annuler = 1u << 2;
inline constexpr TypeBoutonsMessage BM_OK = 1u << 3;  // "&Valider" beside Annuler alone, else "&Fermer"
inline constexpr TypeBoutonsMessage BM_Reessayer = 1u << 4;
inline constexpr TypeBoutonsMessage BM_OuiPourTous = 1u << 6;
inline constexpr TypeBoutonsMessage BM_NonPourTous = 1u << 7;

// Whether a box goes through the pending-message queue (one byte).
inline constexpr uint8_t EM_ParDefaut = 0;  // information boxes stackable, the others not
inline constexpr uint8_t EM_NonEmpilable = 1;
inline constexpr uint8_t EM_Empilable = 2;

class IGestionMessageSimple : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{EA0808FA-1677-44C4-83C8-C5A7B6E6B68E}");
  // Shows a message (AAvecAffichage false: only answers what an unseen message answers).
  // AControle, may be nil, is shown instead of the text.
  virtual TModalResult Afficher(bool AAvecAffichage, StringView ATexte, StringView ATitre, uint8_t AGenre,
                                TypeBoutonsMessage ABoutons, TControl* AControle, bool AAjusterLargeur, bool AModal,
                                uint8_t AEmpilable, bool ATexteHTML) = 0;
  // The same message closing by itself after ADelai milliseconds (0: no countdown); a box left
  // alone answers mrNone.
  virtual TModalResult AfficherAvecDelai(StringView ATexte, StringView ATitre, int32_t ADelai, uint8_t AGenre,
                                         TypeBoutonsMessage ABoutons, bool AModal, uint8_t AEmpilable,
                                         bool ATexteHTML) = 0;
  // A number fixed when the handler is made; nothing reads it.
  virtual int32_t GetNature() = 0;

protected:
  ~IGestionMessageSimple() = default;
};

class IPileGestionMessageSimple : public IGestionMessageSimple {
public:
  static constexpr Guid IID = Guid::Litteral("{14D6721D-98EB-431A-AE2A-FBA1A83AA75E}");
  virtual void Empiler(const Ref<IGestionMessageSimple>& AGestion) = 0;
  // Pops the top handler and releases it.
  virtual void Depiler() = 0;

protected:
  ~IPileGestionMessageSimple() = default;
};

// The stack of handlers: one reference per handler; every message goes unchanged to the top one.
// A nil handler on top shows nothing (Afficher answers mrYes, AfficherAvecDelai mrNone); an empty
// stack raises EListError, which reaches the caller (nobody pops the bottom handler). Also the
// information service of the layers below (IAfficheurInformation): an information, button OK.
class TPileGestionMessageSimple : public TObjetInterfacable,
                                  public IPileGestionMessageSimple,
                                  public IAfficheurInformation {
  ORV_CLASSE(TPileGestionMessageSimple, TObjetInterfacable, IPileGestionMessageSimple, IGestionMessageSimple,
             IAfficheurInformation)
public:
  // Auto-free; APremier, when given, is pushed first.
  explicit TPileGestionMessageSimple(const Ref<IGestionMessageSimple>& APremier = nullptr);

  TModalResult Afficher(bool AAvecAffichage, StringView ATexte, StringView ATitre, uint8_t AGenre,
                        TypeBoutonsMessage ABoutons, TControl* AControle, bool AAjusterLargeur, bool AModal,
                        uint8_t AEmpilable, bool ATexteHTML) override;
  TModalResult AfficherAvecDelai(StringView ATexte, StringView ATitre, int32_t ADelai, uint8_t AGenre,
                                 TypeBoutonsMessage ABoutons, bool AModal, uint8_t AEmpilable,
                                 bool ATexteHTML) override;
  int32_t GetNature() override { return 0; }
  void Empiler(const Ref<IGestionMessageSimple>& AGestion) override;
  void Depiler() override;

  int32_t AfficherInformation(StringView ATexte, StringView ATitre, bool AHtml) override;

  size_t Nombre() const { return FPile.size(); }

private:
  // The top handler (may be nil); EListError on an empty stack.
  Ref<IGestionMessageSimple> Sommet() const;

  std::vector<Ref<IGestionMessageSimple>> FPile;
};

// Registers the stack in the process-wide extension dictionary under IPileGestionMessageSimple
// and IAfficheurInformation, so that the one-argument AfficherInformation of the layers below
// reaches the same top handler. On the main thread, at start-up.
void EnregistrerPileGestionMessageSimple(const Ref<IPileGestionMessageSimple>& APile);
// Removes it under both identifiers (at the end of the program).
void RetirerPileGestionMessageSimple();

// The registered stack when called on the main thread, else nil.
Ref<IPileGestionMessageSimple> ObtenirPileGestionMessageSimple();

// The entry points: Afficher and AfficherAvecDelai of the top handler.
TModalResult AfficherMessageSimple(bool AAvecAffichage, StringView ATexte, StringView ATitre, uint8_t AGenre,
                                   TypeBoutonsMessage ABoutons, TControl* AControle, bool AAjusterLargeur, bool AModal,
                                   uint8_t AEmpilable, bool ATexteHTML);
TModalResult AfficherMessageAvecDelai(StringView ATexte, StringView ATitre, int32_t ADelai, uint8_t AGenre,
                                      TypeBoutonsMessage ABoutons, bool AModal, uint8_t AEmpilable, bool ATexteHTML);

// The wrappers: shown, no hosted control, no width adjustment, modal, default stacking.
// A confirmation with Oui and Non: compare the answer with mrYes.
TModalResult PoserQuestionOuiNon(StringView ATexte, StringView ATitre = u"", bool ATexteHTML = false);
// An information with its closing button (the one-argument form is the layers' below).
TModalResult AfficherInformation(StringView ATexte, StringView ATitre, bool ATexteHTML = false);
// An error with its closing button, without title. A title given here would be taken for the
// HTML flag: the titled form is AfficherErreurAvecTitre.
TModalResult AfficherErreur(StringView ATexte, bool ATexteHTML = false);
TModalResult AfficherErreur(StringView ATexte, const char16_t* ATitre) = delete;
TModalResult AfficherErreurAvecTitre(StringView ATexte, StringView ATitre, bool ATexteHTML = false);

// The outcome of an operation: its message and details (FormaterResultatEnTexte, options 0) as an
// information, or as an error when the result is one; button OK, no hosted control, modal, the
// width adjustment and stacking given. A nil result is a success without text. No result of the
// console shows itself, so ALaisserTraiter (let the result show itself first) has nothing to hand
// over to.
TModalResult AfficherResultat(const Ref<IResultat>& AResultat, StringView ATitre, bool ALaisserTraiter,
                              uint8_t AEmpilable, bool AAjusterLargeur);

}  // namespace orv
