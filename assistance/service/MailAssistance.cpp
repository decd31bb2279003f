/*
 * Gathers the attachments of a request and turns the whole into the JSON text that is posted. The
 * two public ways of adding funnel into Ajouter, which files each attachment by name and adds its
 * size to the running total. A file's content is not loaded here: it is read later through
 * FluxFichier, for the upload that gives the piece its identifier. JSONValue has to come after the
 * uploads, since it skips pieces without an identifier.
 */
#include "assistance/service/MailAssistance.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/rtl/FileStream.h"
#include "platform/rtl/Json.h"
#include "platform/rtl/Stream.h"

namespace orv {

std::unique_ptr<TPieceJointeAssistance> TPieceJointeAssistance::CreerPieceJointeAvecChemin(StringView ACheminFichier) {
  std::unique_ptr<TPieceJointeAssistance> piece(new TPieceJointeAssistance());
  piece->CheminFichier = String(ACheminFichier);
  piece->NomFichier = UTF8ToString(std::filesystem::path(UTF8Encode(piece->CheminFichier)).filename().string());
  return piece;
}

std::unique_ptr<TPieceJointeAssistance> TPieceJointeAssistance::CreerPieceJointeAvecFlux(
    StringView ANom, std::unique_ptr<TStream> AFlux) {
  std::unique_ptr<TPieceJointeAssistance> piece(new TPieceJointeAssistance());
  piece->NomFichier = String(ANom);
  piece->FFlux = std::move(AFlux);
  return piece;
}

TPieceJointeAssistance::~TPieceJointeAssistance() = default;

TStream& TPieceJointeAssistance::FluxFichier() {
  if (!FFlux) FFlux = std::make_unique<TFileStream>(CheminFichier, fmOpenRead | fmShareDenyWrite);
  FFlux->SetPosition(0);
  return *FFlux;
}

void TPieceJointeAssistance::LibererFlux() {
  // A piece made from a stream has no path and could not be reopened, so its stream is kept; a
  // file's is reopened by the next FluxFichier.
  if (!CheminFichier.empty()) FFlux.reset();
}

uint64_t TPieceJointeAssistance::Taille() {
  if (FFlux) return static_cast<uint64_t>(FFlux->Size());
  std::error_code erreur;
  const uintmax_t taille = std::filesystem::file_size(UTF8Encode(CheminFichier), erreur);
  return erreur ? 0 : static_cast<uint64_t>(taille);
}

void TMailAssistance::Ajouter(std::unique_ptr<TPieceJointeAssistance> APiece) {
  // Tested before the size is added, so a dropped duplicate leaves TailleTotale as it was.
  if (ListePJ.count(APiece->NomFichier) != 0) return;
  TailleTotale += APiece->Taille();
  const String nom = APiece->NomFichier;
  ListePJ.emplace(nom, std::move(APiece));
}

void TMailAssistance::AjouterFichier(StringView ACheminFichier) {
  Ajouter(TPieceJointeAssistance::CreerPieceJointeAvecChemin(ACheminFichier));
}

void TMailAssistance::AjouterFlux(StringView ANom, TStream& AFlux) {
  auto copie = std::make_unique<TMemoryStream>();
  AFlux.SetPosition(0);
  std::vector<uint8_t> tampon(1 << 20);
  // Reads at most 1 MiB (1 << 20 bytes) per turn and writes just the count read, so a short last
  // read adds no stale bytes from the buffer.
  for (int64_t lus; (lus = AFlux.Read(tampon.data(), static_cast<int64_t>(tampon.size()))) > 0;)
    copie->WriteBuffer(tampon.data(), lus);
  Ajouter(TPieceJointeAssistance::CreerPieceJointeAvecFlux(ANom, std::move(copie)));
}

std::string TMailAssistance::JSONValue() const {
  TJSONValue json = TJSONValue::object();
  json["AdresseExpediteur"] = UTF8Encode(Expediteur);
  json["AdresseDestinataire"] = UTF8Encode(Destinataire);
  json["ClientId"] = UTF8Encode(ClientId);
  json["NomProduit"] = UTF8Encode(Produit);
  json["Sujet"] = UTF8Encode(Sujet);
  json["Corps"] = UTF8Encode(Description);
  TJSONValue pieces = TJSONValue::array();
  for (const auto& [nom, piece] : ListePJ)
    if (!piece->Identifiant.empty())
      pieces.push_back(
          TJSONValue{{"Nom", UTF8Encode(piece->NomFichier)}, {"Identifiant", UTF8Encode(piece->Identifiant)}});
  if (!pieces.empty()) json["PiecesJointes"] = std::move(pieces);
  return JSONEnTexteUtf8(json);
}

}  // namespace orv
