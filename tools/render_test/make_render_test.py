#!/usr/bin/env python3
"""Writes the resources of scenes/RenderTest.json (the offscreen rendering
test scene): a cube and a quad mesh, a 2x2 colour texture, a two-colour badge
picture and a ring picture. Usage: tools/render_test/make_render_test.py [scenes dir]
Plain Python 3, no packages; the output is the same on every run."""
import math
import os
import struct
import sys
import zlib


def png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), y from the top."""
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


def cube_obj():
    lines = ["# A unit cube centred on the origin, texture 0..1 on each face.", "vt 0 0", "vt 1 0", "vt 1 1", "vt 0 1"]
    faces = []
    v = 0
    for n in [(1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)]:
        a = (1, 0, 0) if abs(n[1]) > 0.5 else (0, 1, 0)
        u = (n[1] * a[2] - n[2] * a[1], n[2] * a[0] - n[0] * a[2], n[0] * a[1] - n[1] * a[0])
        w = (u[1] * n[2] - u[2] * n[1], u[2] * n[0] - u[0] * n[2], u[0] * n[1] - u[1] * n[0])
        lines.append("vn %d %d %d" % n)
        for kx, ky in [(-1, -1), (1, -1), (1, 1), (-1, 1)]:
            p = [0.5 * (n[i] + u[i] * kx + w[i] * ky) for i in range(3)]
            lines.append("v %g %g %g" % tuple(p))
        vn = len([l for l in lines if l.startswith("vn")])
        faces.append("f " + " ".join("%d/%d/%d" % (v + k + 1, k + 1, vn) for k in range(4)))
        v += 4
    return "\n".join(lines + faces) + "\n"


QUAD_OBJ = """# A unit quad in the x-y plane facing -z (towards a camera in front of it).
v -0.5 -0.5 0
v 0.5 -0.5 0
v 0.5 0.5 0
v -0.5 0.5 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 -1
f 1/1/1 2/2/1 3/3/1 4/4/1
"""


def main():
    scenes = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "scenes")
    out = os.path.join(scenes, "RenderTest")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "Cube.obj"), "w") as f:
        f.write(cube_obj())
    with open(os.path.join(out, "Quad.obj"), "w") as f:
        f.write(QUAD_OBJ)
    # Top row first: red, green over blue, white.
    colours = [[(255, 0, 0, 255), (0, 255, 0, 255)], [(0, 0, 255, 255), (255, 255, 255, 255)]]
    png(os.path.join(out, "Checker.png"), 2, 2, lambda x, y: colours[y][x])
    # Top half magenta, bottom half azure: shows which way up sprites are drawn.
    png(os.path.join(out, "Badge.png"), 8, 8, lambda x, y: (255, 0, 255, 255) if y < 4 else (0, 128, 255, 255))

    def ring(x, y, size=128, inner=0.55, outer=0.95):
        half = size / 2
        d = math.hypot((x + 0.5 - half) / half, (y + 0.5 - half) / half)
        a = max(0.0, min(1.0, min(d - inner, outer - d) * half + 0.5))
        return (255, 255, 255, round(a * 255))

    png(os.path.join(out, "Ring.png"), 128, 128, ring)


if __name__ == "__main__":
    main()
