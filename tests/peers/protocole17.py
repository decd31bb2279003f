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
    protocole17.py relais --ecoute ADRESSE --vers ADRESSE --journal FICHIER [--materiel HEX] [--cle2 HEX]
                          [--materiel-connexion HEX]
                                                 relays between the console and a peer (see Relais)

An address is tcp:PORT (127.0.0.1) or unix:PATH.
"""
import hashlib
import json
import os
import signal
import socket
import struct
import sys
import threading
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


# ---- The relay

SIGNATURE_TCP = b"\x05KerbNet"
ORDRE_RESEAU = 0x70003
LIMITE_TRAME = 0x1F400000


class Relais:
    """A transparent relay between the console (which connects to it) and a peer. Over TCP it reads
    the link's frames (05 "KerbNet", flag, length, content; the content zlib when the flag is 1),
    and in each network order the channel bytes after its 14-byte header; over a Unix stream socket
    the channel frames (A0 "KerbNet", length times the multiplier). The channel bytes are
    protocol-17 frames: each block is deciphered with key 2 or key 1, its clear Autorisations word
    compared with the enciphered copy, its 44-byte header and P checked, and one JSON line written
    per block. Each frame is passed on whole once read. On SIGUSR1 it sends the console one crafted
    frame: a key-2 request block whose clear word differs from the enciphered one. With a second key
    1 (the one a login sets, --materiel-connexion), a key-1 block is read with whichever of the two
    gives a valid block, and its line says which ("cle": "1" or "connexion"; "2" for key 2)."""

    def __init__(self, ecoute, vers, journal, cle1, cle2, cle1_connexion=None):
        self.ecoute, self.vers, self.cle1 = ecoute, vers, cle1
        self.cle1_connexion = cle1_connexion
        self.cle2 = cle2
        self.journal = open(journal, "a", buffering=1)
        self.verrou = threading.Lock()
        self.vers_console = []  # (socket, lock, kind, ident) of each console connection

    def ecrire(self, ligne):
        with self.verrou:
            self.journal.write(json.dumps(ligne, sort_keys=True) + "\n")

    @staticmethod
    def adresse(texte):
        genre, _, valeur = texte.partition(":")
        if genre == "tcp":
            return socket.AF_INET, ("127.0.0.1", int(valeur))
        if genre == "unix":
            return socket.AF_UNIX, valeur
        raise ValueError(texte)

    def blocs(self, sens, octets, trame, entete):
        """Logs every block of one protocol-17 frame; a failure is logged as such."""
        base = dict(entete, sens=sens, trame=trame)
        try:
            version, n = struct.unpack_from("<Ii", octets, 0)
            if version != 17 or n < 0 or n > (len(octets) - 8) // 4:
                raise ValueError(f"en-tête de trame ({version}, {n})")
            position = 8
            for indice in range(n):
                (longueur,) = struct.unpack_from("<i", octets, position)
                position += 4
                if longueur < 4 or position + longueur > len(octets):
                    raise ValueError("longueur de bloc")
                b = octets[position:position + longueur]
                position += longueur
                (w,) = struct.unpack_from("<I", b, 0)
                ligne = dict(base, indice=indice, w=f"{w:#x}", genre=f"{w & 0xf:#x}")
                try:
                    nom_cle, (w2, source, cible, echange, charge) = self.ouvrir_bloc(w, b[4:])
                    ligne.update(cle=nom_cle, source=str(uuid.UUID(bytes_le=source)).upper(),
                                 cible=str(uuid.UUID(bytes_le=cible)).upper(), echange=echange, charge=charge.hex())
                    if w & 0x4 and len(charge) >= 28:
                        indice_methode, lp = struct.unpack_from("<iI", charge, 16)
                        ligne.update(service=str(uuid.UUID(bytes_le=charge[:16])).upper(), methode=indice_methode,
                                     parametres=charge[28:28 + lp].hex())
                except Exception as e:  # noqa: BLE001 - every failure is what the log reports
                    ligne["echec"] = str(e) or type(e).__name__
                self.ecrire(ligne)
            if position != len(octets):
                raise ValueError("octets en trop")
        except Exception as e:  # noqa: BLE001
            self.ecrire(dict(base, echec=str(e) or type(e).__name__))

    def ouvrir_bloc(self, w, chiffre):
        """(key name, (W, source, target, exchange, payload)) of one block's enciphered part."""
        candidates = [("2", self.cle2)] if w & 0x100 else [("1", self.cle1), ("connexion", self.cle1_connexion)]
        candidates = [(nom, cle) for nom, cle in candidates if cle is not None]
        if not candidates:
            raise ValueError("clé 1 inconnue")
        erreur = None
        for nom, cle in candidates:
            try:
                clair = cle.dechiffrer(chiffre)
                if w & 0x400:
                    clair = zlib.decompressobj().decompress(clair, LIMITE_TRAME)
                if len(clair) < 44:
                    raise ValueError("en-tête clair")
                w2, source, cible, echange, p = struct.unpack_from("<I16s16siI", clair, 0)
                if w2 != w:
                    raise ValueError(f"copie des autorisations {w2:#x}")
                if p != len(clair) - 44:
                    raise ValueError("P")
                return nom, (w2, source, cible, echange, clair[44:])
            except (ValueError, zlib.error, struct.error) as e:
                erreur = e
        raise erreur

    def trames_tcp(self, tampon, sens, ident_vu):
        """Takes the whole link frames at the start of tampon; returns (frames, rest)."""
        trames = []
        while len(tampon) >= 13:
            if tampon[:8] != SIGNATURE_TCP:
                raise ValueError("signature du lien")
            drapeau, longueur = struct.unpack_from("<Bi", tampon, 8)
            if longueur <= 0 or longueur > LIMITE_TRAME:
                raise ValueError("longueur du lien")
            if len(tampon) < 13 + longueur:
                break
            trame, tampon = tampon[:13 + longueur], tampon[13 + longueur:]
            trames.append(trame)
            contenu = trame[13:]
            if drapeau == 1:
                contenu = zlib.decompressobj().decompress(contenu, LIMITE_TRAME)
            ordre, ident, taille = struct.unpack_from("<iII", contenu, 9)
            if ordre == ORDRE_RESEAU:
                donnees = contenu[21:21 + taille]
                (ident_canal,) = struct.unpack_from("<i", donnees, 2)
                ident_vu[:] = [ident, ident_canal]
                (n,) = struct.unpack_from("<I", donnees, 10)
                canal = donnees[14:14 + n]
                if canal[:8] == SIGNATURE_CANAL:
                    canal, _ = lire_trame_canal(canal)
                self.blocs(sens, canal, "tcp", {"ordre": ordre, "ident": ident_canal})
            else:
                self.ecrire({"sens": sens, "trame": "tcp", "ordre": ordre, "ident": ident})
        return trames, tampon

    def trames_canal(self, tampon, sens, _ident_vu):
        trames = []
        while len(tampon) >= 16:
            if tampon[:8] != SIGNATURE_CANAL:
                raise ValueError("signature du canal")
            (produit,) = struct.unpack_from("<q", tampon, 8)
            if produit < 0 or produit % MULTIPLICATEUR_CANAL or produit // MULTIPLICATEUR_CANAL > LIMITE_TRAME:
                raise ValueError("longueur du canal")
            n = produit // MULTIPLICATEUR_CANAL
            if len(tampon) < 16 + n:
                break
            trame, tampon = tampon[:16 + n], tampon[16 + n:]
            trames.append(trame)
            self.blocs(sens, trame[16:], "canal", {"taille_trame": len(trame)})
        return trames, tampon

    def pomper(self, source, destination, verrou, sens, genre, ident):
        tampon = b""
        lire = self.trames_tcp if genre == socket.AF_INET else self.trames_canal
        try:
            while True:
                recu = source.recv(65536)
                if not recu:
                    break
                tampon += recu
                try:
                    trames, tampon = lire(tampon, sens, ident)
                except Exception as e:  # noqa: BLE001 - passed on unread from here
                    self.ecrire({"sens": sens, "echec": str(e)})
                    trames, tampon = [tampon], b""
                    lire = lambda t, s, i: ([t], b"")  # noqa: E731
                with verrou:
                    for trame in trames:
                        destination.sendall(trame)
        except OSError:
            pass
        for s in (source, destination):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def injecter(self):
        """A key-2 request block to the console whose clear word (0x105) is not the enciphered one
        (0x104)."""
        clair = struct.pack("<I", 0x104) + bytes(32) + struct.pack("<iI", 0, 0)
        bloc_faux = struct.pack("<I", 0x105) + self.cle2.chiffrer(clair)
        canal = trame17([bloc_faux])
        for console, verrou, genre, ident in list(self.vers_console):
            if genre == socket.AF_INET:
                donnees = struct.pack("<BxiI", 5, ident[1], 0) + struct.pack("<I", len(canal)) + canal
                contenu = SIGNATURE_TCP + struct.pack("<BiII", 7, ORDRE_RESEAU, ident[0], len(donnees)) + donnees
                trame = SIGNATURE_TCP + struct.pack("<Bi", 7, len(contenu)) + contenu
            else:
                trame = trame_canal(canal)
            self.ecrire({"sens": "relais->console", "injection": bloc_faux.hex()})
            with verrou:
                console.sendall(trame)

    def executer(self):
        genre, adresse = self.adresse(self.ecoute)
        ecoute = socket.socket(genre, socket.SOCK_STREAM)
        if genre == socket.AF_INET:
            ecoute.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        else:
            os.makedirs(os.path.dirname(adresse), exist_ok=True)
        ecoute.bind(adresse)
        ecoute.listen(8)
        signal.signal(signal.SIGUSR1, lambda *_: threading.Thread(target=self.injecter, daemon=True).start())
        signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
        print("pret", flush=True)
        while True:
            console, _ = ecoute.accept()
            genre_pair, adresse_pair = self.adresse(self.vers)
            pair = socket.socket(genre_pair, socket.SOCK_STREAM)
            pair.connect(adresse_pair)
            verrou_console, verrou_pair = threading.Lock(), threading.Lock()
            ident = [0, 0]  # the link's idents of the channel, from the network orders seen
            self.vers_console.append((console, verrou_console, genre, ident))
            threading.Thread(target=self.pomper, args=(console, pair, verrou_pair, "console->pair", genre, ident),
                             daemon=True).start()
            threading.Thread(target=self.pomper, args=(pair, console, verrou_console, "pair->console", genre, ident),
                             daemon=True).start()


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
    elif args[:1] == ["relais"]:
        options = dict(zip(args[1::2], args[2::2]))
        cle1 = Cle.depuis_materiel(bytes.fromhex(options["--materiel"])) if "--materiel" in options else None
        cle2 = Cle(bytes.fromhex(options["--cle2"])) if "--cle2" in options else CLE2
        cle1_connexion = (Cle.depuis_materiel(bytes.fromhex(options["--materiel-connexion"]))
                          if "--materiel-connexion" in options else None)
        Relais(options["--ecoute"], options["--vers"], options["--journal"], cle1, cle2, cle1_connexion).executer()
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
