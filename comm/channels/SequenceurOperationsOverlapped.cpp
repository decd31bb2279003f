#include "comm/channels/SequenceurOperationsOverlapped.h"

#include <atomic>
#include <cerrno>
#include <chrono>

#include "foundation/text/ChainesStd.h"
#include "system/windows/ErreursWindows.h"

namespace orv {

namespace {

std::atomic<TIdOperation> GDernierIdOperation{0};

}  // namespace

TParamOperationOverlapped::TParamOperationOverlapped() : FPtrOverlapped(++GDernierIdOperation) {}

void TParamOperationOverlapped::PreparerAppel(int ADescripteur, uint32_t AEvenements, Appel AAppel) {
  FDescripteur = ADescripteur;
  FEvenements = AEvenements;
  FAppel = std::move(AAppel);
}

TSequenceurOperationsOverlapped::TSequenceurOperationsOverlapped() {
  if (int code = FPortTerminaison.Creer())
    throw CreerExceptionErreurWindowsRes(RS_ErreurInterne_DSS, code, u"CreateIoCompletionPort");
}

TSequenceurOperationsOverlapped::~TSequenceurOperationsOverlapped() = default;

TParamOperationOverlapped* TSequenceurOperationsOverlapped::AjouterParamOperation(
    std::unique_ptr<TParamOperationOverlapped> AParam) {
  TParamOperationOverlapped* param = AParam.get();
  FDicParamOperations.emplace(param->PtrOverlapped(), std::move(AParam));
  return param;
}

std::unique_ptr<TParamOperationOverlapped> TSequenceurOperationsOverlapped::EnleverParamOperation(
    TParamOperationOverlapped* AParam) {
  auto it = FDicParamOperations.find(AParam->PtrOverlapped());
  if (it == FDicParamOperations.end()) return nullptr;
  CesserAttente(AParam);
  std::unique_ptr<TParamOperationOverlapped> param = std::move(it->second);
  FDicParamOperations.erase(it);
  return param;
}

int TSequenceurOperationsOverlapped::Demarrer(TParamOperationOverlapped* AParam) {
  int code = 0;
  uint32_t octets = 0;
  if (AParam->FAppel && !AParam->FAppel(code, octets)) {
    auto& attente = FAttentes[AParam->FDescripteur];
    attente.push_back(AParam);
    if (int erreur = MettreAJourSurveillance(AParam->FDescripteur)) {
      attente.pop_back();
      MettreAJourSurveillance(AParam->FDescripteur);
      return erreur;
    }
    return kErreurIoEnCours;
  }
  if (code == 0) FPaquets.push_back({AParam->PtrOverlapped(), 0, octets});
  return code;
}

void TSequenceurOperationsOverlapped::AnnulerParamOperation(TParamOperationOverlapped* AParam) {
  AParam->FOperationAnnulee = true;
  auto it = FAttentes.find(AParam->FDescripteur);
  if (it == FAttentes.end()) return;
  auto& liste = it->second;
  for (size_t i = 0; i < liste.size(); ++i)
    if (liste[i] == AParam) {
      liste.erase(liste.begin() + static_cast<ptrdiff_t>(i));
      MettreAJourSurveillance(AParam->FDescripteur);
      FPaquets.push_back({AParam->PtrOverlapped(), ECANCELED, 0});
      return;
    }
}

void TSequenceurOperationsOverlapped::CesserAttente(TParamOperationOverlapped* AParam) {
  auto it = FAttentes.find(AParam->FDescripteur);
  if (it == FAttentes.end()) return;
  std::erase(it->second, AParam);
  MettreAJourSurveillance(AParam->FDescripteur);
}

int TSequenceurOperationsOverlapped::MettreAJourSurveillance(int ADescripteur) {
  auto it = FAttentes.find(ADescripteur);
  uint32_t evenements = 0;
  if (it != FAttentes.end())
    for (auto* param : it->second) evenements |= param->FEvenements;
  if (evenements == 0) {
    if (it != FAttentes.end()) FAttentes.erase(it);
    return FPortTerminaison.Surveiller(ADescripteur, 0, true);
  }
  return FPortTerminaison.Surveiller(ADescripteur, evenements, true);
}

void TSequenceurOperationsOverlapped::SignalerPtrOverlapped(TIdOperation APtrOverlapped) {
  {
    std::lock_guard verrou(FVerrouPostes);
    FPostes.push_back(APtrOverlapped);
  }
  FPortTerminaison.Reveiller();
}

void TSequenceurOperationsOverlapped::TraiterOverlappedInconnu(TIdOperation, int, uint32_t) {}

void TSequenceurOperationsOverlapped::TraiterPret(int ADescripteur, uint32_t AEvenements) {
  auto it = FAttentes.find(ADescripteur);
  if (it == FAttentes.end()) {
    FPortTerminaison.Surveiller(ADescripteur, 0, true);
    return;
  }
  // An error or a hang-up ends every kind of wait: the calls report it.
  bool tous = (AEvenements & (kPretErreur | kPretFermeture)) != 0;
  std::vector<TParamOperationOverlapped*> restants;
  for (auto* param : it->second) {
    int code = 0;
    uint32_t octets = 0;
    if ((tous || (param->FEvenements & AEvenements)) && param->FAppel(code, octets))
      FPaquets.push_back({param->PtrOverlapped(), code, octets});
    else
      restants.push_back(param);
  }
  it->second = std::move(restants);
  MettreAJourSurveillance(ADescripteur);
}

bool TSequenceurOperationsOverlapped::ProchainPaquet(int64_t AAttenteMs, TPaquet& APaquet) {
  using Horloge = std::chrono::steady_clock;
  const auto fin = Horloge::now() + std::chrono::milliseconds(AAttenteMs < 0 ? 0 : AAttenteMs);
  std::vector<TEvenementPret> evenements;
  for (;;) {
    {
      std::lock_guard verrou(FVerrouPostes);
      for (TIdOperation id : FPostes) FPaquets.push_back({id, 0, 0});
      FPostes.clear();
    }
    if (!FPaquets.empty()) {
      APaquet = FPaquets.front();
      FPaquets.pop_front();
      return true;
    }
    int attente = -1;
    if (AAttenteMs >= 0) {
      auto reste = std::chrono::ceil<std::chrono::milliseconds>(fin - Horloge::now()).count();
      attente = reste > 0 ? static_cast<int>(std::min<int64_t>(reste, INT32_MAX)) : 0;
    }
    bool reveil = false;
    int code = FPortTerminaison.Attendre(attente, evenements, reveil);
    if (code == EINTR) continue;
    if (code != 0) throw CreerExceptionErreurWindowsRes(RS_ErreurInterne_DSS, code, u"GetQueuedCompletionStatus");
    for (const auto& ev : evenements) TraiterPret(ev.Descripteur, ev.Evenements);
    if (!FPaquets.empty() || reveil) continue;
    if (attente == 0 || (evenements.empty() && attente > 0)) return false;
  }
}

void TSequenceurOperationsOverlapped::TerminerParamOperation(TParamOperationOverlapped* AParam, int ACode,
                                                             uint32_t ANbOctets) {
  std::unique_ptr<TParamOperationOverlapped> param = EnleverParamOperation(AParam);
  if (!param->OperationAnnulee()) param->TraiterFinOperation(ACode, ANbOctets);
}

void TSequenceurOperationsOverlapped::Boucler() {
  while (!FDicParamOperations.empty()) {
    int64_t attente = FAttenteMax > 0 ? FAttenteMax : -1;
    TParamOperationOverlapped* pret = nullptr;
    for (auto& [id, param] : FDicParamOperations)
      if (param->CodeDebut() != kErreurIoEnCours) {
        pret = param.get();
        attente = 0;
        break;
      }
    TPaquet paquet{};
    if (ProchainPaquet(attente, paquet)) {
      auto it = FDicParamOperations.find(paquet.Id);
      if (it != FDicParamOperations.end())
        TerminerParamOperation(it->second.get(), paquet.Code, paquet.NbOctets);
      else if (FParamCommandes && paquet.Id == FParamCommandes->PtrOverlapped())
        FParamCommandes->TraiterFinOperation(paquet.Code, paquet.NbOctets);
      else
        TraiterOverlappedInconnu(paquet.Id, paquet.Code, paquet.NbOctets);
    } else if (pret) {
      TerminerParamOperation(pret, pret->CodeDebut(), pret->NbOctetsDebut());
    } else if (FParamCommandes) {
      FParamCommandes->TraiterFinOperation(kAttenteExpiree, 0);
    }
  }
}

}  // namespace orv
