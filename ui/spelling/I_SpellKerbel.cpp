/*
 * Holds the spelling engine shared by the whole process, and reads and writes the dictionary
 * files. Callers obtain the engine through TSpellKerbel::TryGet and must test its result, as there
 * may be none. TFileDicObj keeps a file's header line apart from its words, so whoever saves has
 * to put it back first.
 */
#include "ui/spelling/I_SpellKerbel.h"

#include "platform/rtl/Encodages.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/InstanceGlobale.h"
#include "platform/win/Ressources.h"
#include "system/windows/OutilsSysteme.h"
#include "ui/html/EchappementHtml.h"
#include "ui/spelling/Chaines_Orthographe.h"

namespace orv {

namespace {

TInstanceGlobale<Ref<IKerbelSpellChecker>> GCorrecteur;

}  // namespace

// --- TFileDicObj ---

TFileDicObj::TFileDicObj() : FileLines(std::make_unique<TStringList>()) {
  FileLines->SetDuplicates(dupIgnore);
  FileLines->SetSorted(false);
  // Lookups ignore case: with "paris" listed, "Paris" counts as present.
  FileLines->SetCaseSensitive(false);
}

bool TFileDicObj::DicIsPresent() const { return !FilePath.empty() && FichierExiste(FilePath); }

void TFileDicObj::LoadDic() {
  if (!DicIsPresent()) return;
  // Read aside first: a file that cannot be read leaves the words as they were.
  TStringList lu;
  lu.LoadFromFile(FilePath);
  FileLines->Clear();
  // Keeps the encoding and byte order mark of the file, so that a later save writes them back
  // unchanged.
  FileLines->SetEncoding(lu.Encoding(), lu.WriteBOM());
  for (int i = 0; i < lu.Count(); ++i) FileLines->Add(lu.Strings(i));
  FLu = true;
  // A first line containing #LID is the header, not a word: a file with it and two words leaves
  // two entries.
  if (FileLines->Count() > 0 && FileLines->Strings(0).find(u"#LID") != String::npos) {
    DicFileHeaderLangID = FileLines->Strings(0);
    FileLines->Delete(0);
  }
}

void TFileDicObj::SaveDic() {
  // A file that was neither read nor present is created as UTF-16 with a byte order mark.
  if (!FLu && !DicIsPresent()) FileLines->SetEncoding(TEncoding::Unicode(), true);
  FileLines->SaveToFile(FilePath);
  FLu = true;
}

// --- TSpellKerbel ---

void TSpellKerbel::Init(const Ref<IKerbelSpellChecker>& AKerbelSpellChecker) {
  // The finaliser is registered along with the creation of the holder, not at each Init.
  GCorrecteur.Obtenir([] {
    EnregistrerFinaliseur(cfFinalisationPrecoce, &TSpellKerbel::Finaliser);
    return std::make_unique<Ref<IKerbelSpellChecker>>();
  }) = AKerbelSpellChecker;
}

void TSpellKerbel::SetNil() {
  if (Ref<IKerbelSpellChecker>* c = GCorrecteur.Existante()) {
    // Released outside the holder: the engine's end may ask for it.
    Ref<IKerbelSpellChecker> ancien = std::move(*c);
    *c = nullptr;
  }
}

bool TSpellKerbel::TryGet(Ref<IKerbelSpellChecker>& AKerbelSpellChecker) {
  // Looks without creating: before the first Init the caller gets null and false.
  const Ref<IKerbelSpellChecker>* c = GCorrecteur.Existante();
  AKerbelSpellChecker = c ? *c : nullptr;
  return AKerbelSpellChecker != nullptr;
}

void TSpellKerbel::Finaliser() { GCorrecteur.Liberer(); }

// --- TGenHTML ---

String TGenHTML::SpellCheckerNotSupported(StringView ALangue, StringView AParametreWnd) {
  // The language is escaped as HTML text, the address as an attribute value.
  return Format(LoadResString(RS_ChargementCorrecteurEchoue_S), {EncoderEnHtml(ALangue)}) + u"<br />" +
         LoadResString(RS_CorrecteurSansModule) + u"<br />" +
         Format(LoadResString(RS_ParametresLangues_S), {EncoderAttributHtml(AParametreWnd)});
}

String AdresseParametresSaisie() { return ReglageSysteme(kReglageAdresseParametresSaisie, u""); }

String AdresseParametresLangues() { return ReglageSysteme(kReglageAdresseParametresLangues, u""); }

}  // namespace orv
