#!/usr/bin/env python3
"""Writes the room the board hangs in and the two players' figures:

  Meshes/Venue/*.obj, Meshes/Avatar/*.obj    boxes, cylinders, the catch ring,
                                             the figure's body parts
  Textures/Venue/*.png, Textures/Board/Sisal.png, Textures/Avatar/Number{1,2}.png
  Materials/Venue/*.json, Materials/Avatar/*.json, the dart's and the board
  fields' highlight materials
  Animations/Avatar/{Idle,Win,Lost}.json     the figures' clips
  and, in scenes/DartsGame.json, the "Venue" object (walls, floor, cabinet,
  catch ring, throw line, lamps and lights), the figures inside the objects
  under "Avatars", the landing effects under "Effects" and the poses of the
  start and role cameras that show the figures.

The room follows the regulation: the bull 1.73 m above the floor (the board's
centre is the world's origin, its face looks along -z), the throw line 2.37 m
in front of the face. Plain Python 3, no packages; the same output every run.

    tools/venue/make_venue.py [scenes dir]
"""
import json
import math
import os
import random
import struct
import sys
import zlib

FLOOR = -1.73     # metres: the floor, below the bull
CEILING = 1.55
ROOM_X = 3.6      # half-width of the room
BACK_Z = -12.5    # the back wall, behind the end show
WALL_Z = 0.045    # the face of the board's wall (the board's back sits on it)

PLAYER_COLOURS = {1: "#2f80e8", 2: "#f2a122"}  # the darts' flights and the HUD plates


# ---------------------------------------------------------------- pictures

def png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255, y from the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(max(0, min(255, int(c))) for c in pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))


def value_noise(seed, size, cells):
    """A tiling smooth noise, 0..1, as a function of pixel coordinates."""
    rnd = random.Random(seed)
    grid = [[rnd.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        fx, fy = x * cells / size, y * cells / size
        ix, iy = int(fx), int(fy)
        tx, ty = fx - ix, fy - iy
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a = grid[iy % cells][ix % cells]
        b = grid[iy % cells][(ix + 1) % cells]
        c = grid[(iy + 1) % cells][ix % cells]
        d = grid[(iy + 1) % cells][(ix + 1) % cells]
        return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty
    return at


def textures(scenes):
    t = os.path.join(scenes, "Textures")
    # Painted plaster: near white, tinted by its material; faint mottling.
    n1, n2 = value_noise(1, 128, 8), value_noise(2, 128, 32)
    png(os.path.join(t, "Venue", "Wall.png"), 128, 128,
        lambda x, y: [int(255 * (0.86 + 0.08 * n1(x, y) + 0.06 * n2(x, y)))] * 3 + [255])

    # Wood: grain along u, tinted by its material.
    g1, g2 = value_noise(3, 256, 6), value_noise(4, 256, 64)

    def wood(x, y):
        w = 0.5 + 0.5 * math.sin((y + 10 * g1(x, y)) * 0.6)
        v = 0.80 + 0.1 * w + 0.1 * g2(x, y * 0.2)
        return [int(255 * v), int(255 * v * 0.97), int(255 * v * 0.94), 255]
    png(os.path.join(t, "Venue", "Wood.png"), 256, 256, wood)

    # Floor boards: four planks across, with dark seams and grain.
    def planks(x, y):
        plank = x // 64
        seam = x % 64 in (0, 63) or (y + plank * 97) % 256 in (0, 1)
        w = 0.5 + 0.5 * math.sin((y + 30 * g1((x * 3) % 256, y)) * 0.21 + plank * 1.7)
        v = 0.62 + 0.22 * w + 0.1 * g2(x, y) + 0.06 * ((plank * 37) % 5) / 4
        if seam:
            v *= 0.45
        return [int(255 * v), int(255 * v * 0.96), int(255 * v * 0.92), 255]
    png(os.path.join(t, "Venue", "Floor.png"), 256, 256, planks)

    # Chalkboard: dark slate with a faint smear, and ruled columns.
    s1 = value_noise(5, 128, 16)

    def chalk(x, y):
        v = 0.16 + 0.07 * s1(x, y)
        if x % 64 in (0, 1) or y % 32 in (0,):
            v += 0.22
        return [int(255 * v)] * 3 + [255]
    png(os.path.join(t, "Venue", "Chalk.png"), 128, 128, chalk)

    # Sisal: the board's fibres seen end on, a fine speckle around white,
    # multiplied with each field's colour.
    rnd = random.Random(6)
    speck = [[rnd.random() for _ in range(128)] for _ in range(128)]
    f1 = value_noise(7, 128, 24)
    png(os.path.join(t, "Board", "Sisal.png"), 128, 128,
        lambda x, y: [int(255 * (0.80 + 0.12 * speck[y][x] + 0.08 * f1(x, y)))] * 3 + [255])

    # The figures' chest numbers: a white disc with the number in the player's colour.
    for n in (1, 2):
        colour = [int(PLAYER_COLOURS[n][i:i + 2], 16) for i in (1, 3, 5)]
        png(os.path.join(t, "Avatar", "Number%d.png" % n), 96, 96, lambda x, y, n=n, c=colour: number_pixel(n, c, x, y))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


DIGITS = {  # strokes in a unit box, y down
    1: [((0.35, 0.25), (0.55, 0.1)), ((0.55, 0.1), (0.55, 0.9)), ((0.35, 0.9), (0.75, 0.9))],
    2: [((0.28, 0.28), (0.4, 0.13)), ((0.4, 0.13), (0.6, 0.12)), ((0.6, 0.12), (0.72, 0.25)),
        ((0.72, 0.25), (0.7, 0.42)), ((0.7, 0.42), (0.3, 0.88)), ((0.3, 0.88), (0.75, 0.88))],
}


def number_pixel(n, colour, x, y):
    # Mirrored: the disc's texture runs along the figure's +x, the viewer's left.
    u, v = 1 - (x + 0.5) / 96, (y + 0.5) / 96
    r = math.hypot(u - 0.5, v - 0.5)
    if r > 0.5:
        return colour + [255]
    # The digit inside a box of 60 % of the disc.
    du, dv = (u - 0.2) / 0.6, (v - 0.2) / 0.6
    d = min(segment_distance(du, dv, a[0], a[1], b[0], b[1]) for a, b in DIGITS[n])
    ink = max(0.0, min(1.0, (0.11 - d) / 0.03))
    ring = max(0.0, min(1.0, (r - 0.44) / 0.02))  # a ring in the player's colour
    k = max(ink, ring)
    return [int(245 * (1 - k) + c * k) for c in colour] + [255]


# ---------------------------------------------------------------- meshes

class Obj:
    def __init__(self, what):
        self.what, self.v, self.n, self.t, self.f = what, [], [], [], []

    def add(self, p, n, uv):
        self.v.append(p)
        self.n.append(n)
        self.t.append(uv)
        return len(self.v) - 1

    def quad(self, a, b, c, d):
        self.f.append((a, b, c))
        self.f.append((a, c, d))

    def write(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as out:
            out.write("# %s\n" % self.what)
            for p in self.v:
                out.write("v %.5f %.5f %.5f\n" % p)
            for uv in self.t:
                out.write("vt %.4f %.4f\n" % uv)
            for n in self.n:
                out.write("vn %.4f %.4f %.4f\n" % n)
            for f in self.f:
                out.write("f " + " ".join("%d/%d/%d" % (i + 1, i + 1, i + 1) for i in f) + "\n")


def norm(v):
    length = math.sqrt(sum(c * c for c in v)) or 1.0
    return tuple(c / length for c in v)


def box(cells=1):
    m = Obj("A unit cube centred on the origin; each face's texture runs 0..1%s." %
            ("; each face in %dx%d cells, for lighting at its corners" % (cells, cells) if cells > 1 else ""))
    for axis in range(3):
        for sign in (-1, 1):
            n = [0, 0, 0]
            n[axis] = sign
            u_axis, v_axis = [(1, 2), (0, 2), (0, 1)][axis]
            grid = []
            for j in range(cells + 1):
                row = []
                for i in range(cells + 1):
                    cu, cv = i / cells, j / cells
                    p = [0.0, 0.0, 0.0]
                    p[axis] = 0.5 * sign
                    p[u_axis] = cu - 0.5
                    p[v_axis] = cv - 0.5
                    row.append(m.add(tuple(p), tuple(n), (cu, cv)))
                grid.append(row)
            for j in range(cells):
                for i in range(cells):
                    m.quad(grid[j][i], grid[j][i + 1], grid[j + 1][i + 1], grid[j + 1][i])
    return m


def cylinder(segments=32, caps=True):
    m = Obj("A cylinder of radius 1 along +z from 0 to 1, %d sides%s." % (segments, ", closed" if caps else ""))
    ring0, ring1 = [], []
    for i in range(segments + 1):
        a = 2 * math.pi * i / segments
        c, s = math.cos(a), math.sin(a)
        ring0.append(m.add((c, s, 0.0), (c, s, 0.0), (i / segments, 0.0)))
        ring1.append(m.add((c, s, 1.0), (c, s, 0.0), (i / segments, 1.0)))
    for i in range(segments):
        m.quad(ring0[i], ring0[i + 1], ring1[i + 1], ring1[i])
    if caps:
        for z, nz in ((0.0, -1.0), (1.0, 1.0)):
            centre = m.add((0.0, 0.0, z), (0.0, 0.0, nz), (0.5, 0.5))
            rim = [m.add((math.cos(2 * math.pi * i / segments), math.sin(2 * math.pi * i / segments), z), (0.0, 0.0, nz),
                         (0.5 + 0.5 * math.cos(2 * math.pi * i / segments), 0.5 + 0.5 * math.sin(2 * math.pi * i / segments)))
                   for i in range(segments + 1)]
            for i in range(segments):
                m.f.append((centre, rim[i], rim[i + 1]))
    return m


def catch_ring(inner, outer, depth, segments=64):
    m = Obj("The board's catch ring: %.3f to %.3f m, %.3f m deep, face at z = 0 looking along -z." % (inner, outer, depth))
    face_in, face_out, side_front, side_back = [], [], [], []
    for i in range(segments + 1):
        a = 2 * math.pi * i / segments
        c, s = math.cos(a), math.sin(a)
        face_in.append(m.add((inner * c, inner * s, 0.0), (0, 0, -1), (i / segments, 0)))
        face_out.append(m.add((outer * c, outer * s, 0.0), (0, 0, -1), (i / segments, 1)))
        side_front.append(m.add((outer * c, outer * s, 0.0), (c, s, 0), (i / segments, 0)))
        side_back.append(m.add((outer * c, outer * s, depth), (c, s, 0), (i / segments, 1)))
    for i in range(segments):
        m.quad(face_in[i], face_in[i + 1], face_out[i + 1], face_out[i])
        m.quad(side_front[i], side_front[i + 1], side_back[i + 1], side_back[i])
    return m


def lathe(what, profile, segments=24, squash=1.0, power=2.0):
    """Turns (y, radius) pairs about y; the depth (z) is the radius times squash;
    power > 2 squares the cross-section off a little."""
    m = Obj(what)
    rows = []
    for j, (y, r) in enumerate(profile):
        row = []
        for i in range(segments + 1):
            a = 2 * math.pi * i / segments
            c, s = math.cos(a), math.sin(a)
            e = 2.0 / power
            sc = math.copysign(abs(c) ** e, c)
            ss = math.copysign(abs(s) ** e, s)
            p = (r * sc, y, r * ss * squash)
            # Normal from the neighbouring rows' slope.
            y0, r0 = profile[max(j - 1, 0)]
            y1, r1 = profile[min(j + 1, len(profile) - 1)]
            dy, dr = y1 - y0, r1 - r0
            nrm = norm((sc * dy, -dr, ss * dy / max(squash, 1e-3)))
            row.append(m.add(p, nrm, (i / segments, j / (len(profile) - 1))))
        rows.append(row)
    for j in range(len(profile) - 1):
        for i in range(segments):
            m.quad(rows[j][i], rows[j][i + 1], rows[j + 1][i + 1], rows[j + 1][i])
    return m


def sphere_profile(radius, rows=10, centre=0.0, stretch=1.0):
    return [(centre - radius * stretch * math.cos(math.pi * k / rows), max(radius * math.sin(math.pi * k / rows), 1e-4))
            for k in range(rows + 1)]


def capsule(radius, length, tip=None, rows=6):
    """A limb hanging from its joint at the origin down to -length; tip: its radius at the far end."""
    tip = radius if tip is None else tip
    prof = []
    for k in range(rows + 1):  # the far end, a half sphere
        a = math.pi / 2 * k / rows
        prof.append((-length - tip * math.cos(a), max(tip * math.sin(a), 1e-4)))
    for k in range(rows, -1, -1):  # the joint end
        a = math.pi / 2 * k / rows
        prof.append((radius * math.cos(a) * 0.6, max(radius * math.sin(a), 1e-4)))
    prof.sort()
    return lathe("A limb: radius %.3f to %.3f m, %.2f m from its joint at the origin down -y." % (radius, tip, length),
                 prof, segments=14)


def meshes(scenes):
    d = os.path.join(scenes, "Meshes")
    box().write(os.path.join(d, "Venue", "Box.obj"))
    box(16).write(os.path.join(d, "Venue", "Panel.obj"))
    cylinder().write(os.path.join(d, "Venue", "Cylinder.obj"))
    tube = cylinder(48, caps=False)
    tube.what = "An open tube of radius 1 along +z from 0 to 1 (the board's edge)."
    tube.write(os.path.join(d, "Venue", "Tube.obj"))
    catch_ring(0.2355, 0.345, 0.05).write(os.path.join(d, "Venue", "CatchRing.obj"))

    a = os.path.join(d, "Avatar")
    torso = [(0.0, 0.13), (0.06, 0.15), (0.16, 0.145), (0.26, 0.15), (0.36, 0.17), (0.44, 0.19), (0.50, 0.185),
             (0.54, 0.15), (0.565, 0.09), (0.575, 0.05)]
    lathe("The torso: hips at the origin, shoulders 0.5 m up, front towards +z.", torso, squash=0.62,
          power=2.6).write(os.path.join(a, "Torso.obj"))
    lathe("The hips and shorts.", [(-0.16, 0.12), (-0.1, 0.15), (0.0, 0.155), (0.06, 0.15)], squash=0.7,
          power=2.6).write(os.path.join(a, "Hips.obj"))
    lathe("A head of 0.23 m, the chin at -0.11.", sphere_profile(0.1, 12, 0.0, 1.15), squash=1.05).write(
        os.path.join(a, "Head.obj"))
    lathe("The neck.", [(-0.02, 0.05), (0.09, 0.045)], segments=12).write(os.path.join(a, "Neck.obj"))
    lathe("Hair: a cap over the head's crown and back.", sphere_profile(0.108, 10, 0.0, 1.12)[5:], squash=1.07).write(
        os.path.join(a, "Hair.obj"))
    lathe("A ball of radius 1.", sphere_profile(1.0, 8), segments=12).write(os.path.join(a, "Ball.obj"))
    capsule(0.052, 0.26, 0.045).write(os.path.join(a, "UpperArm.obj"))
    capsule(0.044, 0.24, 0.037).write(os.path.join(a, "Forearm.obj"))
    capsule(0.075, 0.40, 0.058).write(os.path.join(a, "Thigh.obj"))
    capsule(0.056, 0.40, 0.045).write(os.path.join(a, "Shin.obj"))
    lathe("A shoe, toe towards +z.", [(-0.05, 0.0001), (-0.045, 0.035), (-0.02, 0.05), (0.02, 0.05), (0.04, 0.03),
                                      (0.045, 0.0001)], squash=2.6, segments=16).write(os.path.join(a, "Shoe.obj"))
    disc = cylinder(24)
    disc.what = "A disc: a cylinder of radius 1 along +z from 0 to 1 (the chest number, flattened)."
    disc.write(os.path.join(a, "Disc.obj"))


# ---------------------------------------------------------------- materials

def material(scenes, name, colour, **extra):
    path = os.path.join(scenes, "Materials", name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    doc = {"color": colour}
    doc.update(extra)
    with open(path, "w") as f:
        f.write(json.dumps(doc) + "\n")


def materials(scenes):
    m = lambda name, colour, **kw: material(scenes, name, colour, **kw)
    # The room's big surfaces are lit at their corners (finely cut meshes):
    # a software renderer shades them for a fraction of the per-pixel cost.
    v = dict(vertexLit=True)
    m("Venue/Wall", "#2a4a42", texture="Textures/Venue/Wall", textureScale=[3, 2], smoothness=0.12, **v)
    m("Venue/BackWall", "#2b2f45", texture="Textures/Venue/Wall", textureScale=[3, 1], smoothness=0.12, **v)
    m("Venue/Ceiling", "#3b3a38", texture="Textures/Venue/Wall", textureScale=[4, 6], smoothness=0.05, **v)
    m("Venue/Floor", "#7a5236", texture="Textures/Venue/Floor", textureScale=[3, 6], smoothness=0.45, **v)
    m("Venue/Wood", "#4a2a18", texture="Textures/Venue/Wood", smoothness=0.5, **v)
    m("Venue/WoodSide", "#4a2a18", texture="Textures/Venue/Wood", textureScale=[0.25, 1], smoothness=0.5, **v)
    m("Venue/Skirting", "#2a1a12", smoothness=0.4, **v)
    m("Venue/Chalk", "#ffffff", texture="Textures/Venue/Chalk", smoothness=0.05, **v)
    m("Venue/CatchRing", "#141414", smoothness=0.08)
    m("Venue/BoardEdge", "#1a1a1a", smoothness=0.1)
    m("Venue/Oche", "#d9dde2", metallic=1.0, smoothness=0.7)
    m("Venue/LampHousing", "#1b1c1f", metallic=0.6, smoothness=0.6)
    m("Venue/LampGlow", "#fff1d6", unlit=True)
    m("Venue/Banner", PLAYER_COLOURS[1], smoothness=0.3, emission=0.15)
    m("Venue/Banner2", PLAYER_COLOURS[2], smoothness=0.3, emission=0.15)
    m("Venue/Stage", "#1d1f27", smoothness=0.5)

    m("Avatar/Skin", "#e0ac8c", smoothness=0.3)
    m("Avatar/Hair1", "#3b2416", smoothness=0.35)
    m("Avatar/Hair2", "#1c1c1f", smoothness=0.35)
    m("Avatar/Eye", "#15171a", smoothness=0.9)
    m("Avatar/Shorts", "#23262e", smoothness=0.2)
    m("Avatar/Shoe", "#f0f0ee", smoothness=0.4)
    for n in (1, 2):
        m("Avatar/Jersey%d" % n, PLAYER_COLOURS[n], smoothness=0.35)
        m("Avatar/Number%d" % n, "#ffffff", texture="Textures/Avatar/Number%d" % n, smoothness=0.3)

    # The darts: steel point and barrel, plastic shaft and flights.
    m("Dart/Point", "#d8dadc", metallic=1.0, smoothness=0.8)
    m("Dart/Barrel", "#9ea3aa", metallic=1.0, smoothness=0.7)
    m("Dart/Shaft", "#1c1c1e", smoothness=0.6)
    m("Dart/Player1", PLAYER_COLOURS[1], smoothness=0.4, emission=0.25)
    m("Dart/Player2", PLAYER_COLOURS[2], smoothness=0.4, emission=0.25)
    # The suggested field glows a soft green, the hit field a warm gold: both
    # glow a little, so they read under the board's spot light without glare.
    m("Mat_highlight_field", [0.36, 0.85, 0.55, 1.0], smoothness=0.1, emission=0.35)
    m("Mat_flash_field", [1.0, 0.82, 0.3, 1.0], smoothness=0.1, emission=0.6)


# ---------------------------------------------------------------- scene objects

def obj(name, position=None, rotation=None, scale=None, behaviours=None, children=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = [round(c, 4) for c in position]
    if rotation is not None:
        o["rotation"] = [round(c, 3) for c in rotation]
    if scale is not None:
        o["scale"] = [round(c, 4) for c in scale] if isinstance(scale, (list, tuple)) else scale
    if behaviours:
        o["behaviours"] = behaviours
    if children:
        o["children"] = children
    return o


def shape(name, mesh, mat, position, scale=None, rotation=None, shadows=False, children=None, static=False):
    r = {"type": "MeshRenderer", "mesh": mesh, "material": mat}
    if static:
        r["static"] = True
    if shadows:
        r["castShadows"] = True
    return obj(name, position, rotation, scale, [r], children)


def light(name, position, rotation=None, kind=1, colour="#ffffff", intensity=1.0, range_=10.0, angle=None,
          shadows=False, children=None, ground=None):
    b = {"type": "Light", "lightType": kind, "color": colour, "intensity": intensity}
    if kind in (1, 2):
        b["range"] = range_
    if angle is not None:
        b["spotAngle"] = angle
    if shadows:
        b["shadows"] = True
    if ground is not None:
        b["groundColor"] = ground
    return obj(name, position, rotation, None, [b], children)


def look_rotation(frm, to):
    """Euler degrees (x pitch, y yaw) that turn +z from `frm` towards `to`."""
    dx, dy, dz = (to[i] - frm[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [pitch, yaw, 0.0]


BOX, CYL, PANEL = "Meshes/Venue/Box", "Meshes/Venue/Cylinder", "Meshes/Venue/Panel"


def lamp(name, position, target, kind, colour, intensity, range_, angle=None, shadows=False, size=0.12):
    housing = [shape("Housing", CYL, "Materials/Venue/LampHousing", [0, 0, -0.12], [size, size, 0.16]),
               shape("Glow", CYL, "Materials/Venue/LampGlow", [0, 0, 0.041], [size * 0.8, size * 0.8, 0.002])]
    rot = look_rotation(position, target) if target else None
    return light(name, position, rot, kind, colour, intensity, range_, angle, shadows, housing)


def venue():
    h = CEILING - FLOOR
    mid = (CEILING + FLOOR) / 2
    depth = WALL_Z - BACK_Z
    room = [
        shape("Wall", PANEL, "Materials/Venue/Wall", [0, mid, WALL_Z + 0.05], [2 * ROOM_X, h, 0.1]),
        shape("BackWall", PANEL, "Materials/Venue/BackWall", [0, mid, BACK_Z - 0.05], [2 * ROOM_X, h, 0.1]),
        shape("LeftWall", PANEL, "Materials/Venue/Wall", [-ROOM_X - 0.05, mid, (WALL_Z + BACK_Z) / 2], [0.1, h, depth]),
        shape("RightWall", PANEL, "Materials/Venue/Wall", [ROOM_X + 0.05, mid, (WALL_Z + BACK_Z) / 2], [0.1, h, depth]),
        shape("Floor", PANEL, "Materials/Venue/Floor", [0, FLOOR - 0.05, (WALL_Z + BACK_Z) / 2], [2 * ROOM_X, 0.1, depth]),
        shape("Ceiling", PANEL, "Materials/Venue/Ceiling", [0, CEILING + 0.05, (WALL_Z + BACK_Z) / 2],
              [2 * ROOM_X, 0.1, depth]),
        shape("Skirting", BOX, "Materials/Venue/Skirting", [0, FLOOR + 0.06, WALL_Z - 0.01], [2 * ROOM_X, 0.12, 0.02]),
    ]
    # The cabinet: a wooden back and rim around the board, two doors open
    # to the sides with chalkboards for the scores on their insides.
    cw, ch, rim, deep = 0.96, 1.02, 0.05, 0.12
    zb = WALL_Z - 0.01
    doors = []
    for side in (-1, 1):
        hinge = [side * (cw / 2 + rim / 2), 0, zb - deep]
        door_w = cw / 2 + rim / 2
        board = shape("Chalkboard", BOX, "Materials/Venue/Chalk", [side * door_w / 2, 0, -0.014],
                      [door_w - 0.08, ch - 0.12, 0.004])
        door = shape("Door", BOX, "Materials/Venue/Wood", [side * door_w / 2, 0, 0], [door_w, ch + rim * 2, 0.024])
        doors.append(obj("Door" + ("Left" if side < 0 else "Right"), hinge, [0, side * 14.0, 0], None, None,
                         [door, board]))
    cabinet = obj("Cabinet", None, None, None, None, [
        shape("Back", PANEL, "Materials/Venue/Wood", [0, 0, zb - 0.005], [cw, ch, 0.01]),
        shape("Top", BOX, "Materials/Venue/WoodSide", [0, ch / 2 + rim / 2, zb - deep / 2], [cw + 2 * rim, rim, deep]),
        shape("Bottom", BOX, "Materials/Venue/WoodSide", [0, -ch / 2 - rim / 2, zb - deep / 2], [cw + 2 * rim, rim, deep]),
        shape("Left", BOX, "Materials/Venue/WoodSide", [-cw / 2 - rim / 2, 0, zb - deep / 2], [rim, ch, deep]),
        shape("Right", BOX, "Materials/Venue/WoodSide", [cw / 2 + rim / 2, 0, zb - deep / 2], [rim, ch, deep]),
    ] + doors)
    # The board's body (38 mm of sisal behind the face) and the catch ring round it.
    board = obj("BoardSurround", None, None, None, None, [
        shape("BoardEdge", "Meshes/Venue/Tube", "Materials/Venue/BoardEdge", [0, 0, -0.003], [0.236, 0.236, zb - 0.003]),
        shape("CatchRing", "Meshes/Venue/CatchRing", "Materials/Venue/CatchRing", [0, 0, -0.0035],
              [1, 1, 1]),
    ])
    oche = obj("ThrowLine", [0, FLOOR, -2.37], None, None, None, [
        shape("Bar", BOX, "Materials/Venue/Oche", [0, 0.019, 0.019], [0.61, 0.038, 0.038]),
        shape("Stripe", BOX, "Materials/Venue/Oche", [0, 0.001, 0.0], [1.4, 0.002, 0.05]),
    ])
    # The end show's corner: a low stage at the back with the players' colours.
    stage = obj("Stage", [0, FLOOR, -10.5], None, None, None, [
        shape("Riser", BOX, "Materials/Venue/Stage", [0, 0.005, 0.0], [2.6, 0.01, 1.6]),
    ] + [part for side, name, mat in ((-1, "Blue", "Banner"), (1, "Orange", "Banner2")) for part in (
        # A cloth banner on the back wall, hung from a steel rod.
        shape("Banner" + name, BOX, "Materials/Venue/" + mat, [side * 1.1, 1.45, -1.93], [0.55, 0.9, 0.02]),
        shape("Rod" + name, BOX, "Materials/Venue/Oche", [side * 1.1, 1.92, -1.92], [0.66, 0.025, 0.025]),
    )])
    lights = obj("Lights", None, None, None, None, [
        light("Ambient", None, None, 3, "#4d566b", 1.0, ground="#30271e"),
        # The board's own lamp, over the thrower's head: it throws the darts' shadows.
        lamp("BoardLamp", [0, 0.9, -1.0], [0, -0.05, 0], 2, "#fff4e0", 3.2, 3.5, 52, True),
        # The room's ceiling lights, warm and wide.
        lamp("RoomLight", [0, CEILING - 0.02, -3.6], [0, FLOOR, -3.2], 2, "#ffd9a8", 9.0, 3.6, 160, size=0.2),
        # A warm fill from behind the thrower's place, on the start show's figure.
        light("FrontFill", [0.4, 0.9, -6.6], None, 1, "#ffe2c0", 9.0, 5.5),
        lamp("StageLight", [0, CEILING - 0.02, -9.2], [0, FLOOR + 0.6, -10.5], 2, "#ffe8c8", 16.0, 6.5, 80, size=0.2),
    ])
    venue = obj("Venue", None, None, None, None, room + [cabinet, board, oche, stage, lights])
    mark_meshes(venue, "static")  # the room never changes: drawn once per camera pose
    return venue


def mark_meshes(o, flag):
    """Sets a mesh renderer flag on every mesh of a tree."""
    for b in o.get("behaviours", []):
        if b.get("type") == "MeshRenderer":
            b[flag] = True
    for c in o.get("children", []):
        mark_meshes(c, flag)


# ---------------------------------------------------------------- figures

def figure(player):
    """A player's figure: feet on its object's origin, facing +z. Joints are
    objects of their own so the clips turn them: Body (hips), Body/Chest,
    Body/Chest/Head, Body/Chest/ArmL|ArmR (shoulders) and their Elbow, LegL|LegR and Knee."""
    jersey = "Materials/Avatar/Jersey%d" % player
    skin, shorts = "Materials/Avatar/Skin", "Materials/Avatar/Shorts"
    a = "Meshes/Avatar/"

    def arm(side):
        hand = shape("Hand", a + "Ball", skin, [0, -0.27, 0], [0.045, 0.055, 0.04])
        elbow = obj("Elbow", [0, -0.27, 0], None, None, None, [shape("Forearm", a + "Forearm", skin, [0, 0, 0]), hand])
        sleeve = shape("Sleeve", a + "UpperArm", jersey, [0, 0, 0], [1.12, 0.5, 1.12])
        upper = shape("UpperArm", a + "UpperArm", skin, [0, 0, 0])
        return obj("Arm" + side, [(-1 if side == "L" else 1) * 0.2, 0.46, 0], [0, 0, (-8 if side == "L" else 8)], None,
                   None, [upper, sleeve, elbow])

    def leg(side):
        shoe = shape("Shoe", a + "Shoe", "Materials/Avatar/Shoe", [0, -0.43, 0.04])
        knee = obj("Knee", [0, -0.42, 0], None, None, None, [shape("Shin", a + "Shin", skin, [0, 0, 0]), shoe])
        return obj("Leg" + side, [(-1 if side == "L" else 1) * 0.09, 0.9, 0], None, None, None,
                   [shape("Thigh", a + "Thigh", shorts, [0, 0, 0], [1.0, 0.55, 1.0]),
                    shape("ThighSkin", a + "Thigh", skin, [0, 0, 0], [0.92, 1.0, 0.92]), knee])

    eyes = [shape("Eye" + s, a + "Ball", "Materials/Avatar/Eye", [x, 0.015, 0.092], [0.014, 0.018, 0.01])
            for s, x in (("L", -0.035), ("R", 0.035))]
    head = obj("Head", [0, 0.6, 0], None, None, None, [
        shape("Neck", a + "Neck", skin, [0, -0.08, 0]),
        shape("Face", a + "Head", skin, [0, 0.05, 0]),
        shape("Hair", a + "Hair", "Materials/Avatar/Hair%d" % player, [0, 0.055, -0.008]),
        shape("Nose", a + "Ball", skin, [0, 0.035, 0.1], [0.016, 0.022, 0.02]),
    ] + [dict(e, position=[e["position"][0], e["position"][1] + 0.05, e["position"][2]]) for e in eyes])
    chest = obj("Chest", [0, 0.0, 0], None, None, None, [
        shape("Torso", a + "Torso", jersey, [0, 0, 0]),
        shape("Number", a + "Disc", "Materials/Avatar/Number%d" % player, [0, 0.33, 0.12], [0.072, 0.072, 0.01],
              [-14, 0, 0]),
        head, arm("L"), arm("R"),
    ])
    body = obj("Body", [0, 0.92, 0], None, None, None, [shape("Hips", a + "Hips", shorts, [0, 0, 0]), chest])
    return [body, leg("L"), leg("R")]


def animator(default):
    """The figure's state machine. The start show's figures rest in Idle; each
    bool leads to its state while it holds. The end show tells player 1's
    figure only "Lost" and player 2's only "Win", so each of those rests in
    the other outcome: player 1 celebrates unless it lost, player 2 hangs its
    head unless it won."""
    when = lambda name, value: [{"parameter": name, "value": value}]
    if default == "Idle":
        transitions = [{"from": "Idle", "to": "Win", "conditions": when("Win", True)},
                       {"from": "Idle", "to": "Lost", "conditions": when("Lost", True)},
                       {"from": "Win", "to": "Idle", "conditions": when("Win", False)},
                       {"from": "Lost", "to": "Idle", "conditions": when("Lost", False)}]
    elif default == "Win":
        transitions = [{"from": "Win", "to": "Lost", "conditions": when("Lost", True)},
                       {"from": "Lost", "to": "Win", "conditions": when("Lost", False)}]
    else:
        transitions = [{"from": "Lost", "to": "Win", "conditions": when("Win", True)},
                       {"from": "Win", "to": "Lost", "conditions": when("Win", False)}]
    return {"type": "Animator", "defaultState": default,
            "parameters": [{"name": "Win", "value": False}, {"name": "Lost", "value": False}],
            "states": [{"name": s, "clip": "Animations/Avatar/" + s} for s in ("Idle", "Win", "Lost")],
            "transitions": transitions}


def clip(length, curves, fps=20):
    """curves: (path, property, f(t) -> [x, y, z]); sampled at fps, looping."""
    keys = int(round(length * fps))
    out = []
    for path, prop, f in curves:
        out.append({"path": path, "property": prop,
                    "keys": [{"time": round(k / fps, 4), "value": [round(c, 3) for c in f(k / fps)]}
                             for k in range(keys + 1)]})
    return {"length": length, "loop": True, "curves": out}


def clips(scenes):
    tau = 2 * math.pi
    d = os.path.join(scenes, "Animations", "Avatar")
    os.makedirs(d, exist_ok=True)

    def save(name, doc):
        with open(os.path.join(d, name + ".json"), "w") as f:
            f.write(json.dumps(doc, indent=1) + "\n")

    # Idle: breathing, a weight shift, a glance about and a ready swing of the throwing arm.
    L = 3.0
    s = lambda t, k=1: math.sin(tau * k * t / L)
    save("Idle", clip(L, [
        ("Body", "position", lambda t: [0.01 * s(t), 0.92 + 0.006 * s(t, 2), 0]),
        ("Body", "rotation", lambda t: [0, 4 * s(t), -1.5 * s(t)]),
        ("Body/Chest", "rotation", lambda t: [2 + 1.5 * s(t, 2), 0, 0]),
        ("Body/Chest/Head", "rotation", lambda t: [-3 + 2 * s(t, 2), 12 * s(t), 0]),
        ("Body/Chest/ArmL", "rotation", lambda t: [4 * s(t), 0, -10 - 2 * s(t, 2)]),
        ("Body/Chest/ArmL/Elbow", "rotation", lambda t: [-15, 0, 0]),
        ("Body/Chest/ArmR", "rotation", lambda t: [-25 - 15 * max(0.0, s(t)), 0, 10]),
        ("Body/Chest/ArmR/Elbow", "rotation", lambda t: [-70 - 20 * max(0.0, s(t)), 0, 0]),
        ("LegL", "rotation", lambda t: [0, 0, 2]),
        ("LegR", "rotation", lambda t: [0, 0, -2]),
    ]))

    # Win: jumps with both fists pumping above the head.
    L = 1.0
    hop = lambda t: max(0.0, math.sin(tau * t / L)) ** 1.5
    save("Win", clip(L, [
        ("Body", "position", lambda t: [0, 0.92 + 0.16 * hop(t) - 0.03 * (1 - hop(t)), 0]),
        ("Body/Chest", "rotation", lambda t: [-8 * hop(t), 0, 0]),
        ("Body/Chest/Head", "rotation", lambda t: [-15 * hop(t), 0, 0]),
        ("Body/Chest/ArmL", "rotation", lambda t: [0, 0, -140 - 8 * hop(t)]),
        ("Body/Chest/ArmL/Elbow", "rotation", lambda t: [-8 - 22 * (1 - hop(t)), 0, 0]),
        ("Body/Chest/ArmR", "rotation", lambda t: [0, 0, 140 + 8 * hop(t)]),
        ("Body/Chest/ArmR/Elbow", "rotation", lambda t: [-8 - 22 * (1 - hop(t)), 0, 0]),
        ("LegL", "rotation", lambda t: [-25 * (1 - hop(t)) * 0.6, 0, 4]),
        ("LegL/Knee", "rotation", lambda t: [45 * (1 - hop(t)) * 0.6 + 20 * hop(t), 0, 0]),
        ("LegR", "rotation", lambda t: [-25 * (1 - hop(t)) * 0.6, 0, -4]),
        ("LegR/Knee", "rotation", lambda t: [45 * (1 - hop(t)) * 0.6 + 20 * hop(t), 0, 0]),
    ]))

    # Lost: slumped, head hanging and shaking slowly, hands on the knees' way down.
    L = 4.0
    s = lambda t, k=1: math.sin(tau * k * t / L)
    save("Lost", clip(L, [
        ("Body", "position", lambda t: [0, 0.9 + 0.004 * s(t, 2), 0]),
        ("Body/Chest", "rotation", lambda t: [18 + 2 * s(t, 2), 0, 0]),
        ("Body/Chest/Head", "rotation", lambda t: [30, 18 * s(t, 2), 0]),
        ("Body/Chest/ArmL", "rotation", lambda t: [10, 0, -4]),
        ("Body/Chest/ArmL/Elbow", "rotation", lambda t: [-5, 0, 0]),
        ("Body/Chest/ArmR", "rotation", lambda t: [10, 0, 4]),
        ("Body/Chest/ArmR/Elbow", "rotation", lambda t: [-5, 0, 0]),
        ("LegL", "rotation", lambda t: [0, 0, 1]),
        ("LegR", "rotation", lambda t: [0, 0, -1]),
    ]))


# ---------------------------------------------------------------- effects

def effect(name, position=None, rotation=None, children=None, **fields):
    b = {"type": "ParticleEffect"}
    b.update(fields)
    return obj(name, position, rotation, None, [b], children)


def effects():
    """The landing feedback. Particle_hit is moved to each landing dart; the
    effects of the outcome are its children, so they burst where the dart
    went in. Everything flies out of the board towards the thrower (-z)."""
    out = [180, 0, 0]  # +z turned round to -z
    # Rings are blended, not added, so they read on the cream fields as on the black.
    ring = dict(burst=1, duration=0.1, speed=0.0, spread=0, sprite=2, maxParticles=1)
    sparks = dict(duration=0.1, sprite=1, additive=True, spread=75, speedRandom=0.6, drag=3.0)
    children = [
        # A double: a quick blue-white ring and a spray of sparks.
        effect("Particle_hit_2", None, out, [effect("Ring", None, None, **ring, lifetime=0.45, size=0.03, endSize=0.22,
                                                    startColor="#9fd0ffff", endColor="#3f8cff00")],
               **sparks, burst=26, lifetime=0.7, speed=0.9, size=0.033, endSize=0.008, gravity=[0, -0.8, 0],
               startColor="#cfe6ffff", endColor="#3f8cff00", maxParticles=30),
        # A treble: gold, bigger, with twinkling stars that rise.
        effect("Particle_hit_3", None, out, [
            effect("Ring", None, None, **ring, lifetime=0.55, size=0.04, endSize=0.32, startColor="#fff0b0ff",
                   endColor="#ffb02000"),
            effect("Stars", None, None, burst=10, duration=0.1, lifetime=1.1, speed=0.35, spread=70, sprite=3, speedRandom=0.5, drag=1.5, size=0.08, endSize=0.02, gravity=[0, 0.25, 0],
                   startColor="#ffc83cff", endColor="#ff902000", maxParticles=12)],
            **sparks, burst=40, lifetime=0.8, speed=1.1, size=0.039, endSize=0.008, gravity=[0, -0.8, 0],
            startColor="#fff2b0ff", endColor="#ff9a1000", maxParticles=45),
        # A miss of the fields (the wire, the board's edge): a grey puff of dust.
        effect("Particle_hit_0", None, out, burst=14, duration=0.1, lifetime=0.9, speed=0.25, spread=80, sprite=4,
               speedRandom=0.5, drag=2.0, size=0.035, endSize=0.09, gravity=[0, -0.15, 0],
               startColor="#9a968cb0", endColor="#6a665c00", maxParticles=16),
        # Combos: the same single again. Warmer, bigger and longer with every repeat.
        effect("Particle_hit_double", None, out, [effect("Ring", None, None, **ring, lifetime=0.5, size=0.03,
                                                         endSize=0.2, startColor="#b6ffd0ff", endColor="#30e07000")],
               **sparks, burst=24, lifetime=0.7, speed=0.8, size=0.033, endSize=0.008, gravity=[0, -0.6, 0],
               startColor="#c8ffd8ff", endColor="#30e07000", maxParticles=30),
        effect("Particle_hit_triple", None, out, [effect("Ring", None, None, **ring, lifetime=0.55, size=0.035,
                                                         endSize=0.26, startColor="#ffe8a0ff", endColor="#ff900000")],
               **sparks, burst=36, lifetime=0.8, speed=1.0, size=0.036, endSize=0.008, gravity=[0, -0.6, 0],
               startColor="#ffe8a0ff", endColor="#ff700000", maxParticles=40),
        effect("Particle_hit_quadra", None, out, [effect("Ring", None, None, **ring, lifetime=0.6, size=0.04,
                                                         endSize=0.32, startColor="#ffc0a0ff", endColor="#ff402000")],
               **sparks, burst=50, lifetime=0.9, speed=1.2, size=0.039, endSize=0.008, gravity=[0, -0.6, 0],
               startColor="#ffd0a0ff", endColor="#ff301000", maxParticles=55),
        effect("Particle_hit_penta", None, out, **sparks, burst=60, lifetime=1.0, speed=1.3, size=0.026,
               endSize=0.006, startColor="#ffc0e0ff", endColor="#ff208000", maxParticles=60),
        effect("Particle_hit_lengendary", None, out, [
            effect("Ring", None, None, **ring, lifetime=0.8, size=0.05, endSize=0.45, startColor="#f0c0ffff",
                   endColor="#a040ff00"),
            effect("Stars", None, None, burst=24, duration=0.1, lifetime=1.6, speed=0.6, spread=80, sprite=3, speedRandom=0.6, drag=1.2, size=0.09, endSize=0.02, gravity=[0, 0.2, 0],
                   startColor="#e080ffff", endColor="#a040ff00", maxParticles=26)],
            **sparks, burst=70, lifetime=1.2, speed=1.5, size=0.045, endSize=0.008, gravity=[0, -0.5, 0],
            startColor="#f4d0ffff", endColor="#9030ff00", maxParticles=75),
        # A bull's-eye: a white flash, a wide gold ring and stars all round.
        effect("Particle_perfect", None, out, [
            effect("Ring", None, None, **ring, lifetime=0.7, size=0.05, endSize=0.5, startColor="#ffffffff",
                   endColor="#ffd04000"),
            effect("Stars", None, None, burst=20, duration=0.1, lifetime=1.4, speed=0.7, spread=85, sprite=3, speedRandom=0.5, drag=1.5, size=0.09, endSize=0.02,
                   startColor="#ffe070ff", endColor="#ffb02000", maxParticles=22)],
            **sparks, burst=60, lifetime=1.0, speed=1.4, size=0.042, endSize=0.008, gravity=[0, -0.6, 0],
            startColor="#ffffffff", endColor="#ffc02000", maxParticles=65),
        # A bust: no sparkle at all. Dark red smoke that sinks, and a dull red
        # ring that shrinks into the dart, the opposite of a treble's burst.
        effect("Particle_baobiao", None, out, [
            effect("Ring", None, None, burst=1, duration=0.1, speed=0.0, spread=0, sprite=2, maxParticles=1,
                   lifetime=0.6, size=0.3, endSize=0.02, startColor="#ff3030e0", endColor="#60000000")],
            burst=22, duration=0.1, lifetime=1.3, speed=0.3, spread=70, sprite=4, speedRandom=0.6, drag=1.5,
            size=0.05, endSize=0.13, gravity=[0, -0.35, 0], startColor="#7a1010d0", endColor="#1a050500",
            maxParticles=24),
    ]
    hit = effect("Particle_hit", [0, 0, -0.05], None, children, burst=10, duration=0.1, lifetime=0.35, speed=0.35,
                 spread=70, sprite=1, additive=True, speedRandom=0.7, drag=4.0, size=0.016, endSize=0.004,
                 startColor="#fff4e0ff", endColor="#ffd08000", maxParticles=12)
    hit["rotation"] = [180, 0, 0]
    # The end of a match: gold confetti over the winner's spot.
    win = effect("Particle_win", [-0.5, 0.6, -10.5], [-90, 0, 0], burst=90, duration=1.2, rate=60, lifetime=2.4,
                 speed=1.6, spread=35, sprite=3, additive=True, speedRandom=0.5, drag=1.0, size=0.05, endSize=0.02,
                 gravity=[0, -1.2, 0], startColor="#fff0a0ff", endColor="#ff903000", maxParticles=180)
    return [hit, win]


# ---------------------------------------------------------------- the scene

def fix_children_rotation(children, effects_list):
    """Effects under Particle_hit turn with it; undo their own turn so they face -z like it."""
    for e in effects_list:
        if e["name"] in ("Particle_hit",):
            for c in e.get("children", []):
                c.pop("rotation", None)


AVATAR_SPOT = [-0.68, FLOOR, -3.3]    # where the start show's figure stands, by the camera's way in
START_CAM = [-0.22, 0.12, -5.4]       # the start camera's pose before its fly-in
START_CAM_PITCH = 7.0                 # degrees down, onto the figure
ROLE_CAM = [-0.52, -0.15, -4.45]      # the role camera: close on the next player


def scene(scenes):
    path = os.path.join(scenes, "DartsGame.json")
    with open(path) as f:
        doc = json.load(f)
    objects = doc["objects"]
    names = [o["name"] for o in objects]

    v = venue()
    if "Venue" in names:
        objects[names.index("Venue")] = v
    else:
        objects.insert(names.index("Dartboard") + 1, v)

    eff = effects()
    fix_children_rotation(None, eff)
    for o in objects:
        if o["name"] == "Effects":
            o["children"] = eff
        if o["name"] == "GameMain":
            g = o["behaviours"][0]
            for k in list(g):
                if k.startswith("Particle_") and k not in ("Particle_hit", "Particle_win"):
                    g[k] = "Effects/Particle_hit/" + k
        if o["name"] == "Cameras":
            for c in o["children"]:
                if c["name"] == "StartCam":
                    c["position"] = START_CAM
                    c["rotation"] = [START_CAM_PITCH, 0, 0]
                if c["name"] == "RoleCam":
                    c["position"] = ROLE_CAM
        if o["name"] == "Avatars":
            for c in o["children"]:
                n = c["name"]
                if n in ("Avatar1", "Avatar2"):
                    player = int(n[-1])
                    c["position"] = AVATAR_SPOT
                    c["rotation"] = [0, 160, 0]
                    c["behaviours"] = [animator("Idle")]
                    c["children"] = figure(player)
                elif n in ("EndAvatar1", "EndAvatar2"):
                    player = int(n[-1])
                    # Player 1's figure is told only whether it lost, player 2's
                    # only whether it won: each rests in the other outcome.
                    c["position"] = [-0.5 if player == 1 else 0.5, FLOOR, -10.5]
                    c["rotation"] = [0, 15 if player == 1 else -15, 0]  # facing the end camera, back to the board
                    c["behaviours"] = [animator("Win" if player == 1 else "Lost")]
                    c["children"] = figure(player)
                elif n in ("WinnerSpot", "LostSpot"):
                    c["position"] = [-0.5 if n == "WinnerSpot" else 0.5, FLOOR, -10.5]
                elif n == "WinnerTrack":
                    c["position"] = [-0.5, -0.45, -10.5]
    for t in doc["templates"]:
        if t["name"] == "Dart":
            mark_meshes(t, "castShadows")  # the darts throw shadows on the board
            # The size of the dart in the hand (the hand is drawn 1.3 times
            # life size): the thrown dart keeps its size as it leaves the
            # hand and reads from the throw line instead of a speck.
            t["scale"] = 1.3
    for o in objects:
        if o["name"] == "Dartboard":
            b = o["behaviours"][0]
            b["CreamColor"] = [0.96, 0.94, 0.88, 1.0]
            b["BlackColor"] = [0.09, 0.09, 0.085, 1.0]
            b["RedColor"] = [0.78, 0.1, 0.1, 1.0]
            b["GreenColor"] = [0.07, 0.5, 0.26, 1.0]
            b["FaceTexture"] = "Textures/Board/Sisal"
            # The face drawn as one painted disc (make_board_face paints it
            # from the meshes these colours make; run it after this script).
            b["FacePicture"] = "Textures/Board/Face"
    with open(path, "w") as f:
        f.write(json.dumps(doc, indent=2, ensure_ascii=False) + "\n")

    for name, start in (("StartCamIdle", START_CAM),):
        cpath = os.path.join(scenes, "Animations", name + ".json")
        with open(cpath) as f:
            c = json.load(f)
        c["curves"][0]["keys"][0]["value"] = START_CAM
        with open(cpath, "w") as f:
            f.write(json.dumps(c, indent=2) + "\n")
    cpath = os.path.join(scenes, "Animations", "StartCamFlyIn.json")
    with open(cpath) as f:
        c = json.load(f)
    c["curves"][0]["keys"][0]["value"] = START_CAM
    with open(cpath, "w") as f:
        f.write(json.dumps(c, indent=2) + "\n")


def main():
    scenes = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "scenes")
    textures(scenes)
    meshes(scenes)
    materials(scenes)
    clips(scenes)
    scene(scenes)
    print("make_venue: the room, the figures and the landing effects written under", os.path.abspath(scenes))


if __name__ == "__main__":
    main()
