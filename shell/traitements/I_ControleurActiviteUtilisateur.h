// The inactivity monitor as its users see it: whether someone touched the keyboard or the mouse of
// the console in the last few seconds. The console lock starts and stops it and sets its delay,
// which the monitor keeps in a parameter file. GUI thread only.
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"
#include "platform/rtl/DateTime.h"

namespace orv {

// What Activer is handed: the monitor only keeps the reference, for whoever started it.
class IAbonneChangementPolitiqueControleActiviteUtilisateur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{17FA2E3C-5C34-4611-9FEF-5C645188E0D3}");

protected:
  ~IAbonneChangementPolitiqueControleActiviteUtilisateur() = default;
};

class IControleurActiviteUtilisateur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{86D044D6-FE7E-4514-A3D7-0A88B8DB5A63}");
  // Stops the countdown and lets go of the subscriber.
  virtual void Desactiver() = 0;
  // Keeps the subscriber (nil allowed). With a delay above 0 the countdown runs with that delay,
  // started unless it ran already; with no delay it stops.
  virtual void Activer(const Ref<IAbonneChangementPolitiqueControleActiviteUtilisateur>& AAbonne) = 0;
  // Keeps the delay, in seconds, and saves it in the parameter file. A countdown already running
  // keeps its length until the next Activer.
  virtual void SetDelai(int32_t ADelai) = 0;
  // The countdown runs.
  virtual bool EstActif() = 0;
  // The delay, in seconds.
  virtual int32_t GetDelai() = 0;
  // 180 seconds.
  virtual void InitialiserDelaiParDefaut() = 0;
  // When the countdown started last ends: the last activity counted plus the delay (local time).
  virtual TDateTime GetFinDelai() = 0;

protected:
  ~IControleurActiviteUtilisateur() = default;
};

}  // namespace orv
