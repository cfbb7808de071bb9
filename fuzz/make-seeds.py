#!/usr/bin/env python3
"""Writes the seeds of the report and pen-road fuzz targets from the pen road's fixtures
(tests/fixtures/penroad/*.hex): fuzz/corpus/reports/seed-NAME and fuzz/corpus/penroad/seed-NAME.
The input layouts are the ones ReportsFuzzer.cpp and PenRoadFuzzer.cpp describe. Run it again
when a fixture changes; the seeds are committed."""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests" / "fixtures" / "penroad"
CORPUS = ROOT / "fuzz" / "corpus"


def reports(name):
    out = []
    for line in (FIXTURES / name).read_text().splitlines():
        line = line.strip()
        if line and not line.startswith("#"):
            out.append(bytes.fromhex(line))
    return out


def descriptor():
    d = bytearray(64)
    max_x, max_y, pressure, lpi = 52324, 29600, 8191, 5080
    d[0:2] = (max_x & 0xFFFF).to_bytes(2, "little")
    d[2:4] = (max_y & 0xFFFF).to_bytes(2, "little")
    d[6:8] = pressure.to_bytes(2, "little")
    d[8:10] = lpi.to_bytes(2, "little")
    d[10], d[11] = max_x >> 16, max_y >> 16
    return bytes(d)


def type_record(type_code):
    d = bytearray(56)
    d[1] = type_code
    return bytes(d)


def with_length(b):
    return bytes([len(b)]) + b


# (seed name, fixture, product id, type record, settings choice)
ROADS = [
    ("stroke", "stroke.hex", 0x5201, type_record(16), 0),
    ("stroke-tabletpc", "stroke.hex", 0x5201, type_record(16), 1),
    ("expresskey", "expresskey.hex", 0x5201, type_record(16), 2),
    ("remote", "remote.hex", 0x5202, bytes.fromhex("0020"), 3),
]
KEY = bytes.fromhex("0123456789ab") + bytes(10)

for name, fixture, pid, type110, settings in ROADS:
    stream = reports(fixture)
    if name != "stroke-tabletpc":  # the same reports as "stroke"
        (CORPUS / "reports" / f"seed-{name}").write_bytes(b"".join(with_length(r) for r in stream))
    road = pid.to_bytes(2, "little") + with_length(descriptor()) + with_length(KEY) + with_length(type110)
    road += bytes([settings]) + b"".join(with_length(r) for r in stream)
    (CORPUS / "penroad" / f"seed-{name}").write_bytes(road)
