// What the features see of the users-base manager of one context: the pair Xi base / stored base it
// owns (nil when there is none), its creation and release (told on its invoker manager), the
// transfer stream by which the console loads the users base a server sends, and the ".profils" file
// it may keep. The administered servers' users-base extensions, the client login and the users-base
// events go through these interfaces.
//
// GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "comm/services/InvocateursMultiples.h"
#include "foundation/object/Interface.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/serialisation/Formateur.h"
#include "platform/rtl/Stream.h"
#include "users/stockage/InstanciateursBaseUTI.h"
#include "users/stockage/NetBaseUTI.h"

namespace orv {

class IGestionBaseUtilisateurs : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{56456DC1-F35D-45B6-9B82-E6DA9D29EDFE}");
  virtual Ref<IInformationApplication> GetInformationApplication() = 0;
  // The current base of tables (not owned by the caller); nil when there is none.
  virtual TBaseXiUTI* GetBaseXiUTI() = 0;
  // True after CreerBaseDistante, false after CreerBase.
  virtual bool GetAvecBaseDistante() = 0;
  // Bit 0 of the option byte given at creation.
  virtual bool GetOptionBase() = 0;

protected:
  ~IGestionBaseUtilisateurs() = default;
};

// The codes of OuvrirFichier.
enum TypeResultatOuvertureFichierUTI : uint8_t {
  ROF_SansFichier = 0,         // no file name: nothing done
  ROF_Lu = 1,                  // the file was read
  ROF_Remplace = 2,            // unreadable: a dated copy was made and a new file created
  ROF_Echec = 3,               // lock refused, or the unreadable file could not be replaced
  ROF_Cree = 4,                // missing: a new file was created
  ROF_EchecCreation = 5,       // missing and could not be created
  ROF_EchecEnregistrement = 6  // read or created, but the asked save failed
};

class IGestionNetBaseUtilisateurs : public IGestionBaseUtilisateurs {
public:
  static constexpr Guid IID = Guid::Litteral("{783C5CAB-2AAC-4BDD-9289-F35B5E566B7A}");
  // The current stored base (not owned by the caller); nil when there is none.
  virtual TNetBaseUTI* GetNetBaseUTI() = 0;
  // The full path of the users-base file; empty when the manager keeps none.
  virtual String GetNomFichier() = 0;
  virtual void SetNomFichier(StringView ANomFichier) = 0;
  // The invokers the creation and release events are fired on (not owned by the manager's caller);
  // may be nil.
  virtual TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() = 0;
  // A new pair of remote kind 0, kept and announced (TEvenementCreationBaseUtilisateurs).
  virtual void CreerBase() = 0;
  // Announces the release (TEvenementLiberationBaseUtilisateurs, also with no base), closes and
  // frees the pair.
  virtual void LibererBase() = 0;
  // A new pair of remote kind 1, handed to the caller: not kept, not announced.
  virtual void CreerBaseDistante(std::unique_ptr<TBaseXiUTI>& ABaseXiUTI,
                                 std::unique_ptr<TNetBaseUTI>& ANetBaseUTI) = 0;
  // Opens (or creates) the users-base file: a TypeResultatOuvertureFichierUTI code.
  virtual uint8_t OuvrirFichier(bool AEnregistrer, bool ACreation, bool ALecture) = 0;
  // The transfer stream: the base file as a block, then the servers' run states.
  virtual void EcrireBaseEtEtats(TStream& AStream) = 0;
  // Reads a transfer stream from its start (outside input); errors propagate.
  virtual void LireBaseEtEtats(TStream& AStream) = 0;
  virtual bool RemplacerFichier(StringView ANomFichier) = 0;
  virtual bool ImporterFichier(StringView ANomFichier, bool APolitiquesSecurite) = 0;
  virtual bool Enregistrer() = 0;
  // The formatter of the open base file (owned by the file); nil when there is none.
  virtual IFormatter* GetFormateurFichier() = 0;

protected:
  ~IGestionNetBaseUtilisateurs() = default;
};

}  // namespace orv
