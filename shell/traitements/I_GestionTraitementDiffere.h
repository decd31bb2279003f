// Deferred treatments: a piece of work that must not run inside the code that asks for it (a click
// handler, a server's notification, the end of a connection) is wrapped in a treatment and handed to
// the process's deferred-treatment manager, found in the extension dictionary under
// IGestionTraitementDiffere. The manager runs it later on the GUI thread, when the loop is at rest,
// one treatment a pass and only when the treatment says it may run. GUI thread only.
#pragma once

#include <cstdint>

#include "foundation/object/ObjetInterfacable.h"
#include "platform/vcl/Classes.h"

namespace orv {

class Exception;
class TMenu;
class TMenuItem;

// What a treatment asked whether it may run answers (one byte).
enum TypeEtatTraitementDiffere : uint8_t {
  ETD_AExecuter,    // run it now
  ETD_EnAttente,    // leave it queued and ask again at a later pass
  ETD_AAbandonner,  // take it out of its queue unrun
};

class ITraitementDiffere : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{043B3F62-9AA6-446E-8362-72AB4B7D15EB}");
  // Lets callers avoid queuing the same work twice (IGestionTraitementDiffere::ExisteTraitement).
  virtual String GetIdentifiant() = 0;
  // The work; true when it succeeded (the manager ignores the answer).
  virtual bool Executer() = 0;
  // Asked before running; AApplicationTerminee once the application's loop was told to end.
  virtual TypeEtatTraitementDiffere GetEtatExecution(bool AApplicationTerminee) = 0;
  // Told of an exception of GetEtatExecution (AEnExecution false) or of Executer (true); true: handled.
  virtual bool TraiterException(bool AEnExecution, const Exception& AException) = 0;
  // True lets other deferred treatments run while this one runs (a nested loop inside it).
  virtual bool ExecutionNonBloquante() = 0;

protected:
  ~ITraitementDiffere() = default;
};

// A method without arguments, as AjouterCallback queues it.
using TypeMethodeSansParametre = std::function<void()>;

class IGestionTraitementDiffere : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E8540033-B8D2-47A6-96C8-0DF357408A50}");
  // Registers every item of the menu under its component name, depth first. A name already
  // registered stops the registration of the rest of that level, silently.
  virtual void EnregistrerMenu(TMenu& AMenu) = 0;
  // Raises EListError (SGenericDuplicateItem) when the name is registered already.
  virtual void EnregistrerElementMenu(TMenuItem& AElement) = 0;
  // Queues AEvenement(ASender). With ALibererSender the treatment owns ASender from this call on
  // and frees it whether the event ran, raised or was dropped. Always true.
  virtual bool AjouterNotifyEvent(TNotifyEvent AEvenement, TComponent* ASender, bool ALibererSender,
                                  bool ABouclePrincipale) = 0;
  // Runs (AImmediat) or queues the OnClick of the registered item ANom with ASender, or with the item
  // itself when ASender is nil; false for an unknown name, an item without OnClick or a disabled
  // item, and, when run at once, when the handler raised.
  virtual bool ExecuterElementMenu(StringView ANom, TComponent* ASender, bool AImmediat, bool ABouclePrincipale) = 0;
  // Appends to the main-loop queue (ABouclePrincipale) or to the idle queue. Always true.
  virtual bool Ajouter(const Ref<ITraitementDiffere>& ATraitement, bool ABouclePrincipale) = 0;
  virtual bool AjouterCallback(TypeMethodeSansParametre AMethode, bool ABouclePrincipale) = 0;
  virtual bool ExisteTraitementsEnAttente() = 0;
  // A queued treatment whose identifier is exactly AIdentifiant (case counts).
  virtual bool ExisteTraitement(StringView AIdentifiant) = 0;
  // Leaves the application services and empties both queues unrun; harmless when repeated.
  virtual void Terminer() = 0;

protected:
  ~IGestionTraitementDiffere() = default;
};

// The base of the treatments: runs when asked unless the application is terminating, handles no
// exception, blocks the other treatments while it runs. A subclass gives Executer and, when it must
// wait for something, GetEtatExecution.
class TTraitementDiffere : public TObjetInterfacable, public ITraitementDiffere {
  ORV_CLASSE(TTraitementDiffere, TObjetInterfacable, ITraitementDiffere)
public:
  explicit TTraitementDiffere(bool AAutoLiberation, StringView AIdentifiant = {})
      : TObjetInterfacable(AAutoLiberation), FIdentifiant(AIdentifiant) {}

  String GetIdentifiant() override { return FIdentifiant; }
  bool Executer() override = 0;
  // ETD_AAbandonner once the application terminates, else ETD_AExecuter.
  TypeEtatTraitementDiffere GetEtatExecution(bool AApplicationTerminee) override;
  bool TraiterException(bool AEnExecution, const Exception& AException) override;
  bool ExecutionNonBloquante() override { return false; }

protected:
  String FIdentifiant;
};

// The process's deferred-treatment manager from the extension dictionary; nil when none is
// registered and AAutoriserNil, else the dictionary's extension error. GUI thread only (the
// dictionary refuses other threads).
Ref<IGestionTraitementDiffere> GetGestionTraitementDiffere(bool AAutoriserNil);

}  // namespace orv
