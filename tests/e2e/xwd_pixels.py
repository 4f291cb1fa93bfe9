#!/usr/bin/env python3
"""Prints the RGB colour of pixels of an XWD screenshot (as made by `xwd -id WINDOW`).

usage: xwd_pixels.py SHOT.xwd X,Y [X,Y ...]   -> one "R G B" line per point
       xwd_pixels.py SHOT.xwd --count-red X0,Y0,X1,Y1   -> pixels in the box that are clearly red
"""
import struct
import sys


def load(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, _, _, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    ncolors = fields[19]
    if bits_per_pixel != 32 or depth < 24:
        sys.exit(f"unsupported XWD: {bits_per_pixel} bits per pixel, depth {depth}")
    pixels = data[header_size + 12 * ncolors:]

    def rgb(x, y):
        offset = y * bytes_per_line + 4 * x
        b0, b1, b2, b3 = pixels[offset:offset + 4]
        return (b2, b1, b0) if byte_order == 0 else (b1, b2, b3)

    return width, height, rgb


def main():
    width, height, rgb = load(sys.argv[1])
    if sys.argv[2] == "--count-red":
        x0, y0, x1, y1 = map(int, sys.argv[3].split(","))
        red = sum(1 for y in range(y0, min(y1, height)) for x in range(x0, min(x1, width))
                  if (lambda c: c[0] > 180 and c[1] < 80 and c[2] < 80)(rgb(x, y)))
        print(red)
        return
    for point in sys.argv[2:]:
        x, y = map(int, point.split(","))
        print(*rgb(x, y))


main()
