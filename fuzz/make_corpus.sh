#!/usr/bin/env bash
# Writes the seed corpus of unpack_fuzzer into fuzz/corpus/unpack/. Each seed
# is a few bytes in the fuzzer's input format (see unpack_fuzzer.cpp):
#   damaged-*:    00, table length (2 bytes LE), table, packed bytes
#   roundtrip-*:  01, piece-size byte, then pieces of (kind, count-1 LE)
# A record is start (4 bytes LE), length (4 bytes LE), end flag.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/corpus/unpack"
mkdir -p "$out"
seed() { printf "$2" >"$out/$1"; }

# 41 00 00 42 43 00 packed as 41 42 43 with (1,2,0) (5,1,0) (6,0,1).
seed damaged-example '\x00\x1b\x00\x01\x00\x00\x00\x02\x00\x00\x00\x00\x05\x00\x00\x00\x01\x00\x00\x00\x00\x06\x00\x00\x00\x00\x00\x00\x00\x01ABC'
# An empty plain file: the end record (0,0,1) alone.
seed damaged-empty '\x00\x09\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01'
# No zeros: (3,0,1) and the packed file is the plain file.
seed damaged-no-zeros '\x00\x09\x00\x03\x00\x00\x00\x00\x00\x00\x00\x01xyz'
# 64001 zeros: (0,64000,0) (64000,1,0) (64001,0,1), touching at the block edge.
seed damaged-touching '\x00\x1b\x00\x00\x00\x00\x00\x00\xfa\x00\x00\x00\x00\xfa\x00\x00\x01\x00\x00\x00\x00\x01\xfa\x00\x00\x00\x00\x00\x00\x01'
# Two files in one table, each (0,1,0) (2,0,1) over the packed byte "q".
seed damaged-two-files '\x00\x24\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x01\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x01q'
# The same example built from pieces: literal bytes 41 00 00 42 43 00.
seed roundtrip-example '\x01\x00\x02\x05\x00\x41\x00\x00\x42\x43\x00'
# 64001 zeros.
seed roundtrip-zeros '\x01\x00\x00\x00\xfa'
# 64000 pattern bytes, 5 zeros, 3 pattern bytes: a run at the packed block edge.
seed roundtrip-block-edge '\x01\x07\x01\xff\xf9\x00\x04\x00\x01\x02\x00'
# Alternating bytes over three blocks, packed in pieces of 1572 bytes.
seed roundtrip-alternating '\x01\x01\x03\xff\xff\x03\xff\xff\x03\xff\xff\x00\x10\x00'
