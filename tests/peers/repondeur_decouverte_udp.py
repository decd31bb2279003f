#!/usr/bin/env python3
"""A server of the product as the console's discovery meets it: answers each presence request it
hears on the discovery port with its host description, from a socket of its own (so that each
responder is one address and port for the console).

    repondeur_decouverte_udp.py --port 21200 --mode groupe|diffusion [--groupe 239.192.0.48]
                                --reponse FICHIER [--reponse FICHIER ...]

groupe: joins the multicast group (and hears broadcasts too); diffusion: hears broadcasts and
unicast only (IP_MULTICAST_ALL off). The answers cycle through the given description files.
Prints "pret" once listening. Written from the datagram layout alone: signature 0x50 "KerbNet",
then crc32(payload, 0xFFFFFFFF) ^ 0x1EAB13F4 little-endian, then the payload.
"""
import argparse
import socket
import struct
import sys
import zlib

SIGNATURE = b"\x50KerbNet"
IP_MULTICAST_ALL = 49


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--mode", choices=("groupe", "diffusion"), required=True)
    p.add_argument("--groupe", default="239.192.0.48")
    p.add_argument("--reponse", action="append", required=True)
    a = p.parse_args()
    reponses = [open(f, "rb").read() for f in a.reponse]

    ecoute = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    ecoute.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    ecoute.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEPORT, 1)
    if a.mode == "groupe":
        ecoute.bind(("", a.port))
        adhesion = socket.inet_aton(a.groupe) + socket.inet_aton("127.0.0.1")
        ecoute.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, adhesion)
    else:
        ecoute.setsockopt(socket.IPPROTO_IP, IP_MULTICAST_ALL, 0)
        ecoute.bind(("", a.port))
    envoi = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    envoi.bind(("127.0.0.1", 0))
    print("pret", flush=True)

    n = 0
    while True:
        demande, source = ecoute.recvfrom(65536)
        if not demande.startswith(SIGNATURE):
            continue
        charge = reponses[n % len(reponses)]
        n += 1
        controle = (zlib.crc32(charge, 0xFFFFFFFF) ^ 0x1EAB13F4) & 0xFFFFFFFF
        envoi.sendto(SIGNATURE + struct.pack("<I", controle) + charge, source)


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
