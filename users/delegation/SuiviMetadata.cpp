/*
 * Links one parameter set to the manager that downloads its metadata file, keeping the URL, local
 * file name and contact status. Attacher subscribes, the URL methods request or look up the file,
 * and answers return through the subscriber to SurReponse, which may have the set interpret the
 * file. The set supplies the Id that ties both sides together.
 */
#include "users/delegation/SuiviMetadata.h"

#include "platform/rtl/Format.h"

namespace orv {

// --- TAbonneNotificationsMiseAJour ---

TAbonneNotificationsMiseAJour::TAbonneNotificationsMiseAJour(TSuiviFichierMetadata* ASuivi)
    : TObjetInterfacable(true), FSuivi(ASuivi) {}

void TAbonneNotificationsMiseAJour::SurReponse(const Guid& AGuid, bool AAMettreAJour) {
  // The subscriber is reference-counted and can outlive the follow-up, whose destructor detaches
  // it; hence the test.
  if (FSuivi) FSuivi->SurReponse(AGuid, AAMettreAJour);
}

void TAbonneNotificationsMiseAJour::SurErreur(const Guid&, StringView) {}

// --- TSuiviFichierMetadata ---

TSuiviFichierMetadata::TSuiviFichierMetadata(TCibleSuiviMetadata& ACible)
    : FCible(ACible), FAbonne(Creer<TAbonneNotificationsMiseAJour>(this)) {}

TSuiviFichierMetadata::~TSuiviFichierMetadata() {
  Desabonner();
  FAbonne->Detacher();
}

void TSuiviFichierMetadata::Desabonner() {
  if (FGestionnaire) FGestionnaire->Desabonner(FAbonne);
}

void TSuiviFichierMetadata::Attacher(Ref<IFournisseurRepertoireMetadata> ARepertoire,
                                     Ref<IGestionnaireMiseAjourFichiers> AGestionnaire,
                                     Ref<IFournisseurUrlsSupplementaires> AUrls) {
  // Leaves the old manager before it is replaced, so a second call keeps no stale subscription.
  Desabonner();
  FRepertoire = std::move(ARepertoire);
  FGestionnaire = std::move(AGestionnaire);
  FUrls = std::move(AUrls);
  if (FGestionnaire) FGestionnaire->Abonner(FAbonne);
}

void TSuiviFichierMetadata::RecenserFichier(const Guid& AId, StringView AFormatNom) {
  if (!FRepertoire) return;
  const String dossier = FRepertoire->GetRepertoire();
  if (FGestionnaire && !AId.IsNull())
    FGestionnaire->RecenserFichier(AId, Format(AFormatNom, {AId.ToString()}), dossier, 0, 0, false, true);
}

void TSuiviFichierMetadata::SurReponse(const Guid& AGuid, bool AAMettreAJour) {
  const Guid id = FCible.IdFichierMetadata();
  if (AGuid != id || !FGestionnaire) return;
  const String precedent = FNomFichierLocal;
  FNomFichierLocal = FGestionnaire->GetNomFichierLocal(id);
  // With no earlier file name, the file is interpreted even if AAMettreAJour is false, since none
  // was known before. With a known name, false only marks the server as contacted.
  if (precedent.empty() || AAMettreAJour)
    FCible.InterpreterMetadata();
  else
    FStatut = scs_Contacte;
}

void TSuiviFichierMetadata::SetUrlMetadataServeur(StringView AUrl) {
  if (AUrl == FUrlMetadataServeur) return;
  const Guid id = FCible.IdFichierMetadata();
  if (FGestionnaire) {
    if (!AUrl.empty()) {
      FStatut = scs_EnCours;
      FGestionnaire->AffecterUrls(id, {String(AUrl)});
      FGestionnaire->DemanderMiseAJour(id);
    } else {
      FGestionnaire->AffecterUrls(id, {});
    }
  }
  FUrlMetadataServeur = String(AUrl);
  if (AUrl.empty()) {
    FNomFichierLocal.clear();
    FCible.InterpreterMetadata();
  }
}

void TSuiviFichierMetadata::ReprendreUrl(StringView AUrl) {
  FUrlMetadataServeur = String(AUrl);
  // The old name is dropped so that the previous provider's file isn't interpreted for the new
  // URL.
  FNomFichierLocal.clear();
  if (!AUrl.empty() && FGestionnaire) {
    const Guid id = FCible.IdFichierMetadata();
    FGestionnaire->AffecterUrls(id, {String(AUrl)});
    FGestionnaire->DemanderMiseAJour(id);
    FNomFichierLocal = FGestionnaire->GetNomFichierLocal(id);
  }
  FCible.InterpreterMetadata();
}

void TSuiviFichierMetadata::ApresLecture(StringView AUrl) {
  FUrlMetadataServeur = String(AUrl);
  if (AUrl.empty() || !FGestionnaire) return;
  const Guid id = FCible.IdFichierMetadata();
  // Unlike ReprendreUrl, this requests no update and interprets only when a local file is known;
  // otherwise the values just read stay.
  FGestionnaire->AffecterUrl(id, AUrl);
  FNomFichierLocal = FGestionnaire->GetNomFichierLocal(id);
  if (!FNomFichierLocal.empty()) FCible.InterpreterMetadata();
}

}  // namespace orv
