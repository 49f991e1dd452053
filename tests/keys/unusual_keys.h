#pragma once
// Private keys that once made signing run for ever: a whole 2048-bit pair whose modulus lies
// below 0x8080...80, and the committed 2048-bit key with one bit of its modulus flipped. A
// blinding generator that repeats the byte 0x80 draws 0x8080...80 again and again: too large
// for the first modulus, and for half of the damaged ones a number sharing a factor with it.
#include <cryptopp/filters.h>
#include <cryptopp/integer.h>
#include <cryptopp/nbtheory.h>
#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>

#include <string>

#include "tests/keys/key_fixtures.h"

namespace unusual_keys {

struct DerPair {
    std::string privateKey;
    std::string publicKey;
};

// Made once per test program: p and q are drawn near the square root of 2^2047, so that n = p·q
// has 2048 bits and stays below 0x8080...80.
inline const DerPair& SmallModulusPair() {
    static const DerPair pair = [] {
        using CryptoPP::Integer;
        CryptoPP::AutoSeededRandomPool rng;
        const Integer low = Integer::Power2(2047).SquareRoot() + 1;
        const std::string bound(256, '\x80');
        const Integer top =
            Integer(reinterpret_cast<const CryptoPP::byte*>(bound.data()), bound.size())
                .SquareRoot();
        const Integer e = 17;
        for (;;) {
            const Integer p(rng, low, top, Integer::PRIME);
            const Integer q(rng, low, top, Integer::PRIME);
            if (p == q || CryptoPP::GCD(e, (p - 1) * (q - 1)) != 1) continue;
            const Integer d = e.InverseMod(CryptoPP::LCM(p - 1, q - 1));
            CryptoPP::InvertibleRSAFunction key;
            key.Initialize(p * q, e, d, p, q, d % (p - 1), d % (q - 1), q.InverseMod(p));
            DerPair der;
            CryptoPP::StringSink privateSink(der.privateKey);
            key.DEREncodePrivateKey(privateSink);
            CryptoPP::StringSink publicSink(der.publicKey);
            CryptoPP::RSAFunction(key).DEREncodePublicKey(publicSink);
            return der;
        }
    }();
    return pair;
}

// A private key of about 2048 bits whose numbers agree in every way but one: its p is the product
// of two primes. n = p·q, d inverts e modulo lcm(p - 1, q - 1), and the CRT exponents and
// coefficient follow from them, so only a primality test shows that it is no RSA key (its
// signatures would verify under no public key). Made once per test program.
inline const std::string& CompositePPrivateKey() {
    static const std::string der = [] {
        using CryptoPP::Integer;
        CryptoPP::AutoSeededRandomPool rng;
        const Integer e = 65537;
        for (;;) {
            const Integer p =
                Integer(rng, Integer::Power2(511), Integer::Power2(512), Integer::PRIME) *
                Integer(rng, Integer::Power2(511), Integer::Power2(512), Integer::PRIME);
            const Integer q(rng, Integer::Power2(1023), Integer::Power2(1024), Integer::PRIME);
            const Integer lcm = CryptoPP::LCM(p - 1, q - 1);
            if (CryptoPP::GCD(e, lcm) != 1) continue;
            const Integer d = e.InverseMod(lcm);
            if (d.IsEven()) continue;  // an even d fails the plainer checks first
            CryptoPP::InvertibleRSAFunction key;
            key.Initialize(p * q, e, d, p, q, d % (p - 1), d % (q - 1), q.InverseMod(p));
            std::string encoded;
            CryptoPP::StringSink sink(encoded);
            key.DEREncodePrivateKey(sink);
            return encoded;
        }
    }();
    return der;
}

// The committed 2048-bit private key with bit `bit` of its modulus flipped, bit 0 being the
// most significant. The modulus's 256 bytes start at byte 12: SEQUENCE header (4 bytes),
// version (3), INTEGER header with its leading zero (5).
inline std::string WithModulusBitFlipped(int bit) {
    std::string der = key_fixtures::Read("rsa2048-private.der");
    der[12 + bit / 8] = static_cast<char>(der[12 + bit / 8] ^ (0x80 >> (bit % 8)));
    return der;
}

// Under a generator repeating 0x80 the first, third and fifth of these flips would keep the
// blinding loop going for ever; the others would not. Every one must be refused.
constexpr int kModulusBitFlips[] = {1, 5, 1001, 1003, 2042, 2044};

}  // namespace unusual_keys
