// One parameter file of the application (".xcfg"): an XML document whose root "ROOT" carries the
// version of the program that last wrote it and holds one section per user, read at creation,
// written on demand, shared between the processes of the machine, set aside when corrupt.
// Implemented by system/environnement/PersistanceParametresApplicatif.h.
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "foundation/serialisation/Version.h"
#include "foundation/text/XmlDom.h"

namespace orv {

class IPersistanceParametresApplicatif : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{82CD5F7D-0452-4735-A581-B3FB0563599B}");
  virtual Ref<IDOMDocument> GetDocument() = 0;
  // The root's VERSION; raises the conversion error when it is not numbers joined by ".".
  virtual TypeVersion GetVersion() = 0;
  virtual bool GetCorrompu() = 0;
  // False when the write was skipped because another process wrote the file since.
  virtual bool EcrireFichier() = 0;
  virtual void LireFichier() = 0;
  virtual Ref<IDOMElement> GetNodeRoot() = 0;
  virtual bool AtteindreNoeud(StringView ANom, Ref<IDOMNode>& ANoeud, bool& AModele, int32_t& AVersion) = 0;
  virtual Ref<IDOMNode> AjouterNoeud(StringView ANom, int32_t AVersion, bool ARecreer) = 0;
  virtual void ReInitialiserDocument(bool AConserverAncienFichier) = 0;
  virtual void EffacerCorruption() = 0;
  virtual TypeNiveauDossierSpecial GetNiveauDossierSpecial() = 0;

protected:
  ~IPersistanceParametresApplicatif() = default;
};

// Told when another process changed the file (AEcritureEnCours: a write of ours was skipped).
class ITraitementModifExternePersistanceApplicatif : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{B2B39174-D995-49C5-A17D-9C3D134F5C90}");
  virtual void SurModificationExterne(const Ref<IPersistanceParametresApplicatif>& APersistance,
                                      bool AEcritureEnCours) = 0;

protected:
  ~ITraitementModifExternePersistanceApplicatif() = default;
};

class IPersistanceParametresApplicatifPartages : public IPersistanceParametresApplicatif {
public:
  static constexpr Guid IID = Guid::Litteral("{76CCBBE6-85EA-4B28-BD3C-FD9754753B9A}");
  virtual Ref<ITraitementModifExternePersistanceApplicatif> GetTraitementModifExterne() = 0;
  virtual void SetTraitementModifExterne(const Ref<ITraitementModifExternePersistanceApplicatif>& ATraitement) = 0;
  virtual bool GetAvecServiceKerbelSurveillance() = 0;
  virtual void SetAvecServiceKerbelSurveillance(bool AAvecServiceKerbel) = 0;
  virtual void VerifierModifExterne() = 0;
  // The mode and group every later write gives the file, for a file that holds secrets. A group
  // below 0, or one the writer cannot give, takes the group's bits out of the mode. Until called,
  // a new file follows the usual rule and a replaced one keeps its mode.
  virtual void SetDroitsFichier(uint32_t AMode, int64_t AGroupe) = 0;

protected:
  ~IPersistanceParametresApplicatifPartages() = default;
};

// What a file may be given at creation: a model document of default sections, told after each
// successful write.
class IFournisseurModeleParametresApplicatif : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E47C1B93-2D58-4F0A-9C6E-B1A83D5072F4}");
  virtual Ref<IDOMDocument> GetDocumentModele() = 0;
  virtual void DocumentEcrit(const Ref<IDOMDocument>& ADocument) = 0;

protected:
  ~IFournisseurModeleParametresApplicatif() = default;
};

}  // namespace orv
