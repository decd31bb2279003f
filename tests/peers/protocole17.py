#!/usr/bin/env python3
"""An independent reader and writer of the console's channel formats, written from their layout
alone (standard library, zlib, and `cryptography` for AES-CBC). It makes the byte fixtures the
console's tests compare against, and decodes what the console writes.

Formats:
- channel frame of a byte-stream channel: 0xA0 "KerbNet", then the payload length times the
  multiplier as a little-endian 64-bit integer, then the payload;
- protocol-17 frame: u32 version (17), u32 N, then N times (u32 L, L bytes of block);
- block: u32 W in clear, then AES-CBC (PKCS#7, the IV restarts for every block) of the clear text
  W, IdSource (16), IdCible (16), IdEchange (i32), P (u32), P bytes of payload; with W & 0x400 the
  clear text is one zlib stream before it is enciphered; W & 0x100 selects key 2, else key 1;
- key 1 from key material: SHA-384 of it, bytes 0-31 the AES-256 key, 32-47 the IV;
  key 2: the 32 shared key bytes below, zero IV;
- legacy frame (protocol 3): u32 3, u32 W, i32 IdEchange, u32 C, u8 response flag, 3 filler bytes,
  GUID {7ADC2E09-730C-4963-8A5E-92A1C1D75FB8}, C bytes enciphered with key 2 (W | 0x100). A legacy
  request payload starts with GUID {1776CAEA-EAFE-41E1-B08C-067413C03608}; a legacy response is
  u32 L, u8 Statut, 3 filler bytes, L bytes.
GUIDs travel as their 16 bytes in memory order (Data1, Data2, Data3 little-endian).

    protocole17.py fixtures DOSSIER         writes the fixtures of the console's tests
    protocole17.py lire [--materiel TEXTE] HEX   prints the messages of a protocol-17 frame
    protocole17.py lire-herite HEX              prints the legacy message of a legacy frame
"""
import hashlib
import struct
import sys
import uuid
import zlib

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

CLE2_PAR_DEFAUT = b"KerbNet:cle-2-des-canaux-locaux!"
SIGNATURE_CANAL = b"\xa0KerbNet"
MULTIPLICATEUR_CANAL = 0x7F2B349A
GUID_TRAME_HERITEE = uuid.UUID("{7ADC2E09-730C-4963-8A5E-92A1C1D75FB8}")
GUID_REQUETE_HERITEE = uuid.UUID("{1776CAEA-EAFE-41E1-B08C-067413C03608}")


def guid(texte):
    return uuid.UUID(texte).bytes_le


class Cle:
    def __init__(self, cle, iv=bytes(16)):
        self.cle, self.iv = cle, iv

    @staticmethod
    def depuis_materiel(materiel):
        empreinte = hashlib.sha384(materiel).digest()
        return Cle(empreinte[:32], empreinte[32:48])

    def chiffrer(self, clair):
        remplissage = padding.PKCS7(128).padder()
        donnees = remplissage.update(clair) + remplissage.finalize()
        c = Cipher(algorithms.AES(self.cle), modes.CBC(self.iv)).encryptor()
        return c.update(donnees) + c.finalize()

    def dechiffrer(self, chiffre):
        d = Cipher(algorithms.AES(self.cle), modes.CBC(self.iv)).decryptor()
        donnees = d.update(chiffre) + d.finalize()
        retrait = padding.PKCS7(128).unpadder()
        return retrait.update(donnees) + retrait.finalize()


CLE2 = Cle(CLE2_PAR_DEFAUT)


def cle_de(w, cle1):
    if w & 0x100:
        return CLE2
    if cle1 is None:
        raise ValueError("Clé de chiffrement non définie.")
    return cle1


def trame_canal(charge):
    return SIGNATURE_CANAL + struct.pack("<q", len(charge) * MULTIPLICATEUR_CANAL) + charge


def lire_trame_canal(octets):
    if octets[:8] != SIGNATURE_CANAL:
        raise ValueError("signature")
    (produit,) = struct.unpack_from("<q", octets, 8)
    if produit < 0 or produit % MULTIPLICATEUR_CANAL:
        raise ValueError("longueur")
    n = produit // MULTIPLICATEUR_CANAL
    return octets[16:16 + n], octets[16 + n:]


def bloc(w, source, cible, echange, charge, cle1=None):
    clair = struct.pack("<I", w) + source + cible + struct.pack("<iI", echange, len(charge)) + charge
    if w & 0x400:
        clair = zlib.compress(clair, 6)
    return struct.pack("<I", w) + cle_de(w, cle1).chiffrer(clair)


def trame17(blocs, version=17):
    return struct.pack("<II", version, len(blocs)) + b"".join(struct.pack("<I", len(b)) + b for b in blocs)


def lire_trame17(octets, cle1=None):
    version, n = struct.unpack_from("<Ii", octets, 0)
    if version != 17 or n < 0 or n > (len(octets) - 8) // 4:
        raise ValueError("en-tête")
    position, messages = 8, []
    for _ in range(n):
        (longueur,) = struct.unpack_from("<i", octets, position)
        position += 4
        if longueur < 0 or position + longueur > len(octets):
            raise ValueError("longueur de bloc")
        b = octets[position:position + longueur]
        position += longueur
        (w,) = struct.unpack_from("<I", b, 0)
        clair = cle_de(w, cle1).dechiffrer(b[4:])
        if w & 0x400:
            clair = zlib.decompress(clair)
        w2, source, cible, echange, p = struct.unpack_from("<I16s16siI", clair, 0)
        if w2 != w or p != len(clair) - 44:
            raise ValueError("bloc")
        messages.append((w, uuid.UUID(bytes_le=source), uuid.UUID(bytes_le=cible), echange, clair[44:]))
    if position != len(octets):
        raise ValueError("octets en trop")
    return messages


def trame_heritee(w, echange, reponse, legacy):
    chiffre = CLE2.chiffrer(legacy)
    return (struct.pack("<IIiIB3x", 3, w, echange, len(chiffre), 1 if reponse else 0) + GUID_TRAME_HERITEE.bytes_le +
            chiffre)


def lire_trame_heritee(octets):
    version, w, echange, c, reponse = struct.unpack_from("<IIiIB", octets, 0)
    if version != 3 or c + 36 != len(octets):
        raise ValueError("en-tête")
    return w, echange, reponse != 0, CLE2.dechiffrer(octets[36:])


def requete(service, indice, parametres, annexes=b""):
    return service + struct.pack("<iII", indice, len(parametres), len(annexes)) + parametres + annexes


# The values the console's tests share with the fixtures.
SOURCE = guid("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}")
CIBLE = guid("{11223344-5566-7788-99AA-BBCCDDEEFF00}")
SERVICE = guid("{5E0C1A2B-3C4D-4E5F-8A9B-0C1D2E3F4A5B}")
MATERIEL = b"0123456789"
PARAMETRES_EXEMPLE = bytes.fromhex("02000000616205000000")


def fixtures(dossier):
    cle1 = Cle.depuis_materiel(MATERIEL)
    charge = requete(SERVICE, 3, PARAMETRES_EXEMPLE)
    compressible = charge + b"abcdefgh" * 64
    sorties = {
        "blocs_requete_cle1.hex": trame17([bloc(0x4, SOURCE, CIBLE, 7, charge, cle1)]),
        "blocs_requete_cle1_zlib.hex": trame17([bloc(0x404, SOURCE, CIBLE, 7, compressible, cle1)]),
        "blocs_deux_cle2.hex": trame17([bloc(0x104, SOURCE, CIBLE, 1, charge),
                                        bloc(0x108, CIBLE, SOURCE, 1, b"\x00\x02\x00\x00\x00\x07\x01")]),
        "heritee_reponse.hex": trame_heritee(0x108, 9, True, b"\x02\x00\x00\x00\x00\x00\x00\x00\x07\x01"),
        "heritee_requete.hex": trame_heritee(0x104, 5, False, GUID_REQUETE_HERITEE.bytes_le + charge),
        "canal_trame_vide.hex": trame_canal(trame17([])),
    }
    for nom, octets in sorties.items():
        with open(f"{dossier}/{nom}", "w") as f:
            f.write(octets.hex() + "\n")


def main():
    args = sys.argv[1:]
    if args[:1] == ["fixtures"]:
        fixtures(args[1])
    elif args[:1] == ["lire"]:
        cle1 = None
        if args[1] == "--materiel":
            cle1, args = Cle.depuis_materiel(args[2].encode()), args[2:]
        for w, source, cible, echange, charge in lire_trame17(bytes.fromhex(args[1]), cle1):
            print(f"{w:#x} {{{str(source).upper()}}} {{{str(cible).upper()}}} {echange} {charge.hex()}")
    elif args[:1] == ["lire-herite"]:
        w, echange, reponse, legacy = lire_trame_heritee(bytes.fromhex(args[1]))
        print(f"{w:#x} {echange} {int(reponse)} {legacy.hex()}")
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
