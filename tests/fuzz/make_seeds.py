#!/usr/bin/env python3
"""Writes the seed inputs of the meter and Kinterel fuzzers (the data-file seeds are tests/data's)."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    os.makedirs(os.path.join(here, "corpus", target), exist_ok=True)
    with open(os.path.join(here, "corpus", target, name), "wb") as f:
        f.write(data)


def frame(code, payload):
    return bytes([2, code, len(payload) & 0xFF]) + payload + bytes([3])


def reply(raw):
    return bytes([0]) + struct.pack("<H", len(raw)) + raw


def stamp(day, month, year, hour, minute, second):
    return bytes([second, minute, hour, day, month, year])


# A linear hand-arm meter with one log: 16-byte identity, count, header, one result chunk.
linear_header = struct.pack("<9i", 52 + 136, 123, 1, 4711, 0, 2, 1, 0, 0) + stamp(15, 3, 24, 8, 30, 0)
linear_header += bytes(3) + bytes([1, 6, 25]) + bytes(8)
result = stamp(15, 3, 24, 9, 30, 0) + bytes(2) + struct.pack("<I", 3600) + bytes(4)
result += struct.pack("<9d", 2.5, 3.0, 3.5, 5.0, 6.0, 7.0, 10.0, 11.0, 12.0) + bytes(16)
result += struct.pack("<d3i", 4.2, 0, 1, 0) + b"GRINDER\0"
linear = reply(frame(1, struct.pack("<3i", 215, 1, 4711))) + reply(frame(2, struct.pack("<i", 1)))
linear += reply(frame(3, linear_header)) + reply(frame(4, result))
put("fuzz_download", "linear_one_log", linear)

# An A(8) meter (20-byte identity) with one log of two samples.
a8_header = struct.pack("<11i", 152 + 2 * 144 + 220, 2, 3, 77, 1, 0, 0, 1, 60, 1, 2) + struct.pack("<3i", 0, 1, 2)
a8_header += struct.pack("<3d", 1.0, 1.0, 1.0) + struct.pack("<5i", 1, 1, 1, 1, 1) + struct.pack("<4d", 2.5, 5, 9.1, 21)
a8_header += stamp(15, 3, 24, 8, 0, 0) + stamp(2, 1, 24, 10, 0, 0) + stamp(14, 3, 24, 16, 45, 30) + bytes(2)
a8_header += struct.pack("<i", 1)
assert len(a8_header) == 156
body = b"".join(struct.pack("<18d", *[(j + 1) + k / 10 for k in range(18)]) for j in range(2))
body += stamp(15, 3, 24, 8, 2, 0) + bytes(2) + struct.pack("<2i", 120, 120) + struct.pack("<9d", *range(1, 10))
body += bytes(220 - len(body) + 2 * 144)
a8 = reply(frame(1, struct.pack("<4i", 312, 143, 3, 40127))) + reply(frame(2, struct.pack("<i", 1)))
a8 += reply(frame(3, a8_header))
for at in range(0, len(body), 255):
    a8 += reply(frame(4, body[at:at + 255]))
put("fuzz_download", "a8_one_log", a8)

# The record parsers: the same headers and bodies, with each flag.
put("fuzz_meter_records", "linear_header", b"\0" + linear_header + result)
put("fuzz_meter_records", "a8_header", b"\1" + a8_header)
put("fuzz_meter_records", "a8_body", b"\1" + body)

# Kinterel: a script, then calls: names, Initialise, WriteBuffer, ReadBuffer, Uninitialise.
script = b"miso AC 0A 0B\n"
calls = bytes([4, 1, 11]) + "WriteBuffer".encode("utf-16-le")[::2]
calls += bytes([1, 1, 0])                       # Initialise
calls += bytes([1, 4, 3, 0, 5, 0, 0, 0, 4, 4]) + b"0012" + bytes([0, 1, 0, 0, 0])  # WriteBuffer
calls += bytes([1, 5, 2, 0, 2, 0, 0, 0, 7, 2])  # ReadBuffer
calls += bytes([1, 4, 3, 8, 0, 5, 0, 0, 0, 9, 0, 0, 0, 0, 0])  # by references and a cycle
calls += bytes([1, 2, 0])                       # Uninitialise
put("fuzz_kinterel", "session", bytes([len(script)]) + script + calls)

# Broken calls: WriteBuffer with three arguments counted but none given (flag 0x40), and ReadBuffer
# of 64 bytes into an array of 64 elements with no memory behind them (kind 11).
put("fuzz_kinterel", "regression-no-arguments", bytes([0, 0x41, 4, 3, 2, 0, 2, 0, 2, 0]))
put("fuzz_kinterel", "regression-hollow-array", bytes([0, 1, 5, 2, 0, 64, 0, 0, 0, 11, 64]))
