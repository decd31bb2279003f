// A stored base-parameters block: a named block of the "PARAM" section of a base file. It starts
// with its name, written and checked by this class, and goes on with the values of its parameter
// object; a name that does not match means that the reading has lost its place in the section.
#pragma once

#include "database/base/ParametresBase.h"
#include "foundation/serialisation/Formateur.h"

namespace orv {

class TNetParametresBase : public TObjetInterfacable {
  ORV_CLASSE(TNetParametresBase, TObjetInterfacable)
public:
  // Not auto-freed: owned by its base. AParametres (not owned) may be nil.
  explicit TNetParametresBase(StringView ANomBloc, TParametresBase* AParametres = nullptr);

  // Reads a string; raises EExceptionLectureFichier "Nom de paramètres de base incorrect
  // (décalage ?)" when it is not the block's name (exact comparison).
  virtual void LireEtVerifierNom(IFormatter& AFormateur);
  virtual void EcrireNom(IFormatter& AFormateur);

  const String& GetNomBloc() const { return FNomBloc; }
  TParametresBase* GetParametres() const { return FParametres; }

private:
  String FNomBloc;
  TParametresBase* FParametres;
};

}  // namespace orv
