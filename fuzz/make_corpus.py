#!/usr/bin/python3
"""Writes the seed inputs of the fuzz targets into corpus/ beside this script.

Each seed is an input as fuzz/FuzzText.h lays it out: one byte of choices, the value's length
(two bytes, little-endian), the value, then a settings or command-set file. The files come in
both encodings: GBK as the Windows program writes them, UTF-8 with and without the byte-order
mark, with CR LF and with LF.
"""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
FIXTURES = HERE.parent / "tests" / "fixtures"
UTF8, GBK, CODE_POINTS = 0, 1, 2

windows_settings = (FIXTURES / "windows-gbk-vorfi.dll").read_bytes()
windows_cmdt = (FIXTURES / "windows-gbk.cmdt").read_bytes()
cmdt_text = windows_cmdt.decode("gbk")


def lf(data: bytes) -> bytes:
    return data.replace(b"\r\n", b"\n")


files = {
    "windows-settings-gbk-crlf": windows_settings,
    "windows-cmdt-gbk-crlf": windows_cmdt,
    "windows-cmdt-gbk-lf": lf(windows_cmdt),
    "cmdt-utf8-bom-crlf": b"\xef\xbb\xbf" + cmdt_text.encode("utf-8"),
    "cmdt-utf8-lf": lf(cmdt_text.encode("utf-8")),
    # GBK whose Chinese is valid UTF-8 of two-byte characters.
    "gbk-like-utf8": "[Cmdt]\r\nADASDAFER1=停止\r\nADASDFFER1=状态\r\nADASDAFER2=写 水 时\r\n".encode("gbk"),
    # GBK that looks like UTF-8 of three- and four-byte characters.
    "gbk-like-long-utf8": "[Cmdt]\nADASDAFER1=唷班啊\nADASDAFER2=稹啊\n".encode("gbk"),
    # Earlier versions: UTF-8 without a mark when a character had no GBK form.
    "earlier-utf8-emoji": "[Setting]\r\nADAAREFTDPNAG=COM3\r\n[Cmdt]\r\nADASDAFER1=温度 🌡\r\nADASDFFER1=CRC16定义\r\n".encode("utf-8"),
    "quoted-and-blank": b'; kept\r\n[Cmdt]\r\n  adasdafer1 = " padded " \r\nADASDAFER2=""\r\n\r\n[Cmdt]\r\nADASDAFER1=second\r\n[Other]',
    "euro-and-broken": b"[Cmdt]\r\nADASDAFER1=\x80 5\r\nADASDAFER2=\xd6\xd0\xce\r\nADASDAFER3=\xff\xfe",
    "empty": b"",
}

values = [
    (UTF8, "停止".encode("utf-8")),
    (GBK, "停止 状态".encode("gbk")),
    (CODE_POINTS, b"".join(struct.pack("<I", c) for c in (0x1F321, 0x20AC, 0x3000, 0x41, 0xE0041))),
    (UTF8, ("ab" * 1030 + "中").encode("utf-8")),  # longer than a read sees
    (UTF8, b' "quoted" '),
]

out = HERE / "corpus"
out.mkdir(exist_ok=True)
for index, (name, data) in enumerate(files.items()):
    how, value = values[index % len(values)]
    choice = (how << 4) | (index * 5 % 16)
    (out / name).write_bytes(bytes([choice]) + struct.pack("<H", len(value)) + value + data)
