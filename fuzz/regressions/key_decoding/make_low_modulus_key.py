#!/usr/bin/env python3
"""Writes a valid 2048-bit RSA private key (raw DER PKCS #1, e = 17) whose modulus lies below
0x8080...80: with such a modulus a blinding value made of one repeated byte is never below it,
which is what a signer with a constant random generator would retry forever.

    python3 make_low_modulus_key.py low-modulus-private.der
"""
import math
import random
import sys

E = 17


def is_probable_prime(n, rounds=40):
    if n < 2:
        return False
    for small in (2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37):
        if n % small == 0:
            return n == small
    d, s = n - 1, 0
    while d % 2 == 0:
        d, s = d // 2, s + 1
    for _ in range(rounds):
        x = pow(random.randrange(2, n - 2), d, n)
        if x in (1, n - 1):
            continue
        for _ in range(s - 1):
            x = pow(x, 2, n)
            if x == n - 1:
                break
        else:
            return False
    return True


def prime_near(low):
    # A prime in [low, low * (1 + 2^-9)]: two of them multiply to a 2048-bit modulus whose
    # first bytes are 0x80 0x00 or 0x80 0x01, below 0x80 0x80.
    while True:
        candidate = low + random.randrange(low >> 9) | 1
        if (candidate - 1) % E and is_probable_prime(candidate):
            return candidate


def der_length(length):
    if length < 0x80:
        return bytes([length])
    body = length.to_bytes((length.bit_length() + 7) // 8, "big")
    return bytes([0x80 | len(body)]) + body


def der_integer(value):
    body = value.to_bytes(value.bit_length() // 8 + 1, "big")  # a leading zero keeps it positive
    return b"\x02" + der_length(len(body)) + body


def der_sequence(*items):
    body = b"".join(items)
    return b"\x30" + der_length(len(body)) + body


def main():
    random.seed(0x8080)  # the same key every time
    low = math.isqrt(1 << 2047) + 1
    p, q = prime_near(low), prime_near(low)
    n = p * q
    assert n.bit_length() == 2048 and n < int("80" * 256, 16)
    d = pow(E, -1, (p - 1) * (q - 1))
    key = der_sequence(*(der_integer(v) for v in (0, n, E, d, p, q, d % (p - 1), d % (q - 1),
                                                  pow(q, -1, p))))
    with open(sys.argv[1], "wb") as out:
        out.write(key)


if __name__ == "__main__":
    main()
