// The base-parameters unit of a stored base ("PARAMBASE"): a stored unit without content that
// receives the base-parameter commands ("MP") and applies each to the stored parameters block it
// names.
#pragma once

#include <map>
#include <memory>

#include "database/base/CustomNetDonnee.h"
#include "database/base/NetParametresBase.h"

namespace orv {

inline constexpr StringView cNomNetDonneeParametresBase = u"PARAMBASE";

class TNetDonneeParametresBase : public TCustomNetDonnee {
  ORV_CLASSE(TNetDonneeParametresBase, TCustomNetDonnee)
public:
  // ANetBase: the owning stored base (not owned).
  explicit TNetDonneeParametresBase(TObjetInterfacable* ANetBase);
  ~TNetDonneeParametresBase() override;

  // The unit owns the block; a block of the same name is replaced.
  void AjouterBloc(std::unique_ptr<TNetParametresBase> ABloc);
  // Nil when the unit has no block of that name.
  TNetParametresBase* Bloc(StringView ANom) const;

  // No content.
  Ref<IErreur> LireEntete(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> LireDonnees(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> EcrireEntete(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> EcrireDonnees(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  // A base-parameter command is applied by the parameter object of the block it names; a block the
  // unit does not know, or one without parameter object, ignores it, as the unit ignores any other
  // command.
  Ref<IErreur> TraiterCommande(TCommandeModification& ACommande) override;

private:
  std::map<String, std::unique_ptr<TNetParametresBase>> FBlocs;
};

}  // namespace orv
