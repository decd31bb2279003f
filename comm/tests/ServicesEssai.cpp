/*
 * Lets tests run a service call end to end in one process. The loopback invoker keeps each
 * request, has the caller's manager write its annex bytes, and gives both to the serving list
 * together with the manager that reads them back into a transaction. Service, transactions and
 * journal note what reaches them, so that a test can check the order of events. The annex managers
 * share one static journal, whose lines stay from one test to the next until something clears
 * them.
 */
#include "comm/tests/ServicesEssai.h"

#include "comm/services/DonneesAnnexesComposees.h"
#include "platform/rtl/Format.h"

namespace orv::essais {

void DeclarerServicesEssai() {
  DeclarerInterfaceInvocable<IServiceExemple>();
  DeclarerInterfaceInvocable<IServiceOptions>();
  DeclarerClasseGestionDonneesAnnexes<TGestionDonneesAnnexesEssai>();
}

bool TServiceExemple::Compter(const String& AS, int32_t& AN) {
  // Counted before the throw, so a failing call shows in NombreAppels too.
  ++NombreAppels;
  if (Echouer) throw Exception(u"échec de Compter");
  // The output does not depend on the text, the result does: "ab" gives 7 and true, "x" gives 7
  // and false.
  AN = 7;
  return AS == u"ab";
}

void TServiceExemple::Signaler() { ++NombreAppels; }

void TServiceExemple::Noter(const String&) { ++NombreAppels; }

void TServiceExemple::DeclarerProxies() {
  RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceExemple>(FAutorisations),
                                                        kTypeClientTous, false));
}

void TInvocateurBoucle::Invoquer(TBytes& AReponse, const Guid& AGuidService, int32_t AIndiceMethode,
                                 TBytes& ARequete, uint32_t AAutorisations, bool) {
  DernierIndice = AIndiceMethode;
  DernieresAutorisations = AAutorisations;
  DerniereRequete = ARequete;
  // Without a caller's manager the server must get an empty annex buffer, not the bytes of the
  // previous call.
  DernieresAnnexes.clear();
  if (GestionAppelant) {
    TBytesStream flux;
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    GestionAppelant->EcrireDonneesAnnexes(static_cast<IBinaryFormatter&>(*formateur),
                                          static_cast<int32_t>(AAutorisations));
    DernieresAnnexes = flux.Bytes();
  }
  AReponse = FServeur.InvoquerService(AGuidService, AIndiceMethode, ARequete, DernieresAnnexes, GestionServeur, nullptr,
                                      AAutorisations);
  // Not reached when InvoquerService throws: DerniereReponse then still holds the earlier reply,
  // while the request fields already describe the failed call.
  DerniereReponse = AReponse;
}

void TTransactionEssai::Debuter(IJournalInvocationsServices*) {
  // Written before the throw, so a refused start leaves its line as well.
  FJournal.push_back(FNom + u".Debuter");
  if (FEchouer) throw Exception(FNom + u" ne démarre pas");
}

void TTransactionEssai::Terminer(bool ASucces) {
  FJournal.push_back(FNom + (ASucces ? u".Terminer(1)" : u".Terminer(0)"));
}

TypeJournalEssai& TGestionDonneesAnnexesEssai::Journal() {
  // Transactions keep a reference to this vector; being static, it outlives the manager that
  // created them.
  static TypeJournalEssai journal;
  return journal;
}

void TGestionDonneesAnnexesEssai::EcrireDonneesAnnexes(IFormatter& AFormateur, int32_t) {
  AFormateur.WriteByte(FEtiquette);
}

Ref<ITransactionBackendServices> TGestionDonneesAnnexesEssai::LireDonneesAnnexes(IFormatter& AFormateur, int32_t) {
  const uint8_t etiquette = AFormateur.ReadByte();
  // Tag 3 logs "lu 3" and gives transaction "T3"; tag 0 logs "lu 0" and gives none.
  Journal().push_back(Format(u"lu %d", {static_cast<int32_t>(etiquette)}));
  if (etiquette == 0) return nullptr;
  return Creer<TTransactionEssai>(Journal(), Format(u"T%d", {static_cast<int32_t>(etiquette)}));
}

void TGestionDonneesAnnexesEssai::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  // The base's data comes first, then the tag; Deserialiser reads in this same order.
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.WriteByte(FEtiquette);
}

void TGestionDonneesAnnexesEssai::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  FEtiquette = AFormateur.ReadByte();
}

void TJournalInvocationsEssai::TracerInvocation(StringView AService, StringView AMethode) {
  FJournal.push_back(u"invocation " + String(AService) + u"." + String(AMethode));
}

void TJournalInvocationsEssai::TracerEchec(const Exception& AException, const Guid&, int32_t AIndiceMethode,
                                           int32_t AAutorisations) {
  FJournal.push_back(Format(u"échec %d %x : %s", {AIndiceMethode, AAutorisations, AException.Message()}));
}

TBytes EcrireObjet(IInterface* AObjet, TypeClasseFormatSerialisation AFormat) {
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  static_cast<IBinaryFormatter&>(*formateur).EcrireInterface(AObjet, AFormat);
  return flux.Bytes();
}

Ref<IInterface> LireObjet(const TBytes& AOctets, TypeClasseFormatSerialisation AFormat) {
  // AFormat must be the one EcrireObjet wrote these bytes with.
  TBytesStream flux(AOctets);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  return static_cast<IBinaryFormatter&>(*formateur).LireInterface(AFormat);
}

}  // namespace orv::essais
