// The registry of the formatter classes of one kind of base: the class that writes its files, the
// classes tried in order on a file's signature, and the header probe that tells a file's version,
// product and secret manager without loading it.
//
// Probe codes: 1 readable header; -1 unknown signature, unreadable header or no version; -2 the
// file could not be opened or the probe raised; -3 no such file; -5 expired support copy. Probes
// never raise and leave the stream where it was.
#pragma once

#include <vector>

#include "database/file/NetFormatter.h"

namespace orv {

class IListeNetFormatterClass : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{2010B855-F1C3-4C45-8AEF-4FFC27F847D0}");
  virtual TypeClasseNetFormatter GetClasseEcriture() = 0;
  // By the open stream and the name of the file.
  virtual TypeClasseNetFormatter ClassePourFichier(IVueFichierNetBase& AFichier) = 0;
  // The first reading class accepting the UInt16 at offset 0 (0 for a stream of less than two
  // bytes); nil when none.
  virtual TypeClasseNetFormatter ClassePourFlux(TStream& AFlux, StringView ANomFichier) = 0;
  // The header probe of a file or a stream (LireInfosEntete's codes; -3 no file, -2 a file that
  // cannot be opened). EExceptionSecretParDefautNetBase goes through to the opener.
  virtual int32_t InfosFichier(uint8_t AModeLecture, StringView AChemin, TypeClasseNetFormatter& AClasse,
                               TypeVersion& AVersion, TypeProduitKerbel& AProduit,
                               Ref<IGestionSecretChiffrementSymetrique>& AGestion) = 0;
  virtual int32_t InfosFlux(uint8_t AModeLecture, IFormatter& AFormateur, StringView ANomFichier,
                            TypeClasseNetFormatter& AClasse, TypeVersion& AVersion, TypeProduitKerbel& AProduit,
                            Ref<IGestionSecretChiffrementSymetrique>& AGestion) = 0;
  virtual Ref<IInterface> GetSource() = 0;

protected:
  ~IListeNetFormatterClass() = default;
};

// Each kind of base derives it and fills the classes in Recenser, called once at creation.
class TListeNetFormatterClass : public TObjetInterfacable, public IListeNetFormatterClass {
  ORV_CLASSE(TListeNetFormatterClass, TObjetInterfacable, IListeNetFormatterClass)
public:
  TListeNetFormatterClass(bool AAutoLiberation, Ref<IInterface> ASource)
      : TObjetInterfacable(AAutoLiberation), FSource(std::move(ASource)) {}
  void AfterConstruction() override;

  TypeClasseNetFormatter GetClasseEcriture() override { return FClasseEcriture; }
  TypeClasseNetFormatter ClassePourFichier(IVueFichierNetBase& AFichier) override;
  TypeClasseNetFormatter ClassePourFlux(TStream& AFlux, StringView ANomFichier) override;
  int32_t InfosFichier(uint8_t AModeLecture, StringView AChemin, TypeClasseNetFormatter& AClasse, TypeVersion& AVersion,
                       TypeProduitKerbel& AProduit, Ref<IGestionSecretChiffrementSymetrique>& AGestion) override;
  int32_t InfosFlux(uint8_t AModeLecture, IFormatter& AFormateur, StringView ANomFichier,
                    TypeClasseNetFormatter& AClasse, TypeVersion& AVersion, TypeProduitKerbel& AProduit,
                    Ref<IGestionSecretChiffrementSymetrique>& AGestion) override;
  Ref<IInterface> GetSource() override { return FSource; }

protected:
  virtual void Recenser() = 0;

  TypeClasseNetFormatter FClasseEcriture = nullptr;
  std::vector<TypeClasseNetFormatter> FClassesLecture;

private:
  Ref<IInterface> FSource;
};

}  // namespace orv
