// A stored base-parameters block: a named block of the "PARAM" section of a base file. It starts
// with its name, written and checked by this class, and goes on with the values of its parameter
// object; a name that does not match means that the reading has lost its place in the section.
// The block links its parameter object to its stored base: a change of a parameter goes to the
// base (IGestionNetModifParametreBase), which turns it into a modification command.
#pragma once

#include <cstdint>
#include <vector>

#include "database/base/InterfacesNetBase.h"
#include "database/base/ParametresBase.h"
#include "database/base/SessionDeTravail.h"
#include "foundation/serialisation/Formateur.h"

namespace orv {

// The stored base's side of a change of one of its stored parameters.
class IGestionNetModifParametreBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{F3CFB414-BA89-4C0E-84D2-4A1BF1FAA7A9}");
  virtual void ModifierParametreBase(StringView ANomBloc, int32_t ACodeOperation,
                                     const std::vector<Ref<ICustomParametre>>& AParametres, bool AForce) = 0;

protected:
  ~IGestionNetModifParametreBase() = default;
};

// What a stored parameters block asks of its stored base besides its state and control: its name,
// its readiness and its work session (nil when none). The transactional stored base answers it.
class IIdentiteNetBaseParametres : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{8E5D2C41-7B93-4F0A-A6E1-3C9B0D47F285}");
  virtual String GetNomNetBase() = 0;
  virtual bool GetNetBasePrete() = 0;
  virtual Ref<ISessionDeTravail> GetSessionDeTravailNetBase() = 0;

protected:
  ~IIdentiteNetBaseParametres() = default;
};

class TNetParametresBase : public TObjetInterfacable, public IPersistanceParametresBase {
  ORV_CLASSE(TNetParametresBase, TObjetInterfacable, IPersistanceParametresBase)
public:
  // Not auto-freed: owned by its base. AParametres (not owned) may be nil. Without stored base.
  explicit TNetParametresBase(StringView ANomBloc, TParametresBase* AParametres = nullptr);
  // ANetBase (not owned, may be nil) outlives the block. When a parameter object is given and the
  // stored base has no option bit 0, the object gets this block as its persistence and the stored
  // base as its transactional base.
  TNetParametresBase(TObjetInterfacable* ANetBase, StringView ANomBloc, TParametresBase* AParametres);
  // Clears what the constructor gave the parameter object.
  ~TNetParametresBase() override;

  // Reads a string; raises EExceptionLectureFichier "Nom de paramètres de base incorrect
  // (décalage ?)" when it is not the block's name (exact comparison).
  virtual void LireEtVerifierNom(IFormatter& AFormateur);
  virtual void EcrireNom(IFormatter& AFormateur);

  const String& GetNomBloc() const { return FNomBloc; }
  TParametresBase* GetParametres() const { return FParametres; }
  TObjetInterfacable* NetBase() const { return FNetBase; }

  // IPersistanceParametresBase
  // Hands the change to the stored base's ModifierParametreBase under the block's name.
  void ModifierParametres(int32_t ACodeOperation, const std::vector<Ref<ICustomParametre>>& AParametres,
                          bool AForce) override;
  // True without stored base; otherwise true while the base's notify flag is clear (the base's
  // work session is then opened, unless a file is being read), false while it is set.
  bool PeutModifier() override;
  uint8_t GetGenreDistant() override;
  String GetNomBase() override;
  bool EstPrete() override;

private:
  String FNomBloc;
  TObjetInterfacable* FNetBase = nullptr;  // not owned
  TParametresBase* FParametres;            // not owned
  bool FLieAuxParametres = false;          // the parameter object got this block and the base
};

}  // namespace orv
