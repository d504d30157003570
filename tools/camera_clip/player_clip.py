# Renders the camera test clip: a player built from simple shapes (skin,
# clothes, hair, a face) in a plain room raises the right hand over the head,
# holds it, lowers it, cocks the forearm upright beside the head and thrusts
# it forward to a straight arm at shoulder height, then rests again. The camera stands
# 30 degrees to the player's right-front, so the forward thrust is not
# hidden end-on (and still moves the wrist mostly toward the camera).
#
#   blender -b -noaudio --python tools/camera_clip/player_clip.py -- OUT_DIR
#
# writes OUT_DIR/frame_0000.png ... (640x480, one per clip frame at 30 fps).
import math
import sys

import bpy
from mathutils import Vector

out_dir = sys.argv[sys.argv.index("--") + 1] if "--" in sys.argv else "/tmp/clip"

FRAMES = 86

bpy.ops.wm.read_factory_settings(use_empty=True)
scene = bpy.context.scene


def material(name, rgb, roughness=0.6):
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*rgb, 1.0)
    bsdf.inputs["Roughness"].default_value = roughness
    return m


SKIN = material("skin", (0.80, 0.55, 0.42), 0.5)
SHIRT = material("shirt", (0.70, 0.12, 0.10))
JEANS = material("jeans", (0.10, 0.16, 0.35))
SHOE = material("shoe", (0.05, 0.05, 0.05))
HAIR = material("hair", (0.12, 0.07, 0.04), 0.8)
WHITE = material("eye", (0.95, 0.95, 0.95), 0.3)
DARK = material("iris", (0.05, 0.04, 0.03), 0.3)
LIPS = material("lips", (0.55, 0.20, 0.20))
FLOOR = material("floor", (0.45, 0.38, 0.30), 0.8)
WALL = material("wall", (0.78, 0.76, 0.70), 0.9)


def put(obj, mat, parent=None):
    obj.data.materials.append(mat)
    if parent is not None:
        obj.parent = parent
    for p in obj.data.polygons:
        p.use_smooth = True
    return obj


def ellipsoid(name, centre, radii, mat, parent=None):
    bpy.ops.mesh.primitive_uv_sphere_add(segments=32, ring_count=16, location=centre)
    o = bpy.context.object
    o.name = name
    o.scale = radii
    return put(o, mat, parent)


def cylinder(name, centre, radius, depth, mat, parent=None):
    bpy.ops.mesh.primitive_cylinder_add(vertices=32, radius=radius, depth=depth, location=centre)
    o = bpy.context.object
    o.name = name
    return put(o, mat, parent)


def box(name, centre, size, mat, parent=None):
    bpy.ops.mesh.primitive_cube_add(size=1.0, location=centre)
    o = bpy.context.object
    o.name = name
    o.scale = size
    return put(o, mat, parent)


def empty(name, location, parent=None):
    o = bpy.data.objects.new(name, None)
    scene.collection.objects.link(o)
    o.location = location
    o.parent = parent
    return o


# The room: floor, back wall, a side wall.
box("floor", (0, 1.0, -0.01), (8, 8, 0.02), FLOOR)
box("back_wall", (0, 2.5, 1.5), (8, 0.05, 3.2), WALL)
box("side_wall", (2.6, 0.5, 1.5), (0.05, 6, 3.2), WALL)

# The player faces -y (toward the camera side); the player's right is -x.
ellipsoid("pelvis", (0, 0, 0.93), (0.17, 0.11, 0.12), JEANS)
ellipsoid("torso", (0, 0, 1.20), (0.19, 0.12, 0.28), SHIRT)
ellipsoid("chest", (0, 0, 1.36), (0.21, 0.12, 0.11), SHIRT)
cylinder("neck", (0, 0, 1.50), 0.05, 0.12, SKIN)
ellipsoid("head", (0, -0.01, 1.64), (0.085, 0.10, 0.115), SKIN)
ellipsoid("hair", (0, 0.02, 1.69), (0.092, 0.102, 0.09), HAIR)
for side, x in (("r", -1), ("l", 1)):
    ellipsoid("eye_" + side, (0.033 * x, -0.092, 1.66), (0.016, 0.008, 0.011), WHITE)
    ellipsoid("iris_" + side, (0.033 * x, -0.099, 1.66), (0.007, 0.004, 0.007), DARK)
    ellipsoid("brow_" + side, (0.034 * x, -0.094, 1.683), (0.02, 0.006, 0.004), HAIR)
    ellipsoid("ear_" + side, (0.087 * x, 0.0, 1.645), (0.012, 0.025, 0.032), SKIN)
ellipsoid("nose", (0, -0.105, 1.635), (0.013, 0.02, 0.022), SKIN)
ellipsoid("mouth", (0, -0.093, 1.59), (0.025, 0.008, 0.007), LIPS)

# Legs: hip, knee and ankle joints straight down, feet slightly apart.
for side, x in (("r", -1), ("l", 1)):
    hx = 0.095 * x
    ellipsoid("thigh_" + side, (hx, 0, 0.70), (0.075, 0.075, 0.24), JEANS)
    ellipsoid("shin_" + side, (hx * 1.05, 0, 0.28), (0.055, 0.055, 0.23), JEANS)
    box("shoe_" + side, (hx * 1.05, -0.05, 0.035), (0.09, 0.24, 0.07), SHOE)


def arm(side, x):
    """An arm hanging from its shoulder pivot: upper arm, elbow pivot, forearm, hand."""
    shoulder = empty("shoulder_" + side, (0.20 * x, 0, 1.42))
    ellipsoid("upper_" + side, (0, 0, -0.15), (0.05, 0.05, 0.17), SHIRT, shoulder)
    elbow = empty("elbow_" + side, (0, 0, -0.30), shoulder)
    ellipsoid("fore_" + side, (0, 0, -0.13), (0.04, 0.04, 0.15), SKIN, elbow)
    ellipsoid("hand_" + side, (0, 0, -0.30), (0.035, 0.022, 0.06), SKIN, elbow)
    return shoulder, elbow


r_shoulder, r_elbow = arm("r", -1)
l_shoulder, l_elbow = arm("l", 1)
for o in (r_shoulder, r_elbow, l_shoulder, l_elbow):
    o.rotation_mode = "XYZ"
l_shoulder.rotation_euler = (0, math.radians(-12), 0)   # the left arm a little away from the body
l_elbow.rotation_euler = (math.radians(-15), 0, 0)


# Right-arm poses as (shoulder x, shoulder y, shoulder z, elbow x), degrees.
# Rotation about y swings the arm out to the side and up; about x forward.
REST = (0, 12, 0, -10)          # hanging, a little out, elbow soft
RAISED = (0, 160, 0, 0)         # straight up over the head, out of the side
COCKED = (-90, 0, 0, -90)       # upper arm forward at shoulder height, forearm straight up
THRUST = (-90, 0, 0, 0)         # straight arm forward at shoulder height

# (first frame, pose) keys; between keys the pose eases in and out.
# The raised hand comes down to rest before the forearm is cocked: swept
# straight from over the head to beside it, the forearm would already move
# toward the camera as a throw does.
KEYS = [(0, REST), (5, REST), (17, RAISED), (25, RAISED), (35, REST), (37, REST), (49, COCKED), (57, COCKED),
        (66, THRUST), (72, THRUST), (82, REST), (FRAMES, REST)]


def pose_at(frame):
    for (f0, p0), (f1, p1) in zip(KEYS, KEYS[1:]):
        if f0 <= frame <= f1:
            t = 0.0 if f1 == f0 else (frame - f0) / (f1 - f0)
            s = t * t * (3 - 2 * t)
            return tuple(a + (b - a) * s for a, b in zip(p0, p1))
    return KEYS[-1][1]


for frame in range(FRAMES):
    sx, sy, sz, ex = pose_at(frame)
    r_shoulder.rotation_euler = (math.radians(sx), math.radians(sy), math.radians(sz))
    r_elbow.rotation_euler = (math.radians(ex), 0, 0)
    r_shoulder.keyframe_insert("rotation_euler", frame=frame)
    r_elbow.keyframe_insert("rotation_euler", frame=frame)
for fc in list(r_shoulder.animation_data.action.fcurves) + list(r_elbow.animation_data.action.fcurves):
    for k in fc.keyframe_points:
        k.interpolation = "LINEAR"

# Camera: 3.4 m away, 30 degrees to the player's right-front, 60 degrees across.
azimuth = math.radians(30)
cam_data = bpy.data.cameras.new("camera")
cam_data.sensor_fit = "HORIZONTAL"
cam_data.angle = math.radians(60)
cam = bpy.data.objects.new("camera", cam_data)
scene.collection.objects.link(cam)
cam.location = (-3.4 * math.sin(azimuth), -3.4 * math.cos(azimuth), 1.15)
direction = Vector((0, 0, 1.0)) - cam.location
cam.rotation_euler = direction.to_track_quat("-Z", "Y").to_euler()
scene.camera = cam

# Light: a soft sun from the camera side and a grey sky.
sun_data = bpy.data.lights.new("sun", "SUN")
sun_data.energy = 3.0
sun_data.angle = math.radians(20)
sun = bpy.data.objects.new("sun", sun_data)
scene.collection.objects.link(sun)
sun.rotation_euler = (math.radians(50), 0, math.radians(-35))
world = bpy.data.worlds.new("world")
world.use_nodes = True
world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.6, 0.6, 0.62, 1.0)
world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.8
scene.world = world

scene.render.engine = "CYCLES"
scene.cycles.device = "CPU"
scene.cycles.samples = 24
scene.cycles.max_bounces = 3
try:
    scene.cycles.use_denoising = True
    scene.cycles.denoiser = "OPENIMAGEDENOISE"
except Exception:  # a build without the denoiser renders a little noisier
    scene.cycles.use_denoising = False
scene.render.resolution_x = 640
scene.render.resolution_y = 480
scene.render.resolution_percentage = 100
scene.render.image_settings.file_format = "PNG"
scene.render.image_settings.color_mode = "RGB"
scene.frame_start = 0
scene.frame_end = FRAMES - 1
scene.render.filepath = out_dir.rstrip("/") + "/frame_"
bpy.ops.render.render(animation=True)
