// How many copies of an application may run at once for a user (or on the machine), and how a
// refused copy wakes the one already running. An instance is a lock file named after the instance
// name, held without waiting while this object lives: in the user's runtime folder for a "Local\"
// name, in the machine's shared lock folder for a "Global\" one. The wake-up is the inter-process
// message registered under the instance name, posted to the user's other processes with the login
// session as its argument. The console checks its single instance before its main window exists.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/I_InformationApplication.h"
#include "platform/rtl/String.h"
#include "platform/rtl/VerrouFichier.h"

namespace orv {

class IGestionInstancesApplication : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{9C41E7B2-5D08-4F6A-A3E9-71B2C4D0865F}");

  virtual String GetNom() = 0;
  virtual uint32_t GetMessageActivation() = 0;
  virtual bool Reserver(int32_t ANombreMax) = 0;
  virtual bool VerifierInstanceUnique(int32_t ANombreMax, String& AMessage, bool AActiverAutre) = 0;
  virtual bool AutreInstanceLancee(int32_t ANombreMax) = 0;

protected:
  ~IGestionInstancesApplication() = default;
};

class TGestionInstancesApplication : public TObjetInterfacable, public IGestionInstancesApplication {
  ORV_CLASSE(TGestionInstancesApplication, TObjetInterfacable, IGestionInstancesApplication)
public:
  // ADossierLocal / ADossierGlobal: the folders of the lock files (empty: the user's runtime folder
  // of the local channel, the machine's shared lock folder); tests give their own.
  TGestionInstancesApplication(bool AAutoLiberation, IInformationApplication& AInformationApplication, bool AGlobal,
                               int32_t ANombreNumerosVersion, StringView ACle, StringView ADossierLocal = {},
                               StringView ADossierGlobal = {});
  ~TGestionInstancesApplication() override;

  String GetNom() override { return FNom; }
  uint32_t GetMessageActivation() override { return FMessage; }
  bool Reserver(int32_t ANombreMax) override;
  bool VerifierInstanceUnique(int32_t ANombreMax, String& AMessage, bool AActiverAutre) override;
  bool AutreInstanceLancee(int32_t ANombreMax) override;

  // The name of instance AIndice (1: FNom; then FNom followed by the number).
  String NomInstance(int32_t AIndice) const;
  // The lock file standing for an instance name.
  String FichierVerrou(StringView ANomInstance) const;

private:
  // Takes the instance's lock without waiting; kept in FSemaphore unless ALiberer. False when
  // another process holds it or the file cannot be opened.
  bool CreerSemaphore(StringView ANom, bool ALiberer);

  String FNom;
  uint32_t FMessage = 0;
  std::unique_ptr<TVerrouFichier> FSemaphore;
  String FDossierVerrous;
};

// A file name standing for an instance name (its prefix removed): letters, digits, space, ".", "-"
// and "_" are kept; every other byte of its UTF-8 form is written "%XX", so that no name can reach
// another folder or another instance's file; a name too long for a file name is cut and followed
// by a digest of the whole name.
String NomFichierVerrouInstance(StringView ANomSansPrefixe);

}  // namespace orv
