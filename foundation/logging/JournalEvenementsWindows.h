// The application's service for writing into the system journal: created at
// start-up with the product's vintage and registered in the application's
// extension dictionary under IJournalEvenements; any code writes an event as
// a category, a priority text and two texts.
#pragma once

#include <memory>
#include <string>

#include "foundation/logging/EventLogger.h"
#include "foundation/object/ObjetInterfacable.h"

namespace orv {

class IJournalEvenements : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{BE4C30A3-9420-45EA-9283-8518D5A630CE}");
  // The message is the category, text 1 and text 2 on three lines; the
  // priority text chooses the event type (an unknown text is an error).
  virtual void Ecrire(StringView ACategorie, StringView APriorite, StringView ATexte1,
                      StringView ATexte2) = 0;
  // Opens the system's journal viewer; false when none can be started.
  virtual bool OuvrirObservateur() = 0;
};

// The event type of a priority text, compared exactly with the five priority
// texts; anything else is an error.
uint16_t TypeEvenementDePriorite(StringView APriorite);
// 10 for the category "Application", 1 for any other.
uint32_t IdentifiantEvenementDeCategorie(StringView ACategorie);

// The journal viewer started by OuvrirObservateur.
inline constexpr StringView kObservateurJournal = u"gnome-logs";

class TJournalEvenementsWindows : public TObjetInterfacable, public IJournalEvenements {
  ORV_CLASSE(TJournalEvenementsWindows, TObjetInterfacable, IJournalEvenements)
public:
  // The source is the running program's and the vintage's.
  TJournalEvenementsWindows(bool AAutoLiberation, StringView AMillesime);
  // For another program path or another journal socket (tests).
  TJournalEvenementsWindows(bool AAutoLiberation, StringView AProgramme, StringView AMillesime,
                            std::string AJournal);
  ~TJournalEvenementsWindows() override;

  void Ecrire(StringView ACategorie, StringView APriorite, StringView ATexte1,
              StringView ATexte2) override;
  bool OuvrirObservateur() override;

  TEventLogger& EventLogger() { return *FEventLogger; }

private:
  std::unique_ptr<TEventLogger> FEventLogger;
};

}  // namespace orv
