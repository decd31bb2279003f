/*
 * Swaps a file object's open file for a reader over another stream, then swaps it back once the
 * read is done. Installer takes the ready stream from ObtenirFlux if there is one; otherwise
 * RemplirFlux fills a memory stream that the provider owns until Retirer. A provider holds a
 * single set-aside open file, so both calls must be given the same file object.
 */
#include "database/file/FournisseurFluxLecture.h"

#include "database/base/ExceptionsNet.h"
#include "database/file/Chaines_FichierNetBase.h"
#include "database/file/Chaines_ObjetFichierNetBase.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

Ref<IResultat> ErreurFournisseurFlux(const String& AMessage) {
  return Ref<IResultat>(Ref<IErreur>(Creer<TErreur>(true, AMessage)));
}

}  // namespace

TFournisseurFluxLecture::~TFournisseurFluxLecture() = default;

void TFournisseurFluxLecture::Installer(IFichierNetBase& AFichier) {
  // A second Installer undoes the first; without this the set-aside open file would be overwritten
  // and lost.
  if (FInstalle) Retirer(AFichier);
  TStream* flux = ObtenirFlux();
  if (!flux) {
    FFlux = std::make_unique<TMemoryStream>();
    RemplirFlux(*FFlux, AFichier);
    flux = FFlux.get();
  }
  // RemplirFlux leaves the stream at its end and a ready stream may stand anywhere, so reading is
  // made to start at 0.
  flux->SetPosition(0);
  FFichierPrecedent = AFichier.SetFichierOuvert(CreerPossede<TFichierReseau>(flux, false));
  FInstalle = true;
}

void TFournisseurFluxLecture::Retirer(IFichierNetBase& AFichier) {
  if (!FInstalle) return;
  // Comes before FFlux is freed, because the file's current reader points into that stream.
  AFichier.SetFichierOuvert(std::move(FFichierPrecedent));
  FInstalle = false;
  FFlux.reset();
}

void TFournisseurFluxLectureFichiersVerrouilles::RemplirFlux(TMemoryStream& AFlux, IFichierNetBase& AFichier) {
  TFichierReseau* ouvert = AFichier.GetFichierOuvert();
  if (!ouvert)
    throw EExceptionLectureFichier(ErreurFournisseurFlux(Format(RS_FichierNonVerrouille_S, {AFichier.GetChemin()})));
  TStream& source = *ouvert->Formateur().GetFlux();
  const int64_t taille = source.Size();
  source.Seek(0, soBeginning);
  AFlux.AjusterCapacite(taille);
  // A count other than the size taken above means the copy is incomplete, so it is refused before
  // the file is switched to it.
  if (CopierParTranchesNetBase(source, AFlux) != taille)
    throw EExceptionLectureFichier(ErreurFournisseurFlux(Format(RS_ErreurDeLecture_S, {AFichier.GetChemin()})));
}

void TFournisseurFluxLectureFichiersVerrouilles::Retirer(IFichierNetBase& AFichier) {
  // The file's own open file must be back before FinLectureCopie works on the file.
  TFournisseurFluxLecture::Retirer(AFichier);
  if (auto* fichier = dynamic_cast<TFichierNetBase*>(&AFichier)) fichier->FinLectureCopie();
}

void TFournisseurFluxLectureFluxAgglomere::RemplirFlux(TMemoryStream& AFlux, IFichierNetBase&) {
  TStream* source = FFormateur ? FFormateur->GetFlux() : nullptr;
  if (!source) throw EExceptionLectureStream(ErreurFournisseurFlux(String(RS_ProblemeTailleLueEcrite)));
  // Compared as int64_t below: a size of 100 with 60 bytes left is refused, and one above 2^31
  // does not turn negative.
  const uint32_t taille = FFormateur->ReadLongWord();
  // Outside bytes: a size beyond what is left is refused before anything is allocated.
  if (int64_t(taille) > source->Size() - source->Position())
    throw EExceptionLectureStream(ErreurFournisseurFlux(String(RS_ProblemeTailleLueEcrite)));
  // Read straight into the stream's block, which is not zeroed first.
  AFlux.Remplir(taille, [&](uint8_t* AOctets) { FFormateur->ReadBuffer(AOctets, taille); });
}

}  // namespace orv
