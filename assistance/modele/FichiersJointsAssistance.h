// The attachments a support mail may carry besides the base copy: the files the user picks or
// drops (sent as one zip) and a capture of the screen taken from the clipboard. The screens that
// open the support form make them; the form lets the user tick them and the sender writes the
// content of each ticked, available one. GUI thread (the capture reads the clipboard).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/logging/FichierJointJournalEvenement.h"
#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/String.h"
#include "system/windows/FiltresFichiers.h"

namespace orv {

class TPngImage;

inline constexpr StringView RS_PiecesJointesUtilisateur = u"PiecesJointesUtilisateur";
inline constexpr StringView RS_JoindreCaptureEcran = u"Joindre la capture d'écran";
inline constexpr StringView RS_FichierCaptureEcran = u"CaptureEcran";
inline constexpr StringView RS_TousFichiersJoints = u"Tous";

// The files the user joins to a support mail, sent together as one zip.
class IPieceJointeFichiersLibres : public IPieceJointeCourrierAssistance {
public:
  static constexpr Guid IID = Guid::Litteral("{192C0B3E-C3C7-4FA2-A6E7-AA1972122389}");
  // The filter string of the file dialog.
  virtual String GetFiltreFichiers() = 0;
  // The zip of the ticked files is at most GetTailleMaximum bytes.
  virtual bool TailleAcceptable() = 0;
  virtual int32_t GetTailleMaximum() = 0;
  // Unticks the file of that path (it stays in the list).
  virtual void RetirerFichier(const String& ACheminFichier) = 0;
  // Adds the file, or ticks it again; a file of a type not offered is ignored.
  virtual void AjouterFichier(const String& ACheminFichier) = 0;
  // The individual files, ticked or not.
  virtual TypePiecesJointesCourrierAssistance GetFichiers() = 0;
};

// A temporary access to the served base granted to the support service. The support form drives
// it; this console makes none.
class IPieceJointeInfosAccesBaseClient : public IPieceJointeCourrierAssistance {
public:
  static constexpr Guid IID = Guid::Litteral("{D5989AFA-46E3-423B-B792-E21B27A1CCE7}");
  virtual void SetNomDemandeur(const String& AValeur) = 0;
  virtual void SetDescription(const String& AValeur) = 0;
  virtual void SetNombreJours(int32_t AValeur) = 0;
  virtual void AutoriserEnTantQueMoiMeme() = 0;
  virtual void InterdireEnTantQueMoiMeme() = 0;
  virtual void AutoriserAutresPersonnes() = 0;
  virtual void InterdireAutresPersonnes() = 0;
  // Other persons are named: the requester must attest their consent.
  virtual bool AttestationRequise() = 0;
};

// One file the user joined; ticked at creation.
class TPieceJointeFichierLibre : public TObjetInterfacable, public IPieceJointeCourrierAssistance {
  ORV_CLASSE(TPieceJointeFichierLibre, TObjetInterfacable, IPieceJointeCourrierAssistance)
public:
  TPieceJointeFichierLibre(bool AAutoLiberation, StringView ACheminFichier)
      : TObjetInterfacable(AAutoLiberation), FCheminFichier(ACheminFichier) {}

  bool EstCochee() override { return FCochee; }
  void SetCochee(bool AValeur) override { FCochee = AValeur; }
  bool EstDisponible() override { return true; }
  bool AfficherCaseACocher() override { return false; }
  // The file's name, without its folder.
  String GetLibelle() override;
  // The full path.
  String GetNomFichier() override { return FCheminFichier; }
  // Copies the file (opened read-only, writers locked out); false when it cannot be read.
  bool EcrireContenu(TStream& AFlux) override;

private:
  String FCheminFichier;
  bool FCochee = true;
};

// The files the user joined, sent as one zip "PiecesJointesUtilisateur.zip" (a single valid zip is
// sent as it is). The size check never holds the zip: it counts the bytes the zip writer produces
// and stops as soon as they pass the limit.
class TPieceJointeFichiersLibres : public TObjetInterfacable, public IPieceJointeFichiersLibres {
  ORV_CLASSE(TPieceJointeFichiersLibres, TObjetInterfacable, IPieceJointeFichiersLibres, IPieceJointeCourrierAssistance)
public:
  static constexpr int32_t kTailleMaximum = 8000000;

  explicit TPieceJointeFichiersLibres(bool AAutoLiberation);

  // Some file is ticked.
  bool EstCochee() override;
  void SetCochee(bool) override {}
  bool EstDisponible() override { return true; }
  bool AfficherCaseACocher() override { return false; }
  String GetLibelle() override { return String(RS_PiecesJointesUtilisateur); }
  String GetNomFichier() override { return String(RS_PiecesJointesUtilisateur) + u".zip"; }
  // The zip; false when a ticked file could not be read (its entry is then empty) or none is ticked.
  bool EcrireContenu(TStream& AFlux) override;

  String GetFiltreFichiers() override { return FFiltres.ConstruireChaineFiltre(); }
  bool TailleAcceptable() override;
  int32_t GetTailleMaximum() override { return kTailleMaximum; }
  void RetirerFichier(const String& ACheminFichier) override;
  void AjouterFichier(const String& ACheminFichier) override;
  TypePiecesJointesCourrierAssistance GetFichiers() override { return FFichiers; }

  const TypeDefinitionsFiltre& Filtres() const { return FFiltres; }

private:
  // The single ticked file when it is a valid zip archive (at least one entry), else empty.
  String ArchiveUniqueValide();

  TypeDefinitionsFiltre FFiltres;
  TypePiecesJointesCourrierAssistance FFichiers;
};

// The picture on the clipboard when the support form opens, as "CaptureEcran.png"; unavailable
// when the clipboard holds no picture. Unticked at creation.
class TPieceJointeCaptureEcran : public TObjetInterfacable, public IPieceJointeCourrierAssistance {
  ORV_CLASSE(TPieceJointeCaptureEcran, TObjetInterfacable, IPieceJointeCourrierAssistance)
public:
  explicit TPieceJointeCaptureEcran(bool AAutoLiberation);
  ~TPieceJointeCaptureEcran() override;

  bool EstCochee() override { return FCochee; }
  void SetCochee(bool AValeur) override { FCochee = AValeur; }
  bool EstDisponible() override { return FImage != nullptr; }
  bool AfficherCaseACocher() override { return true; }
  String GetLibelle() override { return String(RS_JoindreCaptureEcran); }
  String GetNomFichier() override { return String(RS_FichierCaptureEcran) + u".png"; }
  // The PNG; false without a picture or when it cannot be written.
  bool EcrireContenu(TStream& AFlux) override;

private:
  std::unique_ptr<TPngImage> FImage;
  bool FCochee = false;
};

}  // namespace orv
