#include "assistance/modele/FichiersJointsAssistance.h"

#include <algorithm>

#include "foundation/archive/KBZipper.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/FileStream.h"
#include "platform/vcl/PngImage.h"
#include "ui/controls/KBClipboard.h"

namespace orv {

namespace {

// Raised by the counting stream when the zip passes the limit: nothing more needs to be made.
struct TLimiteDepassee {};

// Takes what the zip writer produces without keeping it: counts the bytes (positions included,
// since the writer comes back to fill in each entry's header) and stops the writer as soon as the
// archive grows past the limit. Nothing can be read back.
class TFluxTailleBornee : public TStream {
public:
  explicit TFluxTailleBornee(int64_t ALimite) : FLimite(ALimite) {}

  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void*, int64_t ACount) override {
    if (ACount <= 0) return 0;
    FPosition += ACount;
    FTaille = std::max(FTaille, FPosition);
    if (FTaille > FLimite) throw TLimiteDepassee{};
    return ACount;
  }
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigin) override {
    const int64_t base = AOrigin == soBeginning ? 0 : AOrigin == soCurrent ? FPosition : FTaille;
    FPosition = std::max<int64_t>(base + AOffset, 0);
    return FPosition;
  }
  int64_t Size() override { return FTaille; }
  void SetSize(int64_t ASize) override {
    FTaille = std::max<int64_t>(ASize, 0);
    if (FTaille > FLimite) throw TLimiteDepassee{};
  }

private:
  int64_t FLimite;
  int64_t FPosition = 0;
  int64_t FTaille = 0;
};

bool EstZip(StringView AChemin) { return MajusculesInvariant(ExtensionDuChemin(AChemin)) == u".ZIP"; }

}  // namespace

// ---- One file

String TPieceJointeFichierLibre::GetLibelle() { return NomDuChemin(FCheminFichier); }

bool TPieceJointeFichierLibre::EcrireContenu(TStream& AFlux) {
  try {
    TFileStream fichier(FCheminFichier, fmOpenRead | fmShareDenyWrite);
    AFlux.CopyFrom(fichier, 0);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// ---- The files, as one zip

TPieceJointeFichiersLibres::TPieceJointeFichiersLibres(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {
  const StringView tous = RS_TousFichiersJoints;
  FFiltres = TypeDefinitionsFiltre::Create(
      {
          TypeDefinitionFiltre::Create(u"Fichier texte", u".txt", tous),
          TypeDefinitionFiltre::Create(u"Fichier CSV", u".csv", tous),
          TypeDefinitionFiltre::Create(u"Fichier XML", u".xml", tous),
          TypeDefinitionFiltre::Create(u"Fichier ZIP", u".zip", tous),
          TypeDefinitionFiltre::Create(u"Fichier RAR", u".rar", tous),
          TypeDefinitionFiltre::Create(u"Fichier image PNG", u".png", tous),
          TypeDefinitionFiltre::Create(u"Fichier image BMP", u".bmp", tous),
          TypeDefinitionFiltre::Create(u"Fichier image JPG", u".jpg", tous),
          TypeDefinitionFiltre::Create(u"Fichier document Word", u".doc", tous),
          TypeDefinitionFiltre::Create(u"Fichier Excel", u".xls", tous),
          TypeDefinitionFiltre::Create(u"Fichier PDF", u".pdf", tous),
      },
      false);
}

bool TPieceJointeFichiersLibres::EstCochee() {
  return std::any_of(FFichiers.begin(), FFichiers.end(), [](const auto& AFichier) { return AFichier->EstCochee(); });
}

void TPieceJointeFichiersLibres::AjouterFichier(const String& ACheminFichier) {
  const String extension = MajusculesInvariant(ExtensionDuChemin(ACheminFichier));
  const bool offert = std::any_of(FFiltres.FDefinitions.begin(), FFiltres.FDefinitions.end(), [&](const auto& AFiltre) {
    return MajusculesInvariant(AFiltre.Extension) == extension;
  });
  if (!offert) return;
  for (const auto& fichier : FFichiers) {
    if (fichier->GetNomFichier() == ACheminFichier) {
      fichier->SetCochee(true);
      return;
    }
  }
  FFichiers.push_back(Ref<IPieceJointeCourrierAssistance>(Creer<TPieceJointeFichierLibre>(true, ACheminFichier)));
}

void TPieceJointeFichiersLibres::RetirerFichier(const String& ACheminFichier) {
  for (const auto& fichier : FFichiers) {
    if (fichier->GetNomFichier() == ACheminFichier) fichier->SetCochee(false);
  }
}

String TPieceJointeFichiersLibres::ArchiveUniqueValide() {
  if (FFichiers.size() != 1 || !EstZip(FFichiers.front()->GetNomFichier())) return {};
  const String chemin = FFichiers.front()->GetNomFichier();
  try {
    // Only the central directory is read: a large archive is not loaded to be checked.
    TFileStream fichier(chemin, fmOpenRead | fmShareDenyWrite);
    Ref<IUnZipper> lecteur = Creer<TKBUnZipper>(true);
    lecteur->OuvrirFlux(&fichier);
    const bool valide = lecteur->NombreFichiers() > 0;
    lecteur->Fermer();
    return valide ? chemin : String();
  } catch (const Exception&) {
    return {};
  }
}

bool TPieceJointeFichiersLibres::EcrireContenu(TStream& AFlux) {
  // The list's only file, a valid archive: sent as it is (ticked or not, as a single file is).
  if (const String archive = ArchiveUniqueValide(); !archive.empty()) {
    const int64_t debut = AFlux.Position();
    if (FFichiers.front()->EcrireContenu(AFlux)) return true;
    AFlux.SetPosition(debut);
    AFlux.SetSize(debut);
  }
  Ref<IZipper> zip = Creer<TKBZipper>(true);
  zip->OuvrirFlux(&AFlux);
  bool tousLus = true;
  bool unLu = false;
  for (const auto& fichier : FFichiers) {
    if (!fichier->EstCochee()) continue;
    bool lu = false;
    try {
      TFileStream flux(fichier->GetNomFichier(), fmOpenRead | fmShareDenyWrite);
      zip->AjouterFlux(fichier->GetLibelle(), flux);
      lu = true;
    } catch (const Exception&) {
      // Unreadable: the entry is still there, empty, and the answer is false.
    }
    if (!lu) zip->AjouterOctets(fichier->GetLibelle(), {});
    tousLus = tousLus && lu;
    unLu = unLu || lu;
  }
  zip->Fermer();
  return tousLus && unLu;
}

bool TPieceJointeFichiersLibres::TailleAcceptable() {
  TFluxTailleBornee flux(kTailleMaximum);
  try {
    EcrireContenu(flux);
  } catch (const TLimiteDepassee&) {
    return false;
  }
  return flux.Size() <= kTailleMaximum;
}

// ---- Screen capture

TPieceJointeCaptureEcran::TPieceJointeCaptureEcran(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {
  try {
    FImage = TKBClipboard::CreateGraphicFromClipboard<TPngImage>();
  } catch (const Exception&) {
    FImage.reset();
  }
}

TPieceJointeCaptureEcran::~TPieceJointeCaptureEcran() = default;

bool TPieceJointeCaptureEcran::EcrireContenu(TStream& AFlux) {
  if (!FImage) return false;
  try {
    FImage->SaveToStream(AFlux);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace orv
