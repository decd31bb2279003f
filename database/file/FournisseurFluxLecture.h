// Where a base file's reading path takes its bytes from: a copy of the locked file itself, a base
// embedded as a length-prefixed block in another stream (the users base a server sends is read
// this way), or raw bytes already in memory. A provider is installed on the file object, which
// then reads from the provider's stream as from its open file, and removed after the read, which
// gives the file its own open file back.
//
//   Ref<IFournisseurFluxLecture> f = Creer<TFournisseurFluxLectureFluxAgglomere>(true, &formateur);
//   f->Installer(fichier);
//   fichier.Lire(mode, nullptr, nullptr);   // (the provider is removed even when the read raises)
//   f->Retirer(fichier);
#pragma once

#include <memory>

#include "database/file/FichierNetBase.h"

namespace orv {

class IFournisseurFluxLecture : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{9D8C2F1C-8C9D-4605-9FC1-1A874942EE6A}");
  // Makes the provider's stream the file's open file, keeping the file's own aside.
  virtual void Installer(IFichierNetBase& AFichier) = 0;
  // Gives the file its own open file back.
  virtual void Retirer(IFichierNetBase& AFichier) = 0;

protected:
  ~IFournisseurFluxLecture() = default;
};

class TFournisseurFluxLecture : public TObjetInterfacable, public IFournisseurFluxLecture {
  ORV_CLASSE(TFournisseurFluxLecture, TObjetInterfacable, IFournisseurFluxLecture)
public:
  using TObjetInterfacable::TObjetInterfacable;
  ~TFournisseurFluxLecture() override;

  void Installer(IFichierNetBase& AFichier) override;
  void Retirer(IFichierNetBase& AFichier) override;

  // Fills AFlux with the base's bytes.
  virtual void RemplirFlux(TMemoryStream& AFlux, IFichierNetBase& AFichier) = 0;
  // A stream ready to be read (not owned), nil when RemplirFlux is to fill one.
  virtual TStream* ObtenirFlux() { return nullptr; }

private:
  std::unique_ptr<TMemoryStream> FFlux;
  // The file's previous open file while the provider is installed.
  std::unique_ptr<TFichierReseau> FFichierPrecedent;
  bool FInstalle = false;
};

// A copy of the content of the file's open file (a base file that stays locked while it is read).
class TFournisseurFluxLectureFichiersVerrouilles : public TFournisseurFluxLecture {
  ORV_CLASSE(TFournisseurFluxLectureFichiersVerrouilles, TFournisseurFluxLecture)
public:
  using TFournisseurFluxLecture::TFournisseurFluxLecture;
  // "Fichier %s non verrouillé" (EExceptionLectureFichier) when the file is not open; a short copy
  // raises EExceptionLectureFichier.
  void RemplirFlux(TMemoryStream& AFlux, IFichierNetBase& AFichier) override;
  // Gives the file its own open file back, then lets it cut away what the read of the copy found
  // behind the last whole section (TFichierNetBase::FinLectureCopie).
  void Retirer(IFichierNetBase& AFichier) override;
};

// A base embedded in another stream as a UInt32 size then the bytes, read from the formatter given
// (outside bytes: the size is checked against the bytes left before anything is allocated).
class TFournisseurFluxLectureFluxAgglomere : public TFournisseurFluxLecture {
  ORV_CLASSE(TFournisseurFluxLectureFluxAgglomere, TFournisseurFluxLecture)
public:
  // AFormateur: not owned, outlives the provider's use.
  TFournisseurFluxLectureFluxAgglomere(bool AAutoLiberation, IFormatter* AFormateur)
      : TFournisseurFluxLecture(AAutoLiberation), FFormateur(AFormateur) {}
  void RemplirFlux(TMemoryStream& AFlux, IFichierNetBase& AFichier) override;

private:
  IFormatter* FFormateur;
};

// Raw bytes already in memory, read where they are.
class TFournisseurFluxLectureFluxMemoireBrut : public TFournisseurFluxLecture {
  ORV_CLASSE(TFournisseurFluxLectureFluxMemoireBrut, TFournisseurFluxLecture)
public:
  // ASource: not owned, outlives the provider's use.
  TFournisseurFluxLectureFluxMemoireBrut(bool AAutoLiberation, TStream* ASource)
      : TFournisseurFluxLecture(AAutoLiberation), FSource(ASource) {}
  void RemplirFlux(TMemoryStream&, IFichierNetBase&) override {}
  TStream* ObtenirFlux() override { return FSource; }

private:
  TStream* FSource;
};

}  // namespace orv
