/*
 * Lets several annex-data managers act as one: writing and reading go through the members in order
 * on a shared formatter, and the transactions they give back are grouped so that they start in
 * order and end in reverse. A composite can itself be serialised. When it is read back, the
 * register of declared classes decides which members may be created, and a per-thread depth
 * counter bounds composites held within composites.
 */
#include "comm/services/DonneesAnnexesComposees.h"

#include <algorithm>
#include <mutex>

#include "comm/services/Chaines_Services.h"
#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/Formateur.h"
#include "platform/rtl/Format.h"

namespace orv {

// ---- The classes a composite may hold

namespace {

std::mutex& VerrouClasses() {
  static std::mutex verrou;
  return verrou;
}

// Declared at start-up, a handful of classes.
std::vector<const ClassInfo*>& ClassesGestionDonneesAnnexes() {
  // A function-local static is built on first use, so a declaration made during the static
  // initialisation of another unit finds the list ready.
  static std::vector<const ClassInfo*> classes;
  return classes;
}

}  // namespace

void DeclarerClasseGestionDonneesAnnexes(const ClassInfo* AClasse) {
  std::lock_guard verrou(VerrouClasses());
  std::vector<const ClassInfo*>& classes = ClassesGestionDonneesAnnexes();
  // The search and the insertion happen under one lock, so two threads declaring the same class
  // cannot both add it.
  if (std::find(classes.begin(), classes.end(), AClasse) == classes.end()) classes.push_back(AClasse);
}

bool EstClasseGestionDonneesAnnexes(const ClassInfo* AClasse) {
  std::lock_guard verrou(VerrouClasses());
  // Going by inheritance means that declaring a base class also admits its descendants.
  for (const ClassInfo* classe : ClassesGestionDonneesAnnexes())
    if (AClasse->InheritsFrom(classe)) return true;
  return false;
}

// ---- TGestionDonneesAnnexesComposee

namespace {

// The nesting of composites being read on this thread.
thread_local int GProfondeurLecture = 0;

class TNiveauLecture {
public:
  TNiveauLecture() {
    // The test comes before the increment because a constructor that throws gets no destructor
    // call: incrementing first would leave the count one too high for this thread. With a limit of
    // 16, the sixteenth nested level is accepted and the seventeenth raises.
    if (GProfondeurLecture >= kProfondeurMaximaleDonneesAnnexes) throw EReadError(String(RS_ErreurLectureFlux));
    ++GProfondeurLecture;
  }
  ~TNiveauLecture() { --GProfondeurLecture; }
  TNiveauLecture(const TNiveauLecture&) = delete;
  TNiveauLecture& operator=(const TNiveauLecture&) = delete;
};

// One member as the formatter's EcrireInterface wrote it: the class is checked against the
// declared annex-data managers before anything is created from its name.
Ref<IGestionDonneesAnnexes> LireMembre(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur.DebutLectureElement(u"Objet");
  Ref<IInterface> objet;
  {
    // The lock covers the class lookup and the creation only; it is released before the content is
    // read, which for a nested composite comes back into this function.
    TVerrouMetaInfo verrou;
    // No class means a nil member: no object is created, the element is still closed, and the
    // caller leaves it out.
    if (const ClassInfo* classe = AFormateur.ReadClass()) {
      if (!EstClasseGestionDonneesAnnexes(classe))
        throw EInvalidCast(Format(RS_ClassePasGestionDonneesAnnexes_S, {classe->ClassName()}));
      Ref<IMetaInfoClasse> info = TSingletonMetaInfo::GetMetaInfoClasse(classe);
      Ref<IInstanciateurObjetSerialisable> instanciateur = Interroger<IInstanciateurObjetSerialisable>(info);
      TObjetSerialisable* nouveau = instanciateur ? instanciateur->InstancierSerialisable(true) : nullptr;
      if (!nouveau) throw Exception(Format(RS_PasDInstanciateur_S, {info->GetNom()}));
      objet = Ref<IInterface>(nouveau->CommeIInterface());
    }
  }
  if (objet) AFormat->Deserialiser(objet.get(), AFormateur);
  AFormateur.FinLectureElement();
  if (!objet) return nullptr;
  // Creation went by the class register; this obtains the interface from the object itself, and an
  // object that does not answer it fails the read.
  Ref<IGestionDonneesAnnexes> membre = Interroger<IGestionDonneesAnnexes>(objet);
  if (!membre) throw EInvalidCast(String(SInvalidCast));
  return membre;
}

}  // namespace

TGestionDonneesAnnexesComposee::TGestionDonneesAnnexesComposee(bool AAutoLiberation,
                                                               std::vector<Ref<IGestionDonneesAnnexes>> AMembres)
    : TObjetSerialisable(AAutoLiberation), FMembres(std::move(AMembres)) {
  // Dropping nil members here lets the loops below call each member without a test.
  std::erase(FMembres, nullptr);
}

void TGestionDonneesAnnexesComposee::EcrireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) {
  for (const auto& membre : FMembres) membre->EcrireDonneesAnnexes(AFormateur, AAutorisations);
}

Ref<ITransactionBackendServices> TGestionDonneesAnnexesComposee::LireDonneesAnnexes(IFormatter& AFormateur,
                                                                                   int32_t AAutorisations) {
  std::vector<Ref<ITransactionBackendServices>> transactions;
  // Members consume the same formatter one after another, so their order must match the one used
  // for writing. Each is called even when an earlier one gave no transaction.
  for (const auto& membre : FMembres)
    if (Ref<ITransactionBackendServices> transaction = membre->LireDonneesAnnexes(AFormateur, AAutorisations))
      transactions.push_back(std::move(transaction));
  if (transactions.empty()) return nullptr;
  if (transactions.size() == 1) return transactions.front();
  return Creer<TTransactionBackendServicesComposee>(true, std::move(transactions));
}

void TGestionDonneesAnnexesComposee::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  // The count goes first because Deserialiser needs it to know how many members to read; both
  // sides handle the inherited part before it.
  AFormateur.WriteCardinal(static_cast<uint32_t>(FMembres.size()));
  for (const auto& membre : FMembres) AFormateur.EcrireInterface(membre.get(), AFormat);
}

void TGestionDonneesAnnexesComposee::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  // Held until the end of the method, so the level also covers the members read below, and is
  // given back if one of them raises.
  TNiveauLecture niveau;
  const uint32_t nombre = AFormateur.ReadCardinal();
  // Each member takes at least the 4-byte length of its name.
  TStream* flux = AFormateur.GetFlux();
  // Without a stream the remainder is 0 and only an empty composite is accepted. With 40 bytes
  // left, a count of 10 passes and 11 raises before the reservation.
  const int64_t restant = flux ? flux->Size() - flux->Position() : 0;
  if (restant < 0 || nombre > static_cast<uint64_t>(restant) / 4) throw EReadError(String(RS_ErreurLectureFlux));
  std::vector<Ref<IGestionDonneesAnnexes>> membres;
  membres.reserve(nombre);
  for (uint32_t i = 0; i < nombre; ++i)
    if (Ref<IGestionDonneesAnnexes> membre = LireMembre(AFormateur, AFormat)) membres.push_back(std::move(membre));
  // Assigned only once every member has been read, so a failure on the way leaves the previous
  // members in place.
  FMembres = std::move(membres);
}

// ---- TTransactionBackendServicesComposee

TTransactionBackendServicesComposee::TTransactionBackendServicesComposee(
    bool AAutoLiberation, std::vector<Ref<ITransactionBackendServices>> AMembres)
    : TObjetInterfacable(AAutoLiberation), FMembres(std::move(AMembres)) {}

void TTransactionBackendServicesComposee::Debuter(IJournalInvocationsServices* AJournal) {
  for (size_t k = 0; k < FMembres.size(); ++k) {
    try {
      FMembres[k]->Debuter(AJournal);
    } catch (...) {
      // Member k, whose start failed, is not ended. If the third of four fails, k is 2: members 1
      // and 0 get Terminer(false), and the fourth is never touched.
      for (size_t i = k; i-- > 0;) FMembres[i]->Terminer(false);
      throw;
    }
  }
}

void TTransactionBackendServicesComposee::Terminer(bool ASucces) {
  // The reverse of the starting order, so a transaction that was begun inside another ends before
  // it.
  for (size_t i = FMembres.size(); i-- > 0;) FMembres[i]->Terminer(ASucces);
}

}  // namespace orv
