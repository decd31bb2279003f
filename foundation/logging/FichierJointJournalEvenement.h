// The event journal as an attachment of a support request: the current
// journal of the source the viewer shows, all categories, as the file
// "JournalEvenements.xml".
#pragma once

#include <vector>

#include "foundation/logging/AdminServeurJournalEvenement.h"
#include "platform/rtl/Stream.h"

namespace orv {

inline constexpr char16_t RS_JoindreJournalDEvenements[] = u"Joindre le journal d'évènements";
inline constexpr char16_t RS_FichierJournalEvenements[] = u"JournalEvenements";

// An attachment offered to a support mail; the support form shows it and the
// sender writes the content of each ticked, available one.
class IPieceJointeCourrierAssistance : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{2AF403BE-2F89-454F-AB1D-51F029C3070D}");
  virtual bool EstCochee() = 0;
  virtual void SetCochee(bool AValeur) = 0;
  // There is something to send.
  virtual bool EstDisponible() = 0;
  // Shown as a check box of its own.
  virtual bool AfficherCaseACocher() = 0;
  virtual String GetLibelle() = 0;
  virtual String GetNomFichier() = 0;
  // Appends the content to the stream; false when it could not be produced.
  virtual bool EcrireContenu(TStream& AFlux) = 0;
};

// The attachments handed to the support form, in the order it shows them.
using TypePiecesJointesCourrierAssistance = std::vector<Ref<IPieceJointeCourrierAssistance>>;

class TPieceJointeJournalEvenement : public TObjetInterfacable, public IPieceJointeCourrierAssistance {
  ORV_CLASSE(TPieceJointeJournalEvenement, TObjetInterfacable, IPieceJointeCourrierAssistance)
public:
  TPieceJointeJournalEvenement(bool AAutoLiberation, Ref<ISourceJournalEvenements> ASource)
      : TObjetInterfacable(AAutoLiberation), FSource(std::move(ASource)) {}

  bool EstCochee() override { return FCochee; }
  void SetCochee(bool AValeur) override { FCochee = AValeur; }
  bool EstDisponible() override { return true; }
  bool AfficherCaseACocher() override { return true; }
  String GetLibelle() override { return RS_JoindreJournalDEvenements; }
  String GetNomFichier() override { return String(RS_FichierJournalEvenements) + u".xml"; }
  // The source's current journal, all categories.
  bool EcrireContenu(TStream& AFlux) override;

private:
  Ref<ISourceJournalEvenements> FSource;
  bool FCochee = true;
};

}  // namespace orv
