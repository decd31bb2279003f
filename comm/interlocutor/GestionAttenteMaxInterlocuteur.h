// The maximum wait of interlocutor calls: while synchronous calls wait for their responses, the
// manager keeps the list of those exchanges and has an application service woken at each idle
// turn of the main loop, where a subclass decides whether to give up (the time limit of calls,
// a wait window). Giving up interrupts every exchange in progress: each waiting call gets an
// interruption error as its response. Used on the GUI thread, without locks.
#pragma once

#include <cstdint>
#include <vector>

#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "foundation/object/ServicesApplication.h"

namespace orv {

class IGestionAttenteMaxInterlocuteur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{60D12B3A-2F24-4351-99B0-8F4A5354A189}");
  // "Interruption en cours." while an interruption is in progress.
  virtual void DebuterEchange(const Ref<IInterlocuteur>& AInterlocuteur, const Guid& AIdSource,
                              const Guid& AIdCible, int32_t AIdReponse, uint32_t AAutorisations) = 0;
  virtual void TerminerEchange(const Ref<IInterlocuteur>& AInterlocuteur, int32_t AIdReponse) = 0;
};

class IInfoEchangeInterlocuteur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{B587C50D-9D46-4CF5-85AA-19390BD7B5AA}");
  virtual Ref<IInterlocuteur> GetInterlocuteur() = 0;
  virtual int32_t GetIdReponse() = 0;
  // Has the interlocutor end the wait with an EInterruptionAttenteReponse carrying AMessage.
  virtual void Interrompre(const String& AMessage) = 0;
};

class TInfoEchangeInterlocuteur : public TObjetInterfacable, public IInfoEchangeInterlocuteur {
  ORV_CLASSE(TInfoEchangeInterlocuteur, TObjetInterfacable, IInfoEchangeInterlocuteur)
public:
  TInfoEchangeInterlocuteur(Ref<IInterlocuteur> AInterlocuteur, const Guid& AIdSource, const Guid& AIdCible,
                            int32_t AIdReponse, uint32_t AAutorisations);

  Ref<IInterlocuteur> GetInterlocuteur() override { return FInterlocuteur; }
  int32_t GetIdReponse() override { return FIdReponse; }
  void Interrompre(const String& AMessage) override;

private:
  Ref<IInterlocuteur> FInterlocuteur;
  Guid FIdSource;
  Guid FIdCible;
  int32_t FIdReponse;
  uint32_t FAutorisations;
};

class TGestionAttenteMaxInterlocuteur;

// The idle service of a manager: runs its VerifierAttentes.
class TServiceAttenteMaxInterlocuteur : public TServiceKerbelNonReentrant {
  ORV_CLASSE(TServiceAttenteMaxInterlocuteur, TServiceKerbelNonReentrant)
public:
  explicit TServiceAttenteMaxInterlocuteur(TGestionAttenteMaxInterlocuteur* AGestion);
  bool Executer() override;
  void Detacher() { FGestion = nullptr; }

private:
  TGestionAttenteMaxInterlocuteur* FGestion;  // not counted: the manager owns the service
};

class TGestionAttenteMaxInterlocuteur : public TObjetInterfacable, public IGestionAttenteMaxInterlocuteur {
  ORV_CLASSE(TGestionAttenteMaxInterlocuteur, TObjetInterfacable, IGestionAttenteMaxInterlocuteur)
public:
  // Registers its service, inactive, among the idle services of the application.
  TGestionAttenteMaxInterlocuteur();
  ~TGestionAttenteMaxInterlocuteur() override;
  TGestionAttenteMaxInterlocuteur(const TGestionAttenteMaxInterlocuteur&) = delete;
  TGestionAttenteMaxInterlocuteur& operator=(const TGestionAttenteMaxInterlocuteur&) = delete;

  void DebuterEchange(const Ref<IInterlocuteur>& AInterlocuteur, const Guid& AIdSource, const Guid& AIdCible,
                      int32_t AIdReponse, uint32_t AAutorisations) override;
  void TerminerEchange(const Ref<IInterlocuteur>& AInterlocuteur, int32_t AIdReponse) override;

  // Interrupts every exchange in progress once; nothing while an interruption is in progress or
  // when no exchange waits (so that later calls are not refused).
  void Interrompre(const String& AMessage);

  size_t NombreEchanges() const { return FEchanges.size(); }
  const Ref<IServiceKerbel>& Service() const { return FService; }

  // The periodic check, run by the service at idle turns while exchanges wait.
  virtual void VerifierAttentes() = 0;

protected:
  // The list of exchanges went from empty to one: activates the service.
  virtual void DebuterAttente();
  // The last exchange ended: clears the interruption and deactivates the service.
  virtual void TerminerAttente();

private:
  std::vector<Ref<IInfoEchangeInterlocuteur>> FEchanges;
  Ref<IServiceKerbel> FService;
  bool FInterruptionEnCours = false;
};

}  // namespace orv
