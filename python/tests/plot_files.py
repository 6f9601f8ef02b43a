"""Readers that check a plot file is what it claims to be."""

import struct
import xml.etree.ElementTree as ElementTree

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
SVG = "{http://www.w3.org/2000/svg}"


def png_size(path):
    """(width, height) from the IHDR chunk of a PNG file; AssertionError
    when the file is not a PNG."""
    data = open(path, "rb").read()
    assert data[:8] == PNG_SIGNATURE, f"{path}: no PNG signature"
    length, kind = struct.unpack(">I4s", data[8:16])
    assert kind == b"IHDR" and length == 13, f"{path}: first chunk is not IHDR"
    width, height = struct.unpack(">II", data[16:24])
    assert data.endswith(b"\x00\x00\x00\x00IEND\xaeB`\x82"), f"{path}: no IEND chunk at the end"
    return width, height


def svg_paths(path):
    """The path elements of an SVG file; AssertionError when its root is not <svg>."""
    root = ElementTree.parse(path).getroot()
    assert root.tag == SVG + "svg", f"{path}: root element {root.tag}"
    return root.findall(f".//{SVG}path")
