/*
 * Builds and reads the encrypted blocks of the channels, the frames that carry several of them,
 * and the frames of the older protocol. A message becomes a clear header and data, is compressed
 * if asked, encrypted with one of two keys, then framed; reading goes the other way and checks
 * each length before using it. The Autorisations word drives both directions, since its bits
 * choose the key and the compression. Malformed input ends in one common exception, and callers
 * get no partial result.
 */
#include "comm/interlocutor/BlocsMessages.h"

#include <cstring>
#include <iterator>

#include "comm/interlocutor/Chaines_BlocsMessages.h"
#include "platform/rtl/Compression.h"
#include "platform/win/CleRegistre.h"
#include "system/crypto/Offuscation.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

namespace {

// The default of key 2, shared by every end that speaks these blocks (the console, its test peers).
constexpr uint8_t kCle2CanauxParDefaut[kTailleCle2Canaux] = {'K', 'e', 'r', 'b', 'N', 'e', 't', ':', 'c', 'l', 'e',
                                                             '-', '2', '-', 'd', 'e', 's', '-', 'c', 'a', 'n', 'a',
                                                             'u', 'x', '-', 'l', 'o', 'c', 'a', 'u', 'x', '!'};

// The two bits are independent: a word of 0x500 means key 2 with compression, 0x400 key 1 with
// compression.
constexpr uint32_t kBitCle2Blocs = 0x100;
constexpr uint32_t kBitCompresserBlocs = 0x400;

// Low byte first whatever the machine: 0x500 is written 00 05 00 00. LireMot32Blocs is the exact
// inverse.
void AjouterMot32Blocs(TBytes& ASortie, uint32_t AMot) {
  const uint8_t octets[4] = {static_cast<uint8_t>(AMot), static_cast<uint8_t>(AMot >> 8),
                             static_cast<uint8_t>(AMot >> 16), static_cast<uint8_t>(AMot >> 24)};
  ASortie.insert(ASortie.end(), octets, octets + 4);
}

void AjouterGuidBlocs(TBytes& ASortie, const Guid& AGuid) {
  const auto octets = AGuid.ToBytes();
  ASortie.insert(ASortie.end(), octets.begin(), octets.end());
}

uint32_t LireMot32Blocs(const uint8_t* AOctets) {
  // Each byte is widened to unsigned before its shift; as a plain int, a high byte of 0x80 or more
  // would reach the sign bit.
  return static_cast<uint32_t>(AOctets[0]) | static_cast<uint32_t>(AOctets[1]) << 8 |
         static_cast<uint32_t>(AOctets[2]) << 16 | static_cast<uint32_t>(AOctets[3]) << 24;
}

}  // namespace

[[noreturn]] void ErreurFormatDonneesRecues() { throw Exception(String(RS_DonneesRecuesFormatIncorrect)); }

TBytes Cle2CanauxOffusquee() {
  TCleRegistre cle;
  TValeurRegistre valeur;
  // The registry value counts only if it is binary and of the exact key size; otherwise the
  // default is used without an error. Both ends must hold the same key, so a value set on one side
  // alone stops them from reading each other.
  if (cle.Ouvrir(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_READ) == 0 &&
      cle.LireValeur(kValeurCle2Canaux, valeur) == 0 && valeur.Type == REG_BINARY &&
      valeur.Donnees.size() == kTailleCle2Canaux) {
    TEffaceurOctets effaceur{valeur.Donnees};
    return OffusquerOctets(valeur.Donnees);
  }
  return OffusquerOctets(kCle2CanauxParDefaut, kTailleCle2Canaux);
}

uint32_t TailleMaxDecompressionBloc() {
  TCleRegistre cle;
  TValeurRegistre valeur;
  uint32_t taille = 0;
  // A zero is treated like a missing value, because a limit of zero would leave no room for any
  // output.
  if (cle.Ouvrir(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_READ) == 0 &&
      cle.LireValeur(kValeurTailleMaxDecompressionBloc, valeur) == 0 && valeur.LireEntier32(taille) && taille != 0)
    return taille;
  return kTailleMaxDecompressionBlocParDefaut;
}

// ---- Keys

TClesCanal::TClesCanal(size_t ATailleMaxDecompression) : FTailleMaxDecompression(ATailleMaxDecompression) {
  // Key 2 is read once, here: a later change in the registry reaches only objects created
  // afterwards.
  TBytes cle = DesoffusquerOctets(Cle2CanauxOffusquee());
  TEffaceurOctets effaceur{cle};
  FCle2 = CreerChiffreurAes(cle, TBytes());
}

void TClesCanal::DefinirCle1(const TBytes& AMateriel) {
  // Empty material removes key 1, after which a message without the key 2 bit raises until a new
  // key is set.
  FCle1 = AMateriel.empty() ? nullptr : CreerChiffreurAesDepuisOctets(AMateriel);
}

TBytes TClesCanal::Chiffrer(uint32_t AAutorisations, const uint8_t* AClair, size_t ATaille) const {
  IChiffreur* chiffreur = (AAutorisations & kBitCle2Blocs) ? FCle2.get() : FCle1.get();
  if (!chiffreur) throw Exception(String(RS_CleChiffrementNonDefinie));
  // Compression has to come before encryption, as encrypted bytes no longer compress.
  if (AAutorisations & kBitCompresserBlocs) {
    const std::vector<uint8_t> compresse = CompresserZlib(std::span<const uint8_t>(AClair, ATaille));
    return chiffreur->Chiffrer(compresse.data(), compresse.size());
  }
  return chiffreur->Chiffrer(AClair, ATaille);
}

TBytes TClesCanal::Dechiffrer(uint32_t AAutorisations, const uint8_t* AChiffre, size_t ATaille) const {
  IChiffreur* chiffreur = (AAutorisations & kBitCle2Blocs) ? FCle2.get() : FCle1.get();
  if (!chiffreur) throw Exception(String(RS_CleChiffrementNonDefinie));
  TBytes clair = chiffreur->Dechiffrer(AChiffre, ATaille);
  if (!(AAutorisations & kBitCompresserBlocs)) return clair;
  std::vector<uint8_t> inflate;
  // The limit bounds what a small block can expand to in memory; exceeding it is an error like any
  // corrupt stream.
  if (DecompresserZlib(clair, FTailleMaxDecompression, inflate) != TResultatZlib::Correct) ErreurFormatDonneesRecues();
  return inflate;
}

// ---- Blocks and frames

TBytes ConstruireBloc(const TClesCanal& ACles, uint32_t AAutorisations, const Guid& AIdSource, const Guid& AIdCible,
                      int32_t AIdEchange, const TBytes& ADonnees) {
  // Keeps header plus data within a signed 32-bit size; the subtraction is on the constant side so
  // that the test itself cannot overflow.
  if (ADonnees.size() > 0x7FFFFFFF - kTailleEnTeteClairBloc) ErreurFormatDonneesRecues();
  TBytes clair;
  clair.reserve(kTailleEnTeteClairBloc + ADonnees.size());
  // Clear layout: word at 0, source at 4, target at 20, exchange number at 36, data size at 40,
  // data from 44. LireBloc reads these same offsets.
  AjouterMot32Blocs(clair, AAutorisations);
  AjouterGuidBlocs(clair, AIdSource);
  AjouterGuidBlocs(clair, AIdCible);
  AjouterMot32Blocs(clair, static_cast<uint32_t>(AIdEchange));
  AjouterMot32Blocs(clair, static_cast<uint32_t>(ADonnees.size()));
  clair.insert(clair.end(), ADonnees.begin(), ADonnees.end());
  TBytes chiffre = ACles.Chiffrer(AAutorisations, clair.data(), clair.size());
  // The word goes in front of the ciphertext without a second buffer.
  chiffre.insert(chiffre.begin(), 4, 0);
  // The word is repeated in clear because the reader needs it to choose the key and the
  // compression before it can decrypt anything.
  chiffre[0] = static_cast<uint8_t>(AAutorisations);
  chiffre[1] = static_cast<uint8_t>(AAutorisations >> 8);
  chiffre[2] = static_cast<uint8_t>(AAutorisations >> 16);
  chiffre[3] = static_cast<uint8_t>(AAutorisations >> 24);
  return chiffre;
}

TypeMessageBloc LireBloc(const TClesCanal& ACles, std::span<const uint8_t> ABloc) {
  // Four bytes are the word alone, with nothing to decrypt.
  if (ABloc.size() <= 4) ErreurFormatDonneesRecues();
  TypeMessageBloc message;
  message.Autorisations = LireMot32Blocs(ABloc.data());
  TBytes clair = ACles.Dechiffrer(message.Autorisations, ABloc.data() + 4, ABloc.size() - 4);
  // The length test comes first, as the two others read inside the header. The encrypted word must
  // equal the clear one, so a word altered on the way is refused. For 10 bytes of data the clear
  // text is 54 bytes and the field at 40 must say 10.
  if (clair.size() < kTailleEnTeteClairBloc || LireMot32Blocs(clair.data()) != message.Autorisations ||
      LireMot32Blocs(clair.data() + 40) != clair.size() - kTailleEnTeteClairBloc)
    ErreurFormatDonneesRecues();
  message.IdSource = Guid::FromBytes(clair.data() + 4);
  message.IdCible = Guid::FromBytes(clair.data() + 20);
  message.IdEchange = static_cast<int32_t>(LireMot32Blocs(clair.data() + 36));
  // The payload keeps the clear text's buffer.
  clair.erase(clair.begin(), clair.begin() + kTailleEnTeteClairBloc);
  message.Donnees = std::move(clair);
  return message;
}

namespace {

// Writes version, number of blocks, then each block behind its size. Blocks of 60 and 76 bytes
// give 8 + 64 + 80 = 152 bytes, reserved at once.
TBytes ConstruireTrame(int32_t AVersion, std::span<const TBytes> ABlocs) {
  size_t taille = kTailleEnTeteTrameBlocs;
  for (const TBytes& bloc : ABlocs) taille += 4 + bloc.size();
  TBytes trame;
  trame.reserve(taille);
  AjouterMot32Blocs(trame, static_cast<uint32_t>(AVersion));
  AjouterMot32Blocs(trame, static_cast<uint32_t>(ABlocs.size()));
  for (const TBytes& bloc : ABlocs) {
    AjouterMot32Blocs(trame, static_cast<uint32_t>(bloc.size()));
    trame.insert(trame.end(), bloc.begin(), bloc.end());
  }
  return trame;
}

}  // namespace

TBytes ConstruireTrameBlocs(int32_t AVersion, const std::vector<TBytes>& ABlocs) {
  return ConstruireTrame(AVersion, ABlocs);
}

TBytes ConstruireTrameBloc(int32_t AVersion, const TBytes& ABloc) {
  // A span over the single block avoids copying it into a vector.
  return ConstruireTrame(AVersion, std::span<const TBytes>(&ABloc, 1));
}

// The returned spans point into ATrame, so its bytes must outlive them.
std::vector<std::span<const uint8_t>> DecouperTrameBlocs(std::span<const uint8_t> ATrame) {
  if (ATrame.size() < kTailleEnTeteTrameBlocs) ErreurFormatDonneesRecues();
  size_t reste = ATrame.size() - kTailleEnTeteTrameBlocs;
  const auto nombre = static_cast<int32_t>(LireMot32Blocs(ATrame.data() + 4));
  // Each block costs at least its 4-byte size, which bounds the count before memory is reserved:
  // 152 bytes leave 144, hence 36 blocks at most.
  if (nombre < 0 || static_cast<size_t>(nombre) > reste / 4) ErreurFormatDonneesRecues();
  std::vector<std::span<const uint8_t>> blocs;
  blocs.reserve(static_cast<size_t>(nombre));
  size_t position = kTailleEnTeteTrameBlocs;
  for (int32_t i = 0; i < nombre; ++i) {
    // The first test on the count is not enough, since block contents use up bytes too: with 8
    // left and 2 blocks announced, a first block of 4 leaves nothing for the second size.
    if (reste < 4) ErreurFormatDonneesRecues();
    reste -= 4;
    const auto longueur = static_cast<int32_t>(LireMot32Blocs(ATrame.data() + position));
    position += 4;
    if (longueur < 0 || static_cast<size_t>(longueur) > reste) ErreurFormatDonneesRecues();
    reste -= static_cast<size_t>(longueur);
    blocs.push_back(ATrame.subspan(position, static_cast<size_t>(longueur)));
    position += static_cast<size_t>(longueur);
  }
  // Bytes after the last block make the whole frame invalid.
  if (reste != 0) ErreurFormatDonneesRecues();
  return blocs;
}

// ---- Legacy protocol

TBytes ConstruireTrameHeritee(const TClesCanal& ACles, uint32_t AAutorisations, int32_t AIdEchange, bool AReponse,
                              const TBytes& ALegacy) {
  const TBytes chiffre = ACles.Chiffrer(AAutorisations, ALegacy.data(), ALegacy.size());
  TBytes trame;
  trame.reserve(kTailleEnTeteTrameHeritee + chiffre.size());
  AjouterMot32Blocs(trame, static_cast<uint32_t>(kVersionProtocoleHerite));
  AjouterMot32Blocs(trame, AAutorisations);
  AjouterMot32Blocs(trame, static_cast<uint32_t>(AIdEchange));
  AjouterMot32Blocs(trame, static_cast<uint32_t>(chiffre.size()));
  // The flag sits at offset 16; three zero bytes after it bring the identifier to offset 20 and
  // the ciphertext to 36.
  trame.push_back(AReponse ? 1 : 0);
  trame.insert(trame.end(), 3, 0);
  AjouterGuidBlocs(trame, kGuidTrameHeritee);
  trame.insert(trame.end(), chiffre.begin(), chiffre.end());
  return trame;
}

TypeTrameHeritee LireTrameHeritee(const TClesCanal& ACles, std::span<const uint8_t> ATrame) {
  // The sum is made in 64 bits: in 32 bits, an announced size of 0xFFFFFFFF would wrap round to a
  // small number.
  if (ATrame.size() < kTailleEnTeteTrameHeritee ||
      static_cast<uint64_t>(LireMot32Blocs(ATrame.data() + 12)) + kTailleEnTeteTrameHeritee != ATrame.size())
    ErreurFormatDonneesRecues();
  TypeTrameHeritee trame;
  trame.Autorisations = LireMot32Blocs(ATrame.data() + 4);
  trame.IdEchange = static_cast<int32_t>(LireMot32Blocs(ATrame.data() + 8));
  trame.Reponse = ATrame[16] != 0;
  // Key 2 is forced for the decryption only; the Autorisations returned keep the received bits.
  trame.Clair = ACles.Dechiffrer(trame.Autorisations | kBitCle2Blocs, ATrame.data() + kTailleEnTeteTrameHeritee,
                                 ATrame.size() - kTailleEnTeteTrameHeritee);
  return trame;
}

TBytes VersRequeteHeritee(const TBytes& ADonnees) {
  TBytes legacy;
  legacy.reserve(16 + ADonnees.size());
  AjouterGuidBlocs(legacy, kGuidRequeteHeritee);
  legacy.insert(legacy.end(), ADonnees.begin(), ADonnees.end());
  return legacy;
}

TBytes DepuisRequeteHeritee(const TBytes& ALegacy) {
  // Exactly 16 bytes is accepted and gives empty data.
  if (ALegacy.size() < 16) ErreurFormatDonneesRecues();
  return TBytes(ALegacy.begin() + 16, ALegacy.end());
}

TBytes VersReponseHeritee(const TBytes& ADonnees) {
  if (ADonnees.size() < 5) ErreurFormatDonneesRecues();
  TBytes legacy;
  legacy.reserve(ADonnees.size() + 3);
  // The leading byte moves behind the next four and is padded to four: 01 0A 00 00 00 FF becomes
  // 0A 00 00 00 01 00 00 00 FF.
  legacy.insert(legacy.end(), ADonnees.begin() + 1, ADonnees.begin() + 5);
  legacy.push_back(ADonnees[0]);
  legacy.insert(legacy.end(), 3, 0);
  legacy.insert(legacy.end(), ADonnees.begin() + 5, ADonnees.end());
  return legacy;
}

TBytes DepuisReponseHeritee(const TBytes& ALegacy) {
  if (ALegacy.size() < 5) ErreurFormatDonneesRecues();
  TBytes donnees;
  donnees.reserve(ALegacy.size());
  // Reverses VersReponseHeritee: the byte at 4 returns to the front and the padding at 5 to 7 is
  // dropped.
  donnees.push_back(ALegacy[4]);
  donnees.insert(donnees.end(), ALegacy.begin(), ALegacy.begin() + 4);
  // With 5 to 8 bytes there is no data after the padding, and the test keeps the iterator from
  // passing the end.
  if (ALegacy.size() > 8) donnees.insert(donnees.end(), ALegacy.begin() + 8, ALegacy.end());
  return donnees;
}

}  // namespace orv
