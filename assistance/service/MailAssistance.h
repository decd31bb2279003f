// A support request as the assistance web service takes it: sender, recipient, customer, product,
// subject, the HTML body and its attachments, each backed by a file or a stream of its own, and
// the JSON document that refers to the uploaded attachments by the identifiers the service gave.
// Built by the support mail, sent by TGestionContactAssistance. GUI thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/rtl/String.h"

namespace orv {

class TStream;

class TPieceJointeAssistance {
public:
  // The name is the path's file name; the file is opened on first use.
  static std::unique_ptr<TPieceJointeAssistance> CreerPieceJointeAvecChemin(StringView ACheminFichier);
  // Takes the stream.
  static std::unique_ptr<TPieceJointeAssistance> CreerPieceJointeAvecFlux(StringView ANom,
                                                                          std::unique_ptr<TStream> AFlux);
  ~TPieceJointeAssistance();
  TPieceJointeAssistance(const TPieceJointeAssistance&) = delete;
  TPieceJointeAssistance& operator=(const TPieceJointeAssistance&) = delete;

  // The content at position 0; a file is opened read-only, writers denied (raises when it cannot).
  TStream& FluxFichier();
  // Closes a file's stream (a stream given at creation stays).
  void LibererFlux();
  // Bytes: the stream's size when it is open, else the file's on disk (0 when it is unreadable).
  uint64_t Taille();

  String NomFichier;
  // Given by the service once uploaded; empty until then.
  String Identifiant;
  String CheminFichier;

private:
  TPieceJointeAssistance() = default;
  std::unique_ptr<TStream> FFlux;
};

class TMailAssistance {
public:
  // A name already present is not added again (the new attachment is dropped and not counted).
  void AjouterFichier(StringView ACheminFichier);
  // Copies the whole stream, from its start.
  void AjouterFlux(StringView ANom, TStream& AFlux);

  // The request as compact UTF-8 JSON: the members in order, "PiecesJointes" with the attachments
  // that have an identifier, absent without any.
  std::string JSONValue() const;

  String Sujet, Produit, ClientId, Expediteur, Destinataire;
  // HTML.
  String Description;
  uint64_t TailleTotale = 0;
  // By name: the order of the uploads.
  std::map<String, std::unique_ptr<TPieceJointeAssistance>> ListePJ;

private:
  void Ajouter(std::unique_ptr<TPieceJointeAssistance> APiece);
};

}  // namespace orv
